"""Everything a character can wear or collect: the item templates (Collectibles/Game, Girl and Man),
the catalogue's data assets (Collectibles/Data, one girl and one man asset per collectible theme),
the "CollectibleInfos" identifier table, the meshes and materials of the items, and the two
characters that wear them (characters.py).

    write_all(out_dir)

The catalogue's rules that the data keeps: every theme has an item in every category a road item can
ask for, with an entry for one, two and three stars, so that a spot finds an item of the current
theme; every theme offers three hair colours at three stars, so that a hair colour changer always
has another colour to give; and the start outfit (every three-star entry) holds exactly one item per
category besides hair.
"""

import os
import shutil

import characters
import items_ids
import jsonout
from items_build import ItemLibrary, MESH_FOLDER
from items_parts import FLOAT_ONLY
from items_mesh import Model, Place, star_outline

THEMES = ("ComicBook", "Christmas", "Colorful1", "Colorful2", "Beach", "Rustic", "Classic")
THEME_WORD = {v: k for k, v in items_ids.THEME_WORDS.items()}  # collectible theme -> word in item names

# Categories in the catalogue's order, and the ones a road item can ask for.
GIRL_LISTS = ("Accessories", "Bouquet", "Dress", "Hair", "Hat", "Pants", "Shirt", "Shoes", "Veil")
MAN_LISTS = ("Accessories", "Hair", "Hat", "Jacket", "Pants", "Shirt", "Shoes")
ROAD_CATEGORIES = {"Girl": ("Accessories", "Bouquet", "Dress", "Hair", "Shoes", "Veil"),
                   "Man": ("Hair", "Jacket", "Pants", "Shirt", "Shoes")}

# The floating look of an item on the road: its biggest side this long, its middle this high, turned
# three-quarters to a camera that follows from behind and above.
FLOAT_SIZE = 1.3
FLOAT_HEIGHT = 0.95
FLOAT_TURN = {"Bouquet": (-35, 160, 0), "Hair": (-12, 125, 0)}
FLOAT_TURN_DEFAULT = (-12, 160, 0)


def _rotate(rot, p):
    return Place((0, 0, 0), 1, rot)(p)


def floating_look(name, pieces, origins, rot, active=True):
    """One look of an item template: its pieces laid out as worn, scaled to a common size."""
    origins = dict(origins, **{FLOAT_ONLY: origins["spine"]})
    lo, hi = [1e9] * 3, [-1e9] * 3
    for p in pieces:
        (a, b), o = p.model.bounds(), origins[p.limb]
        for i in range(3):
            lo[i] = min(lo[i], a[i] + o[i])
            hi[i] = max(hi[i], b[i] + o[i])
    extent = max(hi[i] - lo[i] for i in range(3))
    scale = min(3.0, max(0.5, FLOAT_SIZE / extent))
    centre = [(lo[i] + hi[i]) / 2 for i in range(3)]
    first = origins[pieces[0].limb]
    offset = _rotate(rot, [scale * (centre[i] - first[i]) for i in range(3)])
    node = {"name": name}
    if not active:
        node["active"] = False
    node.update({"position": [-offset[0], FLOAT_HEIGHT - offset[1], -offset[2]], "rotation": list(rot),
                 "scale": [scale] * 3, "components": [pieces[0].renderer(shadows=False)]})
    kids = []
    for p in pieces[1:]:
        o = origins[p.limb]
        kids.append({"name": p.limb[0].upper() + p.limb[1:], "position": [o[i] - first[i] for i in range(3)],
                     "components": [p.renderer(shadows=False)]})
    if kids:
        node["children"] = kids
    return node


def item_template(item, library, origins):
    """A wearable item: the spot that shows it picks the good or the bad look (CollectibleBase's
    Initialize), so both are in the template, the bad one switched off."""
    rot = FLOAT_TURN.get(item.category, FLOAT_TURN_DEFAULT)
    good = floating_look("Good", library.pieces(item, True, worn=False), origins, rot)
    bad = floating_look("Bad", library.pieces(item, False, worn=False), origins, rot, active=False)
    return {"name": item.name,
            "components": [{"type": "CollectibleBase", "fields": {"_id": item.id, "goodItem": "#Good",
                                                                   "badItem": "#Bad"}}],
            "children": [good, bad]}


def gold_template(library):
    """Gold has one look, whatever the spot asks for."""
    m = Model()
    face = Place((0, 0, 0), (0.5, 0.06, 0.5), (90, 0, 0))
    m.cylinder("coin", face, seg=14)
    m.torus("rim", 0.25, 0.025, Place((0, 0, 0), 1, (90, 0, 0)), seg=14, tube_seg=4)
    for z in (0.032, -0.032):
        m.prism("rim", star_outline(5, 0.16, 0.07), 0.012, Place((0, 0, z)))
    mesh = library.add_mesh(f"{MESH_FOLDER}/Game/Gold", m)
    materials = [library.materials.asset(library.materials.material(r, "Classic")) for r in m.roles()]
    coin = {"name": "Coin", "position": [0, FLOAT_HEIGHT, 0], "rotation": [0, 160, 0],
            "components": [{"type": "MeshRenderer", "fields": {"mesh": "@" + mesh, "materials": materials,
                                                                "castShadows": False, "receiveShadows": False}}]}
    return {"name": "Gold",
            "components": [{"type": "GenericCollectible", "fields": {"_id": items_ids.GOLD, "goodItem": "#Coin",
                                                                      "badItem": "#Coin"}}],
            "children": [coin]}


