#!/usr/bin/python3
"""Snippets in and out of the real quipstream.exe under Wine: «Импорт…» of
a CSV file through the Open dialog, saved and picked from the snippet menu;
«Экспорт…» to CSV and JSON through the Save dialog, compared with the
expected files; a Settings.xml changed by another program while the
program sits in the tray, picked from the snippet menu a moment later; and
one changed while the settings window is open, which «Сохранить» asks
about before writing over it.

  test_exchange.py --list | [NAME...]
Needs QS_EXE, QS_PROBE and QS_WINE_TEMPLATE (ctest sets them), winread.exe
beside the probe and qs_settings_dump (harness.settings_dump_tool).
"""

import os
import sys
import time

from harness import Entry, FolderWatch, Settings, WineSession, WinRead
from harness import hold_for, keys_to, paste, read_settings, run_tests, start_to_tray, wait_for
from harness import x_window, z_path

TITLE = "Quipstream"
NO_GROUP = "Без группы"
EXPECTED = os.path.join(os.path.dirname(os.path.abspath(__file__)), "expected")
SAVE_REMARK = "Записи будут сохранены в файл настроек по кнопке «Сохранить»."


class Program:
    """The program in the tray, its settings window and its dialogs."""

    def __init__(self, session, reader):
        self.s = session
        self.w = reader
        self.exe = start_to_tray(session).process
        self.main = None

    def open_settings_window(self):
        since = time.monotonic()
        self.s.click_tray_icon(button=1, repeat=2)
        wait_for(lambda: self.s.xevents.maps(pid=self.exe.pid, title=TITLE, since=since), 10,
                 "the settings window to be shown")
        self.main = self.w.wait_window(TITLE, "the settings window", dialog=False)
        self.main_x = x_window(self.s, self.exe.pid, TITLE, since)

    def menu_texts(self):
        self.main = self.w.dump(self.main["hwnd"])
        return [row[0] for row in self.main.control(cls="SysListView32").texts()]

    def click(self, caption):
        self.s.click(*self.w.dump(self.main["hwnd"]).control(text=caption).center)

    def choose_file(self, button, title, path):
        """Clicks the button and names the file in the dialog it opens: the
        path pasted into the file name field, then Enter."""
        since = time.monotonic()
        self.click(button)
        dialog = self.w.wait_window(title, f"the dialog {title!r}", dialog=True)
        dialog_x = x_window(self.s, self.exe.pid, title, since)
        name_field = [c for c in dialog.controls(cls="Edit") if c["enabled"]][0]
        self.s.click(*name_field.center)
        keys_to(self.s, dialog_x, "ctrl+a")
        paste(self.s, path)
        self.w.wait_state(dialog["hwnd"], lambda d: any(c["text"] == path for c in
                                                        d.controls(cls="Edit")),
                          "the path in the file name field")
        self.s.key("Return")
        self.w.wait_gone(dialog["hwnd"], f"the dialog {title!r}")

    def answer_message(self, expected, what):
        """Checks the program's message box and closes it with Enter."""
        since = time.monotonic() - 10
        box = self.w.wait_window(TITLE, what, dialog=True)
        text = self.w.message_text(box)
        if text != expected:
            raise AssertionError(f"{what}: the message reads {text!r}, not {expected!r}")
        keys_to(self.s, x_window(self.s, self.exe.pid, TITLE, since), "Return")
        self.w.wait_gone(box["hwnd"], "the message box")
        self.s.focus_x_window(self.main_x)

    def pick_from_snippet_menu(self, keys, text):
        """Opens the snippet menu over the probe with Ctrl+Alt+K, walks it
        with keys and checks that the probe receives text."""
        self.s.probe.focus_field(0)
        since = time.monotonic()
        self.s.key("ctrl+alt+k")
        menu = self.s.wait_for_new_popup_menu(self.exe.pid, since)
        mark = self.s.probe.mark()
        keys_to(self.s, menu, *keys)
        self.s.wait_for_menus_closed([menu])
        self.s.probe.wait_posted_text(mark, text, field=0)


