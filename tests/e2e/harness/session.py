"""One isolated Wine session for an end-to-end test.

A WineSession owns one X display (Xvfb), one Wine prefix copied from the
template made once per run, and one scratch folder holding a copy of the
program under test and its Settings.xml. It starts the probe window first
(tests/e2e/probe), then the test starts the program. Everything the session
starts is stopped by process id when it ends; Wine itself by `wineserver -k`
for the session's own prefix.

    with WineSession(settings=Settings(entries=[Entry("Привет", "мир")])) as s:
        exe = start_to_tray(s).process
        s.probe.focus_field(0)          # the probe is Wine's active window now
        s.key("ctrl+alt+k")             # the hotkey
        menu = s.wait_for_popup_menu(exe.pid)
        s.focus_x_window(menu)          # keys reach a popup menu only so
        s.key("Down", "Return")
        s.probe.wait_texts(["мир", ""])
        s.probe.events_by_time("WM_CHAR")   # what the field received, in posting order

The session's X side, tray, clipboard and artifacts are the mixins of
desktop.py, tray.py, clipboard.py and artifacts.py.
"""

import functools
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import re
import threading

from .artifacts import Artifacts
from .clipboard import XClipboard
from .commands import end_process, run
from .desktop import XDesktop
from .prefix import base_env, default_template, is_template, z_path
from .probe import Probe
from .runner import TestSkipped
from .tray import WineTray
from .xevents import XEventLog
from .xvfb import start_xvfb


