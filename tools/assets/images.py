"""The game's pictures: the bitmap font, the title picture, the icons and the
background plane's own texture."""

import math

from canvas import Canvas
from noise import Noise

CHARSET = "0123456789@?{}ABCDEFGHIJKLMNOPQRSTUVWXYZ=."

# 5 x 7 glyphs, drawn one pixel bolder into the 8 x 8 cells.
GLYPHS = {
    "0": ".###. #...# #..## #.#.# ##..# #...# .###.",
    "1": "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###.",
    "2": ".###. #...# ....# ...#. ..#.. .#... #####",
    "3": "##### ...#. ..#.. ...#. ....# #...# .###.",
    "4": "...#. ..##. .#.#. #..#. ##### ...#. ...#.",
    "5": "##### #.... ####. ....# ....# #...# .###.",
    "6": "..##. .#... #.... ####. #...# #...# .###.",
    "7": "##### ....# ...#. ..#.. .#... .#... .#...",
    "8": ".###. #...# #...# .###. #...# #...# .###.",
    "9": ".###. #...# #...# .#### ....# ...#. .##..",
    "@": ".###. #...# #.### #.#.# #.### #.... .####",
    "?": ".###. #...# ....# ...#. ..#.. ..... ..#..",
    "{": "...## ..#.. ..#.. .#... ..#.. ..#.. ...##",
    "}": "##... ..#.. ..#.. ...#. ..#.. ..#.. ##...",
    "A": ".###. #...# #...# ##### #...# #...# #...#",
    "B": "####. #...# #...# ####. #...# #...# ####.",
    "C": ".###. #...# #.... #.... #.... #...# .###.",
    "D": "####. #...# #...# #...# #...# #...# ####.",
    "E": "##### #.... #.... ####. #.... #.... #####",
    "F": "##### #.... #.... ####. #.... #.... #....",
    "G": ".###. #...# #.... #.### #...# #...# .####",
    "H": "#...# #...# #...# ##### #...# #...# #...#",
    "I": ".###. ..#.. ..#.. ..#.. ..#.. ..#.. .###.",
    "J": "..### ...#. ...#. ...#. ...#. #..#. .##..",
    "K": "#...# #..#. #.#.. ##... #.#.. #..#. #...#",
    "L": "#.... #.... #.... #.... #.... #.... #####",
    "M": "#...# ##.## #.#.# #.#.# #...# #...# #...#",
    "N": "#...# #...# ##..# #.#.# #..## #...# #...#",
    "O": ".###. #...# #...# #...# #...# #...# .###.",
    "P": "####. #...# #...# ####. #.... #.... #....",
    "Q": ".###. #...# #...# #...# #.#.# #..#. .##.#",
    "R": "####. #...# #...# ####. #.#.. #..#. #...#",
    "S": ".#### #.... #.... .###. ....# ....# ####.",
    "T": "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#..",
    "U": "#...# #...# #...# #...# #...# #...# .###.",
    "V": "#...# #...# #...# #...# #...# .#.#. ..#..",
    "W": "#...# #...# #...# #.#.# #.#.# #.#.# .#.#.",
    "X": "#...# #...# .#.#. ..#.. .#.#. #...# #...#",
    "Y": "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#..",
    "Z": "##### ....# ...#. ..#.. .#... #.... #####",
    "=": "..... ..... ##### ..... ##### ..... .....",
    ".": "..... ..... ..... ..... ..... .##.. .##..",
}


# Letters whose strokes a bolder copy would close up get their own 6-wide form.
WIDE_GLYPHS = {
    "M": "#....# ##..## #.##.# #.##.# #....# #....# #....#",
    "W": "#....# #....# #....# #.##.# #.##.# ##..## #....#",
}


def glyph_bits(char):
    """The 5 x 7 glyph as a set of (x, y) cells."""
    rows = GLYPHS[char].split()
    return {(x, y) for y, row in enumerate(rows) for x, c in enumerate(row) if c == "#"}


