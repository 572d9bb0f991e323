"""Centre lines of road pieces: straight runs and circular arcs, with an optional height profile.

A centre line starts at the origin heading +Z. Positive yaw turns +Z towards +X (a right turn), as
the engine's rotations do; a point's right is +X at yaw 0.
"""

import math

ARC_STEP_DEGREES = 4.0


def smootherstep(t):
    """0 to 1 with no slope and no bend at either end, so paths through it leave and arrive straight."""
    t = min(max(t, 0.0), 1.0)
    return t * t * t * (t * (6.0 * t - 15.0) + 10.0)


class CentreLine:
    def __init__(self):
        self._segments = []  # (kind, length, radius, direction, start pos, start yaw)
        self.length = 0.0
        self._end = ((0.0, 0.0), 0.0)  # (x, z), yaw
        self.height = lambda d: 0.0

    def straight(self, length):
        self._add("line", length, 0.0, 0)
        return self

    def arc(self, radius, degrees, direction):
        """direction +1 turns right, -1 left."""
        self._add("arc", radius * math.radians(degrees), radius, direction)
        return self

    def with_height(self, profile):
        self.height = profile
        return self

    def _add(self, kind, length, radius, direction):
        start, yaw = self._end
        self._segments.append((kind, length, radius, direction, start, yaw, self.length))
        self.length += length
        self._end = self._flat(len(self._segments) - 1, length)

    def _flat(self, index, d):
        kind, length, radius, direction, (x0, z0), yaw0, _ = self._segments[index]
        if kind == "line":
            return (x0 + d * math.sin(yaw0), z0 + d * math.cos(yaw0)), yaw0
        yaw = yaw0 + direction * d / radius
        # The centre lies to the side the arc turns to.
        cx = x0 + direction * radius * math.cos(yaw0)
        cz = z0 - direction * radius * math.sin(yaw0)
        return (cx - direction * radius * math.cos(yaw), cz + direction * radius * math.sin(yaw)), yaw

    def at(self, d):
        """Position (x, y, z) and yaw (radians) at distance d along the line."""
        d = min(max(d, 0.0), self.length)
        for i, seg in enumerate(self._segments):
            if d <= seg[6] + seg[1] or i == len(self._segments) - 1:
                (x, z), yaw = self._flat(i, d - seg[6])
                return (x, self.height(d), z), yaw
        raise AssertionError("empty centre line")

    def beside(self, d, lateral, up=0.0):
        """The point `lateral` units to the right of the line at d (negative: to the left)."""
        (x, y, z), yaw = self.at(d)
        return (x + lateral * math.cos(yaw), y + up, z - lateral * math.sin(yaw))

    def end_yaw(self):
        return self._end[1]

    def control_points(self, spacing):
        """Points every ARC_STEP_DEGREES along arcs and every `spacing` units or less along slopes,
        evenly spread over each segment, both ends included. Even spacing matters at the ends: the
        path's end directions come from the three points there, and only evenly spaced ones give
        the line's own direction."""
        distances = {0.0, round(self.length, 9)}
        for seg in self._segments:
            kind, length, radius, start = seg[0], seg[1], seg[2], seg[6]
            if kind == "arc":
                # By angle, not by length: the path's end directions then err by the same angle on
                # an arc of any radius, so the two parallel roads turn by exactly the same amount.
                count = max(1, int(math.ceil(math.degrees(length / radius) / ARC_STEP_DEGREES)))
            elif self.is_sloped():
                count = max(1, int(math.ceil(length / spacing)))
            else:
                count = 1
            for k in range(count + 1):
                distances.add(round(start + length * k / count, 9))
        points = []
        for d in sorted(distances):
            points.append(self.at(d)[0])
        return points

    def is_curved(self):
        return any(seg[0] == "arc" for seg in self._segments)

    def is_sloped(self):
        return any(abs(self.height(self.length * k / 8)) > 1e-6 for k in range(9))


# The spline library's curve, enough of it to check where a path's ends point: a centripetal
# Catmull-Rom curve whose end tangents come from the parabola through the three end points.
def _interval(a, b):
    return max(math.sqrt(math.dist(a, b)), 1e-6)


def _end_tangent(a, b, c):
    h0, h1 = _interval(a, b), _interval(b, c)
    ka = -(2 * h0 + h1) / (h0 * (h0 + h1))
    kb = (h0 + h1) / (h0 * h1)
    kc = -h0 / (h1 * (h0 + h1))
    return tuple(ka * a[i] + kb * b[i] + kc * c[i] for i in range(3))


def path_end_yaws(points):
    """Yaw of the path's direction at its start and at its end, as the spline library builds it."""
    if len(points) == 2:
        d = tuple(points[1][i] - points[0][i] for i in range(3))
        yaw = math.atan2(d[0], d[2])
        return yaw, yaw
    start = _end_tangent(points[0], points[1], points[2])
    end = _end_tangent(points[-1], points[-2], points[-3])
    return math.atan2(start[0], start[2]), math.atan2(-end[0], -end[2])