class WineSession(XDesktop, WineTray, XClipboard, Artifacts):
    """One isolated Wine + Xvfb environment; use it as a context manager.

    exe       the program under test; copied into the scratch app folder
              (default: $QS_EXE)
    settings  Settings.xml for the app folder: bytes, str, or an object
              with to_xml() (harness/settings_xml.py); None for no file
    with_probe
              start the probe window (self.probe) as the session's first
              Wine program. It keeps wineserver and Wine's services up, so
              that later Wine commands start in a fraction of a second
              instead of five, and the program under test is not the first
              process of a fresh wineserver.
    """

    APP_FOLDER = "Quip Stream"  # a space in the path, as users have

    def __init__(self, exe=None, settings=None, *, with_probe=True, template=None, probe=None,
                 name=None, artifacts=None):
        self.exe_source = exe if exe is not None else os.environ.get("QS_EXE")
        self.settings = settings
        self.template = template or os.environ.get("QS_WINE_TEMPLATE") or default_template()
        self.probe_exe = probe or os.environ.get("QS_PROBE")
        self.name = name or os.environ.get("QS_E2E_TEST") or "session"
        self.artifacts = artifacts or os.environ.get("QS_E2E_ARTIFACTS")
        self._processes = []  # (Popen, label)
        self._helpers = []    # X-side helpers such as xclip
        self._kept = set()    # artifact files saved by the test itself
        self.with_probe = with_probe
        self.probe = None
        self._xvfb = None
        self.xevents = None
        self.root = None

    # lifecycle

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self._stop(failed=True)
            raise
        return self

    def __exit__(self, kind, value, tb):
        # A skipped check is no failure: nothing to keep beyond the test's pictures.
        self._stop(failed=kind is not None and not issubclass(kind, TestSkipped))
        return False

    def _start(self):
        if not is_template(self.template):
            raise RuntimeError(f"no template prefix at {self.template}; run "
                               f"`python3 -m harness.make_template {self.template}` "
                               "from tests/e2e first")
        self.root = tempfile.mkdtemp(prefix=f"qs-{self.name}-")
        self.logs = os.path.join(self.root, "logs")
        os.makedirs(self.logs)
        self.app_dir = os.path.join(self.root, self.APP_FOLDER)
        os.makedirs(self.app_dir)
        self.exe = None
        if self.exe_source:
            self.exe = os.path.join(self.app_dir, os.path.basename(self.exe_source))
            shutil.copy2(self.exe_source, self.exe)
        if self.settings is not None:
            self.write_settings(self.settings)
        self.prefix = os.path.join(self.root, "prefix")
        # A plain copy: hard links would let a test change the template.
        run(["cp", "-a", self.template, self.prefix], timeout=120)
        self._xvfb, self.display = start_xvfb(os.path.join(self.logs, "xvfb.log"))
        self.env = base_env()
        self.env.update(WINEPREFIX=self.prefix, DISPLAY=self.display)
        self.xevents = XEventLog(self.display)
        if self.with_probe:
            self.probe = self.start_probe()

    def _stop(self, failed):
        if self.root is None:
            return
        # A stop request (ctest's timeout, Ctrl+C, the test budget) arriving
        # now would leave Xvfb and the prefix behind: it waits until the end.
        on_main = threading.current_thread() is threading.main_thread()
        stop_signals = {signal.SIGTERM, signal.SIGINT, signal.SIGALRM}
        mask = signal.pthread_sigmask(signal.SIG_BLOCK, stop_signals) if on_main else None
        try:
            steps = []
            if failed:
                steps.append(self.save_artifacts)
            if getattr(self, "env", None):
                steps.append(lambda: subprocess.run(["wineserver", "-k"], env=self.env,
                                                    capture_output=True, timeout=30))
            steps += [functools.partial(end_process, process, label)
                      for process, label in self._processes + self._helpers]
            if self.xevents:
                steps.append(self.xevents.close)
            if self._xvfb:
                steps.append(functools.partial(end_process, self._xvfb, "Xvfb"))
            steps.append(lambda: shutil.rmtree(self.root, ignore_errors=True))
            for step in steps:
                try:
                    step()
                except Exception as error:  # one failed step must not skip the others
                    print(f"cleaning up the Wine session: {error!r}", file=sys.stderr)
            self.root = None
        finally:
            if mask is not None:
                signal.pthread_sigmask(signal.SIG_SETMASK, mask)

    # running Windows programs

    def wine(self, args, label=None, cwd=None, env=None):
        """Starts `wine ARGS`; the process is ended with the session."""
        label = label or os.path.basename(str(args[0]))
        out = open(os.path.join(self.logs, f"{label}.{len(self._processes)}.out"), "wb")
        process = subprocess.Popen(["wine", *args], env={**self.env, **(env or {})},
                                   cwd=cwd or self.root, stdout=out, stderr=subprocess.STDOUT,
                                   stdin=subprocess.DEVNULL)
        out.close()
        self._processes.append((process, label))
        return process

    def wine_run(self, args, timeout=60, check=True):
        """Runs a Wine program (reg, taskkill, ...) to its end; returns its output."""
        result = run(["wine", *args], env=self.env, timeout=timeout, check=check, cwd=self.root)
        return result.stdout.decode("utf-8", "replace")

    def run_exe(self, *args):
        """Starts the program under test from the app folder."""
        return self.wine([self.exe, *args], label="exe", cwd=self.app_dir)

    def start_probe(self, timeout=30):
        """Starts a probe window and waits until it is shown."""
        if not self.probe_exe:
            raise RuntimeError("no probe: set QS_PROBE to the probe's exe")
        count = sum(1 for _, label in self._processes if label == "probe")
        log = os.path.join(self.logs, f"probe{count}.log")
        result = os.path.join(self.logs, f"probe{count}.json")
        process = self.wine([self.probe_exe, z_path(log), z_path(result)], label="probe")
        return Probe(self, process, log, result).wait_ready(timeout)

    def write_settings(self, settings):
        data = settings.to_xml() if hasattr(settings, "to_xml") else settings
        if isinstance(data, str):
            data = data.encode("utf-8")
        with open(self.settings_path, "wb") as f:
            f.write(data)

    @property
    def settings_path(self):
        return os.path.join(self.app_dir, "Settings.xml")

    def winepath(self, path):
        """The Windows form of a Linux path, as Wine's winepath gives it."""
        return run(["winepath", "-w", path], env=self.env).stdout.decode().strip()

    def reg_query(self, key, name):
        """The data of a registry value as `reg query` shows it, None when absent."""
        result = run(["wine", "reg", "query", key, "/v", name], env=self.env, check=False,
                     cwd=self.root)
        if result.returncode != 0:
            return None
        for line in result.stdout.decode("utf-8", "replace").splitlines():
            match = re.match(r"\s+(.+?)\s+(REG_\w+)\s*(.*)$", line)
            if match and match.group(1).lower() == name.lower():
                return match.group(3)
        return None

    def reg_add(self, key, name, data, kind="REG_SZ"):
        self.wine_run(["reg", "add", key, "/v", name, "/t", kind, "/d", data, "/f"])