def font():
    """32 x 7 cells of 8 x 8 pixels; cell n (row by row) holds character n of CHARSET.
    White everywhere, the glyph in the alpha channel."""
    c = Canvas(32 * 8, 7 * 8, (255, 255, 255, 0))
    for n, char in enumerate(CHARSET):
        ox, oy = (n % 32) * 8 + 1, (n // 32) * 8
        if char in WIDE_GLYPHS:
            rows = WIDE_GLYPHS[char].split()
            cells = [((x, y), 0) for y, row in enumerate(rows) for x, ch in enumerate(row) if ch == "#"]
        else:
            cells = [(xy, dx) for xy in glyph_bits(char) for dx in (0, 1)]
        for (x, y), dx in cells:
            c.set(ox + x + dx, oy + y, (255, 255, 255, 255))
    return c


def lerp(a, b, t):
    return tuple(a[k] + (b[k] - a[k]) * t for k in range(len(a)))


def starfield(c, noise, count, top=0, bottom=None):
    bottom = c.height if bottom is None else bottom
    for _ in range(count):
        x, y = int(noise.next() * c.width), int(top + noise.next() * (bottom - top))
        level = 90 + int(noise.next() * 165)
        c.blend(x, y, (level, level, min(255, level + 30)), 1.0)
        if level > 225:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                c.blend(x + dx, y + dy, (level, level, 255), 0.35)


def big_text(c, text, left, top, cell, fill_top, fill_bottom):
    """Blocky title letters from the 5 x 7 glyphs: shadow, dark outline, graded fill
    and a bevel on each block."""
    advance = 6 * cell
    glyph_sets = [(left + i * advance, glyph_bits(ch)) for i, ch in enumerate(text)]
    for ox, bits in glyph_sets:  # shadow
        for x, y in bits:
            c.rect(ox + x * cell + 6, top + y * cell + 6, ox + (x + 1) * cell + 6, top + (y + 1) * cell + 6,
                   (0, 0, 0), 0.6)
    for ox, bits in glyph_sets:  # outline
        for x, y in bits:
            c.rect(ox + x * cell - 3, top + y * cell - 3, ox + (x + 1) * cell + 3, top + (y + 1) * cell + 3,
                   (20, 8, 30))
    height = 7 * cell
    for ox, bits in glyph_sets:  # fill
        for x, y in bits:
            x0, y0 = ox + x * cell, top + y * cell
            for py in range(y0, y0 + cell):
                colour = lerp(fill_top, fill_bottom, (py - top) / height)
                for px in range(x0, x0 + cell):
                    lx, ly = px - x0, py - y0
                    if (ly < 2 and (x, y - 1) not in bits) or (lx < 2 and (x - 1, y) not in bits):
                        shade = lerp(colour, (255, 255, 235), 0.55)
                    elif (ly >= cell - 2 and (x, y + 1) not in bits) or (lx >= cell - 2 and (x + 1, y) not in bits):
                        shade = lerp(colour, (60, 20, 10), 0.45)
                    else:
                        shade = colour
                    c.blend(px, py, shade, 1.0)


def small_text(c, text, left, top, rgb, size=1):
    for i, ch in enumerate(text):
        if ch == " ":
            continue
        for x, y in glyph_bits(ch):
            c.rect(left + (i * 6 + x) * size, top + y * size, left + (i * 6 + x + 1) * size,
                   top + (y + 1) * size, rgb)


SHIP_OUTLINE = {  # top view of the ship mesh, model units (x right, z up)
    "hull": [(0, 2.3), (-0.5, 0.9), (-0.6, -1.7), (0.6, -1.7), (0.5, 0.9)],
    "wings": [[(s * 0.5, 0.5), (s * 2.1, -1.3), (s * 2.1, -1.9), (s * 0.5, -1.5)] for s in (-1, 1)],
    "pods": [[(s * 1.85, -0.2), (s * 2.25, -1.1), (s * 2.25, -2.0), (s * 1.85, -2.0)] for s in (-1, 1)],
    "flames": [[(s * 0.35 - 0.2, -1.8), (s * 0.35 + 0.2, -1.8), (s * 0.35, -2.4)] for s in (-1, 1)],
    "glass": [(0, 1.2), (-0.25, 0.6), (-0.2, -0.1), (0.2, -0.1), (0.25, 0.6)],
}


def draw_ship(c, cx, cy, unit):
    def place(points):
        return [(cx + x * unit, cy - z * unit) for x, z in points]

    for poly in SHIP_OUTLINE["flames"]:
        c.polygon(place(poly), (255, 170, 40))
    for poly in SHIP_OUTLINE["wings"]:
        c.polygon(place(poly), (50, 110, 255))
    for poly in SHIP_OUTLINE["pods"]:
        c.polygon(place(poly), (200, 210, 235))
    c.polygon(place(SHIP_OUTLINE["hull"]), (225, 232, 255))
    c.polygon(place(SHIP_OUTLINE["glass"]), (255, 70, 60))


def ship_icon():
    c = Canvas(32, 32, (0, 0, 0, 0))
    draw_ship(c, 16, 15, 6.6)
    return c


def bomb_icon():
    c = Canvas(32, 32, (0, 0, 0, 0))
    for k in range(8):
        a = 2 * math.pi * k / 8
        tip = (16 + 15 * math.cos(a), 16 + 15 * math.sin(a))
        side = (16 + 7 * math.cos(a + 0.5), 16 + 7 * math.sin(a + 0.5))
        other = (16 + 7 * math.cos(a - 0.5), 16 + 7 * math.sin(a - 0.5))
        c.polygon([side, tip, other], (255, 220, 50))
    for y in range(32):
        for x in range(32):
            d = math.hypot(x + 0.5 - 16, y + 0.5 - 16)
            if d < 10:
                light = max(0.0, 1 - math.hypot(x + 0.5 - 12, y + 0.5 - 12) / 12)
                c.blend(x, y, lerp((170, 20, 20), (255, 200, 190), light), min(1.0, 10 - d))
    small_text(c, "B", 13, 12, (255, 255, 255))
    return c


def glow_sprite():
    """a.png: a soft white glow, its brightness in the alpha channel."""
    c = Canvas(64, 64, (255, 255, 255, 0))
    for y in range(64):
        for x in range(64):
            d = math.hypot(x + 0.5 - 32, y + 0.5 - 32) / 32
            c.set(x, y, (255, 255, 255, int(255 * max(0.0, 1 - d) ** 2)))
    return c


def space_pattern(u, v, phase):
    """The background's colour at (u, v) in [0, 1) at time phase in [0, 1): periodic in
    all three, so the picture tiles across copies and a video of it loops."""
    tau = 2 * math.pi
    a = math.sin(tau * (u + phase)) * math.cos(tau * (2 * v - phase))
    b = math.sin(tau * (3 * u - 2 * v + 2 * phase)) * 0.5
    cloud = max(0.0, (a + b) * 0.5 + 0.25)
    gx = abs(((u * 8 + 0.5) % 1.0) - 0.5)
    gy = abs(((v * 6 - phase * 6 + 0.5) % 1.0) - 0.5)
    grid = max(0.0, 1 - min(gx, gy) * 24) * 0.5
    r = 10 + 60 * cloud + 30 * grid
    g = 14 + 30 * cloud + 70 * grid
    b_ = 40 + 80 * cloud + 110 * grid
    return (min(255, r), min(255, g), min(255, b_))


def background_texture():
    c = Canvas(256, 256, (0, 0, 0, 255))
    for y in range(256):
        for x in range(256):
            c.set(x, y, space_pattern(x / 256, y / 256, 0.0) + (255,))
    return c


def title():
    c = Canvas(640, 480, (0, 0, 0, 255))
    top, bottom = (6, 8, 34), (46, 12, 58)
    for y in range(480):
        row = lerp(top, bottom, y / 479) + (255,)
        for x in range(640):
            c.set(x, y, row)
    noise = Noise(20261221)
    starfield(c, noise, 420)
    # a planet's rim low on the picture
    cx, cy, r = 470, 820, 470
    for y in range(360, 480):
        for x in range(640):
            d = math.hypot(x - cx, y - cy)
            if d < r:
                t = (r - d) / 90
                c.blend(x, y, lerp((90, 60, 170), (20, 10, 40), min(1.0, t)), 1.0)
            elif d < r + 10:
                c.blend(x, y, (140, 170, 255), 0.5 * (1 - (d - r) / 10))
    big_text(c, "VALMORET", 80, 88, 10, (255, 236, 120), (240, 110, 30))
    # a panel behind the four menu lines (x 256, y 240 to 344), light enough that the
    # dark grey of the lines not chosen still reads, dark enough for the white one
    for y in range(226, 358):
        row = lerp((122, 132, 182), (100, 110, 162), (y - 226) / 131)
        for x in range(232, 408):
            c.blend(x, y, row, 0.9)
    for x in range(232, 408):
        c.blend(x, 226, (190, 200, 255), 1.0)
        c.blend(x, 357, (40, 40, 80), 1.0)
    for y in range(226, 358):
        c.blend(232, y, (190, 200, 255), 1.0)
        c.blend(407, y, (40, 40, 80), 1.0)
    draw_ship(c, 320, 420, 9)
    return c
