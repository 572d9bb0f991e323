"""Small low-poly meshes for the wearable items, built from a handful of shapes (boxes, surfaces of
revolution, ellipsoids, rings, extruded outlines) and grouped into one sub-mesh per colour role, so a
whole item piece is one renderer with one material per role.

Coordinates are those of the limb the piece hangs from (or of the floating look); +Y up, +Z the
character's front. Triangles wind counter-clockwise seen from outside. Normals are left to the engine,
which smooths them over shared vertices: shapes share vertices along their smooth sides and keep
separate ones at creases (box faces, caps), so both read right.
"""

import math

SIDE = 8  # segments around a surface of revolution: enough for a round look at phone size
SMALL = 0.075  # a part this small (its largest size) is drawn with the fewest faces


def _rot(deg):
    """Rotation matrix for Euler degrees applied Z, then X, then Y (the engine's Y * X * Z)."""
    x, y, z = (math.radians(a) for a in deg)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rz = ((cz, -sz, 0), (sz, cz, 0), (0, 0, 1))
    rx = ((1, 0, 0), (0, cx, -sx), (0, sx, cx))
    ry = ((cy, 0, sy), (0, 1, 0), (-sy, 0, cy))
    return _mul(ry, _mul(rx, rz))


def _mul(a, b):
    return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)) for i in range(3))


class Place:
    """Scale, then rotate (Euler degrees), then move: how a shape made around the origin is posed."""

    def __init__(self, at=(0, 0, 0), size=(1, 1, 1), rot=(0, 0, 0)):
        if isinstance(size, (int, float)):
            size = (size, size, size)
        r = _rot(rot)
        self.m = tuple(tuple(r[i][j] * size[j] for j in range(3)) for i in range(3))
        self.t = tuple(at)

    def __call__(self, p):
        m, t = self.m, self.t
        return tuple(m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2] + t[i] for i in range(3))

    def flips(self):
        m = self.m
        det = (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
               + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]))
        return det < 0


IDENTITY = Place()


