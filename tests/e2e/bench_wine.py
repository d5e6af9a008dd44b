#!/usr/bin/python3
"""Figures of the real quipstream.exe under Wine and Xvfb, measured on the
probe window. Prints them; asserts nothing.

  bench_wine.py --exe build/win/quipstream.exe --probe build/win/probe.exe
                [--template DIR] [--chars 10000] [--picks 10]

- Typing speed: an entry of --chars characters (Cyrillic and Latin, several
  lines, no tags) picked into the probe. The program's rate is taken from
  the probe's GetMessageTime() stamps of the first and the last WM_CHAR,
  which Wine sets when each character is posted; the probe's own rate (how
  long until its field held them all) is printed beside it.
- Ending key to first character: the abbreviation «qq» typed into the probe,
  then Space pressed through XTEST as below; the figures are the times to
  the first Backspace and to the first character of the entry's text, by
  the probe's message times. No timer stands between them.
- Pick to first character: the Enter that picks an entry is pressed through
  XTEST on our own X connection, its time taken with CLOCK_MONOTONIC_RAW,
  the clock behind Wine's GetTickCount; the first character's message time
  comes from the probe. The program waits 100 ms on purpose (its typing
  timer) between the pick and the first character; the rest is what it adds.

Resolution: message times are whole milliseconds (Wine floors the clock),
so each latency is known to about 1 ms. The script first measures how long
a key sent the same way takes to reach the probe, which checks the two
clocks against each other and bounds the X side's share.
"""

import argparse
import ctypes
import ctypes.util
import os
import random
import statistics
import sys
import time

from harness import (WineSession, default_template, make_template, start_to_tray, wait_for,
                     wine_version)
from harness import Entry, Settings

TYPING_TIMER_MS = 100  # the program's deliberate wait between the pick and the first character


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
        code = self.x11.XKeysymToKeycode(self.dpy, self.x11.XStringToKeysym(name.encode()))
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        sent = raw_ms()
        self.x11.XFlush(self.dpy)
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 0, 30)  # released 30 ms later
        self.x11.XSync(self.dpy, 0)
        return sent

    def close(self):
        self.x11.XCloseDisplay(self.dpy)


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


def open_menu(session, exe):
    session.probe.focus_field(0)
    session.key("ctrl+End")
    since = time.monotonic()
    session.key("ctrl+alt+k")
    menu = session.wait_for_new_popup_menu(exe.pid, since)
    session.focus_x_window(menu)
    return menu


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--exe", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--template", default=default_template())
    parser.add_argument("--chars", type=int, default=10_000)
    parser.add_argument("--picks", type=int, default=10)
    args = parser.parse_args()
    make_template(os.path.abspath(args.template))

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
                menu = open_menu(s, exe)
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

            menu = open_menu(s, exe)
            s.key("Down", "Down")
            mark = s.probe.mark()
            started = time.monotonic()
            keys.press_release("Return")
            # The probe logs each character as its loop takes it from the queue.
            wait_for(lambda: len(s.probe.posted_text_since(mark)) >= len(text), 300,
                     f"the probe to take the {len(text)} characters", interval=0.02)
            held = time.monotonic() - started
            chars = [e for e in s.probe.events_since(mark, "WM_CHAR") if e["lparam"] == 0]
        finally:
            keys.close()

    typed = "".join(chr(e["code"]) for e in chars)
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
    if typed != text:
        print(f"!! the probe got {len(typed)} characters, not the {len(text)} of the entry")
    span = chars[-1]["time"] - chars[0]["time"]
    rate = (len(chars) - 1) / (span / 1000.0) if span else float("inf")
    print(f"typing {len(chars)} characters:      posted in {span} ms = {rate:,.0f} characters/s "
          f"({1000.0 * span / max(len(chars) - 1, 1):.0f} µs each), by message times")
    print(f"  until the probe had taken them:   {held:.2f} s = "
          f"{len(chars) / held:,.0f} characters/s (the probe's EDIT is the slower side)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
