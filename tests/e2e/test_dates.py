#!/usr/bin/python3
"""Date tags with a day offset and the date in words, typed by the real exe
under Wine from the machine's own clock.

  test_dates.py --list | [NAME...]
Needs QS_EXE, QS_PROBE and QS_WINE_TEMPLATE (ctest sets them).
"""

import datetime
import sys

from harness import WineSession, log, run_tests, start_to_tray, wait_for
from harness import Entry, Settings
from test_clipboard import pick

DATES_ENTRY = "[ДД.ММ.ГГГГ+1] [Дата словами-1] [ГГГГ.ММ.ДД-366] [ЧЧ:ММ+1]"
MONTHS = ["января", "февраля", "марта", "апреля", "мая", "июня", "июля", "августа",
          "сентября", "октября", "ноября", "декабря"]


def expected_on(today):
    tomorrow = today + datetime.timedelta(days=1)
    yesterday = today - datetime.timedelta(days=1)
    year_ago = today - datetime.timedelta(days=366)
    return (f"{tomorrow:%d.%m.%Y} {yesterday.day} {MONTHS[yesterday.month - 1]} "
            f"{yesterday.year} года {year_ago:%Y.%m.%d} [ЧЧ:ММ+1]")


def test_offsets_and_words():
    """The offsets move the clock's date by calendar days; the time tag
    takes none and is typed back as written."""
    settings = Settings(entries=[Entry("Даты", DATES_ENTRY)])
    with WineSession(settings=settings) as s:
        exe = start_to_tray(s).process
        before = datetime.date.today()
        mark = pick(s, exe, ["Down", "Return"])
        # A run that crosses midnight may type either day.
        accepted = {expected_on(before), expected_on(datetime.date.today())}
        log(f"expecting one of {sorted(accepted)!r}")
        wait_for(lambda: s.probe.posted_text_since(mark) in accepted, 10,
                 lambda: f"the dates to reach the probe (seen {s.probe.posted_text_since(mark)!r})")


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
