"""The X clipboard, set and read with xclip: what Wine's programs see as
the Windows clipboard."""

import subprocess

from .commands import run
from .waits import wait_for


class XClipboard:
    """Mixed into WineSession; needs self.env and self._helpers, the
    processes ended with the session."""

    def set_clipboard(self, text):
        """Puts text on the X clipboard. xclip keeps it there while it runs, so it
        runs until another owner takes the clipboard or the session ends."""
        process = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet", "-i"],
                                   env=self.env, stdin=subprocess.PIPE,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        process.stdin.write(text.encode("utf-8"))
        process.stdin.close()
        self._helpers.append((process, "xclip"))
        wait_for(lambda: self.get_clipboard() == text, 10, f"the X clipboard to hold {text!r}")

    def set_clipboard_data(self, data, target):
        """Puts data of one X target (a MIME type such as image/png) on the X
        clipboard, as set_clipboard does with text."""
        process = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet", "-i",
                                    "-t", target],
                                   env=self.env, stdin=subprocess.PIPE,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        process.stdin.write(data)
        process.stdin.close()
        self._helpers.append((process, "xclip"))

        def offered():
            result = run(["xclip", "-selection", "clipboard", "-o", "-t", "TARGETS"],
                         env=self.env, check=False, timeout=10)
            return target in result.stdout.decode("utf-8", "replace").split()
        wait_for(offered, 10, f"the X clipboard to offer {target}")

    def get_clipboard(self):
        result = run(["xclip", "-selection", "clipboard", "-o"], env=self.env, check=False,
                     timeout=10)
        return result.stdout.decode("utf-8", "replace") if result.returncode == 0 else None
