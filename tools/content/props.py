"""Template nodes for the side dressing: trees, lamps, fences, flower rows and hedges, made of the
engine's primitives and of small mesh assets laid along a piece's path. Every node is written out in
full in each piece (no nested templates), so copying a piece reads no further files."""

import math

# Road surface: a strip with a low kerb on each side, 7 units across in all.
ROAD_HALF = 3.3
KERB_WIDTH = 0.2
KERB_HEIGHT = 0.12
ROAD_OUTER = ROAD_HALF + KERB_WIDTH
GRASS_Y = -0.03


def section(points):
    outer = max(abs(p[0]) for p in points) or 1.0
    return [{"position": [x, y], "u": (x + outer) / (2 * outer)} for x, y in points]


def road_section(half=ROAD_HALF, kerb=KERB_WIDTH, kerb_height=KERB_HEIGHT):
    outer = half + kerb
    return section([(-outer, 0), (-outer, kerb_height), (-half, kerb_height), (-half, 0), (half, 0),
                    (half, kerb_height), (outer, kerb_height), (outer, 0)])


def box_section(width, height, base=0.0):
    w = width / 2
    return section([(-w, base), (-w, base + height), (w, base + height), (w, base), (-w, base)])


def strip(left, right, y=GRASS_Y):
    return [{"position": [left, y], "u": 0}, {"position": [right, y], "u": 1}]


def renderer(materials, mesh=None, shadows=True):
    fields = {}
    if mesh:
        fields["mesh"] = mesh
    fields["materials"] = ["@Materials/" + m for m in materials]
    if not shadows:
        fields["castShadows"] = False
    return {"type": "MeshRenderer", "fields": fields}


def primitive(name, mesh, material, position, scale, yaw=0.0, shadows=True):
    node = {"name": name, "position": list(position)}
    if yaw:
        node["rotation"] = [0, yaw, 0]
    node["scale"] = list(scale) if isinstance(scale, (list, tuple)) else [scale, scale, scale]
    node["components"] = [renderer([material], mesh, shadows)]
    return node


def swept(name, definitions, materials, spline=None, uv=None):
    """An object laying `definitions` (one channel each list) along the piece's path."""
    channels = []
    for defs in definitions:
        channel = {"meshes": defs["meshes"]}
        for key in ("spacing", "count", "clipFrom", "clipTo", "uvOverride", "uvScale"):
            if key in defs:
                channel[key] = defs[key]
        channels.append(channel)
    fields = {}
    if spline:
        fields["spline"] = spline
    fields["channels"] = channels
    return {"name": name, "components": [{"type": "SplineMesh", "fields": fields}, renderer(materials),
                                         {"type": "RoadSurface"}]}


def road(material, step, half=ROAD_HALF, kerb=KERB_WIDTH, kerb_height=KERB_HEIGHT, spline=None):
    sec = road_section(half, kerb, kerb_height) if kerb > 0 else strip(-half, half, 0.0)
    return swept("Road", [{"meshes": [{"section": sec, "sectionStep": step}], "uvOverride": "TileV",
                           "uvScale": [1, 0.25]}], [material], spline)


def ground(strips, step, material="Grass", spline=None):
    return swept("Ground", [{"meshes": [{"section": strip(a, b), "sectionStep": step} for a, b in strips]}],
                 [material], spline)


def fence(name, lateral, material, step):
    """Two rails and posts every 2.4 units, `lateral` units right of the path (negative: left)."""
    rails = [{"section": box_section(0.08, 0.1, y), "sectionStep": step, "offset": [lateral, 0]}
             for y in (0.4, 0.75)]
    posts = {"mesh": "@Meshes/FencePost", "offset": [lateral, 0]}
    return swept(name, [{"meshes": rails + [posts], "spacing": 2.3}], [material])


def hedge(name, lateral, step):
    return swept(name, [{"meshes": [{"section": box_section(1.0, 1.1), "sectionStep": step,
                                     "offset": [lateral, 0]}]}], ["Hedge"])


def flower_rows(name, rows):
    """rows: (lateral, material, spacing, phase); one channel, so one material, per row."""
    defs = []
    materials = []
    for lateral, material, spacing, phase in rows:
        defs.append({"meshes": [{"mesh": "@Meshes/FlowerBloom", "offset": [lateral, 0]}], "spacing": spacing,
                     "clipFrom": phase})
        materials.append(material)
    node = swept(name, defs, materials)
    node["components"][1]["fields"]["castShadows"] = False
    return node


def tree(prefix, position, kind, rng):
    x, y, z = position
    yaw = rng.uniform(0, 360)
    size = rng.uniform(0.85, 1.2)
    if kind == "pine":
        trunk = primitive(prefix + "Trunk", "Cylinder", "TreeTrunk", (x, y + 0.5 * size, z),
                          (0.3 * size, 0.5 * size, 0.3 * size), yaw)
        crown = primitive(prefix + "Crown", "Cone", "PineNeedles", (x, y + 2.6 * size, z),
                          (2.2 * size, 3.4 * size, 2.2 * size), yaw)
    else:
        leaves = {"round": "TreeLeaves", "light": "TreeLeavesLight", "blossom": "Blossom",
                  "white": "BlossomWhite"}[kind]
        trunk = primitive(prefix + "Trunk", "Cylinder", "TreeTrunk", (x, y + 0.9 * size, z),
                          (0.35 * size, 0.9 * size, 0.35 * size), yaw)
        crown = primitive(prefix + "Crown", "Sphere", leaves, (x, y + 2.5 * size, z), 2.4 * size, yaw)
    return [trunk, crown]


