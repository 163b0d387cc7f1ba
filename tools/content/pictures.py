"""The screens' pictures: backgrounds, buttons, game and menu pieces, figures and icons.

Each entry of `pictures()` is a bundle name with the files the screens' look-up reads for it and a
drawing in points; a file is the drawing rendered at its pixel size. Buttons are drawn like the
alphabet tables' bar pictures (tools/layout): a coloured disc in a white ring with a white sign.
"""

import importlib.util
import math
import os
import random
import re
from dataclasses import dataclass

from common import (BORDERS, INK, KIND_COLOURS, PASTELS, TOOL_DIR, document, emoji_box, emoji_source, esc,
                    fit_size, text_el)

_spec = importlib.util.spec_from_file_location(
    "layout_build", os.path.join(TOOL_DIR, "..", "layout", "build.py"))
_layout = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_layout)
disc = _layout.disc

BLUE = "#1E66C8"
RED = "#D8323C"
GREEN = "#2E9E5B"
ORANGE = "#F08A24"
GREY = "#6C7A89"
VIOLET = "#7A55B5"
WHITE = "#FFFFFF"
# OpenMoji's own fills, for shapes drawn to sit beside its pictures.
OM_GREEN = "#B1CC33"
OM_LIGHT_BLUE = "#92D3F5"

# Where each OpenMoji picture's drawing lies in its 72x72 box (x0, y0, x1, y1), measured on its
# rendering, to fit it tightly.
EMOJI_EXTENT = {
    "1F388": (16.7, 3.0, 69.0, 66.1),
    "1F3C6": (11.1, 10.8, 60.9, 60.5),
    "1F680": (11.0, 10.9, 61.0, 61.0),
    "1F989": (21.1, 9.7, 52.2, 62.0),
    "1F99D": (5.8, 16.5, 66.2, 55.8),
    "23F0": (12.0, 10.2, 60.0, 60.9),
    "23F1": (12.8, 6.0, 62.4, 60.3),
    "2601": (5.0, 16.2, 67.0, 55.8),
    "26BD": (6.0, 6.0, 66.0, 66.0),
    "26F5": (7.1, 6.9, 64.6, 63.6),
    "2B50": (8.4, 9.7, 63.6, 62.3),
}

# Every OpenMoji picture the screens' art uses, with what it shows there (for CREDITS.md).
EMOJI_USES = {}


def aspect(code):
    """Width over height of an OpenMoji picture's drawing."""
    x0, y0, x1, y1 = EMOJI_EXTENT[code]
    return (x1 - x0) / (y1 - y0)


def emoji(code, tag, x, y, w, h, use, tight=True, margin=1.0):
    """An OpenMoji picture fitted into (x, y, w, h); `tight` fits its drawing rather than its box."""
    EMOJI_USES.setdefault(code, set()).add(use)
    if tight and code in EMOJI_EXTENT:
        x0, y0, x1, y1 = EMOJI_EXTENT[code]
        view = (x0 - margin, y0 - margin, x1 - x0 + 2 * margin, y1 - y0 + 2 * margin)
    else:
        view = (0, 0, 72, 72)
    return emoji_box(code, tag, x, y, w, h, view)


def group(body, x=0, y=0, scale=1, rotate=0, cx=0, cy=0):
    t = f"translate({x:g} {y:g})"
    if scale != 1:
        t += f" scale({scale:g})"
    if rotate:
        t += f" rotate({rotate:g} {cx:g} {cy:g})"
    return f'<g transform="{t}">{body}</g>'


def centred_icon(body, w, h):
    """A 100x100 icon drawing centred in w x h, as large as its smaller side."""
    s = min(w, h)
    return group(body, (w - s) / 2, (h - s) / 2, s / 100)


# ---------------------------------------------------------------- signs on the buttons (100x100)

def stroke(d, width=11, colour=WHITE):
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


ARROW_RIGHT = stroke("M27 50 H71 M51 29 L72 50 L51 71")
ARROW_LEFT = stroke("M73 50 H29 M49 29 L28 50 L49 71")
MICROPHONE = ('<rect x="39" y="18" width="22" height="38" rx="11" fill="#fff"/>'
              + stroke("M29 46 Q29 67 50 67 Q71 67 71 46 M50 67 V79 M38 80 H62", 6))
STOP = '<rect x="31" y="31" width="38" height="38" rx="6" fill="#fff"/>'
PLAY = '<path d="M39 28 L73 50 L39 72 Z" fill="#fff" stroke="#fff" stroke-width="6" stroke-linejoin="round"/>'
BIN = ('<path d="M34 37 H66 L62 77 Q61.5 80 58 80 H42 Q38.5 80 38 77 Z" fill="#fff"/>'
       + stroke("M27 30 H73 M42 29 V22 H58 V29", 6)
       + stroke("M45 45 L46 72 M55 45 L54 72", 4, GREY))
SHARE = ('<circle cx="66" cy="29" r="10" fill="#fff"/><circle cx="33" cy="50" r="10" fill="#fff"/>'
         '<circle cx="66" cy="71" r="10" fill="#fff"/>' + stroke("M66 29 L33 50 L66 71", 6))


def circling_arrows():
    """Two arrows chasing each other round a circle: a new deal."""
    r, cx, cy = 22, 50, 50
    out = ""
    for start in (200, 20):
        a0, a1 = math.radians(start), math.radians(start + 130)
        x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
        x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
        out += stroke(f"M{x0:.2f} {y0:.2f} A{r} {r} 0 0 1 {x1:.2f} {y1:.2f}", 9)
        # The head points along the circle at its end.
        tx, ty = -math.sin(a1), math.cos(a1)
        nx, ny = math.cos(a1), math.sin(a1)
        tip = (x1 + 9 * tx, y1 + 9 * ty)
        left = (x1 + 10 * nx - 3 * tx, y1 + 10 * ny - 3 * ty)
        right = (x1 - 10 * nx - 3 * tx, y1 - 10 * ny - 3 * ty)
        out += (f'<path d="M{tip[0]:.2f} {tip[1]:.2f} L{left[0]:.2f} {left[1]:.2f} '
                f'L{right[0]:.2f} {right[1]:.2f} Z" fill="#fff" stroke="#fff" stroke-width="4" '
                f'stroke-linejoin="round"/>')
    return out


