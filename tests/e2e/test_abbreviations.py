#!/usr/bin/python3
"""Typed abbreviations in the real quipstream.exe under Wine: an abbreviation
typed into the probe as a whole word and ended by Space, Tab or Enter is
replaced by its entry's text. The probe must log exactly the Backspaces, the
posted text and the ending key, in that order, and nothing else; the user's
own ending key never reaches it. A Cyrillic abbreviation is typed on a
Russian keyboard layout (the test's X server is given one with setxkbmap,
and the keys are pressed by their key codes: `xdotool type` drops Cyrillic
now and then). Nothing expands inside a longer word or in a password field.
An abbreviation given in the entry editor is checked, listed, saved and
typed.

  test_abbreviations.py --list | [NAME...]
Needs QS_EXE, QS_PROBE and QS_WINE_TEMPLATE (ctest sets them).
"""

import dataclasses
import os
import sys
import time

from harness import (WineSession, WinRead, hold_for, log, read_settings, run_tests,
                     start_to_tray, type_latin, wait_for)
from harness.program import open_snippet_menu
from harness import Entry, Settings
from harness.commands import run
from harness.prefix import z_path
from test_editing import ABBREVIATION_FIELD_ID, ADD_TITLE, NO_GROUP, Flow

VK_BACK, VK_TAB, VK_RETURN, VK_SPACE = 0x08, 0x09, 0x0D, 0x20
ENDINGS = {"space": (VK_SPACE, " "), "Return": (VK_RETURN, "\r"), "Tab": (VK_TAB, "")}

ADDRESS = "Street 1, кв. 2"
MOSCOW = "Москва, ул. Тверская"
ENTRIES = [
    Entry("Адрес", ADDRESS, abbr="adr"),
    Entry("Москва", MOSCOW, abbr="адр"),
    Entry("Без сокращения", "plain"),
]
# Keys of the Russian layout by their X key codes: а is on F, д on L, р on H.
RUSSIAN_KEYCODES = {"а": 41, "д": 46, "р": 43}


def settings():
    return Settings(entries=ENTRIES, groups=[], hot=0xC04B)


def received_since(probe, mark):
    """The keystrokes and posted characters after the mark in message-time
    order, and apart from them the characters the probe translated from the
    keys (a posted character's lparam is 0): a translated character's time
    is when the probe translated the press."""
    events = probe.events_since(mark, "WM_CHAR", "WM_KEYDOWN", "WM_KEYUP", "WM_SYSKEYDOWN",
                                "WM_SYSKEYUP", "WM_SYSCHAR")
    sequence = [(e["msg"], e["field"], chr(e["code"]) if e["msg"] == "WM_CHAR" else e["vk"])
                for e in events if e["msg"] != "WM_CHAR" or e["lparam"] == 0]
    translated = [(e["field"], chr(e["code"])) for e in events
                  if e["msg"] == "WM_CHAR" and e["lparam"] != 0]
    return sequence, translated


def expected_expansion(typed, text, ending, field=0):
    """The Backspaces, the posted text and the ending key. Tab moves the
    focus to the other field, so its release lands there."""
    vk, character = ENDINGS[ending]
    released_in = 1 - field if ending == "Tab" else field
    sequence = ([("WM_KEYDOWN", field, VK_BACK), ("WM_KEYUP", field, VK_BACK)] * len(typed)
                + [("WM_CHAR", field, c) for c in text]
                + [("WM_KEYDOWN", field, vk), ("WM_KEYUP", released_in, vk)])
    translated = [(field, "\b")] * len(typed) + [(field, c) for c in character]
    return sequence, translated


def type_keys(s, keys, count):
    """Presses the keys (xdotool names or X key codes) into the focused
    field and waits until the probe has taken their releases."""
    mark = s.probe.mark()
    s.xdotool("key", "--delay", 60, *keys)
    wait_for(lambda: len(s.probe.events_since(mark, "WM_KEYUP")) >= count, 10,
             f"the probe to take {' '.join(map(str, keys))}")