def lamp(prefix, position, pole="LampPole"):
    x, y, z = position
    return [primitive(prefix + "Pole", "Cylinder", pole, (x, y + 1.6, z), (0.12, 1.6, 0.12)),
            primitive(prefix + "Light", "Sphere", "LampGlow", (x, y + 3.3, z), 0.45, shadows=False)]


def arch(prefix, centre, yaw_degrees, half_width=4.3, height=4.2, blooms=True):
    """An arch of flowers over the road: two posts, a beam and blossoms along them."""
    cx, cy, cz = centre
    yaw = math.radians(yaw_degrees)
    rx, rz = math.cos(yaw), -math.sin(yaw)

    def at(lateral, up):
        return (cx + rx * lateral, cy + up, cz + rz * lateral)

    nodes = [primitive(prefix + "PostL", "Cylinder", "ArchWhite", at(-half_width, height / 2),
                       (0.22, height / 2, 0.22)),
             primitive(prefix + "PostR", "Cylinder", "ArchWhite", at(half_width, height / 2),
                       (0.22, height / 2, 0.22)),
             primitive(prefix + "Beam", "Box", "ArchWhite", at(0, height), (2 * half_width + 0.4, 0.25, 0.3),
                       yaw_degrees)]
    if not blooms:
        return nodes
    count = 7
    for k in range(count):
        lateral = -half_width + 2 * half_width * k / (count - 1)
        material = "Blossom" if k % 2 == 0 else "BlossomWhite"
        nodes.append(primitive(f"{prefix}Bloom{k}", "Sphere", material, at(lateral, height + 0.15), 0.55,
                               shadows=False))
    for side, lateral in (("L", -half_width), ("R", half_width)):
        nodes.append(primitive(f"{prefix}Bloom{side}", "Sphere", "Blossom", at(lateral, height * 0.55), 0.5,
                               shadows=False))
    return nodes


# The game's themes, in the order of the game manager's GameTheme, with the colours their gates and
# wedding props are painted in. Bad looks take the same colours gone muddy.
GAME_THEMES = ("Classic", "Rustic", "Beach", "ComicBook", "Christmas", "Colorful")
PALETTES = {
    "Classic": {"base": "#FAF7F0", "second": "#F3E6CF", "accent": "#D4AF37", "bloom": ("#FFFFFF", "#F6C5D0", "#E8577A"),
                "leaf": "#4E8F4A", "wood": "#EDE4D3", "cloth": "#FFFFFF"},
    "Rustic": {"base": "#9C6B3F", "second": "#D8C29D", "accent": "#C8A96E", "bloom": ("#F4C430", "#A58BD6", "#F2E6CC"),
               "leaf": "#6F8F3A", "wood": "#7A5230", "cloth": "#E9DCC0"},
    "Beach": {"base": "#F2DDB0", "second": "#3CC8C8", "accent": "#FF7F6A", "bloom": ("#F2545B", "#FFB347", "#FFFFFF"),
              "leaf": "#3FA34D", "wood": "#D9C27A", "cloth": "#E8FBFB"},
    "ComicBook": {"base": "#FFD400", "second": "#1E73E8", "accent": "#E62E2D", "bloom": ("#FF3FA4", "#00C2F0", "#FFD400"),
                  "leaf": "#22B14C", "wood": "#1A1A1A", "cloth": "#FFFFFF"},
    "Christmas": {"base": "#C8102E", "second": "#1E7B3C", "accent": "#E8B33A", "bloom": ("#D42A2A", "#FFFFFF", "#E8B33A"),
                  "leaf": "#1F5C34", "wood": "#FFFFFF", "cloth": "#F7F7F2"},
    "Colorful": {"base": "#FF6FB5", "second": "#4AA8FF", "accent": "#FFE34A", "bloom": ("#FF6FB5", "#FFA53A", "#A66BFF"),
                 "leaf": "#5ED07A", "wood": "#FFFFFF", "cloth": "#FFF3FA"},
}
RAINBOW = ("#FF5A5A", "#FFA53A", "#FFE34A", "#5ED07A", "#4AA8FF", "#A66BFF")
MUD = (0x6F, 0x60, 0x48)
MOSS = (0x6E, 0x73, 0x58)


def _rgb(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def hex_colour(rgb):
    return "#" + "".join(f"{max(0, min(255, int(round(c)))):02X}" for c in rgb)


def mix(a, b, t):
    ra, rb = _rgb(a), _rgb(b) if isinstance(b, str) else b
    return hex_colour([ra[i] + (rb[i] - ra[i]) * t for i in range(3)])


def muddy(colour, k=0.62, moss=False):
    """A colour gone wrong: dulled, darkened and pulled towards mud (or a sickly grey-green)."""
    r, g, b = _rgb(colour)
    grey = 0.3 * r + 0.59 * g + 0.11 * b
    dull = [c + (grey - c) * 0.55 for c in (r, g, b)]
    target = MOSS if moss else MUD
    return hex_colour([(dull[i] + (target[i] - dull[i]) * k) * 0.92 for i in range(3)])


class Look:
    """A theme's colours for one look; a bad look answers every colour muddied."""

    def __init__(self, theme, good):
        self.theme, self.good = theme, good
        self.palette = PALETTES[theme]

    def __getitem__(self, key):
        value = self.palette[key]
        if isinstance(value, tuple):
            return tuple(self.c(v) for v in value)
        return self.c(value)

    def c(self, colour, moss=False):
        return colour if self.good else muddy(colour, moss=moss)