ICONS = dict(_layout.ICONS)
ICONS.update({
    "next": disc(BLUE) + ARROW_RIGHT,
    "prev": disc(BLUE) + ARROW_LEFT,
    "mic": disc(RED) + MICROPHONE,
    "stop": disc(RED) + STOP,
    "play": disc(GREEN) + PLAY,
    "clean": disc(GREY) + BIN,
    "share": disc(BLUE) + SHARE,
})


def icon(name):
    return lambda w, h: document(w, h, centred_icon(ICONS[name], w, h))


def plate_button(colour, sign):
    """A rounded plate in a white ring with a white sign: the wide buttons of the menu and games."""
    def draw(w, h):
        ring = h * 0.05
        body = (f'<rect x="{ring / 2 + 1:g}" y="{ring / 2 + 1:g}" width="{w - ring - 2:g}" '
                f'height="{h - ring - 2:g}" rx="{h * 0.34:g}" fill="{colour}" stroke="#fff" '
                f'stroke-width="{ring:g}"/>' + centred_icon(sign, w, h))
        return document(w, h, body)
    return draw


def text_plate(colour, text, size=0.55):
    """A pill in a white ring with white lettering, `size` of its height high at most."""
    def draw(w, h):
        ring = h * 0.05
        s = fit_size(text, h * size, w * 0.8)
        body = (f'<rect x="{ring / 2 + 1:g}" y="{ring / 2 + 1:g}" width="{w - ring - 2:g}" '
                f'height="{h - ring - 2:g}" rx="{(h - ring - 2) / 2:g}" fill="{colour}" '
                f'stroke="#fff" stroke-width="{ring:g}"/>'
                + text_el(w / 2, h / 2 + s * 0.34, s, esc(text), WHITE))
        return document(w, h, body)
    return draw


# ---------------------------------------------------------------- scenes

def scene_canvas(w, h):
    """Scenes are drawn 768 units high whatever the screen's shape, so their parts keep their size."""
    return 768 * w / h, 768


def linear(tag, stops):
    """A top-to-bottom gradient."""
    parts = "".join(f'<stop offset="{o:g}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{tag}" x1="0" y1="0" x2="0" y2="1">{parts}</linearGradient>'


def cloud(x, y, s, opacity=0.9):
    """A soft cloud of overlapping circles, `s` units wide, its flat bottom at y."""
    bumps = [(0.18, 0.0, 0.17), (0.38, -0.1, 0.24), (0.62, -0.06, 0.2), (0.82, 0.02, 0.15)]
    body = "".join(f'<circle cx="{x + s * bx:.1f}" cy="{y - s * 0.12 + s * by:.1f}" r="{s * r:.1f}"/>'
                   for bx, by, r in bumps)
    body += f'<rect x="{x + s * 0.12:.1f}" y="{y - s * 0.16:.1f}" width="{s * 0.76:.1f}" height="{s * 0.16:.1f}" rx="{s * 0.08:.1f}"/>'
    return f'<g fill="{WHITE}" opacity="{opacity}">{body}</g>'


def sparkle(x, y, r, fill):
    """A four-pointed star."""
    k = r * 0.28
    return (f'<path d="M{x:.1f} {y - r:.1f} Q{x + k:.1f} {y - k:.1f} {x + r:.1f} {y:.1f} '
            f'Q{x + k:.1f} {y + k:.1f} {x:.1f} {y + r:.1f} Q{x - k:.1f} {y + k:.1f} {x - r:.1f} {y:.1f} '
            f'Q{x - k:.1f} {y - k:.1f} {x:.1f} {y - r:.1f} Z" fill="{fill}"/>')


def flower(x, y, r, petal, centre="#F6C945"):
    petals = "".join(f'<circle cx="{x + r * math.cos(a):.1f}" cy="{y + r * math.sin(a):.1f}" r="{r * 0.62:.1f}"/>'
                     for a in (math.radians(90 + 72 * i) for i in range(5)))
    return (f'<path d="M{x:.1f} {y:.1f} V{y + r * 3.2:.1f}" stroke="#7DB55A" stroke-width="{r * 0.35:.1f}" '
            f'stroke-linecap="round"/><g fill="{petal}">{petals}</g>'
            f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r * 0.55:.1f}" fill="{centre}"/>')


def hill(W, top, depth, fill, phase=0.0, waves=1.5):
    """A gentle hill line across the width at height `top`, filled to the bottom."""
    pts = []
    for i in range(0, 41):
        x = W * i / 40
        y = top - depth * math.sin(math.pi * waves * i / 40 + phase)
        pts.append(f"{x:.1f} {y:.1f}")
    return f'<path d="M0 768 L{" L".join(pts)} L{W:.1f} 768 Z" fill="{fill}"/>'


def waves_line(W, y, amp, length, colour, width, opacity):
    d = f"M0 {y:.1f}"
    x = 0.0
    while x < W:
        d += f" q{length / 4:.1f} {-amp:.1f} {length / 2:.1f} 0 q{length / 4:.1f} {amp:.1f} {length / 2:.1f} 0"
        x += length
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" '
            f'stroke-linecap="round" opacity="{opacity}"/>')


def sky_scene(w, h):
    W, H = scene_canvas(w, h)
    body = (f'<defs>{linear("s", [(0, "#A9D8F5"), (0.7, "#DDF0FB"), (1, "#EEF8FD")])}</defs>'
            f'<rect width="{W:.1f}" height="{H}" fill="url(#s)"/>'
            f'<circle cx="{W - 90:.1f}" cy="80" r="120" fill="#FFFFFF" opacity="0.4"/>'
            f'<circle cx="{W - 90:.1f}" cy="80" r="70" fill="#FFF1A8"/>'
            + cloud(40, 150, 260) + cloud(W - 360, 250, 220, opacity=0.8)
            + cloud(W * 0.38, 90, 200, opacity=0.75)
            + cloud(-60, 560, 300, opacity=0.85) + cloud(W - 250, 700, 320, opacity=0.9)
            + cloud(W * 0.45, 760, 260, opacity=0.6))
    return document(W, H, body)


