#!/usr/bin/env python3
"""The widget kit's pictures under Textures/Ui/Widgets/: the tutorial hand and its touch ring, the
progress stars and stage knobs, a check mark and stage icons, the joystick, the multiplier dial and
its arrow, the image countdown's numbers and "GO!", a spinning-coin flip-book, more emoji faces, the
unlock padlock, a sun-ray burst and a grey coin for an offer that is off.

    python3 tools/content/widget_art.py [--content DIR]

Drawn like the screens' pictures (screens.py): signed distances painted with a soft one-pixel edge,
pure arithmetic, so every run writes the same bytes. Pictures meant to be tinted by the interface
(rings, stars, the check mark, icons, rays) are white; the rest carry the game's own colours, with
the plum outline of the screens where they sit over anything.
"""

import argparse
import math
import os
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches

import jsonout  # noqa: E402
import raster  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))
FOLDER = "Textures/Ui/Widgets"

PLUM = "#4A2F45"
PINK = "#FF5C8A"
PINK_DEEP = "#E0457A"
GOLD = "#FFC83D"
GOLD_DEEP = "#D9900B"
GREY = "#C9C2C7"
WHITE = "#FFFFFF"
SKIN, RIM, INK = "#FFD23F", "#F2A61F", "#5B3A29"
OUTLINE = 7  # pixels of plum around white pictures


def grow(shape, by):
    return lambda x, y: shape(x, y) - by


def outlined(shape, fill=WHITE, outline=PLUM, width=OUTLINE):
    return [(grow(shape, width), outline, 1.0), (shape, fill, 1.0)]


def ring(cx, cy, radius, width):
    return raster.subtract(raster.circle(cx, cy, radius + width / 2), raster.circle(cx, cy, radius - width / 2))


def star(cx, cy, outer, inner, turn=0.0):
    points = []
    for k in range(10):
        r = outer if k % 2 == 0 else inner
        a = -math.pi / 2 + turn + k * math.pi / 5
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return raster.polygon(points)


def heart(cx, cy, s):
    return raster.union(raster.circle(cx - s * 0.5, cy - s * 0.25, s * 0.55),
                        raster.circle(cx + s * 0.5, cy - s * 0.25, s * 0.55),
                        raster.polygon([(cx - s * 1.02, cy - s * 0.05), (cx + s * 1.02, cy - s * 0.05),
                                        (cx, cy + s * 1.1)]))


# --- the tutorial hand ---------------------------------------------------------------------------

def hand():
    """A hand pointing up with its index finger; the finger's tip is at the top middle of the upper
    quarter, where a touch would land."""
    s = 256
    finger = raster.capsule(118, 44, 118, 150, 22)
    palm = raster.rounded_box(138, 178, 56, 52, 30)
    knuckles = raster.union(raster.capsule(160, 128, 160, 150, 20), raster.capsule(196, 138, 196, 160, 18),
                            raster.capsule(176, 132, 178, 156, 19))
    thumb = raster.capsule(82, 176, 100, 214, 19)
    wrist = raster.rounded_box(144, 232, 46, 24, 12)
    shape = raster.union(finger, palm, knuckles, thumb, wrist)
    # Creases between the folded fingers, and the nail, in a light grey so the white keeps its shape.
    lines = [(raster.capsule(160, 150, 160, 162, 2.5), GREY, 1.0), (raster.capsule(178, 156, 178, 166, 2.5), GREY, 1.0),
             (raster.rounded_box(118, 56, 11, 10, 8), "#EDE7EA", 1.0)]
    return s, raster.render(s, outlined(shape) + lines)


def touch_ring():
    s = 128
    return s, raster.render(s, [(ring(64, 64, 50, 10), WHITE, 1.0), (ring(64, 64, 34, 4), WHITE, 0.6)])


# --- progress ------------------------------------------------------------------------------------

def star_outline():
    s = 128
    return s, raster.render(s, [(raster.subtract(star(64, 70, 60, 26), star(64, 70, 46, 19)), WHITE, 1.0)])


