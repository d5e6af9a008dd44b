"""What happens to the files of one folder, seen through Linux's inotify
(ctypes, no package): every create, write, close, rename and delete, in
order, with the time it was read. A reaction (killing the program under
test, say) can run in the reading thread itself, the moment the event is
read, without waiting for a poll.

    with FolderWatch(s.app_dir, react=lambda e: e.name.endswith(".tmp")
                     and e.kind == "create" and os.kill(exe.pid, signal.SIGKILL)) as watch:
        ...
        watch.events()   # [FileEvent(t, kind, name), ...]

Wine does a Windows program's file work in the program's own process or in
wineserver; either way the kernel reports it here once the system call is
done, so an event means the step is complete and the next one may have
begun.
"""

import collections
import ctypes
import os
import select
import struct
import threading
import time

__all__ = ["FileEvent", "FolderWatch"]

FileEvent = collections.namedtuple("FileEvent", "t kind name")

_KINDS = {  # inotify's masks, from <sys/inotify.h>
    0x002: "modify",
    0x008: "close_write",
    0x040: "moved_from",
    0x080: "moved_to",
    0x100: "create",
    0x200: "delete",
}
_IN_ACCESS = 0x001  # a read: reported only when asked for
_IN_NONBLOCK = 0o4000
_IN_CLOEXEC = 0o2000000
_HEADER = struct.Struct("iIII")  # wd, mask, cookie, len


class FolderWatch:
    """reads=True reports every read of a file too (kind "access"), which
    tells when a program looks into a file another one wrote."""

    def __init__(self, folder, react=None, reads=False):
        self._libc = ctypes.CDLL(None, use_errno=True)
        self._fd = self._libc.inotify_init1(_IN_NONBLOCK | _IN_CLOEXEC)
        if self._fd < 0:
            raise OSError(ctypes.get_errno(), "inotify_init1")
        self._kinds = {**_KINDS, **({_IN_ACCESS: "access"} if reads else {})}
        mask = sum(self._kinds)
        if self._libc.inotify_add_watch(self._fd, os.fsencode(folder), mask) < 0:
            errno = ctypes.get_errno()
            os.close(self._fd)
            raise OSError(errno, f"inotify_add_watch {folder}")
        self._react = react
        self._events = []
        self._lock = threading.Lock()
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._loop, name="file-events", daemon=True)
        self._thread.start()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _loop(self):
        while not self._stop.is_set():
            if not select.select([self._fd], [], [], 0.05)[0]:
                continue
            try:
                data = os.read(self._fd, 65536)
            except BlockingIOError:
                continue
            now = time.monotonic()
            offset = 0
            while offset < len(data):
                _, mask, _, length = _HEADER.unpack_from(data, offset)
                offset += _HEADER.size
                name = data[offset:offset + length].rstrip(b"\0").decode("utf-8", "replace")
                offset += length
                for bit, kind in self._kinds.items():
                    if mask & bit:
                        event = FileEvent(now, kind, name)
                        with self._lock:
                            self._events.append(event)
                        if self._react:
                            self._react(event)

    def events(self, since=0.0):
        with self._lock:
            return [e for e in self._events if e.t >= since]

    def close(self):
        if self._fd is None:
            return
        self._stop.set()
        self._thread.join(timeout=5)
        os.close(self._fd)
        self._fd = None
