"""The 20 levels in play order. Each level's own roads run from about 30 seconds at the characters'
default speed (level 1) to about 60 (level 20). The man's and the girl's road always share their
sequence of shapes (see pieces.py); the wedding road is straight, as the wedding's rows of props run
straight from its start.

Four of the man's pieces in each level, spread along his road, carry a gate group, one of each
decoration kind in a shuffled order, so every level lets him choose the whole wedding; two of the
girl's carry one too. A gated piece is its shape's piece with the kind's letter after the shape
(MS20F, GCLK). Gates are drawn from their own generator, so the roads are the same with or without.
"""

import random

import gates
import pieces

MOVE_SPEED = 4.0  # a character's default forward speed, units per second
LEVEL_COUNT = 20
FIRST_SECONDS = 30.0
LAST_SECONDS = 60.0
MAX_HEADING = 50.0

WEIGHTS = {"S12": 2, "S20": 3, "S30": 2, "S40": 1, "CL": 3, "CR": 3, "SB": 2, "UP": 2, "DN": 1, "NR": 1,
           "SP": 1}
WEDDING_ROADS = [["WS20", "WAR"], ["WS12", "WAR", "WS12"], ["WS20", "WAR", "WS12"], ["WS30", "WAR"],
                 ["WS12", "WS20", "WAR"], ["WS20", "WAR", "WS20"], ["WS30", "WAR", "WS12"]]
MULTIPLIERS = [1.0, 1.2, 1.5, 2.0]


def target_length(number):
    seconds = FIRST_SECONDS + (LAST_SECONDS - FIRST_SECONDS) * (number - 1) / (LEVEL_COUNT - 1)
    return MOVE_SPEED * seconds


def _allowed(shape, sequence, heading, height, number):
    if sequence and shape == sequence[-1] and not shape.startswith("S"):
        return False
    if abs(heading + pieces.shape_turn(shape)) > MAX_HEADING:
        return False
    if shape == "UP" and height > 0.1:
        return False
    if shape == "DN" and height < 0.1:
        return False
    if shape in ("NR", "SP"):
        if len(sequence) < 2 or sequence.count(shape) >= (1 if number < 8 else 2):
            return False
    return True


def _shapes(rng, number):
    target = target_length(number)
    sequence = ["S20" if number % 3 else "S30"]
    length = pieces.shape_length(sequence[0], "man")
    heading = 0.0
    height = 0.0
    while True:
        # Leave room for the closing straight.
        options = [s for s in WEIGHTS if _allowed(s, sequence, heading, height, number) and
                   length + pieces.shape_length(s, "man") <= target - 10.0]
        if not options:
            break
        # Once up on a hill, coming back down soon reads better than a long plateau.
        weights = {s: (6 if s == "DN" else WEIGHTS[s]) for s in options}
        pick = rng.uniform(0, sum(weights.values()))
        for shape in options:
            pick -= weights[shape]
            if pick <= 0:
                break
        sequence.append(shape)
        length += pieces.shape_length(shape, "man")
        heading += pieces.shape_turn(shape)
        height += pieces.shape_rise(shape)
    # A straight run into the junction, the one that lands nearest the target.
    last = min(("S12", "S20", "S30"), key=lambda s: abs(length + pieces.shape_length(s, "man") - target))
    sequence.append(last)
    return sequence


PASS_STARS = 10  # the game scene's passStarCount: a lone runner needs this many stars to go on
SLIP = 2  # a runner who misses one good item of a level still goes on
MAN_GATES = 4
GIRL_GATES = 2


def _spread(candidates, count):
    """`count` of the candidates, evenly spread along the road."""
    count = min(count, len(candidates))
    return [candidates[int((k + 0.5) * len(candidates) / count)] for k in range(count)]


