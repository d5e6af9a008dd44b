#!/usr/bin/python3
"""Figures of the real quipstream.exe under Wine and Xvfb, measured on the
probe window. Prints them; asserts nothing.

  bench_wine.py --exe build/win/quipstream.exe --probe build/win/probe.exe
                [--template DIR] [--chars 10000] [--picks 10] [--tries 3]
                [--search-entries 10000] [--menu-entries 2000,5000]
                [--menu-presses 10] [--only typing|paste|search|menu]

- Typing speed: an entry of --chars characters (Cyrillic and Latin, several
  lines, no tags) picked into a fresh probe window, once by posting (an
  ordinary probe) and once by keyboard input (a probe of the class
  Windows.UI.Core.CoreWindow). Beside each, the bare loop typing_loop.exe
  (built beside the probe) delivers the same text the same way into another
  fresh probe with nothing else around it. Rates come from the probe's
  GetMessageTime() stamps of the first and the last event that carried the
  text (posted WM_CHAR, or the key presses of keyboard input), which Wine
  sets when each is posted or injected; the probe's own rate (how long
  until it had taken them all) is printed beside them. The text that
  arrived is checked against the entry.
- Ending key to first character: the abbreviation «qq» typed into the probe,
  then Space pressed through XTEST as below; the figures are the times to
  the first Backspace and to the first character of the entry's text, by
  the probe's message times. No timer stands between them.
- Pick to first character: the Enter that picks an entry is pressed through
  XTEST on our own X connection, its time taken with CLOCK_MONOTONIC_RAW,
  the clock behind Wine's GetTickCount; the first character's message time
  comes from the probe. The program waits 100 ms on purpose (its typing
  timer) between the pick and the first character; the rest is what it adds.

- The paste way: the same --chars text picked into a probe on the user's
  paste list (a copy of the probe named pasteprobe.exe, started with
  --log-changes), beside the bare program typing_loop.exe paste, which puts
  the text on the clipboard and presses Ctrl+V once. The time is from the
  pick's Enter (XTEST, raw clock, less the 100 ms typing timer) or the bare
  program's start tick to the tick at which the probe's field changed to
  hold the whole text. Beside them, the same text posted into an ordinary
  probe, timed by the wall clock from the pick until the probe has taken
  it all, for the ratio of posting to pasting.

- A keystroke in the search window to its list redrawn, over
  --search-entries entries of 200 to 2,000 bytes (0 skips it): a query is
  typed key by key in the wrong layout and taken back with BackSpace; each
  key is pressed through XTEST and the list's area of the window is watched
  with the X DAMAGE extension, on the same connection: the time is that of
  the last change to the list's pixels the server reports after the key
  (the list drawn and Wine's copy of it on the screen), once nothing more
  has changed for 300 ms.

- The snippet menu's hotkey to the menu shown, over --menu-entries flat
  entries (no groups, Cyrillic menu texts of 15 to 60 characters): Ctrl+Alt
  and the hotkey's letter pressed through XTEST as below, over the probe; the
  time is that of the menu's X window mapped, as the X server reports it to
  the harness's event log. Beside the program, the bare program
  bare_menu.exe (built beside the probe) shows a popup menu of the same
  texts at its own hotkey with nothing else around it, once building its
  menu at the first hotkey and reusing it after, as the program does, and
  once building it afresh at every hotkey. All three run at once in one
  session and are pressed in turns; the figures are the first hotkey after
  start and the median of --menu-presses later ones.

Resolution: message times are whole milliseconds (Wine floors the clock),
so each latency is known to about 1 ms. The script first measures how long
a key sent the same way takes to reach the probe, which checks the two
clocks against each other and bounds the X side's share.
"""

import argparse
import ctypes
import ctypes.util
import itertools
import os
import random
import select
import shutil
import statistics
import sys
import tempfile
import time

from harness import (WaitTimeout, WineSession, WinRead, default_template, make_template,
                     start_to_tray, wait_for, wine_version, z_path)
from harness import Entry, Settings, snippet_menu_over_probe

TYPING_TIMER_MS = 100  # the program's deliberate wait between the pick and the first character
VK_RETURN, VK_PACKET = 0x0D, 0xE7
# How each way is measured: the bare loop's mode and the probe's options.
WAYS = (("posting", "post", []),
        ("keyboard input", "input", ["--class=Windows.UI.Core.CoreWindow"]))


