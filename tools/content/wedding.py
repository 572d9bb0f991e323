"""The wedding's looks: the props the wedding manager lays along the wedding road (Templates/Wedding/
Flower, Chair and Decoration), the decoration platforms of the wedding manager and of the finish
piece, and the scene objects that hold them.

Every prop and platform carries one look per game theme in a good and a bad version, each look an
object with a PlatformAccessoriesType {"gateType", "isGood"} and one vertex-coloured mesh; all looks
start switched off, and the gates the man passes switch the matching ones on. The meshes are built
here from props.MeshBuilder parts in the theme palettes of props.PALETTES.
"""

import math

import jsonout
import props
from geometry import MeshBuilder
from props import GAME_THEMES, RAINBOW, Look, mix

QUALITIES = ((True, "Good"), (False, "Bad"))
GROUPS = ("Flower", "Cake", "Chair", "Theme")
DARK = "#1A1A1A"
FLAME = "#FFC23A"


# --- Small parts shared by several looks ----------------------------------------------------------

def _bloom(b, theme, at, colour, L, size=1.0):
    x, y, z = at
    if theme == "Rustic":
        b.star((x, y, z), 0.13 * size, 0.07 * size, 0, colour, rot=(-70, 0, 0))
        b.gem((x, y + 0.02, z), 0.045 * size, "#6B4A2A" if L.good else "#4F4A35")
    elif theme in ("Beach", "Christmas"):
        b.star((x, y, z), 0.15 * size, 0.06 * size, 0, colour, rot=(-75, 0, 0))
        b.gem((x, y + 0.02, z), 0.04 * size, L["accent"] if theme == "Christmas" else L.c("#FFE34A"))
    elif theme == "Colorful":
        b.cylinder((x, y - 0.06 * size, z), 0.07 * size, 0.14 * size, colour, 5, taper=1.5)
    elif theme == "ComicBook":
        b.gem((x, y, z), 0.13 * size, colour)
        b.gem((x, y + 0.05 * size, z), 0.05 * size, L.c("#FFFFFF"))
    else:
        b.blob((x, y, z), 0.1 * size, colour)


def _droop(L, y, amount):
    """Blooms of a bad look hang low."""
    return y if L.good else y - amount


def _bouquet(b, theme, L, centre, spread, height, count, rng_phase=0.0):
    """Stems and blooms on a dome above `centre`."""
    cx, cy, cz = centre
    blooms = L["bloom"]
    for k in range(count):
        a = rng_phase + k * 2.39996
        r = spread * math.sqrt((k + 0.5) / count)
        tip = (cx + r * math.cos(a), cy + height * (1 - 0.35 * (r / max(spread, 1e-6)) ** 2), cz + r * math.sin(a))
        if not L.good:
            tip = (cx + r * 1.5 * math.cos(a), _droop(L, tip[1], height * 0.45 + 0.1 * (k % 3)), cz + r * 1.5 * math.sin(a))
        b.rod((cx + r * 0.3 * math.cos(a), cy, cz + r * 0.3 * math.sin(a)), tip, 0.018, L["leaf"], 4)
        _bloom(b, theme, tip, blooms[k % len(blooms)], L, 0.75 if not L.good else 1.0)
    for k in range(3):
        a = rng_phase + 1.0 + k * 2.1
        b.box((cx + spread * 0.7 * math.cos(a), cy + 0.05, cz + spread * 0.7 * math.sin(a)), (0.2, 0.03, 0.09),
              L["leaf"], rot=(0, math.degrees(-a), 25))


def _pot_colours(theme, L):
    body = {"Rustic": L["wood"], "Beach": L.c("#E8D3A0")}.get(theme, L["base"])
    band = {"Rustic": L.c("#4A4A4A"), "ComicBook": L.c(DARK), "Classic": L["accent"]}.get(theme, L["accent"])
    return body, band


def _pot(b, theme, L, radius, height):
    body, band = _pot_colours(theme, L)
    b.cylinder((0, 0, 0), radius * 0.75, height, body, 8, taper=1.33)
    b.cylinder((0, height * 0.82, 0), radius * 1.02, height * 0.14, band, 8)
    if not L.good:
        b.box((radius * 0.9, height * 0.5, 0), (0.04, height * 0.7, 0.06), "#3A3226", rot=(0, 0, 12))


