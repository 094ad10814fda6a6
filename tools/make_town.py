#!/usr/bin/env python3
"""Writes the town scene (scenes/Cidade.json), the car and truck it places (scenes/prefabs/CarroCidade.json,
CaminhaoCidade.json), the test drive car's stereo with the same sound boxes (SistemaSom.json) and the
menu's backdrop, a piece of the same town (RuaMenu.json).

    python3 tools/make_town.py [--out FOLDER]

Every position comes from the street grid below, so streets, blocks, waypoints and the job,
tow and shop spots stay consistent with one another. Run it again after changing anything
here, bake the GPS graph (avenida --bake-gps Cidade) and commit the files.
"""
import argparse
import json
import os

# ---------------------------------------------------------------------------------------------
# Scene file helpers


def obj(id_, name=None, position=None, rotation=None, scale=None, components=None, children=None, active=None,
        tag=None):
    o = {"id": id_}
    if name is not None:
        o["name"] = name
    if tag is not None:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    t = {}
    if position is not None:
        t["position"] = [round(float(v), 3) for v in position]
    if rotation is not None:
        t["rotation"] = [round(float(v), 3) for v in rotation]
    if scale is not None:
        t["scale"] = [round(float(v), 3) for v in scale]
    if t:
        o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def ref(id_, type_=None):
    return "@" + id_ + ("#" + type_ if type_ else "")


def renderer(material):
    return {"type": "Renderer", "sharedMaterial": ref(material, "Material")}


def box(id_, name, position, size, material, collider=True, rotation=None, tag=None, active=None):
    comps = [{"type": "BoxCollider", "size": list(size)}] if collider else []
    comps += [{"type": "MeshShape", "shape": "box", "size": list(size)}, renderer(material)]
    return obj(id_, name, position, rotation=rotation, components=comps, tag=tag, active=active)


def plane(id_, name, position, size_x, size_z, material, rotation=None):
    return obj(id_, name, position, rotation=rotation, components=[
        {"type": "MeshShape", "shape": "plane", "size": [size_x, 1, size_z]}, renderer(material)])


def rect(anchor, size, offset=(0, 0), pivot=None, color=None):
    r = {"type": "UiRect", "anchorMin": list(anchor), "anchorMax": list(anchor),
         "pivot": list(pivot if pivot is not None else anchor), "size": list(size), "offset": list(offset)}
    if color:
        r["color"] = color
    return r


def label(id_, name, text, size=24):
    return obj(id_, name, components=[{"type": "Text", "text": text, "fontSize": size}])


def button(id_, name, text, bindings=(), extra=None):
    comps = [{"type": "Text", "text": text}] + (extra or [])
    comps.append({"type": "Button", "onClick": [dict(b) for b in bindings]})
    if text == "Fechar":
        comps[-1]["role"] = "close"  # a panel's way out: the pad's B presses it
    return obj(id_, name, components=comps)


def call(target, op, arg=None):
    b = {"target": target, "call": op}
    if arg is not None:
        b["arg"] = arg
    return b


def panel(id_, name, children, anchor=(0.5, 0.5), size=(360, 300), active=None, offset=(0, 0)):
    return obj(id_, name, components=[rect(anchor, size, offset, color="#101820c0")], children=children, active=active)


def trigger(id_, name, position, size, components, children=None, active=None, rotation=None, material=None,
            center=None):
    """A trigger volume; `center` moves the volume (and its marker) off the object's own
    position, which stays the point a GPS button guides to."""
    box_ = {"type": "BoxCollider", "isTrigger": True, "size": list(size)}
    if center is not None:
        box_["center"] = list(center)
    comps = [box_] + components
    children = list(children or [])
    if material:
        # The marker lies on the ground: a plate at the volume's middle height would tint the
        # whole view of a car parked inside it.
        cx, _, cz = center or (0, 0, 0)
        children.append(obj(id_ + "Marca", name + "Marca", (cx, 0.06 - position[1], cz), components=[
            {"type": "MeshShape", "shape": "box", "size": [size[0], 0.05, size[2]]}, renderer(material)]))
    return obj(id_, name, position, rotation=rotation, components=comps, children=children or None, active=active)


