"""The end-to-end tests' harness: Wine sessions under Xvfb, the probe, the
tray, the clipboard, the editing windows and the tests' own Settings.xml
writer. Test scripts in tests/e2e import what they need from here."""

from .qswine import *  # noqa: F401,F403
from .qswine import _wine_version  # noqa: F401
from .settings_xml import *  # noqa: F401,F403
from .editing import *  # noqa: F401,F403
from .file_events import *  # noqa: F401,F403
