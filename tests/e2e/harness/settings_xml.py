"""Settings.xml for the end-to-end tests: the field scrambler and a writer
that lays the file out as the program's own Save does.

Texts are Python strings here and Windows-1251 bytes in the file, as in the
program: a character that Windows-1251 lacks is written as its [U+XXXX] tag
(stored_form, the program's own rule), and decode_field gives the stored
form back.
"""

from dataclasses import dataclass, field

FIELD_KEY = 27094
ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
DEFAULT_GROUP = "Без группы"


def _xor(data: bytes, key: int, decode: bool) -> bytes:
    # Only the first (length mod 65536) bytes are scrambled: the position
    # counter is 16 bits wide. Both directions feed the scrambled byte back.
    k = key & 0xFFFF
    n = len(data) % 65536
    out = bytearray(data)
    for i in range(n):
        b = data[i] ^ (k >> 8)
        scrambled = data[i] if decode else b
        out[i] = b
        k = ((k + scrambled) * 719 + 33125) & 0xFFFF
    return bytes(out)


def base64le_encode(data: bytes) -> str:
    """Base64 with the first byte in the lowest bits and no padding."""
    chars = []
    for start in range(0, len(data), 3):
        group = data[start:start + 3]
        v = int.from_bytes(group.ljust(3, b"\0"), "little")
        chars.extend(ALPHABET[(v >> shift) & 63] for shift in (0, 6, 12, 18)[:len(group) + 1])
    return "".join(chars)


def base64le_decode(text: str) -> bytes:
    out = bytearray()
    for start in range(0, len(text), 4):
        group = text[start:start + 4]
        v = sum(max(ALPHABET.find(c), 0) << (6 * i) for i, c in enumerate(group))
        out += v.to_bytes(3, "little")[:len(group) - 1]
    return bytes(out)


# 0x98 is unassigned in Windows-1251; the program keeps it as U+0098 so
# that every byte survives, and Python's codec refuses it.
_UNASSIGNED = "\x98"


def _has_cp1251_byte(c: str) -> bool:
    if c == _UNASSIGNED:
        return True
    try:
        c.encode("cp1251")
        return True
    except UnicodeEncodeError:
        return False


def stored_form(text: str) -> str:
    """The text as the program stores what the user entered: every character
    without a Windows-1251 byte as its tag ("✓" as "[U+2713]"), and a "[" that
    would take a following tag into its name (no "]" between them) as
    "[U+005B]". A lone surrogate is U+FFFD."""
    chars = ["\ufffd" if 0xD800 <= ord(c) <= 0xDFFF else c for c in text]
    escape = [False] * len(chars)
    tag_ahead = False
    for i in range(len(chars) - 1, -1, -1):
        c = chars[i]
        if c == "]":
            tag_ahead = False
        elif not _has_cp1251_byte(c):
            tag_ahead = True
        elif c == "[" and tag_ahead:
            escape[i] = True
    return "".join(f"[U+{ord(c):04X}]" if escape[i] or not _has_cp1251_byte(c) else c
                   for i, c in enumerate(chars))


def _cp1251(stored: str) -> bytes:
    return b"".join(b"\x98" if c == _UNASSIGNED else c.encode("cp1251") for c in stored)


def _from_cp1251(data: bytes) -> str:
    return "".join(_UNASSIGNED if b == 0x98 else bytes([b]).decode("cp1251") for b in data)


def encode_field(text: str) -> str:
    return base64le_encode(_xor(_cp1251(stored_form(text)), FIELD_KEY, decode=False))


def decode_field(text: str) -> str:
    """The stored form of a field: tags stay tags."""
    return _from_cp1251(_xor(base64le_decode(text), FIELD_KEY, decode=True))


def trim(text: str) -> str:
    start, end = 0, len(text)
    while start < end and ord(text[start]) <= 32:
        start += 1
    while end > start and ord(text[end - 1]) <= 32:
        end -= 1
    return text[start:end]


@dataclass
class Entry:
    shorttext: str
    longtext: str
    group: str = DEFAULT_GROUP
    abbr: str = ""


@dataclass
class Settings:
    entries: list = field(default_factory=list)
    groups: list = field(default_factory=list)  # the user's groups, without "Без группы"
    hot: int = 0xC04B  # Ctrl+Alt+K
    auto: bool = False
    buff: bool = False
    emulate: str = ""    # executable names separated by ";"
    paste: str = ""      # executable names separated by ";"
    shared: str = ""     # the shared library's folder
    hotsearch: int = 0   # the search window's hotkey, 0 for none

    def to_xml(self) -> bytes:
        def element(name, value=""):
            return f"<{name}>{value}</{name}>" if value else f"<{name}/>"

        texts = "".join(
            "<text>" + element("shorttext", encode_field(trim(e.shorttext)))
            + element("longtext", encode_field(trim(e.longtext)))
            + element("group", encode_field(trim(e.group)))
            + (element("abbr", encode_field(trim(e.abbr))) if trim(e.abbr) else "") + "</text>"
            for e in self.entries)
        groups = "".join("<group>" + element("namegroup", encode_field(trim(g))) + "</group>"
                         for g in self.groups)
        keyword = (element("hot", str(self.hot)) + element("auto", str(self.auto))
                   + element("buff", str(self.buff))
                   + (element("emulate", encode_field(trim(self.emulate))) if trim(self.emulate) else "")
                   + (element("paste", encode_field(trim(self.paste))) if trim(self.paste) else "")
                   + (element("shared", encode_field(trim(self.shared))) if trim(self.shared) else "")
                   + (element("hotsearch", str(self.hotsearch)) if self.hotsearch else ""))
        return (f"<Config><Texts>{texts}</Texts><Groups>{groups}</Groups>"
                f"<keyword>{keyword}</keyword></Config>").encode("ascii")
