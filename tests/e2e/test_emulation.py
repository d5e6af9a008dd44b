#!/usr/bin/python3
"""Every character, into every program: the real quipstream.exe under Wine
types [U+XXXX] tags as their UTF-16 units, and types by keyboard input
(SendInput, Unicode keys) into a window of a class that takes no posted
characters and into a program on the user's list. The probe plays those
programs: --class gives its window such a class, --ignore-posted drops
every posted character, and a copy of it runs under the listed name.

  test_emulation.py --list | [NAME...]
Needs QS_EXE, QS_PROBE and QS_WINE_TEMPLATE (ctest sets them).
"""

import os
import shutil
import sys
import tempfile

from harness import WineSession, log, run_tests, start_to_tray, wait_for
from harness import Entry, Settings
from test_insertion import CARET_TEXT, check_caret_at_marker, long_text, pick

VK_PACKET = 0xE7
VK_TAB = 0x09

# "U+" names and the UTF-16 units they type: above U+FFFF a surrogate pair.
TAGS = "Готово: [U+2713] [U+00E9] [U+04D9] [U+1F600]"
TAG_UNITS = [ord(c) for c in "Готово: \u2713 \u00e9 \u04d9 "] + [0xD83D, 0xDE00]


def single_entry(text, **options):
    return Settings(entries=[Entry("Текст", text)], groups=[], hot=0xC04B, **options)


def test_unicode_tags_are_posted_as_utf16_units():
    """An ordinary probe window is posted exactly the UTF-16 units of the
    characters the tags name, the emoji as its two surrogates, high first."""
    with WineSession(settings=single_entry(TAGS)) as s:
        exe = start_to_tray(s).process
        mark = pick(s, exe, "ctrl+alt+k", ["Down", "Return"])
        s.probe.wait_texts(["Готово: ✓ é ә 😀", ""])
        posted = [e["code"] for e in s.probe.events_since(mark, "WM_CHAR") if e["lparam"] == 0]
        if posted != TAG_UNITS:
            raise AssertionError(f"the probe was posted {[hex(u) for u in posted]}, "
                                 f"not {[hex(u) for u in TAG_UNITS]}")
        typed = [e for e in s.probe.events_since(mark, "WM_KEYDOWN") if e["vk"] == VK_PACKET]
        if typed:
            raise AssertionError(f"an ordinary window got keyboard input: {typed[:3]}")


# A text past several SendInput calls, with a Tab into the second field and
# line breaks in both, and characters outside Windows-1251.
FIRST = long_text(700, 11) + " [U+2192] «ёж»"
SECOND = "line one\r\nline two [U+2713][U+1F600]\r\n" + long_text(500, 12)
KEYBOARD_TEXT = FIRST + "[TAB]" + SECOND


def shown(text):
    return (text.replace("[U+2192]", "\u2192").replace("[U+2713]", "\u2713")
            .replace("[U+1F600]", "\U0001F600"))


def check_keyboard_input(session, mark, first, second):
    """The probe's fields hold the two parts, every character came as
    keyboard input (a Unicode key's translated WM_CHAR; posted ones would
    have been dropped) and the Tab as its release, press and release. Each
    CR LF is one press of Enter: one line break in the field."""
    expected = [shown(first), shown(second)]
    wait_for(lambda: session.probe.texts() == expected, 60,
             lambda: "the fields to hold the text's two parts (they hold "
                     f"{[len(t) for t in session.probe.texts() or []]} characters "
                     f"of {[len(t) for t in expected]})")
    posted = session.probe.posted_text_since(mark)
    if posted:
        raise AssertionError(f"{len(posted)} characters were posted: {posted[:40]!r}")
    packets = [e for e in session.probe.events_since(mark, "WM_KEYDOWN") if e["vk"] == VK_PACKET]
    units = sum(len(shown(part).replace("\r\n", "").encode("utf-16-le")) // 2
                for part in (first, second))
    if len(packets) != units:
        raise AssertionError(f"{len(packets)} Unicode keys for {units} UTF-16 units")
    tab = [(e["msg"], e["scan"], e["ext"]) for e in session.probe.events_since(mark)
           if e["msg"] in ("WM_KEYDOWN", "WM_KEYUP") and e["vk"] == VK_TAB]
    if tab != [("WM_KEYUP", 0, 1), ("WM_KEYDOWN", 0, 1), ("WM_KEYUP", 0, 1)]:
        raise AssertionError(f"the Tab came as {tab}")


def test_window_class_that_takes_no_posted_characters():
    """A probe window of the class Windows.UI.Core.CoreWindow that ignores
    posted characters receives the whole text, Tab and line breaks included,
    as keyboard input."""
    with WineSession(settings=single_entry(KEYBOARD_TEXT),
                     probe_args=["--class=Windows.UI.Core.CoreWindow", "--ignore-posted"]) as s:
        exe = start_to_tray(s).process
        mark = pick(s, exe, "ctrl+alt+k", ["Down", "Return"])
        check_keyboard_input(s, mark, FIRST, SECOND)


def test_program_on_the_users_list():
    """A copy of the probe named PuTTY.exe, on the user's list as putty.exe,
    that ignores posted characters receives the text as keyboard input."""
    folder = tempfile.mkdtemp(prefix="qs-putty-")
    try:
        putty = os.path.join(folder, "PuTTY.exe")
        shutil.copy2(os.environ["QS_PROBE"], putty)
        first, second = "login", "пароль\r\n[U+2713] ok"
        settings = single_entry(first + "[TAB]" + second, emulate="WindowsTerminal.exe; putty.exe")
        with WineSession(settings=settings, probe=putty, probe_args=["--ignore-posted"]) as s:
            exe = start_to_tray(s).process
            mark = pick(s, exe, "ctrl+alt+k", ["Down", "Return"])
            check_keyboard_input(s, mark, first, second)
            log("the listed program got keyboard input")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def test_caret_marker_by_keyboard_input():
    """[КУРСОР] in a text typed by keyboard input into a window that ignores
    posted characters: the caret goes back to the marker, and the X the user
    types next lands there."""
    with WineSession(settings=single_entry(CARET_TEXT),
                     probe_args=["--class=Windows.UI.Core.CoreWindow", "--ignore-posted"]) as s:
        exe = start_to_tray(s).process
        mark = pick(s, exe, "ctrl+alt+k", ["Down", "Return"])
        check_caret_at_marker(s, mark, lambda text: [text, ""])
        posted = s.probe.posted_text_since(mark)
        if posted:
            raise AssertionError(f"{len(posted)} characters were posted: {posted[:40]!r}")


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
