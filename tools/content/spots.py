"""Item spots, smell zones and hair colour changers, and where they go on a road piece.

A spot template (Templates/Spots/...) is one SingleCollectibleItem with its trigger on the collectible
layer (7), an empty "Container" that receives the item copy when the level is built, and an effect
zone: a ground ring and rising sparkles in the colour of the spot's stars (bronze, silver, gold), a
burst for the moment it is collected and a row of stars above the item. Wearable spots exist for
every category a road item can ask for, every star value and both qualities; each also names a
category of the other side, because the Colorful theme turns every spot into an item of whichever
kind of character runs both roads. Gold spots give gold whatever road they are on.

Zones (Templates/Zones/...) are plain trigger volumes on the smell layers (11 good, 12 bad) and the
hair colour changer layer (13), each covering one half of the road, with a visible cue.
"""

import copy
import functools
import math

import jsonout
from geometry import MeshBuilder

SPOT_LAYER = 7
GOOD_SMELL_LAYER = 11
BAD_SMELL_LAYER = 12
HAIR_CHANGER_LAYER = 13
SPOT_LATERAL = 1.9
HALF_LATERAL = 1.68

GIRL_CATEGORIES = ("Accessories", "Bouquet", "Dress", "Hair", "Shoes", "Veil")
MAN_CATEGORIES = ("Hair", "Jacket", "Pants", "Shirt", "Shoes")
# The category a spot asks for when the other kind of character runs its road.
GIRL_TO_MAN = {"Accessories": "Pants", "Bouquet": "Shirt", "Dress": "Jacket", "Hair": "Hair", "Shoes": "Shoes",
               "Veil": "Hair"}
MAN_TO_GIRL = {"Hair": "Hair", "Jacket": "Dress", "Pants": "Accessories", "Shirt": "Bouquet", "Shoes": "Shoes"}
STAR_COLOURS = {"oneStarEffectColor": "#D08A4E", "twoStarEffectColor": "#D6E4F0", "threeStarEffectColor": "#FFCC33"}


# --- Spot templates ------------------------------------------------------------------------------

def spot_path(side, category=None, stars=None, good=True):
    if side == "gold":
        return "Templates/Spots/Gold"
    folder = "Girl" if side == "girl" else "Man"
    return f"Templates/Spots/{folder}/{category}{stars}{'Good' if good else 'Bad'}"


def _effect_zone(stars):
    """Idle: the ground ring and the sparkles rising off it, one object laid flat (the sparkles'
    disc lies in its plane and the lift that carries them up is the world's). Collect: the burst.
    Stars: three star objects; the ones the spot shows come first, in a centred row, and the others
    take their places in a row of three."""
    count = max(1, min(3, stars))
    row = [((k - (count - 1) / 2) * 0.52, 0.1 if count == 3 and k == 1 else 0) for k in range(count)]
    row += {1: [(-0.52, 0), (0.52, 0)], 2: [(0.78, 0)], 3: []}[count]
    star_nodes = [{"name": f"Star{k + 1}", "active": False, "position": [x, y, 0], "components": [
        {"type": "MeshRenderer", "fields": {"mesh": "@Meshes/Star", "castShadows": False}}]}
        for k, (x, y) in enumerate(row)]
    return {
        "name": "EffectZone",
        "components": [{"type": "CollectibleEffectZone", "fields": {
            "idleContainer": "#Idle", "bottomCircle": "#Idle", "colorParticles": ["#Idle"],
            "collectContainer": "#Collect", "collectParticle": "#Collect",
            "stars": ["#Stars/Star1", "#Stars/Star2", "#Stars/Star3"]}}],
        "children": [
            {"name": "Idle", "position": [0, 0.05, 0], "rotation": [90, 0, 0], "components": [
                {"type": "SpriteRenderer", "fields": {"material": "@Materials/SpotRing", "color": "#FFCC33",
                                                      "size": [1.55, 1.55], "castShadows": False,
                                                      "receiveShadows": False}},
                {"type": "ParticleSystem", "fields": {
                    "duration": 2, "emissionRate": 5, "startLifetime": 1.4, "startSpeed": 0.05, "startSize": 0.13,
                    "gravityModifier": -0.12, "shape": "Cone", "shapeRadius": 0.6, "shapeAngle": 0,
                    "maxParticles": 10, "material": "@Materials/SpotSpark", "castShadows": False,
                    "receiveShadows": False}}]},
            {"name": "Collect", "active": False, "position": [0, 0.9, 0], "components": [
                {"type": "ParticleSystem", "fields": {
                    "looping": False, "duration": 0.8, "emissionRate": 0, "bursts": [{"time": 0, "count": 26}],
                    "startLifetime": 0.6, "startSpeed": 3.2, "startSize": 0.22, "gravityModifier": 0.25,
                    "shape": "Sphere", "shapeRadius": 0.25, "maxParticles": 26, "simulationSpace": "World",
                    "material": "@Materials/SpotSpark", "castShadows": False, "receiveShadows": False}}]},
            {"name": "Stars", "position": [0, 1.7, 0], "children": star_nodes},
        ],
    }


