"""The man's wearable items, one design per category, shaped and coloured per theme, modelled in the
space of the limb that carries them on the man's body (see bodies/Man.json and items_girl.py).

The plain man wears a dark suit: his torso is the jacket, his legs the trousers, his sleeves the
jacket's sleeves. A jacket wraps the torso and replaces the sleeves; a shirt is the front showing
in the jacket's opening; trousers wrap the legs."""

import math

import items_parts as P
from items_mesh import Model, Place
from items_parts import mirror, poly

FOOT_Y = -0.84

# A shell over a plain round limb must clear it at the middle of its flat faces too.
FOREARM = 0.074  # over the plain sleeve (0.065)
CALF = 0.087     # over the plain leg (0.075)


# Jackets ------------------------------------------------------------------------------------------

LEFT_PANEL = poly([(-0.25, -0.165), (0.0, -0.165), (0.0, 0.06), (-0.085, 0.46), (-0.25, 0.46)])
LEFT_LAPEL = poly([(0.0, 0.06), (-0.085, 0.46), (-0.165, 0.43), (-0.07, 0.2)])

SLEEVE = {  # where the cloth ends (lower: longer), then skin to the wrist
    "Classic": -0.505, "Rustic": -0.28, "Beach": -0.36, "Christmas": -0.47, "ComicBook": -0.505,
    "Colorful": -0.505, "Colorful2": -0.505}


def jacket_torso(m, body, lapel, good=True, tails=False):
    """Back and sides, two front panels that leave a V for the shirt, lapels along the V and round
    shoulders. A bad one is baggy, one panel hangs crooked and a lapel is missing."""
    grow = 1.0 if good else 1.07
    m.box(body, Place((0, 0.147, -0.02), (0.5 * grow, 0.625, 0.25 * grow)))
    for flip in (False, True):
        crooked = (0, 0, -4) if flip and not good else (0, 0, 0)
        m.prism(body, mirror(LEFT_PANEL) if flip else LEFT_PANEL, 0.045, Place((0, 0, 0.125), 1, crooked))
        if lapel and (good or not flip):
            m.prism(lapel, mirror(LEFT_LAPEL) if flip else LEFT_LAPEL, 0.012, Place((0, 0, 0.152)))
    for x in (-1, 1):
        m.ellipsoid(body, Place((0.25 * x, 0.43, -0.01), (0.17, 0.1, 0.27)), rings=3)
    if tails:
        m.box(body, Place((0, -0.3, -0.12), (0.42, 0.32, 0.03), (8, 0, 0)))


def sleeve(m, cloth, cuff, end, skin_to=-0.525, good=True, radius=0.079):
    r = radius if good else radius + 0.008
    bottom = end if good else min(end, -0.505) - 0.12  # a bad jacket's sleeves swallow the hands
    m.lathe(cloth, [(r - 0.004, bottom), (r, -0.2), (r + 0.002, 0.035), (0.056, 0.075), (0, 0.088)],
            ripple=None if good else P.jagged(0.03))
    if cuff:
        m.torus(cuff, r - 0.002, 0.014, Place((0, bottom + 0.02, 0)), seg=8, tube_seg=3)
    if good and end > skin_to + 0.02:
        m.lathe("skin", [(FOREARM - 0.002, skin_to), (FOREARM, end + 0.01)])