# Small props as single meshes: each part is a coloured convex shape, flat-shaded, written with
# vertex colours so one look is one object and one draw whatever its number of parts.

def _rotation(degrees):
    """3x3 rotation for Euler angles in degrees, applied Z, then X, then Y, as the engine's are."""
    rx, ry, rz = (math.radians(a) for a in degrees)
    cx, sx, cy, sy, cz, sz = math.cos(rx), math.sin(rx), math.cos(ry), math.sin(ry), math.cos(rz), math.sin(rz)
    x = ((1, 0, 0), (0, cx, -sx), (0, sx, cx))
    y = ((cy, 0, sy), (0, 1, 0), (-sy, 0, cy))
    z = ((cz, -sz, 0), (sz, cz, 0), (0, 0, 1))
    return _mul(y, _mul(x, z))


def _mul(a, b):
    return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)) for i in range(3))


def _apply(m, p):
    return tuple(sum(m[i][k] * p[k] for k in range(3)) for i in range(3))


def _newell(points):
    n = [0.0, 0.0, 0.0]
    for i, a in enumerate(points):
        b = points[(i + 1) % len(points)]
        n[0] += (a[1] - b[1]) * (a[2] + b[2])
        n[1] += (a[2] - b[2]) * (a[0] + b[0])
        n[2] += (a[0] - b[0]) * (a[1] + b[1])
    length = math.sqrt(sum(c * c for c in n)) or 1.0
    return tuple(c / length for c in n)


def regular_outline(radius, segments, phase=0.0):
    """A regular polygon in the XZ plane around the origin."""
    return [(radius * math.cos(phase + 2 * math.pi * k / segments), radius * math.sin(phase + 2 * math.pi * k / segments))
            for k in range(segments)]


def star_outline(outer, inner, points=5):
    """A star in the XZ plane, one tip along +Z."""
    result = []
    for k in range(2 * points):
        r = outer if k % 2 == 0 else inner
        a = math.pi * k / points
        result.append((r * math.sin(a), r * math.cos(a)))
    return result


