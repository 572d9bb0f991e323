"""The colours of the wearable items: one palette per look (the seven collectible themes and the
three looks of the fun body), a shared palette of muddy colours for the bad versions, hair colours
and the skin. A design names colour roles ("main", "trim", "hair", "mud"); `material` turns a role
into a material name, which a renderer then names as an asset or writes out in place."""

import jsonout

# Good looks: clean, bright and recognisable per theme.
THEMES = {
    "Classic": {"main": "#FBF8F2", "accent": "#E7C873", "trim": "#FFFFFF", "dark": "#1D1D24", "light": "#F3E6DF",
                "flower": "#FFFFFF", "flower2": "#F6C9D6", "leaf": "#5C8E4A", "metal": "#E2BD5B", "pearl": "#F4EFE6"},
    "Rustic": {"main": "#F0E4CC", "accent": "#B87A5E", "trim": "#93A67F", "dark": "#6E4B2E", "light": "#DCC7A1",
               "flower": "#F4C430", "flower2": "#A98BCB", "leaf": "#6C8C4A", "metal": "#B08A55", "pearl": "#8A5A36"},
    "Beach": {"main": "#FFFFFF", "accent": "#22C1C8", "trim": "#FF7A63", "dark": "#15879A", "light": "#F4DEAE",
              "flower": "#FF5E5B", "flower2": "#FFD23F", "leaf": "#2FB36A", "metal": "#FFF1D6", "pearl": "#F7B8A6"},
    "Christmas": {"main": "#D3203A", "accent": "#1C7A45", "trim": "#FFFFFF", "dark": "#0E4B2B", "light": "#F5EFE6",
                  "flower": "#D01C2F", "flower2": "#F2C14E", "leaf": "#2A6A37", "metal": "#F2C14E", "pearl": "#B3122A"},
    "ComicBook": {"main": "#FFD60A", "accent": "#E8323C", "trim": "#1F6FE0", "dark": "#1A1A1A", "light": "#FFFFFF",
                  "flower": "#FF3E9B", "flower2": "#1F6FE0", "leaf": "#29B34B", "metal": "#FFD60A", "pearl": "#E8323C"},
    "Colorful": {"main": "#FF4FA3", "accent": "#1FC8EA", "trim": "#B5E33A", "dark": "#7A3FF0", "light": "#FFE14D",
                 "flower": "#FF8A1F", "flower2": "#1FC8EA", "leaf": "#2ED47A", "metal": "#FFE14D", "pearl": "#FF4D4D"},
    "Colorful2": {"main": "#B4F0E0", "accent": "#C3A2FF", "trim": "#FFB3A3", "dark": "#5C5FCC", "light": "#FFF4B8",
                  "flower": "#FF9BCB", "flower2": "#9FD8FF", "leaf": "#7BD389", "metal": "#D7ECFF", "pearl": "#FFB3A3"},
    # The fun body's three looks: plain basics, a party clown and a punk.
    "Nude": {"main": "#EED9C4", "accent": "#FFFFFF", "trim": "#C9A98C", "dark": "#8C6E58", "light": "#FFF8EE",
             "flower": "#FFFFFF", "flower2": "#EED9C4", "leaf": "#8DB580", "metal": "#D8C3A5", "pearl": "#FFFFFF"},
    "FunType1": {"main": "#FF3B3B", "accent": "#FFD21F", "trim": "#2B7BFF", "dark": "#1F9E4A", "light": "#FFFFFF",
                 "flower": "#FF7AC6", "flower2": "#2B7BFF", "leaf": "#1F9E4A", "metal": "#FFD21F", "pearl": "#FF3B3B"},
    "FunType2": {"main": "#202024", "accent": "#B4F000", "trim": "#FF2D9A", "dark": "#2F4A7A", "light": "#C7CCD6",
                 "flower": "#FF2D9A", "flower2": "#B4F000", "leaf": "#3D3D44", "metal": "#C9CDD4", "pearl": "#B4F000"},
}

# Bad looks: muddy browns and grey-greens, whatever the theme.
BAD = {"mud": "#6B5535", "mud2": "#85704B", "moss": "#6E7450", "grime": "#8D8570", "patch": "#A0763F",
       "stain": "#4B3F2C", "sick": "#8E9348", "rag": "#9C927A"}

HAIR = {"Blonde": "#F2CE6E", "Brown": "#6B3E26", "Orange": "#E5712B"}
HAIR_BAD = {"Blonde": "#A6985F", "Brown": "#4A3C2F", "Orange": "#9A5B38"}

SKIN = "#F2C9A8"
INK = "#161616"
GOLD = {"coin": "#F5C542", "rim": "#D99A1E"}


class Materials:
    """Names the materials the designs use; those that some renderer names as an asset are written
    as material files, the others only ever appear written out in place."""

    def __init__(self):
        self.colours = {}  # name -> (colour, shader)
        self.named = set()

    def material(self, role, look, hair_colour=None, good=True):
        if role == "skin":
            return self._add("BodySkin", SKIN)
        if role == "ink":
            return self._add("ItemInk", INK, "Unlit")
        if role == "hair":
            colours = HAIR if good else HAIR_BAD
            return self._add("ItemHair" + hair_colour + ("" if good else "Bad"), colours[hair_colour])
        if role in BAD:
            return self._add("ItemBad" + role[0].upper() + role[1:], BAD[role])
        if role in GOLD:
            return self._add("ItemGold" + role[0].upper() + role[1:], GOLD[role])
        return self._add("Item" + look + role[0].upper() + role[1:], THEMES[look][role])

    def _add(self, name, colour, shader="Lit"):
        self.colours[name] = (colour, shader)
        return name

    def asset(self, name):
        self.named.add(name)
        return "@Materials/" + name

    def inline(self, name):
        colour, shader = self.colours[name]
        return {"shader": shader, "colors": {"_Color": colour}}

    def write(self, out_dir):
        for name in sorted(self.named):
            colour, shader = self.colours[name]
            jsonout.write(out_dir, f"Materials/{name}.json", {"shader": shader, "colors": {"_Color": colour}})