def _chair(b, theme, L):
    p = L.palette
    legs = {"Classic": L["accent"], "Rustic": L["wood"], "Beach": L.c("#D9C27A"), "ComicBook": L["base"],
            "Christmas": L["base"], "Colorful": None}[theme]
    seat = {"Classic": L["cloth"], "Rustic": L["second"], "Beach": L["second"], "ComicBook": L["accent"],
            "Christmas": L.c("#FFFFFF"), "Colorful": L["base"]}[theme]
    back = {"Classic": L["accent"], "Rustic": L["wood"], "Beach": L["second"], "ComicBook": L["second"],
            "Christmas": L["base"], "Colorful": L["second"]}[theme]
    short = 0.0 if L.good else 0.12
    with b.place((0, 0, 0), (0, 0, 0) if L.good else (4, 0, -8)):
        for k, (x, z) in enumerate(((-0.21, 0.2), (0.21, 0.2), (-0.21, -0.2), (0.21, -0.2))):
            colour = legs or L.c(RAINBOW[k])
            h = 0.45 - (short if k == 1 else 0.0)
            b.box((x, 0.45 - h / 2, z), (0.06, h, 0.06), colour)
        b.box((0, 0.47, 0), (0.52, 0.07, 0.5), seat)
        if theme == "ComicBook":
            b.box((0, 0.47, 0.26), (0.54, 0.04, 0.03), L.c(DARK))
        for x in (-0.21, 0.21):
            b.box((x, 0.77, -0.22), (0.06, 0.56, 0.06), legs or L.c(RAINBOW[4]))
        rails = (0.7, 0.96) if L.good else (0.7,)
        for y in rails:
            b.box((0, y, -0.22), (0.48, 0.07 if y > 0.9 else 0.05, 0.05), back)
        if theme in ("Classic", "Colorful") and L.good:
            for x in (-0.1, 0.0, 0.1):
                b.box((x, 0.83, -0.22), (0.03, 0.24, 0.03), back)
        if theme == "Beach":
            b.box((0, 0.82, -0.24), (0.42, 0.28, 0.02), L.c("#FFFFFF"))
            b.box((0, 0.82, -0.245), (0.42, 0.07, 0.02), L["accent"])
        if theme in ("Classic", "Christmas") and L.good:
            bow = L.c("#F06FA4") if theme == "Classic" else L.c("#C8102E")
            b.gem((-0.08, 1.0, -0.26), 0.07, bow)
            b.gem((0.08, 1.0, -0.26), 0.07, bow)
            if theme == "Christmas":
                for x in (-0.18, -0.06, 0.06, 0.18):
                    b.gem((x, 1.02, -0.2), 0.06, L["second"])
        if not L.good:
            b.box((0.08, 0.515, 0.05), (0.24, 0.015, 0.2), "#4F4A35", rot=(0, 20, 0))


def _candelabra(b, L, lit):
    gold = L["accent"]
    b.cylinder((0, 0, 0), 0.14, 0.08, gold, 8)
    b.cylinder((0, 0.08, 0), 0.04, 0.55, gold, 6)
    arms = ((-0.32, 0.0), (-0.16, 0.1), (0.0, 0.2), (0.16, 0.1), (0.32, 0.0))
    for x, lift in arms:
        top = 0.63 + lift * 0.5
        b.rod((0, 0.5, 0), (x, top, 0), 0.022, gold, 4)
        b.cylinder((x, top, 0), 0.05, 0.04, gold, 6)
        h = 0.28 if lit else 0.09
        b.cylinder((x, top + 0.04, 0), 0.035, h, L.c("#FFFDF6"), 6)
        if lit:
            b.gem((x, top + 0.04 + h + 0.07, 0), 0.05, FLAME)


def _lantern(b, L, lit):
    frame = L.c("#3C3C40")
    b.box((0, 0.02, 0), (0.34, 0.04, 0.34), frame)
    glass = L.c("#FFD36A") if lit else "#4A4A3E"
    b.box((0, 0.24, 0), (0.28, 0.4, 0.28), glass)
    for x, z in ((-0.14, -0.14), (0.14, -0.14), (-0.14, 0.14), (0.14, 0.14)):
        b.box((x, 0.24, z), (0.04, 0.44, 0.04), frame)
    b.prism(props_outline(0.2), 0.44, 0.6, frame, taper=0.2)
    b.rod((0, 0.6, 0), (0, 0.72, 0), 0.02, frame, 4)
    if lit:
        b.gem((0, 0.24, 0), 0.07, "#FF8A1E")


def props_outline(half):
    return [(-half, -half), (half, -half), (half, half), (-half, half)]


