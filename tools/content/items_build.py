"""Turns item designs into mesh assets and renderer fields, each mesh made and written once however
many items and looks share it (the three hair colours of a hairdo share its shape)."""

import items_fun
import items_girl
import items_man
import jsonout
from items_palette import Materials
from items_parts import FLOAT_ONLY

MESH_FOLDER = "Collectibles/Meshes"


class Piece:
    """One renderer of an item: the limb it hangs from, its mesh asset and its materials."""

    def __init__(self, limb, mesh, materials, model, library):
        self.limb, self.mesh, self.materials, self.model = limb, mesh, materials, model
        self._library = library

    def renderer(self, shadows=True, inline=False):
        lib = self._library.materials
        materials = [lib.inline(m) if inline else lib.asset(m) for m in self.materials]
        fields = {"mesh": "@" + self.mesh, "materials": materials}
        if not shadows:
            fields["castShadows"] = False
            fields["receiveShadows"] = False
        return {"type": "MeshRenderer", "fields": fields}


class ItemLibrary:
    def __init__(self):
        self.materials = Materials()
        self._designs = {}
        self._meshes = {}  # asset name -> model

    def design(self, item, good):
        key = (item.side, item.body, item.look, item.category, good)
        if key not in self._designs:
            if item.body == "Fun":
                make = items_fun.DESIGNS[item.side][item.category]
            else:
                make = (items_girl.DESIGNS if item.side == "Girl" else items_man.DESIGNS)[item.category]
            self._designs[key] = make(item.look, good)
        return self._designs[key]

    def pieces(self, item, good, worn=True):
        """The renderers of an item as worn, or (worn=False) as it floats on the road, which may add
        a piece that the body never shows (FLOAT_ONLY, modelled in the spine's space)."""
        design = self.design(item, good)
        base = f"{MESH_FOLDER}/{item.side}/{item.look}{item.category}{'Good' if good else 'Bad'}"
        limbs = [limb for limb in design if not (worn and limb == FLOAT_ONLY)]
        named = {}
        pieces = []
        for k, limb in enumerate(limbs):
            model = design[limb]
            if id(model) not in named:
                named[id(model)] = base if k == 0 else base + limb[0].upper() + limb[1:]
            name = named[id(model)]
            self._meshes[name] = model
            materials = [self.materials.material(role, item.look, item.colour, good) for role in model.roles()]
            pieces.append(Piece(limb, name, materials, model, self))
        return pieces

    def add_mesh(self, name, model):
        self._meshes[name] = model
        return name

    def triangle_counts(self):
        return {name: model.triangle_count() for name, model in self._meshes.items()}

    def write(self, out_dir):
        for name, model in sorted(self._meshes.items()):
            jsonout.write(out_dir, name + ".json", model.to_json(), packed=True)
        self.materials.write(out_dir)