def jacket(theme, good):
    torso, arm = Model(), Model()
    c = P.pick(good, main=("main", "moss"), accent=("accent", "mud"), trim=("trim", "rag"), dark=("dark", "moss"),
               light=("light", "grime"), metal=("metal", "grime"), flower=("flower", "mud2"), leaf=("leaf", "sick"))
    end = SLEEVE[theme]
    if theme == "Classic":
        jacket_torso(torso, c["dark"], c["dark"], good, tails=True)
        P.rose(torso, c["flower"], (-0.15, 0.36, 0.165), 0.05)
        torso.box(c["light"], Place((0.15, 0.33, 0.152), (0.07, 0.03, 0.012)))
        sleeve(arm, c["dark"], c["light"], end, good=good)
    elif theme == "Rustic":
        # A waistcoat over rolled-up shirt sleeves.
        shirt = "main" if good else "grime"
        jacket_torso(torso, c["dark"], None, good)
        for x in (-1, 1):
            torso.ellipsoid(shirt, Place((0.255 * x, 0.43, -0.01), (0.17, 0.11, 0.28)), rings=3)
        sleeve(arm, shirt, shirt, end, good=good, radius=0.077)
    elif theme == "Beach":
        jacket_torso(torso, c["light"], None, good)
        torso.box(c["accent"], Place((-0.15, 0.33, 0.152), (0.07, 0.04, 0.012)))
        sleeve(arm, c["light"], c["light"], end, good=good)
    elif theme == "Christmas":
        jacket_torso(torso, c["main"], c["accent"], good)
        torso.box(c["trim"], Place((0, -0.15, -0.01), (0.53, 0.07, 0.31)))
        sleeve(arm, c["main"], None, end, good=good)
        arm.torus(c["trim"], 0.08, 0.028, Place((0, (end if good else -0.62) + 0.02, 0)), seg=8, tube_seg=4)
    elif theme == "ComicBook":
        jacket_torso(torso, c["trim"], c["main"], good)
        torso.box(c["accent"], Place((0, -0.12, -0.17), (0.52, 0.95, 0.025), (8, 0, 0)))
        sleeve(arm, c["trim"], c["main"], end, good=good)
    elif theme == "Colorful":
        jacket_torso(torso, c["main"], c["accent"], good)
        torso.box(c["light"], Place((-0.15, 0.33, 0.152), (0.07, 0.035, 0.012)))
        sleeve(arm, c["main"], c["trim"], end, good=good)
    elif theme == "Colorful2":
        jacket_torso(torso, c["main"], c["accent"], good)
        torso.box(c["trim"], Place((-0.15, 0.33, 0.152), (0.07, 0.035, 0.012)))
        sleeve(arm, c["main"], c["accent"], end, good=good)
    button = c["metal"] if theme in ("Rustic", "Christmas") else "ink" if theme == "Classic" else c["dark"]
    for y, role in ((-0.02, button), (-0.1, button if good else "stain")):
        torso.ellipsoid(role, Place((0, y, 0.153), 0.03), seg=5, rings=3)
    if not good:
        P.patch(torso, "patch", (0.14, 0.02, 0.152), 0.09, (0, 0, 12))
        P.patch(arm, "patch", (0, -0.3, -0.08), 0.07, (0, 180, 0))
        torso.box("stain", Place((0.18, -0.22, 0.12), (0.06, 0.12, 0.012), (0, 0, 20)))
    if theme == "ComicBook":
        torso.outline("ink", 0.012)
        arm.outline("ink", 0.01)
    return {"spine": torso, "armL": arm, "armR": arm}


# Shirts -------------------------------------------------------------------------------------------

TIE = poly([(0.0, 0.44), (-0.022, 0.42), (-0.032, 0.14), (0.0, 0.1), (0.032, 0.14), (0.022, 0.42)])
COLLAR = poly([(0.0, 0.44), (-0.1, 0.485), (-0.075, 0.405)])


