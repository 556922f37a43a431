#!/usr/bin/python3
"""Cuts the CJK font down to the glyphs the game can show, for the browser build.

Scans the content and the sources for every character they hold (texts the
player sees live in both), adds printable ASCII and Latin-1 (numbers, names,
typed text), and writes face 0 of the collection as a TrueType file with only
those glyphs. The desktop build draws with the whole font.

    cut_font.py SOURCE.ttc OUTPUT.ttf ROOT...
"""
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

SCANNED = {".json", ".cpp", ".h", ".txt", ".md", ".html"}


def characters_in(roots):
    found = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100))
    for root in roots:
        for path in pathlib.Path(root).rglob("*"):
            if path.suffix not in SCANNED or not path.is_file():
                continue
            text = path.read_text(encoding="utf-8", errors="ignore")
            found.update(ord(c) for c in text if ord(c) >= 0x80)
    return found


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    source, output, roots = sys.argv[1], sys.argv[2], sys.argv[3:]
    wanted = characters_in(roots)
    font = TTFont(source, fontNumber=0, lazy=False)
    present = set(font.getBestCmap())
    options = subset.Options()
    options.hinting = False
    options.layout_features = []
    options.name_IDs = ["*"]
    options.drop_tables += ["FFTM"]  # a font forge timestamp, of no use to the game
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(wanted & present))
    subsetter.subset(font)
    target = pathlib.Path(output)
    target.parent.mkdir(parents=True, exist_ok=True)
    # Written only when it changed, so the page is not relinked for nothing.
    fresh = target.with_suffix(".new")
    font.save(str(fresh))
    if target.exists() and target.read_bytes() == fresh.read_bytes():
        fresh.unlink()
    else:
        fresh.replace(target)
    print(f"fontcut: {len(wanted & present)} of {len(wanted)} characters kept "
          f"({target.stat().st_size // 1024} KB) in {output}")
    missing = wanted - present
    if any(c > 0xFF for c in missing):
        print("fontcut: the font has no glyph for " + "".join(chr(c) for c in sorted(missing) if c > 0xFF),
              file=sys.stderr)


if __name__ == "__main__":
    main()
