"""An X display of the session's own: Xvfb, which picks a free display
number and reports it."""

import os
import select
import subprocess
import time

from .commands import end_process
from .waits import WaitTimeout


def start_xvfb(log_path, timeout=15):
    """Starts Xvfb with its output in log_path; returns the process and its
    display name (":N") once it has reported it. Ends it again when it does
    not report in time."""
    read_end, write_end = os.pipe()
    with open(log_path, "wb") as log:
        process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=log, stderr=log)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + timeout
    try:
        with os.fdopen(read_end, "rb", buffering=0) as pipe:
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([pipe], [], [], left)[0]:
                    raise WaitTimeout(f"timed out after {timeout:g} s waiting for Xvfb to "
                                      "report its display")
                chunk = pipe.read(16)
                if not chunk:
                    raise RuntimeError("Xvfb ended before reporting its display")
                number += chunk
    except BaseException:
        end_process(process, "Xvfb")
        raise
    return process, f":{int(number)}"
