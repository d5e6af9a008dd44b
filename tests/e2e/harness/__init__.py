"""The end-to-end tests' harness: Wine sessions under Xvfb and what the tests
do in them. Test scripts in tests/e2e import what they need from here:

    from harness import WineSession, start_to_tray, wait_for, Entry, Settings

One job per module:
  waits          wait_for, hold_for (polls with a deadline), log
  commands       Linux programs run to their end, or ended by process id
  prefix         Wine's environment and the template prefix
  make_template  python3 -m harness.make_template DIR
  xvfb           the session's own X display
  xevents        windows mapped and unmapped on it, as the X server reports
  session        WineSession: display, prefix, app folder, Wine programs, registry
  desktop        the X side: windows, mouse, keys, popup menus, pictures
  tray           Wine's tray window: icons, their places, their tooltips
  clipboard      the X clipboard
  artifacts      the test's artifact folder
  probe          the probe window's log and texts
  program        the program under test: start_shown, start_to_tray
  runner         a test script's command line (run_tests)
  settings_xml   the tests' own Settings.xml writer
  settings_dump  Settings.xml as the program's own reader sees it
  winread        the windows' controls, read through winread.exe
  unicode_text   texts beyond Windows-1251 as the probe receives them
  editing        typing, pasting, dragging into the editing windows
  file_events    a folder's file events, as inotify reports them
  run_in_wine    any Windows program in a session (python3 -m harness.run_in_wine)
"""

from .artifacts import Artifacts
from .clipboard import XClipboard
from .desktop import XDesktop
from .file_events import FileEvent, FolderWatch
from .editing import drag, keys_to, paste, type_latin, x_window, x_window_picture
from .prefix import (TEMPLATE_RECIPE, TEMPLATE_STAMP, base_env, default_template, make_template,
                     wine_version, z_path)
from .probe import Probe
from .program import Started, open_snippet_menu, snippet_menu_over_probe, start_shown, start_to_tray
from .runner import TestBudgetExceeded, run_tests
from .session import WineSession
from .settings_dump import read_settings, settings_dump_tool
from .settings_xml import (ALPHABET, DEFAULT_GROUP, FIELD_KEY, Entry, Settings, base64le_decode,
                           base64le_encode, decode_field, encode_field, stored_form, trim)
from .tray import WineTray
from .unicode_text import expect_typed_exactly, utf16_units
from .waits import WaitTimeout, hold_for, log, wait_for
from .winread import Control, Window, WinRead, describe_window
from .xevents import XEventLog

_wine_version = wine_version  # the name scripts used before it was public
