"""The two character templates: the hand-made bases in bodies/ (the girl, "Characters/0", and the man,
"Characters/1") dressed with every item each body can wear.

Each body holds one slot object per category on the limb that carries it (hair, veil and hats on the
head, dresses, shirts and necklaces on the spine, shoes and trouser legs on the legs, the bouquet in
the left hand), so the animation moves the items with the limbs. A slot holds a `Default` marker,
switched on, then a good and a bad object of every item, switched off. An item that covers more than
one limb (a pair of shoes, a jacket with its sleeves) is put on through its first limb's object; the
other limbs hold plain copies that the item's helpers switch: its disable helper hides the copies of
every other item, its activer helper shows its own.

The plain pieces of the base (its hair, its top and skirt, its shoes, the man's sleeves and shirt
front) stay where the base has them, each moved into a "Plain..." group of its own: an item that
replaces one hides it with its disable helper, and the slot's `Default` shows it again with its
activer helper, which only fills a group in which nothing shows.

The worn pieces write their materials out in place rather than naming material assets: a character
holds a few hundred renderers, nearly all switched off, and every asset reference costs a look-up in
the content folder each time a level makes its characters.
"""

import json
import os

import items_girl
import items_ids
import items_man
import jsonout

HERE = os.path.dirname(os.path.abspath(__file__))
BODIES = os.path.join(HERE, "bodies")

LIMBS = {"hips": "Hips", "spine": "Hips/Spine", "head": "Hips/Spine/Head", "armL": "Hips/Spine/ArmL",
         "armR": "Hips/Spine/ArmR", "legL": "Hips/LegL", "legR": "Hips/LegR"}

CHARACTERS = {"Girl": ("Characters/0", "Girl.json"), "Man": ("Characters/1", "Man.json")}
BODY_PATH = "Player/"  # the bodies hang under the animated object


class Plain:
    """Base pieces an item of the slot replaces: `names` under `limb`/`under`, moved into a group
    `wrapper` (and, when there are several, into a `group` inside it)."""

    def __init__(self, limb, names, wrapper, under="", group=None):
        self.limb, self.names, self.wrapper, self.under, self.group = limb, names, wrapper, under, group

    def parent_path(self):
        return LIMBS[self.limb] + ("/" + self.under if self.under else "")

    def shown_path(self):
        return self.parent_path() + "/" + self.wrapper + "/" + (self.group or self.names[0])


class Slot:
    def __init__(self, category, plain=()):
        self.category, self.plain = category, list(plain)


SHOES_PLAIN = [Plain("legL", ["Shoe"], "PlainShoe"), Plain("legR", ["Shoe"], "PlainShoe")]
SLEEVES_PLAIN = [Plain("armL", ["Sleeve"], "PlainSleeve"), Plain("armR", ["Sleeve"], "PlainSleeve")]

SLOTS = {
    ("Girl", "Normal"): [Slot("Hair", [Plain("head", ["Hair"], "PlainHair")]), Slot("Veil"),
                         Slot("Dress", [Plain("spine", ["Body"], "PlainBody")]), Slot("Accessories"), Slot("Bouquet"),
                         Slot("Shoes", SHOES_PLAIN)],
    ("Girl", "Fun"): [Slot("Hair", [Plain("head", ["Hair"], "PlainHair")]), Slot("Hat"), Slot("Shirt"),
                      Slot("Accessories"), Slot("Pant"), Slot("Shoes", SHOES_PLAIN)],
    ("Man", "Normal"): [Slot("Hair", [Plain("head", ["Hair"], "PlainHair")]), Slot("Jacket", SLEEVES_PLAIN),
                        Slot("Shirt", [Plain("spine", ["Shirt", "Tie"], "PlainShirt", under="Body", group="Front")]),
                        Slot("Pants"), Slot("Shoes", SHOES_PLAIN)],
    ("Man", "Fun"): [Slot("Hair", [Plain("head", ["Cap"], "PlainHair", under="Hair")]),
                     Slot("Hat", [Plain("head", ["HatBrim", "HatTop"], "PlainHat", under="Hair", group="Hat")]),
                     Slot("Shirt", SLEEVES_PLAIN), Slot("Accessories"), Slot("Pant"), Slot("Shoes", SHOES_PLAIN)],
}

GRADES = {"Girl": items_girl.grades, "Man": items_man.grades}


def load_base(side):
    with open(os.path.join(BODIES, CHARACTERS[side][1]), encoding="utf-8") as f:
        return json.load(f)


def child(node, name):
    for c in node.get("children", []):
        if c.get("name") == name:
            return c
    raise KeyError(f"{node.get('name')} has no child {name}")


def find(node, path):
    for name in path.split("/"):
        if name:
            node = child(node, name)
    return node


def limb_origins(side):
    """Where each limb's origin sits in the body at rest (no limb is turned at rest)."""
    body = find(load_base(side), BODY_PATH + "Normal")
    origins = {}
    for key, path in LIMBS.items():
        node, at = body, [0.0, 0.0, 0.0]
        for name in path.split("/"):
            node = child(node, name)
            at = [at[i] + node.get("position", [0, 0, 0])[i] for i in range(3)]
        origins[key] = tuple(at)
    return origins


