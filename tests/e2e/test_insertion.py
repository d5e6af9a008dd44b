#!/usr/bin/python3
"""The insertion road of the real quipstream.exe under Wine: the saved
hotkey opens the snippet menu, the keyboard walks it (into a group submenu)
and picks, and the probe window logs what arrives: the posted characters,
the key tags' keystrokes and, by their message times, each key tag's 50 ms
pause, [SHIFTENTER] among them. Also a long text across two fields, Wine's
own notepad, and runs cut short: the tray menu and «Выход» during a run, a target that closes.
Line breaks of every kind arrive as one line break each, in a field with
ES_WANTRETURN and in one without.

  test_insertion.py --list | [NAME...]
Needs QS_EXE, QS_PROBE and QS_WINE_TEMPLATE (ctest sets them).
"""

import random
import sys
import time

from harness import WineSession, hold_for, log, run_tests, start_to_tray, wait_for
from harness import Entry, Settings, open_snippet_menu, snippet_menu_over_probe, trim, type_latin

START_TIMEOUT = 30
KEY_TAG_PAUSE_MS = 50

GREETING = "Съешь же ещё этих мягких французских булок, да выпей чаю.\r\nЁлка — №1!"
KEYS = "a[TAB]b[ENTER]c[CTRLENTER]d[RIGHT][LEFT]e[UP][DOWN]"
SIGNATURE = "С уважением,\r\nIvan Petrov"

ENTRIES = [
    Entry("Привет", GREETING),
    Entry("Вход", "login[TAB]пароль", "Работа"),
    Entry("Клавиши", KEYS, "Работа"),
    Entry("Подпись", SIGNATURE, "Дом"),
]
GROUPS = ["Работа", "Дом"]  # the menu: Привет, Работа ▸ (Вход, Клавиши), Дом ▸ (Подпись)

VK_TAB, VK_RETURN, VK_SHIFT, VK_CONTROL = 0x09, 0x0D, 0x10, 0x11
KEY_TAGS = {"TAB": VK_TAB, "ENTER": VK_RETURN, "RIGHT": 0x27, "LEFT": 0x25, "UP": 0x26,
            "DOWN": 0x28}
# Enter inside a modifier's press and release: the modifier and its scan code.
CHORDS = {"CTRLENTER": (VK_CONTROL, 0x1D), "SHIFTENTER": (VK_SHIFT, 0x2A)}


def settings(hot=0xC04B, entries=ENTRIES, groups=GROUPS):
    # Monitoring on only for the tray menu's "Очистить историю буфера", which
    # reloads Settings.xml; the clipboard of a fresh display is empty.
    return Settings(entries=entries, groups=groups, hot=hot, buff=True)


def key_tag_events(tag, field):
    """What the probe logs for one key tag: release, press, release, extended
    and without a scan code; Ctrl+Enter and Shift+Enter are that Enter inside
    the modifier's down and up with its real scan code. Tab moves the focus
    to the other field, so its last release lands there."""
    def triple(vk, after_press=field):
        return [("WM_KEYUP", field, vk, 0, 1), ("WM_KEYDOWN", field, vk, 0, 1),
                ("WM_KEYUP", after_press, vk, 0, 1)]
    if tag in CHORDS:
        modifier, scan = CHORDS[tag]
        return ([("WM_KEYDOWN", field, modifier, scan, 0)] + triple(VK_RETURN)
                + [("WM_KEYUP", field, modifier, scan, 0)])
    return triple(KEY_TAGS[tag], 1 - field if tag == "TAB" else field)


# The characters the probe's TranslateMessage makes of a key tag's press:
# Enter and Shift+Enter give CR, Ctrl+Enter LF; the dialog handling takes
# Tab, and arrows give none.
TRANSLATED = {"ENTER": "\r", "CTRLENTER": "\n", "SHIFTENTER": "\r"}


def one_per_line_break(text, unit="\r"):
    """The text with each of its line breaks (CR LF, or a CR or LF alone) as
    unit: the one character the program posts for a line break, or what a
    field holds for one."""
    return text.replace("\r\n", "\n").replace("\r", "\n").replace("\n", unit)


