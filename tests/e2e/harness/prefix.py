"""Wine prefixes for the end-to-end tests: the environment Wine runs in, and
the template prefix made once per run that every session copies.

Each Wine command (reg, winepath) takes about 5 s while no Wine program
runs, because Wine's services start and stop with it; with the probe up it
takes half a second.
"""

import os
import shutil
import subprocess
import tempfile
import time

from .commands import run

# Bumped whenever make_template changes what it puts into the prefix.
TEMPLATE_RECIPE = 1
TEMPLATE_STAMP = ".qs-template"


def base_env():
    env = dict(os.environ)
    for name in ("LC_ALL", "LC_CTYPE", "LANGUAGE", "WINEARCH", "WINELOADER", "WINESERVER"):
        env.pop(name, None)
    # C.UTF-8 gives Wine the ANSI code page 1252: a program that handles its
    # Windows-1251 texts as ANSI shows mojibake, and the tests see it.
    env.update(LANG="C.UTF-8", WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    return env


def wine_version():
    return run(["wine", "--version"], env=base_env()).stdout.decode().strip()


def default_template():
    return os.path.join(tempfile.gettempdir(), "qs-wine-template")


def is_template(path):
    return os.path.isfile(os.path.join(path, TEMPLATE_STAMP))


def make_template(path):
    """Creates the template prefix at path, or keeps one made by the same Wine
    and recipe. Built in a side folder and renamed, so a half-made template is
    never used."""
    stamp = f"{wine_version()} recipe {TEMPLATE_RECIPE}\n"
    stamp_path = os.path.join(path, TEMPLATE_STAMP)
    if os.path.exists(stamp_path) and open(stamp_path).read() == stamp:
        print(f"template prefix {path} is current ({stamp.strip()})")
        return path
    side = f"{path}.making-{os.getpid()}"
    shutil.rmtree(side, ignore_errors=True)
    env = base_env()
    env.pop("DISPLAY", None)
    env["WINEPREFIX"] = side
    started = time.monotonic()
    try:
        run(["wineboot", "-i"], env=env, timeout=180)
        # A crashing program must end, not wait for someone to close winedbg's dialog.
        run(["wine", "reg", "add", r"HKCU\Software\Wine\WineDbg", "/v", "ShowCrashDialog",
             "/t", "REG_DWORD", "/d", "0", "/f"], env=env)
        # The registry reaches the disk when the server ends of its own accord.
        run(["wineserver", "-w"], env=env, timeout=60)
    except BaseException:
        subprocess.run(["wineserver", "-k"], env=env, capture_output=True, timeout=30)
        shutil.rmtree(side, ignore_errors=True)
        raise
    with open(os.path.join(side, TEMPLATE_STAMP), "w") as f:
        f.write(stamp)
    shutil.rmtree(path, ignore_errors=True)
    os.rename(side, path)
    print(f"template prefix {path} made in {time.monotonic() - started:.1f} s")
    return path


def z_path(path):
    """The Windows form of a Linux path without asking Wine: drive Z: is the
    Linux root in every prefix."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")
