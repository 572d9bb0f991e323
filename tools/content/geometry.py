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
