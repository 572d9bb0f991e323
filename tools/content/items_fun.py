"""The items of the characters' fun bodies, in three looks: "Nude" (plain basics in skin tones),
"FunType1" (a party clown: red, yellow and blue, dots and stripes) and "FunType2" (a punk: black,
neon green and pink). Modelled in limb space like items_girl.py and items_man.py; bad versions are
muddy, torn and patched."""

import math

import items_parts as P
from items_man import CALF, FOREARM
from items_mesh import Model, Place

FOOT_Y = -0.84



def _colours(good):
    return P.pick(good, main=("main", "mud"), accent=("accent", "moss"), trim=("trim", "rag"), dark=("dark", "stain"),
                  light=("light", "grime"), metal=("metal", "grime"), flower=("flower", "mud2"),
                  flower2=("flower2", "sick"), pearl=("pearl", "grime"))


def _bad_marks(m, at, good):
    if not good:
        P.patch(m, "patch", at, 0.08, (0, 0, 20))


# Hair and hats ------------------------------------------------------------------------------------


def hair(side):
    cap_centre = (0, 0.17, -0.03) if side == "Girl" else (0, 0.2, -0.015)
    top = 0.33 if side == "Girl" else 0.35

    def make(look, good):
        m = Model()
        c = _colours(good)
        cap = Place(cap_centre, (0.355, 0.335, 0.36), (-25, 0, 0))
        if look == "Nude":
            m.ellipsoid(c["dark"], cap, from_angle=78, rings=4, seg=10)
            if side == "Girl":
                m.ellipsoid(c["dark"], Place((0, 0.06, -0.06), (0.38, 0.3, 0.32)), from_angle=10, to_angle=120, rings=4)
        elif look == "FunType1":
            cols = [c["main"], c["accent"], c["trim"], c["dark"], c["flower"]]
            for k in range(14):
                y = 1 - (k + 0.5) / 14 * 1.3
                r = math.sqrt(max(0.0, 1 - y * y))
                a = k * 2.4
                d = (r * math.sin(a), y, r * math.cos(a))
                if d[2] > 0.5 and d[1] < 0.4:
                    d = (d[0], d[1] + 0.4, -d[2])
                m.ellipsoid(cols[k % len(cols)], Place((d[0] * 0.17, cap_centre[1] + 0.03 + d[1] * 0.14,
                                                        d[2] * 0.17 - 0.04), 0.15), seg=6, rings=3)
        else:
            m.ellipsoid(c["dark"], Place(cap_centre, (0.34, 0.32, 0.35), (-25, 0, 0)), from_angle=85, rings=3, seg=10)
            for k in range(5):
                z = 0.1 - 0.07 * k
                m.cylinder(c["accent"] if k % 2 == 0 else c["trim"], Place((0, top + 0.02, z), (0.05, 0.16, 0.12)),
                           seg=4, top=0.0, bottom=0.5)
        if not good:
            P.frizz(m, c["dark"] if look != "FunType1" else "mud", (0, cap_centre[1] + 0.02, -0.03), 0.16, 7, seed=5)
        return {"head": m}
    return make


def hat(side):
    crown_y = 0.33 if side == "Girl" else 0.34

    def make(look, good):
        m = Model()
        c = _colours(good)
        tilt = (0, 0, 0) if good else (0, 0, 14)
        if side == "Girl":
            # A sun hat.
            m.cylinder(c["light"], Place((0, crown_y - 0.02, -0.02), (0.62, 0.015, 0.62), tilt), seg=12)
            m.ellipsoid(c["light"], Place((0, crown_y - 0.02, -0.02), (0.34, 0.28, 0.34), tilt), from_angle=90, rings=3,
                        cap=True)
            m.lathe(c["trim"], [(0.168, crown_y - 0.01), (0.164, crown_y + 0.03)], Place((0, 0, -0.02), 1, tilt))
        else:
            # A cap with its peak to the front.
            m.ellipsoid(c["main"], Place((0, crown_y - 0.04, -0.01), (0.35, 0.26, 0.36), tilt), from_angle=90, rings=3,
                        cap=True)
            m.box(c["main"], Place((0, crown_y - 0.035, 0.19), (0.24, 0.015, 0.14), (-8 + tilt[2], 0, 0)))
            m.ellipsoid(c["trim"], Place((0, crown_y + 0.09, -0.01), 0.035), seg=5, rings=3)
        _bad_marks(m, (0.1, crown_y + 0.04, 0.1), good)
        return {"head": m}
    return make


