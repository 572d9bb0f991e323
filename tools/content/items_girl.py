"""The girl's wearable items, one design per category, shaped and coloured per theme. Each design
returns its pieces by limb ("head", "spine", "legL", "legR", "armL"), modelled in that limb's own
space on the girl's body (see bodies/Girl.json): the spine's origin sits at the waist, the head's at
the neck, a leg's at the hip joint and an arm's at the shoulder, each hanging along -Y with +Z the
front.

A bad version keeps the theme's silhouette but is muddy, torn, patched and a little off."""

import math

import items_parts as P
from items_mesh import Model, Place

# Where the plain body is, so that a garment wraps it.
WAIST_Y = -0.02
SKIRT_Z = 0.85   # skirts are a little flatter front to back than side to side
BODICE_Z = 0.72
FOOT_Y = -0.84
HAND = (0, -0.58, 0)
BOUQUET_SIZE = 1.35  # a little larger than life, so it reads at a distance


# Dresses -----------------------------------------------------------------------------------------

DRESS = {  # hem height and radius (in the spine's space; the ground is at -1), extra fullness mid-skirt
    "Classic": dict(hem=-0.95, r=0.52, bulge=0.05),
    "Rustic": dict(hem=-0.78, r=0.40, bulge=0.0),
    "Beach": dict(hem=-0.52, r=0.37, bulge=0.0),
    "Christmas": dict(hem=-0.56, r=0.40, bulge=0.02),
    "ComicBook": dict(hem=-0.62, r=0.44, bulge=0.0),
    "Colorful": dict(hem=-0.64, r=0.44, bulge=0.0),
    "Colorful2": dict(hem=-0.50, r=0.47, bulge=0.0),
}


def bodice(m, role, top=0.40, cap=True, widen=1.0, cover=False):
    """`cover`: wrap the plain top fully, for a grade look, which is worn over it."""
    w = widen * (1.06 if cover else 1.0)
    m.lathe(role, [(0.178 * w, WAIST_Y), (0.2 * w, 0.12), (0.21 * w, 0.27), (0.2 * w, top)],
            Place(size=(1, 1, BODICE_Z)), seg=10, cap_top=cap)
    # Shoulders and neck: the plain top is hidden under a dress, so the dress brings them.
    chest = (0.4, 0.23, 0.29) if cover else (0.36, 0.21, 0.26)
    m.ellipsoid("skin", Place((0, 0.43, 0), chest), rings=4, seg=10)
    m.cylinder("skin", Place((0, 0.53, 0), (0.09, 0.12, 0.09)), seg=6, caps=False)


def skirt_profile(hem, r, bulge, steps=3):
    pts = [(0.178, WAIST_Y), (0.33, -0.25)]
    for k in range(1, steps + 1):
        t = k / steps
        y = -0.25 + (hem + 0.25) * t
        pts.append((0.33 + (r - 0.33) * t + bulge * (1 - abs(2 * t - 1)), y))
    return pts


# Bodice, skirt and waist band roles; None for a skirt made of tiers.
DRESS_ROLES = {"Classic": ("main", "main", "accent"), "Rustic": ("dark", "main", "accent"),
               "Beach": ("main", None, "accent"), "Christmas": ("main", "main", "dark"),
               "ComicBook": ("main", "accent", "trim"), "Colorful": ("main", None, "accent"),
               "Colorful2": ("main", None, "accent")}


def radius_at(profile, y):
    """The radius of a lathe profile (listed top down) at height y."""
    for (r0, y0), (r1, y1) in zip(profile, profile[1:]):
        if y1 <= y <= y0:
            return r0 + (r1 - r0) * (y0 - y) / (y0 - y1)
    return profile[-1][0]


def band(m, role, profile, y0, y1, place):
    """A band round a skirt between two heights, just outside it."""
    m.lathe(role, [(radius_at(profile, y) * 1.025 + 0.004, y) for y in (y0, y1)], place)