def raw_ms():
    """Milliseconds of CLOCK_MONOTONIC_RAW, the clock of Wine's tick count."""
    return time.clock_gettime(time.CLOCK_MONOTONIC_RAW) * 1000.0


class XTestKeys:
    """Key presses through XTEST on a connection of our own, so the moment a
    key leaves for the X server is known to a few microseconds (xdotool adds
    its own start-up)."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.dpy = self.x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError(f"cannot open X display {display}")

    def press_release(self, name):
        """Presses and releases a key; returns the raw-clock time of the press."""
        code = self.code(name)
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        sent = raw_ms()
        self.x11.XFlush(self.dpy)
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 0, 30)  # released 30 ms later
        self.x11.XSync(self.dpy, 0)
        return sent

    def code(self, name):
        return self.x11.XKeysymToKeycode(self.dpy, self.x11.XStringToKeysym(name.encode()))

    def press(self, name):
        """Presses a key and returns at once with the raw-clock time of the press."""
        self.xtst.XTestFakeKeyEvent(self.dpy, self.code(name), 1, 0)
        sent = raw_ms()
        self.x11.XFlush(self.dpy)
        return sent

    def release(self, name):
        self.xtst.XTestFakeKeyEvent(self.dpy, self.code(name), 0, 0)
        self.x11.XFlush(self.dpy)

    def close(self):
        self.x11.XCloseDisplay(self.dpy)


class XDamageNotify(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("drawable", ctypes.c_ulong),
                ("damage", ctypes.c_ulong), ("level", ctypes.c_int), ("more", ctypes.c_int),
                ("timestamp", ctypes.c_ulong),
                ("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort)]


class XDamageWatch(XTestKeys):
    """XTEST keys and the DAMAGE extension on one connection: the changes to
    a window's pixels, each with the raw-clock time we read it."""

    def __init__(self, display):
        super().__init__(display)
        self.damage_lib = ctypes.CDLL(ctypes.util.find_library("Xdamage") or "libXdamage.so.1")
        self.damage_lib.XDamageQueryExtension.argtypes = [ctypes.c_void_p,
                                                          ctypes.POINTER(ctypes.c_int),
                                                          ctypes.POINTER(ctypes.c_int)]
        self.damage_lib.XDamageCreate.restype = ctypes.c_ulong
        self.damage_lib.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
        self.damage_lib.XDamageDestroy.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XPending.argtypes = [ctypes.c_void_p]
        self.x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not self.damage_lib.XDamageQueryExtension(self.dpy, ctypes.byref(event_base),
                                                     ctypes.byref(error_base)):
            raise RuntimeError("the X server has no DAMAGE extension")
        self.notify = event_base.value  # XDamageNotify is the extension's first event
        self.damage = None

    def watch(self, window):
        RAW_RECTANGLES = 0  # one event per drawing, with its rectangle
        self.damage = self.damage_lib.XDamageCreate(self.dpy, window, RAW_RECTANGLES)
        self.x11.XSync(self.dpy, 0)

    def changes(self, quiet_ms, limit_ms=10_000):
        """(raw-clock ms, x, y, width, height) of every change until none has
        come for quiet_ms."""
        out = []
        event = (ctypes.c_long * 24)()
        fd = self.x11.XConnectionNumber(self.dpy)
        started = last = raw_ms()
        while raw_ms() - last < quiet_ms and raw_ms() - started < limit_ms:
            while self.x11.XPending(self.dpy):
                self.x11.XNextEvent(self.dpy, event)
                notice = XDamageNotify.from_buffer(event)
                if notice.type == self.notify:
                    last = raw_ms()
                    out.append((last, notice.x, notice.y, notice.width, notice.height))
            select.select([fd], [], [], max(0.0, (quiet_ms - (raw_ms() - last)) / 1000.0))
        return out


def long_text(length, seed=7):
    rng = random.Random(seed)
    words = ("съешь же ещё этих мягких французских булок да выпей чаю Ёжик "
             "the quick brown fox jumps over the lazy dog").split()
    text = ""
    while len(text) < length:
        text += rng.choice(words) + rng.choice([" "] * 12 + ["\r\n"])
    return text[:length - 1].rstrip() + "."


def spread(values):
    return (f"min {min(values):.1f}, median {statistics.median(values):.1f}, "
            f"max {max(values):.1f} ms")


