"""Linux programs the harness runs: to their end with a time limit, or
started and later ended by their process id."""

import contextlib
import os
import signal
import subprocess
import sys


def run(args, env=None, timeout=60, check=True, **kw):
    """Runs a program to its end and returns its result (output captured);
    with check, a non-zero exit raises with the program's error output."""
    result = subprocess.run(args, env=env, timeout=timeout, capture_output=True, **kw)
    if check and result.returncode != 0:
        raise RuntimeError(f"{args[0]} failed ({result.returncode}): "
                           f"{result.stderr.decode(errors='replace').strip()}")
    return result


def end_process(process, label, timeout=10):
    """Ends one process we started, by its id: SIGTERM, then SIGKILL."""
    if process.poll() is not None:
        return
    with contextlib.suppress(ProcessLookupError):
        os.kill(process.pid, signal.SIGTERM)
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        print(f"{label} (pid {process.pid}) ignored SIGTERM; killing it", file=sys.stderr)
        with contextlib.suppress(ProcessLookupError):
            os.kill(process.pid, signal.SIGKILL)
        process.wait(timeout=timeout)
