#!/usr/bin/env python3
"""Writes docs/record-keys.md from src/state/record_keys.h, where every key of the save record is named once.

    python3 tools/docs/record_keys.py          # rewrite the page
    python3 tools/docs/record_keys.py --check  # exit 1 when the page is not what the header gives (a CTest test)
"""
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
HEADER = ROOT / "src" / "state" / "record_keys.h"
PAGE = ROOT / "docs" / "record-keys.md"

SINGLE = re.compile(r'^inline constexpr char (k\w+)\[\] = "([^"]+)";\s*//\s*(.+)$')
FAMILY = re.compile(r'^inline constexpr KeyFamily (k\w+)\{"([^"]+)", "([^"]*)", (\d+), (\d+)\};\s*//\s*(.+)$')
GROUP = re.compile(r'^//\s*(.+)$')


def keys(text):
    """[(group, name in code, key as written, kind, meaning)] in the header's order."""
    out, group, started = [], "", False
    for line in text.splitlines():
        line = line.strip()
        if m := SINGLE.match(line):
            name, key, doc = m.groups()
        elif m := FAMILY.match(line):
            name, prefix, suffix, first, last, doc = m.groups()
            key = f"{prefix}{first}{suffix} to {prefix}{last}{suffix}"
            name += "(n)"
        elif line.startswith("inline constexpr"):
            raise SystemExit(f"record_keys.py: cannot read this line of {HEADER.name}: {line}")
        else:
            if line.startswith("namespace st::keys"):
                started = True
            elif started and (m := GROUP.match(line)) and not line.startswith("// Keys numbered"):
                group = m.group(1)
            continue
        kind, _, meaning = doc.partition(": ")
        if not meaning:
            raise SystemExit(f"record_keys.py: {name} needs a comment 'kind: meaning'")
        out.append((group, name, key, kind, meaning))
    return out


def page(entries):
    seen = {}
    for _, name, key, _, _ in entries:
        if key in seen:
            raise SystemExit(f"record_keys.py: {name} and {seen[key]} name the same key {key}")
        seen[key] = name
    lines = ["# Record keys", "",
             "Every key of the save record, what it holds and its name in the code (`st::keys`, "
             "`src/state/record_keys.h`). Saved files rely on these texts. Written by `tools/docs/record_keys.py` "
             "from that header: change the header, then run the tool.", ""]
    group = None
    for g, name, key, kind, meaning in entries:
        if g != group:
            lines += [f"## {g}", "", "| Key | Kind | Holds | In the code |", "|---|---|---|---|"]
            group = g
        key_text = " to ".join(f"`{k}`" for k in key.split(" to "))
        lines.append(f"| {key_text} | {kind} | {meaning.replace('|', '/')} | `keys::{name}` |")
        nxt = entries.index((g, name, key, kind, meaning)) + 1
        if nxt == len(entries) or entries[nxt][0] != g:
            lines.append("")
    return "\n".join(lines)


def main():
    want = page(keys(HEADER.read_text()))
    if "--check" in sys.argv[1:]:
        have = PAGE.read_text() if PAGE.exists() else ""
        if have != want:
            print(f"{PAGE.relative_to(ROOT)} is not what {HEADER.relative_to(ROOT)} gives: "
                  "run python3 tools/docs/record_keys.py", file=sys.stderr)
            return 1
        return 0
    PAGE.write_text(want)
    return 0


if __name__ == "__main__":
    sys.exit(main())