def gate_plan(number, shapes):
    """Piece index -> decoration kind, for the man's road and for the girl's."""
    rng = random.Random(7919 * number + 17)
    # Not on the first piece: its gate would stand where the runner starts, before any choice.
    eligible = [i for i, s in enumerate(shapes) if s in pieces.GATE_SHAPES and i > 0]
    kinds = list(gates.GROUPS)
    rng.shuffle(kinds)
    man = dict(zip(_spread(eligible, MAN_GATES), kinds))
    rest = [i for i in eligible if i not in man] or eligible
    girl = dict(zip(_spread(rest, GIRL_GATES), rng.sample(gates.GROUPS, GIRL_GATES)))
    return man, girl


def _id_list(side, shapes, plan):
    """Designer style: a piece used again in one road carries a running suffix (MS20, MS20_2, ...),
    which the game ignores."""
    seen = {}
    ids = []
    for index, shape in enumerate(shapes):
        stage = pieces.stage_id(side, shape, plan.get(index))
        seen[stage] = seen.get(stage, 0) + 1
        ids.append(stage + (f"_{seen[stage]}" if seen[stage] > 1 else ""))
    return ", ".join(ids)


def make_levels(rng):
    """The level data, and the gated pieces they use as (side, shape, kind)."""
    result = []
    gated = set()
    for number in range(1, LEVEL_COUNT + 1):
        shapes = _shapes(rng, number)
        wedding = WEDDING_ROADS[min(len(WEDDING_ROADS) - 1, (number - 1) // 3 + rng.randrange(2))]
        man_plan, girl_plan = gate_plan(number, shapes)
        gated |= {("man", shapes[i], kind) for i, kind in man_plan.items()}
        gated |= {("girl", shapes[i], kind) for i, kind in girl_plan.items()}
        result.append({
            "levelID": number,
            "manStageIDs": _id_list("man", shapes, man_plan),
            "girlStageIDs": _id_list("girl", shapes, girl_plan),
            "weddingStageIDs": ", ".join(wedding),
            "starMultiplier": 1.0 if number == 1 else MULTIPLIERS[rng.randrange(len(MULTIPLIERS))],
        })
    return result, sorted(gated)


def roads(level_list, side):
    """Each level's road for a side as its list of stage IDs (suffixes dropped)."""
    key = "manStageIDs" if side == "man" else "girlStageIDs"
    return [[s.strip().split("_")[0] for s in data[key].split(",")] for data in level_list]


def best_stars(piece_templates, road, side):
    """The most stars a runner can wear at the end of a road: the best good item of each category
    it offers (an item replaces the one worn in its slot)."""
    field = "manCollectibleType" if side == "man" else "girlCollectibleType"
    best = {}
    for stage in road:
        for container in piece_templates[stage].get("children", []):
            if container.get("name") != "Items":
                continue
            for node in container.get("children", []):
                for component in node.get("components", []):
                    fields = component.get("fields", {})
                    if component["type"] == "SingleCollectibleItem" and fields["isGood"] and fields["isAccessory"]:
                        best[fields[field]] = max(best.get(fields[field], 0), fields["starCount"])
    return sum(best.values())


def check_choices(level_list, piece_templates):
    """Every level can be won by a lone runner of either side, with a slip to spare."""
    problems = []
    for side in ("man", "girl"):
        for data, road in zip(level_list, roads(level_list, side)):
            stars = best_stars(piece_templates, road, side)
            if stars * data["starMultiplier"] < PASS_STARS + SLIP:
                problems.append(f"level {data['levelID']}: the {side}'s road offers at most {stars} stars")
    return problems


def shape_of(stage):
    """The shape of a listed stage ID: MS20_2 and MS20F are both S20."""
    name = stage.strip().split("_")[0][1:]
    return name if name in pieces.SHAPES else name[:-1]


def print_summary(level_list):
    for data in level_list:
        shapes = [shape_of(s) for s in data["manStageIDs"].split(",")]
        man = sum(pieces.shape_length(s, "man") for s in shapes)
        girl = sum(pieces.shape_length(s, "girl") for s in shapes)
        print(f"Level {data['levelID']:2d}: {len(shapes):2d} pieces, man {man / MOVE_SPEED:5.1f} s, "
              f"girl {girl / MOVE_SPEED:5.1f} s, x{data['starMultiplier']}")
