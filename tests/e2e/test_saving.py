#!/usr/bin/python3
"""Settings.xml kept safe by the real quipstream.exe under Wine: a save
killed at each of its steps, the start after it, a file restored from a
save cut short, a read-only file and a folder in the file's place.
Settings.xml is decoded with the program's own reader (qs_settings_dump).

  test_saving.py --list | [NAME...]
Needs QS_EXE, QS_PROBE and QS_WINE_TEMPLATE (ctest sets them), winread.exe
beside the probe and qs_settings_dump.
"""

import hashlib
import os
import re
import signal
import subprocess
import sys
import time

from harness import FolderWatch, WineSession, WinRead, log, run_tests, wait_for, z_path
from harness import Entry, Settings, base64le_encode, read_settings, settings_dump_tool
from harness import keys_to, x_window

TITLE = "Quipstream"
START_TIMEOUT = 30
AUTOSTART = "Запуск программы при загрузке Windows"
MONITORING = "Отслеживать системный буфер обмена"
PREVIOUS_UNCHANGED = "Прежний файл настроек остался без изменений."
RESTORED = "Файл настроек восстановлен из незавершённого сохранения"

# The program's temporary file of a save: Settings.xml.<process>-<serial>.tmp.
LEFTOVER = re.compile(r"Settings\.xml\.\d+-\d+\.tmp$")


def settings():
    return Settings(entries=[Entry("Привет", "Привет, мир!"), Entry("Адрес", "ул. Тверская, 1")])


def bulky_settings(blocks):
    """Settings.xml of blocks × 196,608 bytes and more, so that writing and
    flushing it take long enough for a kill to land in them. The bulk is one
    group name, which the settings window does not show, so it opens as
    quickly as with a small file. The name is 3 × 65536 × blocks letters g:
    the scrambler leaves a field whose length is a multiple of 65536 as it
    is (its counter is 16 bits wide), so the field is the base64 of "ggg"
    over and over, and no megabytes are scrambled here byte by byte."""
    document = settings().to_xml().decode("ascii")
    bulk = base64le_encode(b"ggg") * (65536 * blocks)
    group = f"<group><namegroup>{bulk}</namegroup></group>"
    return document.replace("<Groups></Groups>", f"<Groups>{group}</Groups>").encode("ascii")


def leftovers(session):
    return sorted(name for name in os.listdir(session.app_dir) if LEFTOVER.match(name))


def start_in_tray(session):
    """Starts the program; returns its process once its main window has been
    shown and hidden into the tray (the load at start is done)."""
    exe = session.run_exe()
    shown = wait_for(lambda: session.xevents.maps(pid=exe.pid, title=TITLE), START_TIMEOUT,
                     "the main window to be shown")[0]
    wait_for(lambda: session.xevents.unmaps(shown["window"], since=shown["t"]), 10,
             "the main window to hide into the tray")
    wait_for(lambda: session.tray_icon_count() == 1, 10, "the tray icon")
    return exe, shown["window"]


def open_settings_window(session, exe):
    """Double-clicks the tray icon; returns the settings window's X window."""
    since = time.monotonic()
    session.click_tray_icon(button=1, repeat=2)
    return wait_for(lambda: session.xevents.maps(pid=exe.pid, title=TITLE, since=since), 10,
                    "the settings window to be shown")[-1]["window"]


def other_windows_titled(session, exe, main_x):
    """Windows of the program with its title other than the main window: a
    message box (an error report)."""
    return [m for m in session.xevents.maps(pid=exe.pid, title=TITLE) if m["window"] != main_x]


_DUMPS = {}


def dump(path):
    """The model the program reads from a file (qs_settings_dump's lines),
    None when it refuses it. Kept by content: the kill test meets the same
    few megabytes again and again."""
    with open(path, "rb") as f:
        key = hashlib.sha256(f.read()).digest()
    if key not in _DUMPS:
        result = subprocess.run([settings_dump_tool(), path], capture_output=True, timeout=60)
        _DUMPS[key] = result.stdout if result.returncode == 0 else None
    return _DUMPS[key]


# --- a save killed at each step ------------------------------------------------

# A save as the folder shows it is a few file events: the temporary file
# created, written, closed, renamed over Settings.xml. Each trial kills the
# program (SIGKILL, as a crash or a forced shut-down would end it) the moment the
# k-th event of its save is read, so that the kills fall after every step
# whatever the steps are; k = 0 kills right after the Enter that saves.
KILL_AFTER_EVENTS = range(6)
ROUNDS = 2


