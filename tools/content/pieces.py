"""Road piece templates: the man's and the girl's pieces (the same shapes, dressed on their outer
sides), the wedding road's pieces, the junction piece "CS" and the finish piece.

The man's road runs 7.5 units left of the girl's. So that the two stay side by side through any
sequence of shapes, each curve of one road is the other's parallel: on a left turn the man is on the
inside (radius 40) and the girl outside (47.5), on a right turn the other way round. Both roads then
end 7.5 units apart, facing the same way, wherever a level's curves take them, which is where the
junction piece's two paths begin.

Each man's and girl's piece carries its item spots and zones (spots.py) under "Items"; a gated piece
(levels.py picks them) also carries a gate group (gates.py) under "Gates". The wedding pieces carry
gold down the carpet, and the finish piece the wedding's decoration platforms (wedding.py).
"""

import math
import random
import zlib

import gates
import props
import spots
import wedding
from geometry import CentreLine, path_end_yaws, smootherstep

GIRL_OFFSET = 7.5
INNER_RADIUS = 40.0
OUTER_RADIUS = INNER_RADIUS + GIRL_OFFSET
CURVE_DEGREES = 24.0
BEND_DEGREES = 14.0
SLOPE_LENGTH = 30.0
SLOPE_HEIGHT = 2.4
WEDDING_HALF = 3.5

# Shape name -> (builder of the man's centre line, of the girl's). A shape's lateral dressing sits on
# the road's outer side: left of the man's road, right of the girl's.
def _straight(length):
    return lambda: CentreLine().straight(length)


def _curve(direction, radius):
    return lambda: CentreLine().arc(radius, CURVE_DEGREES, direction)


def _bend(first_radius, second_radius):
    return lambda: CentreLine().arc(first_radius, BEND_DEGREES, -1).arc(second_radius, BEND_DEGREES, 1)


def _slope(rise):
    return lambda: CentreLine().straight(SLOPE_LENGTH).with_height(
        lambda d: rise * smootherstep(d / SLOPE_LENGTH))


SHAPES = {
    "S12": (_straight(12), _straight(12)),
    "S20": (_straight(20), _straight(20)),
    "S30": (_straight(30), _straight(30)),
    "S40": (_straight(40), _straight(40)),
    "CL": (_curve(-1, INNER_RADIUS), _curve(-1, OUTER_RADIUS)),
    "CR": (_curve(1, OUTER_RADIUS), _curve(1, INNER_RADIUS)),
    "SB": (_bend(INNER_RADIUS, OUTER_RADIUS), _bend(OUTER_RADIUS, INNER_RADIUS)),
    "UP": (_slope(SLOPE_HEIGHT), _slope(SLOPE_HEIGHT)),
    "DN": (_slope(-SLOPE_HEIGHT), _slope(-SLOPE_HEIGHT)),
    "NR": (_straight(24), _straight(24)),
    "SP": (_straight(24), _straight(24)),
}
SHAPE_TITLES = {"S12": "Straight12", "S20": "Straight20", "S30": "Straight30", "S40": "Straight40",
                "CL": "CurveLeft", "CR": "CurveRight", "SB": "SBend", "UP": "SlopeUp", "DN": "SlopeDown",
                "NR": "Narrow", "SP": "Split"}


def shape_length(shape, side):
    return SHAPES[shape][0 if side == "man" else 1]().length


def shape_turn(shape):
    return math.degrees(SHAPES[shape][0]().end_yaw())


def shape_rise(shape):
    line = SHAPES[shape][0]()
    return line.height(line.length)


def _rng(name):
    return random.Random(zlib.crc32(name.encode("utf-8")))


def _path(points, samples=24):
    return {"type": "SplinePath",
            "fields": {"points": [{"position": list(p)} for p in points], "samplesPerSegment": samples}}


def _check_ends(name, points, start_yaw, end_yaw, problems):
    a, b = path_end_yaws(points)
    for label, got, want in (("start", a, start_yaw), ("end", b, end_yaw)):
        if abs(math.degrees(got - want)) > 0.05:
            problems.append(f"{name}: path {label} direction off by {math.degrees(got - want):.3f} degrees")


