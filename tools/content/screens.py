"""The game's screens in the game scene: the screen manager, the loading, menu, gameplay and two finish
panels (each with its own canvas) and the menu's settings popup, plus the small pictures they use under
Textures/Ui/.

The pictures are drawn from signed distances, so their edges are smooth at any size: white shapes that
the interface tints (round and rounded buttons, the star bar, the gear, the cross) and, in their own
colours, the star, the coin and the two finish faces. Pure arithmetic, so every run writes the same bytes.
"""

import json
import math
import os

import jsonout
import raster

ROUND_SIZE = 128      # the circle and the dot
PANEL_SIZE = 96       # the rounded rectangle that boxes and buttons slice
PANEL_RADIUS = 40     # its corner radius in pixels, kept by the nine-slice border
ICON_SIZE = 128
BAR_FILL = (296, 40)  # the star bar's fill at its own aspect, so filling cuts it without stretching
FACE_SIZE = 256


def _star(cx, cy, outer, inner):
    points = []
    for k in range(10):
        radius = outer if k % 2 == 0 else inner
        angle = -math.pi / 2 + k * math.pi / 5
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return raster.polygon(points)


def _gear(c, outer, body, hole, teeth):
    parts = [raster.circle(c, c, body)]
    for k in range(teeth):
        angle = k * 2 * math.pi / teeth
        reach = (outer + body) / 2 - 4
        parts.append(raster.capsule(c + (body - 6) * math.cos(angle), c + (body - 6) * math.sin(angle),
                              c + reach * math.cos(angle), c + reach * math.sin(angle), outer - reach))
    return raster.subtract(raster.union(*parts), raster.circle(c, c, hole))


def _face(happy):
    s = FACE_SIZE
    c = s / 2
    skin, rim, ink = "#FFD23F", "#F2A61F", "#5B3A29"
    layers = [(raster.circle(c, c, 120), rim, 1.0), (raster.circle(c, c, 110), skin, 1.0)]
    if happy:
        # Closed, smiling eyes, rosy cheeks and a wide open smile.
        layers += [(raster.arc(88, 112, 22, math.pi * 1.1, math.pi * 1.9, 6), ink, 1.0),
                   (raster.arc(168, 112, 22, math.pi * 1.1, math.pi * 1.9, 6), ink, 1.0),
                   (raster.circle(70, 150, 18), "#FF7F9E", 0.55), (raster.circle(186, 150, 18), "#FF7F9E", 0.55)]
        mouth = raster.subtract(raster.circle(c, 150, 56), raster.rounded_box(c, 118, 80, 34, 0))
        layers += [(mouth, ink, 1.0), (raster.subtract(raster.circle(c, 196, 30), raster.subtract(raster.circle(c, 150, 80),
                                                                            raster.circle(c, 150, 48))),
                                       "#FF6F7F", 1.0)]
    else:
        # Open eyes under sloping brows, a frown and a tear.
        layers += [(raster.circle(92, 118, 14), ink, 1.0), (raster.circle(164, 118, 14), ink, 1.0),
                   (raster.capsule(70, 86, 106, 76, 6), ink, 1.0), (raster.capsule(150, 76, 186, 86, 6), ink, 1.0),
                   (raster.arc(c, 214, 46, math.pi * 1.2, math.pi * 1.8, 8), ink, 1.0),
                   (raster.union(raster.circle(182, 160, 14), raster.polygon([(169, 155), (195, 155), (182, 132)])),
                    "#5AB4F0", 1.0)]
    return raster.render(s, layers)