def _palm(b, L, height=2.6):
    trunk = L.c("#A0784A")
    for k in range(5):
        y0, y1 = height * k / 5, height * (k + 1) / 5
        x0, x1 = 0.06 * k * k / 4, 0.06 * (k + 1) * (k + 1) / 4
        b.rod((x0, y0, 0), (x1, y1, 0), 0.12 - 0.012 * k, trunk if k % 2 == 0 else L.c("#8C6A40"), 6)
    top = (0.06 * 25 / 4, height, 0)
    leaves = 7
    for k in range(leaves):
        a = 2 * math.pi * k / leaves
        droop = 25 if L.good else 70
        with b.place(top, (0, math.degrees(a), 0)):
            with b.place((0, 0, 0), (droop, 0, 0)):
                b.box((0, 0.0, 0.55), (0.3, 0.03, 1.1), L["leaf"] if k % 2 else L.c(mix(L.palette["leaf"], "#2E7D32", 0.5)))
    if L.good:
        for k in range(3):
            a = 2 * math.pi * k / 3
            b.gem((top[0] + 0.14 * math.cos(a), height - 0.12, 0.14 * math.sin(a)), 0.09, "#6B4A2A")


def _xmas_tree(b, L, height=2.6):
    b.cylinder((0, 0, 0), 0.12, 0.4, L.c("#6B4A2A"), 6)
    green = L["leaf"] if L.good else props.muddy("#1F5C34", moss=True)
    tiers = ((0.3, 0.95, 1.1), (0.9, 0.75, 0.95), (1.45, 0.55, 0.85))
    for k, (y, r, h) in enumerate(tiers):
        s = height / 2.6
        b.cone((0, y * s, 0), r * s * (1.0 if L.good else 0.7), h * s, green, 8)
    if L.good:
        b.star((0, height + 0.12, 0), 0.2, 0.09, 0.06, L["accent"])
        for k in range(9):
            a = k * 2.2
            y = 0.45 + 0.2 * k
            r = 0.85 - 0.075 * k
            b.gem((r * math.cos(a) * height / 2.6, y * height / 2.6, r * math.sin(a) * height / 2.6), 0.08,
                  L["base"] if k % 2 else L["accent"])
    else:
        for k in range(3):
            b.gem((0.5 + 0.2 * k, 0.06, 0.3 - 0.3 * k), 0.07, L["base"])


def _balloons(b, L, height=2.4, count=7):
    b.box((0, 0.08, 0), (0.22, 0.16, 0.22), L.c("#8A8A99"))
    for k in range(count):
        a = k * 2.39996
        r = 0.35 * math.sqrt((k + 0.5) / count)
        top = (r * math.cos(a) * 1.5, height * (0.82 + 0.18 * (k % 3) / 2), r * math.sin(a) * 1.5)
        if not L.good:
            top = (top[0] * 2.2, 0.35 + 0.25 * (k % 3), top[2] * 2.2)
        b.rod((0, 0.16, 0), (top[0], top[1] - 0.22, top[2]), 0.01, L.c("#FFFFFF"), 3)
        squash = (1, 1.2, 1) if L.good else (1.2, 0.55, 1.1)
        b.blob(top, 0.24 if L.good else 0.2, L.c(RAINBOW[k % len(RAINBOW)]), squash)


def _comic_panel(b, L, size=1.0):
    s = size
    b.box((0, 0.6 * s, 0), (0.08, 1.2 * s, 0.08), L.c(DARK))
    with b.place((0, 1.6 * s, 0), (0, 0, 0) if L.good else (0, 0, 9)):
        b.box((0, 0, 0), (1.7 * s, 1.3 * s, 0.06), L["second"])
        b.box((0, 0, -0.035), (1.56 * s, 1.16 * s, 0.02), L.c("#FFFFFF"))
        b.star((0, 0, -0.06), 0.62 * s, 0.36 * s, 0.04, L["base"], L["accent"], rot=(0, 0, 10))
        b.star((0, 0, -0.09), 0.34 * s, 0.2 * s, 0.03, L["accent"], rot=(0, 0, -8))
        if L.good:
            b.blob((0.52 * s, 0.36 * s, -0.08), 0.2 * s, L.c("#FFFFFF"), (1.4, 1, 0.3))
        else:
            b.box((0.55 * s, 0.4 * s, -0.1), (0.5 * s, 0.4 * s, 0.03), "#5A4B36", rot=(0, 0, 20))


