#!/usr/bin/env python3
"""Writes the town scene (scenes/Cidade.json) and the car it places (scenes/prefabs/CarroCidade.json).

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
    return obj(id_, name, components=comps)


def call(target, op, arg=None):
    b = {"target": target, "call": op}
    if arg is not None:
        b["arg"] = arg
    return b


def panel(id_, name, children, anchor=(0.5, 0.5), size=(360, 300), active=None, offset=(0, 0)):
    return obj(id_, name, components=[rect(anchor, size, offset, color="#101820c0")], children=children, active=active)


def trigger(id_, name, position, size, components, children=None, active=None, rotation=None, material=None):
    comps = [{"type": "BoxCollider", "isTrigger": True, "size": list(size)}] + components
    if material:
        comps += [{"type": "MeshShape", "shape": "box", "size": [size[0], 0.05, size[2]]}, renderer(material)]
    return obj(id_, name, position, rotation=rotation, components=comps, children=children, active=active)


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
WHEELS = [("FR", 0.78, 1.35), ("FL", -0.78, 1.35), ("BR", 0.78, -1.3), ("BL", -0.78, -1.3)]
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


def car_prefab():
    wheels, visuals = [], []
    for key, x, z in WHEELS:
        wheels.append(obj("fisica" + key, key + "RodaFisica", (x, WHEEL_TOP, z), components=[{
            "type": "WheelCollider", "radius": WHEEL_RADIUS, "suspensionDistance": WHEEL_REST,
            "suspensionStiffness": WHEEL_STIFFNESS}]))
        visuals.append(obj("roda" + key, "Roda" + key, (x, WHEEL_RADIUS, z), components=[
            {"type": "MeshShape", "shape": "wheel", "radius": WHEEL_RADIUS, "length": 0.22}, renderer("pneu")]))
    materials = obj("materiais", "Materiais", children=[
        obj("pintura", "Pintura", components=[{"type": "Material", "color": "#c01818", "floats": {"_Metallic": 0.3}}]),
        obj("vidro", "Vidro", components=[{"type": "Material", "color": "#203040"}]),
        obj("pneu", "Pneu", components=[{"type": "Material", "color": "#181818"}]),
        obj("pele", "Pele", components=[{"type": "Material", "color": "#c89070"}]),
    ] + [obj("matCarga%d" % k, "MaterialCarga%d" % k, components=[{"type": "Material", "color": c}])
         for k, c in enumerate(["#a07040", "#3070c0", "#40a040", "#d0c040"])])
    cameras = obj("cameras", "CamerasVeiculo", components=[
        {"type": "TrocaCam", "Camera1": ref("camera1"), "Camera2": ref("camera2"), "Camera3": ref("camera3")}], children=[
        obj("camera1", "Camera1", (0, 2.2, -6), components=[
            {"type": "Camera"}, {"type": "FollowCamera", "distance": 6, "height": 2.2}]),
        obj("camera2", "Camera2", (0, 4, -10), active=False, components=[
            {"type": "Camera"}, {"type": "FollowCamera", "distance": 10, "height": 4, "lookHeight": 0.5}]),
        obj("camera3", "Camera3", (-0.35, 1.3, 0.1), active=False, components=[{"type": "Camera", "fieldOfView": 70}]),
    ])

    def pedal(id_, name, text, which, anchor, offset):
        return obj(id_, name, components=[
            {"type": "Text", "text": text}, rect(anchor, (120, 90), offset),
            {"type": "CarControlButton", "control": which},
            {"type": "Button", "onClick": [call(ref(id_, "CarControlButton"), "Press")]}])
    controls = obj("controles", "CanvasVeiculo", components=[{"type": "UiCanvas"}], children=[
        obj("velocimetro", "Velocimetro", components=[{"type": "Text", "text": "0", "fontSize": 36},
                                                       rect((0.5, 1), (160, 60), (0, -16))]),
        pedal("acelerador", "Acelerador", "Acelerar", "throttle", (1, 1), (-16, -16)),
        pedal("freio", "Freio", "Freio", "brake", (1, 1), (-152, -16)),
        pedal("re", "Re", "Ré", "reverse", (1, 1), (-288, -16)),
        pedal("esquerda", "Esquerda", "<", "left", (0, 1), (16, -16)),
        pedal("direita", "Direita", ">", "right", (0, 1), (152, -16)),
        obj("trocarCamera", "TrocarCamera", components=[
            {"type": "Text", "text": "Câmera"}, rect((1, 0.5), (120, 48), (-16, 0)),
            {"type": "Button", "onClick": [call(ref("cameras", "TrocaCam"), "TrocarCam", 1)]}]),
    ])
    root = obj("carro", "Carro", tag="Player", components=[
        {"type": "Rigidbody", "mass": 1200, "centerOfMass": [0, 0.45, 0], "angularDrag": 0.1},
        {"type": "CarController", "maxMotorTorque": 1600, "maxBrakeTorque": 1000, "speedometer": ref("velocimetro", "Text"),
         "visualFR": ref("rodaFR"), "visualFL": ref("rodaFL"), "visualBR": ref("rodaBR"), "visualBL": ref("rodaBL")},
    ], children=[
        box("lataria", "Lataria", (0, 0.75, 0), [1.8, 0.7, 4.2], "pintura", tag="Player"),
        box("cabine", "Cabine", (0, 1.35, -0.25), [1.6, 0.5, 2.2], "vidro", tag="Player"),
        materials,
    ] + wheels + visuals + [
        obj("namorada", "NamoradaSentada", (0.35, 1.0, 0.1), active=False, components=[
            {"type": "MeshShape", "shape": "cylinder", "radius": 0.2, "length": 0.9}, renderer("pele")]),
        car_trailer(), cameras, controls])
    return {"name": "CarroCidade",
            "description": "A drivable town car: body, four physics wheels by name, visible wheels, a leisure trailer "
                           "with its cargo, the seated companion, three camera rigs and the on-screen controls.",
            "objects": [root]}


# ---------------------------------------------------------------------------------------------
# The town: a 4 x 4 grid of 60 m blocks between 12 m streets

STREETS = [-144, -72, 0, 72, 144]       # centre lines, both ways
BLOCKS = [-108, -36, 36, 108]           # block centres, both ways
HALF_TOWN = 150
STREET_WIDTH = 12
LANE = 3                                 # a spot's distance from the centre line, on the right

CAR_COLOURS = ["#c01818", "#1848c0", "#f0f0f0", "#202020", "#e0b020", "#20a040", "#909090", "#ff7010",
               "#7020a0", "#10a0a0", "#a05020", "#f070a0", "#406080", "#b0b040", "#600000"]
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


def materials():
    colour = lambda id_, c, **extra: obj(id_, None, components=[{"type": "Material", "color": c, **extra}])
    kids = [
        colour("matGrama", "#4a7d3a"), colour("matAsfalto", "#38383c"), colour("matCalcada", "#a8a8a0"),
        obj("texFaixa", None, components=[{"type": "Texture", "pattern": "stripes", "colors": ["#f0f0f0", "#38383c"],
                                             "count": 30, "axis": "y"}]),
        obj("matFaixa", None, components=[{"type": "Material", "color": "#ffffff", "mainTexture": ref("texFaixa", "Texture")}]),
        colour("matMarcador", "#ffd02060"), colour("matEntrega", "#20ff6060"), colour("matRota", "#2080ff"),
        colour("matBomba", "#d02020"), colour("matCobertura", "#f0f0f0"), colour("matArvore", "#2f6b2a"),
        colour("matPessoa", "#e07050"), colour("matPlaca", "#204080"), colour("matCaminhao", "#e0a020"),
        colour("matOficina", "#606878"),
    ]
    kids += [colour("matPredio%d" % i, c) for i, c in enumerate(
        ["#c8b89a", "#8a9aa8", "#b07060", "#d8d0c0", "#708070", "#a0a0b8", "#c09050", "#686878"])]
    return obj("materiais", "MateriaisCidade", children=kids)


def streets():
    kids = [obj("chao", "Chao", (0, 0, 0), components=[
        {"type": "MeshShape", "shape": "plane", "size": [2 * HALF_TOWN + 60, 1, 2 * HALF_TOWN + 60]},
        renderer("matGrama"),
        # A triangle mesh: rays against a box this wide come back millimetres off.
        {"type": "MeshCollider"}])]
    length = 2 * HALF_TOWN
    for i, line in enumerate(STREETS):
        kids.append(plane("ruaNS%d" % i, "RuaNorteSul%d" % i, (line, 0.02, 0), STREET_WIDTH, length, "matAsfalto"))
        kids.append(plane("ruaLO%d" % i, "RuaLesteOeste%d" % i, (0, 0.02, line), length, STREET_WIDTH, "matAsfalto"))
        kids.append(plane("faixaNS%d" % i, "FaixaNorteSul%d" % i, (line, 0.03, 0), 0.25, length, "matFaixa"))
        kids.append(plane("faixaLO%d" % i, "FaixaLesteOeste%d" % i, (0, 0.03, line), length, 0.25, "matFaixa",
                          rotation=(0, 0, 0)))
    return obj("ruas", "Ruas", children=kids)


SPECIAL_BLOCKS = {(1, 1): "posto", (2, 1): "praca", (2, 2): "oficina"}


def buildings():
    kids = []
    n = 0
    for i, bx in enumerate(BLOCKS):
        for j, bz in enumerate(BLOCKS):
            kids.append(plane("calcada%d_%d" % (i, j), "Calcada%d_%d" % (i, j), (bx, 0.01, bz), 60, 60, "matCalcada"))
            if (i, j) in SPECIAL_BLOCKS:
                continue
            for k, (dx, dz) in enumerate([(-15, -15), (15, -15), (-15, 15), (15, 15)]):
                height = 8 + ((i * 7 + j * 5 + k * 3) % 6) * 4
                width = 20 + (i + j + k) % 3 * 2
                kids.append(box("predio%d" % n, "Predio%d_%d_%d" % (i, j, k), (bx + dx, height / 2, bz + dz),
                                [width, height, width], "matPredio%d" % ((i + 2 * j + k) % 8)))
                n += 1
    return obj("quarteiroes", "Quarteiroes", children=kids)


def sign(id_, name, text, position, rotation=(0, 0, 0)):
    return obj(id_, name, position, rotation=rotation, components=[
        {"type": "MeshShape", "shape": "box", "size": [4, 1.2, 0.2]}, renderer("matPlaca"),
        {"type": "TextMesh", "text": text, "characterSize": 0.4}])


def scene():
    order, links = waypoint_graph()
    objects = [obj("data", "DATA", tag="DATA", components=[{"type": "DataGame"}]),
               obj("menu", "Menu", components=[{"type": "Menu"}]),
               materials(), streets(), buildings()]

    # The car in use: the chooser comes before the cars, which start hidden.
    cars = ["c%d" % i for i in range(len(CAR_COLOURS))]
    objects.append(obj("carroEmUso", "CarroEmUso", components=[{
        "type": "CarInUse", "cars": [ref(c) for c in cars], "cameras": [ref(c + "/cameras") for c in cars],
        "controls": [ref(c + "/controles") for c in cars]}]))
    garage = []
    for i, c in enumerate(cars):
        garage.append({"id": c, "prefab": "CarroCidade", "name": "Veiculo%d" % i, "active": False,
                       "transform": {"position": list(START)},
                       "overrides": {"pintura#Material": {"color": CAR_COLOURS[i]}}})
    objects.append(obj("carros", "Carros", children=garage))

    # Who stands for the car in use: the GPS follows it, the jobs and tows move it.
    tow_places = []
    for k in range(18):
        x, z = STREETS[k % 5], [-108, -36, 36, 108][k % 4] if k % 2 else STREETS[(k // 5) % 5]
        tow_places.append(("LocalGuincho%d" % k, (x + LANE, 0, z)))
    place_names = ["Centro", "Porto", "Fazenda", "Fábrica", "Depósito", "Serraria", "Construtora", "Mercado",
                   "Loja", "Bar", "Marcenaria", "Posto", "Oficina", "Praça", "Pedreira", "Cooperativa",
                   "Porto Seco", "Distribuição"]
    objects.append(obj("jogador", "JogadorAtual", components=[
        {"type": "CarStandIn"},
        {"type": "guincho", "player": ref("jogador"),
         "posiinicial": [36 - 30 + LANE + 3, 0, 36], "rotacaoinicial": [0, 0, 0], "valorguincho": 150,
         "posiiniciale": [START[0] + LANE, 0, START[2] + 10], "rotacaoiniciale": [0, 0, 0], "valorguinchoe": 100,
         "posiinicialg": [-14, 0, -48], "rotacaoinicialg": [0, 0, 0], "valorguinchog": 120},
        {"type": "guincholocal", "cubosposicoes": [ref("localGuincho%d" % k) for k in range(18)],
         "locais": place_names, "valores": [80 + 10 * k for k in range(18)]},
    ]))
    objects.append(obj("locaisGuincho", "LocaisGuincho", children=[
        obj("localGuincho%d" % k, name, pos) for k, (name, pos) in enumerate(tow_places)]))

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
         "distanciadestino": 20},
        {"type": "RouteDrawer", "materialLinha": ref("matRota", "Material")},
        {"type": "AtivarGPS", "player": ref("jogador"), "gps": ref("gps", "GPS")},
        {"type": "ExemploGPStrabalho", "origem": ref("jogador"), "destino": [ref("entrega%d" % j) for j in range(5)],
         "gps": ref("gps", "GPS")}], children=waypoints))
    objects.append(obj("mapa", "Mapa", children=[obj("iconeJogador", "IconeJogador")]))

    objects.append(jobs())
    objects.append(truck_jobs())
    objects.append(fuel_station())
    objects.append(park())
    objects.append(workshop())
    objects.append(companion())
    objects.append(taxi_and_tow())
    objects.append(hud())
    return {"name": "Cidade",
            "description": "The town: streets with their waypoint graph, blocks of buildings, the fifteen cars, the "
                           "delivery and truck jobs, the fuel station, the park with its walker, the workshop, the "
                           "companion, the tow and taxi service and the money display.",
            "objects": objects}


# ---- delivery jobs

def jobs():
    kids = [sign("placaCentral", "PlacaCentralDeFretes", "Central de Fretes", (START[0] - 8, 2, START[2] + 6), (0, 90, 0))]
    for j, (pick, drop, value) in enumerate(JOBS):
        for kind, (name, axis, line, along) in (("busca", pick), ("entrega", drop)):
            pos, rot = street_spot(axis, line, along)
            kids.append(obj("%s%d" % (kind, j), "%s%d" % ("Busca" if kind == "busca" else "Entrega", j), pos, rot))
            side = (6, 0, 0) if axis == "x" else (0, 0, -6)
            kids.append(sign("placa%s%d" % (kind, j), "Placa" + name.replace(" ", ""), name,
                             (pos[0] + side[0], 2.5, pos[2] + side[2]), (0, 90 if axis == "x" else 0, 0)))
    kids += [obj("guiaPegar", "GuiaPegar"), obj("guiaLevar", "GuiaLevar")]
    # The job trailer rides behind the car in use.
    kids.append(obj("carretinhaTrabalho", "CarretinhaTrabalho", active=False, components=[
        {"type": "CarStandIn", "offset": [0, 0, -5.2], "movesCar": False},
        {"type": "MeshShape", "shape": "box", "size": [1.9, 0.6, 3.0]}, renderer("matCaminhao")], children=[
        box("cargaTrabalho%d" % j, "CargaTrabalho%d" % j, (0, 0.7, 0), [1.6, 0.8, 2.4], "matPredio%d" % j,
            collider=False, active=False) for j in range(5)]))
    # Where jobs are taken: the player starts inside it.
    office_panel = panel("painelEmpregos", "PainelEmpregos", [
        label("mostrarBusca", "MostrarBusca", ""), label("mostrarLeva", "MostrarLeva", ""),
        label("mostrarValor", "MostrarValor", ""),
        button("botaoBuscarTrabalho", "BotaoBuscarTrabalho", "Buscar trabalho", [call(ref("trabalho", "Trabalho"), "buscartrabalho")]),
        button("botaoTrabalhar", "BotaoTrabalhar", "Aceitar"),
        button("botaoCarregar", "BotaoCarregar", "Carregar"),
        button("botaoFecharEmpregos", "BotaoFecharEmpregos", "Fechar"),
        button("botaoVoltarEmpregos", "BotaoVoltarEmpregos", "Voltar", [call(ref("cuboEmpregos", "chamarcanvas"), "todentrofal")]),
    ], anchor=(0, 0.5), offset=(16, 0), active=False)
    kids.append(trigger("cuboEmpregos", "CuboEmpregos", (START[0], 1.5, START[2] + 2), (14, 4, 20), [
        {"type": "chamarcanvas", "Canvas1": ref("painelEmpregos"), "nometag": "Player",
         "desativaracanvas": ref("botaoFecharEmpregos", "Button")}], material="matMarcador"))
    kids.append(office_panel)
    kids.append(trigger("cuboEngatar", "CuboEngatar", (0, 1.5, 0), (8, 4, 12), [
        {"type": "chamarcanvas", "Canvas1": ref("painelEngatar"), "nometag": "Player",
         "desativaracanvas": ref("botaoFecharEngatar", "Button")}], active=False, material="matMarcador"))
    kids.append(panel("painelEngatar", "PainelEngatar", [
        label("tituloEngatar", "TituloEngatar", "Carga"),
        button("botaoCarregarAqui", "BotaoCarregarAqui", "Carregar", [call(ref("trabalho", "Trabalho"), "levardestino")]),
        button("botaoFecharEngatar", "BotaoFecharEngatar", "Fechar")], anchor=(0, 0.5), offset=(16, 0), active=False))
    # The delivery zone is as wide as the GPS's arrival radius, so arriving puts the car in it.
    kids.append(trigger("cuboEntrega", "CuboEntrega", (0, 2, 0), (44, 6, 44), [
        {"type": "chamarcanvas", "Canvas1": ref("painelEntrega"), "nometag": "Player",
         "desativaracanvas": ref("botaoFecharEntrega", "Button")}], active=False, material="matEntrega"))
    kids.append(panel("painelEntrega", "PainelEntrega", [
        label("tituloEntrega", "TituloEntrega", "Entrega"),
        button("botaoFinalizar", "BotaoFinalizar", "Finalizar entrega"),
        button("botaoFecharEntrega", "BotaoFecharEntrega", "Fechar")], anchor=(0, 0.5), offset=(16, 0), active=False))
    kids.append(obj("trabalho", "Trabalho", components=[{
        "type": "Trabalho",
        "localbuscarcarga": [ref("busca%d" % j) for j in range(5)],
        "localentregarcarga": [ref("entrega%d" % j) for j in range(5)],
        "localdoscriptpegar": ref("guiaPegar"), "localdoscriptlevar": ref("guiaLevar"),
        "carretinha": ref("carretinhaTrabalho"), "cargas": [ref("cargaTrabalho%d" % j) for j in range(5)],
        "irtrabalhar": ref("botaoTrabalhar", "Button"), "pegarcarga": ref("botaoCarregar", "Button"),
        "finalizarentrega": ref("botaoFinalizar", "Button"),
        "mostrarbuscarcarga": ref("mostrarBusca", "Text"), "mostrarlevarcarga": ref("mostrarLeva", "Text"),
        "mostrarvalor": ref("mostrarValor", "Text"),
        "ondevaibuscar": [p[0] for p, _, _ in JOBS], "ondevailevar": [d[0] for _, d, _ in JOBS],
        "valoresfretes": [v for _, _, v in JOBS],
        "cuboentrarempregos": ref("cuboEmpregos"), "cubocompletarentrega": ref("cuboEntrega"),
        "cuboengatar": ref("cuboEngatar"), "CARRO": ref("jogador")}]))
    return obj("empregos", "Empregos", children=kids)


def truck_jobs():
    depot = (108, 0, -144 + LANE + 6)
    kids = [box("caminhaoEstacionado", "CaminhaoEstacionado", (depot[0] + 12, 1.6, depot[2] + 6), [2.5, 3.2, 8], "matCaminhao"),
            sign("placaTransportadora", "PlacaTransportadora", "Transportadora", (depot[0] - 8, 2.5, depot[2] + 4))]
    for j, (pick, drop, kind, value) in enumerate(TRUCK_JOBS):
        for tag, (name, axis, line, along) in (("buscaCaminhao", pick), ("entregaCaminhao", drop)):
            pos, rot = street_spot(axis, line, along)
            kids.append(obj("%s%d" % (tag, j), "%s%d" % (tag[0].upper() + tag[1:], j), pos, rot))
    kids += [obj("guiaPegarCaminhao", "GuiaPegarCaminhao"), obj("guiaLevarCaminhao", "GuiaLevarCaminhao")]
    kids.append(obj("carroceriasCaminhao", "CarroceriasCaminhao", components=[
        {"type": "CarStandIn", "offset": [0, 0, 0], "movesCar": False}], children=[
        box("carroceria%d" % j, "Carroceria%d" % j, (0, 1.6, -1.5), [2.0, 1.0, 3.0], "matCaminhao", collider=False, active=False)
        for j in range(3)] + [
        box("cargaCaminhao%d" % j, "CargaCaminhao%d" % j, (0, 2.4, -1.5), [1.6, 0.6, 2.6], "matPredio%d" % (j + 4),
            collider=False, active=False) for j in range(3)] + [
        obj("somCaminhao", "SomCaminhao")]))
    kids.append(trigger("cuboCaminhao", "CuboCaminhao", (depot[0], 1.5, depot[2]), (14, 4, 14), [
        {"type": "chamarcanvas", "Canvas1": ref("painelCaminhao"), "nometag": "Player",
         "desativaracanvas": ref("botaoFecharCaminhao", "Button")}], material="matMarcador"))
    kids.append(panel("painelCaminhao", "PainelCaminhao", [
        label("mostrarBuscaCaminhao", "MostrarBuscaCaminhao", ""), label("mostrarLevaCaminhao", "MostrarLevaCaminhao", ""),
        label("mostrarValorCaminhao", "MostrarValorCaminhao", ""), label("mostrarTipoCaminhao", "MostrarTipoCaminhao", ""),
        button("botaoBuscarFrete", "BotaoBuscarFrete", "Buscar frete", [call(ref("fretesCaminhao", "trabalhocaminhao"), "buscartrabalho")]),
        button("botaoAceitarFrete", "BotaoAceitarFrete", "Aceitar"),
        button("botaoCarregarFrete", "BotaoCarregarFrete", "Carregar"),
        button("botaoFecharCaminhao", "BotaoFecharCaminhao", "Fechar")], anchor=(0, 0.5), offset=(16, 0), active=False))
    kids.append(trigger("cuboEngatarCaminhao", "CuboEngatarCaminhao", (0, 1.5, 0), (8, 4, 12), [], active=False,
                        material="matMarcador"))
    kids.append(trigger("cuboEntregaCaminhao", "CuboEntregaCaminhao", (0, 2, 0), (44, 6, 44), [
        {"type": "chamarcanvas", "Canvas1": ref("painelEntregaCaminhao"), "nometag": "Player",
         "desativaracanvas": ref("botaoFecharEntregaCaminhao", "Button")}], active=False, material="matEntrega"))
    kids.append(panel("painelEntregaCaminhao", "PainelEntregaCaminhao", [
        button("botaoFinalizarFrete", "BotaoFinalizarFrete", "Finalizar frete"),
        button("botaoFecharEntregaCaminhao", "BotaoFecharEntregaCaminhao", "Fechar")], anchor=(0, 0.5), offset=(16, 0),
        active=False))
    kids.append(obj("fretesCaminhao", "FretesCaminhao", components=[{
        "type": "trabalhocaminhao",
        "localbuscarcarga": [ref("buscaCaminhao%d" % j) for j in range(3)],
        "localentregarcarga": [ref("entregaCaminhao%d" % j) for j in range(3)],
        "localdoscriptpegar": ref("guiaPegarCaminhao"), "localdoscriptlevar": ref("guiaLevarCaminhao"),
        "carrocerias": [ref("carroceria%d" % j) for j in range(3)], "cargas": [ref("cargaCaminhao%d" % j) for j in range(3)],
        "irtrabalhar": ref("botaoAceitarFrete", "Button"), "pegarcarga": ref("botaoCarregarFrete", "Button"),
        "finalizarentrega": ref("botaoFinalizarFrete", "Button"),
        "mostrarbuscarcarga": ref("mostrarBuscaCaminhao", "Text"), "mostrarlevarcarga": ref("mostrarLevaCaminhao", "Text"),
        "mostrarvalor": ref("mostrarValorCaminhao", "Text"), "mostrartipodecargas": ref("mostrarTipoCaminhao", "Text"),
        "ondevaibuscar": [p[0] for p, _, _, _ in TRUCK_JOBS], "ondevailevar": [d[0] for _, d, _, _ in TRUCK_JOBS],
        "tipodecargas": [k for _, _, k, _ in TRUCK_JOBS], "valoresfretes": [v for _, _, _, v in TRUCK_JOBS],
        "cuboentrarempregos": ref("cuboCaminhao"), "cubocompletarentrega": ref("cuboEntregaCaminhao"),
        "cuboengatar": ref("cuboEngatarCaminhao"), "CARRO": ref("jogador"), "quantidadetrabalho": len(TRUCK_JOBS),
        "SOMS": ref("somCaminhao")}]))
    return obj("caminhao", "Caminhao", children=kids)


# ---- fuel station, on block (1, 1) by street x = 0

PUMP = (-14, 0, -48)


def fuel_station():
    px, _, pz = PUMP
    kids = [
        plane("patioPosto", "PatioPosto", (-21, 0.015, -36), 30, 44, "matCalcada"),
        box("ilhaBomba", "IlhaBomba", (px - 4.5, 0.6, pz), [1.2, 1.2, 6], "matBomba"),
        box("coberturaPosto", "CoberturaPosto", (px - 2, 5.4, pz), [14, 0.4, 16], "matCobertura"),
        box("pilarPosto1", "PilarPosto1", (px - 8.5, 2.6, pz - 7.5), [0.4, 5.2, 0.4], "matCobertura"),
        box("pilarPosto2", "PilarPosto2", (px - 8.5, 2.6, pz + 7.5), [0.4, 5.2, 0.4], "matCobertura"),
        box("lojaPosto", "LojaConveniencia", (-52, 3, -52), [20, 6, 20], "matPredio3"),
        sign("placaPosto", "PlacaPosto", "Posto Avenida", (-8, 5, -24), (0, 90, 0)),
        trigger("bombaGasolina", "BombaGasolina", (px, 1.5, pz), (6, 3, 10), [
            {"type": "testegasolina", "refillSpeed": 1, "encher": ref("botaoEncher", "Button"), "parar": ref("botaoParar", "Button")},
            {"type": "chamarcanvas", "Canvas1": ref("painelBomba"), "nometag": "Player",
             "desativaracanvas": ref("botaoFecharBomba", "Button")}], material="matMarcador"),
        panel("painelBomba", "PainelBomba", [
            label("tituloBomba", "TituloBomba", "Gasolina"),
            button("botaoEncher", "BotaoEncher", "Encher"),
            button("botaoParar", "BotaoParar", "Parar", extra=None),
            button("botaoPagarGasolina", "BotaoPagarGasolina", "Pagar gasolina", [call(ref("dinheiro", "Dinheiro"), "GASOLINA")]),
            button("botaoFecharBomba", "BotaoFecharBomba", "Fechar")], anchor=(0, 0.5), offset=(16, 0), active=False),
    ]
    return obj("posto", "Posto", children=kids)


# ---- the park, on block (2, 1): walkable ground, a kiosk in the middle, the walker and "Siga"

def park():
    cx, cz = 36, -36
    kids = [
        obj("praca", "Praca", (cx, 0.02, cz), components=[
            {"type": "MeshShape", "shape": "plane", "size": [56, 1, 56]}, renderer("matGrama"),
            {"type": "NavMeshSurface", "cellSize": 0.3, "agentRadius": 0.35}]),
        box("quiosque", "Quiosque", (cx, 1.5, cz), [6, 3, 14], "matPredio5"),
        box("fonte", "Fonte", (cx - 14, 0.5, cz + 14), [4, 1, 4], "matCalcada"),
        box("arvore1", "Arvore1", (cx + 14, 2, cz + 14), [1.5, 4, 1.5], "matArvore"),
        box("arvore2", "Arvore2", (cx + 14, 2, cz - 14), [1.5, 4, 1.5], "matArvore"),
        box("arvore3", "Arvore3", (cx - 14, 2, cz - 14), [1.5, 4, 1.5], "matArvore"),
        obj("siga", "Siga", (cx + 12, 0, cz), tag="Siga", components=[
            {"type": "MeshShape", "shape": "sphere", "radius": 0.3}, renderer("matMarcador")]),
        obj("pessoa", "Pessoa", (cx - 12, 0, cz), tag="Person", components=[
            {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]},
            {"type": "Rigidbody", "isKinematic": True},
            {"type": "NavMeshAgent", "speed": 2.0, "stoppingDistance": 1.0},
            {"type": "PERSONAGEMFEMININA"},
            {"type": "MeshShape", "shape": "cylinder", "radius": 0.3, "length": 1.8}, renderer("matPessoa")]),
        # Leaving the park by the east gate puts the walker back and the car on the street.
        trigger("saidaParque", "SaidaParque", (cx + 27, 1, cz), (2, 2, 8), [
            {"type": "scriptpersonagemfora", "person": ref("pessoa"), "carro": ref("jogador"),
             "localirperson": ref("voltaPessoa"), "localircarro": ref("voltaCarro")}]),
        obj("voltaPessoa", "VoltaPessoa", (cx - 12, 0, cz + 6)),
        obj("voltaCarro", "VoltaCarro", (72 + LANE, 0, cz), (0, 0, 0)),
        sign("placaPraca", "PlacaPraca", "Praça da Avenida", (cx, 2.5, cz - 29)),
    ]
    return obj("parque", "Parque", children=kids)


# ---- the workshop, on block (2, 2): the customisation workshop, the trailer hitch and the air suspension

def workshop():
    cx, cz = 36, 36
    cars = range(len(CAR_COLOURS))
    kids = [box("galpaoOficina", "GalpaoOficina", (cx + 12, 4, cz + 25), [30, 8, 10], "matOficina"),
            sign("placaOficina", "PlacaOficina", "Oficina", (cx - 27, 3, cz), (0, 90, 0))]
    if os.path.exists(os.path.join(SCENES, "prefabs", "Oficina.json")):
        kids.append({"id": "oficinaCustomizacao", "prefab": "Oficina", "name": "Oficina",
                     "transform": {"position": [cx + 12, 0, cz + 10]}})
    previews = [box("previaCarga%d" % k, "PreviaCarga%d" % k, (cx - 20 + 3 * k, 0.5, cz - 20), [1.2, 1, 1.6],
                    "matPredio%d" % k, collider=False, active=(k == 0)) for k in range(CARGO_KINDS)]
    kids += previews
    kids += [
        obj("cameraOficina", "CameraOficina", (cx - 20, 4, cz - 30), (20, 0, 0), active=False, components=[{"type": "Camera"}]),
        box("carretinhaLoja", "CarretinhaLoja", (cx - 16, 0.6, cz - 14), [1.5, 0.6, 2.0], "matCaminhao", collider=False),
        trigger("cuboReceberEngate", "CuboReceberEngate", (8, 1.5, cz - 14), (8, 4, 12), [
            {"type": "chamarcanvas", "Canvas1": ref("painelCarretinha"), "nometag": "Player",
             "desativaracanvas": ref("botaoFecharCarretinha", "Button")}], material="matMarcador"),
        panel("painelCarretinha", "PainelCarretinha", [
            label("tituloCarretinha", "TituloCarretinha", "Carretinha"),
            button("botaoEngatar", "BotaoEngatar", "Engatar", [call(ref("oficinaCarretinha", "Carretinhaengateeoficina"), "Engatar")]),
            button("botaoDesengatar", "BotaoDesengatar", "Desengatar", [call(ref("oficinaCarretinha", "Carretinhaengateeoficina"), "desengatar")]),
            button("botaoCustomizar", "BotaoCustomizar", "Customizar", [call(ref("oficinaCarretinha", "Carretinhaengateeoficina"), "Customizar")]),
            button("botaoComprarSuspensao", "BotaoComprarSuspensao", "Comprar suspensão a ar", [
                call(ref("compraSuspensao", "comprarsuspensao"), "comprarsusp"), call(ref("dinheiro", "Dinheiro"), "suspensao")]),
            button("botaoFecharCarretinha", "BotaoFecharCarretinha", "Fechar")], anchor=(0, 0.5), offset=(16, 0), active=False),
        panel("canvasCustomizar", "CanvasCustomizar", [
            button("botaoCargaAnterior", "BotaoCargaAnterior", "Carga anterior", [call(ref("oficinaCarretinha", "Carretinhaengateeoficina"), "Anterior")]),
            button("botaoCargaProxima", "BotaoCargaProxima", "Próxima carga", [call(ref("oficinaCarretinha", "Carretinhaengateeoficina"), "Proximo")]),
            button("botaoSairCustomizar", "BotaoSairCustomizar", "Sair", [call(ref("oficinaCarretinha", "Carretinhaengateeoficina"), "sairCustomizar")]),
        ], anchor=(0.5, 1), offset=(0, -16), size=(480, 200), active=False),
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
        panel("painelSuspensao", "PainelSuspensao", [
            label("tituloSuspensao", "TituloSuspensao", "Suspensão a ar"),
            button("botaoFrenteCima", "BotaoFrenteCima", "Frente ▲"), button("botaoFrenteBaixo", "BotaoFrenteBaixo", "Frente ▼"),
            button("botaoTrasCima", "BotaoTrasCima", "Traseira ▲"), button("botaoTrasBaixo", "BotaoTrasBaixo", "Traseira ▼"),
        ], anchor=(1, 0.5), offset=(-16, 0), size=(240, 260), active=False),
        obj("suspensaoAr", "SuspensaoAr", components=[{
            "type": "suspensaoar", "frentecima": ref("botaoFrenteCima", "Button"), "frentebaixo": ref("botaoFrenteBaixo", "Button"),
            "trascima": ref("botaoTrasCima", "Button"), "trasbaixo": ref("botaoTrasBaixo", "Button")}]),
    ]
    return obj("oficina", "OficinaCidade", children=kids)


# ---- the companion: picked up at the park's north-west corner, dropped at the beach road

def companion():
    pick = (72 + LANE, 0, -60)
    drop = (-144 + LANE, 0, 144 - 20)
    cars = range(len(CAR_COLOURS))
    return obj("companhia", "Companhia", children=[
        obj("namoradaEmPe", "NamoradaEmPe", (pick[0] - 11, 0, pick[2]), components=[
            {"type": "MeshShape", "shape": "cylinder", "radius": 0.25, "length": 1.7}, renderer("matPessoa")]),
        trigger("cuboPegarNamorada", "CuboPegarNamorada", (pick[0], 1.5, pick[2]), (8, 4, 8), [
            {"type": "chamarcanvas", "Canvas1": ref("painelPegarNamorada"), "nometag": "Player",
             "desativaracanvas": ref("botaoFecharPegar", "Button")}], material="matMarcador"),
        trigger("cuboDeixarNamorada", "CuboDeixarNamorada", (drop[0], 1.5, drop[2]), (8, 4, 8), [
            {"type": "chamarcanvas", "Canvas1": ref("painelDeixarNamorada"), "nometag": "Player",
             "desativaracanvas": ref("botaoFecharDeixar", "Button")}], active=False, material="matEntrega"),
        panel("painelPegarNamorada", "PainelPegarNamorada", [
            button("botaoPegarNamorada", "BotaoPegarNamorada", "Levar junto", [call(ref("namoradaControle", "namorada"), "pegar")]),
            button("botaoFecharPegar", "BotaoFecharPegar", "Fechar")], anchor=(0, 0.5), offset=(16, 0), active=False),
        panel("painelDeixarNamorada", "PainelDeixarNamorada", [
            button("botaoDeixarNamorada", "BotaoDeixarNamorada", "Deixar aqui", [call(ref("namoradaControle", "namorada"), "deixar")]),
            button("botaoFecharDeixar", "BotaoFecharDeixar", "Fechar")], anchor=(0, 0.5), offset=(16, 0), active=False),
        obj("namoradaControle", "NamoradaControle", components=[{
            "type": "namorada", "personagemempe": ref("namoradaEmPe"),
            "personagenscarro": [ref("c%d/namorada" % i) for i in cars],
            "cuboentregar": ref("cuboDeixarNamorada"), "cubopegar": ref("cuboPegarNamorada")}]),
        sign("placaPraia", "PlacaPraia", "Estrada da Praia", (drop[0] + 8, 2.5, drop[2]), (0, 90, 0)),
    ])


# ---- tow and taxi

def taxi_and_tow():
    taxi = [(x + LANE, 0, z) for x, z in [(-144, -144), (144, -144), (144, 144), (-144, 144), (0, 0)]]
    hold = [(x + LANE, 0, z) for x, z in [(72, -108), (-72, -108), (-72, 108), (72, 108)]]
    return obj("servicos", "GuinchoETaxi", children=[
        obj("taxi", "Taxi", components=[{"type": "guincho2", "player": ref("jogador"),
                                         "cubos": [ref("localTaxi%d" % k) for k in range(5)], "valores": [0, 0, 0, 0, 0]}]),
        obj("reboque", "Reboque", active=False, components=[{
            "type": "guinchar", "player": ref("jogador"), "cubos": [ref("localReboque%d" % k) for k in range(4)],
            "valores": [0, 0, 0, 0], "botoesir": []}]),
    ] + [obj("localTaxi%d" % k, "LocalTaxi%d" % k, p) for k, p in enumerate(taxi)]
      + [obj("localReboque%d" % k, "LocalReboque%d" % k, p) for k, p in enumerate(hold)])


# ---- the driving screen: money, menus and buttons that are always there

def hud():
    def toggle(id_, name, text, target, op="Toggle"):
        return obj(id_, name, components=[{"type": "Text", "text": text}, {"type": "ObjectSwitch", "target": ref(target)},
                                          {"type": "Button", "onClick": [call(ref(id_, "ObjectSwitch"), op)]}])
    tow = [button("botaoGuincho%d" % k, "BotaoGuincho%d" % k, "Guincho: " + name,
                  [call(ref("jogador", "guincholocal"), "destino%d" % k)])
           for k, name in enumerate(["Centro", "Porto", "Fazenda", "Fábrica", "Depósito", "Serraria", "Construtora", "Mercado",
                                     "Loja", "Bar", "Marcenaria", "Posto", "Oficina", "Praça", "Pedreira", "Cooperativa",
                                     "Porto Seco", "Distribuição"])]
    tow += [button("botaoGuinchoOficina", "BotaoGuinchoOficina", "Guincho até a oficina", [call(ref("jogador", "guincho"), "Setguinchar")]),
            button("botaoGuinchoEmprego", "BotaoGuinchoEmprego", "Guincho até a central", [call(ref("jogador", "guincho"), "Setemprego")]),
            button("botaoGuinchoPosto", "BotaoGuinchoPosto", "Guincho até o posto", [call(ref("jogador", "guincho"), "Setgasolina")]),
            button("botaoTaxaGuincho", "BotaoTaxaGuincho", "Taxa de guincho", [call(ref("dinheiro", "Dinheiro"), "GUINCHOTAXI")])]
    taxi = [button("botaoTaxi%d" % k, "BotaoTaxi%d" % k, "Táxi %d" % (k + 1), [call(ref("taxi", "guincho2"), "destino%d" % k)])
            for k in range(5)]
    hold = [toggle("botaoSegurar", "BotaoSegurar", "Segurar no local", "reboque")] + [
        button("botaoSegurar%d" % k, "BotaoSegurar%d" % k, "Segurar em %d" % (k + 1), [call(ref("reboque", "guinchar"), "destino%d" % k)])
        for k in range(5)]
    return obj("canvas", "CanvasCidade", components=[{"type": "UiCanvas"}], children=[
        obj("saldo", "Saldo", components=[{"type": "Text", "text": "", "fontSize": 32}, rect((0, 0), (260, 48), (16, 16))]),
        obj("dinheiro", "Dinheiro", components=[{"type": "Dinheiro", "MoneyUI": ref("saldo", "Text")}]),
        obj("menuCidade", "MenuCidade", components=[rect((1, 0), (200, 200), (-16, 16))], children=[
            button("botaoMenu", "BotaoMenu", "Menu", [call(ref("menu", "Menu"), "ChangeScene", "Menu")]),
            toggle("botaoAbrirGuincho", "BotaoAbrirGuincho", "Guincho", "painelGuincho"),
            toggle("botaoAbrirTaxi", "BotaoAbrirTaxi", "Táxi", "painelTaxi"),
            obj("botaoSuspensao", "BotaoSuspensao", components=[
                {"type": "Text", "text": "Suspensão"}, {"type": "ObjectSwitch", "target": ref("painelSuspensao")},
                {"type": "Button", "onClick": [call(ref("botaoSuspensao", "ObjectSwitch"), "Toggle")]}]),
        ]),
        obj("gpsBotoes", "BotoesGPS", components=[rect((0.5, 0), (420, 60), (0, 16))], children=[
            button("botaoRotaCarga", "BotaoRotaCarga", "GPS: carga", [call(ref("gps", "AtivarGPS"), "LigarGPS", ref("guiaPegar"))]),
            button("botaoRotaEntrega", "BotaoRotaEntrega", "GPS: entrega", [call(ref("gps", "AtivarGPS"), "LigarGPS", ref("guiaLevar"))]),
            button("botaoRotaPosto", "BotaoRotaPosto", "GPS: posto", [call(ref("gps", "AtivarGPS"), "LigarGPS", ref("bombaGasolina"))]),
            button("botaoRotaOficina", "BotaoRotaOficina", "GPS: oficina", [call(ref("gps", "AtivarGPS"), "LigarGPS", ref("cuboReceberEngate"))]),
        ]),
        obj("namoradaBotoes", "BotoesNamorada", components=[rect((0, 0.25), (200, 110), (16, 0))], children=[
            button("botaoEntrarCarro", "BotaoEntrarCarro", "Entrar no carro", [call(ref("namoradaControle", "namorada"), "entrarcarro")]),
            button("botaoSairCarro", "BotaoSairCarro", "Sair do carro", [call(ref("namoradaControle", "namorada"), "saircarro")]),
        ]),
        obj("pedagio", "Pedagio", components=[rect((0, 0.4), (200, 50), (16, 0))], children=[
            button("botaoPedagio", "BotaoPedagio", "Pagar pedágio", [call(ref("dinheiro", "Dinheiro"), "PEDAGIO130")])]),
        panel("painelGuincho", "PainelGuincho", tow + hold, anchor=(0.5, 0.5), size=(420, 640), active=False),
        panel("painelTaxi", "PainelTaxi", taxi, anchor=(0.5, 0.5), size=(300, 300), active=False),
    ])


HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "..", "scenes")


def main():
    global SCENES
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=SCENES, help="scene folder to write into")
    args = parser.parse_args()
    SCENES = args.out
    write(os.path.join(args.out, "prefabs", "CarroCidade.json"), car_prefab())
    write(os.path.join(args.out, "Cidade.json"), scene())


if __name__ == "__main__":
    main()
