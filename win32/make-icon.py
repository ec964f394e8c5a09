#!/usr/bin/env python3
"""Packs PNG images of the program's icon into one Windows .ico (each entry a PNG, which
Windows Vista and later read), smallest first.
Usage: make-icon.py out.ico 16.png 24.png ... 256.png

win32/mexico.ico was made from data/ru.shuttle.Mexico.svg, the Linux icon's artwork, with the
Qt window's build tool: for each size, `build/window/render_icon data/ru.shuttle.Mexico.svg
SIZE.png SIZE` (QT_QPA_PLATFORM=offscreen), then this script."""
import struct
import sys

out, *pngs = sys.argv[1:]
images = [open(name, "rb").read() for name in pngs]
header = struct.pack("<HHH", 0, 1, len(images))
offset = 6 + 16 * len(images)
entries = b""
for data in images:
    width, height = struct.unpack(">II", data[16:24])  # from the PNG's IHDR
    entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
with open(out, "wb") as ico:
    ico.write(header + entries + b"".join(images))