# Where a gate group stands on a piece: near its start, ahead of its items (on a slope, where the
# road is still level; on the split piece, ahead of its separator).
GATE_DISTANCE = {"UP": 4.0, "DN": 4.0, "SP": 2.5}
GATE_START = 3.0
GATE_CLEARANCE = 4.0  # from a gate to the first item after it
GATE_SHAPES = [s for s in SHAPES if s != "NR"]  # the narrow piece has no room for a pair of gates


def stage_id(side, shape, group=None):
    return ("M" if side == "man" else "G") + shape + (gates.GROUP_LETTERS[group] if group else "")


def _item_start(shape, group):
    return GATE_DISTANCE.get(shape, GATE_START) + GATE_CLEARANCE if group else 2.0


def choice_count(side, shape, group=None):
    """How many wearable pairs the piece offers."""
    return spots.choice_count(shape, shape_length(shape, side), _item_start(shape, group))


def side_piece(shape, side, problems, group=None, first_category=0):
    """The man's (side "man") or the girl's piece of a shape; with a gate group of that decoration
    kind when `group` is given, otherwise dressed the same. Its pairs ask for the side's categories in
    turn from `first_category` on."""
    line = SHAPES[shape][0 if side == "man" else 1]()
    prefix = "M" if side == "man" else "G"
    base_id = prefix + shape
    this_id = stage_id(side, shape, group)
    outer = -1.0 if side == "man" else 1.0
    rng = _rng(base_id)
    curved = line.is_curved() or line.is_sloped()
    step = 1.5 if curved else max(line.length / 4, 2.0)
    points = line.control_points(5.0)
    _check_ends(this_id, points, 0.0, line.end_yaw(), problems)

    inner_edge = GIRL_OFFSET / 2
    strips = [(-18.0, -props.ROAD_OUTER), (props.ROAD_OUTER, inner_edge)] if side == "man" else \
        [(-inner_edge, -props.ROAD_OUTER), (props.ROAD_OUTER, 18.0)]
    gate_d = GATE_DISTANCE.get(shape, GATE_START) if group else None
    items = spots.piece_items(line, shape, side, _rng(this_id + "/items"), _item_start(shape, group),
                              first_category)
    gate_nodes = []
    if group:
        (x, y, z), yaw = line.at(gate_d)
        gate_nodes.append(gates.group_node(group, (x, y, z), math.degrees(yaw)))
    children = [props.road("Road", step), props.ground(strips, step), {"name": "Items", "children": items},
                {"name": "Gates", "children": gate_nodes}]

    # Trees on the outer side, a row near the road and a looser one behind it.
    kinds = ("round", "pine", "light") if side == "man" else ("blossom", "round", "white")
    d = rng.uniform(2.0, 5.0)
    k = 0
    while d < line.length - 1.0:
        lateral = outer * (rng.uniform(6.5, 8.0) if k % 2 == 0 else rng.uniform(9.5, 12.5))
        children += props.tree(f"Tree{k}", line.beside(d, lateral), kinds[rng.randrange(len(kinds))], rng)
        d += rng.uniform(6.0, 9.5)
        k += 1

    if shape in ("S20", "S30", "S40", "UP", "DN", "NR", "SP"):
        for n, d in enumerate(range(6, int(line.length) - 2, 14)):
            children += props.lamp(f"Lamp{n}", line.beside(float(d), outer * 4.4))
    if curved or shape == "S40":
        material = "FenceWood" if side == "man" else "FenceWhite"
        children.append(props.fence("Fence", outer * 5.3, material, step))
    if side == "girl" and shape not in ("NR", "SP"):
        children.append(props.flower_rows("Flowers", [(outer * 3.95, "FlowerPink", 1.2, 0.0),
                                                      (outer * 4.35, "FlowerWhite", 1.5, 0.03)]))
    elif side == "man" and shape in ("SB", "S30"):
        children.append(props.flower_rows("Flowers", [(outer * 3.95, "FlowerYellow", 1.4, 0.0),
                                                      (outer * 4.35, "FlowerRed", 1.8, 0.04)]))

    if shape == "NR":
        # Walls on both sides narrow the road; their centres lie beyond the steering limit, so a
        # character is always pushed back towards the middle.
        for name, lateral in (("SeparatorLeft", -3.2), ("SeparatorRight", 3.2)):
            children.append(separator(name, line.beside(12.0, lateral, 0.45), (1.2, 0.9, 16.0)))
    if shape == "SP":
        children.append(separator("SeparatorMiddle", line.beside(12.0, 0.0, 0.45), (0.5, 0.9, 14.0)))

    template = {
        "name": this_id,
        "components": [_path(points, 8 if curved else 24),
                       {"type": "StageBase", "fields": {"ID": this_id, "collectableContainer": "#Items",
                                                        "gateContainer": "#Gates"}}],
        "children": children,
    }
    folder = "Man" if side == "man" else "Girl"
    return this_id, f"Stages/{folder}/{SHAPE_TITLES[shape]}{group or ''}", template