def shirt(theme, good):
    m = Model()
    c = P.pick(good, main=("main", "grime"), accent=("accent", "sick"), trim=("trim", "grime"), dark=("dark", "sick"),
               light=("light", "grime"), flower=("flower", "stain"), flower2=("flower2", "mud"), leaf=("leaf", "sick"))
    cloth = {"Classic": c["main"], "Rustic": c["main"], "Beach": c["accent"], "Christmas": c["trim"],
             "ComicBook": c["main"], "Colorful": c["trim"], "Colorful2": c["light"]}[theme]
    m.box(cloth, Place((0, 0.25, 0.135), (0.18, 0.42, 0.016)))
    for flip in (False, True):
        lift = (0, 0, 0) if good or not flip else (0, 0, -25)
        m.prism(cloth, mirror(COLLAR) if flip else COLLAR, 0.012, Place((0, 0, 0.15), 1, lift))
    tie_rot = (0, 0, 0) if good else (0, 0, 18)
    if theme == "Classic":
        P.bow(m, c["dark"] if good else "sick", (0, 0.425, 0.155), 0.045)
    elif theme == "Rustic":
        m.prism(c["dark"] if good else "sick", TIE, 0.012, Place((0, 0, 0.152), (0.7, 1, 1), tie_rot))
        for x in (-1, 1):
            m.box(c["dark"], Place((0.065 * x, 0.2, 0.147), (0.02, 0.36, 0.008)))
    elif theme == "Beach":
        for x, y, role in ((-0.04, 0.34, c["flower"]), (0.045, 0.22, c["flower2"]), (-0.03, 0.12, c["flower"])):
            P.flower(m, role, c["light"], (x, y, 0.147), 0.05, rot=(0, 0, 15))
    elif theme == "Christmas":
        P.bow(m, "main" if good else "sick", (0, 0.425, 0.155), 0.045)
        P.leaf(m, c["leaf"], (-0.05, 0.33, 0.147), 0.05, rot=(0, 0, 40))
    elif theme == "ComicBook":
        m.prism(c["accent"] if good else "stain", TIE, 0.012, Place((0, 0, 0.152), 1, tie_rot))
        P.star(m, c["accent"] if good else "mud", (0, 0.2, 0.15), 0.11, depth=0.12)
    elif theme == "Colorful":
        for k, role in enumerate((c["main"], c["light"], c["accent"], c["dark"])):
            y0 = 0.42 - 0.075 * k
            m.box(role, Place((0, y0 - 0.035, 0.153), (0.05, 0.07, 0.01), tie_rot))
    elif theme == "Colorful2":
        P.bow(m, c["accent"], (0, 0.425, 0.155), 0.045)
    if not good:
        m.ellipsoid("stain", Place((0.035, 0.18, 0.145), (0.08, 0.06, 0.01)), seg=6, rings=3)
    # On the body only the front shows; on the road the shirt needs the rest of itself to read as one.
    whole = Model()
    whole.box(cloth, Place((0, 0.2, -0.01), (0.44, 0.56, 0.26)))
    for x in (-1, 1):
        whole.cylinder(cloth, Place((0.25 * x, 0.36, -0.01), (0.13, 0.2, 0.13), (0, 0, 35 * x)), seg=8)
    if theme == "ComicBook":
        m.outline("ink", 0.006)
        whole.outline("ink", 0.01)
    return {"spine": m, P.FLOAT_ONLY: whole}


# Trousers -----------------------------------------------------------------------------------------


def trouser_leg(m, cloth, good=True, hem=-0.80, radius=0.088):
    r = radius if good else radius + 0.02
    r = max(r, CALF + 0.006)
    m.lathe(cloth, [(r - 0.002, hem), (r, -0.4), (r + 0.004, -0.1), (r + 0.006, 0.02), (0.05, 0.05), (0, 0.055)],
            ripple=None if good else P.jagged(0.04))


def pants(theme, good):
    legs = {}
    c = P.pick(good, main=("main", "mud"), accent=("accent", "mud"), trim=("trim", "rag"), dark=("dark", "mud"),
               light=("light", "mud"), metal=("metal", "grime"))
    for limb, outer in (("legL", -1), ("legR", 1)):
        m = Model()
        hem = -0.8
        if theme == "Beach":
            hem = -0.52
        if not good and limb == "legR":
            hem = -0.5  # one leg rolled up
        cloth = {"Classic": c["dark"], "Rustic": c["light"], "Beach": c["main"], "Christmas": c["dark"],
                 "ComicBook": c["accent"], "Colorful": c["accent"], "Colorful2": c["accent"]}[theme]
        trouser_leg(m, cloth, good, hem)
        if hem > -0.79:
            m.lathe("skin", [(CALF - 0.002, -0.8), (CALF, hem + 0.02)])
            cuff = c["light"] if theme == "Beach" else cloth
            m.torus(cuff, 0.09, 0.02, Place((0, hem + 0.015, 0)), seg=8, tube_seg=3)
        if theme in ("Christmas", "Colorful"):
            stripe = c["main"] if good else "patch"
            m.box(stripe, Place((outer * 0.091, -0.38, 0), (0.012, 0.78, 0.04)))
        elif theme == "Rustic":
            m.torus(c["main"] if good else "rag", 0.09, 0.022, Place((0, hem + 0.03, 0)), seg=8, tube_seg=3)
        elif theme == "Colorful2":
            m.torus(c["main"] if good else "rag", 0.09, 0.022, Place((0, hem + 0.02, 0)), seg=8, tube_seg=3)
        elif theme == "ComicBook":
            m.lathe(c["main"] if good else "rag", [(0.097, -0.03), (0.098, 0.03)])
        if not good:
            P.patch(m, "patch", (0.0, -0.42, 0.105), 0.08, (0, 0, 15 * outer))
        if theme == "ComicBook":
            m.outline("ink", 0.01)
        legs[limb] = m
    return legs