def expected_events(text, field=0):
    """The probe's events for a picked text of literals and key tags: the
    posted characters and keystrokes as groups ("chars", events) and
    ("key", events), and apart from them the characters translated from the
    keys, as (field, character) pairs."""
    groups, translated = [], []
    rest = trim(text)
    while rest:
        literal, bracket, after = rest.partition("[")
        literal = one_per_line_break(literal)
        if literal:
            groups.append(("chars", [("WM_CHAR", field, ord(c)) for c in literal]))
        if not bracket:
            break
        tag, _, rest = after.partition("]")
        groups.append(("key", key_tag_events(tag, field)))
        translated += [(field, c) for c in TRANSLATED.get(tag, "")]
        if tag == "TAB":
            field = 1 - field
    return groups, translated


def as_tuple(event):
    if event["msg"] == "WM_CHAR":
        return event["msg"], event["field"], event["code"]
    return event["msg"], event["field"], event["vk"], event["scan"], event["ext"]


PICKING_RETURN_SCAN = 0x1C  # xdotool's Return, released over the probe once the menu closed


def received_since(probe, mark):
    """The posted characters and the keystrokes after the mark, in message
    time order, and apart from them the characters translated from keys
    (their lparam is the key's; a posted character's is 0). A translated
    character's time is when the probe translated the press, so it may
    come before or after the key's last release."""
    events = [e for e in probe.events_since(mark, "WM_CHAR", "WM_KEYDOWN", "WM_KEYUP",
                                            "WM_SYSKEYDOWN", "WM_SYSKEYUP", "WM_SYSCHAR")
              if not (e["msg"] == "WM_KEYUP" and e["vk"] == VK_RETURN
                      and e["scan"] == PICKING_RETURN_SCAN)]
    translated = [(e["field"], chr(e["code"])) for e in events
                  if e["msg"] == "WM_CHAR" and e["lparam"] != 0]
    return [e for e in events if e["msg"] != "WM_CHAR" or e["lparam"] == 0], translated


def short(text, length=60):
    return text if len(text) <= length else text[:length] + "…"


def first_difference(got, expected):
    return next(i for i in range(max(len(got), len(expected)))
                if i >= min(len(got), len(expected)) or got[i] != expected[i])


def check_received(probe, mark, text, timeout=10):
    """Waits until the probe has logged exactly the events of the picked text
    (in message-time order) and checks each key tag's pause."""
    groups, translated = expected_events(text)
    expected = [event for _, events in groups for event in events]

    def count():
        events, chars = received_since(probe, mark)
        return len(events) + len(chars)
    total = len(expected) + len(translated)
    wait_for(lambda: count() >= total, timeout,
             lambda: f"{total} events for {short(text)!r} (seen {count()})")
    hold_for(lambda: count() == total, 0.3, "no more events arrive")
    received, received_translated = received_since(probe, mark)
    got = [as_tuple(e) for e in received]
    if got != expected:
        first = first_difference(got, expected)
        raise AssertionError(f"the probe's events for {short(text)!r} differ from event {first} on:\n"
                             f"  expected {expected[first:first + 6]}\n"
                             f"  got      {got[first:first + 6]}")
    if received_translated != translated:
        raise AssertionError(f"characters made of the keys of {short(text)!r}: "
                             f"{received_translated}, not {translated}")
    # Each key tag's pause shows as a gap of at least 50 ms between its last
    # event and whatever follows it. Message times are milliseconds of one
    # clock, taken before and after the program's Sleep.
    position = 0
    for kind, events in groups:
        position += len(events)
        if kind == "key" and position < len(received):
            gap = received[position]["time"] - received[position - 1]["time"]
            if gap < KEY_TAG_PAUSE_MS:
                raise AssertionError(f"only {gap} ms after the key tag ending at event "
                                     f"{position - 1} of {short(text)!r}")
            log(f"key tag pause before event {position}: {gap} ms")


