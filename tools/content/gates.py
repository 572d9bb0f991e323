"""Gate groups: two gates side by side across a road, each with a door look for every game theme in a
good and a bad version, an icon and a name for every theme and decoration kind. Writes the door
meshes (Meshes/Gates/), the icons (Textures/Gates/) and one group template per decoration kind
(Templates/Gates/<Kind>.json); pieces.py places the groups on the roads.

A gate faces -Z, the way a runner comes from. Its trigger spans its half of the road, on the gate
layer (8)."""

import math

import jsonout
import props
from geometry import MeshBuilder
from props import GAME_THEMES, Look, mix

GROUPS = ("Flower", "Cake", "Chair", "Theme")
GROUP_LETTERS = {"Flower": "F", "Cake": "K", "Chair": "C", "Theme": "T"}
GATE_LAYER = 8
GATE_LATERAL = 1.68  # each gate's centre, either side of the road's middle
POST_X = 1.38
SIGN_Y = 3.62
TEXT_COLOUR = "#2B2B35"

NAMES = {
    "Classic": {"Flower": "Roses", "Cake": "Wedding cake", "Chair": "White chairs", "Theme": "Candelabras"},
    "Rustic": {"Flower": "Wildflowers", "Cake": "Naked cake", "Chair": "Wooden benches", "Theme": "Lanterns"},
    "Beach": {"Flower": "Hibiscus", "Cake": "Coconut cake", "Chair": "Beach chairs", "Theme": "Palm trees"},
    "ComicBook": {"Flower": "Pop flowers", "Cake": "Comic cake", "Chair": "Hero seats", "Theme": "Comic panels"},
    "Christmas": {"Flower": "Poinsettias", "Cake": "Yule cake", "Chair": "Sleigh seats", "Theme": "Christmas trees"},
    "Colorful": {"Flower": "Tulips", "Cake": "Rainbow cake", "Chair": "Rainbow chairs", "Theme": "Balloons"},
}


# --- Door looks ---------------------------------------------------------------------------------

def _post(b, theme, L, height):
    p = L.palette
    if theme == "Classic":
        b.box((0, 0.1, 0), (0.38, 0.2, 0.38), L["accent"])
        b.cylinder((0, 0.2, 0), 0.13, height - 0.36, L["base"], 8)
        b.box((0, height - 0.09, 0), (0.36, 0.18, 0.36), L["accent"])
    elif theme == "Rustic":
        b.cylinder((0, 0, 0), 0.16, height, L["wood"], 6, top_colour=L["second"])
        for y in (0.9, 2.1):
            b.cylinder((0, y, 0), 0.175, 0.07, L["accent"], 6)
    elif theme == "Beach":
        segment = height / 4
        for k in range(4):
            b.cylinder((0, k * segment, 0), 0.11, segment, L.c(p["wood"]), 6, caps=k == 3)
            b.cylinder((0, (k + 1) * segment - 0.03, 0), 0.13, 0.06, L.c("#A8924F"), 6, caps=False)
    elif theme == "ComicBook":
        b.box((0, height / 2, 0), (0.26, height, 0.26), L["base"])
        for y in (0.5, 1.4, 2.3):
            b.box((0, y, 0), (0.29, 0.1, 0.29), L.c("#1A1A1A"))
        b.box((0, height + 0.06, 0), (0.34, 0.12, 0.34), L["accent"])
    elif theme == "Christmas":
        bands = 8
        for k in range(bands):
            colour = L["base"] if k % 2 == 0 else L.c("#FFFFFF")
            b.cylinder((0, k * height / bands, 0), 0.12, height / bands, colour, 6, caps=k == bands - 1)
        b.gem((0, height + 0.1, 0), 0.14, L["accent"])
    else:  # Colorful
        bands = len(props.RAINBOW)
        for k, colour in enumerate(props.RAINBOW):
            b.cylinder((0, k * height / bands, 0), 0.12, height / bands, L.c(colour), 6, caps=k == bands - 1)
        b.blob((0, height + 0.3, 0), 0.22, L["base"], (1, 1.2, 1))