def check_expansion(s, typed, keys, text, ending, field=0):
    """Types the abbreviation, takes the probe's mark, presses the ending
    key, and checks what the probe receives from then on."""
    type_keys(s, keys, len(keys))
    mark = s.probe.mark()
    s.key(ending)
    expected, expected_translated = expected_expansion(typed, text, ending, field)

    def count():
        sequence, translated = received_since(s.probe, mark)
        return len(sequence) + len(translated)
    total = len(expected) + len(expected_translated)
    wait_for(lambda: count() >= total, 10,
             lambda: f"{total} events for {typed!r} + {ending} (seen {count()})")
    hold_for(lambda: count() == total, 0.5, "no more events arrive")
    sequence, translated = received_since(s.probe, mark)
    if sequence != expected:
        raise AssertionError(f"{typed!r} + {ending}: the probe received\n  {sequence}\n"
                             f"not\n  {expected}")
    if translated != expected_translated:
        raise AssertionError(f"{typed!r} + {ending}: characters made of the keys "
                             f"{translated}, not {expected_translated}")
    log(f"{typed!r} + {ending}: {len(sequence)} events as expected")


def test_latin_abbreviation_with_each_ending_key():
    """«adr» ended by Space, by Enter and by Tab, each once, in probe field 0."""
    with WineSession(settings=settings()) as s:
        start_to_tray(s)
        s.probe.focus_field(0)
        for ending in ("space", "Return", "Tab"):
            check_expansion(s, "adr", ["a", "d", "r"], ADDRESS, ending)
        s.probe.wait_texts([f"{ADDRESS} {ADDRESS}\r\n{ADDRESS}", ""])


def test_cyrillic_abbreviation_on_a_russian_layout():
    """«адр» typed on the Russian layout (the keys F, L, H) ended by Space,
    Enter and Tab, each once."""
    with WineSession(settings=settings(), with_probe=False) as s:
        # Wine takes the keyboard layout from the X server when a program starts.
        run(["setxkbmap", "-display", s.display, "ru"], env=s.env)
        s.probe = s.start_probe()
        start_to_tray(s)
        s.probe.focus_field(0)
        keycodes = [RUSSIAN_KEYCODES[c] for c in "адр"]
        for ending in ("space", "Return", "Tab"):
            check_expansion(s, "адр", keycodes, MOSCOW, ending)
        s.probe.wait_texts([f"{MOSCOW} {MOSCOW}\r\n{MOSCOW}", ""])


def check_typed_as_is(s, mark, field, typed, what):
    """Nothing but the user's own keys reached the probe since the mark: no
    Backspace, no posted character, and each typed character once."""
    def foreign():
        sequence, _ = received_since(s.probe, mark)
        return [e for e in sequence if e[0] == "WM_CHAR" or e[2] == VK_BACK]
    hold_for(lambda: not foreign(), 1.0, f"nothing expands {what}")
    _, translated = received_since(s.probe, mark)
    if translated != [(field, c) for c in typed]:
        raise AssertionError(f"{what}: the probe got {translated}, not {typed!r}")


def test_no_expansion_inside_a_word_or_into_a_password_field():
    """«xadr» + Space stays as typed, and «ADR» (typed with Shift: letter
    case counts); «adr» + Space in the probe's password field too. «adr» as
    a word of its own then still expands, so the hook was there all along."""
    with WineSession(settings=settings()) as s:
        start_to_tray(s)
        s.probe.focus_field(0)
        mark = s.probe.mark()
        type_keys(s, ["x", "a", "d", "r", "space"], 5)
        check_typed_as_is(s, mark, 0, "xadr ", "inside a longer word")
        mark = s.probe.mark()
        type_keys(s, ["shift+a", "shift+d", "shift+r", "space"], 7)
        check_typed_as_is(s, mark, 0, "ADR ", "in capitals")
        s.probe.wait_texts(["xadr ADR ", ""])

        s.probe.focus_field(2)
        mark = s.probe.mark()
        type_keys(s, ["a", "d", "r", "space"], 4)
        check_typed_as_is(s, mark, 2, "adr ", "in the password field")
        wait_for(lambda: s.probe.password_text() == "adr ", 10,
                 lambda: f"the password field to hold 'adr ' ({s.probe.password_text()!r})")

        s.probe.focus_field(0)
        s.key("ctrl+End")
        check_expansion(s, "adr", ["a", "d", "r"], ADDRESS, "space")
        s.probe.wait_texts([f"xadr ADR {ADDRESS} ", ""])