def spot_template(name, good, accessory, girl_category, man_category, stars):
    fields = {"isGood": good, "isAccessory": accessory, "value": 20, "collectibleContainer": "#Container",
              "effectZone": "#EffectZone"}
    fields.update(STAR_COLOURS)
    fields.update({"gameCollectibleTypes": "Gold", "girlCollectibleType": girl_category,
                   "manCollectibleType": man_category, "starCount": stars})
    return {
        "name": name, "layer": SPOT_LAYER,
        "components": [{"type": "SphereCollider", "fields": {"isTrigger": True, "center": [0, 0.7, 0],
                                                             "radius": 0.7}},
                       {"type": "SingleCollectibleItem", "fields": fields}],
        "children": [{"name": "Container"}, _effect_zone(stars)],
    }


@functools.lru_cache(maxsize=None)
def _templates():
    return dict(spot_templates() + zone_templates())


def spot_templates():
    """(resource path, template) for every spot kind."""
    result = [(spot_path("gold"), spot_template("Gold", True, False, "Accessories", "Hair", 1))]
    for side, categories, partner in (("girl", GIRL_CATEGORIES, GIRL_TO_MAN), ("man", MAN_CATEGORIES, MAN_TO_GIRL)):
        for category in categories:
            for stars in (1, 2, 3):
                for good in (True, False):
                    girl, man = (category, partner[category]) if side == "girl" else (partner[category], category)
                    path = spot_path(side, category, stars, good)
                    result.append((path, spot_template(path.rsplit("/", 1)[1], good, True, girl, man, stars)))
    return result


def star_mesh():
    b = MeshBuilder()
    b.star((0, 0, 0), 0.24, 0.1, 0.08, "#FFD23F", "#E8931A")
    return b.asset()


# The spot's art shares one texture, so a spot's ring and its sparkles draw in one batch: the ring on
# the left half, the sparkle's dot (the engine's default particle dot) on the right. The dot sits on
# a 32-pixel boundary amid eight copies of itself, so its smaller mip levels and their filtering see
# what a repeating texture of the dot alone would: distant sparkles keep their brightness.
ATLAS_WIDTH, ATLAS_HEIGHT = 256, 128
RING_RECT = (0, 0, 128, 128)  # x, y, width, height in pixels, from the top left
DOT_RECT = (192, 64, 32, 32)


def dot_texture(size=32):
    """The soft white dot particles are drawn with when they have no material of their own."""
    data = bytearray()
    for row in range(size):
        for col in range(size):
            d = math.hypot((col + 0.5) / size * 2 - 1, (row + 0.5) / size * 2 - 1)
            fall = min(1.0, max(0.0, 1.0 - d))
            data += bytes((255, 255, 255, int(math.floor(math.sqrt(fall) * 255 + 0.5))))
    return bytes(data)


