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
import raster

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


def _hair(style, c):
    """The hair behind the head and the hair over it, for a head of radius 27 centred at (c, 54)."""
    head_top = raster.circle(c, 50, 30)
    cap = raster.subtract(head_top, raster.rounded_box(c, 70, 40, 22, 4))  # the top of a slightly larger head
    if style == "short":
        return None, cap
    if style == "long":
        return raster.rounded_box(c, 66, 32, 34, 24), cap
    if style == "curly":
        curls = [raster.circle(c + 26 * math.cos(a), 50 - 24 * math.sin(a), 10)
                 for a in (math.pi * k / 6 for k in range(7))]
        return None, raster.union(cap, *curls)
    if style == "bun":
        return raster.circle(c, 20, 13), cap
    return None, None  # bald


def avatar(backdrop, shirt, skin, hair, style):
    c = AVATAR_SIZE / 2
    frame = raster.circle(c, c, c - 1)
    head = raster.circle(c, 54, 27)
    behind, over = _hair(style, c)
    layers = [(frame, backdrop)]
    if behind:
        layers.append((raster.intersect(behind, frame), hair))
    layers += [
        (raster.intersect(raster.ellipse(c, 132, 46, 40), frame), shirt),
        (raster.rounded_box(c, 86, 9, 10, 4), skin),  # neck
        (head, skin),
    ]
    if over:
        layers.append((over, hair))
    eye = "#2B2321"
    layers += [
        (raster.circle(c - 10, 57, 3.2), eye),
        (raster.circle(c + 10, 57, 3.2), eye),
        # A smile: the lower half of a thin ring.
        (raster.intersect(lambda x, y: abs(math.hypot(x - c, y - 64) - 9) - 1.6,
                    lambda x, y: 66 - y), "#9A4A3A"),
    ]
    return raster.render(AVATAR_SIZE, layers)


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
