"""Wine's stand-alone tray window: how many icons it shows, where they are,
and what their tooltips say.

- The tray window keeps room for eight icons whatever their number, so icons
  are counted from its picture (tray_icon_count).
- Wine's tray makes an icon's tooltip (in explorer.exe) only when the
  pointer first rests on the icon; from then on it follows every change of
  the hint, and traytip.exe reads it (hover_tray_icon, tray_tips)."""

import json
import os
import re
import time

from .commands import run
from .waits import wait_for


class WineTray:
    """Mixed into WineSession beside XDesktop; needs self.xevents, self.env
    and self.probe_exe (traytip.exe is built beside the probe)."""

    def tray_window(self):
        found = self.find_windows(title="Wine System Tray")
        return found[0] if found else None

    # Wine's tray keeps room for eight icons in one row of square slots, 20
    # pixels each (small icon size 16 plus a border of 2) at 96 dpi.
    TRAY_SLOT = 20
    TRAY_SLOTS = 8

    def _tray_client(self):
        """Screen position and size of the tray window's client area: the X
        window also holds the caption and frame that Wine draws itself for
        unmanaged windows."""
        window = self.tray_window()
        geometry = window and self.window_geometry(window)
        if not geometry or not geometry[4]:
            return None
        x, y, width, height, _ = geometry
        border = (width - self.TRAY_SLOT * self.TRAY_SLOTS) // 2
        if border < 0:
            raise AssertionError(f"the tray window is {width} pixels wide, too narrow for "
                                 f"{self.TRAY_SLOTS} slots of {self.TRAY_SLOT}")
        return window, border, height - border - self.TRAY_SLOT, x, y

    def tray_icon_count(self):
        """Icons shown in Wine's stand-alone tray window, 0 when it is unmapped
        (it is whenever it has none). The window's size does not tell (it is
        the same for one to eight icons), so the icons are counted from its
        picture: a slot counts when any of its pixels differs from the colour
        of the empty last slot. Up to seven icons."""
        client = self._tray_client()
        if client is None:
            return 0
        window, left, top, _, _ = client
        picture = run(["import", "-window", str(window), "-depth", "8", "ppm:-"],
                      env=self.env).stdout
        width, _, pixels = _parse_ppm(picture)
        slot = self.TRAY_SLOT

        def slot_rows(index):
            x = left + index * slot
            return [pixels[((top + row) * width + x) * 3:((top + row) * width + x + slot) * 3]
                    for row in range(slot)]

        empty = slot_rows(self.TRAY_SLOTS - 1)
        background = empty[0][:3]
        if any(row != background * slot for row in empty):
            raise AssertionError("the tray's last slot is not empty: eight icons or more")
        return sum(1 for index in range(self.TRAY_SLOTS - 1)
                   if any(row != background * slot for row in slot_rows(index)))

    def tray_icon_pixels(self, slot=0):
        """The RGB triples of one slot of Wine's tray window, row by row, as
        the screen shows them."""
        client = self._tray_client()
        if client is None:
            raise AssertionError("the tray window is not shown")
        window, left, top, _, _ = client
        picture = run(["import", "-window", str(window), "-depth", "8", "ppm:-"],
                      env=self.env).stdout
        width, _, pixels = _parse_ppm(picture)
        x = left + slot * self.TRAY_SLOT
        return [tuple(pixels[offset:offset + 3])
                for row in range(self.TRAY_SLOT)
                for offset in range(((top + row) * width + x) * 3,
                                    ((top + row) * width + x + self.TRAY_SLOT) * 3, 3)]

    def tray_slot_center(self, slot=0):
        client = self._tray_client()
        if client is None:
            raise AssertionError("the tray window is not shown")
        _, left, top, x, y = client
        return x + left + slot * self.TRAY_SLOT + self.TRAY_SLOT // 2, y + top + self.TRAY_SLOT // 2

    def click_tray_icon(self, slot=0, button=3, repeat=1):
        self.click(*self.tray_slot_center(slot), button=button, repeat=repeat)

    def hover_tray_icon(self, slot=0):
        """Rests the pointer on a tray icon until Wine shows its tooltip
        (Wine creates it only then; tray_tips reads it afterwards)."""
        x, y = self.tray_slot_center(slot)
        since = time.monotonic()
        # Two moves: Wine's tooltip starts counting at a move over the icon.
        self.xdotool("mousemove", x, y)
        self.xdotool("mousemove", x + 1, y)
        tray_pid = wait_for(lambda: self.xevents.maps(title="Wine System Tray"), 10,
                            "Wine's tray window")[-1]["pid"]
        return wait_for(lambda: [e for e in self.xevents.maps(pid=tray_pid, since=since)
                                 if not e["title"]],
                        10, "the tray icon's tooltip to be shown")[0]["window"]

    def tray_tips(self):
        """The tooltip texts of the icons in Wine's tray window, read by
        traytip.exe (built beside the probe)."""
        if not self.probe_exe:
            raise RuntimeError("no probe: set QS_PROBE to the probe's exe")
        reader = os.path.join(os.path.dirname(self.probe_exe), "traytip.exe")
        return [json.loads(line) for line in self.wine_run([reader]).splitlines() if line]


def _parse_ppm(data):
    fields = []
    position = 0
    while len(fields) < 4:
        match = re.compile(rb"\s*(#[^\n]*\n\s*)*(\S+)").match(data, position)
        fields.append(match.group(2))
        position = match.end()
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("expected an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[position + 1:position + 1 + width * height * 3]