# Tops ---------------------------------------------------------------------------------------------


def girl_shirt(look, good):
    m = Model()
    c = _colours(good)
    cloth = {"Nude": c["main"], "FunType1": c["main"], "FunType2": c["main"]}[look]
    m.lathe(cloth, [(0.205, -0.02), (0.212, 0.15), (0.218, 0.3), (0.2, 0.42), (0.13, 0.5), (0, 0.525)],
            Place(size=(1, 1, 0.75)), seg=12, ripple=None if good else P.jagged(0.04))
    if look == "FunType1":
        for x, y in ((-0.08, 0.3), (0.09, 0.22), (0.0, 0.08), (-0.1, 0.06), (0.1, 0.38)):
            m.ellipsoid(c["accent"], Place((x, y, 0.145), (0.06, 0.06, 0.02)), seg=6, rings=3)
        P.bead_ring(m, [c["light"], c["trim"]], (0, 0.49, 0), 0.13, 0.1, 0, 12, 0.06, skip_back=False)
    elif look == "FunType2":
        m.box(c["accent"], Place((0.02, 0.3, 0.146), (0.05, 0.14, 0.01), (0, 0, -25)))
        m.box(c["accent"], Place((-0.01, 0.17, 0.146), (0.05, 0.14, 0.01), (0, 0, -25)))
        m.torus(c["trim"], 0.2, 0.012, Place((0, -0.01, 0), (1, 1, 0.72)), seg=10, tube_seg=3)
    _bad_marks(m, (0.08, 0.15, 0.15), good)
    return {"spine": m}


def man_shirt(look, good):
    torso, arm = Model(), Model()
    c = _colours(good)
    cloth = {"Nude": c["light"], "FunType1": c["main"], "FunType2": c["main"]}[look]
    grow = 1.0 if good else 1.06
    torso.box(cloth, Place((0, 0.15, 0), (0.5 * grow, 0.63, 0.3 * grow)))
    for x in (-1, 1):
        torso.ellipsoid(cloth if look != "Nude" else "skin", Place((0.25 * x, 0.43, 0), (0.17, 0.1, 0.27)), rings=3)
    if look == "Nude":
        # A vest: bare arms.
        arm.lathe("skin", [(FOREARM - 0.002, -0.53), (FOREARM, -0.2), (FOREARM + 0.001, 0.035), (0.05, 0.08),
                           (0, 0.09)])
    else:
        end = -0.2 if look == "FunType2" else -0.27
        arm.lathe(cloth, [(0.085, end), (0.088, 0.035), (0.06, 0.08), (0, 0.09)],
                  ripple=None if good else P.jagged(0.03))
        arm.lathe("skin", [(FOREARM - 0.002, -0.53), (FOREARM, end + 0.01)])
    if look == "FunType1":
        for x, y in ((-0.12, 0.3), (0.1, 0.2), (0.0, 0.02), (-0.14, -0.05), (0.15, 0.38), (0.03, 0.36)):
            torso.ellipsoid(c["accent"], Place((x, y, 0.152), (0.07, 0.07, 0.02)), seg=6, rings=3)
        P.bead_ring(torso, [c["light"], c["trim"]], (0, 0.45, 0.0), 0.16, 0.13, 0, 12, 0.07, skip_back=False)
        arm.torus(c["light"], 0.088, 0.02, Place((0, -0.26, 0)), seg=8, tube_seg=3)
    elif look == "FunType2":
        torso.box(c["accent"], Place((0.02, 0.25, 0.151), (0.06, 0.16, 0.01), (0, 0, -25)))
        torso.box(c["accent"], Place((-0.015, 0.1, 0.151), (0.06, 0.16, 0.01), (0, 0, -25)))
    else:
        torso.box(c["trim"], Place((0, 0.46, 0.0), (0.3, 0.02, 0.2)))
    _bad_marks(torso, (0.12, 0.05, 0.152), good)
    if not good:
        torso.ellipsoid("stain", Place((-0.08, 0.25, 0.15), (0.1, 0.08, 0.01)), seg=6, rings=3)
    return {"spine": torso, "armL": arm, "armR": arm}


