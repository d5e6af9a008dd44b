"""The probe window (tests/e2e/probe) as the tests see it: what its two
fields and its password field (field 2) received, read from its log, and
their texts.

Wine's message times (GetMessageTime, GetTickCount) are whole milliseconds
of CLOCK_MONOTONIC_RAW; a key sent through XTEST is stamped within about a
millisecond of its sending."""

import json

from .waits import wait_for


class Probe:
    """The probe window (tests/e2e/probe): logs the key messages its two
    fields receive and reports their texts."""

    def __init__(self, session, process, log_path, result_path):
        self.session = session
        self.process = process
        self.pid = process.pid
        self.log_path = log_path
        self.result_path = result_path
        self.info = None  # the READY line: windows pid, hwnd, field rectangles
        self.window = None

    def wait_ready(self, timeout=30):
        def ready():
            for line in self._lines():
                if line.startswith("READY "):
                    return dict(kv.split("=", 1) for kv in line.split()[1:])
            if self.process.poll() is not None:
                raise AssertionError(f"the probe ended with {self.process.returncode} before "
                                     "its window was ready")
            return None
        self.info = wait_for(ready, timeout, "the probe window to log READY")
        self.window = wait_for(
            lambda: self.session.find_windows(title="QS Probe", pid=self.pid, visible=True),
            timeout, "the probe's X window to be mapped")[0]
        return self

    def _lines(self):
        """The whole lines of the log: one the probe is still writing is
        left for the next read."""
        try:
            with open(self.log_path, encoding="utf-8", errors="replace") as f:
                return f.read().split("\n")[:-1]
        except FileNotFoundError:
            return []

    def events(self, *kinds):
        """The logged events in arrival order, as dicts with 'msg' and the
        numeric fields converted; only the given message kinds when named."""
        out = []
        for line in self._lines():
            if line.startswith("READY "):
                continue
            name, *pairs = line.split()
            if kinds and name not in kinds:
                continue
            event = {"msg": name}
            for pair in pairs:
                key, value = pair.split("=", 1)
                event[key] = int(value, 0)
            out.append(event)
        return out

    def events_by_time(self, *kinds):
        """The events ordered by their message time: the order in which they
        were posted or injected, not the order of arrival."""
        return sorted(self.events(*kinds), key=lambda e: e.get("time", 0))

    def typed_text(self, field=None):
        """The WM_CHAR codes in message-time order, as a string."""
        return "".join(chr(e["code"]) for e in self.events_by_time("WM_CHAR")
                       if field is None or e["field"] == field)

    def mark(self):
        """How many events are logged so far: events_since(mark) gives the later ones."""
        return len(self.events())

    def events_since(self, mark, *kinds):
        """The events logged after the mark, in message-time order; only the
        given message kinds when named."""
        later = [e for e in self.events()[mark:] if not kinds or e["msg"] in kinds]
        return sorted(later, key=lambda e: e.get("time", 0))

    def posted_text_since(self, mark, field=None):
        """The characters posted to the fields after the mark (WM_CHAR with
        lparam 0: a character translated from a key carries the key's
        lparam), in message-time order."""
        return "".join(chr(e["code"]) for e in self.events_since(mark, "WM_CHAR")
                       if e["lparam"] == 0 and (field is None or e["field"] == field))

    def wait_posted_text(self, mark, expected, timeout=10, field=None):
        return wait_for(lambda: self.posted_text_since(mark, field) == expected, timeout,
                        lambda: f"the characters {expected!r} to reach the probe"
                                f" (seen {self.posted_text_since(mark, field)!r})")

    def field_center(self, index):
        left, top, right, bottom = map(int, self.info[f"field{index}"].split(","))
        return (left + right) // 2, (top + bottom) // 2

    def focused_field(self):
        """The field that got the focus last, None when neither has it."""
        changes = self.events("WM_SETFOCUS", "WM_KILLFOCUS")
        if changes and changes[-1]["msg"] == "WM_SETFOCUS":
            return changes[-1]["field"]
        return None

    def focus_field(self, index, timeout=10):
        """Clicks into a field, which makes the probe Wine's active window (the X
        focus alone does not), and gives it the X focus, so that keys reach it
        wherever the pointer is."""
        before = len(self.events("WM_LBUTTONUP"))
        self.session.click(*self.field_center(index))
        wait_for(lambda: any(e["field"] == index for e in self.events("WM_LBUTTONUP")[before:])
                 and self.focused_field() == index,
                 timeout, f"the click into probe field {index} and its focus")
        self.session.focus_x_window(self.window)

    def texts(self):
        """The fields' texts as last reported, or None before the first report."""
        try:
            with open(self.result_path, encoding="utf-8") as f:
                return json.load(f)["fields"]
        except (FileNotFoundError, ValueError):
            return None

    def password_text(self):
        """The password field's text as last reported, or None before the first report."""
        try:
            with open(self.result_path, encoding="utf-8") as f:
                return json.load(f)["password"]
        except (FileNotFoundError, ValueError, KeyError):
            return None

    def wait_texts(self, expected, timeout=10):
        return wait_for(lambda: self.texts() == list(expected), timeout,
                        lambda: f"the probe fields to read {list(expected)!r} "
                                f"(last seen {self.texts()!r})")

    def close(self, timeout=15):
        """Asks the probe to close (WM_CLOSE via taskkill) and waits for its end."""
        self.session.wine_run(["taskkill", "/pid", self.info["pid"]], check=False)
        wait_for(lambda: self.process.poll() is not None, timeout, "the probe to end")