def star_fill():
    s = 128
    return s, raster.render(s, [(star(64, 70, 60, 26), WHITE, 1.0)])


def stage_knob(active):
    s = 128
    if active:
        layers = [(raster.circle(64, 64, 62), PINK_DEEP, 1.0), (raster.circle(64, 64, 52), PINK, 1.0),
                  (ring(64, 64, 40, 5), WHITE, 0.7)]
    else:
        layers = [(raster.circle(64, 64, 62), GREY, 1.0), (raster.circle(64, 64, 52), WHITE, 1.0)]
    return s, raster.render(s, layers)


def check_mark():
    s = 128
    shape = raster.union(raster.capsule(26, 66, 52, 94, 12), raster.capsule(52, 94, 102, 36, 12))
    return s, raster.render(s, [(shape, WHITE, 1.0)])


def stage_icons():
    s = 128
    flag = raster.union(raster.capsule(36, 22, 36, 108, 7),
                        raster.polygon([(40, 22), (104, 40), (40, 62)]))
    gift = raster.subtract(raster.union(raster.rounded_box(64, 80, 42, 32, 6), raster.rounded_box(64, 44, 48, 10, 4),
                                        raster.arc(50, 28, 12, math.pi * 0.7, math.pi * 2.3, 5),
                                        raster.arc(78, 28, 12, math.pi * 0.7, math.pi * 2.3, 5)),
                           raster.rounded_box(64, 80, 6, 40, 0))
    trophy = raster.union(raster.subtract(raster.circle(64, 40, 36), raster.rounded_box(64, 14, 40, 26, 0)),
                          raster.arc(30, 44, 16, math.pi * 0.5, math.pi * 1.5, 5),
                          raster.arc(98, 44, 16, -math.pi * 0.5, math.pi * 0.5, 5),
                          raster.rounded_box(64, 86, 8, 14, 2), raster.rounded_box(64, 106, 30, 8, 4))
    return {"StageIconFlag": (s, raster.render(s, [(flag, WHITE, 1.0)])),
            "StageIconGift": (s, raster.render(s, [(gift, WHITE, 1.0)])),
            "StageIconHeart": (s, raster.render(s, [(heart(64, 60, 40), WHITE, 1.0)])),
            "StageIconTrophy": (s, raster.render(s, [(trophy, WHITE, 1.0)]))}


def padlock():
    s = 128
    shackle = raster.arc(64, 54, 26, math.pi, 2 * math.pi, 8)
    legs = raster.union(raster.capsule(38, 54, 38, 66, 8), raster.capsule(90, 54, 90, 66, 8))
    body = raster.rounded_box(64, 88, 42, 32, 10)
    hole = raster.union(raster.circle(64, 82, 9), raster.capsule(64, 86, 64, 100, 4))
    return s, raster.render(s, [(grow(raster.union(shackle, legs), 5), PLUM, 1.0), (raster.union(shackle, legs), GREY, 1.0),
                                (grow(body, 5), PLUM, 1.0), (body, GOLD, 1.0), (hole, GOLD_DEEP, 1.0)])


# --- input ---------------------------------------------------------------------------------------

def joystick_base():
    s = 256
    return s, raster.render(s, [(raster.circle(128, 128, 126), PLUM, 0.45), (ring(128, 128, 118, 8), WHITE, 0.9),
                                (ring(128, 128, 70, 3), WHITE, 0.35)])


def joystick_knob():
    s = 128
    return s, raster.render(s, [(raster.circle(64, 64, 62), GREY, 1.0), (raster.circle(64, 64, 54), WHITE, 1.0),
                                (raster.circle(64, 70, 44), "#F4EEF2", 1.0)])


DIAL_COLOURS = ("#3CC46A", "#4A90E2", "#B36BFF", PINK, "#FF8A3D")


