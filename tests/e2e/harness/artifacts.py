"""The test's artifact folder, $QS_E2E_ARTIFACTS/<test>: files a test keeps
(pictures), and what a failed session leaves for the reader (the screen,
the X window events, the Wine programs' output, the probe's log and
Settings.xml)."""

import contextlib
import os
import shutil
import sys


class Artifacts:
    """Mixed into WineSession; needs self.artifacts, self.name, self._kept,
    self.logs, self.app_dir, self.xevents and self.screenshot."""

    def artifact_path(self, name):
        """A path in the test's artifact folder (None without $QS_E2E_ARTIFACTS).
        A failed session replaces the folder's screen, logs and settings but
        keeps files saved here."""
        if not self.artifacts:
            return None
        folder = os.path.join(self.artifacts, self.name)
        os.makedirs(folder, exist_ok=True)
        self._kept.add(name)
        return os.path.join(folder, name)

    def keep_artifact(self, name, data):
        """Writes bytes (a picture) into the artifact folder; the path, or None
        without $QS_E2E_ARTIFACTS."""
        path = self.artifact_path(name)
        if path:
            with open(path, "wb") as f:
                f.write(data)
        return path

    def save_artifacts(self):
        """Keeps what shows why a session failed: the screen, the X events,
        the logs and the app folder without the exe."""
        if not self.artifacts:
            return
        target = os.path.join(self.artifacts, self.name)
        # What an earlier run left goes; what this session kept stays.
        if os.path.isdir(target):
            for name in set(os.listdir(target)) - self._kept:
                path = os.path.join(target, name)
                if os.path.isdir(path) and not os.path.islink(path):
                    shutil.rmtree(path, ignore_errors=True)
                else:
                    os.remove(path)
        os.makedirs(target, exist_ok=True)
        with contextlib.suppress(Exception):
            self.screenshot(os.path.join(target, "screen.png"))
        if self.xevents:
            with open(os.path.join(target, "x-events.txt"), "w") as f:
                f.write(self.xevents.dump())
        shutil.copytree(self.logs, os.path.join(target, "logs"), dirs_exist_ok=True)
        for name in os.listdir(self.app_dir):
            if not name.lower().endswith(".exe"):
                shutil.copy2(os.path.join(self.app_dir, name), target)
        print(f"artifacts of the failed session: {target}", file=sys.stderr)