IMPORTED_CSV = ("menu,text,group,abbreviation\r\n"
                "Подпись,\"С уважением,\r\nИван 😀\",Письма,пдп\r\n"
                "Почта,mail@example.com,,\r\n"
                "Адрес,\"ул. Ленина, 1\",,адр\r\n"
                "плохая строка\r\n")


def test_import_csv():
    """A CSV file with Cyrillic and an emoji, commas and a header, imported
    through the dialog: the message gives the counts (a repeat, a line not
    understood), the list shows the new entries, «Сохранить» writes them
    (the emoji as its tag) and the snippet menu offers them."""
    settings = Settings(entries=[Entry("Почта", "mail@example.com")], hot=0xC04B)
    with WineSession(settings=settings) as s, WinRead(s) as w:
        source = os.path.join(s.root, "импорт ✓.csv")  # the message names it whole
        with open(source, "w", encoding="utf-8", newline="") as f:
            f.write(IMPORTED_CSV)
        p = Program(s, w)
        p.open_settings_window()
        saved_before = open(s.settings_path, "rb").read()

        path = z_path(source)
        p.choose_file("Импорт…", "Импорт записей", path)
        p.answer_message(f"Импорт из файла «{path}»:\r\nдобавлено записей: 2\r\n"
                         f"пропущено повторов: 1\r\nне распознано строк: 1 (строка 6)"
                         f"\r\n\r\n{SAVE_REMARK}", "the import's report")
        wait_for(lambda: p.menu_texts() == ["Почта", "Подпись", "Адрес"], 10,
                 "the list to show the imported entries")
        if open(s.settings_path, "rb").read() != saved_before:
            raise AssertionError("the import wrote Settings.xml before «Сохранить»")

        p.click("Сохранить")
        p.w.wait_gone(p.main["hwnd"], "the settings window")
        model = read_settings(s.settings_path)
        expected = {"entries": [("Почта", "mail@example.com", NO_GROUP),
                                ("Подпись", "С уважением,\r\nИван [U+1F600]", "Письма"),
                                ("Адрес", "ул. Ленина, 1", NO_GROUP)],
                    "abbreviations": {1: "пдп", 2: "адр"},
                    "groups": [NO_GROUP, "Письма"], "hot": 0xC04B, "auto": 0, "buff": 0}
        if model != expected:
            raise AssertionError(f"Settings.xml holds\n  {model}\nnot\n  {expected}")
        # The menu: Почта, Адрес, then the folder Письма.
        p.pick_from_snippet_menu(["Down", "Down", "Return"], "ул. Ленина, 1")


EXPORTED = Settings(
    entries=[Entry("Привет", "Привет, мир!"),
             Entry("Подпись", "С уважением,\r\nИван [U+1F600]", "Письма", abbr="пдп"),
             Entry("Кавычки", "Он сказал: \"да\"; и ушёл")],
    groups=["Письма", "Пустая"], hot=0xC04B)


def test_export_csv_and_json():
    """«Экспорт…» to a .csv and a .json name: the files hold the list as
    the expected files have it, the emoji as its character."""
    with WineSession(settings=EXPORTED) as s, WinRead(s) as w:
        p = Program(s, w)
        p.open_settings_window()
        for name in ("export.csv", "export.json"):
            target = os.path.join(s.root, name)
            path = z_path(target)
            p.choose_file("Экспорт…", "Экспорт записей", path)
            p.answer_message(f"В файл «{path}» экспортировано записей: 3.", f"the export to {name}")
            with open(target, "rb") as f:
                written = f.read()
            with open(os.path.join(EXPECTED, name), "rb") as f:
                expected = f.read()
            if written != expected:
                s.artifact_path(name) and open(s.artifact_path(name), "wb").write(written)
                raise AssertionError(f"{name} holds\n  {written!r}\nnot\n  {expected!r}")