def _lintel(b, theme, L):
    top = 2.95
    if theme == "Classic":
        b.box((0, top, 0), (3.2, 0.24, 0.3), L["base"])
        b.box((0, top - 0.14, 0), (3.24, 0.06, 0.32), L["accent"])
        for side in (-1, 1):
            for k, colour in enumerate(L["bloom"]):
                b.gem((side * (1.45 - 0.04 * k), top + 0.1 + 0.22 * k, -0.18), 0.13, colour)
    elif theme == "Rustic":
        b.cylinder((-1.62, top, 0), 0.14, 3.24, L["wood"], 6, rot=(0, 0, -90))
        for side in (-1, 1):
            b.gem((side * 1.5, top + 0.16, -0.16), 0.13, L["bloom"][0])
            b.gem((side * 1.45, top + 0.4, -0.16), 0.11, L["bloom"][1])
    elif theme == "Beach":
        b.cylinder((-1.62, top, 0), 0.11, 3.24, L["wood"], 6, rot=(0, 0, -90))
        for side in (-1, 1):
            for k in range(4):
                angle = 25 + 28 * k
                with b.place((side * 1.45, top + 0.1, 0), (0, 0, -side * angle)):
                    b.box((0, 0.42, 0), (0.16, 0.84, 0.04), L["leaf"])
            b.blob((side * 1.2, top - 0.1, -0.12), 0.1, L.c("#7A4E2A"))
    elif theme == "ComicBook":
        b.box((0, top, 0), (3.2, 0.26, 0.3), L["accent"])
        # A burst behind the sign, its points showing round the edges.
        with b.place((0, SIGN_Y, 0.1), (0, 0, 0), (1.15, 0.62, 1)):
            b.star((0, 0, 0), 1.45, 1.1, 0.06, L["base"], L.c("#1A1A1A"), points=12)
    elif theme == "Christmas":
        b.box((0, top, 0), (3.2, 0.2, 0.24), L["second"])
        for k in range(9):
            x = -1.5 + 3.0 * k / 8
            b.gem((x, top + 0.02 * (k % 2), -0.14), 0.14, L["leaf"])
            if k % 2 == 1:
                b.gem((x, top - 0.2, -0.16), 0.08, L["base"] if k % 4 == 1 else L["accent"])
        b.box((0, top + 0.14, 0), (3.22, 0.07, 0.26), L.c("#FFFFFF"))
    else:  # Colorful
        b.box((0, top, 0), (3.2, 0.22, 0.26), L["base"])
        for side in (-1, 1):
            for k in range(3):
                colour = L.c(props.RAINBOW[(k * 2 + (side > 0)) % 6])
                b.blob((side * (1.0 + 0.25 * k), top + 0.4 + 0.18 * (k % 2), 0), 0.2, colour, (1, 1.2, 1))


def _board(b, theme, L):
    cloth = L.palette["cloth"] if L.good else mix(L.palette["cloth"], "#A89C82", 0.75)
    b.box((0, SIGN_Y, 0), (2.6, 1.06, 0.1), cloth)
    trim = L["accent"] if theme != "ComicBook" else L.c("#1A1A1A")
    for y in (SIGN_Y - 0.55, SIGN_Y + 0.55):
        b.box((0, y, -0.02), (2.7, 0.07, 0.12), trim)
    for x in (-1.33, 1.33):
        b.box((x, SIGN_Y, -0.02), (0.07, 1.14, 0.12), trim)


def _damage(b, L, rng_phase):
    """What makes a bad door read as bad at a glance: a patched and cracked sign, a broken plank and
    rubbish at its feet."""
    b.box((0.86, SIGN_Y + 0.26, -0.07), (0.46, 0.34, 0.02), "#5A4B36", rot=(0, 0, 14))
    b.box((-0.95, SIGN_Y - 0.3, -0.07), (0.36, 0.26, 0.02), "#6E7358", rot=(0, 0, -9))
    b.box((-0.2, SIGN_Y - 0.05, -0.075), (1.3, 0.035, 0.02), "#3A3226", rot=(0, 0, 24 + rng_phase))
    with b.place((-1.0, 0.12, -0.5), (0, 30, 12)):
        b.box((0, 0, 0), (1.1, 0.08, 0.22), L.c("#9C6B3F"))
    b.blob((1.05, 0.16, -0.45), 0.2, "#4F4A35", (1.3, 0.7, 1))
    b.blob((0.8, 0.1, -0.7), 0.12, "#6F6048", (1.2, 0.6, 1))


def door_mesh(theme, good):
    b = MeshBuilder()
    L = Look(theme, good)
    sag = 0 if good else 4
    for side in (-1, 1):
        lean = 0 if good else (3.5 if side < 0 else -1.5)
        height = 2.9 if good or side > 0 else 2.75
        with b.place((side * POST_X, 0, 0), (0, 0, lean)):
            _post(b, theme, L, height)
    with b.place((0, 2.95, 0), (0, 0, sag)):
        with b.place((0, -2.95, 0)):
            _lintel(b, theme, L)
            _board(b, theme, L)
            if not good:
                _damage(b, L, GAME_THEMES.index(theme) * 3)
    return b.asset()