def test_abbreviation_ending_in_an_emoji():
    """«x😀»: the x typed on the keyboard, the emoji sent as its two UTF-16
    halves by another program (an emoji picker, the on-screen keyboard),
    then Space. The abbreviation is two characters: two Backspaces reach
    the probe, one per character, as the program counts them. Wine's edit control takes a UTF-16 unit back per Backspace,
    so there the two take the emoji whole and leave the «x»: pinned here,
    so that a change to either side shows."""
    smile = Entry("Улыбка", "smile", abbr="x\U0001F600")
    with WineSession(settings=Settings(entries=[smile], groups=[], hot=0xC04B)) as s:
        start_to_tray(s)
        s.probe.focus_field(0)
        type_keys(s, ["x"], 1)
        emoji_file = os.path.join(s.root, "emoji.txt")
        with open(emoji_file, "w", encoding="utf-8", newline="") as f:
            f.write("\U0001F600")
        loop_exe = os.path.join(os.path.dirname(os.environ["QS_PROBE"]), "typing_loop.exe")
        picker = s.wine([loop_exe, "input", z_path(emoji_file)], label="emoji_picker")
        if picker.wait(timeout=60) != 0:
            raise AssertionError(f"typing_loop ended with {picker.returncode}")
        s.probe.wait_texts(["x\U0001F600", ""])
        mark = s.probe.mark()
        s.key("space")
        s.probe.wait_texts(["xsmile ", ""])
        backspaces = [e for e in s.probe.events_since(mark, "WM_KEYDOWN") if e["vk"] == VK_BACK]
        if len(backspaces) != 2:
            raise AssertionError(f"{len(backspaces)} Backspaces reached the probe, not 2")


def test_abbreviation_given_in_the_entry_editor():
    """The list shows the saved abbreviations in its column «Сокращение».
    The editor refuses one that another entry has, naming that entry; a new
    one shows in the list, is saved in Settings.xml, and expands once the
    settings window has closed."""
    with WineSession(settings=settings()) as s, WinRead(s) as w:
        f = Flow(s, w)
        since = time.monotonic()
        s.click_tray_icon(button=1, repeat=2)
        f.opened_settings_window(since)
        rows = [("Адрес", ADDRESS, NO_GROUP, "adr"), ("Москва", MOSCOW, NO_GROUP, "адр"),
                ("Без сокращения", "plain", NO_GROUP)]
        f.wait_rows(rows, [], "the saved entries with their abbreviations")

        since = time.monotonic()
        f.click("Добавить")
        editor, editor_x = f.wait_editor(ADD_TITLE, since)
        menu_field, text_field = f.editor_fields(editor)
        abbreviation_field = editor.control(cls="Edit", id=ABBREVIATION_FIELD_ID)
        for field, text in ((menu_field, "Greeting"), (text_field, "Hello there"),
                            (abbreviation_field, "adr")):
            s.click(*field.center)
            type_latin(s, text)
        since = time.monotonic()
        f.click("Сохранить", editor)
        box, box_x = f.message(since, "Сокращение «adr» уже есть у записи «Адрес»",
                               "the save of an abbreviation in use")
        f.answer(box, box_x, "Return", editor_x)
        w.wait_state(editor["hwnd"], lambda e: e.focused()
                     and e.focused()["hwnd"] == abbreviation_field["hwnd"],
                     "the focus in the abbreviation field")
        s.key("ctrl+a")
        type_latin(s, "hi2")
        f.click("Сохранить", editor)
        w.wait_gone(editor["hwnd"], "the entry editor")
        rows.append(("Greeting", "Hello there", NO_GROUP, "hi2"))
        f.wait_rows(rows, [], "the new entry with its abbreviation")

        f.click("Сохранить")
        f.hidden_settings_window()
        expected = {0: "adr", 1: "адр", 3: "hi2"}
        wait_for(lambda: read_settings(s.settings_path).get("abbreviations") == expected, 10,
                 lambda: f"Settings.xml to hold the abbreviations {expected} "
                         f"({read_settings(s.settings_path).get('abbreviations')})")
        s.probe.focus_field(0)
        check_expansion(s, "hi2", ["h", "i", "2"], "Hello there", "space")


@dataclasses.dataclass
class SettingsWithoutAbbreviationsIn(Settings):
    """Settings with the programs where abbreviations never expand: `noabbr`
    right after the emulation list, scrambled as it is."""
    noabbr: str = ""

    def to_xml(self) -> bytes:
        from harness.settings_xml import encode_field
        xml = super().to_xml()
        if not self.noabbr.strip():
            return xml
        element = f"<noabbr>{encode_field(self.noabbr.strip())}</noabbr>".encode("ascii")
        at = xml.find(b"<hotsearch>")
        if at < 0:
            at = xml.find(b"</keyword>")
        return xml[:at] + element + xml[at:]


