#!/usr/bin/python3
"""Lists every character the pages can show, for subsetting the game's fonts to web fonts.

The characters are those of the files given (the page itself, the game's own texts and messages,
the help file, the sample stages; .stg and .mt2 files are read as Shift JIS), and the whole of
the kana, the full-width forms and the Japanese punctuation, so that most messages of players'
own stages show in the game's font too.

Usage: page-characters.py OUTPUT.txt FILE...
"""
import sys

RANGES = [
    (0x20, 0x7E),      # ASCII
    (0x3000, 0x303F),  # Japanese punctuation
    (0x3041, 0x3096),  # hiragana
    (0x309B, 0x30FF),  # katakana
    (0xFF01, 0xFF5E),  # full-width forms
    (0xFF61, 0xFF9F),  # half-width katakana
]

chars = set()
for lo, hi in RANGES:
    chars.update(chr(c) for c in range(lo, hi + 1))
for path in sys.argv[2:]:
    encoding = "cp932" if path.endswith((".stg", ".mt2")) else "utf-8"
    with open(path, encoding=encoding, errors="replace") as f:
        chars.update(f.read())
chars = {c for c in chars if c.isprintable() and c != "\ufffd"}

with open(sys.argv[1], "w", encoding="utf-8") as f:
    f.write("".join(sorted(chars)))
