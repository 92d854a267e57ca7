"""The game's 25 meshes, designed here.

Sizes are in model units before the game's draw scale. Ship, pods, enemies and items
are drawn tilted by an eighth of a turn about x, so they are real solids whose tops
catch the light along (-1, -1, -1); bullets, shots and effects are seen straight from
above and mostly glow (emissive), so they read over the background video.
"""

import math

from geometry import Model, regular_polygon, rotate_x, rotate_y, translate, chain

# Colours (r, g, b): diffuse is also the ambient colour in the game, so a face turned
# away from the light shows about 0.44 of it and a face turned toward it a little more
# than all of it.
DARK = (0.08, 0.05, 0.07)
# The renderer turns normals with the inverse of the draw scale and does not renormalise
# them, so a mesh drawn three times larger gets a third of the directional light. Meshes
# drawn large (large enemies and carriers at 3, the boss at 4, the background at 40)
# make up for it with their own glow.
ENEMY_GLOW = 0.3
BOSS_GLOW = 0.42
BACKGROUND_GLOW = 0.5


def glow(colour, amount):
    return tuple(c * amount for c in colour)


def ship():
    m = Model("ship")
    hull = m.material((0.85, 0.9, 1.0), glow((0.85, 0.9, 1.0), 0.15))
    wing = m.material((0.2, 0.45, 1.0), glow((0.2, 0.45, 1.0), 0.2))
    glass = m.material((1.0, 0.25, 0.2), (0.6, 0.1, 0.05))
    flame = m.material((1.0, 0.6, 0.15), (1.0, 0.5, 0.1))
    m.prism([(0, 2.3), (-0.5, 0.9), (-0.6, -1.7), (0.6, -1.7), (0.5, 0.9)], -0.35, 0.4, hull)
    m.gem([(0, 1.9), (-0.45, 0.9), (-0.5, -1.2), (0.5, -1.2), (0.45, 0.9)], 0.4, 0.65, 0.3, hull)
    m.ellipsoid((0, 0.55, 0.5), (0.28, 0.3, 0.6), glass, lon=10, lat=5)
    for side in (-1, 1):
        m.prism([(side * 0.5, 0.5), (side * 2.1, -1.3), (side * 2.1, -1.9), (side * 0.5, -1.5)],
                -0.15, 0.12, wing)
        m.prism([(side * 1.85, -0.2), (side * 2.25, -1.1), (side * 2.25, -2.0), (side * 1.85, -2.0)],
                -0.3, 0.3, hull)
        m.prism(regular_polygon(6, 0.25), -1.0, -0.75, flame,
                xf=chain(rotate_x(math.pi / 2), translate((side * 0.35, 0.0, -1.1))))
    return m, 5.0


def shot():
    m = Model("shot")
    core = m.material((0.6, 0.9, 1.0, 0.9), (0.45, 0.8, 1.0))
    m.gem([(0, 2.0), (-0.5, 0.2), (0, -2.0), (0.5, 0.2)], 0.0, 0.3, -0.3, core)
    return m, 4.0


def beam():
    m = Model("beam")
    core = m.material((0.7, 1.0, 1.0, 0.85), (0.5, 0.9, 1.0))
    m.prism([(-0.5, 4.0), (-0.5, -4.0), (0.5, -4.0), (0.5, 4.0)], -0.3, 0.3, core)
    return m, 8.0


def bullet(name, colour, light):
    """A spinning faceted ball with a dark rim, so it shows over any background."""
    m = Model(name)
    a = m.material(colour, glow(colour, 0.35))
    b = m.material(light, glow(light, 0.35))
    rim = m.material(DARK)
    m.gem(regular_polygon(8, 0.62), 0.0, 0.42, -0.42, a, alternate=b)
    m.flat(regular_polygon(12, 0.75), -0.3, rim)
    return m, 1.5


def needle(name, colour):
    m = Model(name)
    core = m.material(colour, glow(colour, 0.5))
    rim = m.material(DARK)
    m.gem([(0, 1.25), (-0.26, 0), (0, -1.25), (0.26, 0)], 0.0, 0.22, -0.22, core)
    m.flat([(0, 1.4), (-0.36, 0), (0, -1.4), (0.36, 0)], -0.2, rim)
    return m, 2.5


def spreader():
    """obj1: a spinning six-pointed disc with a dome."""
    m = Model("obj1")
    body = m.material((0.7, 0.12, 0.1), glow((0.7, 0.12, 0.1), ENEMY_GLOW))
    spike = m.material((1.0, 0.55, 0.1), glow((1.0, 0.55, 0.1), ENEMY_GLOW))
    dome = m.material((1.0, 0.9, 0.3), (0.35, 0.3, 0.05))
    m.prism(regular_polygon(6, 1.25), -0.5, 0.45, body)
    m.ellipsoid((0, 0.45, 0), (0.8, 0.55, 0.8), dome, lon=12, lat=6)
    for i in range(6):
        a = 2 * math.pi * i / 6
        m.gem([(0.8, -0.45), (2.5, 0.0), (0.8, 0.45)], 0.0, 0.3, -0.3, spike,
              apex=(1.2, 0.0), xf=rotate_y(a))
    return m, 5.0