# Legs and feet ------------------------------------------------------------------------------------


def pant(side):
    top = 0.0 if side == "Man" else -0.02
    hem_full = -0.8

    def make(look, good):
        legs = {}
        c = _colours(good)
        for limb in ("legL", "legR"):
            m = Model()
            radius = 0.09 if look != "FunType1" else 0.12
            if not good:
                radius += 0.015
            hem = -0.3 if look == "Nude" else hem_full
            cloth = {"Nude": c["light"], "FunType1": c["accent"], "FunType2": c["dark"]}[look]
            profile = [(radius - 0.004, hem), (radius, -0.25), (radius + 0.004, top + 0.02), (0.05, top + 0.05),
                       (0, top + 0.055)]
            m.lathe(cloth, profile, ripple=None if good else P.jagged(0.04))
            if look == "FunType1":
                for k in range(4):
                    y = -0.12 - 0.18 * k
                    m.lathe(c["main"], [(radius + 0.004, y - 0.05), (radius + 0.004, y + 0.03)], seg=8)
            elif look == "FunType2":
                m.ellipsoid("skin", Place((0.0, -0.42, 0.085), (0.08, 0.06, 0.03)), seg=6, rings=3)
                m.box(c["trim"], Place((0, top - 0.01, 0.0), (0.2, 0.03, 0.2)))
            if side == "Man" and hem > -0.79:
                # The fun man's legs are his orange trousers: shorts show skin below.
                m.lathe("skin", [(CALF - 0.002, -0.8), (CALF, hem + 0.02)])
            if not good and limb == "legR":
                P.patch(m, "patch", (0.0, -0.2, radius + 0.005), 0.08, (0, 0, 25))
            legs[limb] = m
        return legs
    return make


def shoes(look, good):
    m = Model()
    c = _colours(good)
    if look == "Nude":
        m.ellipsoid("skin", Place((0, FOOT_Y, 0.05), (0.13, 0.08, 0.25)), rings=4, from_angle=40, cap=True)
        m.box(c["trim"], Place((0, FOOT_Y - 0.035, 0.05), (0.15, 0.025, 0.28)))
        m.box(c["accent"], Place((0, FOOT_Y + 0.01, 0.08), (0.14, 0.03, 0.025), (0, 0, 0)))
    elif look == "FunType1":
        m.ellipsoid(c["main"], Place((0, FOOT_Y + 0.02, 0.11), (0.2, 0.13, 0.44)), rings=4, from_angle=40, cap=True)
        m.box(c["accent"], Place((0, FOOT_Y - 0.035, 0.11), (0.2, 0.03, 0.44)))
        m.ellipsoid(c["trim"], Place((0, FOOT_Y + 0.06, 0.02), 0.06), seg=5, rings=3)
    else:
        m.ellipsoid(c["main"], Place((0, FOOT_Y + 0.01, 0.05), (0.16, 0.11, 0.29)), rings=4, from_angle=40, cap=True)
        m.box(c["main"], Place((0, FOOT_Y - 0.04, 0.05), (0.17, 0.04, 0.3)))
        m.cylinder(c["main"], Place((0, FOOT_Y + 0.12, 0.0), (0.18, 0.22, 0.18)), seg=8)
        for y in (0.05, 0.1, 0.15, 0.2):
            m.box(c["accent"], Place((0, FOOT_Y + y, 0.09), (0.08, 0.015, 0.02)))
    if not good:
        m.ellipsoid("skin", Place((0.02, FOOT_Y, 0.2), 0.06), seg=5, rings=3)
        m.box("stain", Place((0, FOOT_Y - 0.065, 0.14), (0.14, 0.02, 0.14), (14, 0, 0)))
    return {"legL": m, "legR": m}


