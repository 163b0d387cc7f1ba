#!/usr/bin/python3
"""Writes the alphabet tables' layout files and the pictures of their buttons into resources/.

- card_table_letters/<device>-<page>-<language>.plist: the letter cards of each page (MLCardView
  entries whose "userInfo" is the letter and whose "imageName" is its picture in letters-images/);
  a phone shows six Russian or five English pages, a tablet one page with every letter.
- card_table_letters/iphone-bottomBar.plist: the phone's bottom bar (MLButtonView entries whose
  "userInfo" names the table operation the button runs).
- card_table_letters/<button>.png and @2x: the bar's pictures; backButton.png, @2x and ~ipad: the
  home button of kid mode.

Needs rsvg-convert (librsvg2-bin). Every run gives the same files.
"""

import os
import plistlib
import subprocess
import tempfile

TOOL_DIR = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.normpath(os.path.join(TOOL_DIR, "..", "..", "resources"))
TABLES = os.path.join(RESOURCES, "card_table_letters")

RUSSIAN = list("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ")
ENGLISH = list("ABCDEFGHIJKLMNOPQRSTUVWXYZ")
PHONE_PAGES = {"ru": [6, 6, 6, 5, 5, 5], "en": [6, 5, 5, 5, 5]}
LETTERS = {"ru": RUSSIAN, "en": ENGLISH}

# A grid in points: cards of (w, h), `columns` per row, rows centred across `width`, from y0 down by step.
PHONE_LANDSCAPE = dict(width=480, columns=3, card=(140, 100), gap=15, y0=25, step=125)
PHONE_PORTRAIT = dict(width=320, columns=2, card=(126, 90), gap=20, y0=25, step=130)
TABLET_LANDSCAPE = dict(width=1024, columns=7, card=(126, 90), gap=18, y0=24, step=120)
TABLET_PORTRAIT = dict(width=768, columns=5, card=(126, 90), gap=24, y0=40, step=120)

BAR_BUTTON = 44
# (image, operation, landscape x, portrait x); the two tap-action pictures share one place.
BAR = [
    ("back", "goBack:", 8, 8),
    ("owl", "playAnimalName:", 148, 95),
    ("sound", "switchTapAction:", 288, 181),
    ("ulitka", "switchTapAction:", 288, 181),
    ("settings", "goSettings:", 428, 268),
]


def rect(x, y, w, h):
    return "{{%g, %g}, {%g, %g}}" % (x, y, w, h)


def grid(count, width, columns, card, gap, y0, step):
    frames = []
    w, h = card
    for start in range(0, count, columns):
        n = min(columns, count - start)
        x0 = (width - (n * w + (n - 1) * gap)) / 2
        y = y0 + (start // columns) * step
        frames += [rect(round(x0 + i * (w + gap)), y, w, h) for i in range(n)]
    return frames


def page(letters, landscape, portrait):
    entries = []
    for letter, fl, fp in zip(letters, grid(len(letters), **landscape), grid(len(letters), **portrait)):
        entries.append({
            "class": "MLCardView",
            "frame-landscape": fl,
            "frame-portrait": fp,
            "imageName": "letters-images/" + letter.lower(),
            "userInfo": letter,
        })
    return entries


def write_plist(path, value):
    with open(path, "wb") as f:
        plistlib.dump(value, f, sort_keys=True)


def svg(body, size=100):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 100 100">%s</svg>'
            % (size, size, body))


def disc(colour):
    return '<circle cx="50" cy="50" r="47" fill="%s" stroke="#ffffff" stroke-width="5"/>' % colour


ICONS = {
    "back": disc("#F08A24") + '<path d="M62 24 L34 50 L62 76" fill="none" stroke="#fff" stroke-width="11" '
                              'stroke-linecap="round" stroke-linejoin="round"/>',
    "settings": disc("#6C7A89") + '<g fill="#fff">' + "".join(
        '<rect x="44" y="16" width="12" height="18" rx="3" transform="rotate(%d 50 50)"/>' % a
        for a in range(0, 360, 45)) + '</g><circle cx="50" cy="50" r="20" fill="#fff"/>'
                                      '<circle cx="50" cy="50" r="9" fill="#6C7A89"/>',
    "sound": disc("#2E9E5B") + '<path d="M24 40 H36 L52 26 V74 L36 60 H24 Z" fill="#fff"/>'
                               '<path d="M61 38 Q69 50 61 62 M69 30 Q82 50 69 70" fill="none" stroke="#fff" '
                               'stroke-width="6" stroke-linecap="round"/>',
    "ulitka": disc("#8E5BC8") + '<path d="M18 72 H78 Q84 72 82 64 L76 58" fill="none" stroke="#fff" '
                                'stroke-width="7" stroke-linecap="round"/><circle cx="50" cy="50" r="20" '
                                'fill="none" stroke="#fff" stroke-width="7"/><path d="M50 50 m-8 0 a8 8 0 1 1 8 8" '
                                'fill="none" stroke="#fff" stroke-width="5" stroke-linecap="round"/>',
    "owl": disc("#A0703C") + '<circle cx="35" cy="45" r="14" fill="#fff"/><circle cx="65" cy="45" r="14" '
                             'fill="#fff"/><circle cx="35" cy="45" r="6" fill="#222"/><circle cx="65" cy="45" '
                             'r="6" fill="#222"/><path d="M44 62 L50 74 L56 62 Z" fill="#FFC93C"/>',
    "home": disc("#D8323C") + '<path d="M50 22 L78 48 H70 V76 H30 V48 H22 Z" fill="#fff"/>'
                              '<rect x="44" y="56" width="12" height="20" fill="#D8323C"/>',
}


def render(icon, path, pixels):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg(ICONS[icon]))
        source = f.name
    try:
        subprocess.run(["rsvg-convert", "-w", str(pixels), "-h", str(pixels), "-o", path, source], check=True)
    finally:
        os.unlink(source)


def main():
    os.makedirs(TABLES, exist_ok=True)
    for language, sizes in PHONE_PAGES.items():
        letters = LETTERS[language]
        assert sum(sizes) == len(letters)
        start = 0
        for number, size in enumerate(sizes):
            write_plist(os.path.join(TABLES, "iphone-%d-%s.plist" % (number, language)),
                        page(letters[start:start + size], PHONE_LANDSCAPE, PHONE_PORTRAIT))
            start += size
        write_plist(os.path.join(TABLES, "ipad-0-%s.plist" % language),
                    page(letters, TABLET_LANDSCAPE, TABLET_PORTRAIT))

    bar = []
    for tag, (image, operation, x, xp) in enumerate(BAR, start=1):
        bar.append({
            "class": "MLButtonView",
            "frame-landscape": rect(x, 0, BAR_BUTTON, BAR_BUTTON),
            "frame-portrait": rect(xp, 0, BAR_BUTTON, BAR_BUTTON),
            "imageName": "card_table_letters/" + image,
            "tag": tag,
            "userInfo": operation,
        })
        render(image, os.path.join(TABLES, image + ".png"), BAR_BUTTON)
        render(image, os.path.join(TABLES, image + "@2x.png"), BAR_BUTTON * 2)
    write_plist(os.path.join(TABLES, "iphone-bottomBar.plist"), bar)

    # The home button is 40 points expanded on a phone and 80 on a tablet.
    render("home", os.path.join(RESOURCES, "backButton.png"), 40)
    render("home", os.path.join(RESOURCES, "backButton@2x.png"), 80)
    render("home", os.path.join(RESOURCES, "backButton~ipad.png"), 80)


if __name__ == "__main__":
    main()