def meadow_scene(w, h):
    W, H = scene_canvas(w, h)
    rng = random.Random(2)
    flowers = ""
    for i in range(14):
        x = W * (i + rng.uniform(0.1, 0.9)) / 14
        y = rng.uniform(668, 735)
        flowers += flower(x, y, rng.uniform(7, 10), rng.choice(["#FFFFFF", "#FFD7E2", "#FFE7A3", "#E5DAFF"]))
    body = (f'<defs>{linear("s", [(0, "#BFE4F8"), (1, "#EEF8FC")])}</defs>'
            f'<rect width="{W:.1f}" height="{H}" fill="url(#s)"/>'
            + cloud(60, 140, 220, opacity=0.85) + cloud(W - 300, 110, 200, opacity=0.8)
            + hill(W, 590, 30, "#D5EDBD", 0.4, 1.3) + hill(W, 650, 22, "#BFE3A0", 2.0, 1.8)
            + flowers)
    return document(W, H, body)


def seaside_scene(w, h):
    W, H = scene_canvas(w, h)
    lines = "".join(waves_line(W, y, 5, 70, "#FFFFFF", 3, 0.6) for y in (560, 600, 640))
    body = (f'<defs>{linear("s", [(0, "#B7E0F7"), (1, "#F0F9FD")])}'
            f'{linear("w", [(0, "#9DD6F0"), (1, "#7CC6EA")])}</defs>'
            f'<rect width="{W:.1f}" height="{H}" fill="url(#s)"/>'
            f'<circle cx="110" cy="95" r="110" fill="#FFFFFF" opacity="0.4"/>'
            f'<circle cx="110" cy="95" r="62" fill="#FFF1A8"/>'
            + cloud(W - 330, 130, 230, opacity=0.85) + cloud(W * 0.4, 70, 170, opacity=0.6)
            + f'<rect y="520" width="{W:.1f}" height="248" fill="url(#w)"/>' + lines
            + waves_line(W, 522, 4, 90, "#FFFFFF", 4, 0.8)
            + hill(W, 690, 14, "#F7E6B8", 0.7, 2.2) + hill(W, 725, 8, "#F2DCA3", 1.9, 2.6))
    return document(W, H, body)


def evening_scene(w, h):
    W, H = scene_canvas(w, h)
    rng = random.Random(4)
    stars = ""
    for i in range(46):
        x, y = rng.uniform(10, W - 10), rng.uniform(10, 560)
        # The middle stays quiet: stars there are few and small.
        middle = W * 0.22 < x < W * 0.78 and 150 < y < 600
        if (middle and rng.random() < 0.75) or (x > W - 230 and y < 220):
            continue
        r = rng.uniform(4, 7) if middle else rng.uniform(5, 12)
        stars += sparkle(x, y, r, rng.choice(["#FFFFFF", "#FFF3B0", "#FFFBE0"]))
    body = (f'<defs>{linear("s", [(0, "#56649A"), (0.75, "#8593C4"), (1, "#A3AED6")])}</defs>'
            f'<rect width="{W:.1f}" height="{H}" fill="url(#s)"/>' + stars
            + f'<mask id="m"><rect width="{W:.1f}" height="{H}" fill="#fff"/>'
            f'<circle cx="{W - 102:.1f}" cy="100" r="58" fill="#000"/></mask>'
            f'<circle cx="{W - 130:.1f}" cy="120" r="64" fill="#FFF1B0" mask="url(#m)"/>'
            + hill(W, 690, 26, "#6F7DB0", 0.3, 1.4) + hill(W, 730, 16, "#65729F", 2.2, 1.9))
    return document(W, H, body)


def paper(w, h):
    """Light paper with faint letters of both alphabets: the grouped tables' background."""
    W, H = scene_canvas(w, h)
    rng = random.Random(7)
    letters = "АБВГДЕЖЗИКЛМНОПРСТУФХЦЧШЭЮЯABCDEFGHIJKLMNOPQRSTUVWXYZ"
    cols, rows = round(W / 128), 6
    out = ""
    for r in range(rows):
        for c in range(cols):
            x = (c + 0.5 + rng.uniform(-0.25, 0.25)) * W / cols
            y = (r + 0.5 + rng.uniform(-0.2, 0.2)) * H / rows + 30
            out += (f'<text x="{x:.1f}" y="{y:.1f}" font-family="PT Sans" font-weight="bold" '
                    f'font-size="{rng.uniform(60, 96):.0f}" text-anchor="middle" '
                    f'transform="rotate({rng.uniform(-16, 16):.0f} {x:.1f} {y:.1f})">'
                    f'{esc(rng.choice(letters))}</text>')
    body = (f'<rect width="{W:.1f}" height="{H}" fill="#FBF7EE"/>'
            f'<g fill="#F1E9D8">{out}</g>')
    return document(W, H, body)


# ---------------------------------------------------------------- lettering

def coloured_word(text, kinds):
    """The word with every letter in its card colour (vowels red, consonants blue, signs violet)."""
    out = ""
    for ch in text:
        kind = kinds.get(ch.upper())
        colour = KIND_COLOURS[kind] if kind else INK
        out += f'<tspan fill="{colour}">{esc(ch)}</tspan>'
    return out