def multiplier_dial():
    """An upper half-disc in five coloured sectors, for an arrow swinging across it."""
    w, h = 256, 144
    cx, cy = 128, 136
    layers = [(raster.circle(cx, cy, 126), PLUM, 1.0)]
    for k, colour in enumerate(DIAL_COLOURS):
        a0, a1 = math.pi + k * math.pi / 5, math.pi + (k + 1) * math.pi / 5
        wedge = raster.polygon([(cx, cy)] + [(cx + 140 * math.cos(a0 + (a1 - a0) * t / 6),
                                              cy + 140 * math.sin(a0 + (a1 - a0) * t / 6)) for t in range(7)])
        layers.append((raster.intersect(raster.circle(cx, cy, 116), wedge), colour, 1.0))
    layers.append((raster.circle(cx, cy, 40), PLUM, 1.0))
    # The picture stops just below the centre, so only the upper half of the disc is drawn.
    return (w, h), raster.render(w, layers, h)


def multiplier_arrow():
    """A needle pointing up from its hub at the bottom middle."""
    w, h = 64, 160
    needle = raster.union(raster.polygon([(32, 8), (50, 122), (14, 122)]), raster.circle(32, 128, 22))
    return (w, h), raster.render(w, outlined(needle, WHITE, PLUM, 5) + [(raster.circle(32, 128, 8), PLUM, 1.0)], h)


# --- countdown -----------------------------------------------------------------------------------

STROKE = 24


def digit(n):
    if n == 1:
        return raster.union(raster.capsule(132, 48, 132, 206, STROKE), raster.capsule(132, 48, 96, 78, STROKE),
                            raster.capsule(96, 206, 168, 206, STROKE))
    if n == 2:
        return raster.union(raster.arc(128, 96, 48, math.pi * 1.0, math.pi * 2.25, STROKE),
                            raster.capsule(128 + 48 * math.cos(math.pi * 0.25), 96 + 48 * math.sin(math.pi * 0.25),
                                           82, 206, STROKE),
                            raster.capsule(82, 206, 176, 206, STROKE))
    return raster.union(raster.arc(124, 88, 42, math.pi * 0.95, math.pi * 2.5, STROKE),
                        raster.arc(124, 166, 46, -math.pi * 0.5, math.pi * 0.95, STROKE))


def countdown_number(n):
    s = 256
    return s, raster.render(s, outlined(digit(n), WHITE, PLUM, 10))


def countdown_go():
    w, h = 384, 192
    g = raster.union(raster.arc(84, 96, 56, math.pi * 0.05, math.pi * 1.75, 20),
                     raster.capsule(88, 100, 138, 100, 18), raster.capsule(138, 100, 138, 130, 18))
    o = ring(230, 96, 56, 40)
    bang = raster.union(raster.capsule(330, 36, 330, 118, 20), raster.circle(330, 160, 20))
    return (w, h), raster.render(w, outlined(raster.union(g, o, bang), GOLD, PLUM, 10), h)


# --- flip-book -----------------------------------------------------------------------------------

COIN_FRAMES = 6


def coin_frame(k):
    """The coin turned k/COIN_FRAMES of a half turn about its upright axis (a full spin shows the
    same face back, so half a turn loops)."""
    s = 128
    width = max(abs(math.cos(math.pi * k / COIN_FRAMES)), 0.12)
    layers = [(raster.ellipse(64, 64, 62 * width + 4, 62), GOLD_DEEP, 1.0),
              (raster.ellipse(64, 64, 52 * width + 2, 52), GOLD, 1.0)]
    if width > 0.4:
        layers.append((raster.intersect(star(64, 67, 30, 13), raster.ellipse(64, 64, 30 * width + 1, 40)),
                       "#F5A623", 1.0))
    return s, raster.render(s, layers)


def coin_grey():
    """The coin face on, in greys: the price icon of an offer that cannot be taken."""
    s = 128
    layers = [(raster.ellipse(64, 64, 66, 62), "#8E8590", 1.0), (raster.ellipse(64, 64, 54, 52), GREY, 1.0),
              (raster.intersect(star(64, 67, 30, 13), raster.ellipse(64, 64, 31, 40)), "#ADA4AB", 1.0)]
    return s, raster.render(s, layers)


# --- faces ---------------------------------------------------------------------------------------