def dress(theme, good, cover=False):
    p = DRESS[theme]
    m = Model()
    c = P.pick(good, main=("main", "mud"), accent=("accent", "moss"), trim=("trim", "rag"), dark=("dark", "stain"),
               light=("light", "grime"), flower=("flower", "mud2"), metal=("metal", "grime"))
    top_role, skirt_role, band_role = (c[r] if r else None for r in DRESS_ROLES[theme])
    hem, r = p["hem"], p["r"]
    ripple = None if good else P.jagged(0.1)
    # A bad skirt hangs askew, unless it is a grade look, which must keep the plain skirt covered.
    askew = not good and not cover
    skirt_place = Place((0.02, 0, 0), (1.04, 1, SKIRT_Z), (0, 0, 4)) if askew else Place(size=(1, 1, SKIRT_Z))
    bodice(m, top_role, widen=1.0 if good else 1.08, cover=cover)
    profile = skirt_profile(hem, r, p["bulge"])
    if theme == "Colorful":
        _tiered(m, [c["main"], c["light"], c["trim"], c["accent"]], hem, r, skirt_place, ripple)
    elif theme == "Colorful2":
        # A tutu: three layers of tulle, each shorter than the one below.
        for k, role in enumerate([c["accent"], c["main"], c["trim"]]):
            drop = hem + 0.16 * k
            m.lathe(role, [(0.178, WAIST_Y), (0.3 + 0.04 * k, -0.2), (r - 0.05 * k, drop)], skirt_place, seg=12,
                    ripple=P.wavy(0.025, 6, 12) if good else P.jagged(0.06))
    elif theme == "Beach":
        mid = -0.25 + (hem + 0.25) * 0.45
        m.lathe(c["main"], profile[:2] + [(0.35, mid)], skirt_place)
        m.lathe(c["accent"], [(0.35, mid), (r, hem)], skirt_place, ripple=P.wavy(0.02, 4) if good else ripple)
    else:
        m.lathe(skirt_role, profile, skirt_place, ripple=ripple)
    m.torus(band_role, 0.178, 0.022, Place((0, WAIST_Y, 0), (1, 1, BODICE_Z)), seg=10, tube_seg=4)
    if theme == "Classic":
        P.bead_ring(m, ["pearl" if good else "grime"], (0, 0.4, 0.0), 0.19, 0.135, 0, 12, 0.028)
        band(m, c["accent"], profile, hem + 0.1, hem + 0.05, skirt_place)
    elif theme == "Rustic":
        band(m, c["light"], profile, hem + 0.13, hem + 0.01, skirt_place)
        for k, x in enumerate((-0.1, 0.0, 0.1)):
            P.rose(m, c["flower"] if k != 1 else c["trim"], (x, 0.0, 0.14), 0.055)
    elif theme == "Beach":
        P.flower(m, c["trim"] if good else c["flower"], "flower2" if good else "stain", (0.15, 0.0, 0.12), 0.13,
                 rot=(0, 30, 0))
    elif theme == "Christmas":
        # White fur at the hem and round the neckline, a gold buckle.
        m.torus(c["trim"], r - 0.01, 0.045, Place((0, hem + 0.03, 0), (1, 1, SKIRT_Z)), seg=12, tube_seg=5)
        m.torus(c["trim"], 0.18, 0.035, Place((0, 0.40, 0), (1, 1, BODICE_Z)), seg=10, tube_seg=4)
        m.box(c["metal"], Place((0, WAIST_Y, 0.13), (0.06, 0.05, 0.02)))
    elif theme == "ComicBook":
        band(m, c["trim"], profile, hem + 0.16, hem + 0.07, skirt_place)
        P.bow(m, c["trim"], (0, 0.36, 0.15), 0.07)
    elif theme == "Colorful":
        P.heart(m, c["light"], (0, 0.22, 0.15), 0.1)
    elif theme == "Colorful2":
        P.bow(m, c["trim"], (0, WAIST_Y, 0.13), 0.06)
    if not good:
        P.patch(m, "patch", (0.1, -0.35, 0.3), 0.1, (20, 20, 15))
        P.patch(m, "patch", (-0.16, -0.15, 0.24), 0.08, (25, -30, -10))
        P.patch(m, "stain", (-0.05, 0.2, 0.15), 0.07, (0, 0, 30))
    if theme == "ComicBook":
        m.outline("ink", 0.012)
    return {"spine": m}