def spot_atlas():
    """The ring and the dot in one RGBA image, rows top to bottom."""
    pixels = bytearray(ATLAS_WIDTH * ATLAS_HEIGHT * 4)
    for y in range(ATLAS_HEIGHT):  # transparent white, so filtering at a picture's edge keeps it white
        for x in range(ATLAS_WIDTH):
            pixels[(y * ATLAS_WIDTH + x) * 4:(y * ATLAS_WIDTH + x) * 4 + 3] = b"\xff\xff\xff"

    def place(rect, rgba):
        x0, y0, w, h = rect
        for y in range(h):
            at = ((y0 + y) * ATLAS_WIDTH + x0) * 4
            pixels[at:at + w * 4] = rgba[y * w * 4:(y + 1) * w * 4]

    place(RING_RECT, ring_texture(RING_RECT[2]))
    x, y, w, h = DOT_RECT
    dot = dot_texture(w)
    for dy in (-h, 0, h):
        for dx in (-w, 0, w):
            place((x + dx, y + dy, w, h), dot)
    return bytes(pixels)


def atlas_material(rect):
    """A transparent material showing one picture of the atlas (_MainTex_ST: scale, then offset; the
    texture's rows run from the bottom up)."""
    x, y, w, h = rect
    st = [w / ATLAS_WIDTH, h / ATLAS_HEIGHT, x / ATLAS_WIDTH, (ATLAS_HEIGHT - y - h) / ATLAS_HEIGHT]
    return {"shader": "Transparent", "textures": {"_MainTex": "@Textures/Spot"}, "vectors": {"_MainTex_ST": st}}


def ring_texture(size=128):
    """A soft white ring with a faint fill, tinted by the spot's colour."""
    data = bytearray()
    for row in range(size):
        for col in range(size):
            r = math.hypot((col + 0.5) / size * 2 - 1, (row + 0.5) / size * 2 - 1)
            edge = max(0.0, 1.0 - abs(r - 0.86) / 0.1)
            fill = 0.28 * max(0.0, min(1.0, (0.8 - r) / 0.05)) * (0.6 + 0.4 * r)
            glow = 0.25 * max(0.0, 1.0 - abs(r - 0.86) / 0.2)
            alpha = min(1.0, edge * edge * (3 - 2 * edge) + fill + glow) if r < 1.0 else 0.0
            data += bytes((255, 255, 255, int(round(alpha * 255))))
    return bytes(data)


# --- Zones ---------------------------------------------------------------------------------------

def _particles(name, position, rotation, fields):
    base = {"castShadows": False, "receiveShadows": False}
    base.update(fields)
    node = {"name": name, "position": list(position)}
    if rotation:
        node["rotation"] = list(rotation)
    node["components"] = [{"type": "ParticleSystem", "fields": base}]
    return node


def good_smell_mesh():
    """A perfume bottle hovering over the lane and petals strewn below it."""
    b = MeshBuilder()
    with b.place((0, 2.3, 0)):
        b.cylinder((0, 0, 0), 0.36, 0.62, "#F59AC8", 8, top_colour="#F8B8D8")
        b.cylinder((0, 0.62, 0), 0.14, 0.16, "#F8C8E0", 8)
        b.cylinder((0, 0.78, 0), 0.17, 0.2, "#E8B33A", 8)
        b.rod((0.15, 0.88, 0), (0.55, 0.82, 0), 0.035, "#E8B33A")
        b.blob((0.66, 0.8, 0), 0.12, "#FF6FB5")
        b.box((0, 0.3, -0.36), (0.36, 0.22, 0.02), "#FFFFFF")
    for k in range(14):
        a = k * 2.4
        r = 0.35 + 0.09 * (k % 7)
        colour = ("#FF8FC8", "#FFFFFF", "#C9A0FF")[k % 3]
        b.gem((r * math.cos(a), 0.03, r * math.sin(a) * 0.8), 0.12, colour, rot=(0, k * 37, 0))
    return b.asset()