def in_field(text):
    """A field's text after the text was typed into it: one line break
    (CR LF in an EDIT) for each line break of the text."""
    return one_per_line_break(text, "\r\n")


def pick(session, exe, hotkey, walk, photo=None):
    """Presses the hotkey over the probe's first field, walks the menu with
    the keys of walk, the last of which picks; returns the probe's mark
    taken just before the pick. photo names an artifact for a picture of
    the open menus, taken once the walk's next to last key has moved the
    highlight."""
    menu, since = snippet_menu_over_probe(session, exe, hotkey)
    moves = walk[:-2] if photo else walk[:-1]
    if moves:
        session.key(*moves)
    menus = [menu]
    if "Right" in moves:
        menus.append(wait_for(lambda: [e["window"] for e in session.xevents.maps(
                                           pid=exe.pid, since=since)
                                       if not e["title"] and e["window"] != menu],
                              10, "the group submenu to open")[0])
    if photo:
        before = session.picture_of(menus)
        session.key(walk[-2])
        picture = wait_for(lambda: (lambda p: p != before and p)(session.picture_of(menus)),
                           10, f"the menu's highlight to move with {walk[-2]}")
        session.keep_artifact(photo, picture)
    mark = session.probe.mark()
    session.key(walk[-1])
    session.wait_for_menus_closed(menus)
    return mark


def reload_with_hotkey(session, exe, hot):
    """Writes Settings.xml with another hotkey and has the program reload it
    through the tray menu's "Очистить историю буфера"."""
    session.write_settings(settings(hot=hot))
    session.click_tray_icon(button=3)
    menu = session.wait_for_popup_menu(exe.pid)
    session.focus_x_window(menu)
    session.key("Down", "Return")
    session.wait_for_menus_closed([menu])


# (hotkey value in Settings.xml, the keys xdotool presses, the menu walk, the entry picked)
PICKS = [
    (0xC04B, "ctrl+alt+k", ["Down", "Return"], GREETING),
    (0xE079, "shift+ctrl+alt+F10", ["Down", "Down", "Right", "Down", "Return"], KEYS),
    (0x8026, "alt+Up", ["Up", "Right", "Return"], SIGNATURE),  # Alt alone
    (0x2021, "shift+Prior", ["Up", "Right", "Return"], SIGNATURE),  # Shift alone, Shift+PgUp
]


def test_hotkeys_menu_and_keys():
    """Each saved hotkey opens the menu over the probe; the picked entry
    arrives as exactly its characters (Cyrillic as UTF-16, a line break as
    one character) and its key tags as exactly their keystrokes, each followed
    by its pause; characters after a Tab follow the focus to the next field."""
    with WineSession(settings=settings(hot=PICKS[0][0])) as s:
        exe = start_to_tray(s).process
        previous = None
        for hot, hotkey, walk, text in PICKS:
            log(f"hotkey {hotkey}, walk {' '.join(walk)}")
            if previous:
                reload_with_hotkey(s, exe, hot)
                if previous == PICKS[0][1]:
                    # The reload replaced the registration: the old keys are dead.
                    s.probe.focus_field(0)
                    since = time.monotonic()
                    s.key(previous)
                    hold_for(lambda: not s.xevents.maps(pid=exe.pid, since=since), 0.5,
                             f"{previous} opens no menu after the reload")
            photo = "snippet-menu.png" if "Right" in walk and text == KEYS else None
            mark = pick(s, exe, hotkey, walk, photo)
            check_received(s.probe, mark, text)
            previous = hotkey
        # Enter and Ctrl+Enter broke the line; Left put the caret before d.
        expected = [in_field(GREETING + "a" + trim(SIGNATURE) * 2), "b\r\nc\r\ned"]
        s.probe.wait_texts(expected)


def test_shift_enter():
    """[SHIFTENTER] between two words: Shift down, Enter's release, press and
    release, Shift up, then the pause; the probe's field breaks the line."""
    text = "Hello,[SHIFTENTER]world"
    with WineSession(settings=settings(entries=[Entry("Чат", text)], groups=[])) as s:
        exe = start_to_tray(s).process
        mark = pick(s, exe, "ctrl+alt+k", ["Down", "Return"])
        check_received(s.probe, mark, text)
        s.probe.wait_texts(["Hello,\r\nworld", ""])


