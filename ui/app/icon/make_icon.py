#!/usr/bin/env python3
"""Draws the program's icon, a sheet of text with a pencil, 32 x 32 in the
16 classic VGA colours, and writes it as ../../dialogs/skrivolt.xpm (compiled into the
program), skrivolt.png (32 x 32) and skrivolt-<size>.png for the desktop's
other sizes, and skrivolt.svg, the same pixels as squares for any size."""
import pathlib
import struct
import zlib

SIZE = 32
# The sizes the desktop looks for beside 32 x 32.
OTHER_SIZES = (16, 22, 24, 48, 64, 128, 256)
PALETTE = {
    ".": None,  # transparent
    "k": (0x00, 0x00, 0x00), "r": (0x80, 0x00, 0x00), "g": (0x00, 0x80, 0x00),
    "o": (0x80, 0x80, 0x00), "n": (0x00, 0x00, 0x80), "p": (0x80, 0x00, 0x80),
    "t": (0x00, 0x80, 0x80), "s": (0xC0, 0xC0, 0xC0), "d": (0x80, 0x80, 0x80),
    "R": (0xFF, 0x00, 0x00), "G": (0x00, 0xFF, 0x00), "Y": (0xFF, 0xFF, 0x00),
    "B": (0x00, 0x00, 0xFF), "M": (0xFF, 0x00, 0xFF), "C": (0x00, 0xFF, 0xFF),
    "w": (0xFF, 0xFF, 0xFF),
}


def draw():
    img = [["."] * SIZE for _ in range(SIZE)]

    # The sheet, with its top right corner folded over, and a drop shadow.
    left, top, right, bottom, fold = 3, 1, 22, 29, 6
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            if x - (right - fold) <= y - top:
                img[y + 1][x + 1] = "d"
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            if x - (right - fold) > y - top:
                continue
            edge = x in (left, right) or y in (top, bottom) or x - (right - fold) == y - top
            img[y][x] = "k" if edge else "w"
    for i in range(fold):
        for x in range(right - fold, right - fold + i + 1):
            img[top + i][x] = "s" if img[top + i][x] == "w" else img[top + i][x]
    for i in range(fold + 1):
        img[top + fold][right - fold + i] = "k"
        img[top + i][right - fold] = "k"

    # A red heading and lines of blue text.
    for x in range(6, 13):
        img[5][x] = "R"
        img[6][x] = "r"
    for y, end in ((10, 19), (13, 17), (16, 20), (19, 15), (22, 19), (25, 13)):
        for x in range(6, end + 1):
            img[y][x] = "n" if x % 4 else "w"

    # The pencil, lying from the top right down to the lower middle.
    pencil = {}
    axis = 34  # the pencil's centre line is x + y == axis
    for y in range(SIZE):
        for x in range(SIZE):
            along = y - x  # grows towards the tip
            across = x + y - axis
            if along < -22 or along > 14:
                continue
            half = 2 if along <= 6 else (14 - along) / 4
            if abs(across) > half:
                continue
            if along <= -19:
                colour = "R" if across < 1 else "r"
            elif along <= -16:
                colour = "s" if across < 1 else "d"
            elif along <= 6:
                colour = "Y" if across < 1 else "o"
            elif along <= 11:
                colour = "w" if across < 1 else "s"
            else:
                colour = "k"
            pencil[(x, y)] = colour
    for (x, y) in list(pencil):
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            nx, ny = x + dx, y + dy
            if 0 <= nx < SIZE and 0 <= ny < SIZE and (nx, ny) not in pencil:
                img[ny][nx] = "k"
    for (x, y), colour in pencil.items():
        img[y][x] = colour
    return ["".join(row) for row in img]


def write_xpm(rows, path):
    used = sorted({ch for row in rows for ch in row})
    lines = ["/* XPM */", "static const char* const skrivolt_xpm[] = {",
             f'"{SIZE} {SIZE} {len(used)} 1",']
    for ch in used:
        rgb = PALETTE[ch]
        colour = "None" if rgb is None else "#%02X%02X%02X" % rgb
        lines.append(f'"{ch} c {colour}",')
    lines += [f'"{row}",' for row in rows]
    lines[-1] = lines[-1].rstrip(",")
    lines.append("};")
    path.write_text("\n".join(lines) + "\n")


def rgba(ch):
    rgb = PALETTE[ch]
    return (0, 0, 0, 0) if rgb is None else rgb + (255,)


def scaled(rows, size):
    """The image as RGBA rows of `size` pixels: whole multiples repeat each
    pixel, other sizes average the area each new pixel covers (weighted by
    opacity, so that transparent pixels lend no colour)."""
    if size % SIZE == 0:
        factor = size // SIZE
        return [[rgba(rows[y // factor][x // factor]) for x in range(size)] for y in range(size)]
    step = SIZE / size
    result = []
    for ty in range(size):
        line = []
        for tx in range(size):
            total = [0.0, 0.0, 0.0, 0.0]
            y0, y1, x0, x1 = ty * step, (ty + 1) * step, tx * step, (tx + 1) * step
            for sy in range(int(y0), min(SIZE, int(y1 + 0.999999))):
                wy = min(y1, sy + 1) - max(y0, sy)
                for sx in range(int(x0), min(SIZE, int(x1 + 0.999999))):
                    w = wy * (min(x1, sx + 1) - max(x0, sx))
                    r, g, b, a = rgba(rows[sy][sx])
                    total[0] += r * a * w
                    total[1] += g * a * w
                    total[2] += b * a * w
                    total[3] += a * w
            area = step * step
            alpha = total[3] / area
            if total[3] == 0:
                line.append((0, 0, 0, 0))
            else:
                line.append(tuple(round(total[i] / total[3]) for i in range(3)) + (round(alpha),))
        result.append(line)
    return result


def write_png(rows, path, size=SIZE):
    raw = b""
    for row in scaled(rows, size):
        raw += b"\0"
        for pixel in row:
            raw += bytes(pixel)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    path.write_bytes(png)


def write_svg(rows, path):
    """Each run of equal pixels in a row as one rectangle, drawn without
    smoothing so the squares stay sharp at any size."""
    rects = []
    for y, row in enumerate(rows):
        x = 0
        while x < SIZE:
            ch = row[x]
            end = x
            while end < SIZE and row[end] == ch:
                end += 1
            if PALETTE[ch] is not None:
                rects.append(f'  <rect x="{x}" y="{y}" width="{end - x}" height="1" '
                             f'fill="#%02X%02X%02X"/>' % PALETTE[ch])
            x = end
    path.write_text(
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
        f'viewBox="0 0 {SIZE} {SIZE}" shape-rendering="crispEdges">\n'
        + "\n".join(rects) + "\n</svg>\n")


if __name__ == "__main__":
    here = pathlib.Path(__file__).resolve().parent
    image = draw()
    write_xpm(image, here.parent.parent / "dialogs" / "skrivolt.xpm")
    write_png(image, here / "skrivolt.png")
    for size in OTHER_SIZES:
        write_png(image, here / f"skrivolt-{size}.png", size)
    write_svg(image, here / "skrivolt.svg")
