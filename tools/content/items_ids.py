"""The item identifiers, as the game's identifier enumerations number them, and what each one is:
whose it is, which look (theme) it belongs to, its category and, for hair, its colour."""

GOLD = 0
GIRL_DEFAULT = 99
MAN_DEFAULT = 199

GIRL = {
    "BeachAccessories": 100, "ClassicAccessories": 101, "RusticAccessories": 102, "BeachBouquet": 103,
    "ClassicBouquet": 104, "RusticBouquet": 105, "BeachDress": 106, "ClassicDress": 107, "RusticDress": 108,
    "BeachHairBlonde": 109, "BeachHairBrown": 110, "BeachHairOrange": 111, "ClassicHairBlonde": 112,
    "ClassicHairBrown": 113, "ClassicHairOrange": 114, "RusticHairBlonde": 115, "RusticHairBrown": 116,
    "RusticHairOrange": 117, "BeachShoes": 118, "ClassicShoes": 119, "RusticShoes": 120, "BeachVeil": 121,
    "ClassicVeil": 122, "RusticVeil": 123, "NudeAccessories": 125, "FunType1Accessories": 126,
    "FunType2Accessories": 127, "NudeHair": 128, "FunType1Hair": 129, "FunType2Hair": 130, "NudeHat": 131,
    "NudePant": 132, "FunType1Pant": 133, "FunType2Pant": 134, "NudeShirt": 135, "FunType1Shirt": 136,
    "FunType2Shirt": 137, "NudeShoes": 138, "FunType1Shoes": 139, "FunType2Shoes": 140, "ChristmasAccessories": 141,
    "Colorful2Accessories": 142, "ColorfulAccessories": 143, "ComicBookAccessories": 144, "ChristmasBouquet": 145,
    "Colorful2Bouquet": 146, "ColorfulBouquet": 147, "ComicBookBouquet": 148, "ChristmasDress": 149,
    "Colorful2Dress": 150, "ColorfulDress": 151, "ComicBookDress": 152, "ChristmasHairBlonde": 153,
    "ChristmasHairBrown": 154, "ChristmasHairOrange": 155, "ColorfulHairBlonde": 156, "ColorfulHairBrown": 157,
    "ColorfulHairOrange": 158, "Colorful2HairBlonde": 159, "Colorful2HairBrown": 160, "Colorful2HairOrange": 161,
    "ComicBookHairBlonde": 162, "ComicBookHairBrown": 163, "ComicBookHairOrange": 164, "ChristmasShoes": 165,
    "Colorful2Shoes": 166, "ColorfulShoes": 167, "ComicBookShoes": 168, "ChristmasVeil": 169, "Colorful2Veil": 170,
    "ColorfulVeil": 171, "ComicBookVeil": 172,
}

MAN = {
    "BeachJacket": 200, "ClassicJacket": 201, "RusticJacket": 202, "BeachPants": 203, "ClassicPants": 204,
    "RusticPants": 205, "BeachShirt": 206, "ClassicShirt": 207, "RusticShirt": 208, "BeachHairBlonde": 209,
    "BeachHairBrown": 210, "BeachHairOrange": 211, "ClassicHairBlonde": 212, "ClassicHairBrown": 213,
    "ClassicHairOrange": 214, "RusticHairBlonde": 215, "RusticHairBrown": 216, "RusticHairOrange": 217,
    "BeachShoes": 218, "ClassicShoes": 219, "RusticShoes": 220, "NudeAccessories": 222, "FunType1Accessories": 223,
    "FunType2Accessories": 224, "NudeHair": 225, "FunType1Hair": 226, "FunType2Hair": 227, "NudeHat": 228,
    "NudePant": 229, "FunType1Pant": 230, "FunType2Pant": 231, "NudeShoes": 232, "FunType1Shoes": 233,
    "FunType2Shoes": 234, "NudeShirt": 235, "FunType1Shirt": 236, "FunType2Shirt": 237, "ChristmasHairBlonde": 238,
    "ChristmasHairBrown": 239, "ChristmasHairOrange": 240, "ColorfulHairBlonde": 241, "ColorfulHairBrown": 242,
    "ColorfulHairOrange": 243, "Colorful2HairBlonde": 244, "Colorful2HairBrown": 245, "Colorful2HairOrange": 246,
    "ComicBookHairBlonde": 247, "ComicBookHairBrown": 248, "ComicBookHairOrange": 249, "ChristmasPants": 250,
    "Colorful2Pants": 251, "ColorfulPants": 252, "ComicBookPants": 253, "ChristmasShirt": 254, "Colorful2Shirt": 255,
    "ColorfulShirt": 256, "ComicBookShirt": 257, "ChristmasShoes": 258, "Colorful2Shoes": 259, "ColorfulShoes": 260,
    "ComicBookShoes": 261, "ChristmasJacket": 262, "Colorful2Jacket": 263, "ColorfulJacket": 264,
    "ComicBookJacket": 265,
}

# The theme word in an identifier's name, and the collectible theme it stands for ("Colorful" is
# the first of the two colourful themes).
THEME_WORDS = {"ComicBook": "ComicBook", "Christmas": "Christmas", "Colorful2": "Colorful2", "Colorful": "Colorful1",
               "Beach": "Beach", "Rustic": "Rustic", "Classic": "Classic"}
FUN_WORDS = ("Nude", "FunType1", "FunType2")
HAIR_COLOURS = ("Blonde", "Brown", "Orange")


class Item:
    def __init__(self, side, name, ident):
        self.side, self.name, self.id = side, name, ident
        self.body = "Normal"
        for word in FUN_WORDS:
            if name.startswith(word):
                self.look, rest, self.body = word, name[len(word):], "Fun"
                break
        else:
            # Longest first, so "Colorful2" is not read as "Colorful".
            word = next(w for w in sorted(THEME_WORDS, key=len, reverse=True) if name.startswith(w))
            self.look, rest = word, name[len(word):]
        self.colour = None
        for colour in HAIR_COLOURS:
            if rest.endswith(colour):
                self.colour, rest = colour, rest[:-len(colour)]
        self.category = rest

    @property
    def theme(self):
        """The collectible theme of a theme item; None for the fun body's items."""
        return THEME_WORDS.get(self.look)


def items(side):
    table = GIRL if side == "Girl" else MAN
    return [Item(side, name, ident) for name, ident in sorted(table.items(), key=lambda kv: kv[1])]
