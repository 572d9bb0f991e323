"""The 20 levels in play order. Each level's own roads run from about 30 seconds at the characters'
default speed (level 1) to about 60 (level 20). The man's and the girl's road always share their
sequence of shapes (see pieces.py); the wedding road is straight, as the wedding's rows of props run
straight from its start.
"""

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


def _id_list(prefix, shapes):
    """Designer style: a piece used again in one road carries a running suffix (MS20, MS20_2, ...),
    which the game ignores."""
    seen = {}
    ids = []
    for shape in shapes:
        seen[shape] = seen.get(shape, 0) + 1
        ids.append(prefix + shape + (f"_{seen[shape]}" if seen[shape] > 1 else ""))
    return ", ".join(ids)


def make_levels(rng):
    result = []
    for number in range(1, LEVEL_COUNT + 1):
        shapes = _shapes(rng, number)
        wedding = WEDDING_ROADS[min(len(WEDDING_ROADS) - 1, (number - 1) // 3 + rng.randrange(2))]
        result.append({
            "levelID": number,
            "manStageIDs": _id_list("M", shapes),
            "girlStageIDs": _id_list("G", shapes),
            "weddingStageIDs": ", ".join(wedding),
            "starMultiplier": 1.0 if number == 1 else MULTIPLIERS[rng.randrange(len(MULTIPLIERS))],
        })
    return result


def print_summary(level_list):
    for data in level_list:
        shapes = [s.strip().split("_")[0][1:] for s in data["manStageIDs"].split(",")]
        man = sum(pieces.shape_length(s, "man") for s in shapes)
        girl = sum(pieces.shape_length(s, "girl") for s in shapes)
        print(f"Level {data['levelID']:2d}: {len(shapes):2d} pieces, man {man / MOVE_SPEED:5.1f} s, "
              f"girl {girl / MOVE_SPEED:5.1f} s, x{data['starMultiplier']}")
