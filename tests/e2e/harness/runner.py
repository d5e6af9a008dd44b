"""The command line of a test script: `script --list` prints its tests,
`script NAME...` runs them, each within a time budget. A test that raises
TestSkipped has checked what it could and says why it stops there; the
script then exits with SKIP_EXIT, which ctest reports as skipped."""

import os
import signal
import sys
import time
import traceback


class TestBudgetExceeded(BaseException):
    pass


class TestSkipped(Exception):
    """A check the exe under test cannot pass yet, found out by trying; the
    message says what is missing."""


SKIP_EXIT = 77  # ctest's SKIP_RETURN_CODE for the e2e tests


def _raise_budget(signum, frame):
    raise TestBudgetExceeded(f"test stopped by signal {signum} (budget exceeded or terminated)")


def run_tests(namespace, argv=None, budget=100):
    """The command line of a test script: each module-level function test_NAME
    is one test. `script --list` prints the names; `script NAME...` runs
    those (all when none is named), each within `budget` seconds so that the
    sessions are cleaned up before ctest's own timeout would strike."""
    argv = sys.argv[1:] if argv is None else argv
    tests = {name[5:]: fn for name, fn in namespace.items()
             if name.startswith("test_") and callable(fn)}
    if argv[:1] == ["--list"]:
        print("\n".join(tests))
        return 0
    unknown = [name for name in argv if name not in tests]
    if unknown:
        print(f"unknown test(s): {', '.join(unknown)}; known: {', '.join(tests)}", file=sys.stderr)
        return 2
    signal.signal(signal.SIGALRM, _raise_budget)
    signal.signal(signal.SIGTERM, _raise_budget)
    failures = skips = 0
    for name in argv or list(tests):
        os.environ["QS_E2E_TEST"] = name
        started = time.monotonic()
        signal.alarm(budget)
        try:
            tests[name]()
            outcome = "PASS"
        except TestSkipped as reason:
            print(f"skipped: {reason}", flush=True)
            outcome = "SKIP"
            skips += 1
        except (Exception, TestBudgetExceeded):
            traceback.print_exc()
            outcome = "FAIL"
            failures += 1
        finally:
            signal.alarm(0)
        print(f"{outcome} {name} ({time.monotonic() - started:.1f} s)", flush=True)
    if failures:
        return 1
    return SKIP_EXIT if skips else 0