def weaver():
    """obj5: a manta-shaped flyer, nose toward the bottom of the screen."""
    m = Model("obj5")
    body = m.material((0.15, 0.55, 0.25), glow((0.15, 0.55, 0.25), ENEMY_GLOW))
    wing = m.material((0.35, 0.9, 0.35), glow((0.35, 0.9, 0.35), ENEMY_GLOW))
    eye = m.material((1.0, 0.95, 0.2), (0.7, 0.6, 0.05))
    m.gem([(0, -2.2), (-0.75, -0.2), (-0.55, 1.6), (0.55, 1.6), (0.75, -0.2)], 0.0, 0.6, -0.4, body)
    for side in (-1, 1):
        m.prism([(side * 0.6, 0.9), (side * 2.5, -0.5), (side * 2.4, -1.3), (side * 0.6, -0.7)],
                -0.15, 0.15, wing)
        m.ellipsoid((side * 2.35, 0.0, -0.9), (0.25, 0.25, 0.55), body, lon=8, lat=4)
    m.ellipsoid((0, 0.3, -1.1), (0.3, 0.25, 0.35), eye, lon=8, lat=4)
    return m, 5.0


def drifter():
    """obj2: an arrowhead whose nose points along +x (it flies along its yaw)."""
    m = Model("obj2")
    wing = m.material((0.7, 0.25, 0.9), glow((0.7, 0.25, 0.9), ENEMY_GLOW))
    ridge = m.material((1.0, 0.6, 0.95), glow((1.0, 0.6, 0.95), ENEMY_GLOW))
    engine = m.material((0.3, 0.9, 1.0), (0.3, 0.8, 1.0))
    m.prism([(2.5, 0.0), (-1.6, 1.7), (-0.8, 0.0)], -0.25, 0.25, wing)
    m.prism([(2.5, 0.0), (-0.8, 0.0), (-1.6, -1.7)], -0.25, 0.25, wing)
    m.gem([(2.3, 0.0), (0.0, 0.45), (-1.0, 0.0), (0.0, -0.45)], 0.0, 0.7, -0.4, ridge, apex=(0.3, 0.0))
    m.prism(regular_polygon(8, 0.32), -0.2, 0.32, engine, xf=translate((-0.95, 0.0, 0.0)))
    return m, 5.0


def satellite():
    """obj3: a spinning gem with two solar panels."""
    m = Model("obj3")
    core = m.material((0.2, 0.85, 0.85), glow((0.2, 0.85, 0.85), ENEMY_GLOW))
    panel = m.material((0.25, 0.35, 0.95), glow((0.25, 0.35, 0.95), ENEMY_GLOW))
    light = m.material((1.0, 1.0, 1.0), (0.8, 0.8, 0.8))
    m.gem(regular_polygon(6, 0.85), 0.0, 0.8, -0.7, core, alternate=light)
    for side in (-1, 1):
        m.prism([(side * 0.7, 0.12), (side * 0.7, -0.12), (side * 0.95, -0.12), (side * 0.95, 0.12)],
                -0.08, 0.08, core)
        m.prism([(side * 0.9, 0.75), (side * 0.9, -0.75), (side * 1.5, -0.6), (side * 1.5, 0.6)],
                -0.07, 0.07, panel)
    return m, 3.0


def ring_satellite():
    """obj4: a golden ring around a red core."""
    m = Model("obj4")
    ring = m.material((1.0, 0.8, 0.15), glow((1.0, 0.8, 0.15), ENEMY_GLOW))
    band = m.material((0.8, 0.5, 0.1), glow((0.8, 0.5, 0.1), ENEMY_GLOW))
    core = m.material((1.0, 0.2, 0.15), (0.7, 0.1, 0.05))
    segments = 10
    for i in range(segments):
        a0, a1 = 2 * math.pi * i / segments, 2 * math.pi * (i + 1) / segments
        outline = [(1.0 * math.cos(a0), 1.0 * math.sin(a0)), (1.5 * math.cos(a0), 1.5 * math.sin(a0)),
                   (1.5 * math.cos(a1), 1.5 * math.sin(a1)), (1.0 * math.cos(a1), 1.0 * math.sin(a1))]
        m.prism(outline, -0.3, 0.3, ring if i % 2 == 0 else band)
    m.ellipsoid((0, 0, 0), (0.55, 0.55, 0.55), core, lon=10, lat=5)
    return m, 3.0