# --- Icons ---------------------------------------------------------------------------------------

ICON_SIZE = 64
OUTLINE = (0x2B, 0x2B, 0x35)


def _circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r)


def _ellipse(cx, cy, rx, ry, angle=0.0):
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def sdf(x, y):
        u, v = (x - cx) * c + (y - cy) * s, -(x - cx) * s + (y - cy) * c
        k = math.hypot(u / rx, v / ry)
        return (k - 1.0) * min(rx, ry)

    r = max(rx, ry)
    return sdf, (cx - r, cy - r, cx + r, cy + r)


def _polygon(points):
    def sdf(x, y):
        d = float("inf")
        inside = False
        for i, a in enumerate(points):
            b = points[i - 1]
            ex, ey = b[0] - a[0], b[1] - a[1]
            wx, wy = x - a[0], y - a[1]
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            d = min(d, math.hypot(wx - ex * t, wy - ey * t))
            if (a[1] > y) != (b[1] > y) and x < a[0] + (y - a[1]) * ex / ey:
                inside = not inside
        return -d if inside else d

    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return sdf, (min(xs), min(ys), max(xs), max(ys))


def _rect(x0, y0, x1, y1):
    return _polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])


def _line(a, b, width):
    def sdf(x, y):
        ex, ey = b[0] - a[0], b[1] - a[1]
        wx, wy = x - a[0], y - a[1]
        t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
        return math.hypot(wx - ex * t, wy - ey * t) - width / 2

    w = width / 2
    return sdf, (min(a[0], b[0]) - w, min(a[1], b[1]) - w, max(a[0], b[0]) + w, max(a[1], b[1]) + w)


def _star(cx, cy, outer, inner, points, turn=0.0):
    pts = []
    for k in range(2 * points):
        r = outer if k % 2 == 0 else inner
        a = math.radians(turn) + math.pi * k / points
        pts.append((cx + r * math.sin(a), cy + r * math.cos(a)))
    return _polygon(pts)


def _paint(shapes, size=ICON_SIZE, outline=0.035):
    """shapes: (shape, colour or None to cut a hole). Coordinates 0..1, y up. Every filled shape
    gets a dark outline first, so the icon reads on any sign colour."""
    pixels = [[(0, 0, 0, 0.0)] * size for _ in range(size)]

    def cover(shape, grow, colour):
        sdf, (x0, y0, x1, y1) = shape
        px = 1.0 / size
        lo_x, hi_x = max(0, int((x0 - grow) * size) - 1), min(size, int((x1 + grow) * size) + 2)
        lo_y, hi_y = max(0, int((1 - y1 - grow) * size) - 1), min(size, int((1 - y0 + grow) * size) + 2)
        for row in range(lo_y, hi_y):
            for col in range(lo_x, hi_x):
                d = sdf((col + 0.5) * px, 1 - (row + 0.5) * px) - grow
                a = max(0.0, min(1.0, 0.5 - d / px))
                if a <= 0:
                    continue
                r, g, bl, da = pixels[row][col]
                if colour is None:
                    pixels[row][col] = (r, g, bl, da * (1 - a))
                    continue
                out = a + da * (1 - a)
                mixc = [(colour[i] * a + (r, g, bl)[i] * da * (1 - a)) / out for i in range(3)]
                pixels[row][col] = (mixc[0], mixc[1], mixc[2], out)

    for shape, colour in shapes:
        if colour is not None:
            cover(shape, outline, OUTLINE)
    for shape, colour in shapes:
        cover(shape, outline if colour is None else 0.0, None if colour is None else props._rgb(colour))
    data = bytearray()
    for row in pixels:
        for r, g, bl, a in row:
            data += bytes((int(round(r)), int(round(g)), int(round(bl)), int(round(a * 255))))
    return bytes(data)