def test_outside_change_reaches_the_snippet_menu():
    """Another program rewrites Settings.xml while the program sits in the
    tray, slowly, as a sync tool does: the half-written file is read and
    passed over without a word, the whole one is read within two seconds,
    and its new entry is picked from the snippet menu."""
    first = Settings(entries=[Entry("Привет", "Привет, мир!")], hot=0xC04B)
    second = Settings(entries=first.entries + [Entry("Новая", "новая запись")], hot=0xC04B)
    with WineSession(settings=first) as s, WinRead(s) as w, \
            FolderWatch(s.app_dir, reads=True) as watch:
        p = Program(s, w)
        p.main_x = None

        def read_since(t):
            return [e for e in watch.events(t) if e.kind == "access" and e.name == "Settings.xml"]

        whole = second.to_xml()
        half = time.monotonic()
        with open(s.settings_path, "wb") as f:
            f.write(whole[:len(whole) // 2])
        wait_for(lambda: read_since(half), 5, "the program to read the half-written file")
        hold_for(lambda: not w.find(TITLE, dialog=True)
                 and not os.path.exists(s.settings_path + ".bad"), 1.5,
                 "no report and no .bad copy of the half-written file")

        done = time.monotonic()
        with open(s.settings_path, "wb") as f:
            f.write(whole)
        wait_for(lambda: read_since(done), 2.5, "the program to read the whole file")
        # The menu: Привет, Новая.
        p.pick_from_snippet_menu(["Down", "Down", "Return"], "новая запись")
        if w.find(TITLE, dialog=True):
            raise AssertionError("a message box is shown after the outside change")


OVERWRITE_QUESTION = (
    "Файл настроек изменила другая программа, пока было открыто это окно.\r\n\r\n"
    "Сохранить записи этого окна вместо него? Изменения другой программы будут потеряны.\r\n\r\n"
    "«Нет»: окно останется открытым. Свои записи можно сохранить кнопкой «Экспорт…», "
    "нажать «Отменить» и добавить их к новому списку кнопкой «Импорт…».")


def test_save_over_outside_change_asks():
    """Settings.xml rewritten by another program while the settings window
    is open: «Сохранить» asks first; «Нет» keeps the other program's file
    and the window, «Да» writes the window's list (picture of the question:
    overwrite-question.png)."""
    first = Settings(entries=[Entry("Привет", "Привет, мир!")], hot=0xC04B)
    second = Settings(entries=first.entries + [Entry("Новая", "новая запись")], hot=0xC04B)
    with WineSession(settings=first) as s, WinRead(s) as w:
        p = Program(s, w)
        p.open_settings_window()
        outside = second.to_xml()
        with open(s.settings_path, "wb") as f:
            f.write(outside)

        for answer in ("No", "Yes"):
            since = time.monotonic()
            p.click("Сохранить")
            box = w.wait_window(TITLE, "the question before writing over the file", dialog=True)
            text = w.message_text(box)
            if text != OVERWRITE_QUESTION:
                raise AssertionError(f"the question reads {text!r}")
            box_x = x_window(s, p.exe.pid, TITLE, since)
            if answer == "No":
                s.keep_artifact("overwrite-question.png",
                                s.steady_picture_of([box_x], "the question drawn"))
                keys_to(s, box_x, "Tab", "Return")  # Yes is the default button
                w.wait_gone(box["hwnd"], "the question")
                hold_for(lambda: w.find(TITLE, dialog=False), 1, "the settings window open")
                if open(s.settings_path, "rb").read() != outside:
                    raise AssertionError("«Нет» wrote Settings.xml")
                s.focus_x_window(p.main_x)
            else:
                keys_to(s, box_x, "Return")
                w.wait_gone(p.main["hwnd"], "the settings window")
        model = read_settings(s.settings_path)
        if [e[0] for e in model["entries"]] != ["Привет"]:
            raise AssertionError(f"«Да» left Settings.xml with {model['entries']}")


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
