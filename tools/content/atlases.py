"""The page-turning book's buttons: one atlas picture per device and scale with its atlas list, and
the layout lists that place the buttons on a page.

Atlas list: {"frames": {"next00.png": {"frame": "{{x, y}, {w, h}}"}, ...}, "metadata": {"size": "{w, h}"}},
the frames in pixels from the picture's top left, the size that of the picture the same device reads.
Layout list: one entry per button with its two frames in points. A frame's y is the button's bottom
edge, counted from the page's top: the book draws a button upward from the page height minus y.
"""

import os

from common import document, render, write_plist
from pictures import ICONS

BUTTON = 44  # points, on every device
PADDING = 2  # transparent pixels round every sprite, so that filtering never takes a neighbour's edge

# The atlas files each device reads: the list's name suffix, the picture's file suffix, pixels per point.
TABLET = ("~ipad", 2)  # tablets at scale 1 and 2 read one atlas, drawn for scale 2
PHONE = ("~iphone", 1)
PHONE_2X = ("@2x~iphone", 2)

# Sprites by button name: which of the bar-style pictures each shows.
BOOK_SPRITES = {"next": "next", "prev": "prev", "sound": "sound", "back": "home"}
TABLE_SPRITES = {"next": "next", "prev": "prev", "owl": "owl", "sound": "sound", "ulitka": "ulitka",
                 "settings": "settings", "back": "back"}


def place(name, action, button_id, landscape, portrait):
    """A layout entry from the buttons' top-left corners in points."""
    def frame(corner):
        x, y = corner
        return "{{%g, %g}, {%g, %g}}" % (x, y + BUTTON, BUTTON, BUTTON)
    return {"id": button_id, "action": action, "opacity": 1.0, "inverted": False,
            "frame-landscape": frame(landscape), "frame-portrait": frame(portrait),
            "frameName-landscape": name, "frameName-portrait": name}


# The book-form card viewer: its buttons where the single-card viewer has them (back top left, the
# arrows at the bottom corners) and the sound again at the top right. Pages are 1024x768 or
# 768x1024 points on a tablet, 480x320 or 320x480 on a phone.
BOOK_LAYOUTS = {
    "~ipad": [place("back", "quit:", 1, (22, 22), (22, 22)),
              place("sound", "playSound:", 2, (958, 22), (702, 22)),
              place("prev", "goPrev:", 3, (40, 675), (40, 931)),
              place("next", "goNext:", 4, (940, 675), (684, 931))],
    "~iphone": [place("back", "quit:", 1, (5, 3), (5, 3)),
                place("sound", "playSound:", 2, (431, 3), (271, 3)),
                place("prev", "goPrev:", 3, (0, 276), (0, 436)),
                place("next", "goNext:", 4, (436, 276), (276, 436))],
}


def table_row(step, y):
    """The OpenGL alphabet table's buttons in a row along the page's bottom, clear of the letters.
    The two tap-action buttons share a place; the table hides the one that is not in force."""
    order = [("back", "goBack:", 1), ("prev", "goPrev:", 2), ("owl", "playAnimalName:", 5),
             ("sound", "switchTapAction:", 3), ("ulitka", "switchTapAction:", 4),
             ("next", "goNext:", 6), ("settings", "goSettings:", 7)]
    places, slot = [], 0
    for name, action, button_id in order:
        if name == "ulitka":
            slot -= 1
        places.append((name, action, button_id, (8 + slot * step, y)))
        slot += 1
    return places


def table_layout():
    landscape = table_row(84, 276)
    portrait = table_row(52, 436)
    return [place(name, action, button_id, corner, p[3])
            for (name, action, button_id, corner), p in zip(landscape, portrait)]


def power_of_two(n):
    size = 1
    while size < n:
        size *= 2
    return size


def pack(names, sprite):
    """Sprites in rows in the order given, in the smallest power-of-two picture (then the squarest)."""
    cell = sprite + 2 * PADDING
    best = None
    for columns in range(1, len(names) + 1):
        rows = -(-len(names) // columns)
        w, h = power_of_two(columns * cell), power_of_two(rows * cell)
        key = (w * h, max(w, h) / min(w, h), w)
        if best is None or key < best[0]:
            best = (key, columns, w, h)
    _, columns, w, h = best
    frames = {name: ((i % columns) * cell + PADDING, (i // columns) * cell + PADDING)
              for i, name in enumerate(names)}
    return frames, (w, h)


def atlas(resource, sprites, device, stage, work):
    """The atlas picture and its list for one device and scale, as jobs."""
    suffix, scale = device
    sprite = BUTTON * scale
    names = list(sprites)
    frames, (w, h) = pack(names, sprite)
    body = "".join(f'<g transform="translate({x} {y}) scale({sprite / 100:g})">{ICONS[sprites[n]]}</g>'
                   for n, (x, y) in frames.items())
    listing = {
        "frames": {f"{n}00.png": {"frame": "{{%d, %d}, {%d, %d}}" % (x, y, sprite, sprite)}
                   for n, (x, y) in frames.items()},
        "metadata": {"size": "{%d, %d}" % (w, h)},
    }
    return [(render, (document(w, h, body), os.path.join(stage, f"{resource}{suffix}.png"), w, h, work)),
            (write_plist, (os.path.join(stage, f"{resource}{suffix}.plist"), listing))]


def jobs(stage, work):
    out = []
    for device in (TABLET, PHONE, PHONE_2X):
        out += atlas("EMEAGLButtons", BOOK_SPRITES, device, stage, work)
    for suffix, entries in BOOK_LAYOUTS.items():
        out.append((write_plist, (os.path.join(stage, f"EMEAGLButtonsLayout{suffix}.plist"), entries)))
    # The OpenGL alphabet table runs on phones only.
    for device in (PHONE, PHONE_2X):
        out += atlas("EAGLTableButtons", TABLE_SPRITES, device, stage, work)
    out.append((write_plist, (os.path.join(stage, "EAGLTableButtonsLayout~iphone.plist"), table_layout())))
    return out