def check_in_program_list(listed_probe):
    """The probe's program named on the list «Не раскрывать сокращения в
    программах:» (in capitals, among others): «adr» + Space is typed as it
    stands. Named nowhere on it (only other programs are): it expands."""
    probe_name = os.path.basename(os.environ["QS_PROBE"])
    programs = (f"mstsc.exe; {probe_name.upper()}" if listed_probe
                else f"mstsc.exe; x{probe_name}; {os.path.splitext(probe_name)[0]}")
    with WineSession(settings=SettingsWithoutAbbreviationsIn(
            entries=ENTRIES, groups=[], hot=0xC04B, noabbr=programs)) as s:
        start_to_tray(s)
        s.probe.focus_field(0)
        if listed_probe:
            mark = s.probe.mark()
            type_keys(s, ["a", "d", "r", "space"], 4)
            check_typed_as_is(s, mark, 0, "adr ", f"in {probe_name}, on the list {programs!r}")
            s.probe.wait_texts(["adr ", ""])
        else:
            check_expansion(s, "adr", ["a", "d", "r"], ADDRESS, "space")
            s.probe.wait_texts([f"{ADDRESS} ", ""])


def test_nothing_expands_in_a_program_of_the_list():
    check_in_program_list(True)


def test_expands_in_a_program_not_on_the_list():
    check_in_program_list(False)


def colourful(pixels):
    """The pixels whose channels differ clearly: a greyed picture has
    almost none (Wine's tray leaves a few tinted at the icon's edge)."""
    return sum(1 for pixel in pixels if max(pixel) - min(pixel) > 24)


def pick_tray_item(s, exe, *keys):
    since = time.monotonic()
    s.click_tray_icon(button=3)
    menu = s.wait_for_new_popup_menu(exe.pid, since)
    s.focus_x_window(menu)
    s.key(*keys)
    s.wait_for_menus_closed([menu])


def test_paused_from_the_tray_nothing_expands():
    """«Приостановить сокращения», the tray menu's first item here: «adr» +
    Space is typed as it stands, the icon turns grey and its tooltip says
    «сокращения приостановлены», and the hotkey still types an entry from
    the menu. «Возобновить сокращения» in its place: «adr» expands again
    and the icon has its colours back."""
    with WineSession(settings=settings()) as s:
        exe = start_to_tray(s).process
        coloured = s.tray_icon_pixels()
        if colourful(coloured) < 20:
            raise AssertionError(f"the tray icon has {colourful(coloured)} coloured pixels "
                                 "before any pause")
        s.hover_tray_icon()
        pick_tray_item(s, exe, "Down", "Return")
        wait_for(lambda: colourful(s.tray_icon_pixels()) * 4 <= colourful(coloured), 10,
                 lambda: f"the tray icon to turn grey ({colourful(s.tray_icon_pixels())} of "
                         f"{colourful(coloured)} pixels still coloured)")
        wait_for(lambda: any("сокращения приостановлены" in t for t in s.tray_tips()), 10,
                 lambda: f"the tooltip to tell the pause ({s.tray_tips()})")

        s.probe.focus_field(0)
        mark = s.probe.mark()
        type_keys(s, ["a", "d", "r", "space"], 4)
        check_typed_as_is(s, mark, 0, "adr ", "while paused")
        open_snippet_menu(s, exe)
        s.key("Up", "Return")  # the last entry, «Без сокращения»
        s.probe.wait_texts(["adr plain", ""])

        pick_tray_item(s, exe, "Down", "Return")
        wait_for(lambda: colourful(s.tray_icon_pixels()) * 4 >= colourful(coloured) * 3, 10,
                 lambda: f"the tray icon's colours back ({colourful(s.tray_icon_pixels())} of "
                         f"{colourful(coloured)} pixels coloured)")
        s.probe.focus_field(0)
        s.key("ctrl+End", "space")
        s.probe.wait_texts(["adr plain ", ""])
        check_expansion(s, "adr", ["a", "d", "r"], ADDRESS, "space")
        s.probe.wait_texts([f"adr plain {ADDRESS} ", ""])


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