def _tiered(m, roles, hem, r, place, ripple):
    ys = [WAIST_Y, -0.22, -0.22 + (hem + 0.22) / 3, -0.22 + 2 * (hem + 0.22) / 3, hem]
    rs = [0.178, 0.32, 0.32 + (r - 0.32) / 3, 0.32 + 2 * (r - 0.32) / 3, r]
    for k in range(4):
        m.lathe(roles[k], [(rs[k], ys[k] + (0.02 if k else 0)), (rs[k + 1] + 0.03, ys[k + 1])], place,
                ripple=ripple if k == 3 else None)


# Hair --------------------------------------------------------------------------------------------


def hair_cap(m, role, size=1.0):
    # A dome tipped back: clear of the eyes in front, down to the nape behind.
    m.ellipsoid(role, Place((0, 0.17, -0.03), (0.355 * size, 0.335 * size, 0.36 * size), (-25, 0, 0)),
                from_angle=78, rings=4, seg=10)


def hair(theme, good):
    m = Model()
    h = "hair"
    c = P.pick(good, accent=("accent", "moss"), flower=("flower", "mud2"), trim=("trim", "rag"),
               pearl=("pearl", "grime"), main=("main", "mud"), flower2=("flower2", "stain"))
    hair_cap(m, h, 1.0 if good else 1.06)
    if theme == "Classic":
        m.ellipsoid(h, Place((0, 0.29, -0.15), (0.19, 0.17, 0.17)), rings=4)
        m.ellipsoid(h, Place((0.05, 0.28, 0.08), (0.24, 0.09, 0.14), (0, 0, -14)), rings=3)
        for x in (-0.05, 0.05):
            m.ellipsoid(c["pearl"], Place((x, 0.37, -0.16), 0.035), seg=5, rings=3)
    elif theme == "Rustic":
        for k in range(5):
            t = k / 4
            m.ellipsoid(h, Place((-0.13 - 0.03 * t, 0.06 - 0.3 * t, -0.05 + 0.14 * t), (0.1, 0.1, 0.1)), seg=6, rings=3)
        m.torus(c["accent"], 0.035, 0.012, Place((-0.16, -0.27, 0.1)), seg=6, tube_seg=3)
        P.rose(m, c["flower"], (0.13, 0.26, 0.05), 0.06)
    elif theme == "Beach":
        for k, (y, s) in enumerate(((0.04, 0.36), (-0.13, 0.33), (-0.29, 0.27))):
            m.ellipsoid(h, Place(((-1) ** k * 0.015, y, -0.12), (s, 0.22, 0.15)), rings=4)
        for x in (-0.15, 0.15):
            m.ellipsoid(h, Place((x, 0.0, -0.02), (0.09, 0.3, 0.1)), seg=6, rings=3)
        P.flower(m, c["flower"], c["flower2"] if good else "mud", (0.15, 0.2, 0.04), 0.11, rot=(0, 70, 0))
    elif theme == "Christmas":
        for k in range(7):
            a = -100 + 200 * k / 6
            x, z = 0.16 * math.sin(math.radians(a)), -0.16 * math.cos(math.radians(a)) - 0.02
            m.ellipsoid(h, Place((x, 0.04, z), 0.1), seg=6, rings=3)
        P.bow(m, c["main"], (0.1, 0.31, -0.02), 0.07, rot=(0, 60, -20))
    elif theme == "ComicBook":
        m.ellipsoid(h, Place((0.06, 0.31, 0.06), (0.3, 0.12, 0.22), (0, 0, -20)), rings=4)
        m.ellipsoid(h, Place((0, 0.05, -0.13), (0.33, 0.36, 0.14)), rings=4)
        m.torus(h, 0.05, 0.018, Place((-0.12, 0.22, 0.1), 1, (90, 0, 0)), seg=8, tube_seg=3)
    elif theme == "Colorful":
        for x in (-1, 1):
            m.ellipsoid(h, Place((0.2 * x, 0.1, -0.06), (0.15, 0.2, 0.15)), rings=4)
            m.torus(c["accent"] if x < 0 else c["trim"], 0.045, 0.018,
                    Place((0.14 * x, 0.17, -0.05), 1, (0, 0, 60 * x)), seg=8, tube_seg=3)
    elif theme == "Colorful2":
        m.torus(c["accent"], 0.05, 0.02, Place((0, 0.33, -0.12), 1, (-35, 0, 0)), seg=8, tube_seg=3)
        m.ellipsoid(h, Place((0, 0.2, -0.24), (0.13, 0.34, 0.13), (35, 0, 0)), rings=4)
        m.ellipsoid(c["flower2"], Place((0.1, 0.27, 0.02), (0.07, 0.14, 0.12), (-20, 0, -25)), seg=6, rings=3)
    if not good:
        P.frizz(m, h, (0, 0.19, -0.04), 0.17, 9, seed=len(theme))
        m.cylinder("mud", Place((-0.08, 0.34, -0.05), (0.015, 0.14, 0.015), (0, 0, 50)), seg=4)
    if theme == "ComicBook":
        m.outline("ink", 0.012)
    return {"head": m}


