#!/usr/bin/env python3
"""Writes the town scene (scenes/Cidade.json) and the prefabs it places (scenes/prefabs/CarroCidade.json).

    python3 tools/make_town.py [--out FOLDER]

The scene is generated so that streets, blocks, waypoints and spots stay consistent with one
another: every position comes from the street grid below. Run it again after changing the
grid and commit the files it writes.
"""
import argparse
import json
import os

# ---------------------------------------------------------------------------------------------
# The car

WHEEL_RADIUS = 0.34
WHEEL_REST = 0.25
# The wheel objects sit at the top of the spring's travel: loaded, a wheel centre rests
# WHEEL_REST - g / (4 * stiffness) below it, and that is WHEEL_RADIUS above the ground when
# the car's origin is on the ground.
WHEEL_STIFFNESS = 40.0
WHEEL_TOP = round(WHEEL_RADIUS + WHEEL_REST - 9.81 / (4 * WHEEL_STIFFNESS), 3)
WHEELS = [("FR", 0.78, 1.35), ("FL", -0.78, 1.35), ("BR", 0.78, -1.3), ("BL", -0.78, -1.3)]


def obj(id_, name=None, position=None, rotation=None, scale=None, components=None, children=None, active=None, tag=None):
    o = {"id": id_}
    if name is not None:
        o["name"] = name
    if tag is not None:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    t = {}
    if position is not None:
        t["position"] = [round(v, 3) for v in position]
    if rotation is not None:
        t["rotation"] = [round(v, 3) for v in rotation]
    if scale is not None:
        t["scale"] = [round(v, 3) for v in scale]
    if t:
        o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def box_part(id_, name, position, size, material, collider=True):
    comps = []
    if collider:
        comps.append({"type": "BoxCollider", "size": size})
    comps += [{"type": "MeshShape", "shape": "box", "size": size}, {"type": "Renderer", "sharedMaterial": "@" + material + "#Material"}]
    return obj(id_, name, position, components=comps)


def button(id_, name, label, target, call, arg=None, extra=None, position=None):
    binding = {"target": target, "call": call}
    if arg is not None:
        binding["arg"] = arg
    comps = [{"type": "Text", "text": label}] + (extra or []) + [{"type": "Button", "onClick": [binding]}]
    return obj(id_, name, position, components=comps)


def car_prefab():
    wheels = []
    visuals = []
    for key, x, z in WHEELS:
        wheels.append(obj("fisica" + key, key + "RodaFisica", (x, WHEEL_TOP, z), components=[{
            "type": "WheelCollider", "radius": WHEEL_RADIUS, "suspensionDistance": WHEEL_REST,
            "suspensionStiffness": WHEEL_STIFFNESS}]))
        visuals.append(obj("roda" + key, "Roda" + key, (x, WHEEL_RADIUS, z), components=[
            {"type": "MeshShape", "shape": "wheel", "radius": WHEEL_RADIUS, "length": 0.22},
            {"type": "Renderer", "sharedMaterial": "@pneu#Material"}]))
    materials = obj("materiais", "Materiais", children=[
        obj("pintura", "Pintura", components=[{"type": "Material", "color": "#c01818", "floats": {"_Metallic": 0.3}}]),
        obj("vidro", "Vidro", components=[{"type": "Material", "color": "#203040"}]),
        obj("pneu", "Pneu", components=[{"type": "Material", "color": "#181818"}]),
    ])
    cameras = obj("cameras", "CamerasVeiculo", children=[
        obj("camera1", "Camera1", (0, 2.2, -6), components=[{"type": "FollowCamera", "distance": 6, "height": 2.2}]),
        obj("camera2", "Camera2", (0, 4, -10), active=False, components=[{"type": "FollowCamera", "distance": 10, "height": 4, "lookHeight": 0.5}]),
        obj("camera3", "Camera3", (-0.35, 1.25, 0.1), active=False),
    ])
    control = lambda id_, name, label, which: obj(id_, name, components=[
        {"type": "Text", "text": label}, {"type": "CarControlButton", "control": which},
        {"type": "Button", "onClick": [{"target": "@" + id_ + "#CarControlButton", "call": "Press"}]}])
    controls = obj("controles", "CanvasVeiculo", children=[
        obj("velocimetro", "Velocimetro", components=[{"type": "Text", "text": "0", "fontSize": 36}]),
        control("acelerador", "Acelerador", "Acelerar", "throttle"),
        control("freio", "Freio", "Freio", "brake"),
        control("re", "Re", "Ré", "reverse"),
        control("esquerda", "Esquerda", "<", "left"),
        control("direita", "Direita", ">", "right"),
    ])
    root = obj("carro", "Carro", tag="Player", components=[
        {"type": "Rigidbody", "mass": 1200, "centerOfMass": [0, 0.45, 0], "angularDrag": 0.1},
        {"type": "CarController", "maxMotorTorque": 1600, "maxBrakeTorque": 1000, "speedometer": "@velocimetro#Text",
         "visualFR": "@rodaFR", "visualFL": "@rodaFL", "visualBR": "@rodaBR", "visualBL": "@rodaBL"},
    ], children=[
        box_part("lataria", "Lataria", (0, 0.75, 0), [1.8, 0.7, 4.2], "pintura"),
        box_part("cabine", "Cabine", (0, 1.35, -0.25), [1.6, 0.5, 2.2], "vidro"),
        materials,
    ] + wheels + visuals + [cameras, controls])
    return {"name": "CarroCidade", "description": "A drivable town car: body, four physics wheels by name, visible wheels, cameras and on-screen controls.",
            "objects": [root]}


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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=os.path.join(here, "..", "scenes"), help="scene folder to write into")
    args = parser.parse_args()
    write(os.path.join(args.out, "prefabs", "CarroCidade.json"), car_prefab())


if __name__ == "__main__":
    main()
