"""Waiting in the end-to-end tests: every wait is a poll with a deadline that
names what it waited for, and the test's output is stamped with the seconds
since it started."""

import time


class WaitTimeout(AssertionError):
    pass


_T0 = time.monotonic()


def log(message):
    """A line in the test's output, stamped with the seconds since start."""
    print(f"[{time.monotonic() - _T0:6.1f}] {message}", flush=True)


def _describe(what):
    return what() if callable(what) else what


def wait_for(condition, timeout, what, interval=0.05):
    """Polls condition() until it returns something truthy and returns that.
    what names the awaited state; a callable is asked only when the wait ends,
    so it can tell what was seen last."""
    started = time.monotonic()
    deadline = started + timeout
    while True:
        value = condition()
        if value:
            log(f"{time.monotonic() - started:.2f} s for {_describe(what)}")
            return value
        if time.monotonic() >= deadline:
            raise WaitTimeout(f"timed out after {timeout:g} s waiting for {_describe(what)}")
        time.sleep(interval)


def hold_for(condition, duration, what, interval=0.05):
    """Asserts that condition() stays truthy for the whole duration."""
    deadline = time.monotonic() + duration
    while time.monotonic() < deadline:
        if not condition():
            raise AssertionError(f"no longer true within {duration:g} s: {_describe(what)}")
        time.sleep(interval)
    log(f"held {duration:g} s: {_describe(what)}")