# Shoes -------------------------------------------------------------------------------------------


def shoe_body(m, role, sole, length=1.0, heel=False):
    m.ellipsoid(role, Place((0, FOOT_Y + 0.005, 0.045), (0.15, 0.1, 0.27 * length)), rings=4, from_angle=40, cap=True)
    m.box(sole, Place((0, FOOT_Y - 0.035, 0.045), (0.15, 0.025, 0.27 * length)))
    if heel:
        m.cylinder(sole, Place((0, FOOT_Y - 0.02, -0.06), (0.04, 0.05, 0.04)), seg=6)


def shoes(theme, good):
    m = Model()
    c = P.pick(good, main=("main", "mud"), accent=("accent", "moss"), trim=("trim", "rag"), dark=("dark", "stain"),
               light=("light", "grime"), metal=("metal", "grime"), flower=("flower", "mud2"), pearl=("pearl", "grime"))
    if theme == "Classic":
        shoe_body(m, c["main"], c["metal"], heel=True)
        m.ellipsoid(c["pearl"], Place((0, FOOT_Y + 0.04, 0.15), 0.04), seg=5, rings=3)
    elif theme == "Rustic":
        shoe_body(m, c["dark"], c["dark"])
        m.cylinder(c["dark"], Place((0, FOOT_Y + 0.09, 0.0), (0.17, 0.17, 0.17)), seg=8)
        for y in (0.05, 0.1, 0.14):
            m.box(c["light"], Place((0, FOOT_Y + y, 0.085), (0.08, 0.015, 0.02)))
    elif theme == "Beach":
        m.ellipsoid("skin", Place((0, FOOT_Y, 0.045), (0.13, 0.08, 0.25)), rings=4, from_angle=40, cap=True)
        m.box(c["light"], Place((0, FOOT_Y - 0.035, 0.045), (0.155, 0.03, 0.28)))
        for z in (0.1, -0.02):
            m.box(c["accent"], Place((0, FOOT_Y + 0.01, z), (0.15, 0.05, 0.03)))
        P.flower(m, c["flower"], "flower2" if good else "stain", (0, FOOT_Y + 0.04, 0.1), 0.07, rot=(-70, 0, 0))
    elif theme == "Christmas":
        shoe_body(m, c["main"], c["dark"])
        m.torus(c["trim"], 0.08, 0.03, Place((0, FOOT_Y + 0.06, 0.0)), seg=8, tube_seg=4)
        m.ellipsoid(c["metal"], Place((0, FOOT_Y + 0.05, 0.13), 0.045), seg=5, rings=3)
    elif theme == "ComicBook":
        shoe_body(m, c["accent"], c["light"], length=1.1)
        m.box(c["light"], Place((0, FOOT_Y - 0.03, 0.05), (0.165, 0.05, 0.3)))
        m.ellipsoid(c["trim"], Place((0, FOOT_Y + 0.01, 0.15), (0.12, 0.07, 0.1)), seg=6, rings=3)
    elif theme == "Colorful":
        shoe_body(m, c["main"], c["trim"])
        for k, role in enumerate((c["light"], c["accent"])):
            m.box(role, Place((0, FOOT_Y - 0.065 - 0.03 * k, 0.045), (0.15, 0.03, 0.27)))
    elif theme == "Colorful2":
        shoe_body(m, c["accent"], c["main"])
        P.bow(m, c["trim"], (0, FOOT_Y + 0.05, 0.13), 0.04, rot=(-30, 0, 0))
    if not good:
        # A toe through a hole and a sole coming away.
        m.ellipsoid("skin", Place((0.02, FOOT_Y + 0.0, 0.18), 0.06), seg=5, rings=3)
        m.box("stain", Place((0, FOOT_Y - 0.06, 0.12), (0.14, 0.02, 0.14), (14, 0, 0)))
        P.patch(m, "patch", (0.07, FOOT_Y + 0.02, 0.02), 0.06, (0, 90, 0))
    if theme == "ComicBook":
        m.outline("ink", 0.01)
    return {"legL": m, "legR": m}


