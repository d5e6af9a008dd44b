#!/usr/bin/python3
"""The search window of the real quipstream.exe under Wine: its hotkey set
in the settings window and saved, then pressed over the probe; a query typed
in the wrong keyboard layout finds the entry, Enter types it into the probe;
Esc and a click elsewhere close the window and type nothing; a clipboard
history item is found by a word of its text; opened during a run, the
window holds the run until a pick in it closes it. The window is read through
winread.exe and photographed (search-window.png in the artifacts, also in
docs/).

  test_search.py --list | [NAME...]
Needs QS_EXE, QS_PROBE and QS_WINE_TEMPLATE (ctest sets them), winread.exe
beside the probe and qs_settings_dump (harness.settings_dump_tool).
"""

import sys
import time

from harness import WineSession, hold_for, log, run_tests, start_to_tray, wait_for
from harness import Entry, Settings, WinRead, keys_to, read_settings, type_latin, x_window

TITLE = "Quipstream"
SEARCH_TITLE = "Поиск"
HISTORY_GROUP = "Буфер обмена"

CTRL_ALT_K = 0xC04B  # the snippet menu's hotkey
CTRL_ALT_F = 0xC046
CTRL_ALT_K_FIELD = 0x064B  # as the hotkey field holds them: HOTKEYF_CONTROL | HOTKEYF_ALT
CTRL_ALT_F_FIELD = 0x0646

ENTRIES = [
    Entry("Привет", "Привет, мир!"),
    Entry("Подпись", "С уважением,\r\nИван Петров", "Работа"),
    Entry("Подпись короткая", "Иван", "Работа"),
    Entry("Адрес офиса", "г. Москва, ул. Тверская, д. 1, офис 204", "Работа"),
    Entry("Подарок коллеге", "Поздравляем с днём рождения и желаем успехов!", "Праздники"),
    Entry("Телефон", "+7 900 000-00-00"),
    Entry("Hello", "Hello[TAB]world", "English"),
]
GROUPS = ["Работа", "Праздники", "English"]


def row(entry):
    """A list row as the search window reports it: menu text, group, the
    start of the inserted text on one line."""
    start = " ".join(entry.longtext.replace("\r\n", "\n").split("\n"))
    return [entry.shorttext, entry.group, start]


class Search:
    """The program, its search window and the probe of one test."""

    def __init__(self, session, reader, exe):
        self.s = session
        self.w = reader
        self.exe = exe
        self.window = None  # the search window as read last
        self.x = None       # its X window

    def open(self, hotkey="ctrl+alt+f"):
        """Presses the hotkey over the probe's first field; waits until the
        window is shown, active, with the keyboard focus in its field. Wine
        without a window manager leaves the X focus where it was, so the
        test gives it to the window, as it does for popup menus."""
        self.s.probe.focus_field(0)
        since = time.monotonic()
        self.s.key(hotkey)
        self.x = x_window(self.s, self.exe.pid, SEARCH_TITLE, since)
        found = self.w.wait_window(SEARCH_TITLE, "the search window", dialog=False)
        self.window = self.w.wait_state(
            found["hwnd"], lambda w: w["active"] == w["hwnd"] and w.focused()
            and w.focused()["class"] == "Edit", "the search window's field to have the focus")
        self.s.focus_x_window(self.x)
        return self.window

    def wait(self, check, what):
        self.window = self.w.wait_state(self.window["hwnd"], check, what)
        return self.window

    def wait_rows(self, rows, selected, what):
        rows = [list(r) for r in rows]
        return self.wait(lambda w: w.control(cls="SysListView32").texts() == rows
                         and w.control(cls="SysListView32").selected_rows() == [selected],
                         f"the list to show {what}")

    def field(self):
        return self.window.control(cls="Edit")

    def wait_closed(self, what):
        self.w.wait_gone(self.window["hwnd"], what)

    def picture(self):
        return self.s.picture_of([self.x], margin=0)


