"""The second stage: every bundle file the screens read by name, beside the cards (see INVENTORY.md).

Pictures (pictures.py), the book's button atlases and layouts (atlases.py), sounds and the menu's tune
(sounds.py), the about pages with their style sheet, font and licence, the developers list, and the
interface files, which are hand-written in interfaces/ and copied as they are.
"""

import glob
import os
import shutil

import atlases
import pictures
import sounds
from common import FONT_DIR, OPENMOJI_VERSION, TOOL_DIR, openmoji_authors, render, write_plist

ABOUT_SOURCES = os.path.join(TOOL_DIR, "about")
INTERFACE_SOURCES = os.path.join(TOOL_DIR, "interfaces")
FONT = os.path.join(FONT_DIR, "PTS55F.ttf")  # PT Sans Regular, for the about page
FONT_COPYRIGHT = "/usr/share/doc/fonts-paratype/copyright"

# The developers list, as (key prefix, has a link, second line of the OpenMoji authors); every
# "name", "rank" and "link" is a key of resources/strings.plist.
CREDIT_ENTRIES = [
    ("CREDIT_APP", False, False),
    ("CREDIT_OPENMOJI", True, True),
    ("CREDIT_ESPEAK", True, False),
    ("CREDIT_SOX", True, False),
    ("CREDIT_PTSANS", True, False),
    ("CREDIT_TUNE", False, False),
]


def copy(source, target):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    shutil.copyfile(source, target)


def font_licence():
    """The licence that Debian's fonts-paratype states for the fonts, as its copyright file words it."""
    with open(FONT_COPYRIGHT, encoding="utf-8") as f:
        paragraphs = f.read().split("\n\n")
    fonts = next(p for p in paragraphs if p.startswith("Files: *"))
    copyright_line = next(line for line in fonts.splitlines() if line.startswith("Copyright:"))
    lines = fonts.splitlines()
    start = next(i for i, line in enumerate(lines) if line.startswith("License:"))
    body = [("" if line.strip() == "." else line[1:]) for line in lines[start + 1:]]
    return ("PT Sans Regular (PTS55F.ttf), copied from Debian's fonts-paratype package.\n"
            f"{copyright_line}\n{lines[start]}\n\n" + "\n".join(body).rstrip() + "\n")


def write_text(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def authors_of(codes):
    """OpenMoji's authors of these pictures, those with the most first."""
    authors = openmoji_authors()
    count = {}
    for code in codes:
        count[authors[code]] = count.get(authors[code], 0) + 1
    return sorted(count, key=lambda a: (-count[a], a))


def developers_list(card_emojis):
    entries = []
    names = ", ".join(authors_of(set(card_emojis) | set(pictures.EMOJI_USES)))
    for key, link, subname in CREDIT_ENTRIES:
        entry = {"name": f"{key}_NAME", "rank": f"{key}_RANK"}
        if link:
            entry["link"] = f"{key}_LINK"
        if subname:
            entry["subname"] = names
        entries.append(entry)
    return entries


def jobs(stage, work, kinds, card_emojis):
    """Every file of the stage, as (function, arguments); `kinds` maps letters to their kind."""
    out = []
    for picture in pictures.pictures(kinds):
        for file, (w, h), scale in picture.files:
            out.append((render, (picture.draw(w, h), os.path.join(stage, file), round(w * scale),
                                 round(h * scale), work)))
    # Drawing the pictures has noted the OpenMoji pictures they use, which the credits below name.
    out += atlases.jobs(stage, work)
    out += sounds.jobs(stage, work)
    for source in sorted(glob.glob(os.path.join(ABOUT_SOURCES, "*"))):
        out.append((copy, (source, os.path.join(stage, os.path.basename(source)))))
    out.append((copy, (FONT, os.path.join(stage, "PTS55F.ttf"))))
    out.append((write_text, (os.path.join(stage, "PTS55F-LICENSE.txt"), font_licence())))
    out.append((write_plist, (os.path.join(stage, "developers_list.plist"), developers_list(card_emojis))))
    for source in sorted(glob.glob(os.path.join(INTERFACE_SOURCES, "*.plist"))):
        out.append((copy, (source, os.path.join(stage, "interfaces", os.path.basename(source)))))
    return out


def credits():
    """CREDITS.md lines for the screens' pictures and the tune."""
    authors = openmoji_authors()
    lines = ["", "## Pictures of the screens", "",
             f"Backgrounds, buttons and icons are drawn by build.py; these OpenMoji {OPENMOJI_VERSION} pictures",
             "appear in them, under the same licence:", "",
             "| picture | author | used in | source |", "|---|---|---|---|"]
    for code in sorted(pictures.EMOJI_USES):
        uses = ", ".join(sorted(pictures.EMOJI_USES[code]))
        lines.append(f"| {code} | {authors[code]} | {uses} | https://openmoji.org/library/emoji-{code}/ |")
    lines += ["", "## Music", "",
              "The main menu's tune (sounds/theme.caf) is the French melody \"Ah! vous dirai-je, maman\"",
              "(18th century), in the public domain; its notes are in tune.tsv and SoX plays them."]
    return lines