def bad_smell_mesh():
    """A dented bin tipped at the road's edge, its rubbish spilt into a sludge puddle."""
    b = MeshBuilder()
    b.prism([(0.9 * math.cos(a) * 1.0, 0.75 * math.sin(a)) for a in (i * math.pi / 5 for i in range(10))],
            0.0, 0.02, "#4F5A3A")
    with b.place((1.2, 0, 0.1), (0, 0, 8)):
        b.cylinder((0, 0, 0), 0.34, 0.85, "#6E7358", 8, taper=1.12)
        b.cylinder((0, 0.85, 0), 0.4, 0.08, "#5A5F48", 8)
        with b.place((0.1, 1.0, -0.1), (24, 10, 30)):
            b.cylinder((0, 0, 0), 0.42, 0.06, "#55594A", 8)
    b.blob((0.3, 0.14, 0.25), 0.22, "#3D3A2E", (1.3, 0.65, 1))
    b.blob((-0.35, 0.1, -0.2), 0.16, "#5A4B36", (1.2, 0.6, 1))
    b.box((-0.1, 0.05, 0.45), (0.3, 0.06, 0.18), "#8C7A55", rot=(0, 35, 0))
    b.cylinder((0.65, 0.04, -0.4), 0.07, 0.28, "#7A8A5A", 6, rot=(90, 60, 0))
    return b.asset()


def hair_changer_mesh():
    """An arch of salon colours over the lane, with a comb on top."""
    b = MeshBuilder()
    colours = ("#FF6FB5", "#A66BFF", "#4AA8FF", "#5ED07A", "#FFE34A", "#FFA53A", "#FF5A5A")
    radius, height = 1.45, 1.7
    for side in (-1, 1):
        b.cylinder((side * radius, 0, 0), 0.12, height, "#FFFFFF", 8)
        b.box((side * radius, 0.08, 0), (0.4, 0.16, 0.4), "#A66BFF")
    steps = 9
    for k in range(steps):
        a0, a1 = math.pi * k / steps, math.pi * (k + 1) / steps
        p0 = (radius * math.cos(a0), height + radius * 0.75 * math.sin(a0), 0)
        p1 = (radius * math.cos(a1), height + radius * 0.75 * math.sin(a1), 0)
        b.rod(p0, p1, 0.15, colours[k % len(colours)], 6)
    top = height + radius * 0.75
    with b.place((0, top + 0.25, 0)):
        b.box((0, 0, 0), (1.0, 0.16, 0.08), "#FF6FB5")
        for k in range(9):
            b.box((-0.44 + 0.11 * k, -0.17, 0), (0.05, 0.2, 0.06), "#FFFFFF")
    return b.asset()


def _zone(name, layer, size, mesh, children):
    return {"name": name, "layer": layer,
            "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "center": [0, size[1] / 2, 0],
                                                              "size": list(size)}},
                           {"type": "MeshRenderer", "fields": {"mesh": mesh}}],
            "children": children}


def zone_templates():
    good = _zone("GoodSmell", GOOD_SMELL_LAYER, (3.0, 2.2, 2.4), "@Meshes/Zones/GoodSmell", [
        _particles("Scent", (0.5, 3.0, 0), (90, 0, 0), {
            "duration": 2, "emissionRate": 12, "startLifetime": 1.6, "startSpeed": 1.1, "startSize": 0.26,
            "startColor": "#FF9AD5CC", "shape": "Cone", "shapeRadius": 0.2, "shapeAngle": 32, "maxParticles": 22})])
    bad = _zone("BadSmell", BAD_SMELL_LAYER, (3.0, 2.2, 2.4), "@Meshes/Zones/BadSmell", [
        _particles("Stink", (0.2, 0.3, 0), (-90, 0, 0), {
            "duration": 3, "emissionRate": 6, "startLifetime": 2.2, "startSpeed": 0.5, "startSize": 0.75,
            "startColor": "#7D8A4A99", "shape": "Cone", "shapeRadius": 0.9, "shapeAngle": 12, "maxParticles": 16}),
        _particles("Flies", (0.3, 1.0, 0), None, {
            "duration": 2, "emissionRate": 8, "startLifetime": 0.9, "startSpeed": 0.8, "startSize": 0.07,
            "startColor": "#1E1E1A", "shape": "Sphere", "shapeRadius": 0.7, "maxParticles": 10})])
    hair = _zone("HairChanger", HAIR_CHANGER_LAYER, (2.9, 2.6, 0.8), "@Meshes/Zones/HairChanger", [
        _particles("Sparkles", (0, 1.4, 0), None, {
            "duration": 2, "emissionRate": 12, "startLifetime": 1.0, "startSpeed": 0.4, "startSize": 0.14,
            "startColor": "#FFE3FF", "shape": "Sphere", "shapeRadius": 1.3, "maxParticles": 16})])
    return [("Templates/Zones/GoodSmell", good), ("Templates/Zones/BadSmell", bad),
            ("Templates/Zones/HairChanger", hair)]