def set_search_hotkey(s, w, exe):
    """Opens the settings window from the tray, sets the search hotkey (the
    menu's own combination first, which the save refuses) and saves."""
    since = time.monotonic()
    s.click_tray_icon(button=3)
    tray_menu = s.wait_for_new_popup_menu(exe.pid, since)
    keys_to(s, tray_menu, "Up", "Up", "Return")  # the last item is «Выход»
    main = w.wait_window(TITLE, "the settings window", dialog=False)
    main_x = x_window(s, exe.pid, TITLE, since)
    field = main.hotkey_field(1)
    if field["hotkey"] != 0:
        raise AssertionError(f"the search hotkey field holds {field['hotkey']:#x}, not nothing")

    s.click(*field.center)
    keys_to(s, main_x, "ctrl+alt+k")
    main = w.wait_state(main["hwnd"], lambda m: m.hotkey_field(1)["hotkey"] == CTRL_ALT_K_FIELD,
                        "the search hotkey field to take Ctrl+Alt+K")
    saved_before = open(s.settings_path, "rb").read()
    since = time.monotonic()
    s.click(*main.control(text="Сохранить").center)
    box = w.wait_window(TITLE, "the refused save", dialog=True)
    expected = ("Горячая клавиша поиска совпадает с горячей клавишей для вызова контекстного "
                "меню: назначьте другую!")
    if w.message_text(box) != expected:
        raise AssertionError(f"the refused save says {w.message_text(box)!r}")
    keys_to(s, x_window(s, exe.pid, TITLE, since), "Return")
    w.wait_gone(box["hwnd"], "the message box")
    s.focus_x_window(main_x)
    main = w.wait_state(main["hwnd"],
                        lambda m: m.focused() and m.focused()["hwnd"] == field["hwnd"],
                        "the focus in the search hotkey field")
    if open(s.settings_path, "rb").read() != saved_before:
        raise AssertionError("the refused save wrote Settings.xml")

    s.key("ctrl+alt+f")
    main = w.wait_state(main["hwnd"], lambda m: m.hotkey_field(1)["hotkey"] == CTRL_ALT_F_FIELD,
                        "the search hotkey field to take Ctrl+Alt+F")
    s.click(*main.control(text="Сохранить").center)
    w.wait_gone(main["hwnd"], "the settings window")
    wait_for(lambda: read_settings(s.settings_path).get("hotsearch") == CTRL_ALT_F, 10,
             "Settings.xml to hold the search hotkey")
    model = read_settings(s.settings_path)
    if model["hot"] != CTRL_ALT_K or len(model["entries"]) != len(ENTRIES):
        raise AssertionError(f"Settings.xml holds {model}")


def test_hotkey_query_and_pick():
    """The search hotkey, set in the settings window and saved, opens the
    search window over the probe; «gjl», typed in the wrong layout, finds the
    entries starting with «под»; Down and Enter type the second into the
    probe. The next opening shows the previous query selected, so that the
    next query replaces it. Esc and a click elsewhere close the window
    without typing anything."""
    settings = Settings(entries=ENTRIES, groups=GROUPS, hot=CTRL_ALT_K)
    with WineSession(settings=settings) as s, WinRead(s) as w:
        exe = start_to_tray(s).process
        set_search_hotkey(s, w, exe)
        search = Search(s, w, exe)

        # Every entry in list order, the first selected.
        search.open()
        search.wait_rows([row(e) for e in ENTRIES], 0, "every entry")
        type_latin(s, "gjl")  # «под»
        by_menu = {e.shorttext: e for e in ENTRIES}
        found = [by_menu["Подпись"], by_menu["Подпись короткая"], by_menu["Подарок коллеге"]]
        search.wait_rows([row(e) for e in found], 0, "the entries starting with «под»")
        picture = search.picture()
        if s.artifact_path("search-window.png"):
            with open(s.artifact_path("search-window.png"), "wb") as f:
                f.write(picture)
        s.key("Down")
        search.wait_rows([row(e) for e in found], 1, "the second row selected")
        mark = s.probe.mark()
        s.key("Return")
        search.wait_closed("the search window after Enter")
        s.probe.wait_posted_text(mark, "Иван")

        # The previous query, selected: typing replaces it.
        search.open()
        search.wait(lambda w: w.control(cls="Edit")["text"] == "gjl"
                    and w.control(cls="Edit")["selection"] == [0, 3],
                    "the previous query, selected")
        search.wait_rows([row(e) for e in found], 0, "what the previous query found")
        type_latin(s, "gjlgbcm")  # «подпись»
        search.wait_rows([row(by_menu["Подпись"]), row(by_menu["Подпись короткая"])], 0,
                         "the entries starting with «подпись»")
        mark = s.probe.mark()
        s.key("Return")
        search.wait_closed("the search window after Enter")
        # The line break is posted as one CR, which the field makes one.
        s.probe.wait_posted_text(mark, "С уважением,\rИван Петров")
        s.probe.wait_texts(["ИванС уважением,\r\nИван Петров", ""])

        # Esc, then a click elsewhere: closed, nothing typed.
        for close in ("Esc", "a click on the probe"):
            search.open()
            mark = s.probe.mark()
            if close == "Esc":
                s.key("Escape")
            else:
                # Left of the window, which opened at the pointer in field 0.
                x, y = s.probe.field_center(1)
                s.click(s.window_geometry(search.x)[0] - 40, y)
            search.wait_closed(f"the search window after {close}")
            hold_for(lambda: not s.probe.events_since(mark, "WM_CHAR"), 1.0,
                     f"nothing typed after {close}")
            log(f"{close} closed the search window")