def office_text(rng, words, cumulative, length):
    text = ""
    while len(text) < length:
        for word in rng.choices(words, cum_weights=cumulative, k=length // 6 + 1):
            text += word + rng.choice([" "] * 11 + ["\r\n"])
    return text[:length].strip()


def search_entries(count, seed=11):
    """Entries of 200 to 2,000 characters of office words, drawn by Zipf's law
    from a vocabulary as wide as a real collection's."""
    rng = random.Random(seed)
    common = ("и в на с по не до что как это мы вы ваш наш договор поставки оплата счёт акт "
              "работ услуг срок компания клиент заказ номер дата сумма рублей копеек без прошу "
              "подписать экземпляр письмо ответ вопрос уважением коллеги добрый день спасибо "
              "встреча завтра отчёт квартал адрес Москва офис телефон менеджер директор склад "
              "доставка товар цена скидка условия гарантия invoice payment due order").split()
    syllables = "ко ра ст ни ве ло па ти ре ми до ла са го ну зе бы те ча жи ще фо ха ци шу".split()
    words = list(common)
    while len(words) < 5000:
        words.append("".join(rng.choice(syllables) for _ in range(rng.randint(2, 4))))
    cumulative = list(itertools.accumulate(1.0 / rank for rank in range(1, len(words) + 1)))
    groups = [f"Группа {g}" for g in range(20)]
    entries = [Entry(office_text(rng, words, cumulative, rng.randint(12, 30)),
                     office_text(rng, words, cumulative, rng.randint(200, 2000)),
                     groups[i % 20]) for i in range(count)]
    return entries, groups


def measure_search(args, count):
    """A keystroke in the search window to its list redrawn, with count
    entries: the keys of a query typed in the wrong layout, then BackSpace
    for each."""
    entries, groups = search_entries(count)
    settings = Settings(entries=entries, groups=groups, hotsearch=0xC046)
    query = "ljujdjh gjc"  # «договор пос» typed in the US layout
    keys = [{" ": "space"}.get(c, c) for c in query] + ["BackSpace"] * len(query)
    with WineSession(exe=os.path.abspath(args.exe), probe=os.path.abspath(args.probe),
                     template=os.path.abspath(args.template), settings=settings,
                     name="bench-search") as s, WinRead(s) as reader:
        exe = start_to_tray(s).process
        watch = XDamageWatch(s.display)
        try:
            # The hotkey is registered once the entries are loaded, which
            # takes a while with many: press it until the window shows.
            def opened():
                s.probe.focus_field(0)
                since = time.monotonic()
                s.key("ctrl+alt+f")
                try:
                    return wait_for(lambda: s.xevents.maps(pid=exe.pid, title="Поиск",
                                                           since=since), 2, "the search window")
                except WaitTimeout:
                    return None
            window = wait_for(opened, 300, "the search window to open")[0]["window"]
            found = wait_for(lambda: reader.find("Поиск", dialog=False), 30,
                             "the search window's controls")[0]
            # Only the shape is wanted: reading every row of 10,000 takes long.
            top = found["rect"][1]
            list_top = top + 36  # the field and its margins at 96 DPI
            s.focus_x_window(window)
            watch.watch(window)
            watch.changes(quiet_ms=500)  # the window's first drawing
            typed, deleted = [], []
            for key in keys:
                pressed = watch.press(key)
                changes = watch.changes(quiet_ms=300)
                watch.release(key)
                watch.changes(quiet_ms=100)
                in_list = [c for c in changes if top + c[2] >= list_top]
                if not in_list:
                    raise AssertionError(f"the list did not change after {key}")
                (deleted if key == "BackSpace" else typed).append(in_list[-1][0] - pressed)
            s.key("Escape")
        finally:
            watch.close()
    return typed, deleted


def menu_captions(count, seed=5):
    """Distinct menu texts as a user writes them: a few Cyrillic words and,
    now and then, a number, 15 to 60 characters."""
    rng = random.Random(seed)
    words = ("Ответ клиенту по договору поставки счёт на оплату акт сверки за квартал "
             "благодарность за сотрудничество приглашение на встречу напоминание о сроке "
             "реквизиты компании адрес офиса график работы склада условия доставки гарантия "
             "возврат товара претензия уточнение заказа подпись директора письмо партнёру").split()
    captions, seen = [], set()
    while len(captions) < count:
        caption = " ".join(rng.choice(words) for _ in range(rng.randint(2, 7)))
        if rng.random() < 0.3:
            caption += f" №{rng.randint(1, 999)}"
        caption = caption[:60].rstrip()
        if len(caption) >= 15 and caption not in seen:
            seen.add(caption)
            captions.append(caption[0].upper() + caption[1:])
    return captions


def menu_shown(session, keys, pid, letter, timeout):
    """Presses Ctrl+Alt+letter over the probe; returns the ms from the
    letter's press to the X map of a popup menu of process pid, then closes
    that menu with Escape. None when no menu shows within timeout s."""
    session.probe.focus_field(0)
    since = time.monotonic()
    offset = raw_ms() - since * 1000.0  # XEventLog stamps are CLOCK_MONOTONIC
    keys.press("Control_L")
    keys.press("Alt_L")
    pressed = keys.press(letter)
    for name in (letter, "Alt_L", "Control_L"):
        keys.release(name)
    try:
        menu = wait_for(lambda: [e for e in session.xevents.maps(pid=pid, since=since)
                                 if not e["title"]], timeout, "a popup menu", interval=0.02)[0]
    except WaitTimeout:
        return None
    session.focus_x_window(menu["window"])
    session.key("Escape")
    wait_for(lambda: session.xevents.unmaps(menu["window"], since=menu["t"]), 30,
             "the menu to close")
    return menu["t"] * 1000.0 + offset - pressed


def measure_menu(args, count):
    """{side: (first, [later])} for the program and the bare program's two
    ways, with count flat entries."""
    captions = menu_captions(count)
    settings = Settings(entries=[Entry(caption, "ok") for caption in captions])
    bare_exe = os.path.join(os.path.dirname(os.path.abspath(args.probe)), "bare_menu.exe")
    with WineSession(exe=os.path.abspath(args.exe), probe=os.path.abspath(args.probe),
                     template=os.path.abspath(args.template), settings=settings,
                     name=f"bench-menu-{count}") as s:
        items = os.path.join(s.root, "menu_items.txt")
        with open(items, "w", encoding="utf-8") as f:
            f.write("\n".join(captions) + "\n")
        exe = start_to_tray(s).process
        sides = {"program": (exe.pid, "k"),
                 "bare, built once": (s.wine([bare_exe, z_path(items), "J"],
                                             label="bare_menu").pid, "j"),
                 "bare, built each time": (s.wine([bare_exe, z_path(items), "L", "--rebuild"],
                                                  label="bare_menu").pid, "l")}
        keys = XTestKeys(s.display)
        try:
            figures = {}
            for side, (pid, letter) in sides.items():
                # A hotkey is registered only once its program has read the
                # items; a press before that shows nothing and builds nothing.
                first = wait_for(lambda: menu_shown(s, keys, pid, letter, 20), 120,
                                 f"the first menu of {side}", interval=0)
                figures[side] = (first, [])
            # In turns, so that a busy moment of the machine falls on one
            # press, not on one side.
            for _ in range(args.menu_presses):
                for side, (pid, letter) in sides.items():
                    figures[side][1].append(wait_for(
                        lambda: menu_shown(s, keys, pid, letter, 20), 60,
                        f"a menu of {side}", interval=0))
        finally:
            keys.close()
    return figures


def bench_menu(args):
    sizes = [int(n) for n in args.menu_entries.split(",") if n.strip()]
    print(f"snippet menu, the hotkey (its letter's press through XTEST) to the menu's X window "
          f"mapped, flat entries; later: {args.menu_presses} presses")
    print(f"  {'entries':>8}  {'':24}{'first hotkey':>14}  later hotkeys")
    for count in sizes:
        figures = measure_menu(args, count)
        for side, (first, later) in figures.items():
            print(f"  {count:>8,}  {side:24}{first:>11.1f} ms  {spread(later)}")
        program, bare = figures["program"], figures["bare, built once"]
        print(f"  {count:>8,}  {'program / bare':24}{program[0] / bare[0]:>14.2f}  "
              f"median {statistics.median(program[1]) / statistics.median(bare[1]):.2f}x "
              f"(goal: 2x or better)")


def carriers(probe, mark, mode):
    """The events that carried the text, in message-time order: the posted
    characters, or the presses of Unicode keys and of Enter."""
    if mode == "post":
        return [e for e in probe.events_since(mark, "WM_CHAR") if e["lparam"] == 0]
    return [e for e in probe.events_since(mark, "WM_KEYDOWN") if e["vk"] in (VK_PACKET, VK_RETURN)]


def arrived(probe, mark, mode):
    """The characters the probe's fields took: posted ones, or those its
    TranslateMessage made of the keys (a line break's Enter gives CR)."""
    return "".join(chr(e["code"]) for e in probe.events_since(mark, "WM_CHAR")
                   if (e["lparam"] == 0) == (mode == "post"))


class Delivery:
    """One text delivered into a fresh probe window: the span of its
    carrying events by message times, and how long the probe took."""

    def __init__(self, session, text, mode, args, send):
        probe = session.start_probe(args=args)
        session.probe = probe
        probe.focus_field(0)
        mark = probe.mark()
        started = time.monotonic()
        send()
        expected = text.replace("\r\n", "\r")  # a line break is one CR either way
        wait_for(lambda: len(arrived(probe, mark, mode)) >= len(expected), 600,
                 lambda: f"the probe to take {len(expected)} characters "
                         f"({len(arrived(probe, mark, mode))} so far)", interval=0.05)
        self.held = time.monotonic() - started
        events = carriers(probe, mark, mode)
        self.count = len(events)
        self.span = events[-1]["time"] - events[0]["time"]
        self.whole = arrived(probe, mark, mode) == expected
        probe.close()

    def rate(self):
        return (self.count - 1) / (self.span / 1000.0) if self.span else float("inf")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--exe", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--template", default=default_template())
    parser.add_argument("--chars", type=int, default=10_000)
    parser.add_argument("--picks", type=int, default=10)
    parser.add_argument("--tries", type=int, default=3)
    parser.add_argument("--search-entries", type=int, default=10_000)
    parser.add_argument("--menu-entries", default="2000,5000",
                        help="the menu's sizes, comma-separated; empty skips it")
    parser.add_argument("--menu-presses", type=int, default=10)
    parser.add_argument("--only", choices=("typing", "paste", "search", "menu"),
                        help="one section alone")
    args = parser.parse_args()
    make_template(os.path.abspath(args.template))
    if args.only in (None, "typing"):
        bench_typing(args)
    if args.only in (None, "paste"):
        bench_paste(args)
    if args.only in (None, "search") and args.search_entries:
        bench_search(args)
    if args.only in (None, "menu") and args.menu_entries.strip():
        bench_menu(args)
    return 0