def face(kind):
    s = 256
    c = s / 2
    layers = [(raster.circle(c, c, 120), RIM, 1.0), (raster.circle(c, c, 110), SKIN, 1.0)]
    if kind == "Love":
        layers += [(heart(88, 110, 26), "#E8384F", 1.0), (heart(168, 110, 26), "#E8384F", 1.0),
                   (raster.arc(c, 150, 50, math.pi * 0.2, math.pi * 0.8, 8), INK, 1.0)]
    elif kind == "Wow":
        layers += [(raster.circle(92, 110, 16), INK, 1.0), (raster.circle(164, 110, 16), INK, 1.0),
                   (raster.capsule(70, 72, 108, 66, 6), INK, 1.0), (raster.capsule(148, 66, 186, 72, 6), INK, 1.0),
                   (raster.ellipse(c, 178, 26, 34), INK, 1.0), (raster.ellipse(c, 190, 16, 16), "#FF6F7F", 1.0)]
    else:  # Wink
        layers += [(raster.circle(92, 112, 15), INK, 1.0),
                   (raster.arc(164, 116, 20, math.pi * 1.15, math.pi * 1.85, 6), INK, 1.0),
                   (raster.circle(186, 150, 18), "#FF7F9E", 0.55),
                   (raster.arc(c, 140, 56, math.pi * 0.15, math.pi * 0.85, 8), INK, 1.0),
                   (raster.ellipse(150, 196, 18, 14), "#FF6F7F", 1.0)]
    return s, raster.render(s, layers)


# --- effects -------------------------------------------------------------------------------------

def sun_rays():
    s = 256
    c = s / 2
    rays = []
    count = 12
    for k in range(count):
        a = k * 2 * math.pi / count
        half = math.pi / count * 0.5
        rays.append(raster.polygon([(c + 14 * math.cos(a), c + 14 * math.sin(a)),
                                    (c + 126 * math.cos(a - half), c + 126 * math.sin(a - half)),
                                    (c + 126 * math.cos(a + half), c + 126 * math.sin(a + half))]))
    shape = raster.intersect(raster.union(*rays), raster.circle(c, c, 124))
    # Rays fade outwards: the same shape painted in rings of falling opacity.
    layers = []
    for radius, alpha in ((124, 0.35), (96, 0.6), (68, 0.85), (40, 1.0)):
        layers.append((raster.intersect(shape, raster.circle(c, c, radius)), WHITE, alpha))
    return s, raster.render(s, layers)


def pictures():
    """Every picture, by the resource name it is written under Textures/Ui/Widgets/."""
    out = {
        "TutorialHand": hand(),
        "TouchRing": touch_ring(),
        "StarOutline": star_outline(),
        "StarFill": star_fill(),
        "StageKnob": stage_knob(False),
        "StageKnobActive": stage_knob(True),
        "CheckMark": check_mark(),
        "Padlock": padlock(),
        "JoystickBase": joystick_base(),
        "JoystickKnob": joystick_knob(),
        "MultiplierDial": multiplier_dial(),
        "MultiplierArrow": multiplier_arrow(),
        "Countdown1": countdown_number(1),
        "Countdown2": countdown_number(2),
        "Countdown3": countdown_number(3),
        "CountdownGo": countdown_go(),
        "FaceLove": face("Love"),
        "FaceWow": face("Wow"),
        "FaceWink": face("Wink"),
        "SunRays": sun_rays(),
        "CoinGrey": coin_grey(),
    }
    out.update(stage_icons())
    for k in range(COIN_FRAMES):
        out[f"CoinSpin{k}"] = coin_frame(k)
    return out


def write_all(root):
    for name, (size, rgba) in pictures().items():
        width, height = size if isinstance(size, tuple) else (size, size)
        jsonout.write_png(root, f"{FOLDER}/{name}.png", width, height, rgba)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--content", default=DEFAULT_CONTENT, help="the content folder to write into")
    write_all(parser.parse_args().content)
    return 0


if __name__ == "__main__":
    sys.exit(main())