def chain_link():
    """obj6: a steel bead with a red band and four studs, strung into chains."""
    m = Model("obj6")
    steel = m.material((0.7, 0.75, 0.9), glow((0.7, 0.75, 0.9), ENEMY_GLOW))
    band = m.material((0.95, 0.2, 0.25), glow((0.95, 0.2, 0.25), ENEMY_GLOW))
    stud = m.material((1.0, 0.85, 0.3), glow((1.0, 0.85, 0.3), ENEMY_GLOW))
    m.spindle([(-0.75, 0.0), (-0.55, 0.8), (-0.15, 1.15), (0.15, 1.15), (0.55, 0.8), (0.8, 0.0)],
              steel, segments=10)
    m.prism(regular_polygon(10, 1.3), -0.12, 0.12, band)
    for k in range(4):
        m.gem(regular_polygon(4, 0.18, math.pi / 4), 0.0, 0.2, -0.2, stud,
              xf=chain(translate((1.25, 0.0, 0.0)), rotate_y(math.pi / 4 + k * math.pi / 2)))
        m.spindle([(0.0, 0.18), (0.25, 0.0)], stud, segments=6,
                  xf=chain(rotate_x(-math.pi / 2), rotate_y(-math.pi / 2),
                           translate((1.3, 0.0, 0.0)), rotate_y(math.pi / 4 + k * math.pi / 2)))
    return m, 2.8


def boss():
    """big1: a fortress with a glowing core, side pods and two prongs toward the player."""
    m = Model("big1")
    hull = m.material((0.6, 0.1, 0.15), glow((0.6, 0.1, 0.15), BOSS_GLOW))
    deck = m.material((0.62, 0.62, 0.7), glow((0.62, 0.62, 0.7), BOSS_GLOW))
    core = m.material((1.0, 0.85, 0.2), (0.8, 0.6, 0.1))
    pod = m.material((0.95, 0.45, 0.15), glow((0.95, 0.45, 0.15), BOSS_GLOW))
    m.prism(regular_polygon(8, 2.0, math.pi / 8), -0.5, 0.5, hull)
    m.spindle([(0.5, 1.5), (0.9, 1.0)], deck, segments=8)
    m.ellipsoid((0, 0.9, 0), (0.65, 0.5, 0.65), core, lon=12, lat=6)
    for sx in (-1, 1):
        m.prism([(sx * 0.5, -1.6), (sx * 1.1, -1.6), (sx * 0.95, -2.8), (sx * 0.65, -2.8)], -0.3, 0.3, deck)
        for sz in (-1, 1):
            m.ellipsoid((sx * 2.2, 0.0, sz * 1.0), (0.55, 0.45, 0.7), pod, lon=10, lat=5)
        m.prism([(sx * 1.8, 0.5), (sx * 1.8, -0.5), (sx * 2.4, -0.5), (sx * 2.4, 0.5)], -0.2, 0.2, hull)
    return m, 5.5


def score_item():
    """item2: a spinning golden crystal."""
    m = Model("item2")
    gold = m.material((1.0, 0.85, 0.2), (0.45, 0.35, 0.0))
    pale = m.material((1.0, 1.0, 0.7), (0.5, 0.5, 0.3))
    m.gem(regular_polygon(4, 0.4), 0.0, 0.55, -0.55, gold, alternate=pale)
    return m, 1.0


def spare_item():
    """item1: a green cube, kept for completeness."""
    m = Model("item1")
    green = m.material((0.3, 0.95, 0.4), (0.1, 0.3, 0.1))
    m.prism(regular_polygon(4, 0.7, math.pi / 4), -0.5, 0.5, green)
    return m, 1.0


def bomb_item():
    """bomb5: a red ball with six yellow spikes."""
    m = Model("bomb5")
    ball = m.material((1.0, 0.15, 0.15), (0.5, 0.08, 0.08))
    spike = m.material((1.0, 0.9, 0.2), (0.5, 0.4, 0.05))
    m.ellipsoid((0, 0, 0), (0.5, 0.5, 0.5), ball, lon=12, lat=6)
    directions = [rotate_y(0), rotate_y(math.pi / 2), rotate_y(math.pi), rotate_y(-math.pi / 2),
                  rotate_x(math.pi / 2), rotate_x(-math.pi / 2)]
    for turn in directions:
        m.spindle([(0.35, 0.18), (0.75, 0.0)], spike, segments=6,
                  xf=chain(rotate_x(-math.pi / 2), turn))
    return m, 1.5


def blast(name, colour, light, radius):
    """bomb1..bomb4: a faceted glowing shell that grows over the field."""
    m = Model(name)
    a = m.material(colour + (0.75,), glow(colour, 0.8))
    b = m.material(light + (0.75,), glow(light, 0.8))
    m.spindle([(-radius, 0.0), (-radius * 0.7, radius * 0.71), (0.0, radius), (radius * 0.7, radius * 0.71),
               (radius, 0.0)], a, segments=12, alternate=b)
    return m, 2 * radius