def _theme_piece(b, theme, L, size=1.0):
    """The theme's own decoration, standing on the origin."""
    with b.place((0, 0, 0), (0, 0, 0), size):
        if theme == "Classic":
            lean = 0 if L.good else 7
            with b.place((0, 0, 0), (0, 0, lean)):
                b.box((0, 0.08, 0), (0.5, 0.16, 0.5), L["accent"])
                b.cylinder((0, 0.16, 0), 0.16, 1.0, L["base"], 8)
                b.box((0, 1.22, 0), (0.46, 0.12, 0.46), L["accent"])
                with b.place((0, 1.28, 0), (0, 0, 0) if L.good else (0, 0, 14)):
                    _candelabra(b, L, L.good)
        elif theme == "Rustic":
            b.cylinder((0, 0, 0), 0.3, 0.6, L["wood"], 8, taper=0.92)
            for y in (0.12, 0.48):
                b.cylinder((0, y, 0), 0.31, 0.05, L.c("#4A4A4A"), 8)
            b.box((0.1, 1.35, 0), (0.1, 1.5, 0.1), L.c("#6E4A2A"), rot=(0, 0, 0 if L.good else 8))
            b.rod((0.1, 2.0, 0), (0.55, 2.0, 0), 0.03, L.c("#4A4A4A"), 4)
            with b.place((0.55, 1.25, 0), (0, 0, 0) if L.good else (0, 0, 20)):
                _lantern(b, L, L.good)
            if L.good:
                _bouquet(b, theme, L, (0, 0.6, 0), 0.22, 0.3, 5)
        elif theme == "Beach":
            with b.place((0, 0, 0), (0, 0, 0) if L.good else (0, 0, -8)):
                _palm(b, L)
            b.cylinder((0, 0, 0), 0.45, 0.12, L.c("#F2DDB0"), 8, taper=0.8)
        elif theme == "ComicBook":
            _comic_panel(b, L)
        elif theme == "Christmas":
            with b.place((0, 0, 0), (0, 0, 0) if L.good else (0, 0, 8)):
                _xmas_tree(b, L)
            for k, (x, z) in enumerate(((0.55, 0.35), (-0.5, 0.4), (0.1, 0.6))):
                colour = (L["base"], L["second"], L["accent"])[k]
                b.box((x, 0.13, z), (0.28, 0.26, 0.28), colour if L.good else props.muddy(colour), rot=(0, 20 * k, 0))
        else:
            _balloons(b, L)


def _cake(b, theme, L):
    tiers = ((0.34, 0.22), (0.26, 0.2), (0.18, 0.18))
    colours = {"Classic": (L.c("#FFFFFF"), L["cloth"]), "Rustic": (L.c("#D9B98C"), L.c("#F6EEDD")),
               "Beach": (L["second"], L.c("#FFFFFF")), "ComicBook": (L["second"], L["base"]),
               "Christmas": (L["base"], L.c("#FFFFFF")), "Colorful": None}[theme]
    y = 0.0
    for k, (r, h) in enumerate(tiers):
        body = colours[k % 2] if colours else L.c(RAINBOW[(k * 2) % 6])
        slump = (0, 0, 0) if L.good else (0, 0, (-7, 9, -14)[k])
        shift = 0.0 if L.good else (0.0, 0.06, -0.1)[k]
        with b.place((shift, y, 0), slump):
            b.cylinder((0, 0, 0), r, h, body, 8)
            b.cylinder((0, h - 0.035, 0), r + 0.015, 0.035, L["accent"] if theme != "ComicBook" else L.c(DARK), 8,
                       caps=False)
            if theme == "Rustic" and L.good:
                for j in range(4):
                    a = j * math.pi / 2 + k
                    b.gem((r * math.cos(a), h * 0.5, r * math.sin(a)), 0.035, "#8E2C48")
        y += h - (0.0 if L.good else 0.02)
    top = (0, y, 0) if L.good else (0.25, 0.0, 0.3)
    if theme == "Christmas":
        for j in range(3):
            b.gem((top[0] - 0.05 + 0.05 * j, top[1] + 0.05, top[2]), 0.05, L["second"] if j != 1 else L["base"])
    else:
        b.gem((top[0], top[1] + 0.07, top[2]), 0.07, L["bloom"][0])
        b.gem((top[0] + 0.08, top[1] + 0.05, top[2]), 0.05, L["bloom"][1])


# --- Looks ---------------------------------------------------------------------------------------