class Model:
    """Vertices and triangles by colour role; roles keep the order they were first used in."""

    def __init__(self):
        self.positions = []
        self.groups = {}

    def _v(self, place, p):
        self.positions.append(place(p))
        return len(self.positions) - 1

    def _tri(self, role, place, a, b, c):
        tris = self.groups.setdefault(role, [])
        tris.append((a, c, b) if place.flips() else (a, b, c))

    def _quad(self, role, place, a, b, c, d):
        self._tri(role, place, a, b, c)
        self._tri(role, place, a, c, d)

    # Shapes -------------------------------------------------------------------------------------

    def box(self, role, place=IDENTITY):
        """A unit box centred on the origin, flat faces."""
        h = 0.5
        faces = [((-h, -h, h), (h, -h, h), (h, h, h), (-h, h, h)),
                 ((h, -h, -h), (-h, -h, -h), (-h, h, -h), (h, h, -h)),
                 ((h, -h, h), (h, -h, -h), (h, h, -h), (h, h, h)),
                 ((-h, -h, -h), (-h, -h, h), (-h, h, h), (-h, h, -h)),
                 ((-h, h, h), (h, h, h), (h, h, -h), (-h, h, -h)),
                 ((-h, -h, -h), (h, -h, -h), (h, -h, h), (-h, -h, h))]
        for corners in faces:
            idx = [self._v(place, c) for c in corners]
            self._quad(role, place, *idx)
        return self

    def lathe(self, role, profile, place=IDENTITY, seg=SIDE, cap_bottom=False, cap_top=False, arc=(0.0, 360.0),
              ripple=None, both_sides=False):
        """A surface of revolution about +Y through (radius, y) points listed bottom to top. A radius
        of 0 closes the surface to a point. `arc` limits it to a range of angles (degrees from +Z
        towards +X), for sheets such as a veil; `ripple(k, ring)` adds to the height of point k of a
        ring, ring 0 being the lowest (a torn hem, a wavy edge). `both_sides` also gives the inner
        faces."""
        if profile[0][1] > profile[-1][1]:
            profile = list(reversed(profile))  # listed top down: the hem is still ring 0
        full = abs(arc[1] - arc[0]) >= 360.0 - 1e-6
        count = seg if full else seg + 1
        rings = []
        for ring, (r, y) in enumerate(profile):
            if r <= 1e-9:
                rings.append([self._v(place, (0, y, 0))] * count)
                continue
            row = []
            for k in range(count):
                a = math.radians(arc[0] + (arc[1] - arc[0]) * k / seg)
                dy = ripple(k, ring) if ripple else 0.0
                row.append(self._v(place, (r * math.sin(a), y + dy, r * math.cos(a))))
            rings.append(row)
        for i in range(len(rings) - 1):
            lo, hi = rings[i], rings[i + 1]
            for k in range(seg):
                k1 = (k + 1) % count
                a, b, c, d = lo[k], lo[k1], hi[k1], hi[k]
                if a == b:
                    self._tri(role, place, a, c, d)
                    if both_sides:
                        self._tri(role, place, a, d, c)
                elif c == d:
                    self._tri(role, place, a, b, c)
                    if both_sides:
                        self._tri(role, place, a, c, b)
                else:
                    self._quad(role, place, a, b, c, d)
                    if both_sides:
                        self._quad(role, place, a, d, c, b)
        if cap_bottom and profile[0][0] > 0:
            self._cap(role, place, profile[0], seg, arc, down=True)
        if cap_top and profile[-1][0] > 0:
            self._cap(role, place, profile[-1], seg, arc, down=False)
        return self

    def _cap(self, role, place, ring, seg, arc, down):
        r, y = ring
        centre = self._v(place, (0, y, 0))
        pts = []
        for k in range(seg + 1):
            a = math.radians(arc[0] + (arc[1] - arc[0]) * k / seg)
            pts.append(self._v(place, (r * math.sin(a), y, r * math.cos(a))))
        for k in range(seg):
            if down:
                self._tri(role, place, centre, pts[k + 1], pts[k])
            else:
                self._tri(role, place, centre, pts[k], pts[k + 1])

    def ellipsoid(self, role, place=IDENTITY, seg=SIDE, rings=5, from_angle=0.0, to_angle=180.0, cap=False):
        """A unit-diameter sphere (scale it with `place`). The angles cut it from the bottom pole (0)
        to the top pole (180): 90 to 180 is a dome. Beads and buds, too small to show their
        facets, get the fewest sides."""
        size = max(math.sqrt(sum(place.m[i][j] ** 2 for i in range(3))) for j in range(3))
        if size < SMALL:
            seg, rings = min(seg, 5), min(rings, 2)
        profile = []
        for i in range(rings + 1):
            t = math.radians(from_angle + (to_angle - from_angle) * i / rings)
            r = 0.5 * math.sin(t)
            profile.append((0.0 if r < 1e-6 else r, -0.5 * math.cos(t)))
        return self.lathe(role, profile, place, seg, cap_bottom=cap and from_angle > 0, cap_top=cap and to_angle < 180)

    def cylinder(self, role, place=IDENTITY, seg=SIDE, top=0.5, bottom=0.5, caps=True):
        """Unit height along Y, centred; `top` and `bottom` radii (a cone or a frustum)."""
        return self.lathe(role, [(bottom, -0.5), (top, 0.5)], place, seg, cap_bottom=caps, cap_top=caps)

    def torus(self, role, radius, tube, place=IDENTITY, seg=10, tube_seg=5, arc=360.0):
        """A ring in the XZ plane of `radius`, its tube `tube` thick (radius)."""
        full = arc >= 360.0 - 1e-6
        count = seg if full else seg + 1
        rows = []
        for i in range(count):
            a = math.radians(arc * i / seg)
            row = []
            for j in range(tube_seg):
                b = 2 * math.pi * j / tube_seg
                rr = radius + tube * math.cos(b)
                row.append(self._v(place, (rr * math.sin(a), tube * math.sin(b), rr * math.cos(a))))
            rows.append(row)
        for i in range(seg):
            r0, r1 = rows[i], rows[(i + 1) % count]
            for j in range(tube_seg):
                j1 = (j + 1) % tube_seg
                self._quad(role, place, r0[j], r1[j], r1[j1], r0[j1])
        return self

    def prism(self, role, outline, depth, place=IDENTITY, sides=True):
        """A flat outline (x, y points, counter-clockwise, star-shaped about its centroid) extruded
        `depth` along Z, centred: a star, a heart, a petal, a leaf. Without `sides` it is only its
        two faces, enough for a thin petal."""
        cx = sum(p[0] for p in outline) / len(outline)
        cy = sum(p[1] for p in outline) / len(outline)
        h = depth / 2
        for z, front in ((h, True), (-h, False)):
            centre = self._v(place, (cx, cy, z))
            ring = [self._v(place, (x, y, z)) for x, y in outline]
            n = len(ring)
            for k in range(n):
                a, b = ring[k], ring[(k + 1) % n]
                if front:
                    self._tri(role, place, centre, a, b)
                else:
                    self._tri(role, place, centre, b, a)
        n = len(outline)
        for k in range(n if sides else 0):
            (x0, y0), (x1, y1) = outline[k], outline[(k + 1) % n]
            a = self._v(place, (x0, y0, h))
            b = self._v(place, (x0, y0, -h))
            c = self._v(place, (x1, y1, -h))
            d = self._v(place, (x1, y1, h))
            self._quad(role, place, a, b, c, d)
        return self

    def outline(self, role, thickness, roles=None):
        """An ink outline: a copy of the listed roles' triangles pushed out along the welded vertex
        normals and turned inside out, so only its rim shows round the model (back faces are culled)."""
        source = [r for r in self.groups if r != role and (roles is None or r in roles)]
        key = lambda p: (round(p[0], 4), round(p[1], 4), round(p[2], 4))
        normals = {}
        for r in source:
            for a, b, c in self.groups[r]:
                pa, pb, pc = self.positions[a], self.positions[b], self.positions[c]
                u = [pb[i] - pa[i] for i in range(3)]
                v = [pc[i] - pa[i] for i in range(3)]
                n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
                for p in (pa, pb, pc):
                    acc = normals.setdefault(key(p), [0.0, 0.0, 0.0])
                    for i in range(3):
                        acc[i] += n[i]
        moved = {}
        tris = self.groups.setdefault(role, [])
        for r in source:
            for tri in list(self.groups[r]):
                out = []
                for idx in tri:
                    if idx not in moved:
                        p = self.positions[idx]
                        n = normals[key(p)]
                        length = math.sqrt(sum(c * c for c in n)) or 1.0
                        self.positions.append(tuple(p[i] + thickness * n[i] / length for i in range(3)))
                        moved[idx] = len(self.positions) - 1
                    out.append(moved[idx])
                tris.append((out[0], out[2], out[1]))
        return self

    def scale_about(self, centre, factor):
        """Grows the whole model about a point (a bouquet about the hand that holds it)."""
        self.positions = [tuple(centre[i] + (p[i] - centre[i]) * factor for i in range(3)) for p in self.positions]
        return self

    # Reading back ----------------------------------------------------------------------------------

    def roles(self):
        return list(self.groups)

    def bounds(self):
        lo = [min(p[i] for p in self.positions) for i in range(3)]
        hi = [max(p[i] for p in self.positions) for i in range(3)]
        return lo, hi

    def triangle_count(self):
        return sum(len(t) for t in self.groups.values())

    def to_json(self):
        """The mesh asset: positions, indices and one sub-mesh per role, in role order. Only the
        vertices some triangle uses are kept."""
        used, order = {}, []
        indices, subs = [], []
        for role, tris in self.groups.items():
            start = len(indices)
            for tri in tris:
                for idx in tri:
                    if idx not in used:
                        used[idx] = len(order)
                        order.append(idx)
                    indices.append(used[idx])
            subs.append({"indexStart": start, "indexCount": len(indices) - start})
        positions = [[_num(c) for c in self.positions[i]] for i in order]
        return {"positions": positions, "indices": indices, "subMeshes": subs}