def pictures():
    """Every picture, by the resource name it is written under."""
    r = ROUND_SIZE / 2
    i = ICON_SIZE / 2
    p = PANEL_SIZE / 2
    w, h = BAR_FILL
    return {
        "BarFill": ((w, h), raster.render(w, [(raster.rounded_box(w / 2, h / 2, w / 2 - 1, h / 2 - 1, h / 2 - 1), "#FFFFFF",
                                          1.0)], h)),
        "Circle": (ROUND_SIZE, raster.render(ROUND_SIZE, [(raster.circle(r, r, r - 1), "#FFFFFF", 1.0)])),
        "Panel": (PANEL_SIZE, raster.render(PANEL_SIZE, [(raster.rounded_box(p, p, p - 1, p - 1, PANEL_RADIUS),
                                                    "#FFFFFF", 1.0)])),
        "Star": (ICON_SIZE, raster.render(ICON_SIZE, [(_star(i, i + 6, 62, 27), "#E89B0C", 1.0),
                                                (_star(i, i + 6, 50, 21), "#FFD23F", 1.0)])),
        "Coin": (ICON_SIZE, raster.render(ICON_SIZE, [(raster.circle(i, i, 62), "#D9900B", 1.0),
                                                (raster.circle(i, i, 52), "#FFC83D", 1.0),
                                                (_star(i, i + 3, 30, 13), "#F5A623", 1.0)])),
        "Gear": (ICON_SIZE, raster.render(ICON_SIZE, [(_gear(i, 60, 44, 18, 8), "#FFFFFF", 1.0)])),
        "Cross": (ICON_SIZE, raster.render(ICON_SIZE, [(raster.union(raster.capsule(30, 30, 98, 98, 11),
                                                         raster.capsule(98, 30, 30, 98, 11)), "#FFFFFF", 1.0)])),
        "FaceHappy": (FACE_SIZE, _face(True)),
        "FaceSad": (FACE_SIZE, _face(False)),
    }




# --- The scene's screens -------------------------------------------------------------------------
# Everything below is laid out in the canvas's reference units: 1080 wide, 1920 tall on a 9:16 phone
# and taller (up to 2400) on longer ones, since the canvases scale with the screen's width. Elements
# hang from the edge or corner they belong to, so a taller screen only widens the gaps between them.

REFERENCE = [1080, 1920]
MIN_TOUCH = 140  # reference units: 48 interface points on the smallest phone we lay out for

PINK = "#FF5C8A"
PINK_SOFT = "#FFE4EC"
PLUM = "#4A2F45"
GOLD = "#FFC83D"
GREEN = "#3CC46A"
ORANGE = "#FF8A3D"
BLUE = "#4A90E2"
GREY = "#C9C2C7"
WHITE = "#FFFFFF"
SHADE = [0, 0, 0, 0.45]  # behind light text over the 3D scene
DIM = [0.12, 0.06, 0.1, 0.55]


def rect(anchor_min, anchor_max, pivot, position, size):
    return {"type": "RectTransform", "fields": {"anchorMin": anchor_min, "anchorMax": anchor_max,
                                                "pivot": pivot, "anchoredPosition": position,
                                                "sizeDelta": size}}


def at(anchor, position, size, pivot=None):
    """A fixed-size element hanging from one point of its parent (its pivot there unless told)."""
    return rect(anchor, anchor, pivot if pivot is not None else anchor, position, size)


def stretch(left=0, bottom=0, right=0, top=0):
    """An element filling its parent, inset by the given margins."""
    return rect([0, 0], [1, 1], [0.5, 0.5], [(left - right) / 2, (bottom - top) / 2],
                [-(left + right), -(bottom + top)])


def image(colour, sprite=None, raycast=False, **extra):
    fields = {"color": colour, "raycastTarget": raycast}
    if sprite:
        fields["sprite"] = "@Textures/Ui/" + sprite
    if sprite == "Panel":
        # The corners keep their radius at any size; a multiplier below 1 draws them larger.
        fields.update({"type": "Sliced", "border": [PANEL_RADIUS + 4] * 4})
    fields.update(extra)
    return {"type": "Image", "fields": fields}


def text(value, size, colour=WHITE, alignment="MiddleCenter", bold=True):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "color": colour,
                                       "alignment": alignment, "fontStyle": "Bold" if bold else "Normal",
                                       "raycastTarget": False}}


