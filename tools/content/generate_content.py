#!/usr/bin/env python3
"""Writes the game's road content under content/: materials, small meshes, the road pieces with their
item spots, zones and gate groups, the junction and finish pieces, the "StageInfos" and "PlayerInfos"
catalogues, the 20 levels, the level system template that lists them (with the wedding manager and
its platforms), the spot, zone, gate and wedding prop templates with their meshes and icons, and the
collectible catalogue's object in the game scene. The collectibles themselves (item templates, their
data assets and the "CollectibleInfos" table) come from collectibles.py, when it is there.

    python3 tools/content/generate_content.py [--content DIR]

The output depends on nothing but these scripts (and, for the game scene, which is kept by hand, on
the scene itself: only its catalogue object and its screens (screens.py) are rewritten), so running
it again rewrites the same bytes; the generated files are kept in the repository. The script stops
without writing when a piece's path would not start or end facing the way its shape does (chained
pieces would then drift apart), or when a level's road offers a lone runner too few stars to go on.
"""

import argparse
import importlib.util
import os
import random
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches

import avatars  # noqa: E402
import gates  # noqa: E402
import jsonout  # noqa: E402
import levels  # noqa: E402
import pieces  # noqa: E402
import screens  # noqa: E402
import spots  # noqa: E402
import wedding  # noqa: E402
import widget_art  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))

MATERIALS = {
    "Road": "#9A9CA3",
    "RoadMan": "#8E96A3",
    "RoadGirl": "#B8A0AA",
    "WeddingCarpet": "#F4ECDF",
    "Grass": "#7DBE63",
    "TreeTrunk": "#7A5536",
    "TreeLeaves": "#4E9A3F",
    "TreeLeavesLight": "#8CC152",
    "PineNeedles": "#2F6E3B",
    "Blossom": "#F2A7C3",
    "BlossomWhite": "#FBF3F5",
    "FenceWood": "#A8794E",
    "FenceWhite": "#F5F2EA",
    "Hedge": "#3F8442",
    "LampPole": "#3C4048",
    "FlowerPink": "#F06FA4",
    "FlowerWhite": "#FFFFFF",
    "FlowerYellow": "#F7CF3B",
    "FlowerRed": "#E2453C",
    "Barrier": "#E8563A",
    "ArchWhite": "#FAF7F0",
    "Marble": "#EEE8E4",
}
UNLIT = {"LampGlow": "#FFE9A8"}


def material(colour, shader="Lit"):
    return {"shader": shader, "colors": {"_Color": colour}}


def box_mesh(half, y0, y1):
    """A box `2 * half` square in plan from y0 to y1, flat-shaded."""
    positions, normals, uvs, indices = [], [], [], []
    h = half
    faces = [  # normal, four corners counter-clockwise seen from outside
        ((0, 0, 1), [(-h, y0, h), (h, y0, h), (h, y1, h), (-h, y1, h)]),
        ((0, 0, -1), [(h, y0, -h), (-h, y0, -h), (-h, y1, -h), (h, y1, -h)]),
        ((1, 0, 0), [(h, y0, h), (h, y0, -h), (h, y1, -h), (h, y1, h)]),
        ((-1, 0, 0), [(-h, y0, -h), (-h, y0, h), (-h, y1, h), (-h, y1, -h)]),
        ((0, 1, 0), [(-h, y1, h), (h, y1, h), (h, y1, -h), (-h, y1, -h)]),
        ((0, -1, 0), [(-h, y0, -h), (h, y0, -h), (h, y0, h), (-h, y0, h)]),
    ]
    for normal, corners in faces:
        base = len(positions)
        for k, c in enumerate(corners):
            positions.append(list(c))
            normals.append(list(normal))
            uvs.append([1 if k in (1, 2) else 0, 1 if k >= 2 else 0])
        indices += [base, base + 1, base + 2, base, base + 2, base + 3]
    return {"positions": positions, "normals": normals, "uvs": uvs, "indices": indices}


def bloom_mesh(radius, height):
    """A small octahedron standing on its lower tip's height: six vertices, smooth normals."""
    c = height
    positions = [[radius, c, 0], [-radius, c, 0], [0, c + radius, 0], [0, c - radius, 0], [0, c, radius],
                 [0, c, -radius]]
    normals = [[1, 0, 0], [-1, 0, 0], [0, 1, 0], [0, -1, 0], [0, 0, 1], [0, 0, -1]]
    # Counter-clockwise seen from outside.
    faces = [(2, 4, 0), (2, 0, 5), (2, 5, 1), (2, 1, 4), (3, 0, 4), (3, 5, 0), (3, 1, 5), (3, 4, 1)]
    return {"positions": positions, "normals": normals, "indices": [i for f in faces for i in f]}