def separator(name, position, scale):
    node = props.primitive(name, "Box", "Barrier", position, scale)
    node["layer"] = 10
    node["components"].append({"type": "BoxCollider"})
    return node


WEDDING_PIECES = {"WS12": ("Straight12", 12.0, False), "WS20": ("Straight20", 20.0, False),
                  "WS30": ("Straight30", 30.0, False), "WAR": ("Arch20", 20.0, True)}


def wedding_piece(piece_id):
    title, length, with_arch = WEDDING_PIECES[piece_id]
    line = CentreLine().straight(length)
    rng = _rng(piece_id)
    step = max(length / 4, 2.0)
    items = spots.wedding_items(line, length / 2 if with_arch else None)
    children = [props.road("WeddingCarpet", step, WEDDING_HALF, 0.25, 0.06),
                props.ground([(-22.0, -WEDDING_HALF - 0.25), (WEDDING_HALF + 0.25, 22.0)], step),
                {"name": "Items", "children": items}, {"name": "Gates"},
                props.hedge("HedgeLeft", -15.5, step), props.hedge("HedgeRight", 15.5, step)]
    for n, d in enumerate(range(5, int(length), 10)):
        for side, lateral in (("L", -4.6), ("R", 4.6)):
            children += props.lamp(f"Lamp{side}{n}", line.beside(float(d), lateral), "ArchWhite")
    d = rng.uniform(1.0, 4.0)
    k = 0
    while d < length - 1.0:
        for lateral in (-18.5, 18.5):
            children += props.tree(f"Tree{k}", line.beside(d, lateral + rng.uniform(-1, 1)),
                                   ("blossom", "white", "round")[rng.randrange(3)], rng)
            k += 1
        d += rng.uniform(7.0, 10.0)
    if with_arch:
        children += props.arch("Arch", line.beside(length / 2, 0.0), 0.0)
    template = {
        "name": piece_id,
        "components": [_path([(0, 0, 0), (0, 0, length)]),
                       {"type": "StageBase", "fields": {"ID": piece_id, "collectableContainer": "#Items",
                                                        "gateContainer": "#Gates"}}],
        "children": children,
    }
    return piece_id, f"Stages/Wedding/{title}", template


JUNCTION_LENGTH = 24.0
MEET_X = -GIRL_OFFSET / 2