# The caret marker: «,», Enter and «С уважением» follow it, 13 characters.
CARET_TEXT = "Уважаемый [КУРСОР],[ENTER]С уважением"
CARET_LEFTS = 13
VK_LEFT = 0x25


def check_caret_at_marker(session, mark, field_texts):
    """Waits for the text typed in full (field_texts(text): the probe's
    fields holding it) and for the caret's way back: one press and release
    of Left, extended and without a scan code, per character after the
    marker. Then a character the user types lands where the marker stood."""
    session.probe.wait_texts(field_texts("Уважаемый ,\r\nС уважением"))

    def lefts():
        return [(e["msg"], e["scan"], e["ext"]) for e in session.probe.events_since(mark)
                if e["msg"] in ("WM_KEYDOWN", "WM_KEYUP") and e["vk"] == VK_LEFT]
    expected = [("WM_KEYDOWN", 0, 1), ("WM_KEYUP", 0, 1)] * CARET_LEFTS
    wait_for(lambda: len(lefts()) >= len(expected), 10,
             lambda: f"{CARET_LEFTS} Left presses (seen {len(lefts())} events)")
    hold_for(lambda: len(lefts()) == len(expected), 0.3, "no more Left presses")
    if lefts() != expected:
        raise AssertionError(f"the caret went back by {lefts()}")
    # The X focus, not a click, which would move the caret.
    session.focus_x_window(session.probe.window)
    type_latin(session, "X")
    session.probe.wait_texts(field_texts("Уважаемый X,\r\nС уважением"))


def test_caret_marker():
    """[КУРСОР] in a posted text: after the text the caret goes back to the
    marker, and the X the user types next lands there."""
    entries = [Entry("Письмо", CARET_TEXT)]
    with WineSession(settings=settings(entries=entries, groups=[])) as s:
        exe = start_to_tray(s).process
        mark = pick(s, exe, "ctrl+alt+k", ["Down", "Return"])
        check_caret_at_marker(s, mark, lambda text: [text, ""])


def long_text(length, seed):
    """Cyrillic and Latin words in lines, starting and ending with a letter."""
    rng = random.Random(seed)
    words = ("съешь же ещё этих мягких французских булок да выпей чаю Ёжик "
             "the quick brown fox jumps over the lazy dog №42 — «кавычки»").split()
    text = ""
    while len(text) < length:
        text += rng.choice(words) + rng.choice([" "] * 8 + [", "] * 3 + ["\r\n"])
    return text[:length - 1].rstrip(" ,\r\n") + "."


def test_long_text_two_fields():
    """2,000 characters with [ENTER] and [TAB] into the probe's two fields:
    the first holds everything before the Tab, the second everything after,
    each character exactly once and in order."""
    first, second, third = long_text(700, 1), long_text(600, 2), long_text(690, 3)
    text = first + "[ENTER]" + second + "[TAB]" + third
    assert len(first + second + third) + len("[ENTER][TAB]") == 2002
    with WineSession(settings=settings(entries=[Entry("Длинный", text)], groups=[])) as s:
        exe = start_to_tray(s).process
        mark = pick(s, exe, "ctrl+alt+k", ["Down", "Return"])
        # Enter's translated CR broke the line in the first field.
        expected = [in_field(first + "\r" + second), in_field(third)]
        wait_for(lambda: s.probe.texts() == expected, 60,
                 lambda: "the fields to hold the text's two parts (they hold "
                         f"{[len(t) for t in s.probe.texts() or []]} characters "
                         f"of {[len(t) for t in expected]})")
        for field, part in ((0, first + second), (1, third)):
            part = one_per_line_break(part)
            posted = s.probe.posted_text_since(mark, field)
            if posted != part:
                at = first_difference(posted, part)
                raise AssertionError(f"field {field} was posted {len(posted)} characters, not "
                                     f"its {len(part)}; from {at} on: {posted[at:at + 40]!r}")
        check_received(s.probe, mark, text)


