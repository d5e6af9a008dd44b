"""Driving the editing windows as a user does: typing, pasting, dragging,
giving keys to a window, and finding and photographing the X windows that a
program maps.

Facts about Wine under a bare Xvfb that shaped this file:
- `xdotool type` drops Cyrillic characters now and then, at any delay: it
  binds each character missing from the keymap to a spare key code and
  takes it back right after, and Wine sometimes reads the key after the
  mapping is gone. Latin text is typed; Cyrillic is pasted from the X
  clipboard (type_latin, paste).
- After a modal window closes, keys go nowhere until the X focus is given
  to a window again (keys_to).
"""

import subprocess

from .waits import log, wait_for


def x_window(session, pid, title, since=0.0):
    """The X window that process pid mapped last with this title since the
    monotonic time since."""
    maps = wait_for(lambda: session.xevents.maps(pid=pid, title=title, since=since), 10,
                    f"the X window {title!r} to be mapped")
    return maps[-1]["window"]


def keys_to(session, window, *keys):
    """Gives the X focus to an X window, then presses keys there."""
    session.focus_x_window(window)
    session.key(*keys)


def type_latin(session, text):
    """Types ASCII text into whatever has the focus."""
    if not text.isascii():
        raise ValueError(f"xdotool cannot be trusted with {text!r}; paste it instead")
    session.xdotool("type", "--delay", 20, text)


def paste(session, text):
    """Puts text on the X clipboard and pastes it with Ctrl+V."""
    session.set_clipboard(text)
    session.key("ctrl+v")


def drag(session, start, end, steps=8):
    """Presses the left button at start, moves to end in steps (a list view
    starts a drag once the pointer has moved a few pixels with the button
    down) and releases it there."""
    (x0, y0), (x1, y1) = start, end
    session.xdotool("mousemove", x0, y0)
    session.xdotool("mousedown", 1)
    for step in range(1, steps + 1):
        session.xdotool("mousemove", x0 + (x1 - x0) * step // steps,
                        y0 + (y1 - y0) * step // steps)
    session.xdotool("mouseup", 1)
    log(f"dragged from {start} to {end}")


def x_window_picture(session, window):
    """The pixels of an X window (a PPM), for comparing two showings."""
    result = subprocess.run(["import", "-window", str(window), "-depth", "8", "ppm:-"],
                            env=session.env, capture_output=True, timeout=30)
    if result.returncode != 0:
        raise AssertionError(f"cannot photograph X window {window}: "
                             f"{result.stderr.decode(errors='replace').strip()}")
    return result.stdout
