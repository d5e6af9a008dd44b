#!/usr/bin/python3
"""A department's library under Wine: the *.json files of a shared folder
are submenus after the user's own entries, found by search and shown dimmed
in the settings window; a file another program replaces is followed within
seconds, a broken replacement keeps the old entries and is told once, and
with the folder gone the next start still has them from the copy kept
beside Settings.xml. Nothing is written into the folder.

  test_library.py --list | [NAME...]
Needs QS_EXE, QS_PROBE and QS_WINE_TEMPLATE (ctest sets them).
"""

import json
import os
import shutil
import sys
import time

from harness import WineSession, WinRead, hold_for, log, run_tests, start_to_tray, wait_for
from harness import Entry, Settings, type_latin, z_path
from test_insertion import pick
from test_search import Search
from test_startup import choose_exit

CTRL_ALT_F = 0xC046


def library_file(entries, groups=()):
    return json.dumps({"groups": list(groups), "entries": entries}, ensure_ascii=False,
                      indent=1)


SALES = library_file([{"menu": "Реквизиты", "text": "ИНН 7700123456", "group": "Адреса"},
                      {"menu": "Подпись", "text": "С уважением, отдел продаж"}], ["Адреса"])
ACCOUNTS = library_file([{"menu": "Счёт", "text": "Счёт № 15"}])
ACCOUNTS_NEW = library_file([{"menu": "Акт", "text": "Акт сверки"}])


def make_library(root):
    folder = os.path.join(root, "share", "Отдел")
    os.makedirs(folder)
    for name, text in (("Продажи.json", SALES), ("Бухгалтерия.json", ACCOUNTS)):
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(text)
    return folder


