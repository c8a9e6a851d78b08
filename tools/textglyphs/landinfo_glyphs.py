#!/usr/bin/env python3
"""Writes assets/art/landinfo_glyphs.art: the characters the land bubble's sprite font
needs, taken from the text tables it shows (the land names of every map and the String
blocks of the land, card, god, road icon, road item and building texts) in every
language. Run it again after those tables change; a character without a glyph is left
out of the bubble's text.

    python3 tools/textglyphs/landinfo_glyphs.py
"""
import glob
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TEXT = os.path.join(ROOT, "assets", "text")
BLOCKS = {12, 23, 24, 25, 26, 27}  # families of "String" the bubble reads
LEFT_OUT = set('"{}\\\n\r\t')      # not writable in a recipe text; never in the bubble


def string_blocks(path):
    chars = set()
    family = -1
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"^// (\d+) ", line)
            if m:
                family = int(m.group(1))
                continue
            if family in BLOCKS:
                chars |= set(line.replace("/n", "").rstrip("\n"))
    return chars


def main():
    chars = set(chr(c) for c in range(32, 127))
    for lang in glob.glob(os.path.join(TEXT, "*.lproj")):
        for name in glob.glob(os.path.join(lang, "LandName_*")):
            with open(name, encoding="utf-8") as f:
                chars |= set(f.read())
        string = os.path.join(lang, "String")
        if os.path.exists(string):
            chars |= string_blocks(string)
    chars -= LEFT_OUT
    half = "".join(sorted(c for c in chars if 32 <= ord(c) <= 126))
    full = "".join(sorted(c for c in chars if not 32 <= ord(c) <= 126 and ord(c) > 32))
    out = os.path.join(ROOT, "assets", "art", "landinfo_glyphs.art")
    with open(out, "w", encoding="utf-8") as f:
        f.write("# The land bubble's glyphs, written by tools/textglyphs/landinfo_glyphs.py from\n")
        f.write("# the text tables: half-width (codes 32 to 126) and full-width characters.\n")
        f.write('set landinfo_half "%s"\n' % half)
        f.write('set landinfo_full "%s"\n' % full)
    print(len(half), len(full))


if __name__ == "__main__":
    main()