# Shoes --------------------------------------------------------------------------------------------


def shoes(theme, good):
    m = Model()
    c = P.pick(good, main=("main", "mud"), accent=("accent", "mud"), trim=("trim", "rag"), dark=("dark", "mud"),
               light=("light", "grime"), metal=("metal", "grime"))

    def body(role, sole, length=1.0):
        m.ellipsoid(role, Place((0, FOOT_Y + 0.01, 0.05), (0.16, 0.11, 0.29 * length)), rings=4, from_angle=40,
                    cap=True)
        m.box(sole, Place((0, FOOT_Y - 0.035, 0.05), (0.165, 0.03, 0.3 * length)))

    if theme == "Classic":
        body(c["dark"], "ink" if good else "stain")
        m.box(c["dark"], Place((0, FOOT_Y + 0.045, 0.09), (0.05, 0.012, 0.08)))
    elif theme == "Rustic":
        body(c["dark"], c["dark"])
        m.cylinder(c["dark"], Place((0, FOOT_Y + 0.1, 0.0), (0.18, 0.18, 0.18)), seg=8)
        for y in (0.06, 0.11, 0.16):
            m.box(c["light"], Place((0, FOOT_Y + y, 0.09), (0.08, 0.015, 0.02)))
    elif theme == "Beach":
        body(c["accent"], c["light"])
        m.box(c["light"], Place((0, FOOT_Y - 0.06, 0.05), (0.17, 0.025, 0.31)))
    elif theme == "Christmas":
        body(c["dark"], c["dark"])
        m.cylinder(c["dark"], Place((0, FOOT_Y + 0.1, 0.0), (0.18, 0.18, 0.18)), seg=8)
        m.torus(c["trim"], 0.09, 0.03, Place((0, FOOT_Y + 0.18, 0.0)), seg=8, tube_seg=4)
        m.ellipsoid(c["metal"], Place((0, FOOT_Y + 0.06, 0.15), 0.04), seg=5, rings=3)
    elif theme == "ComicBook":
        body(c["accent"], c["accent"])
        m.cylinder(c["accent"], Place((0, FOOT_Y + 0.13, 0.0), (0.185, 0.26, 0.185)), seg=8)
        m.lathe(c["main"], [(0.095, FOOT_Y + 0.24), (0.1, FOOT_Y + 0.29)], cap_top=True)
    elif theme == "Colorful":
        body(c["main"], c["trim"])
        for z in (0.05, 0.1):
            m.box(c["accent"], Place((0, FOOT_Y + 0.055, z), (0.09, 0.015, 0.02)))
    elif theme == "Colorful2":
        body(c["main"], c["accent"])
        for z in (0.05, 0.1):
            m.box(c["trim"], Place((0, FOOT_Y + 0.055, z), (0.09, 0.015, 0.02)))
    if not good:
        m.ellipsoid("skin", Place((0.02, FOOT_Y + 0.0, 0.2), 0.065), seg=5, rings=3)
        m.box("stain", Place((0, FOOT_Y - 0.065, 0.14), (0.15, 0.02, 0.15), (14, 0, 0)))
        m.box("rag", Place((0.05, FOOT_Y + 0.0, 0.14), (0.012, 0.012, 0.12), (30, 40, 0)))
    if theme == "ComicBook":
        m.outline("ink", 0.01)
    return {"legL": m, "legR": m}


# Hair ---------------------------------------------------------------------------------------------


