"""The X side of a session: windows found by title and process, their
geometry, the mouse and the keyboard through xdotool, popup menus, and
pictures of the screen.

`xdotool mousemove --sync` hangs when the pointer is already there: moves
here do without --sync."""

import re

from .commands import run
from .waits import wait_for


class XDesktop:
    """Mixed into WineSession; needs self.env (with DISPLAY) and
    self.xevents."""

    def xdotool(self, *args, check=True):
        result = run(["xdotool", *map(str, args)], env=self.env, timeout=30, check=False)
        if check and result.returncode != 0:
            raise RuntimeError(f"xdotool {' '.join(map(str, args))} failed: "
                               f"{result.stderr.decode(errors='replace').strip()}")
        return result.stdout.decode("utf-8", "replace")

    def find_windows(self, title=None, pid=None, visible=None):
        """Top-level X windows by exact title and/or process id. Wine names its
        X windows after the Windows captions and sets _NET_WM_PID."""
        args = ["search", "--all"]
        if visible:
            args.append("--onlyvisible")
        if pid is not None:
            args += ["--pid", pid]
        if title is not None:
            args += ["--name", f"^{re.escape(title)}$"]
        found = [int(w) for w in self.xdotool(*args, check=False).split()]
        if visible is False:
            found = [w for w in found if not self.is_window_visible(w)]
        return found

    def window_geometry(self, window):
        """(x, y, width, height, viewable) of an X window, None when it is gone."""
        result = run(["xwininfo", "-id", str(window)], env=self.env, check=False)
        if result.returncode != 0:
            return None
        text = result.stdout.decode("utf-8", "replace")
        number = lambda label: int(re.search(label + r":\s+(-?\d+)", text).group(1))  # noqa: E731
        return (number("Absolute upper-left X"), number("Absolute upper-left Y"),
                number("Width"), number("Height"), "IsViewable" in text)

    def is_window_visible(self, window):
        geometry = self.window_geometry(window)
        return bool(geometry and geometry[4])

    def window_title(self, window):
        return self.xdotool("getwindowname", window, check=False).strip()

    def x_focus(self):
        text = self.xdotool("getwindowfocus", check=False).strip()
        return int(text) if text.isdigit() else None

    def click(self, x, y, button=1, repeat=1):
        self.xdotool("mousemove", x, y, "click", "--repeat", repeat, "--delay", 80,
                     button)

    def key(self, *keys, delay=60):
        """Presses keys (xdotool names: ctrl+alt+k, Down, Return) on the window
        that has the X focus."""
        self.xdotool("key", "--delay", delay, *keys)

    def focus_x_window(self, window):
        """Gives the X focus to a window. Popup menus need it before keys reach them."""
        self.xdotool("windowfocus", "--sync", window)

    def screenshot(self, path):
        run(["import", "-window", "root", path], env=self.env)

    def wait_for_popup_menu(self, pid, timeout=10):
        """A popup menu of process pid: a mapped X window without a title."""
        def menu():
            for window in self.find_windows(pid=pid, visible=True):
                if not self.window_title(window):
                    return window
            return None
        return wait_for(menu, timeout, f"a popup menu of process {pid}")

    def wait_for_new_popup_menu(self, pid, since, timeout=10):
        """The X window of a popup menu that process pid maps after the
        monotonic time since (a window without a title)."""
        def mapped():
            return [e["window"] for e in self.xevents.maps(pid=pid, since=since)
                    if not e["title"] and self.is_window_visible(e["window"])]
        return wait_for(mapped, timeout, f"a popup menu of process {pid}")[0]

    def wait_for_menus_closed(self, windows, timeout=10):
        wait_for(lambda: not any(self.is_window_visible(w) for w in windows), timeout,
                 "the popup menus to close")

    def steady_picture_of(self, windows, what, timeout=10):
        """picture_of the windows once they are drawn and no longer change
        but for a blinking caret: a picture the same as one of the two before
        it. (Two in a row may never match while a caret blinks and the
        machine is slow to take each picture.) what names the awaited state."""
        pictures = []

        def steady():
            pictures.append(self.picture_of(windows))
            return pictures[-1] in pictures[-3:-1]
        wait_for(steady, timeout, what, interval=0.3)
        return pictures[-1]

    def picture_of(self, windows, margin=8):
        """PNG bytes of the screen cropped to the bounding box of the windows."""
        boxes = [g for g in map(self.window_geometry, windows) if g]
        if not boxes:
            raise AssertionError("none of the windows to photograph is there")
        left = max(0, min(b[0] for b in boxes) - margin)
        top = max(0, min(b[1] for b in boxes) - margin)
        right = max(b[0] + b[2] for b in boxes) + margin
        bottom = max(b[1] + b[3] for b in boxes) + margin
        return run(["import", "-window", "root", "-crop",
                    f"{right - left}x{bottom - top}+{left}+{top}", "+repage", "png:-"],
                   env=self.env).stdout