# Veils -------------------------------------------------------------------------------------------

VEIL = {"Classic": -1.0, "Rustic": -0.42, "Beach": -0.32, "Christmas": -0.6, "ComicBook": -0.55, "Colorful": -0.62,
        "Colorful2": -0.5}


def veil(theme, good):
    m = Model()
    c = P.pick(good, main=("main", "grime"), accent=("accent", "moss"), trim=("trim", "rag"), light=("light", "rag"),
               metal=("metal", "grime"), flower=("flower", "mud2"), flower2=("flower2", "stain"), leaf=("leaf", "sick"),
               pearl=("pearl", "grime"), dark=("dark", "stain"))
    length = VEIL[theme] if good else max(VEIL[theme], -0.45)
    sheet = {"Classic": c["main"], "Rustic": c["main"], "Beach": c["main"], "Christmas": c["trim"],
             "ComicBook": c["light"], "Colorful": c["main"], "Colorful2": c["accent"]}[theme]
    place = Place((0, 0, -0.05)) if good else Place((0.02, 0, -0.05), 1, (0, 0, 12))
    ripple = P.wavy(0.02, 3, 10) if good else P.jagged(0.08)
    spread = 0.2 + 0.14 * min(1.0, -length / 0.8)
    if theme == "Colorful":
        bands = [c["main"], c["light"], c["trim"], c["accent"], c["dark"]]
        ys = [0.3 + (length - 0.3) * k / 5 for k in range(6)]
        for k, role in enumerate(bands):
            r0 = 0.15 + (spread - 0.15) * k / 5
            r1 = 0.15 + (spread - 0.15) * (k + 1) / 5
            m.lathe(role, [(r1, ys[k + 1]), (r0, ys[k])], place, seg=10, arc=(110, 250), both_sides=True,
                    ripple=ripple if k == 4 else None)
    else:
        m.lathe(sheet, [(spread, length), (0.2, -0.05), (0.15, 0.3)], place, seg=10, arc=(110, 250), both_sides=True,
                ripple=ripple)
    comb = (0, 0.3, -0.1)
    if theme == "Classic":
        # A tiara over the fringe.
        m.torus(c["metal"], 0.15, 0.014, Place((0, 0.3, -0.01), (1, 1, 0.9), (-20, 0, 0)), seg=10, tube_seg=3, arc=360)
        for x, y in ((0, 0.36), (-0.06, 0.345), (0.06, 0.345)):
            m.ellipsoid(c["pearl"], Place((x, y, 0.12), 0.04 if x == 0 else 0.03), seg=5, rings=3)
    elif theme == "Rustic":
        for k in range(9):
            a = 2 * math.pi * k / 9
            at = (0.16 * math.sin(a), 0.28 + 0.03 * math.cos(a), 0.16 * math.cos(a) - 0.03)
            if k % 3 == 2:
                P.leaf(m, c["leaf"], at, 0.08, rot=(0, math.degrees(a), 90))
            else:
                P.rose(m, c["flower"] if k % 3 == 0 else c["flower2"], at, 0.06)
    elif theme == "Beach":
        P.flower(m, c["flower"], c["flower2"], (-0.16, 0.24, 0.0), 0.15, rot=(0, -70, 0))
        P.leaf(m, c["leaf"], (-0.17, 0.18, -0.07), 0.12, rot=(0, -70, 60))
    elif theme == "Christmas":
        m.torus(c["trim"], 0.16, 0.025, Place((0, 0.28, -0.03), (1, 1, 0.95), (-15, 0, 0)), seg=10, tube_seg=4)
        for k, rot in enumerate(((0, -70, 40), (0, -70, -40))):
            P.leaf(m, c["leaf"], (-0.16, 0.3 + 0.02 * k, -0.02), 0.1, rot=rot)
        for k in range(3):
            m.ellipsoid(c["flower"], Place((-0.17, 0.33 - 0.03 * k, 0.02 + 0.02 * k), 0.035), seg=5, rings=3)
    elif theme == "ComicBook":
        P.star(m, c["main"] if good else "mud", comb, 0.14, rot=(0, 180, 0))
        P.star(m, c["accent"] if good else "moss", (0.12, 0.3, 0.05), 0.08, rot=(0, 60, 0))
    elif theme == "Colorful":
        P.heart(m, c["main"], comb, 0.1, rot=(0, 180, 0))
    elif theme == "Colorful2":
        for k in range(8):
            a = 2 * math.pi * k / 8
            at = (0.16 * math.sin(a), 0.28, 0.16 * math.cos(a) - 0.03)
            P.rose(m, [c["flower"], c["trim"], c["flower2"], c["main"]][k % 4], at, 0.055)
    if not good:
        P.patch(m, "stain", (0.05, -0.1, -0.29), 0.08, (0, 180, 0))
        P.rose(m, "mud", (0.14, 0.26, 0.0), 0.06)
    if theme == "ComicBook":
        m.outline("ink", 0.01, roles=[r for r in m.roles() if r != sheet])
    return {"head": m}


