"""The fake opponents' looks: the name parts of "BotNameDatabase" (one lower-case part a line, no empty
lines, so the list holds nothing a name could not be made of) and the avatar pictures under
Textures/Avatars/ with the "AvatarDatabase" asset that lists them.

Each avatar is a head and shoulders on a round coloured backdrop, drawn from signed distances like the
interface pictures, with its colours and hair style taken from fixed tables: pure arithmetic, so every
run writes the same bytes.
"""

import math
import os

import jsonout

AVATAR_SIZE = 128

# First-name parts, common or made up, short enough to join: a bot name is one of them, or the
# first few letters of one followed by a few of another.
NAME_PARTS = """
aaron abby ada adam aden adrian aiden aila alba alden alec alex alfie ali alma amara amelie amir amos
anders andre anika anna ansel april arden aria ariel arlo arne asa asha aston aubrey august aurora
avery axel bailey basil bea bella ben bianca blair bo bodhi bram brin brooke caleb cam cara carmen
casey cedric celia chloe clara cleo cole cora corin cyrus dahlia dana daria darby dax delia devin
dora drew dylan eden edgar edie eli eliza ella elliot elmo elsa emil emma enzo erin esme ezra faye
felix fern finn flora frida gabe gemma gia gideon greta gus hana harper hazel hector heidi henry
hugo ida igor ilsa imani ines ira iris isla ivan ivy jada jade jasper jay jo joel jonah juno kai
kara keira kenji kit kira lana lars leah leo levi lila linus lior lola lorne luca lucy luna lyra
mae malik mara marco mateo maya mila milo mina mira nadia nell nico nina noah noel nora olive omar
oren oscar otto paige pablo perry petra piper quinn rafa remy rhea rio robin rory rosa rowan ruby
rufus sadie sage sami sasha selma silas sky sofia stella sven tara tess theo tilly timo toby tomas
uma una vada vera vince viola wade willa wren xander yara yuri zara zeke zoe
""".split()

# (backdrop, shirt, skin, hair, hair style)
AVATARS = [
    ("#7FB7E8", "#2F5D9A", "#F2C9A0", "#4A2F1E", "short"),
    ("#F4A6B8", "#C2456B", "#E8B48A", "#1E1A18", "long"),
    ("#A8D8A0", "#3E7D3A", "#C98C5E", "#2A1D14", "curly"),
    ("#F7D27A", "#C9812B", "#F5D5B8", "#D9A441", "bun"),
    ("#C7B3E6", "#6A4AA0", "#8D5A3B", "#141010", "short"),
    ("#9ED9D6", "#2C8A86", "#F0C29B", "#B4552E", "long"),
    ("#A7D0C0", "#B0562A", "#E1A77B", "#5B3A26", "bald"),
    ("#B9C4D0", "#44505E", "#6E4630", "#1A1412", "curly"),
    ("#FFC7A6", "#D9644A", "#F7DCC4", "#8A5A3A", "bun"),
    ("#D6E59A", "#7C9A2E", "#D29C72", "#30241C", "long"),
]


def _hex(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def _circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def _ellipse(cx, cy, rx, ry):
    # Not an exact distance, but close enough near the edge for a one-pixel soft border.
    k = min(rx, ry)
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * k


def _rounded_box(cx, cy, hw, hh, r):
    def d(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def _union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def _intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def _subtract(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


def _render(size, layers):
    """layers: (distance function, "#RRGGBB") painted in order over a clear picture."""
    out = bytearray(size * size * 4)
    for y in range(size):
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            r = g = b = a = 0.0
            for shape, colour in layers:
                cover = max(0.0, min(1.0, 0.5 - shape(px, py)))
                if cover <= 0.0:
                    continue
                cr, cg, cb = _hex(colour)
                keep = 1.0 - cover
                na = cover + a * keep
                r = (cr * cover + r * a * keep) / na
                g = (cg * cover + g * a * keep) / na
                b = (cb * cover + b * a * keep) / na
                a = na
            i = (y * size + x) * 4
            out[i:i + 4] = bytes((round(r), round(g), round(b), round(a * 255)))
    return bytes(out)


def _hair(style, c):
    """The hair behind the head and the hair over it, for a head of radius 27 centred at (c, 54)."""
    head_top = _circle(c, 50, 30)
    cap = _subtract(head_top, _rounded_box(c, 70, 40, 22, 4))  # the top of a slightly larger head
    if style == "short":
        return None, cap
    if style == "long":
        return _rounded_box(c, 66, 32, 34, 24), cap
    if style == "curly":
        curls = [_circle(c + 26 * math.cos(a), 50 - 24 * math.sin(a), 10)
                 for a in (math.pi * k / 6 for k in range(7))]
        return None, _union(cap, *curls)
    if style == "bun":
        return _circle(c, 20, 13), cap
    return None, None  # bald


def avatar(backdrop, shirt, skin, hair, style):
    c = AVATAR_SIZE / 2
    frame = _circle(c, c, c - 1)
    head = _circle(c, 54, 27)
    behind, over = _hair(style, c)
    layers = [(frame, backdrop)]
    if behind:
        layers.append((_intersect(behind, frame), hair))
    layers += [
        (_intersect(_ellipse(c, 132, 46, 40), frame), shirt),
        (_rounded_box(c, 86, 9, 10, 4), skin),  # neck
        (head, skin),
    ]
    if over:
        layers.append((over, hair))
    eye = "#2B2321"
    layers += [
        (_circle(c - 10, 57, 3.2), eye),
        (_circle(c + 10, 57, 3.2), eye),
        # A smile: the lower half of a thin ring.
        (_intersect(lambda x, y: abs(math.hypot(x - c, y - 64) - 9) - 1.6,
                    lambda x, y: 66 - y), "#9A4A3A"),
    ]
    return _render(AVATAR_SIZE, layers)


def write_all(root):
    path = os.path.join(root, "BotNameDatabase.txt")
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(NAME_PARTS))  # no final line break: it would be an empty line
    names = []
    for number, look in enumerate(AVATARS, start=1):
        name = f"Textures/Avatars/Avatar{number:02d}"
        jsonout.write_png(root, name + ".png", AVATAR_SIZE, AVATAR_SIZE, avatar(*look))
        names.append("@" + name)
    jsonout.write(root, "AvatarDatabase.json", {"avatarSprites": names})