def bench_typing(args):
    """Typing speed, pick and ending key to first character."""
    text = long_text(args.chars)
    short = "ok"
    abbreviation = "qq"
    settings = Settings(entries=[Entry("Коротко", short), Entry("Длинный", text),
                                 Entry("Сокращение", short, abbr=abbreviation)])
    with WineSession(exe=os.path.abspath(args.exe), probe=os.path.abspath(args.probe),
                     template=os.path.abspath(args.template), settings=settings,
                     name="bench") as s:
        exe = start_to_tray(s).process
        keys = XTestKeys(s.display)
        try:
            # How long a key takes from our X connection to the probe's queue.
            deliveries = []
            s.probe.focus_field(0)
            for _ in range(args.picks):
                mark = s.probe.mark()
                sent = keys.press_release("x")
                down = wait_for(lambda: [e for e in s.probe.events_since(mark, "WM_KEYDOWN")
                                         if e["vk"] == 0x58], 5, "the x key at the probe")[0]
                deliveries.append(down["time"] - sent)

            latencies, closes = [], []
            for _ in range(args.picks):
                menu, _ = snippet_menu_over_probe(s, exe)
                s.key("Down")
                mark = s.probe.mark()
                offset = raw_ms() - time.monotonic() * 1000.0  # XEventLog stamps are CLOCK_MONOTONIC
                picked = keys.press_release("Return")
                first = wait_for(lambda: s.probe.events_since(mark, "WM_CHAR"), 5,
                                 "the first character")[0]
                s.probe.wait_posted_text(mark, short)
                closed = s.xevents.unmaps(menu)[0]["t"] * 1000.0 + offset
                latencies.append(first["time"] - picked)
                closes.append(closed - picked)

            erases, expansions = [], []
            s.probe.focus_field(0)
            for _ in range(args.picks):
                s.key("ctrl+End")
                before = s.probe.mark()
                s.key(*abbreviation)
                wait_for(lambda: len(s.probe.events_since(before, "WM_KEYUP")) >= 2, 5,
                         "the probe to take the abbreviation's keys")
                mark = s.probe.mark()
                ended = keys.press_release("space")
                backspace = wait_for(lambda: [e for e in s.probe.events_since(mark, "WM_KEYDOWN")
                                              if e["vk"] == 0x08], 5, "the first Backspace")[0]
                first = wait_for(lambda: [e for e in s.probe.events_since(mark, "WM_CHAR")
                                          if e["lparam"] == 0], 5, "the first character")[0]
                s.probe.wait_posted_text(mark, short)
                wait_for(lambda: [e for e in s.probe.events_since(mark, "WM_KEYUP")
                                  if e["vk"] == 0x20], 5, "the ending Space")
                erases.append(backspace["time"] - ended)
                expansions.append(first["time"] - ended)

            def pick_long_entry():
                snippet_menu_over_probe(s, exe)
                s.key("Down", "Down")
                keys.press_release("Return")

            text_file = os.path.join(s.root, "text.txt")
            with open(text_file, "w", encoding="utf-8", newline="") as f:
                f.write(text)
            loop_exe = os.path.join(os.path.dirname(os.path.abspath(args.probe)),
                                    "typing_loop.exe")

            def run_loop(mode):
                loop = s.wine([loop_exe, mode, z_path(text_file)], label="typing_loop")
                if loop.wait(timeout=300) != 0:
                    raise RuntimeError(f"typing_loop {mode} ended with {loop.returncode}")

            # Taken in turns, so that a busy moment of the machine falls on
            # one try, not on one side; the fastest try of each counts.
            tries = {(way, who): [] for way, _, _ in WAYS for who in ("program", "loop")}
            for _ in range(args.tries):
                for way, mode, probe_args in WAYS:
                    tries[way, "program"].append(
                        Delivery(s, text, mode, probe_args, pick_long_entry))
                    tries[way, "loop"].append(
                        Delivery(s, text, mode, probe_args, lambda: run_loop(mode)))
            typing = [(way, max(tries[way, "program"], key=Delivery.rate),
                       max(tries[way, "loop"], key=Delivery.rate), tries[way, "program"]
                       + tries[way, "loop"]) for way, _, _ in WAYS]
        finally:
            keys.close()

    print(f"{wine_version()} under Xvfb, {os.cpu_count()} cores; "
          f"{args.picks} picks, {len(text)} characters")
    print(f"key from X to the probe's queue:   {spread(deliveries)}")
    print(f"pick (Enter) to the menu closing:  {spread(closes)}  (X unmap as seen by us)")
    print(f"pick (Enter) to first character:   {spread(latencies)}")
    added = [latency - TYPING_TIMER_MS for latency in latencies]
    print(f"  beyond the 100 ms typing timer:  {spread(added)}  (goal: under 10 ms)")
    print(f"ending key (Space) to 1st Backspace: {spread(erases)}")
    print(f"ending key (Space) to 1st character: {spread(expansions)}  "
          f"(abbreviation «{abbreviation}»)")
    print(f"typing {len(text)} characters, by message times, the fastest of {args.tries} tries "
          "(a line break is one Enter press by keyboard input):")
    print(f"  {'':16}{'program':>34}{'bare loop':>34}{'program/loop':>14}")
    for way, program, loop, _ in typing:
        def figure(d):
            return f"{d.rate():,.0f} chars/s ({d.count} in {d.span} ms)"
        print(f"  {way:16}{figure(program):>34}{figure(loop):>34}"
              f"{program.rate() / loop.rate():>14.2f}")
    for way, program, loop, every in typing:
        print(f"  until the probe had taken them, {way}: program {program.held:.1f} s, "
              f"bare loop {loop.held:.1f} s (the probe's EDIT is the slower side)")
        broken = sum(1 for d in every if not d.whole)
        if broken:
            print(f"!! by {way}, {broken} of {len(every)} texts did not arrive whole")


