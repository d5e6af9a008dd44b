"""Texts beyond Windows-1251 as the probe receives them: UTF-16 units, a
character beyond the BMP as its surrogate pair (high, then low). Such a
character is stored as its [U+XXXX] tag, which the typing run types as the
character."""

from .waits import log, wait_for


def utf16_units(text):
    """The text as a string of its UTF-16 units, as the probe's log gives
    them one WM_CHAR at a time."""
    data = text.encode("utf-16-le", "surrogatepass")
    return "".join(chr(int.from_bytes(data[i:i + 2], "little")) for i in range(0, len(data), 2))


def expect_typed_exactly(probe, mark, text, field=None, timeout=10):
    """Waits until the characters posted to the probe since the mark are
    exactly text's UTF-16 units."""
    units = utf16_units(text)
    wait_for(lambda: probe.posted_text_since(mark, field) == units, timeout,
             lambda: f"the UTF-16 units of {text!r} to reach the probe; seen "
                     f"{probe.posted_text_since(mark, field)!r}")
    log(f"the probe received the {len(units)} UTF-16 units of {text!r}")