def _flower_icon(L):
    petals, centre, leaf = L["bloom"][0], L["accent"] if L.theme != "Rustic" else "#6B4A2A", L["leaf"]
    if L.theme == "Colorful":  # a tulip
        shapes = [(_line((0.5, 0.5), (0.5, 0.1), 0.06), leaf), (_ellipse(0.62, 0.25, 0.12, 0.05, 35), leaf),
                  (_polygon([(0.3, 0.75), (0.38, 0.5), (0.62, 0.5), (0.7, 0.75), (0.6, 0.66), (0.5, 0.8),
                             (0.4, 0.66)]), petals)]
        return shapes
    shapes = [(_line((0.5, 0.5), (0.5, 0.1), 0.06), leaf), (_ellipse(0.63, 0.26, 0.13, 0.055, 30), leaf)]
    for k in range(5):
        a = math.pi / 2 + 2 * math.pi * k / 5
        shapes.append((_circle(0.5 + 0.16 * math.cos(a), 0.6 + 0.16 * math.sin(a), 0.13), petals))
    shapes.append((_circle(0.5, 0.6, 0.09), centre))
    return shapes


def _bad_flower_icon(L):
    brown, moss = "#7A6245", "#6E7358"
    shapes = [(_line((0.5, 0.1), (0.47, 0.42), 0.06), moss), (_line((0.47, 0.42), (0.66, 0.56), 0.06), moss),
              (_ellipse(0.38, 0.24, 0.12, 0.045, -40), moss)]
    for k, (dx, dy) in enumerate(((0.1, -0.04), (0.2, -0.12), (0.03, -0.13))):
        shapes.append((_ellipse(0.68 + dx, 0.55 + dy, 0.07, 0.12, 20 * k), brown))
    shapes.append((_circle(0.7, 0.5, 0.06), "#4F4A35"))
    shapes.append((_ellipse(0.3, 0.06, 0.06, 0.03), brown))
    return shapes


def _cake_icon(L):
    layer, cream, top = L["second"] if L.theme != "Classic" else "#FFFFFF", L.palette["cloth"], L["bloom"][0]
    if L.theme == "Colorful":
        tiers = [props.RAINBOW[4], props.RAINBOW[2], props.RAINBOW[0]]
    else:
        tiers = [layer, cream, layer]
    shapes = [(_ellipse(0.5, 0.13, 0.38, 0.05), "#DADADA")]
    for (x0, y0, x1, y1), colour in zip(((0.18, 0.14, 0.82, 0.38), (0.27, 0.38, 0.73, 0.57), (0.35, 0.57, 0.65, 0.72)),
                                        tiers):
        shapes.append((_rect(x0, y0, x1, y1), colour))
        shapes.append((_rect(x0, y1 - 0.04, x1, y1), L["accent"]))
    shapes.append((_circle(0.5, 0.8, 0.07), top))
    return shapes


def _bad_cake_icon(L):
    brown, grey = "#7A6245", "#968D7E"
    shapes = [(_ellipse(0.5, 0.13, 0.38, 0.05), "#8C8574"),
              (_polygon([(0.18, 0.14), (0.82, 0.14), (0.78, 0.36), (0.22, 0.38)]), grey),
              (_polygon([(0.3, 0.37), (0.74, 0.35), (0.78, 0.52), (0.36, 0.56)]), brown),
              (_polygon([(0.42, 0.55), (0.7, 0.52), (0.76, 0.66), (0.5, 0.69)]), grey),
              (_circle(0.8, 0.45, 0.09), None), (_circle(0.2, 0.3, 0.06), None),
              (_circle(0.3, 0.2, 0.025), "#4F4A35"), (_circle(0.62, 0.44, 0.025), "#4F4A35")]
    return shapes


def _chair_icon(L):
    wood = {"Classic": L["accent"], "Christmas": L["base"], "Colorful": L["base"]}.get(L.theme, L["wood"])
    if L.theme == "ComicBook":
        wood = L["accent"]
    seat = L.palette["cloth"] if L.theme != "Colorful" else props.RAINBOW[4]
    return [(_rect(0.3, 0.1, 0.38, 0.9), wood), (_rect(0.66, 0.1, 0.74, 0.46), wood),
            (_rect(0.34, 0.56, 0.46, 0.86), seat), (_rect(0.28, 0.42, 0.78, 0.52), seat)]


def _bad_chair_icon(L):
    wood, grey = "#7A6245", "#8C8574"
    return [(_polygon([(0.3, 0.1), (0.38, 0.1), (0.44, 0.86), (0.36, 0.88)]), wood),
            (_rect(0.66, 0.3, 0.74, 0.46), wood),
            (_polygon([(0.56, 0.08), (0.8, 0.12), (0.79, 0.18), (0.55, 0.14)]), wood),
            (_polygon([(0.37, 0.56), (0.5, 0.54), (0.5, 0.74), (0.44, 0.7), (0.42, 0.84)]), grey),
            (_polygon([(0.26, 0.46), (0.78, 0.38), (0.79, 0.48), (0.27, 0.56)]), grey)]


