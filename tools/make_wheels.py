#!/usr/bin/env python3
"""Writes the wheel models every car wears (scenes/prefabs/CarroRodas.json).

    python3 tools/make_wheels.py [--out FOLDER]

Fourteen models, told apart at a glance by rim colour, spoke count, rim size and tyre size.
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

# radius, tyre width, rim (fraction of the radius), spokes (0: a closed hubcap), rim colour
MODELS = [
    (0.30, 0.20, 0.62, 5, "#b8b8b8"),
    (0.31, 0.21, 0.66, 0, "#202020"),
    (0.32, 0.22, 0.70, 6, "#d4af37"),
    (0.33, 0.23, 0.72, 10, "#c0c0c8"),
    (0.34, 0.24, 0.72, 4, "#c01010"),
    (0.35, 0.20, 0.74, 8, "#f0f0f0"),
    (0.36, 0.21, 0.76, 3, "#1c3f94"),
    (0.37, 0.22, 0.78, 12, "#6e6e6e"),
    (0.38, 0.23, 0.78, 5, "#e07a10"),
    (0.39, 0.24, 0.80, 7, "#3a8a3a"),
    (0.40, 0.20, 0.80, 6, "#aa00aa"),
    (0.41, 0.21, 0.82, 9, "#00a0c0"),
    (0.42, 0.22, 0.84, 0, "#ffd000"),
    (0.43, 0.23, 0.86, 2, "#404858"),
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


def wheel(key, suffix, k, active):
    radius, width, rim, spokes, _ = MODELS[k]
    id_ = "%s%02d" % (key, k)
    rim_r = radius * rim
    parts = []
    if spokes == 0:
        # A closed hubcap in the rim's colour.
        parts.append(shape(id_ + "aro", "Aro%02d%s" % (k, suffix), "wheel", "aro%02d" % k, radius=round(rim_r, 4),
                           length=round(width + 0.02, 4)))
    else:
        # A dark rim face, the spokes and the hub in the rim's colour over it.
        parts.append(shape(id_ + "face", "Face%02d%s" % (k, suffix), "wheel", "faceAro", radius=round(rim_r, 4),
                           length=round(width + 0.01, 4)))
        spoke_len = rim_r * 0.82
        thick = max(0.03, min(0.07, 0.32 / spokes))
        for n in range(spokes):
            a = 360.0 * n / spokes
            d = rim_r * 0.12 + spoke_len / 2
            # Turned about the axle (x) by a: its length, along y, points at (0, cos a, sin a).
            parts.append(shape("%sr%d" % (id_, n), "Raio%02d%s%d" % (k, suffix, n), "box", "aro%02d" % k,
                               position=(0, d * math.cos(math.radians(a)), d * math.sin(math.radians(a))),
                               rotation=(a, 0, 0), size=[round(width + 0.03, 4), round(spoke_len, 4), round(thick, 4)]))
        parts.append(shape(id_ + "cubo", "Cubo%02d%s" % (k, suffix), "wheel", "aro%02d" % k, radius=round(radius * 0.2, 4),
                           length=round(width + 0.05, 4)))
    o = {"id": id_, "name": "Roda%02d%s" % (k, suffix), "active": active,
         "transform": {"position": [0, round(radius - PLACE_RADIUS, 4), 0]},
         "components": [{"type": "MeshShape", "shape": "wheel", "radius": radius, "length": width},
                        {"type": "Renderer", "sharedMaterial": "@pneu#Material"}],
         "children": parts}
    return o


def prefab():
    mats = [material("aro%02d" % k, "AroModelo%02d" % k, m[4]) for k, m in enumerate(MODELS)]
    mats += [material("faceAro", "FaceAro", "#2a2a2e", 0.3),
             {"id": "pneu", "name": "PneuRodas", "components": [{"type": "Material", "color": "#161616"}]}]
    places = []
    for key, name, suffix, x, z in PLACES:
        places.append({"id": key, "name": name, "transform": {"position": [x, PLACE_RADIUS, z]},
                       "children": [wheel(key, suffix, k, k == 0) for k in range(len(MODELS))]})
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