def test_clipboard_item_found():
    """With monitoring on, the open search window shows each copied text as
    it is captured, the newest first after the entries; a word of the
    second text, beyond its 30-character caption, finds it, and Enter types
    it whole."""
    second = "Invoice 4711: pay by Friday, please"
    copies = ["первый", second, "третий"]
    settings = Settings(entries=ENTRIES[:2], groups=["Работа"], hot=CTRL_ALT_K,
                        hotsearch=CTRL_ALT_F, buff=True)
    with WineSession(settings=settings) as s, WinRead(s) as w:
        exe = start_to_tray(s).process
        search = Search(s, w, exe)
        search.open()
        entries = [row(e) for e in ENTRIES[:2]]
        search.wait_rows(entries, 0, "the entries")
        history = []
        for text in copies:
            s.set_clipboard(text)
            history.insert(0, [text[:30], HISTORY_GROUP, ""])
            search.wait_rows(entries + history, 0, f"the history item {text!r} among the rows")
        type_latin(s, "friday")
        search.wait_rows([[second[:30], HISTORY_GROUP, ""]], 0, "the second copy alone")
        mark = s.probe.mark()
        s.key("Return")
        search.wait_closed("the search window after Enter")
        s.probe.wait_posted_text(mark, second)


def test_search_window_holds_a_run():
    """The search window opened while a run of Tabs types into the probe:
    the run waits behind it (no Tab reaches the probe or the search field),
    the pick made in it closes it, the run goes on to its end, then the
    picked entry is typed."""
    long_run = Entry("Долгий", "[TAB]" * 60 + "end")
    greeting = Entry("Привет", "Привет, мир!")
    settings = Settings(entries=[long_run, greeting], hot=CTRL_ALT_K, hotsearch=CTRL_ALT_F)
    with WineSession(settings=settings) as s, WinRead(s) as w:
        exe = start_to_tray(s).process
        search = Search(s, w, exe)
        search.open()
        type_latin(s, "ljkubq")  # «долгий»
        search.wait(lambda w: [r[0] for r in w.control(cls="SysListView32").texts()]
                    == ["Долгий"], "the long run alone")
        mark = s.probe.mark()
        s.key("Return")
        search.wait_closed("the search window after Enter")
        wait_for(lambda: len(s.probe.events_since(mark, "WM_KEYDOWN")) >= 5, 10,
                 "the run's first Tabs")

        search.open()
        search.wait(lambda w: w.control(cls="Edit")["text"] == "ljkubq", "the previous query")
        held = len(s.probe.events_since(mark, "WM_KEYDOWN"))
        hold_for(lambda: len(s.probe.events_since(mark, "WM_KEYDOWN")) <= held + 1, 1.5,
                 "no more Tabs while the search window is open")
        search.wait(lambda w: w.control(cls="Edit")["text"] == "ljkubq"
                    and w.focused()["class"] == "Edit", "the search field untouched by the run")
        type_latin(s, "ghbdtn")  # «привет»
        search.wait(lambda w: [r[0] for r in w.control(cls="SysListView32").texts()]
                    == ["Привет"], "the greeting alone")
        # Without a window manager the X focus does not come back by itself
        # once the search window has gone, and Wine then puts the desktop in
        # front, where the run's keys would wait in vain; a window manager
        # gives it to the window the program has brought to the front.
        s.key("Return")
        s.focus_x_window(s.probe.window)
        search.wait_closed("the search window after the second Enter")
        s.probe.wait_posted_text(mark, "end" + greeting.longtext, timeout=30)
        tabs = len([e for e in s.probe.events_since(mark, "WM_KEYDOWN") if e.get("vk") == 0x09])
        if tabs != 60:
            raise AssertionError(f"the probe got {tabs} Tabs, not 60")


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
