"""Settings.xml as the program itself reads it: qs_settings_dump (built
from tools/settings_dump.cpp) decodes a file with the program's own reader,
so a test checks what the program saved without a decoder of its own."""

import os
import subprocess


def settings_dump_tool():
    """qs_settings_dump: $QS_SETTINGS_DUMP, else in the Linux build folder,
    the parent of the artifacts folder that ctest passes."""
    path = os.environ.get("QS_SETTINGS_DUMP")
    if not path and os.environ.get("QS_E2E_ARTIFACTS"):
        build = os.path.dirname(os.path.abspath(os.environ["QS_E2E_ARTIFACTS"]))
        path = os.path.join(build, "qs_settings_dump")
    if not path or not os.access(path, os.X_OK):
        raise RuntimeError(f"no qs_settings_dump (looked for {path!r}); build the target "
                           "qs_settings_dump or set QS_SETTINGS_DUMP")
    return path


def _unescape(field):
    out, i = [], 0
    while i < len(field):
        if field[i] == "\\" and i + 1 < len(field):
            out.append({"r": "\r", "n": "\n", "t": "\t", "\\": "\\"}[field[i + 1]])
            i += 2
        else:
            out.append(field[i])
            i += 1
    return "".join(out)


def read_settings(path):
    """What the program reads from a Settings.xml: entries as (menu text,
    inserted text, group), the group list ("Без группы" first) and the
    options; "abbreviations" (row index to abbreviation), "emulate",
    "paste", "shared", "noabbr" and "hotsearch" only when the file has them
    (texts in their stored form, a character beyond Windows-1251 as its
    [U+XXXX] tag). Fails with the reader's message
    when the program could not load the file."""
    result = subprocess.run([settings_dump_tool(), path], capture_output=True, timeout=30)
    if result.returncode != 0:
        raise AssertionError(f"the program's reader refuses {path}: "
                             f"{result.stderr.decode('utf-8', 'replace').strip()}")
    model = {"entries": [], "groups": []}
    for line in result.stdout.decode("utf-8").splitlines():
        kind, *fields = [_unescape(f) for f in line.split("\t")]
        if kind == "entry":
            model["entries"].append(tuple(fields))
        elif kind == "group":
            model["groups"].append(fields[0])
        elif kind == "abbr":
            model.setdefault("abbreviations", {})[int(fields[0])] = fields[1]
        elif kind in ("emulate", "paste", "shared", "noabbr"):
            model[kind] = fields[0]
        else:
            model[kind] = int(fields[0])
    return model
