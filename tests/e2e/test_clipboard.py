#!/usr/bin/python3
"""The clipboard under Wine: the number tags and the amount tag read what an
X program put on the clipboard; with monitoring on, copied texts become the history in
"Буфер обмена" and the tray hint counts them.

  test_clipboard.py --list | [NAME...]
Needs QS_EXE, QS_PROBE and QS_WINE_TEMPLATE (ctest sets them).
"""

import struct
import sys
import zlib

from harness import WineSession, log, run_tests, start_to_tray, wait_for
from harness import Entry, Settings, expect_typed_exactly, snippet_menu_over_probe, trim

NUMBER_ENTRY = "Сумма: [Ч. из буфера] ([Ч. из буфера текстом])"
NO_NUMBER = "В БУФЕРЕ ОБМЕНА НЕТ ЧИСЕЛ!"
NO_TEXT = "БУФЕР ОБМЕНА НЕ СОДЕРЖИТ ТЕКСТ!"
AMOUNT_ENTRY = "Прописью: [Сумма из буфера прописью]."


def tiny_png():
    """A 1×1 red PNG: clipboard contents without any text."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(b"\x00\xff\x00\x00")) + chunk(b"IEND", b""))


def pick(session, exe, walk):
    """Ctrl+Alt+K over the probe's first field, then the menu walk, whose
    last key picks; returns the probe's mark taken just before the pick."""
    menu, since = snippet_menu_over_probe(session, exe)
    if walk[:-1]:
        session.key(*walk[:-1])
    menus = wait_for(lambda: [e["window"] for e in session.xevents.maps(pid=exe.pid, since=since)
                              if not e["title"]],
                     10, "the menus to open")
    mark = session.probe.mark()
    session.key(walk[-1])
    session.wait_for_menus_closed(menus)
    return mark


# What the clipboard holds (text, or a PNG picture without text) and what
# the entry NUMBER_ENTRY then types.
NUMBER_CASES = [
    ("Итого: 1 234,56", "Сумма: 1 (один)"),
    ("-0042 руб.", "Сумма: 0042 (сорок два)"),
    ("без чисел", f"Сумма: {NO_NUMBER} ({NO_NUMBER})"),
    (tiny_png(), f"Сумма: {NO_TEXT} ({NO_TEXT})"),
]


def test_number_tags():
    """[Ч. из буфера] and [Ч. из буфера текстом] read the clipboard an X
    program set, when the tag is reached."""
    settings = Settings(entries=[Entry("Число", NUMBER_ENTRY)])
    with WineSession(settings=settings) as s:
        exe = start_to_tray(s).process
        for clipboard, expected in NUMBER_CASES:
            if isinstance(clipboard, bytes):
                s.set_clipboard_data(clipboard, "image/png")
            else:
                s.set_clipboard(clipboard)
            log(f"clipboard {clipboard[:20]!r}")
            mark = pick(s, exe, ["Down", "Return"])
            s.probe.wait_posted_text(mark, expected)


# What the clipboard holds and what AMOUNT_ENTRY then types.
AMOUNT_CASES = [
    ("Итого: 1 234,56 руб.", "Прописью: Одна тысяча двести тридцать четыре рубля 56 копеек."),
    # the no-break space a spreadsheet puts between thousands
    ("1\u00a0000\u00a0021.5", "Прописью: Один миллион двадцать один рубль 50 копеек."),
    ("1,234", "Прописью: В БУФЕРЕ ОБМЕНА НЕТ СУММЫ!."),
]


def test_amount_tag():
    """[Сумма из буфера прописью] writes the amount an X program copied in
    words, with rubles and kopecks."""
    settings = Settings(entries=[Entry("Сумма", AMOUNT_ENTRY)])
    with WineSession(settings=settings) as s:
        exe = start_to_tray(s).process
        for clipboard, expected in AMOUNT_CASES:
            s.set_clipboard(clipboard)
            log(f"clipboard {clipboard!r}")
            mark = pick(s, exe, ["Down", "Return"])
            s.probe.wait_posted_text(mark, expected)


def hint(entries, history):
    return f"Quipstream\r\n[основных записей: {entries}]\r\n[буфера обмена: {history}]"


def test_history_and_tray_hint():
    """Three texts copied while monitoring is on become three history items;
    the second, picked from "Буфер обмена", is typed trimmed and whole; the
    tray hint counts the main entries and the history."""
    second = "  Второй текст — длиннее\r\nтридцати символов: Ёё\r\n"
    copies = ["первый", second, "third"]
    settings = Settings(entries=[Entry("Привет", "мир"), Entry("Вход", "login", "Работа")],
                        groups=["Работа"], buff=True)
    with WineSession(settings=settings) as s:
        exe = start_to_tray(s).process
        s.hover_tray_icon()

        def tips():
            return s.tray_tips()
        # Monitoring with nothing captured leaves the start-up hint.
        wait_for(lambda: tips() == ["Quipstream"], 10,
                 lambda: f"the tray hint to read 'Quipstream' (seen {tips()!r})", interval=0.2)
        for count, text in enumerate(copies, 1):
            s.set_clipboard(text)
            # One item per copy: the next copy only once this one is taken.
            # Ungrouped entries and groups count as main entries: 2.
            wait_for(lambda: tips() == [hint(2, count)], 10,
                     lambda: f"the tray hint to count {count} history item(s) "
                             f"(seen {tips()!r})", interval=0.2)
        # The menu: Привет, Работа ▸, Буфер обмена ▸ (первый, Второй…, third).
        mark = pick(s, exe, ["Up", "Right", "Down", "Return"])
        # A line break is posted as one CR, which the field makes one line break.
        s.probe.wait_posted_text(mark, trim(second).replace("\r\n", "\r"))
        s.probe.wait_texts([trim(second), ""])


def test_history_keeps_every_character():
    """A text with characters beyond Windows-1251, copied by an X program
    while monitoring is on, becomes a history item whose caption shows them
    (photographed with the submenu open: history-menu-unicode.png). Picking
    it types the copied text exactly, the emoji as a surrogate pair."""
    copied = "Смайл 😀 — ✓ готово"
    settings = Settings(entries=[Entry("Привет", "мир")], buff=True)
    with WineSession(settings=settings) as s:
        exe = start_to_tray(s).process
        s.hover_tray_icon()
        s.set_clipboard(copied)
        wait_for(lambda: s.tray_tips() == [hint(1, 1)], 10,
                 lambda: f"the tray hint to count the history item (seen {s.tray_tips()!r})",
                 interval=0.2)
        # The menu: Привет, Буфер обмена ▸ (the copied text).
        menu, since = snippet_menu_over_probe(s, exe)
        s.key("Up", "Right")
        submenu = wait_for(lambda: [e["window"] for e in s.xevents.maps(pid=exe.pid, since=since)
                                    if not e["title"] and e["window"] != menu],
                           10, "the clipboard submenu to open")[0]
        s.keep_artifact("history-menu-unicode.png",
                        s.steady_picture_of([menu, submenu], "the clipboard submenu to be drawn"))
        mark = s.probe.mark()
        s.key("Return")
        s.wait_for_menus_closed([menu, submenu])
        expect_typed_exactly(s.probe, mark, copied, field=0)


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