def killed_save(session, kill_after):
    """Starts the program, checks that the start left no leftover, opens the
    settings window, flips the monitoring option and saves by keys; kills the
    program once kill_after file events of the save have been seen (or once
    the save is over, when it has fewer). Returns the event the kill
    followed (None for none) and the leftovers after it."""
    exe, main_x = start_in_tray(session)
    if leftovers(session):
        raise AssertionError(f"the start left the leftovers {leftovers(session)}")
    settings_x = open_settings_window(session, exe)

    seen = []
    killed_after = []

    def react(event):
        seen.append(event)
        if len(seen) == kill_after:
            os.kill(exe.pid, signal.SIGKILL)
            killed_after.append(event)

    with FolderWatch(session.app_dir, react) as watch:
        # From "Сохранить", which has the focus: back over the list to the
        # monitoring box, flip it; Enter saves, sent without the usual pause
        # after it, so that a kill right after it lands before the save writes.
        keys_to(session, settings_x, "shift+Tab", "shift+Tab", "space")
        session.key("Return", delay=0)
        if kill_after:
            def save_over():
                events = watch.events()
                return any(e.kind == "moved_to" and e.name == "Settings.xml" for e in events) \
                    and events[-1].t < time.monotonic() - 0.5
            wait_for(lambda: killed_after or exe.poll() is not None or save_over(), 20,
                     f"file event {kill_after} of the save")
        if exe.poll() is None and not killed_after:
            os.kill(exe.pid, signal.SIGKILL)
        exe.wait(timeout=10)
        # Wine closes the dead program's files after it: wait for the folder to settle.
        wait_for(lambda: not watch.events(since=time.monotonic() - 0.3), 10,
                 "the folder to stay unchanged for 0.3 s")
    errors = other_windows_titled(session, exe, main_x)
    if errors:
        raise AssertionError(f"the program reported an error before the kill: {errors}")
    return (killed_after or [None])[0], leftovers(session)


def flipped_monitoring(model_dump):
    return re.sub(rb"\nbuff\t([01])\n", lambda m: b"\nbuff\t%d\n" % (1 - int(m.group(1))),
                  model_dump)


def test_save_killed_at_each_step():
    """A save killed after each of its file events, twice round: Settings.xml
    always reads as the model before the save or the one saved, and the next
    start removes what the save left."""
    outcomes = []
    with WineSession(settings=bulky_settings(20)) as s:
        log(f"Settings.xml of {os.path.getsize(s.settings_path):,} bytes")
        before = dump(s.settings_path)
        for round_ in range(ROUNDS):
            for kill_after in KILL_AFTER_EVENTS:
                event, left = killed_save(s, kill_after)
                at = f"event {kill_after} ({event.kind} {event.name})" if event else \
                    f"event {kill_after} (the Enter)" if kill_after == 0 else "the save's end"
                if not os.path.isfile(s.settings_path):
                    raise AssertionError(f"killed after {at}: no Settings.xml, only "
                                         f"{sorted(os.listdir(s.app_dir))}")
                after = dump(s.settings_path)
                if after is None:
                    raise AssertionError(f"killed after {at}: Settings.xml does not read")
                if after == before:
                    found = "the old model"
                elif after == flipped_monitoring(before):
                    found = "the new model"
                else:
                    raise AssertionError(f"killed after {at}: Settings.xml reads as neither "
                                         "the old model nor the new one")
                complete = [n for n in left if dump(os.path.join(s.app_dir, n)) is not None]
                outcomes.append((found, len(left), len(complete)))
                log(f"round {round_ + 1}, killed after {at}: Settings.xml holds {found}; "
                    f"{len(left)} leftover(s), {len(complete)} of them complete")
                before = after
        # The start after the last kill cleans up too.
        start_in_tray(s)
        if leftovers(s):
            raise AssertionError(f"the last start left the leftovers {leftovers(s)}")

    log(f"{len(outcomes)} saves killed: {sum(o[0] == 'the old model' for o in outcomes)} left "
        f"the old model, {sum(o[0] == 'the new model' for o in outcomes)} the new one, "
        f"{sum(o[1] > o[2] for o in outcomes)} a temporary file cut short and "
        f"{sum(o[2] > 0 for o in outcomes)} a complete one, each removed by the next start")
    # The kills must have met both models and a leftover, or they tested little.
    if {o[0] for o in outcomes} != {"the old model", "the new model"} or \
            not any(o[1] for o in outcomes):
        raise AssertionError(f"the kills met too few states: {outcomes}")


