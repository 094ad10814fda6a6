#!/usr/bin/env python3
"""Writes the wheel models every car wears (scenes/prefabs/CarroRodas.json).

    python3 tools/make_wheels.py [--out FOLDER]

Fourteen models, told apart at a glance by rim design, rim colour, rim size and tyre size.
Each model is one object per wheel place (dfKK, efKK, dtKK, etKK); a place's object is the
wheel's centre as the car carries it (radius PLACE_RADIUS above the ground), and each model
hangs below or above it so that its own tyre stands on the ground.
"""
import argparse
import json
import math
import os

PLACE_RADIUS = 0.34
PLACES = [("df", "DireitaFrente", "DF", 0.82, 1.38), ("ef", "EsquerdaFrente", "EF", -0.82, 1.38),
          ("dt", "DireitaTras", "DT", 0.82, -1.35), ("et", "EsquerdaTras", "ET", -0.82, -1.35)]

# radius, tyre width, rim (fraction of the radius), spokes (0: closed), rim colour; the design of
# model k (spokes, split spokes, mesh, dish, steel, turbine, deep dish, hubcap) is the game's own
# (kDesigns in src/platform/render/models/WheelShapes.cpp).
MODELS = [
    (0.30, 0.20, 0.62, 5, "#b8b8b8"),
    (0.31, 0.21, 0.66, 0, "#5a6270"),
    (0.32, 0.22, 0.70, 6, "#d4af37"),
    (0.33, 0.23, 0.72, 10, "#c0c0c8"),
    (0.34, 0.24, 0.72, 8, "#c01010"),
    (0.35, 0.20, 0.74, 5, "#f0f0f0"),
    (0.36, 0.21, 0.76, 12, "#1c3f94"),
    (0.37, 0.22, 0.78, 12, "#6e6e6e"),
    (0.38, 0.23, 0.78, 5, "#e07a10"),
    (0.39, 0.24, 0.80, 7, "#3a8a3a"),
    (0.40, 0.20, 0.80, 8, "#aa00aa"),
    (0.41, 0.21, 0.82, 9, "#00a0c0"),
    (0.42, 0.22, 0.84, 0, "#ffd000"),
    (0.43, 0.23, 0.86, 3, "#404858"),
]


def material(id_, name, colour, metallic=0.8):
    return {"id": id_, "name": name, "components": [
        {"type": "Material", "shader": "Standard", "color": colour, "floats": {"_Metallic": metallic, "_Glossiness": 0.7}}]}


def shape(id_, name, kind, material_id, position=None, rotation=None, **size):
    o = {"id": id_, "name": name}
    t = {}
    if position is not None:
        t["position"] = [round(v, 4) for v in position]
    if rotation is not None:
        t["rotation"] = [round(v, 3) for v in rotation]
    if t:
        o["transform"] = t
    o["components"] = [dict({"type": "MeshShape", "shape": kind}, **size),
                       {"type": "Renderer", "sharedMaterial": "@%s#Material" % material_id}]
    return o


def model_shape(id_, name, model, material_id):
    return {"id": id_, "name": name, "components": [{"type": "MeshShape", "shape": "model", "model": model},
                                                    {"type": "Renderer", "sharedMaterial": "@%s#Material" % material_id}]}


def numbers(values):
    return ",".join("%.3f" % v for v in values)


def wheel(key, suffix, k, active, left):
    """A tyre with the rim inside it: the rim's dark inside and the design in the rim's colour (the
    meshes are the game's own, named here; see src/platform/render/models/WheelShapes.hpp). The
    design is only on the meshes' +x face, so a wheel on the car's left side is turned round."""
    radius, width, rim, _, _ = MODELS[k]
    id_ = "%s%02d" % (key, k)
    rim_r = radius * rim
    parts = [model_shape(id_ + "fundo", "FundoAro%02d%s" % (k, suffix), "fundoAro:" + numbers([rim_r, width]), "faceAro"),
             model_shape(id_ + "aro", "Aro%02d%s" % (k, suffix), "aro:" + numbers([k, rim_r, width]), "aro%02d" % k)]
    o = {"id": id_, "name": "Roda%02d%s" % (k, suffix), "active": active,
         "transform": dict({"position": [0, round(radius - PLACE_RADIUS, 4), 0]}, **({"rotation": [0, 180, 0]} if left else {})),
         "components": [{"type": "MeshShape", "shape": "model", "model": "pneu:" + numbers([radius, width, rim]),
                         "radius": radius, "length": width},
                        {"type": "Renderer", "sharedMaterial": "@pneu#Material"}],
         "children": parts}
    return o


def prefab():
    mats = [material("aro%02d" % k, "AroModelo%02d" % k, m[4]) for k, m in enumerate(MODELS)]
    mats += [material("faceAro", "FaceAro", "#2a2a2e", 0.3),
             {"id": "pneu", "name": "PneuRodas", "components": [{"type": "Material", "color": "#1e1e20", "floats": {"_Metallic": 0.0, "_Glossiness": 0.25}}]}]
    places = []
    for key, name, suffix, x, z in PLACES:
        places.append({"id": key, "name": name, "transform": {"position": [x, PLACE_RADIUS, z]},
                       "children": [wheel(key, suffix, k, k == 0, x < 0) for k in range(len(MODELS))]})
    return {"name": "CarroRodas",
            "description": "The wheels of a car: fourteen models, one wheel of each at each of the four places. Model k is "
                           "the objects dfKK, efKK, dtKK and etKK (two digits), each standing on the ground at its own "
                           "radius; model 0 is fitted. Written by tools/make_wheels.py.",
            "objects": [{"id": "rodas", "name": "Rodas", "children": [
                {"id": "materiais", "name": "MateriaisRodas", "children": mats}] + places}]}


def dumps(value, indent=0):
    """An object a line: whatever holds no children stays on one line."""
    inline = json.dumps(value, ensure_ascii=False)
    if not isinstance(value, (dict, list)) or '"children"' not in inline:
        return inline
    pad = " " * (indent + 1)
    if isinstance(value, list):
        return "[\n" + ",\n".join(pad + dumps(v, indent + 1) for v in value) + "\n" + " " * indent + "]"
    return "{\n" + ",\n".join(pad + json.dumps(k) + ": " + dumps(v, indent + 1) for k, v in value.items()) + "\n" + " " * indent + "}"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "scenes"), help="scene folder to write into")
    args = parser.parse_args()
    path = os.path.join(args.out, "prefabs", "CarroRodas.json")
    with open(path, "w", encoding="utf-8") as f:
        f.write(dumps(prefab()) + "\n")


if __name__ == "__main__":
    main()
