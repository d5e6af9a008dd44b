"""What happens to the windows on the session's display, as the X server
reports it.

Without a window manager Wine waits 2 s for the WM_STATE property in every
hide of a window. XEventLog keeps that property as a window manager would,
so windows hide at once and the program's own timing shows (the main window
hides about 100 ms after it is shown)."""

import ctypes
import ctypes.util
import select
import struct
import threading
import time


class _XLib:
    """The few Xlib calls the event log needs, through ctypes."""

    def __init__(self):
        lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XDefaultRootWindow.restype = ctypes.c_ulong
        lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        lib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        lib.XPending.argtypes = [ctypes.c_void_p]
        lib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        lib.XConnectionNumber.argtypes = [ctypes.c_void_p]
        lib.XInternAtom.restype = ctypes.c_ulong
        lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        lib.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
            ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        lib.XChangeProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
            ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
        lib.XFlush.argtypes = [ctypes.c_void_p]
        lib.XFree.argtypes = [ctypes.c_void_p]
        lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.error_handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        lib.XSetErrorHandler.argtypes = [self.error_handler_type]
        self.lib = lib


class XEventLog:
    """Records every top-level window that is mapped or unmapped on a display,
    with the time and, at mapping, the window's title and process id.

    Polling with xdotool can miss a window that is shown for a tenth of a
    second; the server's own notifications cannot.

    It also keeps the ICCCM WM_STATE of the windows as a window manager
    would (Normal once mapped, Withdrawn once unmapped). Without any window
    manager, Wine waits 2 s for that property in every hide of a window,
    which would stall the program under test and hide its real timing."""

    UNMAP, MAP = 18, 19  # X event types
    SUBSTRUCTURE_NOTIFY_MASK = 1 << 19

    def __init__(self, display):
        self.events = []  # dicts: t, kind ("map"/"unmap"), window, and title, pid for "map"
        self._lock = threading.Lock()
        self._stop = threading.Event()
        self._x = _XLib()
        # Windows vanish between an event and our property read; ignore such errors.
        self._on_error = self._x.error_handler_type(lambda d, e: 0)
        self._x.lib.XSetErrorHandler(self._on_error)
        self._dpy = self._x.lib.XOpenDisplay(display.encode())
        if not self._dpy:
            raise RuntimeError(f"cannot open X display {display}")
        lib = self._x.lib
        self._atoms = {name: lib.XInternAtom(self._dpy, name.encode(), 0)
                       for name in ("_NET_WM_PID", "_NET_WM_NAME", "UTF8_STRING", "CARDINAL",
                                    "WM_STATE")}
        lib.XSelectInput(self._dpy, lib.XDefaultRootWindow(self._dpy),
                         self.SUBSTRUCTURE_NOTIFY_MASK)
        lib.XPending(self._dpy)  # flush the request before anything is mapped
        self._thread = threading.Thread(target=self._loop, name="x-events", daemon=True)
        self._thread.start()

    def _property(self, window, name, kind):
        lib = self._x.lib
        actual_type, actual_format = ctypes.c_ulong(), ctypes.c_int()
        count, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        status = lib.XGetWindowProperty(self._dpy, window, self._atoms[name], 0, 1024, 0,
                                        self._atoms[kind], ctypes.byref(actual_type),
                                        ctypes.byref(actual_format), ctypes.byref(count),
                                        ctypes.byref(after), ctypes.byref(data))
        if status != 0 or not data.value:
            return None
        try:
            if count.value == 0:
                return None
            if actual_format.value == 32:
                return ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[0]
            return ctypes.string_at(data, count.value).decode("utf-8", "replace")
        finally:
            lib.XFree(data)

    def _set_wm_state(self, window, state):
        data = (ctypes.c_long * 2)(state, 0)  # state, icon window
        atom = self._atoms["WM_STATE"]
        self._x.lib.XChangeProperty(self._dpy, window, atom, atom, 32, 0, data, 2)
        self._x.lib.XFlush(self._dpy)

    def _loop(self):
        lib = self._x.lib
        event = ctypes.create_string_buffer(192)
        fd = lib.XConnectionNumber(self._dpy)
        while not self._stop.is_set():
            if not lib.XPending(self._dpy):
                select.select([fd], [], [], 0.05)
                continue
            lib.XNextEvent(self._dpy, event)
            kind = struct.unpack_from("i", event.raw, 0)[0]
            if kind not in (self.MAP, self.UNMAP):
                continue
            # XMapEvent and XUnmapEvent: send_event at 16, window at 40, and
            # override_redirect (map) or from_configure (unmap) at 48.
            synthetic, = struct.unpack_from("i", event.raw, 16)
            window, = struct.unpack_from("L", event.raw, 40)
            override_redirect, = struct.unpack_from("i", event.raw, 48)
            if kind == self.MAP and not override_redirect:
                self._set_wm_state(window, 1)
            elif kind == self.UNMAP:
                self._set_wm_state(window, 0)
            if synthetic:
                continue  # a client's withdraw request; the real unmap is recorded
            record = {"t": time.monotonic(), "kind": "map" if kind == self.MAP else "unmap",
                      "window": window}
            if kind == self.MAP:
                record["title"] = self._property(window, "_NET_WM_NAME", "UTF8_STRING") or ""
                record["pid"] = self._property(window, "_NET_WM_PID", "CARDINAL")
            with self._lock:
                self.events.append(record)

    def snapshot(self):
        with self._lock:
            return list(self.events)

    def maps(self, pid=None, title=None, since=0.0):
        return [e for e in self.snapshot() if e["kind"] == "map" and e["t"] >= since
                and (pid is None or e["pid"] == pid) and (title is None or e["title"] == title)]

    def unmaps(self, window, since=0.0):
        return [e for e in self.snapshot()
                if e["kind"] == "unmap" and e["window"] == window and e["t"] >= since]

    def close(self):
        self._stop.set()
        self._thread.join(timeout=5)
        self._x.lib.XCloseDisplay(self._dpy)

    def dump(self):
        start = self.events[0]["t"] if self.events else 0.0
        return "".join(f"{e['t'] - start:8.3f} {e['kind']:5} 0x{e['window']:x} "
                       f"{e.get('pid', '')} {e.get('title', '')}\n" for e in self.snapshot())
