#!/usr/bin/env python3
"""Renders the meshes the way the game lights and places them, to look at them
without the game: a play-field scene at game scale, and a sheet of close-ups.

Usage: python3 tools/assets/preview.py OUT_DIR
Writes OUT_DIR/scene.png (the 100 x 100 field on 640 x 480) and OUT_DIR/sheet.png.
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # keep the source folder free of caches

import images  # noqa: E402
import models  # noqa: E402
from canvas import Canvas  # noqa: E402
from geometry import cross, dot, normalize, sub  # noqa: E402

LIGHT = normalize((1.0, 1.0, 1.0))  # toward the light, which shines along (-1, -1, -1)
AMBIENT = 0x6F / 255.0
TURN = 2 * math.pi


def rot_x(a):
    c, s = math.cos(a * TURN), math.sin(a * TURN)
    return lambda p: (p[0], p[1] * c - p[2] * s, p[1] * s + p[2] * c)


def rot_y(a):
    c, s = math.cos(a * TURN), math.sin(a * TURN)
    return lambda p: (p[0] * c + p[2] * s, p[1], -p[0] * s + p[2] * c)


def rot_z(a):
    c, s = math.cos(a * TURN), math.sin(a * TURN)
    return lambda p: (p[0] * c - p[1] * s, p[0] * s + p[1] * c, p[2])


ORDERS = {0: "", 2: "Y", 6: "YX", 8: "ZX", 15: "ZYX"}


class Renderer:
    def __init__(self, width, height, field=(-50.0, 50.0, -50.0, 50.0)):
        self.canvas = Canvas(width, height, (0, 0, 0, 255))
        self.depth = [-1e9] * (width * height)
        self.field = field  # world x0, x1, z0 (bottom), z1 (top)

    def to_screen(self, p):
        x0, x1, z0, z1 = self.field
        return ((p[0] - x0) / (x1 - x0) * self.canvas.width, (z1 - p[2]) / (z1 - z0) * self.canvas.height, p[1])

    def draw(self, model, position, scale, rotation=(0, 0, 0), order=15, alpha=1.0, additive=False,
             texture=None):
        steps = [{"X": rot_x(rotation[0]), "Y": rot_y(rotation[1]), "Z": rot_z(rotation[2])}[a]
                 for a in ORDERS[order]]
        sx, sy, sz = scale if isinstance(scale, tuple) else (scale, scale, scale)

        def world(p):
            p = (p[0] * sx, p[1] * sy, p[2] * sz)
            for step in steps:
                p = step(p)
            return (p[0] + position[0], p[1] + position[1], p[2] + position[2])

        def turn_normal(n):
            # through the inverse transpose of the world matrix and not renormalised, as
            # the game's renderer does: a mesh drawn larger gets less of the light
            n = (n[0] / sx, n[1] / sy, n[2] / sz)
            for step in steps:
                n = step(n)
            return n

        for corners, mat_index in model.triangles:
            m = model.materials[mat_index]
            pts = [world(c[0]) for c in corners]
            face = cross(sub(pts[1], pts[0]), sub(pts[2], pts[0]))
            if face[1] <= 0:  # turned away from the camera: culled, as the game does
                continue
            normal = turn_normal(tuple(sum(c[1][k] for c in corners) / 3.0 for k in range(3)))
            lit = AMBIENT + max(0.0, dot(normal, LIGHT))
            colour = [min(1.0, m.diffuse[k] * lit + m.emissive[k]) for k in range(3)]
            a = m.diffuse[3] * alpha
            screen = [self.to_screen(p) for p in pts]
            uvs = [c[2] for c in corners] if texture else None
            self.fill(screen, colour, a, additive, texture, uvs)

    def fill(self, s, colour, alpha, additive, texture, uvs):
        (ax, ay, az), (bx, by, bz), (cx, cy, cz) = s
        area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax)
        if abs(area) < 1e-9:
            return
        w, h = self.canvas.width, self.canvas.height
        for y in range(max(0, int(min(ay, by, cy))), min(h, int(max(ay, by, cy)) + 1)):
            for x in range(max(0, int(min(ax, bx, cx))), min(w, int(max(ax, bx, cx)) + 1)):
                px, py = x + 0.5, y + 0.5
                l0 = ((bx - px) * (cy - py) - (by - py) * (cx - px)) / area
                l1 = ((cx - px) * (ay - py) - (cy - py) * (ax - px)) / area
                l2 = 1 - l0 - l1
                if l0 < 0 or l1 < 0 or l2 < 0:
                    continue
                z = l0 * az + l1 * bz + l2 * cz
                i = y * w + x
                if z < self.depth[i]:
                    continue
                rgb = colour
                if texture:
                    u = l0 * uvs[0][0] + l1 * uvs[1][0] + l2 * uvs[2][0]
                    v = l0 * uvs[0][1] + l1 * uvs[1][1] + l2 * uvs[2][1]
                    t = texture.get(min(texture.width - 1, max(0, int(u * texture.width))),
                                    min(texture.height - 1, max(0, int(v * texture.height))))
                    rgb = [colour[k] * t[k] / 255.0 for k in range(3)]
                p = self.canvas.pixels[i]
                if additive:
                    for k in range(3):
                        p[k] = min(255, int(p[k] + rgb[k] * 255 * alpha))
                else:
                    for k in range(3):
                        p[k] = int(p[k] * (1 - alpha) + rgb[k] * 255 * alpha)
                self.depth[i] = z


def scene(meshes, out):
    r = Renderer(640, 480)
    tex = images.background_texture()
    for i in range(4):  # the scrolling background at offset -40, ship slightly right
        r.draw(meshes["bg1"], (0, -800, -40 + 60 * i), 40, (0.125, 0, -0.02), 8, 1.0, True, tex)
    tilt = (0.125, 0, 0)

    def at(x, y, d):
        return (x, d, -y)

    r.draw(meshes["bomb1"], at(-25, 20, -700), 3.0, (0.2, 0.1, 0), 6, 0.9)
    r.draw(meshes["crash_1"], at(30, -5, -600), (5.2, 1, 5.2), (0, 0, 0), 15, 0.6)
    r.draw(meshes["crash_1"], at(-35, -30, -600), (1.0, 1, 1.0), (0, 0, 0), 15, 0.9)
    r.draw(meshes["effect1"], at(12, 24, -600), 0.4, (0, 0.2, 0), 2)
    for k in range(3):
        r.draw(meshes["crash_2"], at(-6 + 2 * k, -12 + k, -600), 0.6, (0, 0, 0), 0, 1 - 0.3 * k)
    for k in (-1, 0, 1):
        r.draw(meshes["shot"], at(8 + 4 * k, 18 - 6 * abs(k), -500), 1, (0, 1 - 0.05 * k, 0), 15)
    r.draw(meshes["ship"], at(8, 32, -400), 1, (0.125, 0, -0.06), 15)
    for k in (-1, 1):
        r.draw(meshes["ship"], at(8 + 3 * k, 37, -400), 0.6, (0.125, 0, -0.06), 15)
    r.draw(meshes["ship"], at(-20, 10, -300), 0.6, (0.125, 0.3, 0), 15)
    r.draw(meshes["bomb5"], at(-30, 8, -300), 2, (0.125, 0.2, 0), 15)
    for k in range(5):
        r.draw(meshes["item2"], at(20 + 4 * k, 5 + 2 * k, -300), 3, (0.125, 0.05 * k, 0), 15)
    r.draw(meshes["obj1"], at(-30, -35, -200), 1, (0.125, 0.1, 0), 15)
    r.draw(meshes["obj5"], at(-15, -38, -200), 1, (0.125, 0.05, 0), 15)
    r.draw(meshes["obj2"], at(0, -36, -200), 1, (0.125, 0.27, 0), 15)
    r.draw(meshes["obj1"], at(35, -36, -200), 3, (0.125, 0.1, 0), 15)
    r.draw(meshes["obj5"], at(-38, -10, -200), 3, (0.125, -0.05, 0), 15)
    r.draw(meshes["obj2"], at(38, 20, -200), 3, (0.125, 0.22, 0), 15)
    r.draw(meshes["obj3"], at(-5, -20, -200), 3, (0.125, 0.1, 0), 15)
    for k in range(8):
        a = TURN * k / 8
        r.draw(meshes["obj3"], at(-5 + 18 * math.cos(a), -20 + 18 * math.sin(a), -200), 1,
               (0.125, 0.3 * k, 0), 15)
    r.draw(meshes["obj4"], at(20, -25, -200), 3, tilt, 15)
    r.draw(meshes["obj4"], at(28, -14, -200), 1, tilt, 15)
    for k in range(6):
        r.draw(meshes["obj6"], at(-40 + 4 * k, 35 - 2 * k, -200), 1, tilt, 15)
    r.draw(meshes["obj6"], at(-40, 45, -200), 3, tilt, 15)
    r.draw(meshes["big1"], at(0, 5, -200), 4, (0.125, 0.02, 0), 15)
    for k in range(8):
        a = k / 8
        r.draw(meshes["bullet1" if k % 2 else "bullet2"], at(-12 + 10 * math.cos(TURN * a), 22 + 6 * math.sin(TURN * a), -100),
               1, (0, a, 0), 15)
        r.draw(meshes["needle1" if k % 2 else "needle2"], at(15 + 12 * math.cos(TURN * a), 40 + 5 * math.sin(TURN * a), -100),
               1, (0, a + 0.25, 0), 15)
    r.draw(meshes["bullet1"], at(2, 44, -100), 2, (0, 0.1, 0), 15)
    open(os.path.join(out, "scene.png"), "wb").write(r.canvas.png())


def sheet(meshes, out):
    """Each mesh alone, enlarged to its cell, drawn as the game draws it."""
    draws = {  # rotation and order as the game uses for each
        "ship": ((0.125, 0, 0), 15), "obj1": ((0.125, 0.05, 0), 15), "obj2": ((0.125, 0.25, 0), 15),
        "obj5": ((0.125, 0, 0), 15), "obj3": ((0.125, 0.05, 0), 15), "obj4": ((0.125, 0, 0), 15),
        "obj6": ((0.125, 0, 0), 15), "big1": ((0.125, 0, 0), 15), "item1": ((0.125, 0.05, 0), 15),
        "item2": ((0.125, 0.05, 0), 15), "bomb5": ((0.125, 0.05, 0), 15),
        "bomb1": ((0.2, 0.1, 0), 6), "bomb2": ((0.2, 0.1, 0), 6), "bomb3": ((0.2, 0.1, 0), 6),
        "bomb4": ((0.2, 0.1, 0), 6),
    }
    names = list(meshes)
    cols, cell = 7, 128
    rows = (len(names) + cols - 1) // cols
    big = Canvas(cols * cell, rows * cell, (30, 30, 40, 255))
    tex = images.background_texture()
    for n, name in enumerate(names):
        lo, hi = meshes[name].bounds()
        half = max(hi[0] - lo[0], hi[2] - lo[2]) * 0.65 + 0.1
        r = Renderer(cell, cell, (-half, half, -half, half))
        rotation, order = draws.get(name, ((0, 0, 0), 15))
        centre_z = (hi[2] + lo[2]) / 2 if name == "bg1" else 0.0
        r.draw(meshes[name], (0, 0, -centre_z * 0.7), 1, rotation, order,
               texture=tex if name == "bg1" else None)
        images.small_text(r.canvas, name.upper().replace("_", ""), 3, cell - 10, (200, 200, 220))
        for y in range(cell):
            for x in range(cell):
                big.set((n % cols) * cell + x, (n // cols) * cell + y, r.canvas.get(x, y))
    open(os.path.join(out, "sheet.png"), "wb").write(big.png())


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(out, exist_ok=True)
    meshes = {m.name: m for m, _ in models.all_models()}
    scene(meshes, out)
    sheet(meshes, out)


if __name__ == "__main__":
    main()