def junction_piece(problems):
    """Chained to the end of the girl's road: her junction path (also the piece's own road) and the
    man's both end at the wedding road's start, halfway between the two roads."""
    # Straight for the first and the last few units, so each end's three points lie on one line and
    # the path leaves and arrives facing straight along the roads.
    lead = 4.0
    zs = [0.0, 2.0, 4.0] + [4.0 + 2.0 * k for k in range(1, 9)] + [22.0, 24.0]

    def s(z):
        return smootherstep((z - lead) / (JUNCTION_LENGTH - 2 * lead))

    girl = [(MEET_X * s(z), 0.0, z) for z in zs]
    man = [(-GIRL_OFFSET - MEET_X * s(z), 0.0, z) for z in zs]
    _check_ends("CS girl junction", girl, 0.0, 0.0, problems)
    _check_ends("CS man junction", man, 0.0, 0.0, problems)

    # One surface over both roads, narrowing from both widths to one: a path down the middle whose
    # point sizes stretch the road's section.
    funnel = {"name": "Road", "components": [
        {"type": "SplinePath", "fields": {"points": [
            {"position": [MEET_X, 0, z], "size": (2 * props.ROAD_OUTER + GIRL_OFFSET * (1 - s(z))) /
             (2 * props.ROAD_OUTER)} for z in zs], "samplesPerSegment": 8}},
        props.road("Road", 1.0)["components"][0], props.renderer(["Road"]), {"type": "RoadSurface"}]}
    ground_path = {"name": "GroundPath", "components": [_path([(MEET_X, 0, 0), (MEET_X, 0, JUNCTION_LENGTH)])]}
    ground = props.ground([(-24.0, 24.0)], 6.0, spline="#/GroundPath")
    junction = {"name": "Junction", "components": [
        {"type": "JunctionData", "fields": {"junctions": ["#ManJunction", "#GirlJunction"],
                                            "camTarget": "#HelloCamTarget"}}],
        "children": [{"name": "ManJunction", "components": [_path(man, 8)]},
                     {"name": "GirlJunction", "components": [_path(girl, 8)]},
                     {"name": "HelloCamTarget", "position": [MEET_X, 1.2, JUNCTION_LENGTH - 2.0]}]}
    children = [funnel, ground_path, ground, junction]
    rng = _rng("CS")
    k = 0
    for z in (3.0, 10.0, 17.0):
        left = -GIRL_OFFSET - props.ROAD_OUTER - MEET_X * s(z) - rng.uniform(4.0, 6.0)
        right = props.ROAD_OUTER + MEET_X * s(z) + rng.uniform(4.0, 6.0)
        for x in (left, right):
            children += props.tree(f"Tree{k}", (x, 0.0, z), ("blossom", "round")[k % 2], rng)
            k += 1
    for side, x in (("L", MEET_X - 4.6), ("R", MEET_X + 4.6)):
        children += props.lamp(f"Lamp{side}", (x, 0.0, JUNCTION_LENGTH - 3.0), "ArchWhite")
    template = {
        "name": "CS",
        "components": [_path(girl, 8), {"type": "StageBase", "fields": {"ID": "CS", "junctionContainer": "#Junction"}}],
        "children": children,
    }
    return "CS", "Stages/Junction", template


def finish_piece():
    """The couple walks off the wedding road onto a round platform and turns to face each other under
    an arch; the final camera circles them from the target between them. The decoration platforms
    around them (altar flowers, cake table, guest benches, backdrop) start with every look off."""
    man = [(-0.45, 0, 0), (-0.45, 0, 2.0), (-0.7, 0, 4.2), (-1.15, 0, 5.8), (-1.0, 0, 6.45), (-0.55, 0, 6.6)]
    girl = [(-x, y, z) for x, y, z in man]
    children = [props.road("WeddingCarpet", 2.0, WEDDING_HALF, 0.25, 0.06),
                {"name": "GroundPath", "components": [_path([(0, 0, 0), (0, 0, 16.0)])]},
                props.ground([(-22.0, 22.0)], 8.0, spline="#/GroundPath"),
                props.primitive("Platform", "Cylinder", "Marble", (0, -0.09, 7.0), (8.5, 0.1, 8.5)),
                {"name": "ManRoad", "components": [_path(man, 12)]},
                {"name": "GirlRoad", "components": [_path(girl, 12)]},
                {"name": "FinalCamTarget", "position": [0, 1.1, 6.6]}]
    # A bare arch: the flowers on it are the Flower platform's, chosen at the gates.
    children += props.arch("Arch", (0.0, 0.0, 8.6), 0.0, 2.4, 3.6, blooms=False)
    children += wedding.finish_platforms()
    template = {
        "name": "Finish",
        "components": [_path([(0, 0, 0), (0, 0, 3.0)]),
                       {"type": "FinishController", "fields": {"ID": "Finish", "girlRoad": "#GirlRoad",
                                                               "manRoad": "#ManRoad",
                                                               "camTarget": "#FinalCamTarget"}}],
        "children": children,
    }
    return "Stages/Finish", template