def logo(lines, on_white):
    """The product's name in two lines of card-coloured letters, with the owl and the raccoon."""
    def draw(w, h, kinds):
        W, H = 680, 680 * h / w
        body = f'<rect width="{W}" height="{H:g}" fill="#fff"/>' if on_white else ""
        owl_h = H - 76
        owl_w = owl_h * aspect("1F989")
        body += emoji("1F989", "o", 8, H - owl_h - 10, owl_w, owl_h, "the logo")
        coon_w = 156
        coon_h = coon_w / aspect("1F99D")
        # The raccoon turns towards the name.
        coon = emoji("1F99D", "r", 0, 0, coon_w, coon_h, "the logo")
        body += f'<g transform="translate({W - 4:g} {H - coon_h - 8:g}) scale(-1 1)">{coon}</g>'
        left, right = 8 + owl_w + 8, W - 4 - coon_w - 4
        size = min(fit_size(line, 118, right - left) for line in lines)
        outline = ' stroke="#fff" stroke-width="14" stroke-linejoin="round" paint-order="stroke"'
        top = (H - 2 * size * 0.95) / 2 - 6
        for i, line in enumerate(lines):
            y = top + size * 0.78 + i * size * 0.98
            body += text_el((left + right) / 2, y, size, coloured_word(line, kinds), INK, extra=outline)
        return document(W, H, body)
    return draw


# ---------------------------------------------------------------- plates and frames

def rounded(x, y, w, h, r, fill, stroke_colour=None, width=0, extra=""):
    s = f' stroke="{stroke_colour}" stroke-width="{width:g}"' if stroke_colour else ""
    return (f'<rect x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}" rx="{r:g}" fill="{fill}"{s}{extra}/>')


def tile_frame(s, pastel, border):
    """The carousel tile's frame, as on the set covers."""
    k = s / 452
    return (rounded(0, 0, s, s, 44 * k, pastel)
            + rounded(14 * k, 14 * k, s - 28 * k, s - 28 * k, 34 * k, WHITE, border, 6 * k))


def paw(x, y, s, fill):
    """A paw print `s` units across, its pad's centre at (x, y)."""
    toes = [(-0.36, -0.42, 0.13, 0.16), (-0.13, -0.62, 0.14, 0.17), (0.13, -0.62, 0.14, 0.17),
            (0.36, -0.42, 0.13, 0.16)]
    out = f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{s * 0.3:.1f}" ry="{s * 0.25:.1f}"/>'
    out += "".join(f'<ellipse cx="{x + s * dx:.1f}" cy="{y + s * dy:.1f}" rx="{s * rx:.1f}" ry="{s * ry:.1f}"/>'
                   for dx, dy, rx, ry in toes)
    return f'<g fill="{fill}">{out}</g>'


def card_back(w, h):
    """The back of a picture card: paw prints in the frame of the card faces."""
    k = w / 228
    stroke_width = 8 * k
    inset = stroke_width / 2 + k
    r = 22 * k
    body = (f'<clipPath id="c">{rounded(inset, inset, w - 2 * inset, h - 2 * inset, r, "#000")}</clipPath>'
            + rounded(inset, inset, w - 2 * inset, h - 2 * inset, r, "#7DB8EA"))
    prints = ""
    step = w / 4
    for row in range(-1, 6):
        for col in range(-1, 5):
            x = col * step + (step / 2 if row % 2 else 0) + step / 4
            y = row * step * 0.9 + step * 0.6
            prints += group(paw(0, 0, step * 0.42, "#A9D1F2"), x, y, rotate=-18)
    body += f'<g clip-path="url(#c)">{prints}</g>'
    body += paw(w / 2, h / 2 + w * 0.06, w * 0.36, WHITE)
    body += rounded(inset, inset, w - 2 * inset, h - 2 * inset, r, "none", BLUE, stroke_width)
    return document(w, h, body)


def letter_back(w, h):
    """The back of a letter card: little stars in the frame of the letter cards."""
    k = w / 280
    stroke_width = 8 * k
    inset = stroke_width / 2 + k
    r = 24 * k
    rng = random.Random(5)
    stars = ""
    for row in range(5):
        for col in range(8):
            x = (col + 0.5 + (0.5 if row % 2 else 0)) * w / 8
            y = (row + 0.5) * h / 5
            stars += sparkle(x, y, h * rng.uniform(0.04, 0.06), "#CDBEF2")
    body = (f'<clipPath id="c">{rounded(inset, inset, w - 2 * inset, h - 2 * inset, r, "#000")}</clipPath>'
            + rounded(inset, inset, w - 2 * inset, h - 2 * inset, r, "#AD95E8")
            + f'<g clip-path="url(#c)">{stars}</g>'
            + sparkle(w / 2, h / 2, h * 0.3, WHITE)
            + rounded(inset, inset, w - 2 * inset, h - 2 * inset, r, "none", VIOLET, stroke_width))
    return document(w, h, body)


def game_card(w, h, code, border, tag, use, rotate):
    """A memory game's picture card, as the games draw their faces, turned about its bottom middle."""
    k = w / 228
    body = (rounded(5 * k, 5 * k, w - 10 * k, h - 10 * k, 22 * k, WHITE, border, 8 * k)
            + emoji(code, tag, (w - 190 * k) / 2, (h - 190 * k) / 2, 190 * k, 190 * k, use, tight=False))
    return group(body, rotate=rotate, cx=w / 2, cy=h)


GAMES = [  # (name, cards in a group, picture, pastel, border, levels as rows x columns)
    ("sorvani-icon", 2, "1F431", PASTELS[2], BORDERS[2], [(2, 4), (3, 4), (4, 5), (5, 6)]),
    ("sorvani_icon_3", 3, "1F98A", PASTELS[3], BORDERS[3], [(2, 3), (3, 4), (3, 6), (5, 6)]),
    ("sorvani_icon_4", 4, "1F43C", PASTELS[4], BORDERS[4], [(2, 4), (3, 4), (4, 4), (4, 6)]),
]