def _references(value, found):
    """Every mesh and texture asset a template names, in the order first named."""
    if isinstance(value, dict):
        for v in value.values():
            _references(v, found)
    elif isinstance(value, list):
        for v in value:
            _references(v, found)
    elif isinstance(value, str) and value.startswith(("@Meshes/", "@Textures/")) and value not in found:
        found.append(value)


def shared_looks(templates):
    """An object that is never switched on and holds one renderer per mesh and texture the road
    pieces, the finish and the wedding props use. Levels come and go, and the engine frees what no
    object holds after each; this keeps those assets loaded, so building a level reads no mesh or
    image file again and a gate pass drops props in without loading any."""
    found = []
    for template in templates:
        _references(template, found)
    children = []
    for ref in found:
        if ref.startswith("@Meshes/"):
            component = {"type": "MeshRenderer", "fields": {"mesh": ref}}
        else:
            component = {"type": "SpriteRenderer", "fields": {"texture": ref}}
        children.append({"name": ref[1:].replace("/", "_"), "components": [component]})
    return {"name": "SharedLooks", "active": False, "children": children}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--content", default=DEFAULT_CONTENT, help="the content folder to write into")
    args = parser.parse_args()
    root = args.content

    problems = []
    level_list, gated = levels.make_levels(random.Random(20240611))
    wanted = [(side, shape, None) for side in ("man", "girl") for shape in pieces.SHAPES] + gated
    choices = {pieces.stage_id(*w): pieces.choice_count(*w) for w in wanted}
    offsets = {}
    for side in ("man", "girl"):
        offsets.update(spots.category_offsets(levels.roads(level_list, side), choices, side))
    stage_files = []  # (id, resource path, template)
    for side, shape, group in wanted:
        first = offsets.get(pieces.stage_id(side, shape, group), 0)
        stage_files.append(pieces.side_piece(shape, side, problems, group, first))
    for piece_id in pieces.WEDDING_PIECES:
        stage_files.append(pieces.wedding_piece(piece_id))
    stage_files.append(pieces.junction_piece(problems))
    finish_path, finish = pieces.finish_piece()
    problems += levels.check_choices(level_list, {t["name"]: t for _, _, t in stage_files})
    if problems:
        for p in problems:
            print("generate_content: " + p, file=sys.stderr)
        return 1

    for name, colour in MATERIALS.items():
        jsonout.write(root, f"Materials/{name}.json", material(colour))
    for name, colour in UNLIT.items():
        jsonout.write(root, f"Materials/{name}.json", material(colour, "Unlit"))
    jsonout.write(root, "Meshes/FencePost.json", box_mesh(0.07, 0.0, 1.0))
    jsonout.write(root, "Meshes/FlowerBloom.json", bloom_mesh(0.16, 0.28))

    for _, path, template in stage_files:
        jsonout.write(root, path + ".json", template)
    jsonout.write(root, finish_path + ".json", finish)
    jsonout.write(root, "StageInfos.json",
                  {"stageSaveInfos": [{"id": piece_id, "path": path} for piece_id, path, _ in stage_files]})

    # The characters themselves ("Characters/0" the girl, "Characters/1" the man) are made by hand.
    jsonout.write(root, "PlayerInfos.json", {"stageSaveInfos": [{"id": "0", "path": "Characters/0"},
                                                                {"id": "1", "path": "Characters/1"}]})

    jsonout.write(root, "Templates/Level.json", {"name": "Level", "components": [{"type": "Level"}]})
    names = []
    for number, data in enumerate(level_list, start=1):
        name = f"Levels/Level{number:02d}"
        jsonout.write(root, name + ".json", data)
        names.append("@" + name)
    # The wedding manager lives beside the level creator, so the level system carries everything a
    # level needs whether it is loaded with the game scene or on its own.
    jsonout.write(root, "Templates/LevelSystem.json", {
        "name": "LevelSystem",
        "components": [{"type": "LevelManager", "fields": {"runtimeLevelCreator": "#LevelCreator",
                                                           "weddingManager": "#WeddingManager",
                                                           "levelData": names}}],
        "children": [{"name": "LevelCreator", "components": [{"type": "RuntimeLevelCreator", "fields": {
            "sampleLevel": "@Templates/Level",
            "finishTemplate": "@" + finish_path,
            "weddingManager": "#../WeddingManager",
            "manRoadMaterial": "@Materials/RoadMan",
            "girlRoadMaterial": "@Materials/RoadGirl",
            "weddingRoadMaterial": "@Materials/WeddingCarpet"}}]},
                     wedding.wedding_manager_node(),
                     shared_looks([t for _, _, t in stage_files] + [finish] + wedding.prop_templates())],
    })
    spots.write_all(root)
    gates.write_all(root)
    wedding.write_all(root)
    screens.write_all(root)
    widget_art.write_all(root)
    avatars.write_all(root)
    if importlib.util.find_spec("collectibles") is not None:
        import collectibles
        collectibles.write_all(root)
    levels.print_summary(level_list)
    return 0


if __name__ == "__main__":
    sys.exit(main())