def replace_file(folder, name, text):
    """Another program replaces the file: written beside it, then renamed
    over it."""
    temporary = os.path.join(folder, name + ".part")
    with open(temporary, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(temporary, os.path.join(folder, name))


def folder_listing(folder):
    return sorted((name, os.path.getsize(os.path.join(folder, name)))
                  for name in os.listdir(folder))


# The menu: Своя, Бухгалтерия ▸ (Счёт), Продажи ▸ (Подпись, Адреса ▸).
TO_ACCOUNTS = ["Down", "Down", "Right", "Down", "Return"]


def test_folder_in_the_menu_search_and_followed():
    """Two files: an entry of each is picked from its submenu and found by
    search. The accounts file replaced by another program is followed within
    a few seconds; a broken replacement keeps the old entry and is told once
    in a balloon; the folder is never written to."""
    with WineSession(settings=Settings(entries=[Entry("Своя", "моя запись")], groups=[],
                                       hotsearch=CTRL_ALT_F)) as s:
        folder = make_library(s.root)
        listing = folder_listing(folder)
        s.write_settings(Settings(entries=[Entry("Своя", "моя запись")], groups=[],
                                  hotsearch=CTRL_ALT_F, shared=z_path(folder)))
        exe = start_to_tray(s).process

        copies = os.path.join(os.path.dirname(s.settings_path), "SharedLibrary")

        def library_holds(text):
            """The program has taken in the folder as it is now: its copy
            of the accounts file, beside Settings.xml, holds the text."""
            def holds():
                try:
                    with open(os.path.join(copies, "Бухгалтерия.json"), encoding="utf-8") as f:
                        return text in f.read()
                except OSError:
                    return False
            return holds
        # The first look at the folder comes within a few seconds of the start.
        wait_for(library_holds("Счёт № 15"), 15, "the program to take in the folder")
        mark = pick(s, exe, "ctrl+alt+k", TO_ACCOUNTS)
        s.probe.wait_posted_text(mark, "Счёт № 15")

        with WinRead(s) as w:
            search = Search(s, w, exe)
            search.open()
            type_latin(s, "byy")  # «инн» typed in the wrong layout finds ИНН
            search.wait_rows([["Реквизиты", "Продажи / Адреса", "ИНН 7700123456"]], 0,
                             "the shared entry alone")
            mark = s.probe.mark()
            s.key("Return")
            search.wait_closed("the search window after Enter")
            s.probe.wait_posted_text(mark, "ИНН 7700123456")

        replace_file(folder, "Бухгалтерия.json", ACCOUNTS_NEW)
        started = time.monotonic()

        wait_for(library_holds("Акт сверки"), 15, "the program to take in the replaced file")
        mark = pick(s, exe, "ctrl+alt+k", TO_ACCOUNTS)
        s.probe.wait_posted_text(mark, "Акт сверки")
        log(f"the replaced file was followed in {time.monotonic() - started:.1f} s")

        replace_file(folder, "Бухгалтерия.json", '{"entries": [{"menu": "Сл')
        told = "Файл общей папки «Бухгалтерия.json» не читается"
        wait_for(lambda: any(told in tip for tip in s.tray_tips()), 20,
                 lambda: f"the balloon about the broken file (the tray shows {s.tray_tips()!r})")
        mark = pick(s, exe, "ctrl+alt+k", TO_ACCOUNTS)
        s.probe.wait_posted_text(mark, "Акт сверки")

        # Only the two files replaced by the test are there, as the test
        # left them.
        names = [name for name, _ in folder_listing(folder)]
        if names != sorted(["Бухгалтерия.json", "Продажи.json"]):
            raise AssertionError(f"the folder holds {names}: something was written there")
        if folder_listing(folder)[1] != listing[1]:
            raise AssertionError("the sales file changed")


def test_offline_copy_and_settings_window():
    """Started once with the folder, the program keeps a copy; the folder
    renamed away and the program started again, the shared entries are
    still in the menu. The settings window lists them dimmed after the
    user's own, with their file, and they cannot be edited."""
    with WineSession(settings=Settings(entries=[Entry("Своя", "моя запись")], groups=[])) as s:
        folder = make_library(s.root)
        settings = Settings(entries=[Entry("Своя", "моя запись"),
                                     Entry("Письмо", "Добрый день!", "Работа")],
                            groups=["Работа"], shared=z_path(folder))
        s.write_settings(settings)
        started = start_to_tray(s)
        copy = os.path.join(os.path.dirname(s.settings_path), "SharedLibrary.json")
        wait_for(lambda: os.path.exists(copy), 15, "the offline copy's list beside Settings.xml")
        copies = sorted(os.listdir(os.path.join(os.path.dirname(copy), "SharedLibrary")))
        if copies != ["Бухгалтерия.json", "Продажи.json"]:
            raise AssertionError(f"the offline copies are {copies}")
        choose_exit(s, started.process)
        wait_for(lambda: started.process.poll() is not None, 15, "the program to end")
        wait_for(lambda: s.tray_icon_count() == 0, 10, "the tray icon to go")

        shutil.move(folder, folder + " (away)")
        exe = start_to_tray(s).process
        mark = pick(s, exe, "ctrl+alt+k", ["Down", "Down", "Down", "Right", "Down", "Return"])
        s.probe.wait_posted_text(mark, "Счёт № 15")
        log("the offline copy stood in for the folder")

        with WinRead(s) as w:
            since = time.monotonic()
            s.click_tray_icon(button=1, repeat=2)
            wait_for(lambda: s.xevents.maps(pid=exe.pid, title="Quipstream", since=since), 10,
                     "the settings window to be shown")
            window = w.wait_window("Quipstream", "the settings window", dialog=False)
            state = w.wait_state(
                window["hwnd"], lambda st: len(st.control(cls="SysListView32").texts()) == 5,
                "the five rows")
            groups = [r[2] for r in state.control(cls="SysListView32").texts()]
            if groups != ["Без группы", "Работа", "Бухгалтерия", "Продажи / Адреса", "Продажи"]:
                raise AssertionError(f"the list's groups are {groups}")
            shown = wait_for(lambda: s.xevents.maps(pid=exe.pid, title="Quipstream"), 5,
                             "the settings window's X window")[-1]["window"]
            s.xdotool("mousemove", 5, 5)
            s.keep_artifact("settings-window-shared.png",
                            s.steady_picture_of([shown], "the settings window to be drawn"))


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
