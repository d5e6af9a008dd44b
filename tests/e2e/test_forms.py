#!/usr/bin/python3
"""Entries whose text asks for values, in the real quipstream.exe under Wine:
a pick from the snippet menu opens the form window at the pointer, titled
with the entry's menu text; the values given there (Latin typed, Cyrillic
pasted) reach the probe in the text, declined where the text says so, and a
value holding «[TAB]» arrives as those five characters. Esc types nothing.
An abbreviation with a field asks it in the same form, then erases itself
and types the text and its ending key; Esc there leaves what the user
typed, ending key included. The time from the pick to the form shown is
measured (the median of 20) and logged; the form is photographed
(fill-form-pick.png in the artifacts).

  test_forms.py --list | [NAME...]
Needs QS_EXE, QS_PROBE and QS_WINE_TEMPLATE (ctest sets them), winread.exe
beside the probe.
"""

import statistics
import sys
import time

from harness import WineSession, WinRead, hold_for, log, run_tests, start_to_tray, wait_for
from harness import Entry, Settings, paste, snippet_menu_over_probe, type_latin, x_window

LETTER = "Дорогой [Поле:Имя], [Поле:Город=Москва] ждёт. [Поле:Имя]!"
GREETING = "[Род:ФИО|Уважаемый|Уважаемая] [Поле:ФИО|дательный]"
ENTRIES = [
    Entry("Письмо", LETTER),
    Entry("Обращение", GREETING),
    Entry("Адрес", "Город [Поле:Город]", abbr="adr"),
]
# The menu's items, as Down presses from the top.
MENU_PLACE = {e.shorttext: i + 1 for i, e in enumerate(ENTRIES)}
# Picks whose time to the form shown is logged (a figure, not a check: the
# machine's load would decide a timed assertion).
TIMINGS = 20


def settings():
    return Settings(entries=ENTRIES, groups=[], hot=0xC04B)


class Form:
    """The form window of one pick: its X window (given the X focus, as
    Wine without a window manager leaves it elsewhere) and its Win32 state."""

    def __init__(self, session, reader, exe, title, since):
        self.s = session
        self.x = x_window(session, exe.pid, title, since)
        self.shown = session.xevents.maps(pid=exe.pid, title=title, since=since)[-1]["t"]
        found = reader.wait_window(title, f"the form «{title}»", dialog=False)
        self.window = reader.wait_state(
            found["hwnd"], lambda w: w["active"] == w["hwnd"] and w.focused()
            and w.focused()["class"] == "Edit", f"the form «{title}» active, its first input focused")
        self.reader = reader
        self.picked = None  # when the pick was made, for a pick from the menu
        session.focus_x_window(self.x)

    def inputs(self):
        return self.window.controls(cls="Edit")

    def closed(self, what):
        self.reader.wait_gone(self.window["hwnd"], what)


def pick(s, w, exe, title):
    """Picks the entry from the snippet menu over the probe's first field;
    returns its form."""
    snippet_menu_over_probe(s, exe)
    s.key(*["Down"] * MENU_PLACE[title])
    since = time.monotonic()
    s.key("Return")
    form = Form(s, w, exe, title, since)
    form.picked = since
    return form


def put(s, text):
    """Puts a value into the focused input, replacing its selected text."""
    if text.isascii():
        type_latin(s, text)
    else:
        paste(s, text)


def fill_and_confirm(s, form, values):
    """Fills the inputs in order (Tab between them) and presses Enter."""
    for i, value in enumerate(values):
        if i:
            s.key("Tab")
        put(s, value)
    s.key("Return")
    form.closed("the form after Enter")


