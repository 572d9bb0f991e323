"""Pictures drawn from signed distance functions: shapes, their combinations, and a renderer that
paints layers of them with a one-pixel soft edge into RGBA bytes."""

import math


def hex(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def rounded_box(cx, cy, hw, hh, r):
    def d(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def capsule(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy

    def d(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - r
    return d


def arc(cx, cy, radius, start, end, width):
    """A stroke along a circle from angle `start` to `end` (radians, y down), with round ends."""
    ends = [(cx + radius * math.cos(a), cy + radius * math.sin(a)) for a in (start, end)]

    def d(x, y):
        a = math.atan2(y - cy, x - cx)
        if start <= a <= end or start <= a + 2 * math.pi <= end:
            return abs(math.hypot(x - cx, y - cy) - radius) - width
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - width
    return d


def polygon(points):
    edges = list(zip(points, points[1:] + points[:1]))

    def d(x, y):
        best = float("inf")
        inside = False
        for (ax, ay), (bx, by) in edges:
            ex, ey = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(x - ax - t * ex, y - ay - t * ey))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best
    return d


def ellipse(cx, cy, rx, ry):
    # Not an exact distance, but close enough near the edge for a one-pixel soft border.
    k = min(rx, ry)
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * k


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def subtract(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


def render(size, layers, height=None):
    """layers: (distance function, "#RRGGBB"[, alpha]) painted in order over a clear picture,
    `size` wide and `height` (else `size`) tall."""
    height = height or size
    out = bytearray(size * height * 4)
    for y in range(height):
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            r = g = b = a = 0.0
            for shape, colour, *opacity in layers:
                alpha = opacity[0] if opacity else 1.0
                cover = max(0.0, min(1.0, 0.5 - shape(px, py))) * alpha
                if cover <= 0.0:
                    continue
                cr, cg, cb = hex(colour)
                keep = 1.0 - cover
                na = cover + a * keep
                r = (cr * cover + r * a * keep) / na
                g = (cg * cover + g * a * keep) / na
                b = (cb * cover + b * a * keep) / na
                a = na
            i = (y * size + x) * 4
            out[i:i + 4] = bytes((round(r), round(g), round(b), round(a * 255)))
    return bytes(out)