def entry(item, stars):
    return {"hasColorOption": item.colour is not None, "color": item.colour or "Blonde",
            "collectible": f"@Collectibles/{item.side}/{item.name}", "starCount": stars}


def data_asset(side, theme, items):
    """Three, two and one star entries of the theme's own items in every road category."""
    word = THEME_WORD[theme]
    lists = GIRL_LISTS if side == "Girl" else MAN_LISTS
    asset = {"theme": theme}
    for category in lists:
        own = [i for i in items if i.look == word and i.category == category]
        asset[category + "List"] = [entry(i, stars) for stars in (3, 2, 1) for i in own]
    return asset


def check_data(side, assets, templates):
    problems = []
    for theme, asset in assets.items():
        for category in ROAD_CATEGORIES[side]:
            for stars in (1, 2, 3):
                if not any(e["starCount"] == stars for e in asset[category + "List"]):
                    problems.append(f"{side} {theme}: no {stars}-star {category}")
        three = {c: [e for e in asset[c + "List"] if e["starCount"] == 3]
                 for c in (GIRL_LISTS if side == "Girl" else MAN_LISTS)}
        if len(three["Hair"]) < 2:
            problems.append(f"{side} {theme}: fewer than two three-star hairs")
        for c, entries in three.items():
            if c != "Hair" and len(entries) > 1:
                problems.append(f"{side} {theme}: {len(entries)} three-star {c} entries")
        for lst in asset.values():
            for e in lst if isinstance(lst, list) else []:
                if e["collectible"][1:] not in templates:
                    problems.append(f"{side} {theme}: {e['collectible']} has no template")
    return problems


def clear_outputs(out_dir):
    """Removes what an earlier run wrote, so an item or a mesh that is gone leaves no file behind."""
    shutil.rmtree(os.path.join(out_dir, "Collectibles"), ignore_errors=True)
    materials = os.path.join(out_dir, "Materials")
    if os.path.isdir(materials):
        for name in os.listdir(materials):
            if name.startswith(("Item", "Body")) and name.endswith(".json"):
                os.remove(os.path.join(materials, name))


def write_all(out_dir):
    """Writes every item, the catalogue's data and the two characters; returns a short summary of
    what each theme offers. Stops with ValueError, after writing, when the data breaks a rule."""
    clear_outputs(out_dir)
    library = ItemLibrary()
    worn = characters.write(out_dir, library)
    infos = [{"id": items_ids.GOLD, "name": "Gold"}]
    templates = {"Collectibles/Game/Gold": items_ids.GOLD}
    jsonout.write(out_dir, "Collectibles/Game/Gold.json", gold_template(library))
    assets_by_side = {}
    for side in ("Girl", "Man"):
        origins = characters.limb_origins(side)
        items = items_ids.items(side)
        for item in items:
            path = f"Collectibles/{side}/{item.name}"
            jsonout.write(out_dir, path + ".json", item_template(item, library, origins))
            templates[path] = item.id
            infos.append({"id": item.id, "name": item.name})
        assets = {theme: data_asset(side, theme, items) for theme in THEMES}
        for theme, asset in assets.items():
            jsonout.write(out_dir, f"Collectibles/Data/{side}{theme}.json", asset)
        assets_by_side[side] = assets
    jsonout.write(out_dir, "CollectibleInfos.json", {"collectibleSaveInfos": infos})
    library.write(out_dir)

    problems = []
    worn_keys = {(side, item.id, good) for side, _, item, good in worn}
    for side, assets in assets_by_side.items():
        problems += check_data(side, assets, templates)
        for asset in assets.values():
            for lst in asset.values():
                for e in lst if isinstance(lst, list) else []:
                    ident = templates.get(e["collectible"][1:])
                    for good in (True, False):
                        if ident is not None and (side, ident, good) not in worn_keys:
                            problems.append(f"{side}: item {ident} has no {'good' if good else 'bad'} object to wear")
    if problems:
        raise ValueError("collectibles: " + "; ".join(problems))
    return summary(assets_by_side, library)


def summary(assets_by_side, library):
    lines = []
    for side, assets in assets_by_side.items():
        for theme, asset in assets.items():
            parts = []
            for key, lst in asset.items():
                if isinstance(lst, list) and lst:
                    names = sorted({e["collectible"].rsplit("/", 1)[1] for e in lst})
                    stars = "".join(str(v) for v in sorted({e["starCount"] for e in lst}))
                    parts.append(f"{key[:-4]} {len(names)}x{stars}")
            lines.append(f"{side} {theme}: " + ", ".join(parts))
    tris = library.triangle_counts()
    lines.append(f"{len(tris)} item meshes, {sum(tris.values())} triangles, largest {max(tris.values())}")
    return lines


if __name__ == "__main__":
    import sys
    sys.dont_write_bytecode = True
    default = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content"))
    for line in write_all(sys.argv[1] if len(sys.argv) > 1 else default):
        print(line)