def test_two_fields_one_repeated():
    """Two fields, one of them twice: filled in the form, typed exactly; a
    second pick shows the values just given, and Enter types them again."""
    with WineSession(settings=settings()) as s, WinRead(s) as w:
        exe = start_to_tray(s).process
        form = pick(s, w, exe, "Письмо")
        s.keep_artifact("fill-form-pick.png", s.steady_picture_of([form.x], "the form"))
        mark = s.probe.mark()
        fill_and_confirm(s, form, ["Anna", "Тула"])
        expected = "Дорогой Anna, Тула ждёт. Anna!"
        s.probe.wait_posted_text(mark, expected)
        s.probe.wait_texts([expected, ""])

        form = pick(s, w, exe, "Письмо")
        texts = [c["text"] for c in form.inputs()]
        if texts != ["Anna", "Тула"]:
            raise AssertionError(f"the second form starts with {texts}, not the last values")
        mark = s.probe.mark()
        s.key("Return")
        form.closed("the form after Enter")
        s.probe.wait_posted_text(mark, expected)


def test_esc_types_nothing_and_pick_to_form():
    """Esc, twenty times over: the form closes and nothing reaches the probe.
    Each time the pick (Enter in the menu) to the form mapped is measured,
    and the median logged."""
    with WineSession(settings=settings()) as s, WinRead(s) as w:
        exe = start_to_tray(s).process
        timings = []
        mark = s.probe.mark()
        for _ in range(TIMINGS):
            form = pick(s, w, exe, "Обращение")
            timings.append(form.shown - form.picked)
            s.key("Escape")
            form.closed("the form after Esc")
        hold_for(lambda: s.probe.posted_text_since(mark) == "", 1.0, "nothing typed after Esc")
        if s.probe.texts() != ["", ""]:
            raise AssertionError(f"the probe holds {s.probe.texts()} after Esc")
        median = statistics.median(timings)
        log(f"pick to form shown: median {median * 1000:.0f} ms of {len(timings)} "
            f"(min {min(timings) * 1000:.0f}, max {max(timings) * 1000:.0f})")


def test_declined_name_and_tab_literal():
    """A declined name with the word for a woman, and a value «[TAB]» typed
    as those five characters, not as a Tab key."""
    with WineSession(settings=settings()) as s, WinRead(s) as w:
        exe = start_to_tray(s).process
        form = pick(s, w, exe, "Обращение")
        mark = s.probe.mark()
        fill_and_confirm(s, form, ["Петрова Анна Сергеевна"])
        greeting = "Уважаемая Петровой Анне Сергеевне"
        s.probe.wait_posted_text(mark, greeting)

        form = pick(s, w, exe, "Письмо")
        mark = s.probe.mark()
        fill_and_confirm(s, form, ["[TAB]", "[ENTER]"])
        letter = "Дорогой [TAB], [ENTER] ждёт. [TAB]!"
        s.probe.wait_posted_text(mark, letter)
        s.probe.wait_texts([greeting + letter, ""])
        keys = [e for e in s.probe.events_since(mark, "WM_KEYDOWN") if e["vk"] in (0x09, 0x0D)]
        if keys:
            raise AssertionError(f"a value's [TAB] or [ENTER] pressed keys: {keys}")


def type_keys(s, keys):
    s.xdotool("key", "--delay", 60, *keys)


def test_abbreviation_with_a_field():
    """«adr» and Space: the form asks «Город», then the abbreviation is erased
    and the text typed with the Space after it. Again with Esc: «adr » stays
    as typed."""
    with WineSession(settings=settings()) as s, WinRead(s) as w:
        exe = start_to_tray(s).process
        s.probe.focus_field(0)
        type_latin(s, "Go ")
        s.probe.wait_texts(["Go ", ""])
        since = time.monotonic()
        type_keys(s, ["a", "d", "r", "space"])
        form = Form(s, w, exe, "Адрес", since)
        fill_and_confirm(s, form, ["Тула"])
        s.probe.wait_texts(["Go Город Тула ", ""])

        since = time.monotonic()
        type_keys(s, ["a", "d", "r", "space"])
        form = Form(s, w, exe, "Адрес", since)
        s.key("Escape")
        form.closed("the form after Esc")
        s.probe.wait_texts(["Go Город Тула adr ", ""])
        hold_for(lambda: s.probe.texts() == ["Go Город Тула adr ", ""], 1.0,
                 "nothing more typed after Esc")


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
