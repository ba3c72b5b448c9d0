#!/usr/bin/env python3
"""Draws a contact sheet of levels' starting views: one row per chapter, one picture per level.

Each picture is the game's own headless screenshot of the level after a few seconds
(`tolvane --headless --level C:L --seconds 4 --size 270x480 --screenshot FILE`), shown at half
size. Only the standard library is used: the PNG files are read and written here.

    tools/screenshots/contact_sheet.py --game build/release/bin/tolvane --chapters 4-6 \\
        --out docs/screenshots/levels-chapters-4-6.png
"""

import argparse
import concurrent.futures
import json
import os
import pathlib
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
SIZE = (270, 480)


def read_png(path):
    """Returns (width, height, rows of RGB bytes) of an 8-bit RGB or RGBA PNG without interlace."""
    data = pathlib.Path(path).read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError(f"{path}: no header")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA pictures without interlace are read")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 0xFF
        elif kind == 2:
            line = bytearray((a + b) & 0xFF for a, b in zip(line, previous))
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = previous[i]
                c = previous[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        elif kind != 0:
            raise ValueError(f"{path}: unknown row filter {kind}")
        previous = line
        if channels == 4:
            line = bytearray(v for i, v in enumerate(line) if i % 4 != 3)
        rows.append(line)
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    pathlib.Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                                   chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def half(width, height, rows):
    """The picture at half size, each pixel the mean of four."""
    out = []
    for y in range(0, height - 1, 2):
        top, bottom = rows[y], rows[y + 1]
        line = bytearray()
        for x in range(0, width - 1, 2):
            i = x * 3
            for c in range(3):
                line.append((top[i + c] + top[i + 3 + c] + bottom[i + c] + bottom[i + 3 + c] + 2) // 4)
        out.append(line)
    return width // 2, height // 2, out


def shoot(game, content, chapter, level, folder):
    shot = pathlib.Path(folder) / f"c{chapter}-l{level}.png"
    data = pathlib.Path(folder) / f"data-{chapter}-{level}"
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    subprocess.run([game, "--headless", "--level", f"{chapter}:{level}", "--seconds", "4", "--size",
                    f"{SIZE[0]}x{SIZE[1]}", "--screenshot", str(shot), "--data-dir", str(data),
                    "--content-dir", str(content)],
                   check=True, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return half(*read_png(shot))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=str(ROOT / "build/release/bin/tolvane"))
    parser.add_argument("--content", default=str(ROOT / "content"))
    parser.add_argument("--chapters", required=True, help="first-last, counted from 1 (e.g. 4-6)")
    parser.add_argument("--out", required=True)
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()

    first, _, last = args.chapters.partition("-")
    chapters = list(range(int(first) - 1, int(last or first)))
    catalogue = json.loads((pathlib.Path(args.content) / "levels/catalogue.json").read_text())
    counts = [len(catalogue["chapters"][c]["levels"]) for c in chapters]
    columns = max(counts)
    cell_w, cell_h = SIZE[0] // 2, SIZE[1] // 2
    sheet = [bytearray(columns * cell_w * 3) for _ in range(len(chapters) * cell_h)]

    with tempfile.TemporaryDirectory() as folder, concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        jobs = {(row, level): pool.submit(shoot, args.game, args.content, chapter, level, folder)
                for row, chapter in enumerate(chapters) for level in range(counts[row])}
        for (row, level), job in jobs.items():
            width, height, pixels = job.result()
            for y in range(min(height, cell_h)):
                target = sheet[row * cell_h + y]
                start = level * cell_w * 3
                target[start:start + width * 3] = pixels[y][:cell_w * 3]
    write_png(args.out, columns * cell_w, len(chapters) * cell_h, sheet)
    print(f"wrote {args.out}: chapters {args.chapters}, {sum(counts)} levels")


if __name__ == "__main__":
    sys.exit(main())