def field_length(text):
    """The characters an EDIT holds for the text: a line break is CR LF."""
    return len(text.replace("\r\n", "\n").replace("\r", "\n").replace("\n", "\r\n"))


def bench_paste(args):
    """The paste way against a bare paste, and against posting."""
    text = long_text(args.chars)
    length = field_length(text)
    folder = tempfile.mkdtemp(prefix="qs-paste-")
    paste_probe = os.path.join(folder, "pasteprobe.exe")
    shutil.copy2(os.path.abspath(args.probe), paste_probe)
    settings = Settings(entries=[Entry("Длинный", text)], groups=[], paste="pasteprobe.exe")
    pasted, bare, posted = [], [], []
    try:
        with WineSession(exe=os.path.abspath(args.exe), probe=os.path.abspath(args.probe),
                         template=os.path.abspath(args.template), settings=settings,
                         name="bench-paste") as s:
            exe = start_to_tray(s).process
            keys = XTestKeys(s.display)
            text_file = os.path.join(s.root, "text.txt")
            tick_file = os.path.join(s.root, "tick.txt")
            with open(text_file, "w", encoding="utf-8", newline="") as f:
                f.write(text)
            loop_exe = os.path.join(os.path.dirname(os.path.abspath(args.probe)),
                                    "typing_loop.exe")
            ordinary_probe = s.probe_exe

            def paste_probe_window():
                s.probe_exe = paste_probe
                try:
                    probe = s.start_probe(args=["--log-changes"])
                finally:
                    s.probe_exe = ordinary_probe
                s.probe = probe
                probe.focus_field(0)
                return probe, probe.mark()

            def whole_at(probe, mark):
                full = [e["time"] for e in probe.events_since(mark, "CHANGE")
                        if e["field"] == 0 and e["length"] >= length]
                return full[0] if full else None

            def program_paste():
                probe, mark = paste_probe_window()
                snippet_menu_over_probe(s, exe)
                s.key("Down")
                picked = keys.press_release("Return")
                done = wait_for(lambda: whole_at(probe, mark), 120, "the pasted text")
                # The probe writes its fields' texts once they have been still
                # for a moment: the check waits for that.
                try:
                    wait_for(lambda: probe.texts()[0].replace("\r\n", "\n")
                             == text.replace("\r\n", "\n"), 5, "the pasted text whole")
                except WaitTimeout:
                    print("!! the pasted text did not arrive whole")
                probe.close()
                return done - picked - TYPING_TIMER_MS

            def bare_paste():
                probe, mark = paste_probe_window()
                loop = s.wine([loop_exe, "paste", z_path(text_file), z_path(tick_file)],
                              label="typing_loop")
                if loop.wait(timeout=120) != 0:
                    raise RuntimeError(f"typing_loop paste ended with {loop.returncode}")
                done = wait_for(lambda: whole_at(probe, mark), 120, "the bare paste")
                with open(tick_file) as f:
                    started = int(f.read())
                probe.close()
                return done - started

            def pick_long_entry():
                snippet_menu_over_probe(s, exe)
                s.key("Down")
                keys.press_release("Return")

            try:
                for _ in range(args.tries):
                    pasted.append(program_paste())
                    bare.append(bare_paste())
                posted.append(Delivery(s, text, "post", [], pick_long_entry).held * 1000.0)
            finally:
                keys.close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print(f"paste way, {len(text)} characters until the probe's field held them all, "
          f"the fastest of {args.tries} tries:")
    print(f"  program (pick, less the typing timer): {min(pasted):8.0f} ms   {spread(pasted)}")
    print(f"  bare paste (clipboard set, Ctrl+V):    {min(bare):8.0f} ms   {spread(bare)}")
    print(f"  program / bare paste:                  {min(pasted) / max(min(bare), 1):8.2f}x"
          "  (goal: 2x or better)")
    print(f"  posted by the program (wall clock):    {posted[0]:8.0f} ms")
    print(f"  posting / pasting:                     {posted[0] / max(min(pasted), 1):8.1f}x"
          "  (goal: 20x or more)")


def bench_search(args):
    """A keystroke in the search window to its list redrawn."""
    # The same keys over a handful of entries, for what the number of
    # entries adds to a keystroke.
    few = 10
    medians = {}
    print(f"search window, a keystroke to the list redrawn (entries of 200 to 2,000 "
          f"characters; the query «ljujdjh gjc» typed, then taken back):")
    for count in (few, args.search_entries):
        typed, deleted = measure_search(args, count)
        medians[count] = statistics.median(typed + deleted)
        print(f"  {count:>6,} entries, typing:     {spread(typed)}")
        print(f"  {count:>6,} entries, BackSpace:  {spread(deleted)}")
    print(f"  median with {args.search_entries:,} entries / with {few}: "
          f"{medians[args.search_entries] / medians[few]:.2f}x")


if __name__ == "__main__":
    sys.exit(main())