# Bouquets ----------------------------------------------------------------------------------------


def bouquet(theme, good):
    """Held in the left hand, pointing along the arm's +Z: forward with the arm down, up when the
    arm holds it out on the wedding road."""
    m = Model()
    c = P.pick(good, accent=("accent", "moss"), light=("light", "grime"), flower=("flower", "mud"),
               flower2=("flower2", "mud2"), leaf=("leaf", "sick"), main=("main", "stain"), trim=("trim", "rag"),
               dark=("dark", "stain"), metal=("metal", "grime"), pearl=("pearl", "grime"))
    hx, hy, hz = HAND
    droop = 0 if good else 35
    stem = "leaf" if good else "sick"
    wrap = {"Classic": c["light"], "Rustic": c["light"], "Beach": c["accent"], "Christmas": c["main"],
            "ComicBook": c["trim"], "Colorful": c["trim"], "Colorful2": c["accent"]}[theme]
    m.cylinder(stem, Place((hx, hy, hz - 0.02), (0.06, 0.2, 0.06), (90, 0, 0)), seg=6)
    m.cylinder(wrap, Place((hx, hy, hz + 0.02), (0.085, 0.1, 0.085), (90, 0, 0)), seg=8, top=0.6, bottom=0.45)
    head = (hx, hy - (0.04 if droop else 0), hz + 0.16)
    rot = (droop, 0, 0)

    def at(local):
        return P.offset(head, rot, local)

    ring = [(0.0, 0.0, 0.03)] + [(0.075 * math.sin(2 * math.pi * k / 6), 0.075 * math.cos(2 * math.pi * k / 6), 0.0)
                                  for k in range(6)]
    if theme == "Classic":
        for k, p in enumerate(ring):
            P.rose(m, c["flower"] if k % 2 == 0 else c["flower2"], at(p), 0.075)
    elif theme == "Rustic":
        for k, p in enumerate(ring[:4]):
            P.flower(m, c["flower"], c["dark"], at((p[0] * 1.2, p[1] * 1.2, p[2] + 0.01)), 0.1, petals=8, rot=rot)
        for k in range(4):
            a = 2 * math.pi * (k + 0.5) / 4
            m.ellipsoid(c["flower2"], Place(at((0.09 * math.sin(a), 0.09 * math.cos(a), 0.02)), (0.025, 0.025, 0.09),
                                            rot), seg=5, rings=3)
    elif theme == "Beach":
        for k, p in enumerate(ring[:5]):
            P.flower(m, c["flower"] if k % 2 == 0 else c["flower2"], c["flower2"] if k % 2 == 0 else c["trim"],
                     at(p), 0.1, rot=rot)
        for a in (-50, 50, 180):
            P.leaf(m, c["leaf"], at((0.09 * math.sin(math.radians(a)), 0.09 * math.cos(math.radians(a)), -0.04)), 0.18,
                   rot=(droop - 60, 0, a))
    elif theme == "Christmas":
        for k, p in enumerate(ring[:5]):
            P.flower(m, c["flower"], c["metal"], at(p), 0.11, petals=6, rot=rot)
        for a in (0, 120, 240):
            m.cylinder(c["leaf"], Place(at((0.08 * math.sin(math.radians(a)), 0.08 * math.cos(math.radians(a)), -0.03)),
                                        (0.05, 0.12, 0.05), (droop + 90, 0, a)), seg=5, top=0.0, bottom=0.5)
        m.ellipsoid(c["metal"], Place(at((0.0, -0.09, 0.02)), 0.045), seg=5, rings=3)
    elif theme == "ComicBook":
        for k, p in enumerate(ring[:4]):
            petal = c["light"] if k % 2 == 0 else c["flower"]
            P.flower(m, petal, c["main"] if good else "stain", at((p[0] * 1.2, p[1] * 1.2, p[2])), 0.12, petals=6,
                     rot=rot)
    elif theme == "Colorful":
        cols = [c["main"], c["accent"], c["trim"], c["dark"], c["light"], c["flower"], c["flower2"]]
        for k, p in enumerate(ring):
            P.rose(m, cols[k], at(p), 0.075)
    elif theme == "Colorful2":
        cols = [c["flower"], c["flower2"], c["main"], c["accent"], c["light"], c["trim"], c["flower"]]
        for k, p in enumerate(ring):
            P.rose(m, cols[k], at(p), 0.075)
        for x in (-0.02, 0.02):
            m.box(c["trim"], Place((hx + x, hy - 0.08, hz + 0.02), (0.015, 0.14, 0.01), (0, 0, 10 if x > 0 else -10)))
    if not good:
        for k in range(3):
            P.leaf(m, "sick", at((0.05 * (k - 1), -0.07, -0.04)), 0.12, rot=(droop + 70, 0, 20 * (k - 1)))
    m.scale_about(HAND, BOUQUET_SIZE)
    if theme == "ComicBook":
        m.outline("ink", 0.012)
    return {"armL": m}