def dumps(value, indent=0):
    """JSON with one object per line group: lists of plain values and small records stay on one line."""
    pad = " " * indent
    inline = json.dumps(value, ensure_ascii=False)
    if not isinstance(value, (dict, list)) or len(inline) <= 100 and not ('"children"' in inline or '"components"' in inline):
        return inline
    if isinstance(value, list):
        items = [dumps(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(" " * (indent + 1) + i for i in items) + "\n" + pad + "]"
    items = [json.dumps(k, ensure_ascii=False) + ": " + dumps(v, indent + 1) for k, v in value.items()]
    return "{\n" + ",\n".join(" " * (indent + 1) + i for i in items) + "\n" + pad + "}"


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(dumps(doc) + "\n")


# ---------------------------------------------------------------------------------------------
# The car

WHEEL_RADIUS = 0.34
WHEEL_REST = 0.25
WHEEL_STIFFNESS = 40.0
# The wheel objects sit at the top of the spring's travel: loaded, a wheel centre rests
# WHEEL_REST - g / (4 * stiffness) below it, WHEEL_RADIUS above the ground when the car's
# origin is on the ground.
WHEEL_TOP = round(WHEEL_RADIUS + WHEEL_REST - 9.81 / (4 * WHEEL_STIFFNESS), 3)
# Wide enough that every wheel model stands out of the widest body.
WHEELS = [("FR", 0.86, 1.35), ("FL", -0.86, 1.35), ("BR", 0.86, -1.3), ("BL", -0.86, -1.3)]
CARGO_KINDS = 4


def car_trailer():
    """The leisure trailer behind each car, shown by the trailer workshop. It is parented to the
    car (a kinematic body of its own, so its wheels are not the car's)."""
    wheels, visuals = [], []
    for i, (x, z) in enumerate([(0.7, 0.5), (-0.7, 0.5), (0.7, -0.5), (-0.7, -0.5)], start=1):
        wheels.append(obj("carretinhaRoda%dFisica" % i, "Roda%dFisica" % i, (x, 0.5, z), components=[
            {"type": "WheelCollider", "radius": 0.3, "suspensionDistance": 0.2}]))
        visuals.append(obj("carretinhaRoda%d" % i, "Roda%d" % i, (x, 0.3, z), components=[
            {"type": "MeshShape", "shape": "wheel", "radius": 0.3, "length": 0.18}, renderer("pneu")]))
    cargo = [box("carga%d" % k, "Carga%d" % k, (0, 1.0, 0), [1.2, 0.5, 1.6], "matCarga%d" % k, collider=False, active=False)
             for k in range(CARGO_KINDS)]
    return obj("carretinha", "Carretinha", (0, 0, -4.2), active=False, components=[
        {"type": "Rigidbody", "isKinematic": True},
        {"type": "Carretinha", **{"Roda%d" % i: ref("carretinhaRoda%d" % i) for i in range(1, 5)},
         **{"Collider%d" % i: ref("carretinhaRoda%dFisica" % i, "WheelCollider") for i in range(1, 5)}},
    ], children=[
        box("carretinhaCorpo", "Corpo", (0, 0.65, 0), [1.5, 0.4, 2.0], "pintura", collider=False),
        box("lanca", "Lanca", (0, 0.5, 1.4), [0.1, 0.1, 1.0], "pneu", collider=False),
    ] + wheels + visuals + cargo)


# Layers: the GPS route ribbons and the map icons are drawn by the map's overlay camera only.
MAP_LAYER = 10
ALL_BUT_MAP = -1 - (1 << MAP_LAYER)

# The minimap: a square in the top-right corner of the 1280 x 720 reference screen, as the
# camera's rect (fractions from the bottom-left corner).
MAP_SIZE = 224
MAP_MARGIN = 16
MAP_RECT = [1 - (MAP_MARGIN + MAP_SIZE) / 1280, 1 - (MAP_MARGIN + MAP_SIZE) / 720, MAP_SIZE / 1280, MAP_SIZE / 720]


def map_cameras():
    """Two cameras straight above the car, heading up: the town (everything but the map layer),
    then the route ribbons and icons drawn over it whatever their height, so a ribbon lying on
    the ground is never hidden under the street planes."""
    follow = {"type": "FollowCamera", "distance": 1, "height": 150, "lookHeight": 0, "damping": 0}
    cam = {"type": "Camera", "orthographic": True, "orthographicSize": 70, "rect": [round(v, 4) for v in MAP_RECT],
           "farClipPlane": 400}
    return [
        obj("cameraMapa", "CameraMapa", (0, 150, -1), components=[
            dict(cam, cullingMask=ALL_BUT_MAP, depth=1, clearFlags="color", backgroundColor="#24301f"), dict(follow)]),
        obj("cameraMapaRota", "CameraMapaRota", (0, 150, -1), components=[
            dict(cam, cullingMask=1 << MAP_LAYER, depth=2, clearFlags="depth"), dict(follow)]),
    ]


def car_body_parts():
    """Doors that swing open, windows on one slider and headlights, worked from the car panel."""
    door = lambda id_, name, x, side: obj(id_, name, (x, 0.75, 0.95), components=[
        {"type": "abrirportas", "yourButton": ref("botaoPorta" + side, "Button"), "rotacAberto": [0, 60 if x < 0 else -60, 0],
         "rotacFechado": [0, 0, 0]}], children=[
        box("chapa" + side, "ChapaPorta" + side, (0, 0, -0.6), [0.06, 0.6, 1.2], "pintura", collider=False),
        obj("trilho" + side, "TrilhoVidro" + side, (0, 0.35, -0.6), (-90, 0, 0), children=[
            obj("vidro" + side, "Vidro" + side, (0, 0, 0.2), components=[
                {"type": "abrirvidro", "vidroposicao": ref("vidro" + side), "controle": ref("sliderVidros", "Slider"),
                 "nivelmax": 0.2, "nivelmin": -0.2},
                {"type": "MeshShape", "shape": "box", "size": [0.03, 1.0, 0.4]}, renderer("vidro")])])])
    return [
        door("portaE", "PortaEsquerda", -0.93, "E"),
        door("portaD", "PortaDireita", 0.93, "D"),
        # The bonnet lifts from its hinge at the windscreen's foot; CarBody places and shapes it.
        obj("capo", "Capo", (0, 1.1, 0.9), components=[
            {"type": "abrirportas", "yourButton": ref("botaoCapo", "Button"), "rotacAberto": [-50, 0, 0], "rotacFechado": [0, 0, 0]}],
            children=[box("chapaCapo", "ChapaCapo", (0, 0, 0.6), [1.6, 0.04, 1.2], "pintura", collider=False)]),
        obj("farois", "Farois", active=False, children=[
            obj("farol" + s, "Farol" + s, (x, 0.8, 2.11), components=[
                {"type": "MeshShape", "shape": "sphere", "radius": 0.14}, renderer("luz")]) for s, x in (("E", -0.6), ("D", 0.6))]),
    ]


# The sound boxes of the boot, told apart by size and speaker count: width, height, depth and
# the cones (x, y of the centre on the box's back face, radius). Model k is "Caixa0k".
SOUND_BOXES = [
    ((0.5, 0.35, 0.3), [(0, 0.175, 0.12)]),
    ((0.8, 0.4, 0.35), [(-0.2, 0.2, 0.14), (0.2, 0.2, 0.14)]),
    ((1.1, 0.45, 0.4), [(-0.3, 0.225, 0.18), (0.3, 0.225, 0.18)]),
    ((1.4, 0.5, 0.45), [(-0.45, 0.25, 0.19), (0, 0.25, 0.19), (0.45, 0.25, 0.19)]),
    ((1.6, 0.6, 0.5), [(-0.6, 0.3, 0.2), (-0.2, 0.3, 0.2), (0.2, 0.3, 0.2), (0.6, 0.3, 0.2)]),
]


def model_shape(name):
    """A mesh the game generates (src/platform/vehicle/models): the name says which and how big."""
    return {"type": "MeshShape", "shape": "model", "model": name}


def sound_boxes(music):
    """The five box models, model 0 shown, in the finish material "acabamento"; their cones pump
    with the bass of the AudioSource `music`. The town's car and the test drive's both carry them."""
    boxes = []
    for k, ((w, h, d), cones) in enumerate(SOUND_BOXES):
        kids = []
        for n, (x, y, radius) in enumerate(cones):
            key = "cone%d_%d" % (k, n)
            # The cones face the back of the car, where the open boot shows them; y is their
            # height above the box's foot, and the box's origin is its middle.
            kids.append(obj("suporte" + key, "SuporteCone%d_%d" % (k, n), (x, y - h / 2, -d / 2 - 0.005), (0, 180, 0), components=[
                {"type": "SomGraveObj", "speaker": ref(key), "audiu": music, "excursion": 0.04}],
                children=[obj(key, "Cone%d_%d" % (k, n), rotation=(90, 0, 0), components=[
                    model_shape("som/cone:%.3f,0.040" % radius), renderer("borrachaCone")],
                    children=[obj("calota" + key, "Calota%d_%d" % (k, n), (0, 0.025, 0), components=[
                        model_shape("som/calota:%.3f" % (radius * 0.3)), renderer("aluminioCone")])])]))
        # Two bass ports in the lower corners, clear of the cones.
        for n, side in enumerate((-1, 1)):
            kids.append(obj("porta%d_%d" % (k, n), "PortaGrave%d_%d" % (k, n), (side * (w / 2 - 0.06), -(h / 2 - 0.06), -d / 2 + 0.001),
                            (-90, 0, 0), components=[model_shape("som/porta:0.025"), renderer("borrachaCone")]))
        boxes.append(obj("caixa%d" % k, "Caixa%02d" % k, (0, h / 2, 0), active=(k == 0), components=[
            model_shape("som/caixa:%.3f,%.3f,%.3f" % (w, h, d)), renderer("acabamento")], children=kids))
    return boxes


def sound_materials():
    """The boxes' finish and their cones' rubber and aluminium."""
    return [
        obj("acabamento", "AcabamentoSom", components=[{"type": "Material", "color": "#ffffff", "floats": {"_Metallic": 0.1}}]),
        obj("borrachaCone", "BorrachaCone", components=[{"type": "Material", "color": "#151515", "floats": {"_Metallic": 0.1}}]),
        obj("aluminioCone", "AluminioCone", components=[{"type": "Material", "color": "#b8bcc2", "floats": {"_Metallic": 0.8}}]),
    ]


def sound_system_prefab():
    """The test drive's car stereo (SistemaSom): the town car's boxes and materials, the box
    stored for the car in use shown in the game's finish (CaixaDoCarro), with the workshop's
    finish textures in the workshop's order."""
    with open(os.path.join(SCENES, "prefabs", "Oficina.json"), encoding="utf-8") as f:
        workshop = json.load(f)["objects"][0]
    found = {}

    def walk(o):
        found[o.get("id")] = o
        for c in o.get("children", []):
            walk(c)
    walk(workshop)
    finish = next(c for c in found["acabamentoSom1"]["components"] if c["type"] == "mudartexturas")
    textures = [found[t.lstrip("@").split("#")[0]] for t in finish["texturas"]]
    return {"name": "SistemaSom",
            "description": "A car stereo, generated by tools/make_town.py: the town car's five sound boxes with their "
                           "cones pumping with the bass track it plays, the box bought for the car in use shown in the "
                           "finish in use (CaixaDoCarro). Cars place it in the boot.",
            "objects": [obj("sistema", "SistemaSom", components=[
                {"type": "AudioSource", "clip": "bassTrack", "loop": True, "playOnAwake": True, "volume": 0.8},
                {"type": "CaixaDoCarro", "caixas": [ref("caixa%d" % k) for k in range(len(SOUND_BOXES))],
                 "acabamento": ref("acabamento", "Material"), "texturas": [ref(t["id"], "Texture") for t in textures]}],
                children=[obj("materiaisSom", "MateriaisSom", children=sound_materials() + textures)]
                + sound_boxes(ref("sistema", "AudioSource")))]}


def car_boot():
    """The music, the boot lid ("Porta-malas", louder while open) and the sound boxes under it,
    their cones pumping with the bass of the music; CarBody fits lid and boxes to the body."""
    boxes = sound_boxes(ref("musica", "AudioSource"))
    return [
        # "Som" in the car panel switches the music: hidden, it stops (and the cones rest).
        obj("musica", "SomCarro", components=[
            {"type": "AudioSource", "clip": "bassTrack", "loop": True, "playOnAwake": True, "volume": 0.8},
            {"type": "ObjectSwitch", "target": ref("musica")}]),
        obj("portaMalas", "PortaMalas", (0, 1.1, -1.2), components=[
            {"type": "botaotest", "yourButton": ref("botaoPortaMalas", "Button"), "rotacAberto": [75, 0, 0],
             "rotacFechado": [0, 0, 0], "som": ref("musica", "AudioSource"), "volumeFechado": 0.35, "volumeAberto": 1.0}],
            children=[box("tampa", "TampaPortaMalas", (0, 0.25, -0.4), [1.7, 0.5, 0.8], "pintura", collider=False)]),
        obj("som", "SistemaSom", (0, 1.1, -1.6), children=boxes),
    ]


def pedal(id_, name, text, which, anchor, offset):
    """An on-screen pedal or steering button: it works the car in use."""
    return obj(id_, name, components=[
        {"type": "Text", "text": text}, rect(anchor, (120, 90), offset),
        {"type": "CarControlButton", "control": which},
        {"type": "Button", "onClick": [call(ref(id_, "CarControlButton"), "Press")]}])


def driving_controls(speedometer_name):
    """The speedometer, the pedals and the steering buttons of the vehicle in use."""
    return [
        obj("velocimetro", speedometer_name, components=[{"type": "Text", "text": "0", "fontSize": 36},
                                                         rect((0.5, 1), (160, 60), (0, -16))]),
        pedal("acelerador", "Acelerador", "Acelerar", "throttle", (1, 1), (-16, -16)),
        pedal("freio", "Freio", "Freio", "brake", (1, 1), (-152, -16)),
        pedal("re", "Re", "Ré", "reverse", (1, 1), (-288, -16)),
        pedal("esquerda", "Esquerda", "<", "left", (0, 1), (16, -16)),
        pedal("direita", "Direita", ">", "right", (0, 1), (152, -16)),
    ]


def driving_cameras(name, chase, high, bonnet, extra=()):
    """The three driving views "Câmera" switches between: the chase view and a higher one (each
    distance, height, look height and look-ahead) and the one over the bonnet (place and pitch);
    then `extra` and the minimap's cameras. The views leave the map layer out: a ribbon lying on
    the street would flicker with the asphalt from this low, and the icons float high above the
    roofs."""
    def follow(id_, label, view, active=None):
        distance, height, look, ahead = view
        return obj(id_, label, (0, height, -distance), active=active, components=[
            {"type": "Camera", "cullingMask": ALL_BUT_MAP, "clearFlags": "skybox"},
            {"type": "FollowCamera", "distance": distance, "height": height, "lookHeight": look, "lookAhead": ahead}])
    place, pitch = bonnet
    return obj("cameras", name, components=[
        {"type": "TrocaCam", "Camera1": ref("camera1"), "Camera2": ref("camera2"), "Camera3": ref("camera3")}], children=[
        follow("camera1", "Camera1", chase), follow("camera2", "Camera2", high, active=False),
        obj("camera3", "Camera3", place, (pitch, 0, 0), active=False, components=[
            {"type": "Camera", "fieldOfView": 70, "nearClipPlane": 0.1, "cullingMask": ALL_BUT_MAP, "clearFlags": "skybox"}]),
    ] + list(extra) + map_cameras())


def car_prefab():
    wheels = []
    for key, x, z in WHEELS:
        wheels.append(obj("fisica" + key, key + "RodaFisica", (x, WHEEL_TOP, z), components=[{
            "type": "WheelCollider", "radius": WHEEL_RADIUS, "suspensionDistance": WHEEL_REST,
            "suspensionStiffness": WHEEL_STIFFNESS}]))
    # The fourteen wheel models (tools/make_wheels.py): each place rides on its physics wheel,
    # the model in use shown on it.
    visuals = [{"id": "rodas", "prefab": "CarroRodas"}]
    places = {"FR": "rodas/df", "FL": "rodas/ef", "BR": "rodas/dt", "BL": "rodas/et"}
    materials = obj("materiais", "Materiais", children=[
        obj("pintura", "Pintura", components=[{"type": "Material", "color": "#c01818", "floats": {"_Metallic": 0.3}}]),
        obj("vidro", "Vidro", components=[{"type": "Material", "color": "#6f93ad90", "floats": {"_Metallic": 0.6, "_Glossiness": 0.92}}]),
        obj("pneu", "Pneu", components=[{"type": "Material", "color": "#181818"}]),
        obj("pele", "Pele", components=[{"type": "Material", "color": "#c89070"}]),
        obj("luz", "Luz", components=[{"type": "Material", "shader": "Unlit", "color": "#fff4c2"}]),
        obj("cromado", "Cromado", components=[{"type": "Material", "color": "#d8d8e0", "floats": {"_Metallic": 0.9}}]),
    ] + sound_materials() + [
        obj("cabeloNamorada", "CabeloNamorada", components=[{"type": "Material", "color": "#5a2a14"}]),
        obj("olhosNamorada", "OlhosNamorada", components=[{"type": "Material", "color": "#16161c", "floats": {"_Glossiness": 0.9}}]),
        obj("texBlusaNamorada", "TexBlusaNamorada", components=[{"type": "Texture", "pattern": "stripes", "colors": ["#e84a8a", "#ffffff"], "count": 8}]),
        obj("blusaNamorada", "BlusaNamorada", components=[{"type": "Material", "color": "#ffffff", "mainTexture": ref("texBlusaNamorada", "Texture")}]),
        obj("saiaNamorada", "SaiaNamorada", components=[{"type": "Material", "color": "#203a70"}]),
    ] + [obj("matCarga%d" % k, "MaterialCarga%d" % k, components=[{"type": "Material", "color": c}])
         for k, c in enumerate(["#a07040", "#3070c0", "#40a040", "#d0c040"])])
    # The chase view is high enough to see over a hitched trailer's load and aimed a few metres
    # ahead of the car, so the road it is heading for is in the picture; the bonnet view is in
    # front of the cabin: the road, not the inside of the cabin's box.
    cameras = driving_cameras("CamerasVeiculo", (7, 3.2, 1.2, 5), (11, 5, 0.8, 6), ((0, 1.45, 1.05), 4), extra=[
        # The workshop's view of the car, from behind its right side: the wheels, the paint and
        # the open boot. Shown over the driving view while the workshop's panels are open.
        obj("cameraVitrine", "CameraVitrine", (3.6, 2.1, -4.2), (15, -40, 0), active=False, components=[
            {"type": "Camera", "fieldOfView": 45, "depth": 0.5, "cullingMask": ALL_BUT_MAP, "clearFlags": "skybox"}]),
    ])

    def small(id_, name, text, anchor, size, offset, bindings=(), extra=()):
        return obj(id_, name, components=[{"type": "Text", "text": text}, rect(anchor, size, offset), *extra,
                                          {"type": "Button", "onClick": [dict(b) for b in bindings]}])
    # The car panel: a strip above the speedometer, opened by "Carro" beside "Câmera".
    strip = [("botaoFarol", "BotaoFarol", "Farol", 96, [call(ref("controles", "farol"), "ligaredesligarfarol")]),
             ("botaoPortaE", "BotaoPortaEsquerda", "Porta esq.", 112, []),
             ("botaoPortaD", "BotaoPortaDireita", "Porta dir.", 112, []),
             ("botaoPortaMalas", "BotaoPortaMalas", "Porta-malas", 116, []),
             ("botaoCapo", "BotaoCapo", "Capô", 72, [])]
    kids, x = [], 8
    for id_, name, text, w, b in strip:
        # The headlight switch shows whether they are on.
        marks = [{"type": "SelectedWhenActive", "target": ref("farois")}] if id_ == "botaoFarol" else []
        kids.append(small(id_, name, text, (0, 0), (w, 40), (x, 6), b, marks))
        x += w + 8
    assert x <= CAR_STRIP[0], "the car panel's buttons run past it"
    # The windows' slider on a second row, then the music's switch and the photo mode (the
    # town binds it).
    som, foto = CAR_STRIP[0] - 104 - 72, CAR_STRIP[0] - 104
    kids.append(obj("rotuloVidros", "RotuloVidros", components=[
        {"type": "Text", "text": "Vidros", "fontSize": 20}, rect((0, 0), (64, 30), (8, 50))]))
    kids.append(obj("sliderVidros", "SliderVidros", components=[
        {"type": "Slider", "minValue": -0.2, "maxValue": 0.2, "value": 0.2}, rect((0, 0), (som - 8 - 76, 30), (76, 50))]))
    kids.append(small("botaoSom", "BotaoSom", "Som", (0, 0), (64, 34), (som, 48), [call(ref("musica", "ObjectSwitch"), "Toggle")]))
    kids.append(small("botaoFoto", "BotaoFoto", "Foto", (0, 0), (96, 34), (foto, 48)))
    car_panel = obj("painelCarro", "PainelCarro", active=False, components=[
        rect((0.5, 1), CAR_STRIP, (0, -108), color="#101820c0"),
        {"type": "ObjectSwitch", "target": ref("painelCarro")}], children=kids)
    controls = obj("controles", "CanvasVeiculo", components=[{"type": "UiCanvas"}, {"type": "farol", "farois": ref("farois")}],
                   children=[
        *driving_controls("Velocimetro"),
        small("trocarCamera", "TrocarCamera", "Câmera", (1, 1), (120, 48), (-16, -118),
              [call(ref("cameras", "TrocaCam"), "TrocarCam", 1)]),
        small("botaoCarro", "BotaoCarro", "Carro", (1, 1), (120, 48), (-152, -118),
              [call(ref("painelCarro", "ObjectSwitch"), "Toggle")]),
        car_panel,
    ])
    root = obj("carro", "Carro", tag="Player", components=[
        {"type": "Rigidbody", "mass": 1200, "centerOfMass": [0, 0.45, 0], "angularDrag": 0.1},
        {"type": "CarController", "maxMotorTorque": 1600, "maxBrakeTorque": 1000,
         **{"visual" + key: ref(place) for key, place in places.items()}},
        {"type": "Speedometer", "car": ref("carro", "CarController"), "label": ref("velocimetro", "Text")},
        {"type": "CarBody", "carroceria": ref("lataria"), "cabine": ref("cabine"), "portas": [ref("portaE"), ref("portaD")],
         "vidros": [ref("trilhoE"), ref("trilhoD")], "frente": [ref("grade")], "portaMalas": ref("portaMalas"),
         "tampa": ref("tampa"), "somPortaMalas": ref("som"), "capo": ref("capo"), "sobreCorpo": [ref("motorista")],
         "farois": [ref("farolE"), ref("farolD")], "pintura": ref("pintura", "Material")},
        {"type": "FittedWheels", "places": [ref(places[k]) for k in ("FR", "FL", "BR", "BL")]},
    ], children=[
        box("lataria", "Lataria", (0, 0.75, 0), [1.8, 0.7, 4.2], "pintura", tag="Player"),
        box("cabine", "Cabine", (0, 1.35, -0.25), [1.6, 0.5, 2.2], "vidro", tag="Player"),
        # The grille: its own material copy takes the workshop's shine slider.
        obj("grade", "Grade", (0, 0.75, 2.13), components=[
            {"type": "MeshShape", "shape": "box", "size": [1.1, 0.28, 0.05]}, renderer("cromado"), {"type": "BrilhoMaterial"}]),
        materials,
    ] + car_body_parts() + car_boot() + wheels + visuals + [
        # The driver, in the clothes the clothes shop stored, seen through the cabin's glass.
        {"id": "motorista", "prefab": "Motorista", "transform": {"position": [-0.38, 0.5, 0.05], "scale": [0.85, 0.85, 0.85]}},
        obj("namorada", "NamoradaSentada", (0.38, -0.13, 0.05), scale=(0.85, 0.85, 0.85), active=False,
            children=figure("namorada", "pele", "cabeloNamorada", "blusaNamorada", "saiaNamorada", "olhosNamorada", "pele",
                            seated=True)),
        car_trailer(), cameras, controls])
    return {"name": "CarroCidade",
            "description": "The drivable town car, built as the car in use (CarBody): body, doors, windows and "
                           "headlights, four physics wheels by name, the wheel models with the one in use fitted, a leisure trailer with its cargo, the seated companion, three camera rigs, the minimap "
                           "cameras and the on-screen controls with the car panel.",
            "objects": [root]}


# ---- the freight truck: a truck job puts the player in it in place of the car in use
# (WorkVehicle); CarBody gives it the catalogue's "caminhao" body and handling.

TRUCK_WHEEL_RADIUS = 0.5
TRUCK_WHEEL_REST = 0.3
TRUCK_WHEEL_TOP = round(TRUCK_WHEEL_RADIUS + TRUCK_WHEEL_REST - 9.81 / (4 * WHEEL_STIFFNESS), 3)
TRUCK_WHEELS = [("FR", 1.05, 2.6), ("FL", -1.05, 2.6), ("BR", 1.05, -2.2), ("BL", -1.05, -2.2)]
# Per truck job (TRUCK_JOBS order): its load on the flat bed behind the cab, size and colour.
TRUCK_LOADS = [([2.0, 0.6, 4.4], "#8a8a84"), ([2.1, 0.9, 4.8], "#d8b040"), ([2.3, 2.3, 5.0], "#2060b0")]


def truck_prefab():
    wheels = []
    for key, x, z in TRUCK_WHEELS:
        wheels.append(obj("fisica" + key, key + "RodaFisica", (x, TRUCK_WHEEL_TOP, z), components=[{
            "type": "WheelCollider", "radius": TRUCK_WHEEL_RADIUS, "suspensionDistance": TRUCK_WHEEL_REST,
            "suspensionStiffness": WHEEL_STIFFNESS}]))
        wheels.append(obj("roda" + key, "Roda" + key, (x, TRUCK_WHEEL_TOP, z), components=[
            {"type": "MeshShape", "shape": "wheel", "radius": TRUCK_WHEEL_RADIUS, "length": 0.4}, renderer("pneu")]))
    materials = obj("materiais", "Materiais", children=[
        obj("pintura", "Pintura", components=[{"type": "Material", "color": "#e0a020", "floats": {"_Metallic": 0.2}}]),
        obj("vidro", "Vidro", components=[{"type": "Material", "color": "#203040a0"}]),
        obj("pneu", "Pneu", components=[{"type": "Material", "color": "#181818"}]),
        obj("chassi", "Chassi", components=[{"type": "Material", "color": "#303034"}]),
        obj("luz", "Luz", components=[{"type": "Material", "shader": "Unlit", "color": "#fff4c2"}]),
    ] + [obj("matCarga%d" % j, "MaterialCarga%d" % j, components=[{"type": "Material", "color": c}])
         for j, (_, c) in enumerate(TRUCK_LOADS)])
    # The job's bed and load sit behind the cab; only the job under way shows its own.
    bed_z, bed_top = -1.05, 1.35
    beds = [box("carroceria%d" % j, "Carroceria%d" % j, (0, bed_top - 0.15, bed_z), [2.4, 0.3, 5.2], "chassi",
                collider=False, active=False) for j in range(len(TRUCK_LOADS))]
    loads = [box("carga%d" % j, "CargaCaminhao%d" % j, (0, bed_top + size[1] / 2, bed_z), size, "matCarga%d" % j,
                 collider=False, active=False) for j, (size, _) in enumerate(TRUCK_LOADS)]
    cameras = driving_cameras("CamerasCaminhao", (12, 5, 2, 6), (17, 8, 1.5, 8), ((0, 2.9, 3.7), 6))
    controls = obj("controles", "CanvasCaminhao", components=[{"type": "UiCanvas"}], children=[
        *driving_controls("VelocimetroCaminhao"),
        obj("trocarCamera", "TrocarCamera", components=[
            {"type": "Text", "text": "Câmera"}, rect((1, 1), (120, 48), (-16, -118)),
            {"type": "Button", "onClick": [call(ref("cameras", "TrocaCam"), "TrocarCam", 1)]}]),
    ])
    root = obj("caminhao", "CaminhaoFrete", tag="Player", components=[
        {"type": "Rigidbody", "mass": 7000, "centerOfMass": [0, 0.8, 0.3], "angularDrag": 0.2},
        {"type": "CarController", "maxMotorTorque": 12000, "maxBrakeTorque": 9000, "maxSpeedKmh": 95,
         "maxReverseKmh": 20, "highSpeedSteerAngle": 6, "fuelCapacity": 300, "fuelAmount": 300, "fuelConsumption": 0.06,
         **{"visual" + key: ref("roda" + key) for key, _, _ in TRUCK_WHEELS}},
        {"type": "Speedometer", "car": ref("caminhao", "CarController"), "label": ref("velocimetro", "Text")},
        {"type": "CarBody", "veiculo": "caminhao", "carroceria": ref("chassiCaminhao"), "cabine": ref("cabineCaminhao"),
         "farois": [ref("farolE"), ref("farolD")], "pintura": ref("pintura", "Material")},
    ], children=[
        box("chassiCaminhao", "Chassi", (0, 0.95, 0), [2.0, 0.45, 7.4], "chassi", tag="Player"),
        box("cabineCaminhao", "Cabine", (0, 1.95, 2.7), [2.3, 1.5, 1.9], "pintura", tag="Player"),
        box("paraBrisa", "ParaBrisa", (0, 2.2, 3.66), [2.1, 0.8, 0.04], "vidro", collider=False),
        materials,
        obj("farolE", "FarolE", (-0.7, 1.1, 3.71), components=[{"type": "MeshShape", "shape": "sphere", "radius": 0.16}, renderer("luz")]),
        obj("farolD", "FarolD", (0.7, 1.1, 3.71), components=[{"type": "MeshShape", "shape": "sphere", "radius": 0.16}, renderer("luz")]),
        # The truck's radio: the freight job puts it away while a load is carried (SOMS).
        obj("som", "SomCaminhao", components=[
            {"type": "AudioSource", "clip": "bassTrack", "loop": True, "playOnAwake": True, "volume": 0.6}]),
        # The driver, in the clothes the clothes shop stored, behind the windscreen.
        {"id": "motorista", "prefab": "Motorista", "transform": {"position": [-0.5, 1.2, 2.75]}},
    ] + wheels + beds + loads + [cameras, controls])
    return {"name": "CaminhaoCidade",
            "description": "The freight truck a truck job puts the player in (WorkVehicle), built as the catalogue's work "
                           "vehicle \"caminhao\" (CarBody): chassis, cab, four physics wheels, each job's bed and load, "
                           "its radio, the driver in the stored clothes, three camera rigs, the minimap cameras and its "
                           "on-screen pedals.",
            "objects": [root]}


# The driving screen's own buttons are a fingertip tall (9 mm) on an 800 x 600 desktop screen,
# whose scale is the smallest they are drawn at.
FINGER = 48
CAR_STRIP = (560, 86)   # the car panel, above the speedometer
CAR_BUTTONS_TOP = 118 + 48 + 6  # from the bottom: "Carro" and "Câmera", and a gap over them
GPS_GROUP_HEIGHT = 146


# ---------------------------------------------------------------------------------------------
# The town: a 4 x 4 grid of 60 m blocks between 12 m streets

STREETS = [-144, -72, 0, 72, 144]       # centre lines, both ways
BLOCKS = [-108, -36, 36, 108]           # block centres, both ways
HALF_TOWN = 150
STREET_WIDTH = 12
LANE = 3                                 # a spot's distance from the centre line, on the right

# The town has one car, c0, built at run time as the car in use from config/carros.json; the
# per-car lists of the town's components name it once for every car of the catalogue.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "config", "carros.json"), encoding="utf-8") as _f:
    CARS = [0] * len(json.load(_f)["carros"])
START = (0, 0, -136)                     # on street x = 0, heading north

# Five delivery jobs: pick-up and delivery spots (on a street, heading along it), place names
# and freight values.
JOBS = [
    (("Porto de Areia", "x", -144, -108), ("Construtora Horizonte", "x", 72, 108), 1200),
    (("Fazenda Boa Vista", "z", -144, 108), ("Mercado Central", "z", 0, -36), 900),
    (("Fábrica de Móveis", "x", 144, -36), ("Loja Casa Bela", "z", 144, -36), 1500),
    (("Depósito de Bebidas", "z", 72, -108), ("Bar do Zé", "x", 144, 108), 700),
    (("Serraria São Jorge", "x", -72, 108), ("Marcenaria Avenida", "z", -72, 36), 1100),
]
TRUCK_JOBS = [
    (("Pedreira Serra Azul", "x", -144, 36), ("Obra do Viaduto", "z", 144, 108), "Brita", 2200),
    (("Cooperativa Agrícola", "z", -144, -36), ("Supermercado Bom Preço", "x", 72, -36), "Grãos", 1800),
    (("Porto Seco", "x", 144, 36), ("Centro de Distribuição", "z", 72, -36), "Contêiner", 2600),
]


def street_spot(axis, line, along):
    """A spot on the right-hand lane of a street, heading along it (north or east)."""
    if axis == "x":   # a street running north along x = line
        return (line + LANE, 0, along), (0, 0, 0)
    return (along, 0, line - LANE), (0, 90, 0)


def waypoint_graph():
    """Waypoints on the street centre lines: every crossing and every block's midpoint."""
    points = {}
    for x in STREETS:
        for z in STREETS:
            points[(x, z)] = len(points)
    for line in STREETS:
        for mid in BLOCKS:
            points[(line, mid)] = len(points)
            points[(mid, line)] = len(points)
    order = sorted(points, key=lambda p: points[p])
    neighbours = {p: [] for p in order}
    coords = sorted(set(STREETS + BLOCKS))
    for line in STREETS:
        for a, b in zip(coords, coords[1:]):
            for p, q in (((line, a), (line, b)), ((a, line), (b, line))):
                neighbours[p].append(q)
                neighbours[q].append(p)
    return order, {p: [points[q] for q in neighbours[p]] for p in order}


def figure(key, skin, hair, top, bottom, eyes, shoes, seated=False):
    """A person of the game's rounded parts (src/platform/vehicle/models/PersonShapes.hpp), feet
    on the object's origin, facing +z: head with eyes and hair, torso, arms, hips, legs. Seated,
    the thighs go forward and the shins hang from the knees."""
    def part(name, model, material, position, rotation=None, children=None):
        return obj(key + name, None, position, rotation, components=[
            {"type": "MeshShape", "shape": "model", "model": model}, renderer(material)], children=children)
    head = part("Cabeca", "pessoa/cabeca:0.120", skin, (0, 1.58, 0), children=[
        part("Cabelo", "pessoa/cabelo:0.120", hair, (0, 0, 0)),
        obj(key + "OlhoE", None, (-0.042, 0.02, 0.104), components=[{"type": "MeshShape", "shape": "model", "model": "pessoa/olho:0.017"}, renderer(eyes)]),
        obj(key + "OlhoD", None, (0.042, 0.02, 0.104), components=[{"type": "MeshShape", "shape": "model", "model": "pessoa/olho:0.017"}, renderer(eyes)])])
    kids = [head, part("Tronco", "pessoa/tronco:0.400,0.520,0.230", top, (0, 1.2, 0))]
    for side in (-1, 1):
        s_ = "E" if side < 0 else "D"
        kids.append(part("Braco" + s_, "pessoa/membro:0.055,0.560", top if seated else skin, (side * 0.25, 1.16, 0), (0, 0, side * 6)))
        if seated:
            kids.append(part("Coxa" + s_, "pessoa/membro:0.075,0.440", bottom, (side * 0.1, 0.86, 0.2), (90, 0, 0)))
            kids.append(part("Canela" + s_, "pessoa/membro:0.06,0.440", skin, (side * 0.1, 0.64, 0.42)))
        else:
            kids.append(part("Perna" + s_, "pessoa/membro:0.07,0.800", skin, (side * 0.1, 0.48, 0)))
            kids.append(part("Sapato" + s_, "pessoa/sapato:0.110,0.080,0.240", shoes, (side * 0.1, 0.04, 0.04)))
    kids.append(part("Quadril", "pessoa/quadril:0.390,0.260,0.240", bottom, (0, 0.86, 0)))
    return kids


def materials():
    colour = lambda id_, c, **extra: obj(id_, None, components=[{"type": "Material", "color": c, **extra}])
    kids = town_textures() + [
        textured("matGrama", "texGrama", 6), textured("matAsfalto", "texAsfalto", 8), textured("matCalcada", "texCalcada", 2),
        colour("matMeioFio", "#d8d4c8"),
        obj("texFaixa", None, components=[{"type": "Texture", "pattern": "stripes", "colors": ["#f0f0f0", "#3a3a3e"],
                                             "count": 30, "axis": "y"}]),
        obj("matFaixa", None, components=[{"type": "Material", "color": "#ffffff", "mainTexture": ref("texFaixa", "Texture")}]),
        colour("matBordo", "#e8e8e8"),
        colour("matMarcador", "#ffd02060"), colour("matEntrega", "#20ff6060"),
        # The route ribbon: unlit and a colour nothing else in the town has, so it reads at a glance.
        colour("matRota", ROUTE_COLOUR, shader="Unlit"),
        colour("matBomba", "#d02020"), colour("matCobertura", "#f0f0f0"), colour("matArvore", "#2f6b2a"),
        colour("matTronco", "#6b4a2a"), colour("matPessoa", "#e07050"), colour("matPele", "#c89070"), colour("matPlaca", "#204080"),
        # People: hair, eyes, shoes, and clothes printed on them.
        colour("matCabelo", "#2a1a10"), colour("matOlhos", "#16161c", floats={"_Glossiness": 0.9}), colour("matSapato", "#2a2a30"),
        obj("texBlusa", None, components=[{"type": "Texture", "pattern": "stripes", "colors": ["#e07050", "#f4efe6"], "count": 8}]),
        obj("matBlusa", None, components=[{"type": "Material", "color": "#ffffff", "mainTexture": ref("texBlusa", "Texture")}]),
        obj("texSaia", None, components=[{"type": "Texture", "pattern": "checks", "colors": ["#2a4a8a", "#1a2a50"], "count": 6}]),
        obj("matSaia", None, components=[{"type": "Material", "color": "#ffffff", "mainTexture": ref("texSaia", "Texture")}]),
        colour("matCaminhao", "#e0a020"), colour("matOficina", "#606878"), colour("matTelhado", "#4a4a52"),
        colour("matAreia", "#e8d8a0"), colour("matMar", "#2a70b0"), colour("matCabine", "#c8c040"),
        colour("matIconeJogador", "#ffe030", shader="Unlit"), colour("matIconeLugar", "#ff5030", shader="Unlit"),
    ]
    kids += [colour("matPredio%d" % i, c) for i, c in enumerate(BUILDING_COLOURS)]
    kids += [textured("matFachada%d" % i, "texFachada%d" % i, f["bay"], f["floor"]) for i, f in enumerate(FACADES)]
    kids += [textured("matVitrine%d" % i, "texVitrine%d" % i, SHOP_BAY, SHOP_HEIGHT) for i in range(len(SHOPS))]
    kids += [textured("matToldo%d%s" % (i, axis), "texToldo%d%s" % (i, axis), 1.2) for i in range(len(AWNINGS)) for axis in "xy"]
    kids += [textured("matTelhas", "texTelhas", 1.0), colour("matLaje", "#6a6a70"), colour("matCaixaDagua", "#3a6fb0"),
             colour("matPoste", "#5a5e66"), colour("matLuminaria", "#fff2c0", shader="Unlit"),
             colour("matPare", "#c81e1e"), colour("matPareBorda", "#f4f4f4"),
             textured("matFaixaPedestreX", "texFaixaPedestreX", 0), textured("matFaixaPedestreZ", "texFaixaPedestreZ", 0)]
    kids += [colour("matCopa%d" % i, c) for i, c in enumerate(CROWN_COLOURS)]
    kids += [colour("matMarco%d" % i, c) for i, c in enumerate(LANDMARK_COLOURS)]
    return obj("materiais", "MateriaisCidade", children=kids)


# The look of the town: textures made at load from these descriptions (no image files), laid in
# metres over the faces they cover ("_TileSize" across, "_TileHeight" up a wall).
# Facades: a wall colour, the glass, the frame; a bay's width and a floor's height in metres.
FACADES = [
    {"colors": ["#d9cdb4", "#3b4a5c", "#8c8172"], "panes": 1, "bay": 3, "floor": 3.0},    # cream flats
    {"colors": ["#c98a6c", "#34414f", "#f0e8dc"], "panes": 1, "bay": 3, "floor": 3.0},    # terracotta flats
    {"colors": ["#9fb4a4", "#2f3d49", "#eef0ea"], "panes": 2, "bay": 3, "floor": 3.0},    # sage flats
    {"colors": ["#e8e2d2", "#41596e", "#b8a890"], "panes": 2, "bay": 3, "floor": 3.2},    # white house
    {"colors": ["#f2c96b", "#3b4652", "#ffffff"], "panes": 1, "bay": 3, "floor": 3.2},    # yellow house
    {"colors": ["#7f8e9c", "#5d86ac", "#5a626c"], "panes": 2, "bay": 3, "floor": 3.5},    # blue glass tower
    {"colors": ["#a6a39c", "#3d5a70", "#6c6a66"], "panes": 2, "bay": 3, "floor": 3.5},    # grey office
]
# The kinds of building a plain lot gets, each with the facades it may wear and its floors.
BUILDING_KINDS = {"predio": ([0, 1, 2], (4, 7)), "sobrado": ([3, 4, 1], (2, 3)), "torre": ([5, 6], (7, 10))}
SHOPS = [["#2f5fa8", "#8fb0c8", "#3a3a40"], ["#c23b2e", "#a8c0cc", "#40362e"], ["#2e8a4e", "#9cb8c4", "#333a36"],
         ["#e0a020", "#a0bccc", "#3c3c3c"]]
SHOP_BAY, SHOP_HEIGHT = 6, 4
AWNINGS = [["#f4f0e6", "#c8302c"], ["#f4f0e6", "#2a6cb0"], ["#f4f0e6", "#2e8a4e"]]
CROWN_COLOURS = ["#3f7f34", "#4d8f3a", "#356b2e"]


def town_textures():
    tex = lambda id_, **d: obj(id_, None, components=[{"type": "Texture", **d}])
    out = [tex("texGrama", pattern="noise", colors=["#3f7a30", "#5a9440", "#6ea048"], count=4, width=128, height=128),
           tex("texAsfalto", pattern="noise", colors=["#34353a", "#45464b", "#3c3d42"], count=6, width=128, height=128),
           tex("texCalcada", pattern="tiles", colors=["#c4c0b6", "#8e8a82"], count=4, width=128, height=128),
           tex("texTelhas", pattern="tiles", colors=["#b5553a", "#7a3424"], count=3, width=64, height=64),
           # Zebra crossings: bars along the street, across its width.
           tex("texFaixaPedestreX", pattern="stripes", colors=["#f0f0ea", "#3c3d42"], count=12, axis="x"),
           tex("texFaixaPedestreZ", pattern="stripes", colors=["#f0f0ea", "#3c3d42"], count=12, axis="y")]
    out += [tex("texFachada%d" % i, pattern="windows", colors=f["colors"], count=f["panes"], width=64, height=64)
            for i, f in enumerate(FACADES)]
    out += [tex("texVitrine%d" % i, pattern="shopfront", colors=c, width=128, height=96) for i, c in enumerate(SHOPS)]
    out += [tex("texToldo%d%s" % (i, axis), pattern="stripes", colors=c, count=2, axis=axis, width=32, height=32)
            for i, c in enumerate(AWNINGS) for axis in "xy"]
    return out


def textured(id_, texture, tile, tile_height=None):
    floats = {"_TileSize": tile, "_Glossiness": 0.15} if tile else {"_Glossiness": 0.2}
    if tile and tile_height:
        floats["_TileHeight"] = tile_height
    m = {"type": "Material", "color": "#ffffff", "mainTexture": ref(texture, "Texture")}
    if floats:
        m["floats"] = floats
    return obj(id_, None, components=[m])


ROUTE_COLOUR = "#ff30e0"
BUILDING_COLOURS = ["#c8b89a", "#8a9aa8", "#b07060", "#d8d0c0", "#708070", "#a0a0b8", "#c09050", "#686878"]
LANDMARK_COLOURS = ["#e04040", "#3080e0", "#30b060", "#f0a020", "#9050c0", "#20b0b0"]


def streets():
    kids = [obj("chao", "Chao", (0, 0, 0), components=[
        {"type": "MeshShape", "shape": "plane", "size": [2 * HALF_TOWN + 60, 1, 2 * HALF_TOWN + 60]},
        renderer("matGrama"),
        # A triangle mesh: rays against a box this wide come back millimetres off.
        {"type": "MeshCollider"}])]
    # The town's wall along the ground's edge: nobody drives off the world.
    edge, span = HALF_TOWN + 29.5, 2 * HALF_TOWN + 60
    for key, name, pos, size in (("N", "Norte", (0, 1.5, edge), [span, 3, 1]), ("S", "Sul", (0, 1.5, -edge), [span, 3, 1]),
                                 ("L", "Leste", (edge, 1.5, 0), [1, 3, span]), ("O", "Oeste", (-edge, 1.5, 0), [1, 3, span])):
        kids.append(box("muro" + key, "Muro" + name, pos, size, "matCalcada"))
    length = 2 * HALF_TOWN
    edge = STREET_WIDTH / 2 - 0.4
    for i, line in enumerate(STREETS):
        kids.append(plane("ruaNS%d" % i, "RuaNorteSul%d" % i, (line, 0.02, 0), STREET_WIDTH, length, "matAsfalto"))
        kids.append(plane("ruaLO%d" % i, "RuaLesteOeste%d" % i, (0, 0.02, line), length, STREET_WIDTH, "matAsfalto"))
        kids.append(plane("faixaNS%d" % i, "FaixaNorteSul%d" % i, (line, 0.03, 0), 0.25, length, "matFaixa"))
        kids.append(plane("faixaLO%d" % i, "FaixaLesteOeste%d" % i, (0, 0.03, line), length, 0.25, "matFaixa"))
        # Solid edge lines, one each side.
        for side, d in (("A", -edge), ("B", edge)):
            kids.append(plane("bordoNS%d%s" % (i, side), "BordoNorteSul%d%s" % (i, side), (line + d, 0.03, 0), 0.18, length,
                              "matBordo"))
            kids.append(plane("bordoLO%d%s" % (i, side), "BordoLesteOeste%d%s" % (i, side), (0, 0.03, line + d), length, 0.18,
                              "matBordo"))
    # Zebra crossings on every street that leads into a crossing, a few metres before it.
    n = 0
    for x in STREETS:
        for z in STREETS:
            for dx, dz in ((0, 1), (0, -1), (1, 0), (-1, 0)):
                if abs(x + dx * 72) > HALF_TOWN or abs(z + dz * 72) > HALF_TOWN:
                    continue
                at = STREET_WIDTH / 2 + 2.5
                if dx == 0:
                    kids.append(plane("zebra%d" % n, "FaixaPedestre%d" % n, (x, 0.035, z + dz * at), STREET_WIDTH - 1.6, 3,
                                      "matFaixaPedestreX"))
                else:
                    kids.append(plane("zebra%d" % n, "FaixaPedestre%d" % n, (x + dx * at, 0.035, z), 3, STREET_WIDTH - 1.6,
                                      "matFaixaPedestreZ"))
                n += 1
    return obj("ruas", "Ruas", children=kids)


SPECIAL_BLOCKS = {(1, 1): "posto", (2, 1): "praca", (2, 2): "oficina"}
SLOTS = [(-15, -15), (15, -15), (-15, 15), (15, 15)]


def landmarks():
    """Every place a job, the tow or the taxi names, with the street spot it is reached at:
    (name, spot, the side of the street its building stands on as a unit vector)."""
    places = []
    for pick, drop, _ in JOBS:
        places += [pick, drop]
    for pick, drop, _, _ in TRUCK_JOBS:
        places += [pick, drop]
    out = []
    for name, axis, line, along in places:
        pos, _ = street_spot(axis, line, along)
        if axis == "x":
            side = (1, 0) if line + 36 <= BLOCKS[-1] else (-1, 0)
        else:
            side = (0, -1) if line - 36 >= BLOCKS[0] else (0, 1)
        out.append((name, pos, side))
    # The office, the truck depot and the town centre, beside the street spots they are reached at.
    out += [("Central de Fretes", (START[0] + LANE, 0, START[2] + 14), (-1, 0)), ("Transportadora", DEPOT, (0, 1)),
            ("Centro", (0 + LANE, 0, 20), (-1, 0))]
    return out


def landmark_slots():
    """The building slot each landmark takes: the generic building nearest its spot, on its side."""
    taken = {}
    for n, (name, pos, side) in enumerate(landmarks()):
        best = None
        for i, bx in enumerate(BLOCKS):
            for j, bz in enumerate(BLOCKS):
                if (i, j) in SPECIAL_BLOCKS:
                    continue
                for k, (dx, dz) in enumerate(SLOTS):
                    x, z = bx + dx, bz + dz
                    if (x - pos[0]) * side[0] + (z - pos[2]) * side[1] <= 0 or (i, j, k) in taken:
                        continue
                    d = (x - pos[0]) ** 2 + (z - pos[2]) ** 2
                    if best is None or d < best[0]:
                        best = (d, (i, j, k))
        taken[best[1]] = (n, name, pos, side)
    return taken


def buildings():
    kids = []
    n = 0
    marks = landmark_slots()
    for i, bx in enumerate(BLOCKS):
        for j, bz in enumerate(BLOCKS):
            kids.append(plane("calcada%d_%d" % (i, j), "Calcada%d_%d" % (i, j), (bx, 0.01, bz), 60, 60, "matCalcada"))
            kids += kerbs(i, j, bx, bz)
            if (i, j) in SPECIAL_BLOCKS:
                continue
            for k, (dx, dz) in enumerate(SLOTS):
                x, z = bx + dx, bz + dz
                if (i, j, k) in marks:
                    kids += landmark_building(*marks[(i, j, k)], x, z)
                    continue
                kids += building(n, (i, j, k), x, z, (1 if dx > 0 else -1, 1 if dz > 0 else -1))
                n += 1
    return obj("quarteiroes", "Quarteiroes", children=kids)


def kerbs(i, j, bx, bz):
    """The kerb round a block's pavement: a low light stone edge where the asphalt starts."""
    half = 30 - 0.15
    return [box("meioFio%d_%d%s" % (i, j, side), "MeioFio%d_%d%s" % (i, j, side), (bx + ox, 0.08, bz + oz), size,
                "matMeioFio", collider=False)
            for side, (ox, oz), size in (("N", (0, half), [60, 0.16, 0.3]), ("S", (0, -half), [60, 0.16, 0.3]),
                                         ("L", (half, 0), [0.3, 0.16, 59.4]), ("O", (-half, 0), [0.3, 0.16, 59.4]))]


def pick(seed, options):
    """The same choice every run, but not the same one next door."""
    return options[(seed * 2654435761 >> 7) % len(options)]


def building(n, slot, x, z, out):
    """A plain lot's building: a block of flats, a town house with a tiled roof or an office
    tower, its facade's windows laid in metres, shop fronts with awnings on its two street
    sides, and what stands on its roof."""
    i, j, k = slot
    seed = i * 131 + j * 37 + k * 11 + 5
    kind = pick(seed, ["predio", "sobrado", "predio", "torre", "sobrado", "predio"])
    facades, (fewest, most) = BUILDING_KINDS[kind]
    facade = pick(seed + 1, facades)
    f = FACADES[facade]
    floors = fewest + (seed // 3) % (most - fewest + 1)
    height = round(floors * f["floor"], 2)
    # Whole bays across both sides, so a window is never cut at a corner.
    width = f["bay"] * pick(seed + 2, [6, 7, 8])
    depth = f["bay"] * pick(seed + 3, [5, 6, 7])
    key = "predio%d" % n
    name = "Predio%d_%d_%d" % slot
    kids = [box(key, name, (x, height / 2, z), [width, height, depth], "matFachada%d" % facade)]
    if kind == "sobrado":
        # A pitched roof: a box turned 45 degrees under a parent squashed to half its height.
        side = (depth + 0.8) / 2 ** 0.5
        kids.append(obj("telhado%d" % n, "Telhado" + name[6:], (x, height, z), scale=(1, 0.55, 1), children=[
            box("telhas%d" % n, "Telhas" + name[6:], (0, 0, 0), [width + 0.8, side, side], "matTelhas", collider=False,
                rotation=(45, 0, 0))]))
    else:
        kids.append(box("telhado%d" % n, "Telhado" + name[6:], (x, height + 0.25, z), [width + 0.3, 0.5, depth + 0.3],
                        "matLaje", collider=False))
        # On the roof: the lift's housing, and the water tank every Brazilian roof has.
        rx, rz = (width / 4) * (1 if seed % 2 else -1), (depth / 4) * (1 if seed % 3 else -1)
        kids.append(box("casaMaquinas%d" % n, "CasaMaquinas" + name[6:], (x - rx, height + 1.9, z - rz), [4, 2.8, 4],
                        "matLaje", collider=False))
        kids.append(obj("caixaDagua%d" % n, "CaixaDagua" + name[6:], (x + rx, height + 1.4, z + rz), components=[
            {"type": "MeshShape", "shape": "cylinder", "radius": 1.3, "length": 1.8}, renderer("matCaixaDagua")]))
    if kind != "torre":
        # Shops on the ground floor of both street sides, under striped awnings.
        shop, awning = pick(seed + 4, range(len(SHOPS))), pick(seed + 5, range(len(AWNINGS)))
        for axis, along, across in (("x", depth, width), ("z", width, depth)):
            length = SHOP_BAY * int((along - 2) // SHOP_BAY)
            face = across / 2 + 0.25
            if axis == "x":
                centre, size, tent = (x + out[0] * face, SHOP_HEIGHT / 2, z), [0.5, SHOP_HEIGHT, length], [1.6, 0.12, length]
                tent_at = (x + out[0] * (face + 0.8), SHOP_HEIGHT + 0.2, z)
            else:
                centre, size, tent = (x, SHOP_HEIGHT / 2, z + out[1] * face), [length, SHOP_HEIGHT, 0.5], [length, 0.12, 1.6]
                tent_at = (x, SHOP_HEIGHT + 0.2, z + out[1] * (face + 0.8))
            kids.append(box("loja%d%s" % (n, axis), "Loja%s%s" % (name[6:], axis.upper()), centre, size, "matVitrine%d" % shop,
                            collider=False))
            kids.append(box("toldo%d%s" % (n, axis), "Toldo%s%s" % (name[6:], axis.upper()), tent_at, tent,
                            "matToldo%d%s" % (awning, "y" if axis == "x" else "x"), collider=False))
    return kids


def photo_mode():
    """The photo mode the car panel's "Foto" opens: a screen of its own (an exclusive canvas: the
    driving screen's widgets are neither drawn nor pressed under it) with a few buttons, hidden
    for the frame a picture is taken of; the driving cameras go and a camera of its own circles
    the car in use. The ad banner stays hidden, as everywhere in town."""
    photo = ref("modoFoto", "ModoFoto")
    buttons = [
        small_button("botaoTirarFoto", "BotaoTirarFoto", "Tirar foto", (0.5, 1), (200, FINGER + 8), (0, -24),
                     [call(photo, "TirarFoto")]),
        small_button("botaoFecharFoto", "BotaoFecharFoto", "Fechar", (0, 0), (140, FINGER), (16, 16), [call(photo, "Sair")]),
        small_button("botaoAproximarFoto", "BotaoAproximarFoto", "+", (1, 0.5), (FINGER + 16, FINGER + 16), (-16, -40),
                     [call(photo, "Aproximar")]),
        small_button("botaoAfastarFoto", "BotaoAfastarFoto", "-", (1, 0.5), (FINGER + 16, FINGER + 16), (-16, 40),
                     [call(photo, "Afastar")]),
        obj("dicaFoto", "DicaFoto", components=[{"type": "Text", "text": "Arraste para girar a câmera", "fontSize": 20},
                                                rect((0.5, 0), (420, 30), (0, 16))]),
        obj("avisoFoto", "AvisoFoto", components=[{"type": "Text", "text": "", "fontSize": 20, "color": "#ffe08a"},
                                                  rect((0.5, 1), (900, 30), (0, -24 - FINGER - 16))]),
    ]
    return obj("modoFoto", "ModoFoto", components=[{
        "type": "ModoFoto", "camera": ref("cameraFoto"), "tela": ref("canvasFoto"), "painel": ref("botoesFoto"),
        "aviso": ref("avisoFoto", "Text"), "esconder": [ref("c0/cameras")]}], children=[
        obj("cameraFoto", "CameraFoto", (0, 3, -8), active=False, components=[
            {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.1, "depth": 3, "cullingMask": ALL_BUT_MAP,
             "clearFlags": "skybox"}]),
        obj("canvasFoto", "CanvasFoto", active=False, components=[{"type": "UiCanvas", "exclusive": True}], children=[
            obj("botoesFoto", "BotoesFoto", children=buttons)])])


def small_button(id_, name, text, anchor, size, offset, bindings=()):
    pressed = {"type": "Button", "onClick": [dict(b) for b in bindings]}
    if text == "Fechar":
        pressed["role"] = "close"  # a panel's way out: the pad's B presses it
    return obj(id_, name, components=[{"type": "Text", "text": text}, rect(anchor, size, offset), pressed])


def street_furniture():
    """Along every street: lamp posts leaning over the road, trees with a trunk and a crown on
    the pavements, and stop signs where the east-west streets meet a crossing. Nothing stands
    on the blocks of the fuel station, the park and the workshop, nor where a place's sign or
    spot is; none of it is solid."""
    busy = [pos for _, pos, _ in landmarks()] + [pos for _, pos in TOW_PLACES] + [OFFICE, DEPOT, TOLL, BEACH, PUMP,
                                                                                   WORKSHOP_DOOR, SERVICES_SPOT]
    specials = [(BLOCKS[i], BLOCKS[j]) for i, j in SPECIAL_BLOCKS]

    def free(x, z):
        if any(abs(x - bx) <= 31 and abs(z - bz) <= 31 for bx, bz in specials):
            return False
        return all((x - p[0]) ** 2 + (z - p[2]) ** 2 > 8 ** 2 for p in busy)

    lights, trees, signs = [], [], []
    for axis in "xz":
        for line in STREETS:
            for a, b in zip(STREETS, STREETS[1:]):
                for offset, side, what in ((12, 1, "luz"), (60, -1, "luz"), (24, 1, "arvore"), (24, -1, "arvore"),
                                           (48, 1, "arvore"), (48, -1, "arvore")):
                    along = a + offset
                    across = line + side * (STREET_WIDTH / 2 + 0.9)
                    x, z = (across, along) if axis == "x" else (along, across)
                    if not free(x, z):
                        continue
                    if what == "luz":
                        lights.append((x, z, (-side, 0) if axis == "x" else (0, -side)))
                    else:
                        trees.append((x, z))
    kids = []
    for n, (x, z, (ox, oz)) in enumerate(lights):
        # A pole, an arm reaching over the kerb and the lamp at its end.
        kids.append(obj("poste%d" % n, "Poste%d" % n, (x, 0, z), children=[
            obj("posteHaste%d" % n, "PosteHaste%d" % n, (0, 3.6, 0), components=[
                {"type": "MeshShape", "shape": "cylinder", "radius": 0.09, "length": 7.2}, renderer("matPoste")]),
            box("posteBraco%d" % n, "PosteBraco%d" % n, (ox * 0.9, 7.1, oz * 0.9), [abs(ox) * 1.8 + 0.1, 0.1, abs(oz) * 1.8 + 0.1],
                "matPoste", collider=False),
            box("posteLampada%d" % n, "PosteLampada%d" % n, (ox * 1.7, 7.0, oz * 1.7), [0.5 if ox else 0.3, 0.14, 0.3 if ox else 0.5],
                "matLuminaria", collider=False)]))
    for n, (x, z) in enumerate(trees):
        h = 2.2 + (n * 7 % 5) * 0.3
        r = 1.5 + (n * 3 % 4) * 0.2
        kids.append(obj("arvoreRua%d" % n, "ArvoreRua%d" % n, (x, 0, z), children=[
            obj("arvoreTronco%d" % n, "ArvoreTronco%d" % n, (0, h / 2, 0), components=[
                {"type": "MeshShape", "shape": "cylinder", "radius": 0.16, "length": h}, renderer("matTronco")]),
            obj("arvoreCopa%d" % n, "ArvoreCopa%d" % n, (0, h + r * 0.7, 0), scale=(1, 0.85, 1), components=[
                {"type": "MeshShape", "shape": "sphere", "radius": r}, renderer("matCopa%d" % (n % len(CROWN_COLOURS)))])]))
    n = 0
    for x in STREETS:
        for z in STREETS:
            for dx in (1, -1):
                if abs(x + dx * 72) > HALF_TOWN:
                    continue
                # On the right of a car driving towards the crossing, just before the zebra.
                sx, sz = x + dx * (STREET_WIDTH / 2 + 4.5), z - dx * (STREET_WIDTH / 2 + 0.9)
                if not free(sx, sz):
                    continue
                kids.append(obj("pare%d" % n, "Pare%d" % n, (sx, 0, sz), (0, 90 * dx, 0), children=[
                    obj("pareHaste%d" % n, "PareHaste%d" % n, (0, 1.2, 0), components=[
                        {"type": "MeshShape", "shape": "cylinder", "radius": 0.05, "length": 2.4}, renderer("matPoste")]),
                    obj("pareBorda%d" % n, "PareBorda%d" % n, (0, 2.5, -0.04), (90, 0, 0), components=[
                        {"type": "MeshShape", "shape": "cylinder", "radius": 0.42, "length": 0.03}, renderer("matPareBorda")]),
                    obj("pareDisco%d" % n, "PareDisco%d" % n, (0, 2.5, -0.06), (90, 0, 0), components=[
                        {"type": "MeshShape", "shape": "cylinder", "radius": 0.36, "length": 0.03}, renderer("matPare")])]))
                n += 1
    return obj("mobiliarioUrbano", "MobiliarioUrbano", children=kids)


def landmark_building(n, name, spot, side, x, z):
    """A place a job names: a low, wide building in a bright colour with a white band and its
    name on a sign over the street."""
    key = "marco%d" % n
    colour = "matMarco%d" % (n % len(LANDMARK_COLOURS))
    h = 30 if name == "Centro" else 6 + (n % 3) * 2
    return [
        box(key, "Marco" + name.replace(" ", ""), (x, h / 2, z), [22, h, 22], colour),
        box(key + "Faixa", "Faixa" + name.replace(" ", ""), (x, h - 1, z), [22.4, 0.8, 22.4], "matCobertura", collider=False),
        sign("placa" + key, "Placa" + name.replace(" ", ""), name,
             (spot[0] + side[0] * 7 - side[1] * 0, 3.2, spot[2] + side[1] * 7), big=True),
    ]


def sign(id_, name, text, position, rotation=(0, 0, 0), big=False):
    # The board stands on a post beside the street; the text is drawn facing the camera.
    return obj(id_, name, position, rotation=rotation, components=[
        {"type": "MeshShape", "shape": "box", "size": [4.4 if big else 4, 1.4 if big else 1.2, 0.2]}, renderer("matPlaca"),
        {"type": "TextMesh", "text": text, "characterSize": 0.7 if big else 0.5}], children=[
        box(id_ + "Poste", name + "Poste", (0, -position[1] / 2 - 0.3, 0), [0.15, position[1] - 0.6, 0.15], "matTelhado",
            collider=False)])


def map_icon(id_, name, position, text, material="matIconeLugar", size=8):
    """A marker high over a place, on the map layer (the minimap's overlay draws it): a board
    with the place's name, which BillBoardIcones keeps facing the map camera from above."""
    o = box(id_, name, (position[0], 40, position[2]), [size, size, 0.4], material, collider=False)
    o["components"].append({"type": "TextMesh", "text": text, "characterSize": 11})
    o["layer"] = MAP_LAYER
    return o


def scene():
    order, links = waypoint_graph()
    objects = [obj("data", "DATA", tag="DATA", components=[{"type": "DataGame"}]),
               obj("menu", "Menu", components=[{"type": "Menu"}]),
               # The town's own ad manager: the workshop's videos and the interstitial on the way
               # out. The banner it asks for never shows while driving: the toolbar and the
               # minimap need the top edge.
               obj("ads", "Anuncios", components=[
                   {"type": "AdmobAds"},
                   {"type": "SceneStart", "onStart": [call(ref("ads", "AdmobAds"), "HideBanner")]}]),
               materials(), streets(), buildings(), street_furniture()]

    # The car in use: the chooser comes before the car, which starts hidden and takes the body,
    # paint and handling of the car chosen in the garage (CarBody) when it wakes.
    objects.append(obj("carroEmUso", "CarroEmUso", components=[{
        "type": "CarInUse", "cars": [ref("c0")], "cameras": [ref("c0/cameras")], "controls": [ref("c0/controles")],
        "perCar": [ref("lojaSomCarro%d" % (i + 1)) for i in range(len(CARS))]}]))
    # The grille's shine follows the workshop's shine slider.
    objects.append(obj("carros", "Carros", children=[
        {"id": "c0", "prefab": "CarroCidade", "name": "Veiculo0", "active": False, "transform": {"position": list(START)},
         "overrides": {"grade#BrilhoMaterial": {"slidermetalico": oficina("sliderBrilho1", "Slider")},
                       "botaoFoto#Button": {"onClick": [call(ref("modoFoto", "ModoFoto"), "Entrar")]}}}]))
    objects.append(photo_mode())

    # Who stands for the car in use: the GPS follows it, the jobs and tows move it.
    objects.append(obj("jogador", "JogadorAtual", components=[
        {"type": "CarStandIn"},
        {"type": "guincho", "player": ref("jogador"),
         "posiinicial": list(WORKSHOP_DOOR), "rotacaoinicial": [0, 0, 0], "valorguincho": TOW_WORKSHOP,
         "posiiniciale": [START[0] + LANE, 0, START[2] + 10], "rotacaoiniciale": [0, 0, 0], "valorguinchoe": TOW_OFFICE,
         "posiinicialg": list(PUMP), "rotacaoinicialg": [0, 0, 0], "valorguinchog": TOW_PUMP},
        {"type": "desvirar", "player": ref("jogador"), "gps": ref("gps", "GPS")},
        {"type": "guincholocal", "cubosposicoes": [ref("localGuincho%d" % k) for k in range(len(TOW_PLACES))],
         "locais": [name for name, _ in TOW_PLACES], "valores": TOW_PRICES},
    ]))
    objects.append(obj("locaisGuincho", "LocaisGuincho", children=[
        obj("localGuincho%d" % k, "LocalGuincho%d" % k, pos) for k, (_, pos) in enumerate(TOW_PLACES)]))

    # The GPS: waypoints as children (PointEdit), the stored graph baked from them.
    waypoints = []
    points = []
    for i, p in enumerate(order):
        position = [p[0], 0, p[1]]
        waypoints.append(obj("ponto%d" % i, "Ponto%d" % i, position, components=[{
            "type": "PointEdit", "neighbours": [ref("ponto%d" % q, "PointEdit") for q in links[p]],
            "position": position, "weight": 0, "index": i}]))
        points.append({"origin": 0, "neighbours": links[p], "position": position, "weight": 0})
    objects.append(obj("gps", "GPS", components=[
        {"type": "GPS", "playerReal": ref("jogador"), "playerIcone": ref("iconeJogador"), "points": points,
         "distanciadestino": GPS_ARRIVAL},
        {"type": "RouteDrawer", "materialLinha": ref("matRota", "Material"), "larguraLinha": 5},
        {"type": "AtivarGPS", "player": ref("jogador"), "gps": ref("gps", "GPS")},
        {"type": "ExemploGPStrabalho", "origem": ref("jogador"), "destino": [ref("entrega%d" % j) for j in range(5)],
         "gps": ref("gps", "GPS")}], children=waypoints))
    # The map's icons: the player's arrow (the GPS keeps it on the car) and the places to go.
    # The arrow turns with the car; above it, where the map camera of whichever car is in use
    # hangs, the point the place icons turn to.
    arrow = obj("iconeJogador", "IconeJogador", children=[
        dict(box("setaJogador", "SetaJogador", (0, 45, 0), [5, 0.2, 9], "matIconeJogador", collider=False), layer=MAP_LAYER),
        obj("alvoIcones", "AlvoIconesMapa", (0, 150, -1))])
    icons = [map_icon("iconePosto", "IconePosto", PUMP, "Posto"),
             map_icon("iconeOficina", "IconeOficina", WORKSHOP_DOOR, "Oficina"),
             map_icon("iconeCentral", "IconeCentral", OFFICE, "Fretes"),
             map_icon("iconeTransportadora", "IconeTransportadora", DEPOT, "Caminhões")]
    objects.append(obj("mapa", "Mapa", components=[
        {"type": "BillBoardIcones", "icones": [ref(i["id"]) for i in icons], "cameraMinimapa": ref("alvoIcones")}],
        children=[arrow] + icons))

    objects.append(jobs())
    objects.append(truck_jobs())
    objects.append(fuel_station())
    objects.append(park())
    objects.append(workshop())
    objects.append(companion())
    objects.append(beach_road())
    objects.append(taxi_and_tow())
    objects.append(hud())
    # The floating origin rides on the car's stand-in: past ORIGIN_THRESHOLD from (0, 0, 0), the
    # whole town (every object above) moves back under the car in one shift.
    jogador = next(o for o in objects if o["id"] == "jogador")
    jogador["components"].append({"type": "FloatingOrigin", "objects": [ref(o["id"]) for o in objects],
                                  "threshold": ORIGIN_THRESHOLD})
    return {"name": "Cidade",
            "description": "The town: streets with their waypoint graph, blocks of buildings with the places the jobs "
                           "name, the car in use, the delivery and truck jobs, the fuel station, the park with its "
                           "walker, the workshop, the companion, the toll and the beach, the tow and taxi service, the "
                           "driving screen with its panels and the minimap.",
            "objects": objects}


# Beyond every place on the start's side of the town but short of its corners and the beach,
# so the long drives across town pass it and a short one from the start does not.
ORIGIN_THRESHOLD = HALF_TOWN
OFFICE = (START[0], 0, START[2] + 2)
DEPOT = (108, 0, -144 + LANE + 6)
PUMP = (-24, 0, -40)
# The workshop's garage (its bays inside, open to the south) and the yard in front of it, from
# the street z = 0 to the garage's opening: the trigger that shows the bays.
GARAGE = (44, 40)
WORKSHOP_DOOR = (44, 0, 24)
WORKSHOP_ZONE = ((43, 0, 20.5), (42, 4, 25))
TOLL = (-144 + LANE, 0, 60)
BEACH = (-144 + LANE, 0, 140)


def tow_places():
    """The tow's places by name: the landmarks' own street spots, so the name says where it goes."""
    spots = {name: pos for name, pos, _ in landmarks()}
    named = [("Centro", (0 + LANE, 0, 20)), ("Porto", spots["Porto de Areia"]), ("Fazenda", spots["Fazenda Boa Vista"]),
             ("Fábrica", spots["Fábrica de Móveis"]), ("Depósito", spots["Depósito de Bebidas"]),
             ("Serraria", spots["Serraria São Jorge"]), ("Construtora", spots["Construtora Horizonte"]),
             ("Mercado", spots["Mercado Central"]), ("Loja", spots["Loja Casa Bela"]), ("Bar", spots["Bar do Zé"]),
             ("Marcenaria", spots["Marcenaria Avenida"]), ("Posto", (0 + LANE, 0, -60)),
             ("Oficina", (36, 0, 0 - LANE)), ("Praça", (72 + LANE, 0, -20)), ("Pedreira", spots["Pedreira Serra Azul"]),
             ("Cooperativa", spots["Cooperativa Agrícola"]), ("Porto Seco", spots["Porto Seco"]),
             ("Distribuição", spots["Centro de Distribuição"])]
    return [(name, tuple(pos)) for name, pos in named]


# ---- the driving screen's regions, in 1280 x 720 reference units from the top-left corner:
# the toolbar along the top, the context panels of a place on the left, the menus opened from
# the toolbar in the middle, the minimap and the GPS group on the right, the driving controls
# along the bottom (from the car prefab).
CONTEXT = (16, 200, 264, 316)      # x, y, width, height
TOOLBAR_Y = 16
# The screens are 1280 reference units wide at 16:9 and about 1108 at 4:3 (800 x 600, 1024 x
# 768), where the minimap, a fixed fraction of the width, starts near x = 900: the toolbar and
# the menus keep left of that, and what sits by the minimap is anchored to its fractions.
NARROW_WIDTH = (1280 * 720 * 4 / 3) ** 0.5     # the reference width of a 4:3 screen (the scale is the mean of both)
MIDDLE_RIGHT = MAP_RECT[0] * NARROW_WIDTH - 8  # the right edge of the toolbar and the menus
CENTRE = (292, 72, 600, 420)
assert CENTRE[0] + CENTRE[2] <= MIDDLE_RIGHT


def context_panel(id_, name, title, children, active=False, height=None):
    x, y, w, h = CONTEXT
    kids = [label("titulo" + id_[0].upper() + id_[1:], "Titulo" + name, title, 26)] if title else []
    # Its own switch, for the buttons that end what the place is for (see leaving).
    return obj(id_, name, active=active, components=[rect((0, 0), (w, height or h), (x, y), color="#101820d0"),
                                                      {"type": "ObjectSwitch", "target": ref(id_)}],
               children=kids + children)


def leaving(key):
    """The calls of a button that ends what the place is for: the panel goes at once, as the job
    may switch the place's trigger off in the same press and leave the panel behind."""
    return [call(ref("cubo" + key, "chamarcanvas"), "todentrof"), call(ref("painel" + key, "ObjectSwitch"), "Hide")]


def one_button_place(key, position, size, title, action, active=None, material="matMarcador"):
    """A place's marker ("cubo" + key) and the panel ("painel" + key) that shows while the car is
    in it: the place's one action above a Fechar ("botaoFechar" + key)."""
    close = "botaoFechar" + key
    return [
        trigger("cubo" + key, "Cubo" + key, position, size, [
            {"type": "chamarcanvas", "Canvas1": ref("painel" + key), "nometag": "Player",
             "desativaracanvas": ref(close, "Button")}], active=active, material=material),
        context_panel("painel" + key, "Painel" + key, title, grid([
            action, button(close, "BotaoFechar" + key, "Fechar")], 1, (240, 48), (12, 52)), height=180),
    ]


def centre_panel(id_, name, children, region=None):
    x, y, w, h = region or CENTRE
    return obj(id_, name, active=False, components=[
        rect((0, 0), (w, h), (x, y), color="#101820d8"), {"type": "ObjectSwitch", "target": ref(id_)}], children=children)


def grid(children, cols, cell, origin=(12, 12), gap=(8, 8)):
    """Gives each child a place in a grid inside its panel, row by row."""
    for n, child in enumerate(children):
        r, c = divmod(n, cols)
        child["components"].insert(1, rect((0, 0), cell, (origin[0] + c * (cell[0] + gap[0]), origin[1] + r * (cell[1] + gap[1]))))
    return children


def half(o, side, y, height=40, gap=8):
    """A widget filling the left (side 0) or right (side 1) half of its parent's width."""
    o["components"].insert(1, {"type": "UiRect", "anchorMin": [side * 0.5, 0], "anchorMax": [side * 0.5 + 0.5, 0],
                               "pivot": [0, 0], "size": [-gap * 1.5, height], "offset": [gap if side == 0 else gap / 2, y]})
    return o


def placed(o, anchor, size, offset):
    o["components"].insert(1, rect(anchor, size, offset))
    return o


def closer(id_, name, panel_id, region=None):
    """The "Fechar" button in a panel's bottom-right corner."""
    return placed(button(id_, name, "Fechar", [call(ref(panel_id, "ObjectSwitch"), "Hide")]), (1, 1), (110, FINGER), (-12, -12))


# ---- delivery jobs

def jobs():
    kids = []
    for j, (pick, drop, value) in enumerate(JOBS):
        for kind, (name, axis, line, along) in (("busca", pick), ("entrega", drop)):
            pos, rot = street_spot(axis, line, along)
            kids.append(obj("%s%d" % (kind, j), "%s%d" % ("Busca" if kind == "busca" else "Entrega", j), pos, rot))
    kids += [obj("guiaPegar", "GuiaPegar"), obj("guiaLevar", "GuiaLevar")]
    # The job trailer rides behind the car in use.
    kids.append(obj("carretinhaTrabalho", "CarretinhaTrabalho", active=False, components=[
        {"type": "CarStandIn", "offset": [0, 0, -5.2], "movesCar": False},
        {"type": "MeshShape", "shape": "box", "size": [1.9, 0.6, 3.0]}, renderer("matCaminhao")], children=[
        box("cargaTrabalho%d" % j, "CargaTrabalho%d" % j, (0, 0.7, 0), [1.6, 0.8, 2.4], "matPredio%d" % j,
            collider=False, active=False) for j in range(5)]))
    # The office: the car starts in its marker, whose small panel offers a job.
    kids += one_button_place("Empregos", (OFFICE[0], 1.5, OFFICE[2]), (14, 4, 20), "Central de Fretes", button(
        "botaoBuscarTrabalhoCentral", "BotaoBuscarTrabalhoCentral", "Buscar trabalho",
        [call(ref("trabalho", "Trabalho"), "buscartrabalho")] + show_centre("painelTrabalhos")
        + [call(ref("cuboEmpregos", "chamarcanvas"), "todentrof")]))
    # The pick-up's own "Carregar" is the job's load button (the job adds its step to it).
    # As wide as the GPS's arrival radius, as the delivery zone: the route to the load ends in it.
    kids += one_button_place("Engatar", (0, 2, 0), (44, 6, 44), "Carga", button(
        "botaoCarregarAqui", "BotaoCarregarAqui", "Carregar", leaving("Engatar")), active=False)
    # The delivery zone is as wide as the GPS's arrival radius, so arriving puts the car in it.
    kids += one_button_place("Entrega", (0, 2, 0), (44, 6, 44), "Entrega", button(
        "botaoFinalizar", "BotaoFinalizar", "Finalizar entrega", leaving("Entrega")), active=False, material="matEntrega")
    kids.append(obj("trabalho", "Trabalho", components=[{
        "type": "Trabalho",
        "localbuscarcarga": [ref("busca%d" % j) for j in range(5)],
        "localentregarcarga": [ref("entrega%d" % j) for j in range(5)],
        "localdoscriptpegar": ref("guiaPegar"), "localdoscriptlevar": ref("guiaLevar"),
        "carretinha": ref("carretinhaTrabalho"), "cargas": [ref("cargaTrabalho%d" % j) for j in range(5)],
        "irtrabalhar": ref("botaoTrabalhar", "Button"), "pegarcarga": ref("botaoCarregarAqui", "Button"),
        "finalizarentrega": ref("botaoFinalizar", "Button"),
        "mostrarbuscarcarga": ref("mostrarBusca", "Text"), "mostrarlevarcarga": ref("mostrarLeva", "Text"),
        "mostrarvalor": ref("mostrarValor", "Text"),
        "ondevaibuscar": [p[0] for p, _, _ in JOBS], "ondevailevar": [d[0] for _, d, _ in JOBS],
        "valoresfretes": [v for _, _, v in JOBS],
        "cuboentrarempregos": ref("cuboEmpregos"), "cubocompletarentrega": ref("cuboEntrega"),
        "cuboengatar": ref("cuboEngatar"), "CARRO": ref("jogador")}]))
    return obj("empregos", "Empregos", children=kids)


def jobs_panel():
    """The toolbar's "Trabalhos": the delivery job on the left, the truck freight on the right."""
    width = (CENTRE[2] - 36) // 2

    def column(prefix, title, rows, x):
        kids = [placed(label("titulo" + prefix, "Titulo" + prefix, title, 24), (0, 0), (width, 34), (x, 12))]
        y = 50
        for id_, name, caption, text in rows["labels"]:
            kids.append(placed(label(id_ + "Rotulo", name + "Rotulo", caption, 17), (0, 0), (84, 28), (x, y)))
            kids.append(placed(label(id_, name, text, 18), (0, 0), (width - 88, 28), (x + 88, y)))
            y += 30
        y += 6
        for b in rows["buttons"]:
            kids.append(placed(b, (0, 0), (width, FINGER), (x, y)))
            y += FINGER + 4
        assert y <= CENTRE[3] - 8 + 4, "the jobs' column runs past its panel"
        return kids
    gps = ref("gps", "AtivarGPS")
    deliveries = {"labels": [("mostrarBusca", "MostrarBusca", "Buscar em", ""), ("mostrarLeva", "MostrarLeva", "Levar a", ""),
                             ("mostrarValor", "MostrarValor", "Frete R$", "")],
                  "buttons": [button("botaoBuscarTrabalho", "BotaoBuscarTrabalho", "Buscar trabalho",
                                     [call(ref("trabalho", "Trabalho"), "buscartrabalho")]),
                              button("botaoTrabalhar", "BotaoTrabalhar", "Aceitar"),
                              button("botaoLevar", "BotaoLevar", "Levar (GPS até a entrega)", [call(gps, "LigarGPS", ref("guiaLevar"))])]}
    trucks = {"labels": [("mostrarBuscaCaminhao", "MostrarBuscaCaminhao", "Buscar em", ""),
                         ("mostrarLevaCaminhao", "MostrarLevaCaminhao", "Levar a", ""),
                         ("mostrarValorCaminhao", "MostrarValorCaminhao", "Frete R$", ""),
                         ("mostrarTipoCaminhao", "MostrarTipoCaminhao", "Carga", "")],
              "buttons": [button("botaoBuscarFrete", "BotaoBuscarFrete", "Buscar frete",
                                 [call(ref("fretesCaminhao", "trabalhocaminhao"), "buscartrabalho")]),
                          # The truck comes in place of the car; finishing or cancelling gives the car back.
                          button("botaoAceitarFrete", "BotaoAceitarFrete", "Aceitar",
                                 [call(ref("fretesCaminhao", "WorkVehicle"), "Take")]),
                          button("botaoLevarFrete", "BotaoLevarFrete", "Levar (GPS até a entrega)",
                                 [call(gps, "LigarGPS", ref("guiaLevarCaminhao"))]),
                          button("botaoCancelarFrete", "BotaoCancelarFrete", "Cancelar frete",
                                 [call(ref("fretesCaminhao", "trabalhocaminhao"), "cancelarfrete"),
                                  call(ref("fretesCaminhao", "WorkVehicle"), "GiveBack")])]}
    kids = column("Entregas", "Entregas", deliveries, 12) + column("Fretes", "Fretes de caminhão", trucks, 24 + width)
    # Under the deliveries, which have a row fewer than the freight.
    kids.append(placed(button("botaoFecharTrabalhos", "BotaoFecharTrabalhos", "Fechar",
                              [call(ref("painelTrabalhos", "ObjectSwitch"), "Hide")]), (0, 1), (110, FINGER), (12, -12)))
    return centre_panel("painelTrabalhos", "PainelTrabalhos", kids)


def truck_jobs():
    kids = [box("caminhaoEstacionado", "CaminhaoEstacionado", (DEPOT[0] - 12, 1.6, DEPOT[2] - 1.5), [8, 3.2, 2.5], "matCaminhao")]
    for j, (pick, drop, kind, value) in enumerate(TRUCK_JOBS):
        for tag, (name, axis, line, along) in (("buscaCaminhao", pick), ("entregaCaminhao", drop)):
            pos, rot = street_spot(axis, line, along)
            kids.append(obj("%s%d" % (tag, j), "%s%d" % (tag[0].upper() + tag[1:], j), pos, rot))
    kids += [obj("guiaPegarCaminhao", "GuiaPegarCaminhao"), obj("guiaLevarCaminhao", "GuiaLevarCaminhao")]
    # The truck itself, hidden until a truck job is accepted: it then comes where the car in use
    # stands and is driven in its place until the freight is finished or cancelled.
    kids.append({"id": "caminhaoFrete", "prefab": "CaminhaoCidade", "name": "CaminhaoFrete", "active": False,
                 "transform": {"position": [DEPOT[0] - 12, 0, DEPOT[2] - 1.5]}})
    kids += one_button_place("Caminhao", (DEPOT[0], 1.5, DEPOT[2]), (14, 4, 14), "Transportadora", button(
        "botaoBuscarFreteDeposito", "BotaoBuscarFreteDeposito", "Buscar frete",
        [call(ref("fretesCaminhao", "trabalhocaminhao"), "buscartrabalho")] + show_centre("painelTrabalhos")
        + [call(ref("cuboCaminhao", "chamarcanvas"), "todentrof")]))
    kids += one_button_place("EngatarCaminhao", (0, 2, 0), (44, 6, 44), "Carga do frete", button(
        "botaoCarregarFrete", "BotaoCarregarFrete", "Carregar", leaving("EngatarCaminhao")), active=False)
    kids += one_button_place("EntregaCaminhao", (0, 2, 0), (44, 6, 44), "Entrega do frete", button(
        "botaoFinalizarFrete", "BotaoFinalizarFrete", "Finalizar frete",
        [call(ref("fretesCaminhao", "WorkVehicle"), "GiveBack")] + leaving("EntregaCaminhao")),
        active=False, material="matEntrega")
    kids.append(obj("fretesCaminhao", "FretesCaminhao", components=[{
        "type": "trabalhocaminhao",
        "localbuscarcarga": [ref("buscaCaminhao%d" % j) for j in range(3)],
        "localentregarcarga": [ref("entregaCaminhao%d" % j) for j in range(3)],
        "localdoscriptpegar": ref("guiaPegarCaminhao"), "localdoscriptlevar": ref("guiaLevarCaminhao"),
        "carrocerias": [ref("caminhaoFrete/carroceria%d" % j) for j in range(3)],
        "cargas": [ref("caminhaoFrete/carga%d" % j) for j in range(3)],
        "irtrabalhar": ref("botaoAceitarFrete", "Button"), "pegarcarga": ref("botaoCarregarFrete", "Button"),
        "finalizarentrega": ref("botaoFinalizarFrete", "Button"),
        "mostrarbuscarcarga": ref("mostrarBuscaCaminhao", "Text"), "mostrarlevarcarga": ref("mostrarLevaCaminhao", "Text"),
        "mostrarvalor": ref("mostrarValorCaminhao", "Text"), "mostrartipodecargas": ref("mostrarTipoCaminhao", "Text"),
        "ondevaibuscar": [p[0] for p, _, _, _ in TRUCK_JOBS], "ondevailevar": [d[0] for _, d, _, _ in TRUCK_JOBS],
        "tipodecargas": [k for _, _, k, _ in TRUCK_JOBS], "valoresfretes": [v for _, _, _, v in TRUCK_JOBS],
        "cuboentrarempregos": ref("cuboCaminhao"), "cubocompletarentrega": ref("cuboEntregaCaminhao"),
        "cuboengatar": ref("cuboEngatarCaminhao"), "CARRO": ref("jogador"), "quantidadetrabalho": len(TRUCK_JOBS),
        "SOMS": ref("caminhaoFrete/som")},
        {"type": "WorkVehicle", "vehicle": ref("caminhaoFrete")}]))
    return obj("caminhao", "Caminhao", children=kids)


# ---- where the GPS hands over at a place

GPS_ARRIVAL = 20          # the GPS's arrival radius: guidance ends this far from the destination
TRIGGER_HEIGHT = 1.5      # a place trigger's centre above the ground (the GPS measures to it)


def nearest_waypoint(point):
    order, _ = waypoint_graph()
    return min(order, key=lambda p: (p[0] - point[0]) ** 2 + (p[1] - point[2]) ** 2)


def arrivals(dest):
    """Where a car guided to `dest` is when the GPS says it has arrived, one point per way in.

    The route ends at the waypoint nearest the destination; once the car has passed the one
    before it (on the right-hand lane of that street), it heads straight for the destination,
    and guidance ends GPS_ARRIVAL from it (measured from the trigger's centre height)."""
    order, links = waypoint_graph()
    last = nearest_waypoint(dest)
    out = []
    for n in links[last]:
        before = order[n]
        dx, dz = last[0] - before[0], last[1] - before[1]
        length = (dx * dx + dz * dz) ** 0.5
        # The right-hand lane of a car heading from `before` to `last`.
        turn = (before[0] + LANE * dz / length, before[1] - LANE * dx / length)
        tx, tz = turn[0] - dest[0], turn[1] - dest[2]
        d = (tx * tx + tz * tz) ** 0.5
        if d <= GPS_ARRIVAL:
            continue
        reach = (GPS_ARRIVAL ** 2 - TRIGGER_HEIGHT ** 2) ** 0.5
        out.append((dest[0] + tx / d * reach, dest[2] + tz / d * reach))
    return out


def check_arrival_zone(name, dest, centre, size, margin=2.0):
    """The place's trigger must hold the car where the GPS says it has arrived: the controls
    of the place show when the player stops there."""
    for x, z in arrivals(dest):
        inside = abs(x - centre[0]) <= size[0] / 2 - margin and abs(z - centre[2]) <= size[2] / 2 - margin
        assert inside, "%s: the GPS hands over at (%.1f, %.1f), outside the place's trigger" % (name, x, z)


# ---- fuel station, on block (1, 1) by street x = 0

# The pump's lane: the car stands here beside the pumps. The forecourt between the street and
# the pumps is the pump's trigger, so a car the GPS brings in is refuelled wherever it stops.
PUMP_ZONE = ((-18.75, 0, -41), (24.5, 3, 42))   # centre, size: the kerb (x -6.5) to behind the pumps


def fuel_station():
    px, _, pz = PUMP
    (zx, _, zz), zone = PUMP_ZONE
    check_arrival_zone("the fuel station", PUMP, (zx, 0, zz), zone)
    kids = [
        plane("patioPosto", "PatioPosto", (-23, 0.015, -40), 34, 48, "matCalcada"),
        box("ilhaBomba", "IlhaBomba", (px - 4.5, 0.6, pz), [1.2, 1.2, 6], "matCalcada"),
        box("bomba1", "Bomba1", (px - 4.5, 1.6, pz - 1.8), [0.8, 2.0, 0.8], "matBomba"),
        box("bomba2", "Bomba2", (px - 4.5, 1.6, pz + 1.8), [0.8, 2.0, 0.8], "matBomba"),
        box("coberturaPosto", "CoberturaPosto", (px - 2, 5.4, pz), [14, 0.6, 16], "matCobertura"),
        box("faixaCobertura", "FaixaCobertura", (px - 2, 5.4, pz), [14.2, 0.3, 16.2], "matBomba", collider=False),
        box("pilarPosto1", "PilarPosto1", (px - 8.5, 2.6, pz - 7.5), [0.4, 5.2, 0.4], "matCobertura"),
        box("pilarPosto2", "PilarPosto2", (px - 8.5, 2.6, pz + 7.5), [0.4, 5.2, 0.4], "matCobertura"),
        box("lojaPosto", "LojaConveniencia", (-52, 3, -52), [20, 6, 20], "matPredio3"),
        box("telhadoLojaPosto", "TelhadoLojaConveniencia", (-52, 6.3, -52), [20.4, 0.6, 20.4], "matBomba", collider=False),
        sign("placaPosto", "PlacaPosto", "Posto Avenida", (-7.5, 3.2, -16), big=True),
        trigger("bombaGasolina", "BombaGasolina", (px, TRIGGER_HEIGHT, pz), zone, [
            {"type": "testegasolina", "refillSpeed": 1, "encher": ref("botaoEncher", "Button"), "parar": ref("botaoParar", "Button")},
            {"type": "chamarcanvas", "Canvas1": ref("painelBomba"), "nometag": "Player",
             "desativaracanvas": ref("botaoFecharBomba", "Button")}], material="matMarcador",
            center=(zx - px, 0, zz - pz)),
        context_panel("painelBomba", "PainelBomba", "Posto Avenida", grid([
            button("botaoEncher", "BotaoEncher", "Encher o tanque"),
            button("botaoParar", "BotaoParar", "Parar"),
            button("botaoFecharBomba", "BotaoFecharBomba", "Fechar")], 1, (240, 48), (12, 52))),
    ]
    return obj("posto", "Posto", children=kids)


# ---- the park, on block (2, 1): walkable ground, a kiosk in the middle, the walker and "Siga"

# The walker's loop round the park (x, z): from the south edge to the east gate, where the
# gate's trigger puts her back inside, then the north and the west edges.
WALK_LOOP = [(30, -62), (54, -62), (64, -40), (64, -32), (46, -11), (10, -12), (10, -60)]

def player_on_foot(id_, name):
    """The player standing: the driver's figure (Motorista, wearing what the clothes shop stored)
    on a pair of legs, its seated lap made a pair of shorts."""
    legs = [box("%sPerna%d" % (id_, k), "%sPerna%d" % (name, k), (x, 0.38, 0), [0.14, 0.76, 0.15], "matPele", collider=False)
            for k, x in enumerate((-0.1, 0.1))]
    # Standing: the arms hang, the lap is a pair of shorts and the legs stand in for the shins.
    overrides = {"short": {"transform": {"position": [0, 0.06, 0]}},
                 "short#MeshShape": {"model": "pessoa/quadril:0.400,0.300,0.260"},
                 "canelaE": {"active": False}, "canelaD": {"active": False}}
    for side, x in (("E", -0.23), ("D", 0.23)):
        overrides["braco" + side] = {"transform": {"position": [x, 0.11, 0], "rotation": [0, 0, 0]}}
        overrides["antebraco" + side] = {"transform": {"position": [x, -0.17, 0], "rotation": [0, 0, 0]}}
    return legs + [{"id": id_, "prefab": "Motorista", "name": name, "transform": {"position": [0, 0.8, 0]},
                    "overrides": overrides}]


def park():
    cx, cz = 36, -36
    trees = []
    for n, (dx, dz) in enumerate([(14, 14), (14, -14), (-14, -14), (22, 4), (-22, -4), (4, 22), (-4, -22), (22, -22),
                                   (-22, 22), (8, -24)]):
        h = 3 + n % 3
        trees.append(box("tronco%d" % n, "Tronco%d" % n, (cx + dx, h / 2, cz + dz), [0.5, h, 0.5], "matTronco"))
        trees.append(obj("copa%d" % n, "Arvore%d" % (n + 1), (cx + dx, h + 1.2, cz + dz), components=[
            {"type": "MeshShape", "shape": "sphere", "radius": 2.0}, renderer("matArvore")]))
    kids = [
        obj("praca", "Praca", (cx, 0.02, cz), components=[
            {"type": "MeshShape", "shape": "plane", "size": [56, 1, 56]}, renderer("matGrama"),
            {"type": "NavMeshSurface", "cellSize": 0.3, "agentRadius": 0.35}]),
        box("quiosque", "Quiosque", (cx, 1.5, cz), [6, 3, 14], "matPredio5"),
        box("telhadoQuiosque", "TelhadoQuiosque", (cx, 3.3, cz), [7, 0.6, 15], "matMarco0", collider=False),
        box("fonte", "Fonte", (cx - 14, 0.5, cz + 14), [4, 1, 4], "matCalcada"),
        # "Siga" walks the park's loop a little slower than the walker, so she keeps up with it:
        # along the south edge, out by the east gate, back by the north edge and down the west
        # edge past the fuel station across the street. It is the player on foot, in the clothes
        # the clothes shop stored, with the companion (the walker) following.
        obj("siga", "Siga", (cx + 12, 0, cz), tag="Siga", components=[
            {"type": "PathMover", "points": [ref("rotaSiga%d" % k) for k in range(len(WALK_LOOP))], "speed": 1.5}],
            children=player_on_foot("jogadorPasseio", "JogadorPasseio")),
        obj("rotaSiga", "RotaSiga", children=[
            obj("rotaSiga%d" % k, "RotaSiga%d" % k, (x, 0, z)) for k, (x, z) in enumerate(WALK_LOOP)]),
        obj("pessoa", "Pessoa", (cx - 12, 0, cz), tag="Person", components=[
            {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]},
            {"type": "Rigidbody", "isKinematic": True},
            {"type": "NavMeshAgent", "speed": 2.0, "stoppingDistance": 1.0},
            {"type": "PERSONAGEMFEMININA"}],
            children=figure("pessoa", "matPele", "matCabelo", "matBlusa", "matSaia", "matOlhos", "matSapato")),
        # Leaving the park by the east gate puts the walker back and the car on the street.
        trigger("saidaParque", "SaidaParque", (cx + 27, 1, cz), (2, 2, 8), [
            {"type": "scriptpersonagemfora", "person": ref("pessoa"), "carro": ref("jogador"),
             "localirperson": ref("voltaPessoa"), "localircarro": ref("voltaCarro")}]),
        obj("voltaPessoa", "VoltaPessoa", (cx - 12, 0, cz + 6)),
        obj("voltaCarro", "VoltaCarro", (72 + LANE, 0, cz), (0, 0, 0)),
        sign("placaPraca", "PlacaPraca", "Praça da Avenida", (cx, 3.2, cz - 29), big=True),
    ] + trees
    return obj("parque", "Parque", children=kids)


# ---- the workshop, on block (2, 2): the customisation workshop, the trailer hitch and the air suspension

def workshop():
    cx, cz = 36, 36
    cars = CARS
    gx, gz = GARAGE            # the garage: open to the south, the workshop's two bays inside
    (zx, _, zz), zone = WORKSHOP_ZONE
    check_arrival_zone("the workshop", WORKSHOP_DOOR, (zx, 0, zz), zone)
    kids = [box("galpaoOficina", "GalpaoOficina", (gx, 4, gz + 10), [24, 8, 1], "matOficina"),
            box("paredeOficinaO", "ParedeOficinaOeste", (gx - 12, 4, gz + 2), [1, 8, 17], "matOficina"),
            box("paredeOficinaL", "ParedeOficinaLeste", (gx + 12, 4, gz + 2), [1, 8, 17], "matOficina"),
            box("telhadoOficina", "TelhadoOficina", (gx, 8.2, gz + 2), [25, 0.5, 17], "matTelhado", collider=False),
            box("letreiroOficina", "LetreiroOficina", (gx, 7, gz - 6.6), [24, 2, 0.4], "matCaminhao", collider=False),
            sign("placaOficina", "PlacaOficina", "Oficina", (gx + 16, 3.2, 9), big=True),
            sign("placaOficinaRua", "PlacaOficinaRua", "Oficina", (cx - 26, 3.2, cz - 20), big=True)]
    if os.path.exists(os.path.join(SCENES, "prefabs", "Oficina.json")):
        # The bays' customisation shows while the car is at the workshop's door.
        video = {"onClick": [call(ref("ads", "AdmobAds"), "ShowVideoRewarded")]}
        kids.append({"id": "oficinaCustomizacao", "prefab": "Oficina", "name": "Oficina",
                     "transform": {"position": [gx, 0, gz]},
                     "overrides": {**workshop_on_the_car(),
                                   **{"anuncio%s%d#Button" % (shop, bay): video for shop in ("Rodas", "Som") for bay in (1, 2)}}})
        kids += car_sound_shops()
        # The workshop shows the car in use from its own camera on the car.
        kids.append(obj("vistaOficina", "VistaOficina", components=[
            {"type": "ActiveWith", "source": ref("oficinaCustomizacao/canvas"), "target": ref("c0/cameraVitrine")}]))
        kids.append(trigger("cuboOficina", "CuboOficina", (WORKSHOP_DOOR[0], TRIGGER_HEIGHT, WORKSHOP_DOOR[2]), zone, [
            {"type": "chamarcanvas", "Canvas1": ref("oficinaCustomizacao/canvas"), "nometag": "Player",
             "desativaracanvas": ref("oficinaCustomizacao/fecharOficina", "Button")}], material="matMarcador",
            center=(zx - WORKSHOP_DOOR[0], 0, zz - WORKSHOP_DOOR[2])))
    previews = [box("previaCarga%d" % k, "PreviaCarga%d" % k, (cx - 23 + 2.5 * k, 0.5, cz - 20), [1.2, 1, 1.6],
                    "matPredio%d" % k, collider=False, active=(k == 0)) for k in range(CARGO_KINDS)]
    kids += previews
    kids += [
        obj("cameraOficina", "CameraOficina", (cx - 20, 4, cz - 30), (20, 0, 0), active=False, components=[{"type": "Camera"}]),
        box("carretinhaLoja", "CarretinhaLoja", (cx - 16, 0.6, cz - 14), [1.5, 0.6, 2.0], "matCaminhao", collider=False),
        trigger("cuboReceberEngate", "CuboReceberEngate", (8, 1.5, cz - 14), (8, 4, 12), [
            {"type": "chamarcanvas", "Canvas1": ref("painelCarretinha"), "nometag": "Player",
             "desativaracanvas": ref("botaoFecharCarretinha", "Button")}], material="matMarcador"),
        sign("placaCarretinha", "PlacaCarretinha", "Engate de carretinha", (cx - 24, 3.2, cz - 8), big=True),
        context_panel("painelCarretinha", "PainelCarretinha", "Carretinha", grid([
            button("botaoEngatar", "BotaoEngatar", "Engatar", [call(ref("oficinaCarretinha", "Carretinhaengateeoficina"), "Engatar")]),
            button("botaoDesengatar", "BotaoDesengatar", "Desengatar", [call(ref("oficinaCarretinha", "Carretinhaengateeoficina"), "desengatar")]),
            button("botaoCustomizar", "BotaoCustomizar", "Customizar carga", [call(ref("oficinaCarretinha", "Carretinhaengateeoficina"), "Customizar")]),
            button("botaoComprarSuspensao", "BotaoComprarSuspensao", "Comprar suspensão a ar", [
                call(ref("compraSuspensao", "comprarsuspensao"), "comprarsusp"), call(ref("dinheiro", "Dinheiro"), "suspensao"),
                call(ref("avisos", "Notice"), "Post", "Suspensão a ar instalada: -R$ 1.400")]),
            button("botaoFecharCarretinha", "BotaoFecharCarretinha", "Fechar")], 1, (240, FINGER), (12, 48), (8, 4))),
        centre_panel("canvasCustomizar", "CanvasCustomizar", grid([
            label("tituloCustomizar", "TituloCustomizar", "Carga da carretinha", 26),
            button("botaoCargaAnterior", "BotaoCargaAnterior", "Carga anterior", [call(ref("oficinaCarretinha", "Carretinhaengateeoficina"), "Anterior")]),
            button("botaoCargaProxima", "BotaoCargaProxima", "Próxima carga", [call(ref("oficinaCarretinha", "Carretinhaengateeoficina"), "Proximo")]),
            button("botaoSairCustomizar", "BotaoSairCustomizar", "Sair", [call(ref("oficinaCarretinha", "Carretinhaengateeoficina"), "sairCustomizar")]),
        ], 4, (138, FINGER)), region=(292, 476, CENTRE[2], FINGER + 24)),
        obj("oficinaCarretinha", "OficinaCarretinha", components=[{
            "type": "Carretinhaengateeoficina",
            "Cargas": [ref("previaCarga%d" % k) for k in range(CARGO_KINDS)],
            "Cameraoficina": ref("cameraOficina"), "carretinhaloja": ref("carretinhaLoja"),
            "canvascustomizar": ref("canvasCustomizar"), "cuboreceberengate": ref("cuboReceberEngate"),
            "quantidadecargas": CARGO_KINDS,
            "carretinhas": [ref("c%d/carretinha" % i) for i in cars],
            **{"cargas%d" % k: [ref("c%d/carga%d" % (i, k)) for i in cars] for k in range(CARGO_KINDS)},
            "CamerasVeiculo": [ref("c%d/cameras" % i) for i in cars],
            "CanvasVeiculo": [ref("c%d/controles" % i) for i in cars]}]),
        obj("compraSuspensao", "CompraSuspensao", components=[
            {"type": "comprarsuspensao", "botaosusp": ref("botaoSuspensao"), "key": "suspensaoar"}]),
        centre_panel("painelSuspensao", "PainelSuspensao", grid([
            label("tituloSuspensao", "TituloSuspensao", "Suspensão a ar", 26), label("vazioSuspensao", "VazioSuspensao", "", 8),
            button("botaoFrenteCima", "BotaoFrenteCima", "Frente ▲"), button("botaoFrenteBaixo", "BotaoFrenteBaixo", "Frente ▼"),
            button("botaoTrasCima", "BotaoTrasCima", "Traseira ▲"), button("botaoTrasBaixo", "BotaoTrasBaixo", "Traseira ▼"),
        ], 2, (150, FINGER)) + [closer("botaoFecharSuspensao", "BotaoFecharSuspensao", "painelSuspensao")],
            region=SUSPENSION_REGION),
        obj("suspensaoAr", "SuspensaoAr", components=[{
            "type": "suspensaoar", "frentecima": ref("botaoFrenteCima", "Button"), "frentebaixo": ref("botaoFrenteBaixo", "Button"),
            "trascima": ref("botaoTrasCima", "Button"), "trasbaixo": ref("botaoTrasBaixo", "Button")}]),
    ]
    kids += workshop_services()
    return obj("oficina", "OficinaCidade", children=kids)


# What each service charges (the money display's fixed amounts) and the notice that says so.
SERVICES = [("Conserto", "Consertos  -R$ 700", "consertareacessorios", "Acessórios consertados: -R$ 700"),
            ("Revisao", "Revisão  -R$ 1.500", "oficina", "Revisão feita: -R$ 1.500"),
            ("Som", "Regular o som  -R$ 1.200", "lojadesom", "Som regulado: -R$ 1.200"),
            ("Capa", "Capa do carro  -R$ 50", "CAPA50", "Capa do carro: -R$ 50")]
SERVICES_SPOT = (8, 1.5, 46)


def workshop_services():
    """The workshop's counter by the street: repairs and services at the money display's fixed
    prices, and a video that pays its 500 at the press."""
    notice = ref("avisos", "Notice")
    buttons = [button("botao" + key, "Botao" + key, text, [call(ref("dinheiro", "Dinheiro"), charge), call(notice, "Post", told)])
               for key, text, charge, told in SERVICES]
    buttons.append(button("botaoVideoServicos", "BotaoVideoServicos", "Ver anúncio  +R$ 500", [
        call(ref("ads", "AdmobAds"), "ShowVideoRewarded"), call(ref("dinheiro", "Dinheiro"), "ANUNCIO500"),
        call(notice, "Post", "Prêmio do anúncio: +R$ 500")]))
    buttons.append(button("botaoFecharServicos", "BotaoFecharServicos", "Fechar"))
    x, y, z = SERVICES_SPOT
    return [
        trigger("cuboServicos", "CuboServicos", SERVICES_SPOT, (8, 4, 12), [
            {"type": "chamarcanvas", "Canvas1": ref("painelServicos"), "nometag": "Player",
             "desativaracanvas": ref("botaoFecharServicos", "Button")}], material="matMarcador"),
        sign("placaServicos", "PlacaServicos", "Serviços da oficina", (x + 8, 3.2, z), big=True),
        # Tall enough for all six under the title.
        context_panel("painelServicos", "PainelServicos", "Serviços", grid(buttons, 1, (240, FINGER), (12, 48), (8, 4)),
                      height=48 + len(buttons) * (FINGER + 4) + 8),
    ]


SUSPENSION_REGION = (292, 72, 336, 244)


def oficina(id_, type_=None):
    return ref("oficinaCustomizacao/" + id_, type_)


def workshop_on_the_car():
    """The workshop prefab's first bay works on the car in use instead of its own display car:
    its wheel shop, finish and paint act on c0, the sound shop is the car's own (below), and the
    bay cars, their camera and the second bay's buttons stay out of the town."""
    models = range(14)
    return {
        "canvas": {"active": False},
        "carros": {"active": False}, "cameraBaias": {"active": False},
        "lojaRodas1#selecionarrodas": {
            "direitafrente": [ref("c0/rodas/df%02d" % k) for k in models], "esquerdafrente": [ref("c0/rodas/ef%02d" % k) for k in models],
            "direitatras": [ref("c0/rodas/dt%02d" % k) for k in models], "esquerdatras": [ref("c0/rodas/et%02d" % k) for k in models]},
        "acabamentoSom1#mudartexturas": {"materialmudar": ref("c0/acabamento", "Material")},
        "pinturaMetalica1#Metalicomaterial": {"Materialdometalico": ref("c0/pintura", "Material")},
        "sliderBrilho1#Slider": {"onValueChanged": [call(ref("c0/grade", "BrilhoMaterial"), "SetValuemetalico")]},
        "lojaSom1": {"active": False}, "lojaRodas2": {"active": False}, "lojaSom2": {"active": False},
        "acabamentoSom2": {"active": False}, "pinturaMetalica2": {"active": False},
        "entrarRodas2": {"active": False}, "entrarSom2": {"active": False}, "entrarPintura2": {"active": False},
        "entrarRodas1#Text": {"text": "Rodas"}, "entrarSom1#Text": {"text": "Som"}, "entrarPintura1#Text": {"text": "Pintura"},
        "entrarRodas1#UiRect": {"size": [240, FINGER]}, "entrarSom1#UiRect": {"size": [240, FINGER]},
        "entrarPintura1#UiRect": {"size": [240, FINGER]},
    }


def car_sound_shops():
    """The sound shop of each car of the catalogue, keyed to that car, on the boxes of the one
    town car; the car chooser shows the shop of the car in use only."""
    with open(os.path.join(HERE, "..", "config", "carros.json"), encoding="utf-8") as f:
        keys = [car["chaveSom"] for car in json.load(f)["carros"]]
    shops = []
    for n, key in enumerate(keys, start=1):
        shops.append(obj("lojaSomCarro%d" % n, "LojaSomCarro%d" % n, active=False, components=[{
            "type": "oficinasom", "caixas": [ref("c0/caixa%d" % k) for k in range(len(SOUND_BOXES))],
            "valoressom": [500, 1200, 2000, 3000, 4500],
            "mostrarvalorsom": oficina("valorSom1", "Text"), "modelosom": oficina("modeloSom1", "Text"),
            "panelsom": oficina("painelSom1"), "paneloficina": oficina("painelOficina"),
            "DinheiroInsuficiente": oficina("avisoSom1"), "BotaoProximo": oficina("proximoSom1"),
            "BotaoAnterior": oficina("anteriorSom1"), "comprar": oficina("comprarSom1", "Button"),
            "sair": oficina("sairSom1", "Button"), "entrar": oficina("entrarSom1", "Button"),
            "btnsimanuncio": oficina("anuncioSom1", "Button"), "keyveiculo": key, "quantidadesom": len(SOUND_BOXES)}]))
    return shops


# ---- the companion: picked up at the park's north-west corner, dropped at the beach road

def companion():
    pick = (72 + LANE, 0, -60)
    drop = (-144 + LANE, 0, 144 - 20)
    cars = CARS
    return obj("companhia", "Companhia", children=[
        obj("namoradaEmPe", "NamoradaEmPe", (pick[0] - 11, 0, pick[2]), (0, -90, 0),
            children=figure("namoradaEmPe", "matPele", "matCabelo", "matBlusa", "matSaia", "matOlhos", "matSapato")),
        trigger("cuboPegarNamorada", "CuboPegarNamorada", (pick[0], 1.5, pick[2]), (8, 4, 8), [
            {"type": "chamarcanvas", "Canvas1": ref("painelPegarNamorada"), "nometag": "Player",
             "desativaracanvas": ref("botaoFecharPegar", "Button")}], material="matMarcador"),
        trigger("cuboDeixarNamorada", "CuboDeixarNamorada", (drop[0], 1.5, drop[2]), (8, 4, 8), [
            {"type": "chamarcanvas", "Canvas1": ref("painelDeixarNamorada"), "nometag": "Player",
             "desativaracanvas": ref("botaoFecharDeixar", "Button")}], active=False, material="matEntrega"),
        context_panel("painelPegarNamorada", "PainelPegarNamorada", "Namorada", grid([
            button("botaoPegarNamorada", "BotaoPegarNamorada", "Levar junto", [call(ref("namoradaControle", "namorada"), "pegar")]),
            button("botaoFecharPegar", "BotaoFecharPegar", "Fechar", [call(ref("cuboPegarNamorada", "chamarcanvas"), "todentrofal")])],
            1, (240, 48), (12, 52)), height=180),
        context_panel("painelDeixarNamorada", "PainelDeixarNamorada", "Namorada", grid([
            button("botaoDeixarNamorada", "BotaoDeixarNamorada", "Deixar aqui", [call(ref("namoradaControle", "namorada"), "deixar")]),
            button("botaoFecharDeixar", "BotaoFecharDeixar", "Fechar", [call(ref("cuboDeixarNamorada", "chamarcanvas"), "todentrofal")])],
            1, (240, 48), (12, 52)), height=180),
        obj("namoradaControle", "NamoradaControle", components=[{
            "type": "namorada", "personagemempe": ref("namoradaEmPe"),
            "personagenscarro": [ref("c%d/namorada" % i) for i in cars],
            "cuboentregar": ref("cuboDeixarNamorada"), "cubopegar": ref("cuboPegarNamorada")}]),
        sign("placaPraia", "PlacaPraia", "Estrada da Praia", (drop[0] + 8, 3.2, drop[2]), big=True),
    ])


# ---- the toll on the beach road and the beach beyond the town's north-west corner

def pay_place(key, spot, size, title, button_key, caption, charge):
    """A place where one button pays or charges, closed by the payment or by Fechar."""
    return one_button_place(key, (spot[0], 1.5, spot[2]), size, title, button(
        "botao" + button_key, "Botao" + button_key, caption,
        [call(ref("dinheiro", "Dinheiro"), charge), call(ref("cubo" + key, "chamarcanvas"), "todentrof")]))


def beach_road():
    tx, _, tz = TOLL
    bx, _, bz = BEACH
    return obj("estradaPraia", "EstradaPraia", children=[
        box("cabinePedagio", "CabinePedagio", (tx + 8, 1.5, tz), [3, 3, 4], "matCabine"),
        box("coberturaPedagio", "CoberturaPedagio", (tx - 3, 5.2, tz), [18, 0.5, 6], "matCobertura"),
        box("pilarPedagio", "PilarPedagio", (tx + 8, 3.3, tz), [0.4, 3.4, 0.4], "matCobertura"),
        sign("placaPedagio", "PlacaPedagio", "Pedágio", (tx + 8, 5.8, tz - 3), big=True),
        *pay_place("Pedagio", TOLL, (8, 4, 8), "Pedágio", "Pedagio", "Pagar pedágio", "PEDAGIO130"),
        plane("areiaPraia", "AreiaPraia", (bx - 10, 0.015, HALF_TOWN + 15), 80, 30, "matAreia"),
        plane("marPraia", "MarPraia", (bx - 10, 0.03, HALF_TOWN + 27), 80, 8, "matMar"),
        sign("placaPraiaChegada", "PlacaPraiaChegada", "Praia", (bx + 8, 3.2, bz + 4), big=True),
        *pay_place("Praia", BEACH, (10, 4, 10), "Praia", "ViagemPraia", "Viagem para a praia", "VIAGEMpraia"),
    ])


# ---- tow and taxi

# What a ride costs: the tow by where it goes, the taxi one fare (the money display's tow-or-taxi charge).
TOW_WORKSHOP, TOW_OFFICE, TOW_PUMP = 150, 100, 120
TOW_PRICES = [80 + 10 * k for k in range(18)]
TAXI_FARE = 450


def priced(caption, value):
    """A button's caption with its price under it, in the plain numbers the game's labels use."""
    return "%s\nR$ %s" % (caption, "{:,}".format(value).replace(",", "."))

TAXI_PLACES = [("Canto sudoeste", (-144, -144)), ("Canto sudeste", (144, -144)), ("Canto nordeste", (144, 144)),
               ("Canto noroeste", (-144, 144)), ("Centro", (0, 0))]


def taxi_and_tow():
    hold = [(x + LANE, 0, z) for x, z in [(72, -108), (-72, -108), (-72, 108), (72, 108)]]
    return obj("servicos", "GuinchoETaxi", children=[
        obj("taxi", "Taxi", components=[{"type": "guincho2", "player": ref("jogador"),
                                         "cubos": [ref("localTaxi%d" % k) for k in range(5)], "valores": [0, 0, 0, 0, 0]}]),
        obj("reboque", "Reboque", active=False, components=[{
            "type": "guinchar", "player": ref("jogador"), "cubos": [ref("localReboque%d" % k) for k in range(4)],
            "valores": [0, 0, 0, 0], "botoesir": []}]),
    ] + [obj("localTaxi%d" % k, "LocalTaxi%d" % k, (x + LANE, 0, z)) for k, (_, (x, z)) in enumerate(TAXI_PLACES)]
      + [obj("localReboque%d" % k, "LocalReboque%d" % k, p) for k, p in enumerate(hold)])


def tow_panel():
    tow = [button("botaoGuincho%d" % k, "BotaoGuincho%d" % k, priced(name, TOW_PRICES[k]),
                  [call(ref("jogador", "guincholocal"), "destino%d" % k)]) for k, (name, _) in enumerate(TOW_PLACES)]
    tow += [button("botaoGuinchoOficina", "BotaoGuinchoOficina", priced("À oficina", TOW_WORKSHOP), [call(ref("jogador", "guincho"), "Setguinchar")]),
            button("botaoGuinchoEmprego", "BotaoGuinchoEmprego", priced("À central", TOW_OFFICE), [call(ref("jogador", "guincho"), "Setemprego")]),
            button("botaoGuinchoPosto", "BotaoGuinchoPosto", priced("Ao posto", TOW_PUMP), [call(ref("jogador", "guincho"), "Setgasolina")]),
            # A car on its roof or stuck: back on its wheels on the nearest street, free.
            button("botaoDesvirar", "BotaoDesvirar", "Desvirar", [call(ref("jogador", "desvirar"), "Desvirar")])]
    # Under "Segurar no local" the places are numbered: "Local 1" fits a fingertip-sized cell.
    hold = [obj("botaoSegurar", "BotaoSegurar", components=[
        {"type": "Text", "text": "Segurar"}, {"type": "ObjectSwitch", "target": ref("reboque")},
        {"type": "Button", "onClick": [call(ref("botaoSegurar", "ObjectSwitch"), "Toggle")]}])] + [
        button("botaoSegurar%d" % k, "BotaoSegurar%d" % k, "Local %d" % (k + 1), [call(ref("reboque", "guinchar"), "destino%d" % k)])
        for k in range(5)]
    cell, gap, cols = ((TOW_REGION[2] - 12 - 3 * 4) // 4, FINGER), (4, 4), 4
    rows = -(-len(tow) // cols)
    kids = [placed(label("tituloGuincho", "TituloGuincho", "Guincho até", 24), (0, 0), (300, 30), (6, 6))]
    kids += grid(tow, cols, cell, (6, 38), gap)
    hold_y = 38 + rows * (cell[1] + gap[1]) + 28
    kids += [placed(label("tituloSegurar", "TituloSegurar", "Segurar no local", 20), (0, 0), (300, 26), (6, hold_y - 27))]
    # The hold's buttons, then "Fechar" in the next free cell of the same grid.
    close = button("botaoFecharGuincho", "BotaoFecharGuincho", "Fechar", [call(ref("painelGuincho", "ObjectSwitch"), "Hide")])
    kids += grid(hold + [close], cols, cell, (6, hold_y), gap)
    assert hold_y + 2 * (cell[1] + gap[1]) <= TOW_REGION[3], "the tow menu's grid runs past its panel"
    return centre_panel("painelGuincho", "PainelGuincho", kids, region=TOW_REGION)


def taxi_panel():
    kids = [placed(label("tituloTaxi", "TituloTaxi", "Táxi até", 24), (0, 0), (TAXI_REGION[2] - 24, 30), (12, 8))]
    kids += grid([button("botaoTaxi%d" % k, "BotaoTaxi%d" % k, priced(name, TAXI_FARE),
                         [call(ref("taxi", "guincho2"), "destino%d" % k), call(ref("dinheiro", "Dinheiro"), "GUINCHOTAXI")])
                  for k, (name, _) in enumerate(TAXI_PLACES)], 1, (TAXI_REGION[2] - 24, FINGER), (12, 44), (6, 6))
    kids.append(closer("botaoFecharTaxi", "BotaoFecharTaxi", "painelTaxi"))
    return centre_panel("painelTaxi", "PainelTaxi", kids, region=TAXI_REGION)


# The tow menu takes the middle's whole width, and down to above the driving controls: its 29
# places are a fingertip tall; the taxi's stays on the middle's right, and each hides the other.
TOW_REGION = (292, 72, CENTRE[2], 490)
TAXI_REGION = (292 + 442 + 8, 72, CENTRE[2] - 442 - 8, 392)


def overlapping(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


# The toolbar's menus and where they open: a menu hides those it would cover.
MENUS = {"painelTrabalhos": CENTRE, "painelGuincho": TOW_REGION, "painelTaxi": TAXI_REGION,
         "painelSuspensao": SUSPENSION_REGION}


def show_centre(panel_id, op="Show"):
    """Bindings that open a toolbar menu (op "Toggle" flips it), closing those it would cover
    and the settings window."""
    hide = [call(ref(other, "ObjectSwitch"), "Hide") for other, region in MENUS.items()
            if other != panel_id and overlapping(region, MENUS[panel_id])]
    return hide + [call(ref("abrirConfiguracoes", "ObjectSwitch"), "Hide"), call(ref(panel_id, "ObjectSwitch"), op)]


def settings_panel():
    """The shared settings prefab and what opens it: its window when the prefab has one, else
    the whole prefab, which then starts hidden."""
    path = os.path.join(SCENES, "prefabs", "PainelConfiguracoes.json")
    with open(path, encoding="utf-8") as f:
        prefab = json.load(f)
    root = prefab["objects"][0]
    window = next((c for c in root.get("children", []) if c.get("active") is False), None)
    placed_ = {"id": "configuracoes", "prefab": "PainelConfiguracoes", "name": "Configuracoes"}
    if window is None:
        placed_["active"] = False
        target = ref("configuracoes")
    else:
        target = ref("configuracoes/" + window["id"])
        # The window covers the middle of the screen: the car's controls under it go while it is open.
        if any(c["type"] == "janelasobreposta" for c in root.get("components", [])):
            placed_["overrides"] = {root["id"] + "#janelasobreposta": {
                "ocultar": [ref("c0/controles"), ref("caminhaoFrete/controles")]}}
    return placed_, target


# ---- the driving screen: money, fuel, the toolbar, the menus, the GPS group

def hud():
    settings, settings_target = settings_panel()
    tool = []
    x = 292
    for id_, name, text, w, bindings, extra in [
            ("botaoAbrirTrabalhos", "BotaoAbrirTrabalhos", "Trabalhos", 100, show_centre("painelTrabalhos", "Toggle"), None),
            ("botaoAbrirGuincho", "BotaoAbrirGuincho", "Guincho", 90, show_centre("painelGuincho", "Toggle"), None),
            ("botaoAbrirTaxi", "BotaoAbrirTaxi", "Táxi", 64, show_centre("painelTaxi", "Toggle"), None),
            ("botaoConfiguracoes", "BotaoConfiguracoes", "Configurações", 132,
             [call(ref(p, "ObjectSwitch"), "Hide") for p in MENUS] + [call(ref("abrirConfiguracoes", "ObjectSwitch"), "Toggle")], None),
            ("botaoMenu", "BotaoMenu", "Menu", 70,
             [call(ref("ads", "AdmobAds"), "ShowInterestitial"), call(ref("menu", "Menu"), "ChangeScene", "Menu")],
             {"role": "back"}),
            ("botaoSuspensao", "BotaoSuspensao", "Suspensão", 104, show_centre("painelSuspensao", "Toggle"), None)]:
        tool.append(obj(id_, name, components=[{"type": "Text", "text": text}, rect((0, 0), (w, FINGER), (x, TOOLBAR_Y)),
                                               {"type": "Button", "onClick": bindings, **(extra or {})}]))
        x += w + 6
    assert x - 6 <= MIDDLE_RIGHT, "the toolbar runs into the minimap on a 4:3 screen"
    gps = ref("gps", "AtivarGPS")
    gps_buttons = [("botaoRotaCarga", "BotaoRotaCarga", "Carga", ref("guiaPegar")),
                   ("botaoRotaEntrega", "BotaoRotaEntrega", "Entrega", ref("guiaLevar")),
                   ("botaoRotaPosto", "BotaoRotaPosto", "Posto", ref("bombaGasolina")),
                   ("botaoRotaOficina", "BotaoRotaOficina", "Oficina", ref("cuboOficina"))]
    # Under the minimap and as wide, whatever the screen's shape: anchored to the map camera's
    # own fractions of the screen, the buttons to halves of the group.
    below = (MAP_MARGIN + MAP_SIZE) / 720
    gps_group = obj("gpsBotoes", "BotoesGPS", components=[
        {"type": "UiRect", "anchorMin": [MAP_RECT[0], below], "anchorMax": [MAP_RECT[0] + MAP_RECT[2], below], "pivot": [0, 0],
         "size": [0, GPS_GROUP_HEIGHT], "offset": [0, 6], "color": "#101820b0"}], children=[
        placed(label("tituloGPS", "TituloGPS", "GPS até", 20), (0, 0), (200, 26), (8, 4))] + [
        half(button(i, n, t, [call(gps, "LigarGPS", d)]), k % 2, 34 + (k // 2) * (FINGER + 8), height=FINGER)
        for k, (i, n, t, d) in enumerate(gps_buttons)])
    return obj("canvas", "CanvasCidade", components=[{"type": "UiCanvas"}], children=[
        obj("saldo", "Saldo", components=[{"type": "Text", "text": "", "fontSize": 32}, rect((0, 0), (260, 44), (16, 12))]),
        obj("combustivel", "Combustivel", components=[{"type": "Text", "text": "", "fontSize": 22},
                                                      rect((0, 0), (260, 30), (16, 58)),
                                                      {"type": "FuelGauge", "label": ref("combustivel", "Text"),
                                                       "prefix": "Combustível: "}]),
        obj("dinheiro", "Dinheiro", components=[{"type": "Dinheiro", "MoneyUI": ref("saldo", "Text")}]),
        # What just happened (a job taken, a payment): under the toolbar, over the street ahead
        # and clear of the car; while a toolbar menu or the settings are open there, in the
        # right-hand column between the GPS group and the "Carro" button (the left-hand one
        # holds a place's panel, which stays open when the toolbar opens a menu).
        obj("avisos", "Avisos", components=[{"type": "Text", "text": "", "fontSize": 24, "color": "#ffe08a"},
                                            rect((0, 0), (CENTRE[2], 96), (CENTRE[0], CENTRE[1])),
                                            {"type": "Notice", "menus": [ref(m) for m in MENUS] + [settings_target],
                                             "besideMenus": ref("avisosAoLado", "UiRect")}]),
        obj("avisosAoLado", "AvisosAoLado", components=[
            {"type": "UiRect", "anchorMin": [MAP_RECT[0], below], "anchorMax": [MAP_RECT[0] + MAP_RECT[2], 1], "pivot": [0, 0],
             "size": [0, -(GPS_GROUP_HEIGHT + 12) - CAR_BUTTONS_TOP], "offset": [0, GPS_GROUP_HEIGHT + 12]}]),
        obj("barraFerramentas", "BarraFerramentas", children=tool),
        gps_group,
        obj("namoradaBotoes", "BotoesNamorada", children=[
            placed(button("botaoEntrarCarro", "BotaoEntrarCarro", "Entrar no carro", [call(ref("namoradaControle", "namorada"), "entrarcarro")]),
                   (0, 0), (200, FINGER), (16, 96)),
            placed(button("botaoSairCarro", "BotaoSairCarro", "Sair do carro", [call(ref("namoradaControle", "namorada"), "saircarro")]),
                   (0, 0), (200, FINGER), (16, 150)),
        ]),
        jobs_panel(), tow_panel(), taxi_panel(),
        obj("abrirConfiguracoes", "AbrirConfiguracoes", components=[{"type": "ObjectSwitch", "target": settings_target}]),
        settings,
    ])


# ---- the menu's backdrop: the town's first street, where a new game's car starts

MENU_VIEW = ((-75, 75), (-185, -40))   # the town's x and z the menu's camera can see
MENU_ORIGIN_Z = -124                  # the town's z that the menu scene's origin stands for


def extent(o):
    """An object's ground extent, x and z, from its position and its shape's size (unturned)."""
    x, _, z = o.get("transform", {}).get("position", [0, 0, 0])
    hx = hz = 0
    for c in o.get("components", []):
        if c.get("type") == "MeshShape" and "size" in c:
            hx, hz = c["size"][0] / 2, c["size"][2] / 2
    return (x - hx, x + hx), (z - hz, z + hz)


def in_view(o):
    (x0, x1), (z0, z1) = extent(o)
    (vx0, vx1), (vz0, vz1) = MENU_VIEW
    return x1 >= vx0 and x0 <= vx1 and z1 >= vz0 and z0 <= vz1


def without_colliders(o):
    """The backdrop is only looked at: nothing in it is solid."""
    o = dict(o)
    if "components" in o:
        o["components"] = [c for c in o["components"] if not c["type"].endswith("Collider")]
        if not o["components"]:
            del o["components"]
    if "children" in o:
        o["children"] = [without_colliders(c) for c in o["children"]]
    return o


def references(value, kind):
    """The ids of every "@id#kind" reference in a piece of scene."""
    if isinstance(value, dict):
        return set().union(*[references(v, kind) for v in value.values()]) if value else set()
    if isinstance(value, list):
        return set().union(*[references(v, kind) for v in value]) if value else set()
    if isinstance(value, str) and value.startswith("@") and value.endswith("#" + kind):
        return {value[1:-len(kind) - 1]}
    return set()


def menu_street_prefab():
    """The menu's backdrop (RuaMenu): the piece of the town its camera sees, the street the car
    starts on with the same buildings, shop fronts, trees, lamp posts and stop signs (the places'
    name boards would read over the menu's own words), and only the materials and textures
    those use."""
    pieces = [c for group in (streets(), buildings(), street_furniture()) for c in group["children"]
              if c.get("id") != "chao" and not c.get("id", "").startswith("placa") and in_view(c)]
    # Grass as far as the camera sees, not the whole town's.
    (vx0, vx1), (vz0, vz1) = MENU_VIEW
    pieces.insert(0, plane("chao", "Chao", ((vx0 + vx1) / 2, 0, (vz0 + vz1) / 2 + 40), vx1 - vx0 + 120, vz1 - vz0 + 160,
                           "matGrama"))
    pieces = [without_colliders(c) for c in pieces]
    library = {c["id"]: c for c in materials()["children"]}
    used = references(pieces, "Material")
    textures = references([library[m] for m in used], "Texture")
    kept = [c for c in materials()["children"] if c["id"] in used | textures]
    return {"name": "RuaMenu",
            "description": "The menu's backdrop, generated by tools/make_town.py: the town's first street as the "
                           "town draws it, where a new game's car starts, with nothing solid in it.",
            "objects": [obj("ruaMenu", "RuaMenu", children=[
                obj("materiaisRua", "MateriaisRua", children=kept),
                obj("trecho", "TrechoCidade", (0, 0, -MENU_ORIGIN_Z), children=pieces)])]}


HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "..", "scenes")


def main():
    global SCENES
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=SCENES, help="scene folder to write into")
    args = parser.parse_args()
    SCENES = args.out
    global TOW_PLACES
    TOW_PLACES = tow_places()
    write(os.path.join(args.out, "prefabs", "CarroCidade.json"), car_prefab())
    write(os.path.join(args.out, "prefabs", "CaminhaoCidade.json"), truck_prefab())
    write(os.path.join(args.out, "Cidade.json"), scene())
    write(os.path.join(args.out, "prefabs", "SistemaSom.json"), sound_system_prefab())
    write(os.path.join(args.out, "prefabs", "RuaMenu.json"), menu_street_prefab())


if __name__ == "__main__":
    main()