def test_notepad():
    """An entry typed into Wine's notepad and read back through its Copy."""
    with WineSession(settings=settings()) as s:
        exe = start_to_tray(s).process
        s.wine(["notepad"], label="notepad")
        # notepad's X window carries the pid of the process Wine started for it.
        window = wait_for(lambda: s.xevents.maps(title="Untitled - Notepad"), START_TIMEOUT,
                          "notepad's window")[0]["window"]
        x, y, width, height, _ = s.window_geometry(window)
        s.click(x + width // 2, y + height // 2)  # makes notepad Wine's active window
        s.focus_x_window(window)
        menu, _ = open_snippet_menu(s, exe)
        s.key("Down", "Return")
        s.wait_for_menus_closed([menu])
        # One line break for the text's CR LF; Wine hands CR LF to X as LF.
        expected = one_per_line_break(GREETING, "\n")

        def copied():
            s.click(x + width // 2, y + height // 2)
            s.focus_x_window(window)
            s.key("ctrl+a", "ctrl+c")
            return s.get_clipboard() == expected
        wait_for(copied, 10, lambda: f"notepad to hold {expected!r} "
                                     f"(its Copy gave {s.get_clipboard()!r})", interval=0.3)


LINES = "Первая строка\r\nвторая строка\nтретья\rчетвёртая\r\n\r\nшестая"


def test_line_breaks():
    """CR LF, a lone LF and a lone CR each posted as one character, and each
    one line break in the field: CR (Enter's character) in a field with
    ES_WANTRETURN, LF in one without, which in a window running
    IsDialogMessage ignores a CR."""
    for probe_args, unit in (([], "\r"), (["--no-wantreturn"], "\n")):
        log(f"probe {' '.join(probe_args) or 'as it is'}: line breaks posted as {unit!r}")
        with WineSession(settings=run_settings(LINES), probe_args=probe_args) as s:
            exe = start_to_tray(s).process
            mark = pick(s, exe, "ctrl+alt+k", ["Down", "Return"])
            expected = [in_field(LINES), ""]
            s.probe.wait_texts(expected)
            hold_for(lambda: s.probe.texts() == expected, 0.5, "the fields to stay as they are")
            s.probe.wait_posted_text(mark, one_per_line_break(LINES, unit))


# How soon the program answers the tray during a run, and leaves on «Выход».
AT_ONCE = 1.0


def raw_ms():
    """Milliseconds of CLOCK_MONOTONIC_RAW, the clock of the probe's message times."""
    return time.clock_gettime(time.CLOCK_MONOTONIC_RAW) * 1000.0


def open_tray_menu(session, exe):
    """Right-clicks the tray icon; returns the menu's X window and the
    seconds from the click to its map."""
    since = time.monotonic()
    session.click_tray_icon(button=3)
    menu = session.wait_for_new_popup_menu(exe.pid, since)
    mapped = next(e["t"] for e in session.xevents.maps(pid=exe.pid, since=since)
                  if e["window"] == menu)
    return menu, mapped - since


def run_settings(text):
    return settings(entries=[Entry("Длинный", text)], groups=[])


def test_tray_menu_during_adjacent_key_tags():
    """300 adjacent [TAB]s hold 15 s of pauses: the tray menu opens within a
    second in the middle of them, and the run then goes on to its end."""
    with WineSession(settings=run_settings("[TAB]" * 300 + "end")) as s:
        exe = start_to_tray(s).process
        mark = pick(s, exe, "ctrl+alt+k", ["Down", "Return"])
        wait_for(lambda: len(s.probe.events_since(mark, "WM_KEYDOWN")) >= 10, 10,
                 "the run's first Tabs")
        menu, delay = open_tray_menu(s, exe)
        tabs = len(s.probe.events_since(mark, "WM_KEYDOWN"))
        log(f"the tray menu opened {delay:.3f} s after the click, {tabs} Tabs into the run")
        if s.probe.posted_text_since(mark):
            raise AssertionError("the run had ended before the tray menu opened")
        if delay > AT_ONCE:
            raise AssertionError(f"the tray menu opened {delay:.3f} s after the click")
        s.focus_x_window(menu)
        s.key("Escape")
        s.wait_for_menus_closed([menu])
        s.probe.wait_posted_text(mark, "end", timeout=60)


def test_exit_during_a_run_with_key_tags():
    """«Выход» chosen from the tray during a run of a thousand «x[TAB]»: the
    program ends within a second, and nothing of the run reaches the probe
    once the tray menu is open."""
    with WineSession(settings=run_settings("x[TAB]" * 1000)) as s:
        exe = start_to_tray(s).process
        mark = pick(s, exe, "ctrl+alt+k", ["Down", "Return"])
        wait_for(lambda: len(s.probe.posted_text_since(mark)) >= 10, 10,
                 "the run's first characters")
        menu, _ = open_tray_menu(s, exe)
        menu_open = raw_ms()
        s.focus_x_window(menu)
        chosen = time.monotonic()
        s.key("Up", "Return")  # «Выход», the last item
        wait_for(lambda: exe.poll() is not None, 30, "the program to end after «Выход»")
        took = time.monotonic() - chosen
        ended = s.probe.mark()
        typed = len(s.probe.posted_text_since(mark))
        log(f"the program ended {took:.3f} s after «Выход», {typed} characters into the run")
        received, _ = received_since(s.probe, mark)
        late = [e for e in received if e["time"] > menu_open]
        if late:
            raise AssertionError(f"{len(late)} events of the run reached the probe after the "
                                 f"tray menu had opened, the first {late[:3]}")
        hold_for(lambda: s.probe.mark() == ended, 1.0, "nothing more reaches the probe")
        if took > AT_ONCE:
            raise AssertionError(f"the program ended {took:.3f} s after «Выход»")


def test_target_window_closed_mid_run():
    """The probe closed in the middle of a run: the run stops there, the
    program stays in the tray and says so in its balloon."""
    with WineSession(settings=run_settings("x[TAB]" * 1000)) as s:
        exe = start_to_tray(s).process
        mark = pick(s, exe, "ctrl+alt+k", ["Down", "Return"])
        wait_for(lambda: len(s.probe.posted_text_since(mark)) >= 10, 10,
                 "the run's first characters")
        s.probe.close()
        balloon = "Окно закрылось, вставка прервана"
        wait_for(lambda: balloon in s.tray_tips(), 10,
                 lambda: f"the balloon {balloon!r} (the tray shows {s.tray_tips()!r})")
        if exe.poll() is not None:
            raise AssertionError(f"the program ended with {exe.returncode}")


def test_another_program_in_front_ends_the_run():
    """The user goes over to another program in the middle of a run of
    «x[TAB]»: no key of the run lands there, the run stops, and the balloon
    says why."""
    with WineSession(settings=run_settings("x[TAB]" * 1000)) as s:
        exe = start_to_tray(s).process
        mark = pick(s, exe, "ctrl+alt+k", ["Down", "Return"])
        wait_for(lambda: len(s.probe.events_since(mark, "WM_KEYDOWN")) >= 5, 10,
                 "the run's first Tabs")
        other = s.start_probe()
        other_mark = other.mark()
        other.focus_field(0)
        balloon = "Вы перешли в другое окно, вставка прервана"
        wait_for(lambda: balloon in s.tray_tips(), 10,
                 lambda: f"the balloon {balloon!r} (the tray shows {s.tray_tips()!r})")
        landed = other.events_since(other_mark, "WM_KEYDOWN", "WM_CHAR")
        if landed:
            raise AssertionError(f"{len(landed)} events of the run reached the other program, "
                                 f"the first {landed[:3]}")
        typed = len(s.probe.posted_text_since(mark))
        if typed >= 1000:
            raise AssertionError("the run went on to its end")
        ended = s.probe.mark()
        hold_for(lambda: s.probe.mark() == ended, 1.0, "nothing more reaches the probe")
        log(f"the run stopped {typed} characters in")


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