def flower_look(theme, good):
    """One flower prop: a pot of the theme's flowers. The prop stands 0.2 above the road."""
    b, L = MeshBuilder(), Look(theme, good)
    with b.place((0, -0.2, 0), (0, 0, 0) if good else (0, 0, 10)):
        _pot(b, theme, L, 0.24, 0.34)
        _bouquet(b, theme, L, (0, 0.34, 0), 0.22, 0.42, 7, GAME_THEMES.index(theme))
    if not good:
        b.blob((0.3, -0.17, 0.12), 0.06, L["bloom"][0], (1.2, 0.4, 1))
        b.blob((-0.25, -0.18, -0.1), 0.05, L["bloom"][1], (1.2, 0.4, 1))
    return b.asset()


def chair_look(theme, good):
    b = MeshBuilder()
    _chair(b, theme, Look(theme, good))
    return b.asset()


def decoration_look(theme, good):
    b = MeshBuilder()
    _theme_piece(b, theme, Look(theme, good), 1.1)
    return b.asset()


def cake_table_look(theme, good):
    """A round table in a cloth with the theme's cake."""
    b, L = MeshBuilder(), Look(theme, good)
    cloth = L["cloth"] if theme not in ("Christmas", "ComicBook") else (L.c("#FFFFFF"))
    b.cylinder((0, 0, 0), 0.62, 0.74, cloth, 8, taper=0.92)
    b.cylinder((0, 0.74, 0), 0.6, 0.04, L["accent"] if theme != "ComicBook" else L["second"], 8)
    if not good:
        b.box((0.2, 0.785, 0.15), (0.36, 0.01, 0.28), "#5A4B36", rot=(0, 30, 0))
    with b.place((0, 0.78, 0)):
        b.cylinder((0, 0, 0), 0.42, 0.03, L.c("#DADADA"), 8)
        with b.place((0, 0.03, 0)):
            _cake(b, theme, L)
    return b.asset()


def entrance_arch_look(theme, good):
    """The wedding road's entrance: an arch over the carpet dressed in the theme's flowers."""
    b, L = MeshBuilder(), Look(theme, good)
    half, height, rise = 4.1, 3.8, 1.1
    post = {"Rustic": L["wood"], "Beach": L.c("#D9C27A"), "ComicBook": L["base"], "Christmas": L.c("#FFFFFF"),
            "Colorful": L.c("#FFFFFF")}.get(theme, L["base"])
    lean = 0 if good else 5
    for side in (-1, 1):
        with b.place((side * half, 0, 0), (0, 0, lean if side < 0 else 0)):
            b.cylinder((0, 0, 0), 0.14, height, post, 8)
            b.box((0, 0.1, 0), (0.42, 0.2, 0.42), L["accent"])
    steps = 12
    points = [(-half + 2 * half * k / steps,
               height + rise * math.sin(math.pi * k / steps) - (0 if good else 0.5 * math.sin(math.pi * k / steps)), 0)
              for k in range(steps + 1)]
    for k in range(steps):
        b.rod(points[k], points[k + 1], 0.12, post, 5)
    blooms = L["bloom"]
    leaf = L["leaf"]
    for k in range(steps):
        a, c = points[k], points[k + 1]
        b.rod((a[0], a[1] + 0.16, -0.14), (c[0], c[1] + 0.16, -0.14), 0.13, leaf, 4)
    for k in range(0, steps + 1, 1 if good else 3):
        x, y, z = points[k]
        _bloom(b, theme, (x, y + 0.22, -0.3), blooms[k % 3], L, 1.9 if good else 1.2)
    for side in (-1, 1):
        b.rod((side * (half - 0.05), 0.3, -0.2), (side * (half - 0.05), height, -0.2), 0.1, leaf, 4)
        for k in range(3 if good else 1):
            y = 0.8 + 1.0 * k
            _bloom(b, theme, (side * (half - 0.05), _droop(L, y, 0.3), -0.32), blooms[(k + side) % 3], L, 1.6)
    if not good:
        for k in range(4):
            b.blob((-1.5 + 1.1 * k, 0.03, -0.4 + 0.25 * k), 0.08, L["bloom"][k % 3], (1.3, 0.3, 1))
    return b.asset()


