"""The program under test, started as the tests need it: under Wine from its
app folder, until its main window has been shown, and for most tests until
that window has hidden into the tray."""

import subprocess
import time
from typing import NamedTuple, Optional

from .waits import wait_for

TITLE = "Quipstream"
# Wine takes 1 to 4 s to start a program, more on a loaded machine.
START_TIMEOUT = 30


class Started(NamedTuple):
    process: subprocess.Popen  # the program, as WineSession.run_exe started it
    window: int                # its main window's X window
    shown: float               # when that window was mapped (time.monotonic)
    hidden: Optional[float]    # when it was unmapped into the tray; None if not awaited


def start_shown(session, *args):
    """Starts the program and waits until its main window is shown. With a
    Settings.xml the window hides again about 100 ms later; without one it
    stays for the first configuration."""
    process = session.run_exe(*args)
    shown = wait_for(lambda: session.xevents.maps(pid=process.pid, title=TITLE), START_TIMEOUT,
                     f"the main window \"{TITLE}\" to be shown")[0]
    return Started(process, shown["window"], shown["t"], None)


def start_to_tray(session, *args):
    """Starts the program and waits until its main window has been shown and
    hidden into the tray, and the tray shows the program's icon."""
    started = start_shown(session, *args)
    hidden = wait_for(lambda: session.xevents.unmaps(started.window, since=started.shown), 10,
                      "the main window to hide into the tray")[0]
    wait_for(lambda: session.tray_icon_count() == 1, 10, "the tray icon")
    return started._replace(hidden=hidden["t"])


def open_snippet_menu(session, exe, hotkey="ctrl+alt+k"):
    """Presses the hotkey over whatever window is in front; returns the
    snippet menu's X window, given the X focus (keys reach a popup menu only
    so), and the monotonic time just before the press."""
    since = time.monotonic()
    session.key(hotkey)
    menu = session.wait_for_new_popup_menu(exe.pid, since)
    session.focus_x_window(menu)
    return menu, since


def snippet_menu_over_probe(session, exe, hotkey="ctrl+alt+k"):
    """open_snippet_menu over the probe's first field, its caret at the end
    of the text (the click that focuses the field puts it anywhere)."""
    session.probe.focus_field(0)
    session.key("ctrl+End")
    return open_snippet_menu(session, exe, hotkey)