# --- Placing them on a piece ---------------------------------------------------------------------

def _node(template, name, position, yaw_degrees=0.0, pitch_degrees=0.0):
    """A copy of a spot or zone template, written out in full: pieces read no further files.
    `pitch_degrees` is the road's rise there. A zone leans with the road; a spot is turned level by
    its own set-up, so only its ground ring is tilted, to lie on the road."""
    source = _templates()[template]
    spot = template.startswith("Templates/Spots/")
    node = {"name": name}
    if "layer" in source:
        node["layer"] = source["layer"]
    node["position"] = [round(c, 4) for c in position]
    tilt = 0.0 if spot else -pitch_degrees
    if abs(yaw_degrees) > 1e-6 or abs(tilt) > 1e-3:
        node["rotation"] = [round(tilt, 3), round(yaw_degrees, 4), 0]
    for key in ("components", "children"):
        if key in source:
            node[key] = copy.deepcopy(source[key])
    if spot and abs(pitch_degrees) > 1e-3:
        zone = next(c for c in node["children"] if c["name"] == "EffectZone")
        idle = next(c for c in zone["children"] if c["name"] == "Idle")
        idle["rotation"] = [round(90 - pitch_degrees, 3), 0, 0]
    return node


class Layout:
    """Fills one piece's slots; names run on so every node of the piece's Items has its own."""

    def __init__(self, line, side, rng, first_category=0):
        self.line, self.side, self.rng = line, side, rng
        self.nodes = []
        self._categories = GIRL_CATEGORIES if side == "girl" else MAN_CATEGORIES
        self._next = first_category
        self._pairs = 0

    def _place(self, template, prefix, d, lateral, turn=0.0):
        _, yaw = self.line.at(d)
        rise = self.line.height(min(d + 0.1, self.line.length)) - self.line.height(max(d - 0.1, 0.0))
        pitch = math.degrees(math.atan2(rise, 0.2))
        # A zone turned round to face its edge of the road leans the other way.
        lean = pitch if abs(turn) < 90 else -pitch
        position = self.line.beside(d, lateral)
        self.nodes.append(_node(template, f"{prefix}{len(self.nodes)}", position, math.degrees(yaw) + turn, lean))

    def gold(self, d, lateral=0.0):
        self._place(spot_path("gold"), "Gold", d, lateral)

    def pair(self, d, with_gold=True, good_side=None):
        category = self._categories[self._next % len(self._categories)]
        self._next += 1
        good_side = good_side if good_side is not None else self.rng.choice((-1, 1))
        stars = 3 if self.rng.random() < 0.85 else 2
        self._place(spot_path(self.side, category, stars, True), "Spot", d, good_side * SPOT_LATERAL)
        self._place(spot_path(self.side, category, 1, False), "Spot", d, -good_side * SPOT_LATERAL)
        # Now and then gold between the pair: a third way through that gives nothing to wear.
        if with_gold and self._pairs % 3 == 1:
            self.gold(d)
        self._pairs += 1
        return good_side

    def smell(self, d):
        good_side = self.rng.choice((-1, 1))
        self._place("Templates/Zones/GoodSmell", "GoodSmell", d, good_side * HALF_LATERAL, 0 if good_side > 0 else 180)
        self._place("Templates/Zones/BadSmell", "BadSmell", d, -good_side * HALF_LATERAL,
                    0 if good_side < 0 else 180)

    def hair(self, d):
        side = self.rng.choice((-1, 1))
        self._place("Templates/Zones/HairChanger", "HairChanger", d, side * HALF_LATERAL)
        for k in (-1.5, 1.5):
            self.gold(d + k, -side * SPOT_LATERAL)

    def gold_line(self, d, span=6.0, count=3):
        for k in range(count):
            self.gold(d - span / 2 + span * k / (count - 1))