def altar_flowers_look(theme, good):
    """Flowers on the finish's arch (posts 2.4 either side, beam at 3.6) and a pedestal on each side
    for a big pot of them (the flower prop's own look, placed on it by the platform)."""
    b, L = MeshBuilder(), Look(theme, good)
    blooms = L["bloom"]
    half, height = 2.4, 3.6
    b.rod((-half, height + 0.2, -0.08), (half, height + 0.2, -0.08), 0.12, L["leaf"], 4)
    for k in range(11):
        if not good and k % 3 == 0:
            continue
        x = -half + 2 * half * k / 10
        y = _droop(L, height + 0.25, 0.35 + 0.15 * (k % 2))
        _bloom(b, theme, (x, y + 0.08, -0.2), blooms[k % 3], L, 1.6)
    for side in (-1, 1):
        for k in range(3 if good else 1):
            _bloom(b, theme, (side * half, 0.9 + 0.9 * k, -0.2), blooms[(k + 1) % 3], L, 1.4)
        with b.place((side * ALTAR_STAND_X, 0, 0), (0, 0, 0) if good else (0, 0, 4 * side)):
            b.cylinder((0, 0, 0), 0.2, ALTAR_STAND_HEIGHT, L["base"] if theme != "Rustic" else L["wood"], 8)
            b.box((0, ALTAR_STAND_HEIGHT, 0), (0.5, 0.06, 0.5), L["accent"])
    return b.asset()


ALTAR_STAND_X = 3.3
ALTAR_STAND_HEIGHT = 0.9


def bench_look(theme, good):
    """A guest bench 1.7 long facing +Z."""
    b, L = MeshBuilder(), Look(theme, good)
    frame = {"Classic": L.c("#FFFFFF"), "Rustic": L["wood"], "Beach": L.c("#D9C27A"), "ComicBook": L["base"],
             "Christmas": L["base"], "Colorful": L.c("#FFFFFF")}[theme]
    seat = {"Classic": L["second"], "Rustic": L["second"], "Beach": L["second"], "ComicBook": L["accent"],
            "Christmas": L.c("#FFFFFF"), "Colorful": None}[theme]
    with b.place((0, 0, 0), (0, 0, 0) if good else (0, 0, -5)):
        for x in (-0.75, 0.75):
            for z in (0.16, -0.16):
                h = 0.44 if good or x < 0 or z > 0 else 0.3
                b.box((x, 0.44 - h / 2, z), (0.07, h, 0.07), frame, bottom=False)
            b.box((x, 0.75, -0.2), (0.07, 0.62, 0.07), frame)
        if seat:
            b.box((0, 0.47, 0), (1.7, 0.07, 0.44), seat)
        else:
            for k in range(6):
                b.box((-0.71 + 0.283 * k, 0.47, 0), (0.283, 0.07, 0.44), L.c(RAINBOW[k]))
        if good:
            b.box((0, 0.9, -0.2), (1.6, 0.16, 0.05), frame)
        else:
            b.box((-0.45, 0.9, -0.2), (0.75, 0.16, 0.05), frame)
            b.box((0.5, 0.55, -0.05), (0.7, 0.12, 0.05), frame, rot=(60, 0, 20))
            b.box((0.2, 0.515, 0.05), (0.3, 0.015, 0.22), "#4F4A35", rot=(0, 25, 0))
        if theme == "ComicBook":
            b.box((0, 0.47, 0.23), (1.72, 0.04, 0.03), L.c(DARK))
        if theme in ("Classic", "Christmas") and good:
            bow = L.c("#F06FA4") if theme == "Classic" else L.c("#C8102E")
            for x in (-0.85, 0.85):
                b.gem((x, 1.0, -0.2), 0.08, bow)
                b.gem((x, 0.84, -0.2), 0.05, bow)
            if theme == "Christmas":
                for k in range(7):
                    b.gem((-0.6 + 0.2 * k, 1.0 + 0.03 * (k % 2), -0.2), 0.07, L["second"])
    return b.asset()