# Accessories --------------------------------------------------------------------------------------


def girl_accessories(look, good):
    m = Model()
    c = _colours(good)
    centre, tilt = (0, 0.47, 0.01), 22 if good else 32
    if look == "Nude":
        m.torus(c["dark"], 0.13, 0.008, Place(centre, (1.15, 1, 1), (tilt, 0, 0)), seg=12, tube_seg=3)
        m.ellipsoid(c["accent"], Place((0, 0.41, 0.14), 0.04), seg=5, rings=3)
    elif look == "FunType1":
        P.bow(m, c["accent"], (0, 0.46, 0.15), 0.1)
        for x in (-1, 1):
            m.ellipsoid(c["trim"], Place((0.07 * x, 0.46, 0.16), 0.03), seg=5, rings=3)
    else:
        m.torus(c["dark"], 0.13, 0.022, Place(centre, (1.15, 1, 1), (tilt, 0, 0)), seg=12, tube_seg=3)
        for k in range(7):
            a = math.radians(-70 + 140 * k / 6)
            at = (0.15 * math.sin(a), 0.47 - 0.13 * math.cos(a) * math.sin(math.radians(tilt)) + 0.0,
                  0.01 + 0.13 * math.cos(a) * math.cos(math.radians(tilt)) + 0.015)
            m.cylinder(c["metal"], Place(at, (0.03, 0.05, 0.03), (90 - tilt, math.degrees(a), 0)), seg=4, top=0.0)
    _bad_marks(m, (0.05, 0.43, 0.15), good)
    return {"spine": m}


def man_accessories(look, good):
    """Worn on the face."""
    m = Model()
    c = _colours(good)
    tilt = (0, 0, 0) if good else (0, 0, 10)
    if look == "Nude":
        for x in (-1, 1):
            m.torus(c["dark"], 0.045, 0.009, Place((0.065 * x, 0.16, 0.165), 1, (90 + tilt[2], 0, 0)), seg=10,
                    tube_seg=3)
        m.box(c["dark"], Place((0, 0.17, 0.168), (0.04, 0.01, 0.01), tilt))
    elif look == "FunType1":
        m.ellipsoid(c["main"], Place((0, 0.11, 0.17), 0.07), seg=8, rings=4)
        for x in (-1, 1):
            m.ellipsoid(c["flower"], Place((0.09 * x, 0.08, 0.135), (0.05, 0.03, 0.02), (0, 30 * x, 0)), seg=6, rings=3)
    else:
        for x in (-1, 1):
            m.box(c["main"], Place((0.062 * x, 0.16, 0.162), (0.085, 0.05, 0.015), tilt))
        m.box(c["main"], Place((0, 0.175, 0.165), (0.05, 0.012, 0.012), tilt))
        m.torus(c["metal"], 0.025, 0.007, Place((-0.152, 0.06, 0.0), 1, (0, 0, 90)), seg=8, tube_seg=3)
    if not good:
        m.box("stain", Place((0.05, 0.165, 0.171), (0.05, 0.01, 0.005), (0, 0, 35)))
    return {"head": m}


DESIGNS = {
    "Girl": {"Hair": hair("Girl"), "Hat": hat("Girl"), "Shirt": girl_shirt, "Pant": pant("Girl"), "Shoes": shoes,
             "Accessories": girl_accessories},
    "Man": {"Hair": hair("Man"), "Hat": hat("Man"), "Shirt": man_shirt, "Pant": pant("Man"), "Shoes": shoes,
            "Accessories": man_accessories},
}
