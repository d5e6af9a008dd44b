"""What the windows of the session's Wine programs show, read through
winread.exe (tests/e2e/winread): the controls of a window with their texts,
states and screen rectangles, list rows and combo items.

    with WineSession(settings=...) as s, WinRead(s) as w:
        main = w.wait_window("Quipstream", "the settings window")
        s.click(*main.control(text="Добавить").center)
        editor = w.wait_window("Добавление записи", "the entry editor")
        editor.control(cls="Edit")["text"]

Windows rectangles are X screen pixels: Wine draws no frame around the
windows of a display without a window manager, and places them where
Windows would."""

import json
import os
import select
import subprocess
import time

from .waits import WaitTimeout, wait_for


def _center(rect):
    left, top, right, bottom = rect
    return (left + right) // 2, (top + bottom) // 2


class Control(dict):
    """One control as winread reports it: hwnd, id, class, text, enabled,
    rect, and the class's extras (rows, items, selected, checked, hotkey,
    selection)."""

    @property
    def center(self):
        return _center(self["rect"])

    def texts(self):
        """A list view's rows, each as the texts of its columns."""
        return [row["texts"] for row in self["rows"]]

    def selected_rows(self):
        return [i for i, row in enumerate(self["rows"]) if row["selected"]]

    def row_center(self, index, x_offset=40):
        """A point on a list view's row, near its left end."""
        left, top, _, bottom = self["rows"][index]["rect"]
        return left + x_offset, (top + bottom) // 2

    def selected_item(self):
        """A combo box's selected text, None without a selection."""
        index = self["selected"]
        return self["items"][index] if index >= 0 else None


class Window(Control):
    """A top-level window with its controls, as read at one moment."""

    def controls(self, cls=None, text=None, id=None):
        return [Control(c) for c in self["children"]
                if (cls is None or c["class"].lower() == cls.lower())
                and (text is None or c["text"] == text) and (id is None or c["id"] == id)]

    def control(self, cls=None, text=None, id=None):
        found = self.controls(cls, text, id)
        if len(found) != 1:
            raise AssertionError(f"{len(found)} controls of class {cls!r} with text {text!r} "
                                 f"in {self['text']!r}, not one: {[c['text'] for c in found]}")
        return found[0]

    def hotkey_field(self, index=0):
        """The window's hotkey fields from the top: 0 the snippet menu's, 1 the
        search window's."""
        fields = sorted(self.controls(cls="msctls_hotkey32"), key=lambda c: c["rect"][1])
        if index >= len(fields):
            raise AssertionError(f"{len(fields)} hotkey fields in {self['text']!r}, no {index}")
        return fields[index]

    def focused(self):
        """The control that has the keyboard focus in this window's thread."""
        return next((Control(c) for c in self["children"] if c["hwnd"] == self["focus"]), None)

    def buttons_enabled(self, *captions):
        return {caption: self.control(text=caption)["enabled"] for caption in captions}


class WinRead:
    """winread.exe (tests/e2e/winread), one process per session answering
    questions about the windows of the session's Wine programs."""

    def __init__(self, session, exe=None):
        self.session = session
        self.exe = exe or os.environ.get("QS_WINREAD") or os.path.join(
            os.path.dirname(session.probe_exe or ""), "winread.exe")
        if not os.path.isfile(self.exe):
            raise RuntimeError(f"no winread.exe at {self.exe}; build the target qs_winread "
                               "or set QS_WINREAD")
        self.process = None

    def __enter__(self):
        self.process = subprocess.Popen(["wine", self.exe], env=self.session.env,
                                        cwd=self.session.root, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        return self

    def __exit__(self, *exc):
        process, self.process = self.process, None
        if process is None:
            return False
        try:
            process.stdin.close()
            process.wait(timeout=10)
        except (OSError, subprocess.TimeoutExpired):
            process.kill()
            process.wait(timeout=10)
        return False

    def ask(self, command, timeout=20):
        self.process.stdin.write(command.encode() + b"\n")
        self.process.stdin.flush()
        deadline = time.monotonic() + timeout
        line = b""
        fd = self.process.stdout.fileno()
        while not line.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                raise AssertionError(f"winread gave no answer to {command!r} within {timeout} s")
            chunk = os.read(fd, 65536)
            if not chunk:
                raise AssertionError(f"winread ended ({self.process.poll()}) at {command!r}")
            line += chunk
        return json.loads(line)

    def top(self):
        """The visible top-level windows, topmost first."""
        return self.ask("top")["windows"]

    def dump(self, hwnd):
        answer = self.ask(f"dump {hwnd}")
        return Window(answer) if answer else None

    def find(self, title, dialog=None):
        """The visible top-level windows with this title; dialog=True keeps
        only system dialogs (message boxes, the input box), False only the
        program's own windows."""
        return [w for w in self.top() if w["title"] == title
                and (dialog is None or (w["class"] == "#32770") == dialog)]

    def wait_window(self, title, what, dialog=None, timeout=10):
        """Polls until exactly one such window is shown; returns it read whole."""
        found = wait_for(lambda: len(self.find(title, dialog)) == 1 and self.find(title, dialog),
                         timeout, f"{what} ({title!r}) to be shown")
        return self.dump(found[0]["hwnd"])

    def wait_gone(self, hwnd, what, timeout=10):
        wait_for(lambda: all(w["hwnd"] != hwnd for w in self.top()), timeout,
                 f"{what} to close")

    def wait_state(self, hwnd, check, what, timeout=10):
        """Reads the window until check(window) holds; returns that reading.
        On timeout the message tells what was seen last."""
        seen = []

        def read():
            window = self.dump(hwnd)
            seen[:] = [window]
            return window if window and check(window) else None
        try:
            return wait_for(read, timeout, what)
        except WaitTimeout as timeout_error:
            raise WaitTimeout(f"{timeout_error}; last seen: "
                              f"{describe_window(seen[0]) if seen else 'nothing'}") from None

    def message_text(self, box):
        """The message of a message box: its static text that is not the icon."""
        texts = [c["text"] for c in box.controls(cls="Static") if c["text"]]
        return "\n".join(texts)


def describe_window(window):
    if window is None:
        return "no window"
    parts = []
    for c in window["children"]:
        extra = ""
        if "rows" in c:
            extra = f" rows={[r['texts'] for r in c['rows']]} " \
                    f"selected={[i for i, r in enumerate(c['rows']) if r['selected']]}"
        elif "items" in c:
            extra = f" items={c['items']} selected={c['selected']}"
        elif "hotkey" in c:
            extra = f" hotkey={c['hotkey']:#x}"
        elif c["class"] == "Button":
            extra = f" checked={c['checked']}"
        if extra or c["text"]:
            parts.append(f"{c['class']} {c['text']!r}{extra}{'' if c['enabled'] else ' (off)'}")
    return f"{window['text']!r}: " + "; ".join(parts)