def backdrop_look(theme, good):
    """The theme's backdrop behind the altar, 7 units across."""
    b, L = MeshBuilder(), Look(theme, good)
    frame = {"Rustic": L["wood"], "Beach": L.c("#D9C27A"), "ComicBook": L.c(DARK)}.get(theme, L["accent"])
    tilt = 0 if good else 3
    with b.place((0, 0, 0), (0, 0, tilt)):
        for x in (-3.4, 3.4):
            b.box((x, 1.9, 0), (0.18, 3.8, 0.18), frame)
        b.box((0, 3.85, 0), (7.0, 0.2, 0.2), frame)
        panels = 8
        for k in range(panels):
            if not good and k in (2, 5):
                continue
            x = -3.3 + 6.6 * (k + 0.5) / panels
            w = 6.6 / panels
            if theme == "Classic":
                colour = L.c("#FFFFFF") if k % 2 else L["second"]
            elif theme == "Rustic":
                colour = L.c(("#9C6B3F", "#8A5C34", "#A8794E")[k % 3])
            elif theme == "Beach":
                colour = L.c("#E8D3A0") if k % 2 else L.c("#D9C27A")
            elif theme == "ComicBook":
                colour = L["base"]
            elif theme == "Christmas":
                colour = L["second"]
            else:
                colour = L.c(RAINBOW[k % 6])
            b.box((x, 1.9, 0.05 * (k % 2)), (w, 3.6, 0.05), colour)
        if theme == "Rustic" or theme == "Classic":
            for k in range(13):
                x = -3.2 + 6.4 * k / 12
                if good or k % 3:
                    b.gem((x, 3.6 - 0.2 * math.sin(math.pi * k / 12), -0.15), 0.07, FLAME if good else "#4A4A3E")
        elif theme == "Beach":
            b.box((0, 0.6, -0.05), (6.6, 0.5, 0.04), L["second"])
        elif theme == "ComicBook":
            b.star((0, 2.1, -0.08), 1.5, 0.9, 0.06, L["accent"], rot=(0, 0, 8))
            b.star((0, 2.1, -0.12), 0.8, 0.5, 0.04, L.c("#FFFFFF"), rot=(0, 0, -6))
            for k in range(9):
                b.gem((-2.8 + 0.7 * k, 0.5 + 0.15 * (k % 2), -0.06), 0.09, L["second"])
        elif theme == "Christmas":
            for k in range(16):
                a = 2 * math.pi * k / 16
                if good or k % 4:
                    b.gem((0.85 * math.cos(a), 2.2 + 0.85 * math.sin(a), -0.1), 0.2, L.c("#2E8B4A"))
            if good:
                b.gem((-0.15, 1.3, -0.25), 0.16, L["base"])
                b.gem((0.15, 1.3, -0.25), 0.16, L["base"])
            b.box((0, 3.95, -0.02), (7.0, 0.12, 0.3), L.c("#FFFFFF"))
        else:
            for k in range(5):
                r = 2.6 - 0.3 * k
                for j in range(8):
                    a0, a1 = math.pi * j / 8, math.pi * (j + 1) / 8
                    b.rod((r * math.cos(a0), 0.4 + r * 0.55 * math.sin(a0), -0.12),
                          (r * math.cos(a1), 0.4 + r * 0.55 * math.sin(a1), -0.12), 0.1, L.c(RAINBOW[k]))
    if not good:
        b.box((1.2, 0.08, -0.6), (1.2, 0.1, 0.5), L.c("#9C6B3F"), rot=(0, 25, 8))
    return b.asset()


LOOKS = {"Flower": flower_look, "Chair": chair_look, "Decoration": decoration_look, "CakeTable": cake_table_look,
         "EntranceArch": entrance_arch_look, "AltarFlowers": altar_flowers_look, "Bench": bench_look,
         "Backdrop": backdrop_look}


# --- Templates and platforms ---------------------------------------------------------------------

def _part(mesh_set, theme, quality, at=(0, 0, 0), yaw=0.0, scale=1.0):
    node = {"position": list(at)}
    if yaw:
        node["rotation"] = [0, yaw, 0]
    if scale != 1.0:
        node["scale"] = [scale, scale, scale]
    node["components"] = [{"type": "MeshRenderer", "fields": {
        "mesh": f"@Meshes/Wedding/{mesh_set}/{theme}{quality}"}}]
    return node


def _look_node(parts, theme, good):
    """One look: its PlatformAccessoriesType and its meshes. parts: (mesh set, position, yaw, scale);
    a single part where the look stands goes on the look's own object."""
    quality = "Good" if good else "Bad"
    node = {"name": theme + quality, "active": False,
            "components": [{"type": "PlatformAccessoriesType", "fields": {"gateType": theme, "isGood": good}}]}
    if len(parts) == 1 and tuple(parts[0][1:]) == ((0, 0, 0), 0.0, 1.0):
        node["components"] += _part(parts[0][0], theme, quality)["components"]
        return node
    node["children"] = []
    for k, (mesh_set, at, yaw, scale) in enumerate(parts):
        child = {"name": f"{mesh_set}{k}"}
        child.update(_part(mesh_set, theme, quality, at, yaw, scale))
        node["children"].append(child)
    return node