def hair_cap(m, role, size=1.0, low=80):
    m.ellipsoid(role, Place((0, 0.2, -0.015), (0.34 * size, 0.3 * size, 0.345 * size), (-22, 0, 0)),
                from_angle=low, rings=4, seg=10)


def hair(theme, good):
    m = Model()
    h = "hair"
    c = P.pick(good, accent=("accent", "moss"), trim=("trim", "rag"), light=("light", "grime"))
    if theme == "Classic":
        hair_cap(m, h)
        m.ellipsoid(h, Place((0.03, 0.32, 0.05), (0.3, 0.1, 0.24), (0, 0, -10)), rings=3)
    elif theme == "Rustic":
        hair_cap(m, h)
        for x, z in ((-0.06, 0.04), (0.05, 0.02), (0.0, -0.06)):
            m.ellipsoid(h, Place((x, 0.33, z), (0.14, 0.1, 0.14)), seg=6, rings=3)
        # A full beard round the jaw.
        m.ellipsoid(h, Place((0, 0.05, 0.03), (0.31, 0.24, 0.3)), from_angle=0, to_angle=95, rings=4, seg=10)
    elif theme == "Beach":
        hair_cap(m, h, 1.03)
        m.ellipsoid(h, Place((0, 0.12, -0.1), (0.33, 0.3, 0.2)), rings=4)
        m.ellipsoid(h, Place((0.06, 0.3, 0.1), (0.22, 0.09, 0.14), (0, 0, -18)), rings=3)
    elif theme == "Christmas":
        hair_cap(m, h, 0.98)
        for k in range(9):
            a = 2 * math.pi * k / 9
            m.ellipsoid(h, Place((0.1 * math.sin(a), 0.31 + 0.02 * math.cos(3 * a), 0.1 * math.cos(a) - 0.02), 0.1),
                        seg=6, rings=3)
    elif theme == "ComicBook":
        hair_cap(m, h)
        m.ellipsoid(h, Place((0, 0.36, 0.06), (0.24, 0.17, 0.26), (-25, 0, 0)), rings=4)
        m.torus(h, 0.035, 0.013, Place((0.03, 0.27, 0.16), 1, (90, 0, 0)), seg=8, tube_seg=3)
    elif theme == "Colorful":
        hair_cap(m, h)
        for k in range(7):
            a = 2 * math.pi * k / 7
            x, z = 0.09 * math.sin(a), 0.09 * math.cos(a) - 0.02
            m.cylinder(h, Place((x, 0.36, z), (0.08, 0.16, 0.08), (25 * math.cos(a), 0, -25 * math.sin(a))), seg=5,
                       top=0.0, bottom=0.5)
            m.cylinder(c["accent"] if k % 2 else c["trim"],
                       Place((x + 0.07 * math.sin(a) * 0.5, 0.43, z + 0.07 * math.cos(a) * 0.5), (0.03, 0.04, 0.03),
                             (25 * math.cos(a), 0, -25 * math.sin(a))), seg=5, top=0.0, bottom=0.5)
    elif theme == "Colorful2":
        hair_cap(m, h, 0.97, low=95)
        for k in range(5):
            z = 0.12 - 0.07 * k
            m.ellipsoid(h if k % 2 == 0 else c["accent"], Place((0, 0.35 - 0.02 * abs(k - 1), z), (0.07, 0.14, 0.1)),
                        seg=6, rings=3)
    if not good:
        P.frizz(m, h, (0, 0.22, -0.02), 0.15, 8, seed=len(theme) + 3, length=0.07)
        m.ellipsoid("skin", Place((0.0, 0.335, -0.06), (0.14, 0.04, 0.12)), seg=6, rings=3)
    if theme == "ComicBook":
        m.outline("ink", 0.012)
    return {"head": m}


def grades():
    """Grade looks, worst to best: jackets without their sleeves, over the plain suit."""
    looks = []
    for theme, good in (("Rustic", False), ("Rustic", True), ("Beach", True), ("Colorful", True), ("Classic", True)):
        looks.append((jacket(theme, good)["spine"], theme))
    return looks


DESIGNS = {"Jacket": jacket, "Shirt": shirt, "Pants": pants, "Shoes": shoes, "Hair": hair}