def _num(value):
    r = round(value, 3)
    if r == 0:
        return 0
    return int(r) if r == int(r) else r


# Outlines for the flat shapes ------------------------------------------------------------------------


def star_outline(points=5, outer=0.5, inner=0.22, turn=90.0):
    pts = []
    for k in range(points * 2):
        r = outer if k % 2 == 0 else inner
        a = math.radians(turn + 180.0 * k / points)
        pts.append((r * math.cos(a), r * math.sin(a)))
    return pts


def heart_outline(size=0.5, steps=14):
    pts = []
    for k in range(steps):
        t = 2 * math.pi * k / steps
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((x / 32 * size * 2, y / 32 * size * 2))
    return list(reversed(pts)) if area(pts) < 0 else pts


def leaf_outline(length=0.5, width=0.18, steps=6):
    pts = []
    for k in range(steps + 1):
        t = k / steps
        pts.append((width * math.sin(math.pi * t), -length / 2 + length * t))
    for k in range(steps - 1, 0, -1):
        t = k / steps
        pts.append((-width * math.sin(math.pi * t), -length / 2 + length * t))
    return list(reversed(pts)) if area(pts) < 0 else pts


def area(pts):
    return sum(pts[i][0] * pts[(i + 1) % len(pts)][1] - pts[(i + 1) % len(pts)][0] * pts[i][1]
               for i in range(len(pts))) / 2