def _theme_icon(L):
    t = L.theme
    if t == "Classic":  # a candelabra
        gold = L["accent"]
        shapes = [(_rect(0.38, 0.1, 0.62, 0.16), gold), (_rect(0.47, 0.16, 0.53, 0.5), gold),
                  (_rect(0.2, 0.46, 0.8, 0.52), gold)]
        for x in (0.24, 0.5, 0.76):
            shapes += [(_rect(x - 0.05, 0.52, x + 0.05, 0.74), "#FFFDF6"), (_ellipse(x, 0.82, 0.04, 0.07), "#FFB020")]
        return shapes
    if t == "Rustic":  # a lantern
        return [(_line((0.4, 0.86), (0.6, 0.86), 0.05), L["wood"]), (_rect(0.3, 0.2, 0.7, 0.28), L["wood"]),
                (_rect(0.33, 0.28, 0.67, 0.68), "#FFD36A"), (_rect(0.3, 0.68, 0.7, 0.76), L["wood"]),
                (_polygon([(0.34, 0.76), (0.66, 0.76), (0.5, 0.86)]), L["wood"]),
                (_rect(0.48, 0.28, 0.52, 0.68), L["wood"]), (_ellipse(0.5, 0.46, 0.07, 0.11), "#FF8A1E")]
    if t == "Beach":  # a palm tree
        trunk = "#A0784A"
        shapes = [(_polygon([(0.44, 0.08), (0.56, 0.08), (0.55, 0.6), (0.49, 0.6)]), trunk)]
        for angle, dx in ((-20, -0.16), (20, 0.16), (-60, -0.12), (60, 0.12), (0, 0.0)):
            shapes.append((_ellipse(0.52 + dx, 0.72 + (0.06 if angle == 0 else -abs(angle) / 900), 0.17, 0.055,
                                    angle if dx else 90), L["leaf"]))
        shapes += [(_circle(0.47, 0.6, 0.05), "#7A4E2A"), (_circle(0.57, 0.6, 0.05), "#7A4E2A")]
        return shapes
    if t == "ComicBook":  # a burst panel
        return [(_star(0.5, 0.5, 0.46, 0.3, 10), L["base"]), (_star(0.5, 0.5, 0.3, 0.2, 10, 18), L["accent"]),
                (_circle(0.5, 0.5, 0.12), "#FFFFFF")]
    if t == "Christmas":  # a tree
        green = L["second"]
        return [(_rect(0.45, 0.08, 0.55, 0.2), "#7A4E2A"), (_polygon([(0.18, 0.2), (0.82, 0.2), (0.5, 0.5)]), green),
                (_polygon([(0.24, 0.4), (0.76, 0.4), (0.5, 0.66)]), green),
                (_polygon([(0.31, 0.58), (0.69, 0.58), (0.5, 0.8)]), green),
                (_star(0.5, 0.84, 0.09, 0.04, 5), L["accent"]), (_circle(0.38, 0.3, 0.035), L["base"]),
                (_circle(0.6, 0.46, 0.035), L["accent"]), (_circle(0.45, 0.62, 0.03), L["base"])]
    # Colorful: balloons
    shapes = [(_line((0.3, 0.5), (0.48, 0.1), 0.02), "#FFFFFF"), (_line((0.7, 0.52), (0.52, 0.1), 0.02), "#FFFFFF"),
              (_line((0.5, 0.6), (0.5, 0.1), 0.02), "#FFFFFF")]
    for (x, y), colour in zip(((0.3, 0.6), (0.7, 0.62), (0.5, 0.72)), (props.RAINBOW[0], props.RAINBOW[4],
                                                                        props.RAINBOW[2])):
        shapes.append((_ellipse(x, y, 0.15, 0.18), colour))
    return shapes


def _bad_theme_icon(L):
    """The theme's symbol, dull and broken: a torn gap runs across it."""
    shapes = [(shape, props.muddy(colour) if colour else None) for shape, colour in _theme_icon(Look(L.theme, True))]
    shapes.append((_polygon([(0.0, 0.55), (0.35, 0.47), (0.5, 0.56), (0.7, 0.44), (1.0, 0.5), (1.0, 0.44),
                             (0.7, 0.38), (0.5, 0.5), (0.35, 0.41), (0.0, 0.49)]), None))
    return shapes