def wrap(body, plain):
    parent = find(body, plain.parent_path())
    kids = parent["children"]
    moved = [c for c in kids if c.get("name") in plain.names]
    if len(moved) != len(plain.names):
        raise KeyError(f"{plain.parent_path()} lacks one of {plain.names}")
    inner = moved[0] if len(moved) == 1 else {"name": plain.group, "children": moved}
    index = kids.index(moved[0])
    rest = [c for c in kids if c not in moved]
    rest.insert(index, {"name": plain.wrapper, "children": [inner]})
    parent["children"] = rest


def ref(body_name, path):
    return "#/" + BODY_PATH + body_name + "/" + path


def accessory(side, ident, good):
    if side == "Girl":
        return {"type": "GirlAccessory", "fields": {"AccessoryType": ident, "isGood": good}}
    return {"type": "ManAccessory", "fields": {"accessoryType": ident, "isGood": good}}


def helpers(hide, show):
    out = []
    if hide:
        out.append({"type": "AccessoryDisableHelper", "fields": {"disableItemList": hide}})
    if show:
        out.append({"type": "AccessoryActiverHelper", "fields": {"disableItemList": show}})
    return out


def slot_limbs(side, body_name, category, looks):
    """The limbs an item of the slot covers, the one it is put on through first."""
    limbs = []
    for _, _, pieces in looks:
        for p in pieces:
            if p.limb not in limbs:
                limbs.append(p.limb)
    if any(pieces[0].limb != limbs[0] for _, _, pieces in looks):
        raise ValueError(f"{side} {body_name}: items of {category} start on different limbs")
    return limbs


def slot_nodes(side, body_name, slot, looks):
    """The objects of one slot, per limb: on the first limb the `Default` marker and the items with
    their helpers, on the others the items' plain copies."""
    default = items_ids.GIRL_DEFAULT if side == "Girl" else items_ids.MAN_DEFAULT
    limbs = slot_limbs(side, body_name, slot.category, looks)
    primary, companions = limbs[0], limbs[1:]
    slot_name = slot.category + "Slot"
    nodes = {limb: [] for limb in limbs}

    def path(limb, name):
        return ref(body_name, f"{LIMBS[limb]}/{slot_name}/{name}")

    def object_name(item, good):
        return item.name + ("Good" if good else "Bad")

    for limb in companions:
        # An item component on the limb's part of the slot, never shown, makes the grade looks switch
        # that part off with the rest of the slot.
        nodes[limb].append({"name": "Default", "active": False, "components": [accessory(side, default, True)]})
    every_copy = []
    for item, good, pieces in looks:
        for p in pieces[1:]:
            nodes[p.limb].append({"name": object_name(item, good), "active": False,
                                  "components": [p.renderer(inline=True)]})
            every_copy.append(path(p.limb, object_name(item, good)))
    plain = [ref(body_name, p.shown_path()) for p in slot.plain]
    nodes[primary].append({"name": "Default", "components": [accessory(side, default, True)] +
                           helpers(every_copy, plain)})
    for item, good, pieces in looks:
        own = [path(p.limb, object_name(item, good)) for p in pieces[1:]]
        hide = plain + [c for c in every_copy if c not in own]
        nodes[primary].append({"name": object_name(item, good), "active": False,
                               "components": [pieces[0].renderer(inline=True), accessory(side, item.id, good)] +
                               helpers(hide, own)})
    return slot_name, nodes


def dress_body(side, body_name, body, library, report):
    all_items = [i for i in items_ids.items(side) if i.body == body_name]
    for slot in SLOTS[(side, body_name)]:
        for plain in slot.plain:
            wrap(body, plain)
        members = [i for i in all_items if i.category == slot.category]
        if not members:
            raise ValueError(f"{side} {body_name}: no items for slot {slot.category}")
        looks = [(item, good, library.pieces(item, good)) for item in members for good in (True, False)]
        slot_name, nodes = slot_nodes(side, body_name, slot, looks)
        for limb, children in nodes.items():
            find(body, LIMBS[limb]).setdefault("children", []).append({"name": slot_name, "children": children})
        report += [(side, body_name, item, good) for item, good, _ in looks]


def add_grades(side, body, library):
    spine = find(body, LIMBS["spine"])
    looks = []
    for k, (model, look) in enumerate(GRADES[side]()):
        name = library.add_mesh(f"Collectibles/Meshes/{side}/Grade{k}", model)
        materials = [library.materials.inline(library.materials.material(r, look)) for r in model.roles()]
        looks.append({"name": f"Grade{k}", "active": False,
                      "components": [{"type": "MeshRenderer", "fields": {"mesh": "@" + name, "materials": materials}}]})
    spine["children"].append({"name": "Grades", "children": looks})
    return ref("Normal", LIMBS["spine"] + "/Grades")


def build(side, library, report):
    tree = load_base(side)
    player = find(tree, BODY_PATH.strip("/"))
    for body_name in ("Normal", "Fun"):
        dress_body(side, body_name, child(player, body_name), library, report)
    grades = add_grades(side, child(player, "Normal"), library)
    manager = next(c for c in tree["components"] if c["type"] == "AccessoryManager")
    manager["fields"] = {"gradesParent": grades, "currentGrade": 0}
    return tree


def write(out_dir, library):
    """Writes both characters; returns (side, body, item, good) for every worn object."""
    report = []
    for side, (resource, _) in CHARACTERS.items():
        jsonout.write(out_dir, resource + ".json", build(side, library, report))
    return report