class MeshBuilder:
    def __init__(self):
        self.positions, self.normals, self.colors, self.indices = [], [], [], []
        self._stack = [(((1, 0, 0), (0, 1, 0), (0, 0, 1)), (0.0, 0.0, 0.0), (1.0, 1.0, 1.0))]

    class _Place:
        def __init__(self, builder, at, rot, scale):
            self.builder, self.frame = builder, (at, rot, scale)

        def __enter__(self):
            self.builder._push(*self.frame)
            return self.builder

        def __exit__(self, *exc):
            self.builder._stack.pop()

    def place(self, at=(0, 0, 0), rot=(0, 0, 0), scale=1.0):
        """Parts made inside `with builder.place(...)` are scaled, then turned, then moved."""
        return MeshBuilder._Place(self, at, rot, scale)

    def _push(self, at, rot, scale):
        m, t, s = self._stack[-1]
        sc = scale if isinstance(scale, (tuple, list)) else (scale, scale, scale)
        r = _rotation(rot)
        local = tuple(tuple(r[i][j] * sc[j] for j in range(3)) for i in range(3))
        self._stack.append((_mul(m, local), self._point(at), tuple(s[i] * sc[i] for i in range(3))))

    def _point(self, p):
        m, t, _ = self._stack[-1]
        q = _apply(m, p)
        return (q[0] + t[0], q[1] + t[1], q[2] + t[2])

    def _flipped(self):
        s = self._stack[-1][2]
        return s[0] * s[1] * s[2] < 0

    def face(self, points, colour, outward):
        """A flat convex polygon; `outward` is the local direction its front should face."""
        n = _newell(points)
        if sum(n[i] * outward[i] for i in range(3)) < 0:
            points = points[::-1]
        world = [self._point(p) for p in points]
        if self._flipped():
            world = world[::-1]
        normal = _newell(world)
        base = len(self.positions)
        for p in world:
            self.positions.append([round(c, 3) for c in p])
            self.normals.append([round(c, 3) for c in normal])
            self.colors.append(colour)
        for k in range(1, len(world) - 1):
            self.indices += [base, base + k, base + k + 1]

    def prism(self, outline, y0, y1, colour, taper=1.0, shift=(0.0, 0.0), top_colour=None, bottom=True, top=True):
        """`outline` (XZ, star-shaped about its centroid) extruded from y0 to y1; the top outline is
        the bottom one scaled by `taper` and moved by `shift`. A taper of 0 makes a pyramid."""
        cx = sum(p[0] for p in outline) / len(outline)
        cz = sum(p[1] for p in outline) / len(outline)
        ring = [(x, y0, z) for x, z in outline]
        topo = [(cx + (x - cx) * taper + shift[0], y1, cz + (z - cz) * taper + shift[1]) for x, z in outline]
        if bottom:
            self._fan(ring, (cx, y0, cz), colour, (0, -1, 0))
        if taper > 0 and top:
            self._fan(topo, (cx + shift[0], y1, cz + shift[1]), top_colour or colour, (0, 1, 0))
        count = len(outline)
        for k in range(count):
            a, b = outline[k], outline[(k + 1) % count]
            out = (b[1] - a[1], 0.0, -(b[0] - a[0]))
            if out[0] * (cx - a[0]) + out[2] * (cz - a[1]) > 0:
                out = (-out[0], 0.0, -out[2])
            if taper > 0:
                self.face([ring[k], ring[(k + 1) % count], topo[(k + 1) % count], topo[k]], colour, out)
            else:
                self.face([ring[k], ring[(k + 1) % count], topo[0]], colour, out)

    def _fan(self, ring, centre, colour, outward):
        """A cap: one polygon when convex, else a fan round its centre (star outlines)."""
        signs = set()
        for k in range(len(ring)):
            a, b, c = ring[k], ring[(k + 1) % len(ring)], ring[(k + 2) % len(ring)]
            cross = (b[0] - a[0]) * (c[2] - b[2]) - (b[2] - a[2]) * (c[0] - b[0])
            if abs(cross) > 1e-9:
                signs.add(cross > 0)
        self.face(ring if len(signs) <= 1 else [centre] + ring + [ring[0]], colour, outward)

    def box(self, centre, size, colour, rot=(0, 0, 0), top_colour=None, bottom=True):
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        with self.place(centre, rot):
            self.prism([(-hx, -hz), (hx, -hz), (hx, hz), (-hx, hz)], -hy, hy, colour, top_colour=top_colour,
                       bottom=bottom)

    def cylinder(self, base, radius, height, colour, segments=6, taper=1.0, rot=(0, 0, 0), top_colour=None,
                 caps=True):
        """Standing on `base`, along local +Y (turned by `rot` about the base)."""
        with self.place(base, rot):
            self.prism(regular_outline(radius, segments, math.pi / segments), 0.0, height, colour, taper=taper,
                       top_colour=top_colour, bottom=caps, top=caps)

    def cone(self, base, radius, height, colour, segments=6, rot=(0, 0, 0)):
        self.cylinder(base, radius, height, colour, segments, 0.0, rot)

    def rod(self, a, b, radius, colour, segments=4):
        """A thin open tube from point a to point b (stems, strings, bars: their ends never show)."""
        d = (b[0] - a[0], b[1] - a[1], b[2] - a[2])
        length = math.sqrt(sum(c * c for c in d))
        if length < 1e-6:
            return
        pitch = math.degrees(math.acos(max(-1.0, min(1.0, d[1] / length))))
        yaw = math.degrees(math.atan2(d[0], d[2]))
        self.cylinder(a, radius, length, colour, segments, rot=(pitch, yaw, 0), caps=False)

    def blob(self, centre, radius, colour, squash=(1.0, 1.0, 1.0), rot=(0, 0, 0)):
        """A rounded lump: a five-sided band capped by two low pyramids."""
        with self.place(centre, rot, squash):
            ring = regular_outline(radius * 0.95, 5)
            self.prism(ring, -radius * 0.4, radius * 0.4, colour, bottom=False, top=False)
            for y, turn in ((radius * 0.4, 0), (-radius * 0.4, 180)):
                with self.place((0, y, 0), (turn, 0, 0)):
                    self.prism(ring, 0.0, radius * 0.6, colour, taper=0.0, bottom=False)

    def gem(self, centre, radius, colour, rot=(0, 0, 0)):
        """An octahedron: the smallest round-looking part, for blooms, baubles and sparkles."""
        with self.place(centre, rot):
            ring = [(radius, 0), (0, radius), (-radius, 0), (0, -radius)]
            for turn in (0, 180):
                with self.place((0, 0, 0), (turn, 0, 0)):
                    self.prism(ring, 0.0, radius, colour, taper=0.0, bottom=False)

    def star(self, centre, outer, inner, depth, colour, side_colour=None, rot=(0, 0, 0), points=5):
        """A star standing in the XY plane, its face towards -Z, `depth` thick along Z; with no
        depth, only that face (petals, stickers)."""
        outline = star_outline(outer, inner, points)
        with self.place(centre, (rot[0] - 90, rot[1], rot[2])):
            if depth <= 0:
                self._fan([(x, 0.0, z) for x, z in outline], (0, 0, 0), colour, (0, 1, 0))
            else:
                self.prism(outline, -depth / 2, depth / 2, side_colour or colour, top_colour=colour)

    def asset(self):
        """The mesh asset. No face shares a vertex with another, so the loader's own normals are the
        faces' and none are written."""
        return {"positions": self.positions, "colors": self.colors, "indices": self.indices}

    def triangle_count(self):
        return len(self.indices) // 3