ICONS = {"Flower": (_flower_icon, _bad_flower_icon), "Cake": (_cake_icon, _bad_cake_icon),
         "Chair": (_chair_icon, _bad_chair_icon), "Theme": (_theme_icon, _bad_theme_icon)}


def icon_path(group, theme, good):
    """Good icons per theme; bad ones per kind, except the theme's own symbol."""
    if good:
        return f"Textures/Gates/{group}{theme}"
    return f"Textures/Gates/{group}{theme}Bad" if group == "Theme" else f"Textures/Gates/{group}Bad"


# --- Templates -----------------------------------------------------------------------------------

def _gate(name, lateral, gate_id, group, default_good):
    """A gate: its trigger, its twelve door looks (one shown) and its sign's icon and name."""
    looks = []
    for theme in GAME_THEMES:
        for good in (True, False):
            quality = "Good" if good else "Bad"
            looks.append({
                "name": theme + quality,
                "active": theme == "Classic" and good == default_good,
                "components": [{"type": "MeshRenderer", "fields": {"mesh": f"@Meshes/Gates/{theme}{quality}"}}],
            })
    doors = [{"doorType": theme, "goodDoorMesh": f"#{theme}Good", "badDoorMesh": f"#{theme}Bad"}
             for theme in GAME_THEMES]
    # Only the entries of the group's own kind: a gate never offers another, and every other entry
    # would be one more pair of images to look up each time a level is built.
    icons = [{"doorType": theme, "groupType": group, "name": NAMES[theme][group],
              "icon": "@" + icon_path(group, theme, True), "badIcon": "@" + icon_path(group, theme, False)}
             for theme in GAME_THEMES]
    sign = [{"name": "Icon", "position": [0, SIGN_Y + 0.2, -0.09], "components": [
                {"type": "SpriteRenderer", "fields": {
                    "texture": "@" + icon_path(group, "Classic", default_good), "size": [0.66, 0.66],
                    "castShadows": False, "receiveShadows": False}}]},
            {"name": "Name", "position": [0, SIGN_Y - 0.3, -0.09], "components": [
                {"type": "TextLabel", "fields": {"text": NAMES["Classic"][group], "fontSize": 0.3,
                                                 "color": TEXT_COLOUR, "fontStyle": "Bold",
                                                 "castShadows": False, "receiveShadows": False}}]}]
    return {
        "name": name, "layer": GATE_LAYER, "position": [lateral, 0, 0],
        "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "center": [0, 1.5, 0], "size": [3.1, 3.0, 0.6]}},
            {"type": "GenericGate", "fields": {"_id": gate_id, "doorType": "Classic", "groupType": group,
                                               "doorVisiuals": doors, "iconVisiuals": icons,
                                               "sprite": "#Icon", "text": "#Name"}}],
        "children": looks + sign,
    }


def group_template(group):
    number = GROUPS.index(group) + 1
    return {
        "name": group + "Gates",
        "components": [{"type": "GateGroupBase", "fields": {"gates": ["#GateLeft", "#GateRight"],
                                                            "doorsGroupType": group}}],
        "children": [_gate("GateLeft", -GATE_LATERAL, number * 10 + 1, group, True),
                     _gate("GateRight", GATE_LATERAL, number * 10 + 2, group, False)],
    }


def group_node(group, position, yaw_degrees):
    """A gate group placed in a piece, written out in full (pieces read no further files)."""
    source = group_template(group)
    node = {"name": source["name"], "position": list(position)}
    if abs(yaw_degrees) > 1e-6:
        node["rotation"] = [0, yaw_degrees, 0]
    node["components"] = source["components"]
    node["children"] = source["children"]
    return node


def write_all(root):
    for theme in GAME_THEMES:
        for good in (True, False):
            jsonout.write(root, f"Meshes/Gates/{theme}{'Good' if good else 'Bad'}.json", door_mesh(theme, good),
                          packed=True)
    written = set()
    for group in GROUPS:
        good_icon, bad_icon = ICONS[group]
        for theme in GAME_THEMES:
            for good in (True, False):
                path = icon_path(group, theme, good)
                if path in written:
                    continue
                written.add(path)
                shapes = (good_icon if good else bad_icon)(Look(theme, good))
                jsonout.write_png(root, path + ".png", ICON_SIZE, ICON_SIZE, _paint(shapes))
        jsonout.write(root, f"Templates/Gates/{group}.json", group_template(group))