# --- the start after a save cut short --------------------------------------------

def test_start_restores_settings_from_a_complete_leftover():
    """Settings.xml missing, a complete and a cut-short file of saves beside:
    the complete one becomes Settings.xml before the load, a tray balloon
    says so, and neither leftover stays."""
    complete = settings().to_xml()
    with WineSession(settings=None) as s:
        for name, data in (("Settings.xml.4242-0.tmp", complete),
                           ("Settings.xml.4243-1.tmp", complete[:len(complete) // 2])):
            with open(os.path.join(s.app_dir, name), "wb") as f:
                f.write(data)
        exe, _ = start_in_tray(s)  # hidden: the load found the file
        with open(s.settings_path, "rb") as f:
            if f.read() != complete:
                raise AssertionError("Settings.xml is not the complete leftover")
        if leftovers(s):
            raise AssertionError(f"leftovers stay: {leftovers(s)}")
        wait_for(lambda: RESTORED in s.tray_tips(), 10,
                 lambda: f"the balloon {RESTORED!r} (tray texts {s.tray_tips()!r})")
        if read_settings(s.settings_path)["entries"][0][0] != "Привет":
            raise AssertionError("the restored file reads otherwise")


# --- files the program must not write over --------------------------------------

def test_read_only_settings_are_not_saved_over():
    """Settings.xml with mode 444 (read-only under Wine): Сохранить stops with
    the save error, the window stays open with the edits, the file and its
    mode stay as they were."""
    with WineSession(settings=settings()) as s, WinRead(s) as w:
        os.chmod(s.settings_path, 0o444)
        with open(s.settings_path, "rb") as f:
            before = f.read()
        exe, main_x = start_in_tray(s)
        open_settings_window(s, exe)
        main = w.wait_window(TITLE, "the settings window", dialog=False)
        for option in (AUTOSTART, MONITORING):
            s.click(*main.control(text=option).center)
        main = w.wait_state(main["hwnd"], lambda m: m.control(text=AUTOSTART)["checked"] == 1
                            and m.control(text=MONITORING)["checked"] == 1, "both options ticked")
        rows = main.control(cls="SysListView32").texts()

        since = time.monotonic()
        s.click(*main.control(text="Сохранить").center)
        box = w.wait_window(TITLE, "the save error", dialog=True)
        expected = (f"Не удалось сохранить настройки в файл «{z_path(s.settings_path)}»: "
                    f"файл доступен только для чтения. {PREVIOUS_UNCHANGED}")
        if w.message_text(box) != expected:
            raise AssertionError(f"the save error reads {w.message_text(box)!r}, not {expected!r}")
        keys_to(s, x_window(s, exe.pid, TITLE, since), "Return")
        w.wait_gone(box["hwnd"], "the save error")

        main = w.dump(main["hwnd"])
        if not s.is_window_visible(main_x):
            raise AssertionError("the settings window closed after the refused save")
        if (main.control(text=AUTOSTART)["checked"], main.control(text=MONITORING)["checked"],
                main.control(cls="SysListView32").texts()) != (1, 1, rows):
            raise AssertionError("the settings window lost edits after the refused save")
        with open(s.settings_path, "rb") as f:
            if f.read() != before:
                raise AssertionError("the read-only Settings.xml was changed")
        if os.stat(s.settings_path).st_mode & 0o777 != 0o444:
            raise AssertionError(f"the mode is now {os.stat(s.settings_path).st_mode & 0o777:o}")
        if sorted(os.listdir(s.app_dir)) != ["Settings.xml", os.path.basename(s.exe)]:
            raise AssertionError(f"the folder holds {sorted(os.listdir(s.app_dir))}")


def test_folder_in_place_of_settings_is_reported():
    """A folder named Settings.xml: the start reports it, naming the path,
    instead of opening the first configuration."""
    with WineSession(settings=None) as s, WinRead(s) as w:
        os.mkdir(s.settings_path)
        exe, _ = start_in_tray(s)
        box = w.wait_window(TITLE, "the load error", dialog=True)
        expected = (f"Не удалось прочитать файл настроек «{z_path(s.settings_path)}»: "
                    "это папка, а не файл.")
        if w.message_text(box) != expected:
            raise AssertionError(f"the load error reads {w.message_text(box)!r}, not {expected!r}")
        if not os.path.isdir(s.settings_path):
            raise AssertionError("the folder is gone")


if __name__ == "__main__":
    sys.exit(run_tests(globals(), budget=120))