def game_front(count, code, pastel, border):
    def draw(w, h):
        s = 452
        cw, ch = 190, 187
        spread = {2: [-10, 10], 3: [-16, 0, 16], 4: [-21, -7, 7, 21]}[count]
        step = {2: 78, 3: 64, 4: 52}[count]
        body = tile_frame(s, pastel, border)
        for i, angle in enumerate(spread):
            dx = (i - (count - 1) / 2) * step
            body += group(game_card(cw, ch, code, border, f"g{i}", "the games' tiles", angle),
                          (s - cw) / 2 + dx, 122 + abs(angle) * 1.2)
        return document(s, s, body)
    return draw


def star_row(cx, y, n, size, tag):
    gap = size * 0.12
    x0 = cx - (n * size + (n - 1) * gap) / 2
    return "".join(emoji("2B50", f"{tag}{i}", x0 + i * (size + gap), y, size, size, "the game tiles' backs")
                   for i in range(n))


def game_back(levels, pastel, border):
    """Four quarters, one per level: its grid of little card backs and its stars."""
    def draw(w, h):
        s = 452
        body = rounded(0, 0, s, s, 44, pastel)
        q = (s - 3 * 12) / 2
        for level, (rows, cols) in enumerate(levels):
            qx = 12 + (level % 2) * (q + 12)
            qy = 12 + (level // 2) * (q + 12)
            body += rounded(qx, qy, q, q, 30, WHITE, border, 5)
            area_w, area_h = q - 36, q - 78
            cell = min(area_w / cols, area_h / rows)
            gx = qx + (q - cell * cols) / 2
            gy = qy + 20 + (area_h - cell * rows) / 2
            for r in range(rows):
                for c in range(cols):
                    body += rounded(gx + c * cell + cell * 0.08, gy + r * cell + cell * 0.08,
                                    cell * 0.84, cell * 0.84, cell * 0.2, "#7DB8EA", BLUE, cell * 0.08)
            body += star_row(qx + q / 2, qy + q - 50, level + 1, 34, f"s{level}-")
        return document(s, s, body)
    return draw


def set_backflip(left_caption, right_caption, letters):
    """A set tile's back: cards on the left half, the alphabet on the right, two plates apart."""
    def draw(w, h, kinds):
        s = 452
        half = (s - 3 * 12) / 2
        body = ""
        for i, (pastel, border) in enumerate([(PASTELS[0], BORDERS[0]), (PASTELS[1], BORDERS[1])]):
            x = 12 + i * (half + 12)
            body += rounded(x, 12, half, s - 24, 34, pastel)
            body += rounded(x + 10, 22, half - 20, s - 44, 26, WHITE, border, 5)
        # Left: cards with the bear, as the viewer shows them.
        cw, ch = 172, 129
        cx, cy = 12 + (half - cw) / 2, 118
        for angle, pastel, border in ((-8, PASTELS[2], BORDERS[2]), (0, PASTELS[5], BORDERS[5])):
            card = (rounded(0, 0, cw, ch, 15, pastel) + rounded(5, 5, cw - 10, ch - 10, 12, WHITE, border, 3))
            body += group(card, cx, cy, rotate=angle, cx=cw / 2, cy=ch / 2)
        body += emoji("1F43B", "b", cx + cw - 96, cy + 14, 88, 88, "the set tiles' backs", tight=False)
        first = letters[0]
        body += text_el(cx + 14, cy + 58, 46, esc(first + first.lower()), KIND_COLOURS[kinds[first]], "start")
        # Right: three letters of the alphabet.
        rx = 24 + half
        for i, letter in enumerate(letters):
            body += text_el(rx + half / 2 + (i - 1) * 52, 216, 80, esc(letter), KIND_COLOURS[kinds[letter]])
        for i, caption in enumerate((left_caption, right_caption)):
            size = fit_size(caption, 44, half - 40)
            body += text_el(12 + i * (half + 12) + half / 2, 340, size, esc(caption), INK)
        return document(s, s, body)
    return draw


def neutral_cover(pastel, border):
    """A stack of cards: the cover of a downloadable set until its own arrives."""
    def draw(w, h):
        s = 452
        body = tile_frame(s, pastel, border)
        cw, ch = 260, 195
        for i, angle in enumerate((-9, 5, 0)):
            x, y = (s - cw) / 2 + (i - 1) * 10, 130 - i * 6
            card = rounded(0, 0, cw, ch, 22, WHITE, border, 6)
            if i == 2:
                card += (f'<clipPath id="v"><rect x="22" y="22" width="{cw - 44}" height="{ch - 44}" rx="12"/></clipPath>'
                         f'<g clip-path="url(#v)"><rect width="{cw}" height="{ch}" fill="#CFE9FF"/>'
                         f'<circle cx="{cw - 70}" cy="62" r="20" fill="#FFE07A"/>'
                         f'<path d="M0 {ch - 30} Q70 {ch - 110} 140 {ch - 50} T{cw} {ch - 70} V{ch} H0 Z" fill="#93CF73"/>'
                         f'</g>')
            body += group(card, x, y, rotate=angle, cx=cw / 2, cy=ch / 2)
        return document(s, s, body)
    return draw


def menu_plate(kind):
    """A stretchable plate of a column of menu buttons: top, middle or bottom."""
    def draw(w, h):
        line = 2
        r = 14
        top_r = r if kind == "top" else 0
        bottom_r = r if kind == "bottom" else 0
        x0, y0, x1, y1 = line / 2, line / 2, w - line / 2, h - line / 2
        d = (f"M{x0} {y0 + top_r} Q{x0} {y0} {x0 + top_r} {y0} H{x1 - top_r} Q{x1} {y0} {x1} {y0 + top_r} "
             f"V{y1 - bottom_r} Q{x1} {y1} {x1 - bottom_r} {y1} H{x0 + bottom_r} Q{x0} {y1} {x0} {y1 - bottom_r} Z")
        body = f'<path d="{d}" fill="#FFFFFF" fill-opacity="0.94" stroke="#7DB8EA" stroke-width="{line}"/>'
        if kind != "top":
            body += f'<path d="M{x0 + 8} {y0} H{x1 - 8}" stroke="#CFE9FF" stroke-width="{line}"/>'
        return document(w, h, body)
    return draw


def pill_half(side, end, hi=False, segment=False):
    """Halves of the about screen's link buttons and the segment backgrounds."""
    def draw(w, h):
        line = 1
        if segment:
            top, bottom = ("#5FA2E8", BLUE) if hi else ("#FBFCFD", "#E3E8EE")
            edge = "#1A57AB" if hi else "#A9B3BE"
            r = 8
        else:
            top, bottom, edge, r = "#FFFFFF", "#EDF2F7", "#ABABAB", h / 2 - 1
        x0, y0, x1, y1 = 0, line / 2 + 0.5, w, h - line / 2 - 0.5
        grad = linear("g", [(0, top), (1, bottom)])
        if end == "edge" and side == "left":
            x0 = line / 2 + 0.5
            d = f"M{x1} {y0} H{x0 + r} A{r} {r} 0 0 0 {x0} {y0 + r} V{y1 - r} A{r} {r} 0 0 0 {x0 + r} {y1} H{x1}"
        elif end == "edge":
            x1 = w - line / 2 - 0.5
            d = f"M{x0} {y0} H{x1 - r} A{r} {r} 0 0 1 {x1} {y0 + r} V{y1 - r} A{r} {r} 0 0 1 {x1 - r} {y1} H{x0}"
        else:
            d = f"M{x0} {y0} H{x1} M{x0} {y1} H{x1}"
        fill_d = d if end == "edge" else f"M{x0} {y0} H{x1} V{y1} H{x0} Z"
        body = (f'<defs>{grad}</defs><path d="{fill_d}" fill="url(#g)"/>'
                f'<path d="{d}" fill="none" stroke="{edge}" stroke-width="{line}"/>')
        # A divider where a button or segment follows another.
        if (end == "stop" and side == "left") or (segment and side == "right"):
            inset = 0 if segment else 9
            body += (f'<path d="M{line / 2 + 0.5} {y0 + inset} V{y1 - inset}" stroke="{edge}" '
                     f'stroke-width="{line}"/>')
        return document(w, h, body)
    return draw


def flag(code):
    def draw(w, h):
        # The flag's field in the picture is 62x38 at (5, 17); its middle 57x38 is 3:2. Its colours
        # are cropped to that, and the outline drawn round the crop.
        view = (7.5, 17, 57, 38)
        EMOJI_USES.setdefault(code, set()).add("the language flags")
        colour = re.search(r'<g id="color">(.*?)</g>\s*<g id="line">', emoji_source(code), re.S).group(1)
        body = (f'<svg width="{w}" height="{h}" viewBox="{view[0]} {view[1]} {view[2]} {view[3]}" '
                f'preserveAspectRatio="none">{colour}</svg>'
                f'<rect x="0.75" y="0.75" width="{w - 1.5}" height="{h - 1.5}" rx="1.5" fill="none" '
                f'stroke="#000" stroke-width="1.5"/>')
        return document(w, h, body)
    return draw


# ---------------------------------------------------------------- figures and icons

def fitted(code, use):
    """The OpenMoji picture alone, filling the picture."""
    return lambda w, h: document(w, h, emoji(code, "e", 0, 0, w, h, use))


def rocket(w, h):
    """The rocket points up and to the right as the figure flies, 3 across for 4 up on a tablet and
    at 45 degrees on a phone; its tail at the bottom left, where the puffs start."""
    k = w / 100
    turn = -8 if w >= 100 else 0
    body = group(emoji("1F680", "e", 4 * k, 54 * k, 92 * k, 92 * k, "the rocket figure"),
                 rotate=turn, cx=50 * k, cy=100 * k)
    return document(w, h, body)


def yacht(w, h):
    """The sailing boat at the bottom of its picture, its water fading out round the hull so that it
    sails over whatever the background shows."""
    x0, y0, x1, y1 = EMOJI_EXTENT["26F5"]
    scale = h / (y1 - y0 + 2)
    bx = (w - (x1 - x0 + 2) * scale) / 2

    def at(u, v):  # a point of OpenMoji's 72x72 drawing, in the picture
        return bx + (u - x0 + 1) * scale, (v - y0 + 1) * scale

    sx, sy = at(0, 0)
    hx, hy = at(16, 39)  # the hull with its outline: 16..58 across, 39..49 down
    cx, cy = at(36.3, 47)
    mask = (f'<mask id="m"><radialGradient id="g"><stop offset="0.5" stop-color="#fff"/>'
            f'<stop offset="1" stop-color="#000"/></radialGradient>'
            f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="{30 * scale:.1f}" ry="{13 * scale:.1f}" fill="url(#g)"/>'
            f'<rect width="{w:g}" height="{hy:.1f}" fill="#fff"/>'
            f'<rect x="{hx:.1f}" y="{hy:.1f}" width="{42 * scale:.1f}" height="{10 * scale:.1f}" fill="#fff"/></mask>')
    body = mask + f'<g mask="url(#m)">{emoji("26F5", "e", bx, 0, w - 2 * bx, h, "the sailing boat figure")}</g>'
    return document(w, h, body)


def coon(w, h):
    """The raccoon at the top of its picture, head raised: the part that peeks up from the bottom
    edge is its head and back; the rest stays below the edge."""
    k = w / 250
    body = group(emoji("1F99D", "e", 14 * k, 26 * k, 236 * k, 154 * k, "the raccoon figure", margin=0.5),
                 rotate=-16, cx=140 * k, cy=100 * k)
    return document(w, h, body)


def badge(cx, cy, r, fill, sign):
    return (f'<circle cx="{cx:g}" cy="{cy:g}" r="{r:g}" fill="{fill}" stroke="#000" stroke-width="{r * 0.18:g}"/>'
            + f'<path d="{sign}" fill="none" stroke="#000" stroke-width="{r * 0.26:g}" stroke-linecap="round" '
              f'stroke-linejoin="round"/>')


def bonus_time(w, h):
    """A stopwatch with a plus."""
    s = w / 50
    body = emoji("23F1", "e", 0, 0, 42 * s, 42 * s, "the time bonus icon")
    body += badge(37 * s, 37 * s, 11 * s, OM_GREEN,
                  f"M{37 * s - 6 * s:g} {37 * s:g} H{37 * s + 6 * s:g} M{37 * s:g} {37 * s - 6 * s:g} V{37 * s + 6 * s:g}")
    return document(w, h, body)


def total(w, h):
    """A sum sign in a circle, drawn like OpenMoji's signs."""
    s = w / 50
    c = 25 * s
    body = (f'<circle cx="{c:g}" cy="{c:g}" r="{22 * s:g}" fill="{OM_LIGHT_BLUE}" stroke="#000" '
            f'stroke-width="{2.6 * s:g}"/>'
            f'<path d="M{34 * s:g} {14 * s:g} H{16 * s:g} L{27 * s:g} {25 * s:g} L{16 * s:g} {36 * s:g} H{34 * s:g}" '
            f'fill="none" stroke="#000" stroke-width="{4 * s:g}" stroke-linecap="round" stroke-linejoin="round"/>')
    return document(w, h, body)


def victory_title(w, h):
    """A trophy between stars; no lettering, the panel's caption says the words."""
    k = w / 200
    body = emoji("1F3C6", "t", 64 * k, 2 * k, 72 * k, 86 * k, "the victory panel's title")
    body += emoji("2B50", "a", 22 * k, 24 * k, 40 * k, 40 * k, "the victory panel's title")
    body += emoji("2B50", "b", 138 * k, 24 * k, 40 * k, 40 * k, "the victory panel's title")
    body += emoji("2B50", "c", 0, 50 * k, 24 * k, 24 * k, "the victory panel's title")
    body += emoji("2B50", "d", 176 * k, 50 * k, 24 * k, 24 * k, "the victory panel's title")
    return document(w, h, body)


def victory_panel(w, h):
    k = w / 520
    body = (rounded(2 * k, 2 * k, w - 4 * k, h - 4 * k, 44 * k, PASTELS[0])
            + rounded(14 * k, 14 * k, w - 28 * k, h - 28 * k, 34 * k, WHITE, BORDERS[0], 6 * k))
    return document(w, h, body)


def score_bar(w, h):
    """The plate under the games' clock and score."""
    line = h * 0.06
    body = rounded(line / 2 + 0.5, line / 2 + 0.5, w - line - 1, h - line - 1, (h - line) / 2,
                   WHITE, "#7DB8EA", line, ' fill-opacity="0.92"')
    return document(w, h, body)


def popup_background(w, h):
    """The share buttons' panel, with its pointer down to the toggle button."""
    k = w / 90
    line = 1.5 * k
    bottom = h - 14 * k
    r = 14 * k
    x0, x1, y0 = line, w - line, line
    cx = w / 2
    d = (f"M{x0 + r:g} {y0:g} H{x1 - r:g} Q{x1:g} {y0:g} {x1:g} {y0 + r:g} V{bottom - r:g} "
         f"Q{x1:g} {bottom:g} {x1 - r:g} {bottom:g} H{cx + 11 * k:g} L{cx:g} {h - line:g} L{cx - 11 * k:g} {bottom:g} "
         f"H{x0 + r:g} Q{x0:g} {bottom:g} {x0:g} {bottom - r:g} V{y0 + r:g} Q{x0:g} {y0:g} {x0 + r:g} {y0:g} Z")
    body = (f'<path d="{d}" fill="#FFFFFF" fill-opacity="0.95" stroke="#7DB8EA" stroke-width="{line:g}" '
            f'stroke-linejoin="round"/>')
    return document(w, h, body)


def dot(fill, opacity):
    return lambda w, h: document(w, h, f'<circle cx="{w / 2:g}" cy="{h / 2:g}" r="{w / 2 - 0.3:g}" '
                                       f'fill="{fill}" fill-opacity="{opacity}"/>')


def five_stars(w, h):
    return document(w, h, "".join(emoji("2B50", f"s{i}", i * h, 0, h, h, "the five-star picture")
                                  for i in range(5)))


def avatar_frame(w, h):
    c = w / 2
    return document(w, h, f'<circle cx="{c:g}" cy="{c:g}" r="{c - 2:g}" fill="#FFFFFF" stroke="#7DB8EA" '
                          f'stroke-width="3"/>')


def avatar(w, h):
    """A neutral figure inside the round frame."""
    c = w / 2
    body = (f'<clipPath id="c"><circle cx="{c:g}" cy="{c:g}" r="{c - 4:g}"/></clipPath>'
            f'<g clip-path="url(#c)" fill="#AAB8C6"><circle cx="{c:g}" cy="{c - 5:g}" r="{w * 0.18:g}"/>'
            f'<ellipse cx="{c:g}" cy="{w - 6:g}" rx="{w * 0.32:g}" ry="{w * 0.22:g}"/></g>')
    return document(w, h, body)


# ---------------------------------------------------------------- the table

@dataclass
class Picture:
    name: str    # the bundle name the look-up starts from
    files: list  # (file in resources/, design width and height in points, pixel scale)
    draw: object  # draw(width, height) -> SVG in points


def device_files(name, tablet, phone, draw):
    """Tablet "~ipad", phone "~iphone" and the phone's "@2x~iphone": the look-up picks by device."""
    return Picture(name, [(f"{name}~ipad.png", tablet, 1), (f"{name}~iphone.png", phone, 1),
                          (f"{name}@2x~iphone.png", phone, 2)], draw)


def any_device(name, size, draw):
    """One size in points on every device: "NAME.png" and "NAME@2x.png"."""
    return Picture(name, [(f"{name}.png", size, 1), (f"{name}@2x.png", size, 2)], draw)


def exact(file, size, draw):
    return Picture(file, [(file, size, 1)], draw)


def with_kinds(draw, kinds):
    return lambda w, h: draw(w, h, kinds)


def pictures(kinds):
    """Every picture of the screens. `kinds` maps each letter to vowel, consonant or sign."""
    backgrounds = [sky_scene, meadow_scene, seaside_scene, evening_scene]
    out = [device_files(f"backgrounds/background{n}", (1024, 768), (480, 320), scene)
           for n, scene in enumerate(backgrounds, start=1)]
    out.append(device_files("tableBg", (1024, 768), (480, 320), paper))

    # Card viewing.
    out += [any_device("forward_arrow", (44, 44), icon("next")),
            any_device("back_arrow", (44, 44), icon("prev"))]
    out += [any_device(f"{name}_on", (36, 36), icon(name)) for name in ("mic", "stop", "play", "clean")]
    out += [exact(f"{name}~ipad.png", (98, 77), icon(name)) for name in ("back", "settings", "ulitka", "sound")]

    # Memory games.
    out += [any_device("animal_background", (114, 112), card_back),
            any_device("letter-background", (140, 100), letter_back),
            device_files("restart_button", (98, 78), (48, 39), plate_button(GREEN, circling_arrows())),
            device_files("bar", (170, 80), (100, 44), score_bar),
            device_files("victory_clock", (50, 50), (24, 24), fitted("23F0", "the games' clock icon")),
            device_files("victory_star_icon", (50, 50), (24, 24), fitted("2B50", "the games' score icon")),
            device_files("victory/panel", (520, 420), (260, 210), victory_panel),
            device_files("victory/title", (200, 90), (100, 45), victory_title),
            device_files("victory/bonus_time", (50, 50), (24, 24), bonus_time),
            device_files("victory/total", (50, 50), (24, 24), total),
            device_files("victory/record", (50, 50), (24, 24), fitted("1F3C6", "the record icon"))]

    # Main menu and settings.
    ru_logo = logo(["Азбука-", "карточки"], False)
    en_logo = logo(["Alphabet", "Cards"], False)
    out += [device_files("main_menu/logo", (680, 280), (318, 131), with_kinds(ru_logo, kinds)),
            device_files("main_menu/logo_eng", (680, 280), (318, 131), with_kinds(en_logo, kinds)),
            device_files("main_menu/start", (300, 110), (150, 55), text_plate(GREEN, "Начать")),
            device_files("main_menu/start-eng", (300, 110), (150, 55), text_plate(GREEN, "Start")),
            device_files("main_menu/settings", (121, 121), (57, 57), icon("settings")),
            device_files("main_menu/back", (151, 121), (71, 57), plate_button(ORANGE, ARROW_LEFT)),
            any_device("popup_button/popup_button", (50, 50), icon("share")),
            any_device("popup_button/popup_background_3", (90, 180), popup_background)]
    for name, caption, colour in (("facebook", "Facebook", "#3D6AB3"), ("vkontakte", "ВКонтакте", "#4F82BD"),
                                  ("twitter", "Twitter", "#3C9BD8")):
        out.append(any_device(f"main_menu/{name}", (70, 26), text_plate(colour, caption, 0.62)))
    for language, left, right, letters in (("ru", "Карточки", "Азбука", "АБВ"),
                                           ("en", "Cards", "Alphabet", "ABC")):
        out.append(device_files(f"SetBackflip-{language}", (452, 452), (200, 200),
                                with_kinds(set_backflip(left, right, letters), kinds)))
    for name, count, code, pastel, border, levels in GAMES:
        out.append(device_files(name, (452, 452), (200, 200), game_front(count, code, pastel, border)))
        out.append(device_files(f"{name}_back", (452, 452), (200, 200), game_back(levels, pastel, border)))
    out += [device_files("animals/shopImageen", (452, 452), (200, 200), neutral_cover(PASTELS[1], BORDERS[1])),
            device_files("animals/shopImagephoto", (452, 452), (200, 200), neutral_cover(PASTELS[6], BORDERS[6]))]
    out += [any_device("shop/page_indicator_checked", (6, 6), dot(BLUE, 1)),
            any_device("shop/page_indicator_unchecked", (6, 6), dot(BLUE, 0.3))]
    out += [device_files("animation/ball", (80, 80), (40, 40), fitted("26BD", "the ball figure")),
            device_files("animation/balloon", (120, 170), (60, 85), fitted("1F388", "the balloon figure")),
            device_files("animation/rocket", (100, 150), (50, 75), rocket),
            any_device("animation/cloud", (50, 50), fitted("2601", "the rocket's puffs of smoke")),
            device_files("animation/coon", (250, 362), (126, 182), coon),
            device_files("animation/yacht", (550, 370), (276, 178), yacht)]
    out += [any_device(f"main_menu/{kind}_button", (60, 40), menu_plate(kind)) for kind in ("top", "middle", "bottom")]
    out += [any_device(f"flag{n}", (48, 32), flag(code))
            for n, code in enumerate(("1F1F7-1F1FA", "1F1EC-1F1E7", "1F1FA-1F1F8"))]
    out.append(any_device("5stars", (100, 20), five_stars))
    white_ru = logo(["Азбука-", "карточки"], True)
    white_en = logo(["Alphabet", "Cards"], True)
    for name, draw in (("logo_rus", white_ru), ("logo_eng", white_en)):
        out.append(Picture(name, [(f"{name}.png", (320, 130), 1), (f"{name}~ipad.png", (640, 260), 1)],
                           with_kinds(draw, kinds)))

    # Information, feedback and sharing.
    for side in ("left", "right"):
        for end in ("edge", "stop"):
            out.append(any_device(f"about_button_{side}_{end}", (30, 50), pill_half(side, end)))
    for part, side, end in (("left", "left", "edge"), ("center", "left", "stop"), ("right", "right", "edge")):
        out.append(any_device(f"cell_segment_{part}", (30, 44), pill_half(side, end, False, True)))
        out.append(any_device(f"cell_segment_{part}_hi", (30, 44), pill_half(side, end, True, True)))
    out += [any_device("developers/avatar_bg", (44, 44), avatar_frame),
            any_device("developers/avatar", (44, 44), avatar)]
    return out
