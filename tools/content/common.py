"""What the content tool's stages share: paths, the palette, PT Sans metrics, the OpenMoji pictures,
SVG building, rendering to reduced PNGs, and the CAF clean-up."""

import functools
import json
import os
import plistlib
import re
import struct
import subprocess
import sys
import tempfile
import unicodedata

from fontTools.ttLib import TTFont

TOOL_DIR = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(TOOL_DIR, "..", ".."))
RESOURCES = os.path.join(REPO, "resources")
OPENMOJI_VERSION = "17.0.0"
OPENMOJI = os.path.join(TOOL_DIR, ".cache", f"openmoji-{OPENMOJI_VERSION}", "package")
FONT_DIR = "/usr/share/fonts/truetype/paratype"
FONT_FILE = os.path.join(FONT_DIR, "PTS75F.ttf")  # PT Sans Bold
FONT_FAMILY = "PT Sans"

# The cards' palette: letters by kind, the frames' pastels and borders, the ink of words.
KIND_COLOURS = {"vowel": "#D8323C", "consonant": "#1E66C8", "sign": "#7A55B5"}
PASTELS = ["#FFE7A3", "#CFE9FF", "#D8F3C4", "#FFD7E2", "#E5DAFF", "#FFDDBF", "#C8F0EA", "#F2EDB8"]
BORDERS = ["#F2C14E", "#7DB8EA", "#93CF73", "#F08CA8", "#AD95E8", "#F2A866", "#6FCBBE", "#D3C75A"]
INK = "#2E3440"


def nfc(text):
    return unicodedata.normalize("NFC", text)


def run(args, **kw):
    subprocess.run(args, check=True, **kw)


class Fonts:
    def __init__(self, path=FONT_FILE):
        font = TTFont(path)
        self.cmap = font.getBestCmap()
        self.advances = font["hmtx"].metrics
        self.upm = font["head"].unitsPerEm

    def width(self, text, size):
        units = sum(self.advances[self.cmap[ord(ch)]][0] for ch in text if ord(ch) in self.cmap)
        return units * size / self.upm


@functools.lru_cache(maxsize=None)
def fonts():
    return Fonts()


def fit_size(text, size, width):
    """The largest size, from `size` down in steps of 2, at which the bold text fits `width`."""
    while size > 6 and fonts().width(text, size) > width:
        size -= 2
    return size


@functools.lru_cache(maxsize=None)
def emoji_source(code):
    with open(os.path.join(OPENMOJI, "color", "svg", f"{code}.svg"), encoding="utf-8") as f:
        svg = f.read()
    return re.sub(r"<\?xml[^>]*\?>", "", svg).strip()


def emoji_box(code, tag, x, y, w, h, view=(0, 0, 72, 72), align="xMidYMid meet"):
    """The OpenMoji picture as a nested <svg> showing `view` of its 72x72 drawing in (x, y, w, h),
    with its ids made unique by `tag`."""
    svg = emoji_source(code)
    svg = re.sub(r'\bid="([^"]+)"', lambda m: f'id="{tag}-{m.group(1)}"', svg)
    svg = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{tag}-{m.group(1)})", svg)
    svg = re.sub(r'href="#([^"]+)"', lambda m: f'href="#{tag}-{m.group(1)}"', svg)
    svg = re.sub(r'\sviewBox="[^"]*"', "", svg, count=1)
    vx, vy, vw, vh = view
    return svg.replace("<svg ", f'<svg x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}" '
                                f'viewBox="{vx:g} {vy:g} {vw:g} {vh:g}" preserveAspectRatio="{align}" ', 1)


def emoji_svg(code, x, y, size, tag):
    return emoji_box(code, tag, x, y, size, size)


def document(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width:g}" height="{height:g}" '
            f'viewBox="0 0 {width:g} {height:g}">{body}</svg>')


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def text_el(x, y, size, body, fill=INK, anchor="middle", extra=""):
    return (f'<text x="{x:g}" y="{y:g}" font-family="{FONT_FAMILY}" font-weight="bold" '
            f'font-size="{size:.1f}" fill="{fill}" text-anchor="{anchor}"{extra}>{body}</text>')


def render(svg, out_png, width, height, workdir):
    os.makedirs(os.path.dirname(out_png), exist_ok=True)
    fd, svg_path = tempfile.mkstemp(suffix=".svg", dir=workdir)
    with os.fdopen(fd, "w", encoding="utf-8") as f:
        f.write(svg)
    raw = out_png + ".raw.png"
    run(["rsvg-convert", "-w", str(width), "-h", str(height), "-f", "png", "-o", raw, svg_path])
    os.remove(svg_path)
    # Flat illustrations lose nothing visible in a palette; keep the full picture when they would.
    r = subprocess.run(["pngquant", "--quality=70-98", "--speed=1", "--strip", "--skip-if-larger",
                        "--force", "--output", out_png, raw])
    if r.returncode == 0:
        os.remove(raw)
    elif r.returncode in (98, 99):
        os.replace(raw, out_png)
    else:
        sys.exit(f"pngquant failed on {out_png}")


def write_plist(path, value):
    """An XML property list with sorted keys, so that the same value gives the same bytes."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        plistlib.dump(value, f, fmt=plistlib.FMT_XML, sort_keys=True)


def caf_without_padding(path):
    """Drops the 'free' chunks that the CAF writer reserves; they only cost space."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"caff":
        sys.exit(f"{path}: not a CAF file")
    out = [data[:8]]
    pos = 8
    while pos < len(data):
        kind = data[pos:pos + 4]
        (size,) = struct.unpack(">q", data[pos + 4:pos + 12])
        end = len(data) if size < 0 else pos + 12 + size
        if kind != b"free":
            out.append(data[pos:end])
        pos = end
    with open(path, "wb") as f:
        f.write(b"".join(out))


@functools.lru_cache(maxsize=None)
def openmoji_authors():
    with open(os.path.join(OPENMOJI, "data", "openmoji.json"), encoding="utf-8") as f:
        return {e["hexcode"]: e["openmoji_author"] for e in json.load(f)}