# Necklaces ---------------------------------------------------------------------------------------


def accessories(theme, good):
    m = Model()
    c = P.pick(good, pearl=("pearl", "grime"), metal=("metal", "stain"), accent=("accent", "mud"),
               trim=("trim", "moss"),
               flower=("flower", "mud2"), flower2=("flower2", "sick"), main=("main", "mud"), light=("light", "grime"),
               dark=("dark", "stain"), leaf=("leaf", "sick"))
    centre = (0, 0.47, 0.01) if good else (0.01, 0.46, 0.01)
    tilt = 22 if good else 30
    jitter = None if good else [1.0, 0.7, 1.3, 0.85, 1.15]
    rx, rz = 0.15, 0.125
    front = (0, 0.47 - 0.125 * 0.37 - 0.02, 0.135)
    if theme == "Classic":
        P.bead_ring(m, [c["pearl"]], centre, rx, rz, tilt, 16, 0.035, jitter=jitter)
        P.heart(m, c["metal"], front, 0.07)
    elif theme == "Rustic":
        P.bead_ring(m, [c["pearl"], c["dark"]], centre, rx, rz, tilt, 14, 0.04, jitter=jitter)
        P.leaf(m, c["trim"], front, 0.09)
    elif theme == "Beach":
        lei = [c["flower"], c["flower2"], c["main"] if good else "rag", c["trim"]]
        P.bead_ring(m, lei, centre, rx + 0.02, rz + 0.02, tilt, 12, 0.07, skip_back=False, jitter=jitter)
    elif theme == "Christmas":
        m.torus(c["main"], 0.125, 0.014, Place(centre, (rx / 0.125, 1, 1), (tilt, 0, 0)), seg=12, tube_seg=3)
        m.cylinder(c["metal"], Place(front, (0.06, 0.06, 0.06)), seg=8, top=0.2, bottom=0.5)
        P.leaf(m, c["leaf"], (0.04, front[1] + 0.03, front[2]), 0.06, rot=(0, 0, -50))
    elif theme == "ComicBook":
        m.torus(c["dark"], 0.12, 0.018, Place(centre, (rx / 0.12, 1, 1.04), (tilt, 0, 0)), seg=12, tube_seg=3)
        P.star(m, c["main"], front, 0.1)
    elif theme == "Colorful":
        rainbow = [c["main"], c["light"], c["trim"], c["accent"], c["dark"], c["flower"]]
        P.bead_ring(m, rainbow, centre, rx, rz, tilt, 16, 0.04, jitter=jitter)
        P.heart(m, c["main"], front, 0.07)
    elif theme == "Colorful2":
        P.bead_ring(m, [c["flower"], c["main"], c["accent"], c["light"]], centre, rx, rz, tilt, 16, 0.04, jitter=jitter)
        P.heart(m, c["trim"], front, 0.07)
    if not good:
        # A bottle cap hung on instead of a pendant.
        cap = (front[0] + 0.02, front[1] - 0.05, front[2])
        m.cylinder("grime", Place(cap, (0.06, 0.015, 0.06), (80, 0, 20)), seg=8)
    if theme == "ComicBook":
        m.outline("ink", 0.008)
    return {"spine": m}


def grades():
    """Grade looks, worst to best: whole dresses over the plain top and skirt."""
    return [(dress(theme, good, cover=True)["spine"], theme) for theme, good in
            (("Rustic", False), ("Rustic", True), ("Beach", True), ("Colorful2", True), ("Classic", True))]


DESIGNS = {"Dress": dress, "Hair": hair, "Shoes": shoes, "Veil": veil, "Bouquet": bouquet, "Accessories": accessories}
