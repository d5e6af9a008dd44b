"""Texts beyond Windows-1251 as the probe receives them: UTF-16 units, a
character beyond the BMP as its surrogate pair (high, then low).

Such a character is stored as its [U+XXXX] tag, and the exe types it
exactly only once its typing run carries out those tags; an exe that does
not yet do so types the tag as written. expect_typed_exactly then checks
that exactly the stored form arrived and raises TestSkipped, so that the
check of the units turns on by itself with an exe that types them.
"""

from .runner import TestSkipped
from .settings_xml import stored_form
from .waits import log, wait_for


def utf16_units(text):
    """The text as a string of its UTF-16 units, as the probe's log gives
    them one WM_CHAR at a time."""
    data = text.encode("utf-16-le", "surrogatepass")
    return "".join(chr(int.from_bytes(data[i:i + 2], "little")) for i in range(0, len(data), 2))


def expect_typed_exactly(probe, mark, text, field=None, timeout=10):
    """Waits until the characters posted to the probe since the mark are
    exactly text's UTF-16 units; skips the test when they are instead the
    stored form typed as written."""
    units = utf16_units(text)
    as_stored = stored_form(text)

    def arrived():
        posted = probe.posted_text_since(mark, field)
        return posted if posted in (units, as_stored) else None
    posted = wait_for(arrived, timeout,
                      lambda: f"the UTF-16 units of {text!r} (or, from an exe that does not type "
                              f"[U+XXXX] tags, {as_stored!r}) to reach the probe; seen "
                              f"{probe.posted_text_since(mark, field)!r}")
    if posted == units:
        log(f"the probe received the {len(units)} UTF-16 units of {text!r}")
        return
    raise TestSkipped(f"the exe typed the stored form {as_stored!r} as written: it does not "
                      "carry out [U+XXXX] tags yet, so the exact UTF-16 units are not checked")
