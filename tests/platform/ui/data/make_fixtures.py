#!/usr/bin/env python3
"""Writes the small picture fixtures of the UI tests (run once; the outputs are committed)."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def png(path, width, height, rgba):
    raw = b"".join(b"\x00" + bytes(rgba) * width for _ in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def grey_jpeg(path):
    # One 8x8 grey block (value 160): quantisation 1, one-code Huffman tables, DC 256, then end of block.
    out = b"\xff\xd8"
    out += b"\xff\xdb\x00\x43\x00" + b"\x01" * 64
    out += b"\xff\xc0\x00\x0b\x08\x00\x08\x00\x08\x01\x01\x11\x00"
    out += b"\xff\xc4\x00\x14\x00" + b"\x01" + b"\x00" * 15 + b"\x09"
    out += b"\xff\xc4\x00\x14\x10" + b"\x01" + b"\x00" * 15 + b"\x00"
    out += b"\xff\xda\x00\x08\x01\x01\x00\x00\x3f\x00"
    out += b"\x40\x1f"  # 0 | 100000000 | 0, padded with ones
    out += b"\xff\xd9"
    with open(path, "wb") as f:
        f.write(out)


red = (255, 0, 0, 255)
png(os.path.join(HERE, "bundle/pic.png"), 2, 1, red)
png(os.path.join(HERE, "bundle/pic~ipad.png"), 3, 1, red)
png(os.path.join(HERE, "bundle/pic@2x.png"), 4, 2, red)
png(os.path.join(HERE, "bundle/pic@2x~ipad.png"), 6, 2, red)
png(os.path.join(HERE, "bundle/menu/only.png"), 1, 1, red)
png(os.path.join(HERE, "bundle/swatch/green.png"), 4, 4, (0, 255, 0, 255))
png(os.path.join(HERE, "bundle/swatch/blue.png"), 4, 4, (0, 0, 255, 255))
png(os.path.join(HERE, "card@2x.png"), 8, 4, (0, 0, 255, 255))
grey_jpeg(os.path.join(HERE, "grey.jpg"))
with open(os.path.join(HERE, "broken.png"), "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\nnot really")