def node(name, *components, children=None):
    n = {"name": name, "components": list(components)}
    if children:
        n["children"] = children
    return n


def label(name, value, size, colour=WHITE, place=None, bold=True, alignment="MiddleCenter"):
    return node(name, place or stretch(), text(value, size, colour, alignment, bold))


def button(name, place, colour, caption=None, caption_size=72, sprite="Panel", children=()):
    kids = list(children)
    if caption:
        kids.append(label("Label", caption, caption_size))
    return node(name, place, image(colour, sprite, raycast=True), {"type": "Button"}, children=kids)


def panel(name, component, fields, sort_order, content, backdrop=None):
    """A panel: its own canvas, an optional full-screen backdrop that runs under the notch, and the
    content root kept in the safe area."""
    children = []
    if backdrop is not None:
        children.append(node("Backdrop", stretch(), image(backdrop)))
    children.append(node("SafeArea", stretch(), {"type": "SafeAreaFitter"}, children=content))
    return {"name": name, "components": [
        stretch(),
        {"type": "Canvas", "fields": {"sortOrder": sort_order}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": REFERENCE,
                                            "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 0}},
        {"type": component, "fields": fields}], "children": children}


def loading_panel():
    # Nothing reports how far loading has come, so the dots only say that it is under way.
    dots = [node(f"Dot{k}", at([0.5, 0.5], [(k - 1) * 80, 0], [40, 40]),
                 image([1.0, 0.36, 0.54, alpha], "Circle")) for k, alpha in enumerate((1.0, 0.65, 0.35))]
    content = [
        label("Title", "Vowline", 160, PINK, at([0.5, 0.5], [0, 160], [1000, 240])),
        node("Dots", at([0.5, 0.5], [0, -40], [240, 60]), children=dots),
    ]
    return panel("LoadingPanel", "LoadingPanel", {"loadingDuration": 3, "extendedDuration": 3}, 30,
                 content, backdrop=PINK_SOFT)


def settings_popup():
    row_width = 760
    switch = node("Switch", at([1, 0.5], [-30, 0], [180, 96]), children=[
        node("Off", stretch(), image(GREY, "Panel", pixelsPerUnitMultiplier=0.9), children=[
            node("Knob", at([0, 0.5], [8, 0], [80, 80]), image(WHITE, "Circle"))]),
        node("On", stretch(), image(GREEN, "Panel", pixelsPerUnitMultiplier=0.9), children=[
            node("Knob", at([1, 0.5], [-8, 0], [80, 80]), image(WHITE, "Circle"))]),
    ])
    vibration = node("VibrationToggle", at([0.5, 1], [0, -240], [row_width, 150]),
                     image("#F4EEF2", "Panel", raycast=True),
                     {"type": "Toggle", "fields": {"graphic": "#Switch/On"}},
                     children=[label("Label", "Vibration", 56, PLUM, rect([0, 0], [1, 1], [0, 0.5], [40, 0],
                                                                          [-260, 0]), False, "MiddleLeft"),
                               switch])
    box = node("Box", at([0.5, 0.5], [0, 0], [880, 860]), image(WHITE, "Panel"), children=[
        label("Title", "Settings", 80, PLUM, at([0.5, 1], [0, -60], [560, 120])),
        vibration,
        button("TermsOfUseButton", at([0.5, 1], [0, -430], [row_width, 150]), BLUE, "Terms of use", 56),
        button("PrivacyPolicyButton", at([0.5, 1], [0, -620], [row_width, 150]), BLUE, "Privacy policy", 56),
        button("CloseButton", at([1, 1], [-24, -24], [MIN_TOUCH, MIN_TOUCH]), PINK, sprite="Circle",
               children=[node("Icon", at([0.5, 0.5], [0, 0], [72, 72]), image(WHITE, "Cross"))]),
    ])
    # The backdrop catches taps so nothing under the open popup (the start area) reacts to them.
    return {"name": "SettingsPopup", "components": [
        stretch(),
        {"type": "CanvasGroup", "fields": {"alpha": 0, "interactable": False, "blocksRaycasts": False}},
        {"type": "SettingsPopup", "fields": {"closeButton": "#SafeArea/Box/CloseButton",
                                             "termsOfUseButton": "#SafeArea/Box/TermsOfUseButton",
                                             "privacyPolicyButton": "#SafeArea/Box/PrivacyPolicyButton",
                                             "vibrationToggle": "#SafeArea/Box/VibrationToggle"}}],
        "children": [node("Backdrop", stretch(), image(DIM, raycast=True)),
                     node("SafeArea", stretch(), {"type": "SafeAreaFitter"}, children=[box])]}


def theme_badge(y):
    return node("ThemeBadge", at([0.5, 1], [0, y], [600, 110]), image(SHADE, "Panel"),
                children=[label("ThemeText", "", 56, WHITE)])


def menu_panel():
    # The start area is the whole screen between the top row and the bottom margin; only the button's
    # own image catches taps, and which half was tapped picks the runner.
    start = node("StartButton", stretch(0, 160, 0, 300), image([1, 1, 1, 0], raycast=True),
                 {"type": "Button", "fields": {"transition": "None"}}, children=[
                     node("Hint", at([0.5, 0], [0, 80], [620, 130]), image(SHADE, "Panel"), children=[
                         label("Label", "Tap to start", 64, WHITE)])])
    content = [
        theme_badge(-65),  # level with the settings button's centre
        start,
        button("SettingsButton", at([1, 1], [-40, -40], [160, 160]), PLUM, sprite="Circle",
               children=[node("Icon", at([0.5, 0.5], [0, 0], [104, 104]), image(WHITE, "Gear"))]),
    ]
    fields = {"startButton": "#SafeArea/StartButton", "settingsButton": "#SafeArea/SettingsButton",
              "settingsPopup": "#SettingsPopup", "themeText": "#SafeArea/ThemeBadge/ThemeText"}
    menu = panel("MenuPanel", "MenuPanel", fields, 10, content)
    menu["children"].append(settings_popup())  # last, so it covers the menu when open
    return menu


def currency_widget():
    fields = {"poppedTransform": "#CoinIcon", "currencyIconImage": "#CoinIcon",
              "currencyAmountText": "#AmountText", "particleContainer": "#Particles"}
    amount = label("AmountText", "0", 60, WHITE, rect([0, 0], [1, 1], [0, 0.5], [128, 0], [-152, 0]),
                   alignment="MiddleLeft")
    return node("Currency", at([1, 1], [-40, -50], [240, 100]), image(SHADE, "Panel"),
                {"type": "CurrencyHudWidget", "fields": fields}, children=[
                    node("CoinIcon", at([0, 0.5], [56, 0], [100, 100], [0.5, 0.5]), image(WHITE, "Coin")),
                    amount,
                    # The flying coins home in on this point, the coin's centre, and fly over the rest.
                    node("Particles", at([0, 0.5], [56, 0], [0, 0], [0.5, 0.5]),
                         {"type": "CanvasGroup", "fields": {"blocksRaycasts": False}})])


def gameplay_panel():
    bar = node("StarBar", at([0.5, 1], [20, -60], [460, 76]), children=[
        node("Back", stretch(), image(PLUM, "Panel", pixelsPerUnitMultiplier=1.1)),
        node("Fill", stretch(8, 8, 8, 8), image(GOLD, "BarFill", type="Filled",
                                                fillMethod="Horizontal", fillOrigin=0, fillAmount=0)),
        node("StarIcon", at([0, 0.5], [0, 0], [130, 130], [0.5, 0.5]), image(WHITE, "Star")),
    ])
    content = [bar, theme_badge(-190), currency_widget()]
    fields = {"main": "#/CameraRig/Main Camera", "fillBar": "#SafeArea/StarBar/Fill",
              "themeText": "#SafeArea/ThemeBadge/ThemeText", "currency": "#SafeArea/Currency"}
    return panel("GameplayPanel", "GameplayPanel", fields, 0, content)


CONFETTI = ("#FF5C8A", "#FFC83D", "#4A90E2", "#3CC46A", "#B36BFF")


def confetti():
    systems = []
    for k, colour in enumerate(CONFETTI):
        systems.append(node(f"Confetti{k}", stretch(), {"type": "ParticleSystem", "fields": {
            "playOnAwake": False, "looping": True, "duration": 4, "emissionRate": 6,
            "bursts": [{"time": 0, "count": 14}], "startLifetime": 4.5, "startSpeed": 260, "startSize": 26,
            "startColor": colour, "startRotation": [0, 360], "rotationSpeed": [-240, 240],
            "gravityModifier": 28, "shape": "Cone", "shapeRadius": 520, "shapeAngle": 35, "maxParticles": 80,
            "simulationSpace": "World", "randomSeed": 11 + k}},
            {"type": "UIParticleGraphic", "fields": {"raycastTarget": False}}))
    # The emitters sit on the top edge pointing down, so the confetti rains over the whole screen.
    effect = node("Confetti", at([0.5, 1], [0, 40], [0, 0]), {"type": "UIParticleEffect"}, children=systems)
    effect["rotation"] = [0, 0, 180]
    return effect


def finish_panel(name, title, face, button_field, button_name, caption, colour, extra_fields):
    content = [
        label("Title", title, 120, WHITE, at([0.5, 0.5], [0, 520], [1000, 200])),
        node("Emoji", at([0.5, 0.5], [0, 60], [440, 440]), image(WHITE, face)),
        button(button_name, at([0.5, 0], [0, 220], [640, 180]), colour, caption, 80),
    ]
    fields = {button_field: "#SafeArea/" + button_name, "emojiImage": "#SafeArea/Emoji", **extra_fields}
    return panel(name, name, fields, 20, content, backdrop=DIM)


def screen_nodes():
    """The screen manager and its panels, in the order they join the scene."""
    success = finish_panel("FinishSuccessPanel", "Wonderful!", "FaceHappy", "doneButton", "DoneButton", "Done",
                           GREEN, {"confettiEffect": "#Confetti"})
    # Behind the texts and the button, over the backdrop.
    success["children"].insert(1, confetti())
    fail = finish_panel("FinishFailPanel", "Try again?", "FaceSad", "retryButton", "RetryButton", "Retry", ORANGE,
                        {})
    manager = {"name": "UIManager", "components": [{"type": "UIManager", "fields": {
        "gameManager": "#/GameManager", "loadingPanel": "#/LoadingPanel", "menuPanel": "#/MenuPanel",
        "gameplayPanel": "#/GameplayPanel", "finishSuccessPanel": "#/FinishSuccessPanel",
        "finishFailPanel": "#/FinishFailPanel"}}]}
    return [manager, loading_panel(), menu_panel(), gameplay_panel(), success, fail]


def patch_scene(root):
    """The game scene is kept by hand; the screens are ours to (re)write. They replace the stand-in
    flow that drove the game without them and sit right after the event system."""
    path = os.path.join(root, "Scenes/Game.json")
    with open(path, encoding="utf-8") as f:
        scene = json.load(f)
    nodes = screen_nodes()
    ours = {n["name"] for n in nodes} | {"ScreenlessFlow"}
    children = scene.setdefault("children", [])
    keep = [c for c in children if c.get("name") not in ours]
    kept_names = [c.get("name") for c in keep]
    after = kept_names.index("EventSystem") + 1 if "EventSystem" in kept_names else len(keep)
    scene["children"] = keep[:after] + nodes + keep[after:]
    jsonout.write(root, "Scenes/Game.json", scene)


def write_all(root):
    for name, (size, rgba) in pictures().items():
        width, height = size if isinstance(size, tuple) else (size, size)
        jsonout.write_png(root, f"Textures/Ui/{name}.png", width, height, rgba)
    patch_scene(root)