def crash1():
    """crash_1: a flat burst seen from above, orange edge and a hot centre."""
    m = Model("crash_1")
    edge = m.material((1.0, 0.45, 0.1), (1.0, 0.4, 0.05))
    hot = m.material((1.0, 0.95, 0.6), (1.0, 0.9, 0.5))
    m.star(12, 1.0, 0.6, 0.0, edge, centre_mat=edge)
    m.flat(regular_polygon(12, 0.45), 0.05, hot)
    return m, 2.0


def crash2():
    """crash_2: a four-pointed sparkle inside a thin ring."""
    m = Model("crash_2")
    spark = m.material((1.0, 1.0, 0.8), (1.0, 0.95, 0.7))
    ring = m.material((0.5, 0.8, 1.0, 0.8), (0.4, 0.7, 1.0))
    m.star(4, 1.0, 0.25, 0.0, spark)
    m.annulus(0.8, 0.95, 0.0, ring, segments=24)
    return m, 2.0


def effect1():
    """effect1: the graze spark, a thin eight-pointed star."""
    m = Model("effect1")
    spark = m.material((0.7, 0.95, 1.0), (0.6, 0.9, 1.0))
    m.star(8, 2.0, 0.35, 0.0, spark)
    return m, 4.0


# The background plane. The game draws four copies of "bg1", scaled 40, tilted by an
# eighth of a turn about x and set 60 apart along the screen's vertical axis (world z),
# at z = offset + 60 i with offset running from 0 down to -119 and jumping back.
# Tilted by 45 degrees, a model length L along z covers 40 L cos 45 on screen. For the
# copies to tile without overlap (the blend is additive, so an overlap would show as a
# bright band), each copy covers exactly 60 screen units, from A below its origin to
# 60 - A above it; the row then covers offset - A to offset + 240 - A. To cover the
# field (z from -50 to 50) at every offset, A >= 50 (offset 0) and 240 - A - 119 >= 50
# (offset -119), so 50 <= A <= 71. A = 60.5 leaves 10.5 to spare at both ends, which also
# absorbs the slant that the sideways turn (up to 0.115 turn with the ship at the edge)
# gives the copies near the field's corners: each copy spans from 60.5 below its origin
# to 0.5 below it, in model units z from -60.5 / (40 cos 45) to -0.5 / (40 cos 45).
# Across, 40 w cos(0.115 turn) must reach 50 at the largest turn, so the half width w is
# 1.75. The texture covers one copy; the video is made to tile at its top and bottom
# edges, so the seams between copies do not show.
BG_HALF_WIDTH = 1.75
BG_TOP = -0.5 / (40 * math.cos(math.pi / 4))
BG_BOTTOM = -60.5 / (40 * math.cos(math.pi / 4))


def background():
    m = Model("bg1")
    video = m.material((0.8, 0.8, 0.8), (BACKGROUND_GLOW,) * 3, texture="bg1.png")
    outline = [(-BG_HALF_WIDTH, BG_BOTTOM), (-BG_HALF_WIDTH, BG_TOP), (BG_HALF_WIDTH, BG_TOP),
               (BG_HALF_WIDTH, BG_BOTTOM)]

    def uv(p):
        return ((p[0] + BG_HALF_WIDTH) / (2 * BG_HALF_WIDTH), (BG_TOP - p[2]) / (BG_TOP - BG_BOTTOM))

    m.flat(outline, 0.0, video, uv=uv)
    return m, 4.0


def all_models():
    """(model, extent for the default texture projection) in the game's load order."""
    return [
        spreader(), beam(), crash1(), crash2(), drifter(), boss(), satellite(), ring_satellite(),
        spare_item(), score_item(), effect1(), background(), ship(), shot(), weaver(), chain_link(),
        blast("bomb1", (0.55, 0.85, 1.0), (1.0, 1.0, 1.0), 2.5),
        blast("bomb2", (0.7, 0.3, 1.0), (0.95, 0.8, 1.0), 2.5),
        blast("bomb3", (0.9, 0.9, 0.9), (0.5, 0.6, 1.0), 2.5),
        blast("bomb4", (0.3, 1.0, 0.5), (0.85, 1.0, 0.85), 2.5),
        bomb_item(),
        bullet("bullet1", (1.0, 0.2, 0.3), (1.0, 0.5, 0.55)),
        bullet("bullet2", (0.15, 0.5, 1.0), (0.5, 0.85, 1.0)),
        needle("needle1", (1.0, 0.9, 0.15)),
        needle("needle2", (0.85, 0.35, 1.0)),
    ]
