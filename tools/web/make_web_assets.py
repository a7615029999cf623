#!/usr/bin/env python3
"""Makes the asset folder the web page ships: the game's assets with the sounds as OGG and the
fonts cut down to the characters the game can draw.

Those characters are every character of every language file, every character of the string
literals of the sources and printable ASCII. The build fails when one of them is covered by
neither shipped font, so the page never shows a missing glyph the desktop game would draw.
"""
import argparse
import concurrent.futures
import os
import pathlib
import shutil
import subprocess
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

COPIED = ("lang", "anim", "sprites")
CAPTION_FILE = "caption.ttf"
FALLBACK_FILE = "fallback.ttf"


def string_literals(text):
    """The contents of the "..." literals of a C++ file, comments and character literals left out."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            i = text.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            if c == '"':
                out.append(text[i + 1:j])
            i = j + 1
        else:
            i += 1
    return out


def characters(source):
    """Every character the game can draw."""
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for lang in sorted((source / "assets" / "lang").iterdir()):
        chars.update(lang.read_text(encoding="utf-8"))
    for path in sorted((source / "src").rglob("*.[ch]pp")):
        for literal in string_literals(path.read_text(encoding="utf-8")):
            chars.update(literal)
    return {c for c in chars if c.isprintable() and c not in "\u3000\u00a0"}


def open_font(path):
    """The first face of a font file or collection."""
    if path.suffix.lower() == ".ttc":
        return TTCollection(str(path)).fonts[0]
    return TTFont(str(path))


def cut_font(path, chars, out):
    options = subset.Options()
    options.font_number = 0
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    font = subset.load_font(str(path), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    subset.save_font(font, str(out), options)


def make_fonts(args, out):
    chars = characters(args.source)
    caption_map = open_font(args.caption_font).getBestCmap()
    rest = {c for c in chars if ord(c) not in caption_map}
    fallback_map = open_font(args.fallback_font).getBestCmap()
    missing = sorted(c for c in rest if ord(c) not in fallback_map)
    if missing:
        listed = ", ".join("U+%04X %s" % (ord(c), c) for c in missing)
        sys.exit("make_web_assets: no shipped font covers: " + listed)
    fonts = out / "fonts"
    fonts.mkdir(parents=True)
    cut_font(args.caption_font, chars - rest, fonts / CAPTION_FILE)
    if rest:
        cut_font(args.fallback_font, rest, fonts / FALLBACK_FILE)
    print("make_web_assets: %d characters, %d of them from the fallback font" % (len(chars), len(rest)))
    check_coverage(chars, fonts)


def check_coverage(chars, fonts):
    """Reads the written fonts back: every character has a glyph in one of them."""
    covered = set()
    for path in sorted(fonts.glob("*.ttf")):
        covered.update(TTFont(str(path)).getBestCmap())
    missing = sorted(c for c in chars if ord(c) not in covered)
    if missing:
        sys.exit("make_web_assets: no font of %s covers %s" %
                 (fonts, ", ".join("U+%04X %s" % (ord(c), c) for c in missing)))
    print("make_web_assets: the fonts of %s cover all %d characters" % (fonts, len(chars)))


def encode_sounds(args, out):
    wavs = sorted((args.source / "assets" / "sound").glob("*.wav"))
    (out / "sound").mkdir(parents=True)

    def encode(wav):
        target = out / "sound" / (wav.stem + ".ogg")
        subprocess.run([args.oggenc, "-Q", "-q", "1", "-o", str(target), str(wav)], check=True)

    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        list(pool.map(encode, wavs))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--source", type=pathlib.Path, required=True)
    parser.add_argument("--out", type=pathlib.Path)
    parser.add_argument("--oggenc", default="oggenc")
    parser.add_argument("--caption-font", type=pathlib.Path)
    parser.add_argument("--fallback-font", type=pathlib.Path)
    parser.add_argument("--check-fonts", type=pathlib.Path, metavar="DIR",
                        help="only check that the fonts in DIR cover every character")
    args = parser.parse_args()
    if args.check_fonts:
        check_coverage(characters(args.source), args.check_fonts)
        return
    if not (args.out and args.caption_font and args.fallback_font):
        parser.error("--out, --caption-font and --fallback-font are needed")
    out = args.out
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    for name in COPIED:
        shutil.copytree(args.source / "assets" / name, out / name,
                        ignore=shutil.ignore_patterns("README.md"))
    make_fonts(args, out)
    encode_sounds(args, out)
    (out / ".stamp").write_text("made\n")


if __name__ == "__main__":
    main()
