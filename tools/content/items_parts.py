"""Trimmings shared by the item designs: flowers, leaves, beads, bows, patches, frizz, tied hems."""

import math

from items_mesh import Place, area, heart_outline, leaf_outline, star_outline

# The key of a design's piece that only the floating look on the road shows, modelled in the
# spine's space: the parts of a garment that the body hides but a loose garment needs.
FLOAT_ONLY = "float"


def pick(good, **pairs):
    """The good or the bad colour role of each pair: pick(good, main=("main", "mud"))."""
    return {k: (v[0] if good else v[1]) for k, v in pairs.items()}


def poly(points):
    """An outline turned counter-clockwise."""
    return list(reversed(points)) if area(points) < 0 else points


def mirror(points):
    return poly([(-x, y) for x, y in points])


def jagged(amount, every=1):
    """A torn hem: the bottom ring's points alternately drop and rise."""
    def ripple(k, ring):
        if ring != 0:
            return 0.0
        return -amount if (k // every) % 2 == 0 else amount * 0.4
    return ripple


def wavy(amount, waves=4, seg=8):
    """A wavy hem: `waves` waves round a bottom ring of `seg` points."""
    def ripple(k, ring):
        if ring != 0:
            return 0.0
        return amount * math.sin(2 * math.pi * waves * k / seg)
    return ripple


def flower(m, petal, centre, at, size, petals=5, rot=(0, 0, 0), depth=0.3):
    """A flat flower facing +Z: petals round a centre."""
    m.prism(petal, star_outline(petals, 0.5, 0.24), depth * 0.5, Place(at, (size, size, size), rot), sides=False)
    m.ellipsoid(centre, Place(offset(at, rot, (0, 0, size * 0.08)), size * 0.38, rot), seg=5, rings=3)


def rose(m, role, at, size):
    m.ellipsoid(role, Place(at, size), seg=6, rings=3)


def leaf(m, role, at, length, rot=(0, 0, 0), width=0.36):
    m.prism(role, leaf_outline(1.0, width / 2, steps=4), 0.06, Place(at, (length, length, length), rot), sides=False)


def heart(m, role, at, size, rot=(0, 0, 0)):
    m.prism(role, heart_outline(0.5), 0.35, Place(at, (size, size, size), rot))


def star(m, role, at, size, rot=(0, 0, 0), points=5, depth=0.3):
    m.prism(role, star_outline(points, 0.5, 0.22), depth, Place(at, (size, size, size), rot))


def bead_ring(m, roles, centre, rx, rz, tilt, count, size, skip_back=True, jitter=None):
    """Beads round a ring in the XZ plane (tilted about X, front down for a positive tilt)."""
    t = math.radians(tilt)
    beads = []
    for k in range(count):
        a = 2 * math.pi * k / count
        if skip_back and math.cos(a) < -0.6:
            continue  # hidden behind the neck
        x, z = rx * math.sin(a), rz * math.cos(a)
        y = -z * math.sin(t)
        z = z * math.cos(t)
        s = size * (jitter[k % len(jitter)] if jitter else 1.0)
        beads.append((x, y, z))
        m.ellipsoid(roles[k % len(roles)], Place((centre[0] + x, centre[1] + y, centre[2] + z), s), seg=5, rings=3)
    return beads


def bow(m, role, at, size, rot=(0, 0, 0)):
    """Two loops and a knot, facing +Z."""
    for side in (-1, 1):
        m.ellipsoid(role, Place(offset(at, rot, (side * size * 0.55, 0, 0)), (size, size * 0.7, size * 0.35),
                                (rot[0], rot[1], rot[2] + side * 12)), seg=6, rings=3)
    m.ellipsoid(role, Place(at, (size * 0.4, size * 0.45, size * 0.4), rot), seg=6, rings=3)


def patch(m, role, at, size, rot=(0, 0, 0)):
    """A square of cloth sewn on a surface facing +Z (rotate it onto the surface)."""
    m.box(role, Place(at, (size, size, size * 0.18), rot))


def frizz(m, role, centre, radius, count, seed, length=0.08, width=0.035, up_only=True):
    """Stray tufts standing out of a hairdo."""
    golden = math.pi * (3 - math.sqrt(5))
    for k in range(count):
        y = 1 - (k + 0.5) / count * (1.0 if up_only else 2.0)
        r = math.sqrt(max(0.0, 1 - y * y))
        a = golden * (k + seed)
        d = (r * math.sin(a), y, r * math.cos(a))
        if d[2] > 0.55 and d[1] < 0.5:
            d = (d[0], d[1], -d[2])  # keep the face clear
        base = tuple(centre[i] + d[i] * radius for i in range(3))
        pitch = math.degrees(math.acos(max(-1.0, min(1.0, d[1]))))
        yaw = math.degrees(math.atan2(d[0], d[2]))
        m.cylinder(role, Place(base, (width, length * (0.8 + 0.5 * ((k * 7 + seed) % 3) / 2), width),
                               (pitch, yaw, 0)), seg=4, top=0.0, bottom=0.5, caps=False)


def offset(at, rot, local):
    """A point given in the frame of a part turned by `rot` and placed at `at`."""
    p = Place((0, 0, 0), 1, rot)(local)
    return (at[0] + p[0], at[1] + p[1], at[2] + p[2])