# Every slot along a piece holds a choice (a good and a bad item, across the road), except on the
# narrow piece (a line of gold down its middle) and the split one (one item each side of the wall).
# A slot every 12 units or so gives the runner three seconds to read a choice and steer to it. Zones
# stand halfway between two slots.
SLOT_KINDS = {"NR": "gold", "SP": "split"}
ZONES = {"S30": ["smell"], "S40": ["hair", "smell"], "UP": ["hair"], "DN": ["smell"]}
SLOT_SPACING = 12.0


def slots(start, end, at_least=1):
    count = max(at_least, int(round((end - start) / SLOT_SPACING)))
    return [start + (end - start) * (k + 0.5) / count for k in range(count)]


def item_slots(length, start=2.0):
    return slots(start, length - 2.0, 1 if start <= 2.0 else 0)


def choice_count(shape, length, start=2.0):
    """How many slots of a piece offer a wearable pair."""
    return 0 if SLOT_KINDS.get(shape) == "gold" else len(item_slots(length, start))


def category_offsets(roads, choices, side):
    """Where each piece's run of categories starts, so that every road asks for as many different
    categories as it can. roads: lists of piece IDs; choices: piece ID -> wearable slots. Slot k of a
    piece asks for category (offset + k). Picked piece by piece, then improved until no single change
    helps: the fewest categories on any road first, then the total over all roads."""
    count = len(GIRL_CATEGORIES if side == "girl" else MAN_CATEGORIES)
    pieces = sorted({p for road in roads for p in road if choices.get(p)})
    offsets = {}

    def score(piece, offset):
        offsets[piece] = offset
        seen = [len({(offsets[p] + k) % count for p in road if p in offsets for k in range(choices[p])})
                for road in roads]
        return min(seen), sum(seen), -offset

    for _ in range(4):
        before = dict(offsets)
        for piece in pieces:
            offsets[piece] = max(range(count), key=lambda offset: score(piece, offset))
        if offsets == before:
            break
    return offsets


def piece_items(line, shape, side, rng, start=2.0, first_category=0):
    """Nodes for a man's or girl's piece's Items, in slots from `start` on (a gate stands before it
    on a gated piece, which may then have no slot at all)."""
    layout = Layout(line, side, rng, first_category)
    places = item_slots(line.length, start)
    kind = SLOT_KINDS.get(shape, "pair")
    split_side = None
    for d in places:
        if kind == "pair":
            layout.pair(d)
        elif kind == "gold":
            layout.gold_line(d)
        else:
            # The separator splits the road: the side that is good first is bad next.
            split_side = layout.pair(d, False, None if split_side is None else -split_side)
    for zone, (a, b) in zip(ZONES.get(shape, []), zip(places, places[1:])):
        getattr(layout, zone)((a + b) / 2)
    return layout.nodes


def wedding_items(line, avoid=None):
    """A trail of gold down the middle of a wedding piece (spots there give gold on any road)."""
    layout = Layout(line, "girl", None)
    d = 3.0
    while d <= line.length - 3.0:
        if avoid is None or abs(d - avoid) > 2.0:
            layout.gold(d)
        d += 8.0
    return layout.nodes


def write_all(root):
    for path, template in spot_templates() + zone_templates():
        jsonout.write(root, path + ".json", template)
    jsonout.write(root, "Meshes/Star.json", star_mesh(), packed=True)
    jsonout.write(root, "Meshes/Zones/GoodSmell.json", good_smell_mesh(), packed=True)
    jsonout.write(root, "Meshes/Zones/BadSmell.json", bad_smell_mesh(), packed=True)
    jsonout.write(root, "Meshes/Zones/HairChanger.json", hair_changer_mesh(), packed=True)
    jsonout.write_png(root, "Textures/Spot.png", ATLAS_WIDTH, ATLAS_HEIGHT, spot_atlas())
    jsonout.write(root, "Materials/SpotRing.json", atlas_material(RING_RECT))
    jsonout.write(root, "Materials/SpotSpark.json", atlas_material(DOT_RECT))