def _looks(parts):
    return [_look_node(parts, theme, good) for theme in GAME_THEMES for good, _ in QUALITIES]


def _single(mesh_set):
    return [(mesh_set, (0, 0, 0), 0.0, 1.0)]


def prop_template(name, mesh_set):
    return {"name": name, "children": _looks(_single(mesh_set))}


def platform(group, position, parts):
    return {"name": group + "Platform", "position": list(position),
            "components": [{"type": "PlatformGroupType", "fields": {"groupType": group}}],
            "children": _looks(parts)}


def finish_platforms():
    """The finish piece's platforms, in its own space: the altar arch stands at z 8.6."""
    stand_y = ALTAR_STAND_HEIGHT + 0.06 + 0.2 * 1.7
    altar = _single("AltarFlowers") + [("Flower", (x, stand_y, 0), 0.0, 1.7)
                                       for x in (-ALTAR_STAND_X, ALTAR_STAND_X)]
    benches = [("Bench", (x, 0, z), 0.0, 1.0) for x in (-2.9, 2.9) for z in (0.8, 2.5)]
    return [platform("Flower", (0, 0, 8.6), altar),
            platform("Cake", (3.2, 0, 5.2), _single("CakeTable")),
            platform("Chair", (0, 0, 0), benches),
            platform("Theme", (0, 0, 12.0), _single("Backdrop") + [("Decoration", (x, 0, -0.3), 0.0, 0.9)
                                                                     for x in (-4.3, 4.3)])]


def manager_platforms():
    """The wedding manager's own platforms, at the start of the wedding road (it stands there facing
    along the road)."""
    chairs = [("Chair", (x, 0, z), 0.0, 1.0) for x, z in ((-6.4, 0), (-5.6, 0), (5.6, 1.6), (6.4, 1.6))]
    return [platform("Flower", (0, 0, 1.2), _single("EntranceArch")),
            platform("Cake", (6.0, 0, 3.0), _single("CakeTable")),
            platform("Chair", (0, 0, 3.0), chairs),
            platform("Theme", (0, 0, 0.4), [("Decoration", (x, 0, 0), 0.0, 1.2) for x in (-5.3, 5.3)])]


def wedding_manager_node():
    return {"name": "WeddingManager", "components": [{"type": "WeddingManager", "fields": {
        "flowerTemplate": "@Templates/Wedding/Flower", "chairTemplate": "@Templates/Wedding/Chair",
        "DecorationsTemplate": "@Templates/Wedding/Decoration", "roadWidth": 3.5, "chairStartDistance": 2,
        "chairCount": 4, "chairBetweenDistance": 1.5}}], "children": manager_platforms()}


COLLECTIBLE_THEMES = ("ComicBook", "Christmas", "Colorful1", "Colorful2", "Beach", "Rustic", "Classic")


def collectible_manager_node():
    return {"name": "CollectibleManager", "components": [{"type": "CollectibleManager", "fields": {
        "GirlCollectibleData": [f"@Collectibles/Data/Girl{t}" for t in COLLECTIBLE_THEMES],
        "ManCollectibleData": [f"@Collectibles/Data/Man{t}" for t in COLLECTIBLE_THEMES]}}]}


def patch_scene(root):
    """The game scene is kept by hand; only the catalogue's object is ours to (re)write."""
    import json
    import os

    path = os.path.join(root, "Scenes/Game.json")
    with open(path, encoding="utf-8") as f:
        scene = json.load(f)
    children = scene.setdefault("children", [])
    node = collectible_manager_node()
    names = [c.get("name") for c in children]
    if node["name"] in names:
        children[names.index(node["name"])] = node
    else:
        after = names.index("LevelSystem") + 1 if "LevelSystem" in names else len(children)
        children.insert(after, node)
    jsonout.write(root, "Scenes/Game.json", scene)


def prop_templates():
    return [prop_template(name, name) for name in ("Flower", "Chair", "Decoration")]


def write_all(root):
    for mesh_set, build in LOOKS.items():
        for theme in GAME_THEMES:
            for good, quality in QUALITIES:
                jsonout.write(root, f"Meshes/Wedding/{mesh_set}/{theme}{quality}.json", build(theme, good),
                              packed=True)
    for template in prop_templates():
        jsonout.write(root, f"Templates/Wedding/{template['name']}.json", template)
    patch_scene(root)
