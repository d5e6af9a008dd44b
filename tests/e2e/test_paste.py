#!/usr/bin/python3
"""The paste way under Wine: a program on «Вставлять через буфер обмена в
программах:» gets each stretch of the text pasted with Ctrl+V, and the
user's clipboard (a text, a picture, HTML) holds exactly what it held
before; the program's own clipboard history does not gain the pasted text.

  test_paste.py --list | [NAME...]
Needs QS_EXE, QS_PROBE and QS_WINE_TEMPLATE (ctest sets them).
"""

import json
import os
import sys
import tempfile

from harness import WineSession, hold_for, log, run_tests, start_to_tray, wait_for
from harness import Entry, Settings
from test_insertion import CARET_TEXT, check_caret_at_marker, in_field, pick

VK_PACKET = 0xE7
VK_CONTROL = 0x11
VK_V = 0x56

FIRST = "Добрый день!\r\nВторая строка «ёж» [U+2713][U+1F600]"
SECOND = "второе поле"
USERS_TEXT = "мой буфер: Ёё"


def shown(text):
    return text.replace("[U+2713]", "\u2713").replace("[U+1F600]", "\U0001F600")


def clipdata(session, *args):
    exe = os.path.join(os.path.dirname(os.environ["QS_PROBE"]), "clipdata.exe")
    return session.wine_run([exe, *args])


def clipboard_formats(session):
    """Every format the clipboard lists, with its size and checksum."""
    return json.loads(clipdata(session, "dump").strip().splitlines()[-1])


def readable_formats(session):
    """The clipboard's formats when each that holds bytes reads back; None
    while one does not (GDI handles have no size and count as read)."""
    formats = clipboard_formats(session)
    return formats if all(f.get("size", 0) is not None for f in formats) else None


def put_users_clipboard(session):
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as f:
        f.write(USERS_TEXT)
    try:
        clipdata(session, "set", "Z:" + f.name.replace("/", "\\"))
    finally:
        os.unlink(f.name)
    # Wine makes the formats it derives (CF_DIBV5 from the picture) a moment
    # after the setting program is gone: read until every one reads back.
    formats = wait_for(lambda: readable_formats(session), 5,
                       lambda: f"every format of the user's clipboard to read back "
                               f"({clipboard_formats(session)})")
    names = {f["id"] for f in formats} | {f["name"] for f in formats}
    for wanted in (13, 8, "HTML Format"):  # CF_UNICODETEXT, CF_DIB
        if wanted not in names:
            raise AssertionError(f"the clipboard was not set up: {formats}")
    return formats


def history_hint(session, count):
    return f"Quipstream\r\n[основных записей: 1]\r\n[буфера обмена: {count}]"


def test_pasted_text_and_the_clipboard_kept():
    """Two stretches around a Tab are pasted into the probe's two fields:
    the fields hold them (line breaks, emoji and all), none of their
    characters came as posted or Unicode keys, each came after a Ctrl+V.
    The clipboard then lists the same formats with the same bytes, and the
    history still counts the one text the user copied."""
    settings = Settings(entries=[Entry("Письмо", FIRST + "[TAB]" + SECOND)], groups=[],
                        paste="notepad.exe; PROBE.exe", buff=True)
    with WineSession(settings=settings) as s:
        exe = start_to_tray(s).process
        s.hover_tray_icon()
        before = put_users_clipboard(s)
        wait_for(lambda: s.tray_tips() == [history_hint(s, 1)], 10,
                 lambda: f"the history to take the user's text (hint {s.tray_tips()!r})",
                 interval=0.2)

        mark = pick(s, exe, "ctrl+alt+k", ["Down", "Return"])
        s.probe.wait_texts([in_field(shown(FIRST)), SECOND], timeout=15)
        posted = s.probe.posted_text_since(mark)
        if posted:
            raise AssertionError(f"{len(posted)} characters were posted: {posted[:40]!r}")
        keys = [e["vk"] for e in s.probe.events_since(mark, "WM_KEYDOWN")]
        if VK_PACKET in keys:
            raise AssertionError("characters came as Unicode keys, not pasted")
        pastes = sum(1 for a, b in zip(keys, keys[1:]) if (a, b) == (VK_CONTROL, VK_V))
        if pastes != 2:
            raise AssertionError(f"{pastes} Ctrl+V for two stretches (keys {keys})")

        wait_for(lambda: clipboard_formats(s) == before, 5,
                 lambda: f"the clipboard to hold what it held: {before} (now "
                         f"{clipboard_formats(s)})")
        hold_for(lambda: s.tray_tips() == [history_hint(s, 1)], 1.5,
                 "the history to stay at the user's one text")
        log("pasted, the clipboard kept, the history unchanged")


def test_caret_marker_by_paste():
    """[КУРСОР] in a pasted text: after the paste the caret goes back to
    the marker, and the X the user types next lands there."""
    settings = Settings(entries=[Entry("Письмо", CARET_TEXT)], groups=[], paste="probe.exe")
    with WineSession(settings=settings) as s:
        exe = start_to_tray(s).process
        mark = pick(s, exe, "ctrl+alt+k", ["Down", "Return"])
        check_caret_at_marker(s, mark, lambda text: [text, ""])
        if s.probe.posted_text_since(mark):
            raise AssertionError("characters were posted, not pasted")


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
