#!/usr/bin/env python3
"""Writes the survival mode's world: the scene assets/scenes/SurvivalMode.json (the sniper's post
on a watchtower above a village square with houses, spawn places for zombies and hostages, the
first-aid helicopter's route, cameras, the day-and-night cycle and the services), the templates
it clones (assets/prefabs/survival/: three zombie variants, the hostage, the visible bullet), its
sky material and its sound recipes. The HUD is tools/make_survival_hud.py's template, nested
here. Run from anywhere; the output is committed (--out DIR writes elsewhere)."""
import json

from content import (Layer, NavKind, NavShape, ParticleShape, SimulationSpace, arguments, path,
                     ref, write_objects)

IGNORE_RAYCAST = Layer.IgnoreRaycast  # the aim ray does not see it

# Where things are (metres; +Z is the way the sniper looks at the start).
POST = (0, 13.6, -22)  # the sniper's eye, on the watchtower
HOSTAGE_PLACES = [(-8, 0, 12), (6, 0, 14), (-4, 0, 26), (10, 0, 30), (-12, 0, 36), (2, 0, 40)]
ZOMBIE_PLACES = [(-52, 0, 62), (-24, 0, 78), (22, 0, 80), (50, 0, 64), (-58, 0, 18), (58, 0, 20)]
HELI_STARTS = [(-120, 26, 48), (120, 26, 40)]
HELI_ENDS = [(120, 28, 58), (-120, 28, 52)]


class Doc:
    """A scene or template document: objects with ids, transforms and components."""

    def __init__(self):
        self.objects = []

    def add(self, name, parent=None, pos=(0, 0, 0), rot=None, scale=None, components=(),
            tag=None, layer=None, active=None):
        oid = len(self.objects) + 1
        o = {"id": oid, "name": name}
        if tag:
            o["tag"] = tag
        if layer is not None:
            o["layer"] = layer
        if active is not None:
            o["active"] = active
        t = {"position": [round(v, 3) for v in pos]}
        if rot:
            t["rotation"] = list(rot)
        if scale:
            t["scale"] = list(scale)
        o["transform"] = t
        if parent:
            o["parent"] = parent
        o["components"] = list(components)
        self.objects.append(o)
        return oid

    def nest(self, path, parent=None, overrides=None):
        """An instance of another template."""
        oid = len(self.objects) + 1
        o = {"id": oid, "template": path}
        if parent:
            o["parent"] = parent
        if overrides:
            o["overrides"] = overrides
        self.objects.append(o)
        return oid

    def comp(self, oid, type_, fields=None):
        c = {"type": type_}
        if fields is not None:
            c["fields"] = fields
        self.objects[oid - 1]["components"].append(c)

    def write(self, template):
        write_objects(template + ".json", self.objects, ensure_ascii=False)


def mesh(prim, color=None, material=None):
    f = {"mesh": prim}
    if color:
        f["color"] = color
    if material:
        f["material"] = material
    return {"type": "MeshRenderer", "fields": f}


def obstacle(size=(1, 1, 1)):
    return {"type": "NavMeshGeometry", "fields": {"kind": NavKind.Obstacle, "shape": NavShape.Box,
                                                  "size": list(size)}}


def box_collider(size=(1, 1, 1), center=(0, 0, 0), trigger=False):
    f = {"size": list(size), "center": list(center)}
    if trigger:
        f["isTrigger"] = True
    return {"type": "BoxCollider", "fields": f}


def gradient(*keys):
    return {"keys": [{"time": t, "color": c} for t, c in keys]}


def write_json(rel, value):
    with open(path(rel), "w", encoding="utf-8") as f:
        json.dump(value, f, indent=2)
        f.write("\n")


# ---- sounds and materials --------------------------------------------------------------------
def sounds():
    write_json("Audio/Survival/Reload.json", {
        "seed": 811, "normalize": 0.8, "voices": [
            {"wave": "noise", "lowPass": 3500, "highPass": 900, "duration": 0.05,
             "envelope": {"type": "exponential", "attack": 0.001, "decay": 0.015}},
            {"wave": "square", "frequency": 420, "frequencyEnd": 300, "sweepTime": 0.04,
             "duration": 0.06, "gain": 0.35, "lowPass": 2000,
             "envelope": {"type": "exponential", "attack": 0.001, "decay": 0.02}},
            {"wave": "noise", "lowPass": 4000, "highPass": 1200, "start": 0.55, "duration": 0.06,
             "envelope": {"type": "exponential", "attack": 0.001, "decay": 0.02}},
            {"wave": "square", "frequency": 520, "frequencyEnd": 360, "sweepTime": 0.05,
             "start": 0.56, "duration": 0.07, "gain": 0.3, "lowPass": 2200,
             "envelope": {"type": "exponential", "attack": 0.001, "decay": 0.025}}]})
    write_json("Audio/Survival/ZombieDeath.json", {
        "seed": 812, "normalize": 0.85, "voices": [
            {"wave": "saw", "frequency": 160, "frequencyEnd": 55, "sweepTime": 0.9,
             "duration": 1.0, "lowPass": 900,
             "envelope": {"type": "adsr", "attack": 0.02, "decay": 0.3, "sustain": 0.5,
                          "release": 0.4}},
            {"wave": "noise", "lowPass": 700, "highPass": 120, "duration": 0.9, "gain": 0.5,
             "envelope": {"type": "exponential", "attack": 0.02, "decay": 0.35}}]})
    write_json("Audio/Survival/SlowMotion.json", {
        "seed": 813, "normalize": 0.8, "voices": [
            {"wave": "sine", "frequency": 220, "frequencyEnd": 55, "sweepTime": 2.5,
             "duration": 2.8, "gain": 0.8,
             "envelope": {"type": "adsr", "attack": 0.05, "decay": 0.5, "sustain": 0.6,
                          "release": 0.8}},
            {"wave": "noise", "lowPass": 400, "duration": 2.8, "gain": 0.4,
             "envelope": {"type": "adsr", "attack": 0.3, "decay": 0.5, "sustain": 0.5,
                          "release": 1.0}}]})
    for k, (f0, f1) in enumerate([(110, 80), (140, 95), (90, 70)]):
        write_json("Audio/Survival/Groan%d.json" % k, {
            "seed": 820 + k, "normalize": 0.7, "voices": [
                {"wave": "saw", "frequency": f0, "frequencyEnd": f1, "sweepTime": 1.1,
                 "duration": 1.2, "lowPass": 650 + 100 * k,
                 "envelope": {"type": "adsr", "attack": 0.15, "decay": 0.3, "sustain": 0.6,
                              "release": 0.4}},
                {"wave": "noise", "lowPass": 500, "highPass": 90, "duration": 1.1, "gain": 0.3,
                 "envelope": {"type": "adsr", "attack": 0.2, "decay": 0.3, "sustain": 0.5,
                              "release": 0.3}}]})


def materials():
    write_json("materials/sky/Survival.json", {
        "shader": "Sky", "colors": {"_TopColor": "#3D6FC2", "_HorizonColor": "#CFE3F2",
                                    "_BottomColor": "#5A6448", "_CloudColor": "#FFFFFF66"},
        "floats": {"_Exponent": 0.6, "_Rotation": 0}})
    # Unlit: they glow the same by night as by day.
    write_json("materials/survival/ZombieEyes.json", {"shader": "Unlit", "color": "#FFE14D"})
    write_json("materials/survival/Tracer.json", {"shader": "Unlit", "color": "#FFD27A"})
    write_json("materials/survival/Lamp.json", {"shader": "Unlit", "color": "#FFE6A8"})


# ---- templates -------------------------------------------------------------------------------
ZOMBIES = {
    # name: speed, height, bulk, skin, shirt, pants
    "Walker": (1.35, 1.8, 1.0, "#9FBF8A", "#6E5A7A", "#4A4640"),
    "Runner": (1.9, 1.72, 0.85, "#B5C99A", "#7A3B32", "#3B4A5A"),
    "Brute": (1.05, 1.95, 1.3, "#8FAE7E", "#4E5E3A", "#3A342E"),
}
GROANS = ["Audio/Survival/Groan0", "Audio/Survival/Groan1", "Audio/Survival/Groan2"]
ZOMBIE_STATES = [
    {"name": "idle", "length": 1.6, "loop": True},
    {"name": "walk", "length": 1.2, "loop": True},
    {"name": "run", "length": 0.7, "loop": True},
    # One bite a second, at the middle of the lunge.
    {"name": "attack", "length": 1.0, "loop": True,
     "events": [{"function": "DamageHostage", "time": 0.5}]},
    {"name": "death0", "length": 1.1},
    {"name": "death1", "length": 1.3},
]
ZOMBIE_POSES = [{"state": "idle", "pose": "Stand"}, {"state": "walk", "pose": "Walk"},
                {"state": "run", "pose": "Run"}, {"state": "attack", "pose": "Shoot"},
                {"state": "death0", "pose": "Die"}, {"state": "death1", "pose": "Die"}]


def zombie(name, speed, height, bulk, skin, shirt, pants):
    d = Doc()
    root = d.add("Zombie" + name, tag="enemy")
    body = d.add("Body", root)
    d.comp(body, "PosedFigure", {"height": height, "bulk": bulk, "skinColor": skin,
                                 "hairColor": "#2A2622", "shirtColor": shirt,
                                 "pantsColor": pants, "bootColor": "#22201C",
                                 "poses": ZOMBIE_POSES, "defaultPose": "Stand"})
    s = height / 1.8

    def attach(part, joint, pos, scale, prim, color=None, material=None, active=None,
               components=()):
        oid = d.add(part, body, pos=pos, scale=scale, active=active,
                    components=[mesh(prim, color, material), *components])
        d.comp(oid, "FigureAttachment", {"figure": ref(body, "PosedFigure"), "joint": joint})
        return oid

    # Eyes that glow: a zombie is found by night as well.
    for x in (-0.055, 0.055):
        attach("Eye", "Head", (x * s, 0.05 * s, 0.1 * s), (0.07 * s, 0.05 * s, 0.03), "Sphere",
               material="materials/survival/ZombieEyes")
    cloths = [
        attach("Rags", "Spine", (0, 0.15 * s, 0), (0.42 * bulk, 0.34 * s, 0.26 * bulk), "Cube",
               "#5B4B3A"),
        attach("Vest", "Spine", (0, 0.18 * s, 0), (0.44 * bulk, 0.3 * s, 0.28 * bulk), "Cube",
               "#8A6E2E", active=False),
        attach("Backpack", "Spine", (0, 0.2 * s, -0.17 * bulk), (0.3 * bulk, 0.34 * s, 0.14),
               "Cube", "#3E4A36", active=False),
    ]
    heads = [
        attach("Hair", "Head", (0, 0.1 * s, -0.01), (0.2 * s, 0.06 * s, 0.22 * s), "Cube",
               "#2A2622"),
        attach("Cap", "Head", (0, 0.12 * s, 0.02), (0.22 * s, 0.06 * s, 0.24 * s), "Cylinder",
               "#7A2A24", active=False),
        attach("Bandage", "Head", (0, 0.06 * s, 0), (0.23 * s, 0.05 * s, 0.23 * s), "Cube",
               "#D9D4C7", active=False),
    ]
    arms = []
    for side in ("L", "R"):
        a = d.add("Arm" + side, body, tag="enemy",
                  components=[box_collider((0.14 * bulk, 0.14 * bulk, 0.36 * s))])
        d.comp(a, "FigureAttachment", {"figure": ref(body, "PosedFigure"),
                                       "joint": "Forearm" + side})
        arms.append(ref(a, "BoxCollider"))
    voice = d.add("Voice", root, components=[{"type": "AudioSource", "fields": {
        "playOnAwake": False, "outputAudioMixerGroup": "Sound/SFX", "volume": 0.5}}])
    objs = d.objects[root - 1]["components"]
    objs.append({"type": "zombieManager", "fields": {
        "speed": speed, "cloths": [ref(c) for c in cloths], "heads": [ref(h) for h in heads],
        "currentCloth": ref(cloths[0]), "currentHead": ref(heads[0]),
        "deathAnimationKey": ["death0", "death1"], "attackAnimationKey": "attack",
        "runAnimationKey": "run", "walkAnimationKey": "walk", "armCollider": arms,
        "zombieAudio": ref(voice, "AudioSource"),
        "audios": GROANS}})
    objs.append({"type": "Animator", "fields": {"defaultState": "idle", "states": ZOMBIE_STATES}})
    objs.append({"type": "NavMeshAgent", "fields": {
        "speed": speed, "acceleration": 8, "angularSpeed": 360, "stoppingDistance": 0.3,
        "radius": 0.4 * bulk, "height": height}})
    objs.append({"type": "CapsuleCollider", "fields": {
        "center": [0, height / 2, 0], "radius": 0.32 * bulk, "height": height}})
    d.write("prefabs/survival/Zombie" + name)
    return "prefabs/survival/Zombie" + name


def hostage():
    d = Doc()
    # Its trigger stops the zombies; the aim ray passes through it.
    root = d.add("Hostage", rot=(0, 180, 0), layer=IGNORE_RAYCAST, components=[
        {"type": "SphereCollider", "fields": {"center": [0, 0.8, 0], "radius": 1.5,
                                              "isTrigger": True}}])
    d.add("Post", root, pos=(0, 0.9, -0.45), scale=(0.16, 0.9, 0.16), layer=IGNORE_RAYCAST,
          components=[mesh("Cylinder", "#6B4A2E")])
    d.add("Figure", root, layer=IGNORE_RAYCAST, components=[{"type": "PosedFigure", "fields": {
        "height": 1.75, "bulk": 1.0, "skinColor": "#E8BF98", "hairColor": "#3B2A1C",
        "shirtColor": "#F08A2E", "pantsColor": "#2F4F7A", "bootColor": "#2A2420",
        "defaultPose": "Sit"}}])
    d.add("Chair", root, pos=(0, 0.22, -0.05), scale=(0.5, 0.44, 0.5), layer=IGNORE_RAYCAST,
          components=[mesh("Cube", "#5A4630")])
    alarm = d.add("Alarm", root, pos=(0, 1.6, 0), layer=IGNORE_RAYCAST, components=[
        {"type": "ParticleSystem", "fields": {
            "main": {"duration": 0.5, "looping": False, "startLifetime": 0.7, "startSpeed": 3,
                     "startSize": 0.25, "startColor": "#FF5A3C", "gravityModifier": 0.3,
                     "maxParticles": 60, "simulationSpace": SimulationSpace.World, "playOnAwake": False},
            "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 30}]},
            "shape": {"shapeType": ParticleShape.Sphere, "radius": 0.4},
            "colorOverLifetime": {"enabled": True, "startColor": "#FFFFFFFF",
                                  "endColor": "#FFFFFF00"}}}])
    d.objects[root - 1]["components"].append({"type": "HostageManager", "fields": {
        "particel": ref(alarm, "ParticleSystem")}})
    d.write("prefabs/survival/Hostage")


def bullet():
    d = Doc()
    root = d.add("Bullet", components=[{"type": "BulletManager"}])
    d.add("Slug", root, rot=(90, 0, 0), scale=(0.035, 0.1, 0.035),
          components=[mesh("Capsule", material="materials/survival/Tracer")])
    d.add("Trail", root, components=[{"type": "ParticleSystem", "fields": {
        "main": {"duration": 1, "looping": True, "startLifetime": 0.35, "startSpeed": 0,
                 "startSize": 0.05, "startColor": "#FFE6A8", "maxParticles": 80,
                 "simulationSpace": SimulationSpace.World},
        "emission": {"rateOverTime": 120},
        "shape": {"shapeType": ParticleShape.Sphere, "radius": 0.01},
        "colorOverLifetime": {"enabled": True, "startColor": "#FFFFFFC0",
                              "endColor": "#FFFFFF00"}}}])
    d.write("prefabs/survival/Bullet")


# ---- the scene -------------------------------------------------------------------------------
def houses(d, root):
    """The village: houses, a warehouse, walls, cars, trees; everything solid stands in the
    zombies' way and in the aim ray's."""
    walls = ["#B8A68A", "#9C8D78", "#C7B79B", "#A89A86", "#BFAF92"]
    roofs = ["#7A3E2E", "#5E5A55", "#6B4032", "#4F5A63"]
    buildings = [  # centre x, z, width, depth, height, turn
        (-22, 14, 8, 6, 5, 0), (20, 22, 10, 7, 6, 10), (-36, 44, 9, 9, 7, -8), (32, 52, 12, 8, 8, 0),
        (0, 66, 18, 10, 7, 0), (-48, 72, 10, 8, 6, 15), (48, 80, 9, 9, 9, -10), (-20, 88, 12, 8, 8, 0),
        (22, 100, 14, 9, 10, 5), (-52, 18, 7, 7, 5, 20), (52, 12, 8, 6, 5, -15),
    ]
    for k, (x, z, w, dpt, h, turn) in enumerate(buildings):
        b = d.add("House%d" % k, root, pos=(x, h / 2, z), rot=(0, turn, 0), scale=(w, h, dpt),
                  components=[mesh("Cube", walls[k % len(walls)]), box_collider(), obstacle()])
        d.add("Roof", b, pos=(0, 0.5 + 0.6 / h, 0), scale=(1.08, 1.2 / h, 1.08),
              components=[mesh("Cube", roofs[k % len(roofs)])])
        # Windows that light up by night.
        for side in (-1, 1):
            d.add("Window", b, pos=(side * 0.25, 0.1, -0.505), scale=(0.12, 0.5 / h * 1.4, 0.01),
                  components=[mesh("Cube", material="materials/survival/Lamp")])
    walls_low = [(-14, 52, 16, 0), (14, 44, 12, 90), (-30, 28, 10, 90), (36, 34, 14, 0)]
    for k, (x, z, length, turn) in enumerate(walls_low):
        d.add("Wall%d" % k, root, pos=(x, 0.7, z), rot=(0, turn, 0), scale=(length, 1.4, 0.5),
              components=[mesh("Cube", "#8A8378"), box_collider(), obstacle()])
    cars = [(-16, 2, "#A8352E", 30), (14, 6, "#2E6A8C", -20), (28, 38, "#D9B45A", 70)]
    for k, (x, z, color, turn) in enumerate(cars):
        c = d.add("Car%d" % k, root, pos=(x, 0.6, z), rot=(0, turn, 0), scale=(1.9, 1.2, 4.2),
                  components=[mesh("Cube", color), box_collider(), obstacle()])
        d.add("Cabin", c, pos=(0, 0.75, -0.05), scale=(0.9, 0.6, 0.5),
              components=[mesh("Cube", "#27384A")])
    trees = [(-28, -4), (26, -6), (-44, 30), (42, 64), (-8, 78), (60, 40), (-60, 52), (8, 52),
             (-34, 96), (36, 92)]
    for k, (x, z) in enumerate(trees):
        t = d.add("Tree%d" % k, root, pos=(x, 0, z))
        d.add("Trunk", t, pos=(0, 1.5, 0), scale=(0.5, 1.5, 0.5),
              components=[mesh("Cylinder", "#5A3E28"), box_collider((1, 2, 1)),
                          obstacle((1.6, 2, 1.6))])
        d.add("Crown", t, pos=(0, 4.2, 0), scale=(3.6, 3.4, 3.6),
              components=[mesh("Sphere", "#3F6B35"), {"type": "SphereCollider",
                                                      "fields": {"radius": 0.5}}])
    # Street lamps: small lit heads that read as lights by night.
    for k, (x, z) in enumerate([(-6, 4), (8, 22), (-10, 46), (14, 60), (-2, 34)]):
        lamp = d.add("Lamp%d" % k, root, pos=(x, 2.2, z), scale=(0.15, 2.2, 0.15),
                     components=[mesh("Cylinder", "#3A3A3A")])
        d.add("Light", lamp, pos=(0, 1.05, 0), scale=(3, 0.12, 3),
              components=[mesh("Sphere", material="materials/survival/Lamp")])


def watchtower(d, root):
    x, eye, z = POST
    base = d.add("Watchtower", root, pos=(x, 0, z - 1))
    for dx in (-1.6, 1.6):
        for dz in (-1.6, 1.6):
            d.add("Leg", base, pos=(dx, 6, dz), scale=(0.35, 12, 0.35),
                  components=[mesh("Cube", "#5A4630")])
    d.add("Platform", base, pos=(0, 12.1, 0), scale=(4.4, 0.3, 4.4),
          components=[mesh("Cube", "#6B5238")])
    d.add("Rail", base, pos=(0, 12.55, 2.1), scale=(4.4, 0.5, 0.12),
          components=[mesh("Cube", "#6B5238")])
    d.add("Roof", base, pos=(0, 15.4, 0), scale=(5, 0.25, 5), components=[mesh("Cube", "#7A3E2E")])


def helicopter(d, root):
    heli = d.add("Helecopter", root, pos=HELI_STARTS[0], active=False)
    d.add("Fuselage", heli, scale=(2.4, 2.1, 5.0), components=[mesh("Sphere", "#E8E4DC")])
    d.add("Stripe", heli, pos=(0, 0, 0.3), scale=(2.45, 0.5, 3.0),
          components=[mesh("Sphere", "#C8322A")])
    d.add("Cockpit", heli, pos=(0, 0.25, 1.6), scale=(1.8, 1.3, 2.1),
          components=[mesh("Sphere", "#27384A")])
    d.add("Boom", heli, pos=(0, 0.35, -4.2), scale=(0.5, 0.55, 4.4), components=[mesh("Cube", "#E8E4DC")])
    d.add("Fin", heli, pos=(0, 1.1, -6.3), rot=(-15, 0, 0), scale=(0.15, 1.7, 0.9),
          components=[mesh("Cube", "#C8322A")])
    for side in (-1.05, 1.05):
        d.add("Skid", heli, pos=(side, -1.5, 0.2), rot=(90, 0, 0), scale=(0.12, 2.2, 0.12),
              components=[mesh("Cylinder", "#2B2B2B")])
    blade = d.add("Blade", heli, pos=(0, 1.45, 0))
    d.add("BladeA", blade, scale=(0.35, 0.04, 11), components=[mesh("Cube", "#4A4A4A")])
    d.add("BladeB", blade, scale=(11, 0.04, 0.35), components=[mesh("Cube", "#4A4A4A")])
    d.add("Rope", heli, pos=(0, -2.6, 0), scale=(0.04, 1.1, 0.04),
          components=[mesh("Cylinder", "#3A3A3A")])
    # The crate: shot, it brings first aid. It is large enough to be hit from the post.
    crate = d.add("FirstAid", heli, pos=(0, -4.3, 0), scale=(1.6, 1.6, 1.6), tag="FirstAid",
                  components=[mesh("Cube", "#F2F2EE"), box_collider()])
    for axis in ((1.01, 0.24, 0.7), (1.01, 0.7, 0.24)):
        d.add("Cross", crate, scale=axis, components=[mesh("Cube", "#D8433B")])
    for axis in ((0.24, 0.7, 1.01), (0.7, 0.24, 1.01)):
        d.add("Cross", crate, scale=axis, components=[mesh("Cube", "#D8433B")])
    return heli, blade, crate


def scene(zombie_paths):
    d = Doc()
    world = d.add("World")
    d.comp(world, "NavMeshSurface", {"cellSize": 0.4, "cellHeight": 0.2, "agentRadius": 0.4,
                                     "tileSize": 96})
    d.add("Lighting", components=[{"type": "SceneRenderSettings", "fields": {
        "ambientMode": "Trilight", "ambientSkyColor": "#8493A8", "ambientEquatorColor": "#70726E",
        "ambientGroundColor": "#3E3A32", "fog": True, "fogMode": "Linear", "fogColor": "#C5D3DD",
        "fogStartDistance": 70, "fogEndDistance": 260, "skybox": "materials/sky/Survival"}}])
    sun = d.add("Sun", rot=(60, 0, 0), components=[{"type": "Light", "fields": {
        "type": "Directional", "color": "#FFF2DC", "intensity": 0.95}}])
    moon = d.add("Moon", rot=(55, -40, 0), components=[{"type": "Light", "fields": {
        "type": "Directional", "color": "#000000", "intensity": 0.85}}])
    d.add("Ground", world, pos=(0, 0, 30), scale=(18, 1, 18),
          components=[mesh("Plane", "#66784A"), {"type": "NavMeshGeometry", "fields": {
              "kind": NavKind.Walkable, "shape": NavShape.Plane, "size": [10, 0, 10]}},
              box_collider((10, 0.02, 10), (0, -0.01, 0))])
    d.add("Square", world, pos=(0, 0.02, 26), scale=(3.6, 1, 3.6),
          components=[mesh("Plane", "#8C8472")])
    d.add("Road", world, pos=(0, 0.04, 62), scale=(0.8, 1, 3.6), components=[mesh("Plane", "#4E4C48")])
    d.add("CrossRoad", world, pos=(0, 0.06, 76), scale=(14, 1, 0.8),
          components=[mesh("Plane", "#4E4C48")])
    houses(d, world)
    watchtower(d, world)

    places = d.add("Places")
    hostage_places = [d.add("HostagePlace%d" % k, places, pos=p)
                      for k, p in enumerate(HOSTAGE_PLACES)]
    zombie_places = [d.add("ZombiePlace%d" % k, places, pos=p) for k, p in enumerate(ZOMBIE_PLACES)]
    heli_starts = [d.add("HeliStart%d" % k, places, pos=p) for k, p in enumerate(HELI_STARTS)]
    heli_ends = [d.add("HeliEnd%d" % k, places, pos=p) for k, p in enumerate(HELI_ENDS)]
    zombies = d.add("Zombies")

    # Cameras: the real one, and the views it shows (the sniper's, the bullet's, the hostages'
    # and the helicopter's); the one with the highest priority that is shown is live.
    d.add("Main Camera", pos=POST, tag="MainCamera", components=[
        {"type": "Camera", "fields": {"fieldOfView": 40, "nearClipPlane": 0.1,
                                      "farClipPlane": 600, "clearFlags": 1}},
        {"type": "CameraBrain", "fields": {"defaultBlend": {"style": 1, "time": 0.35},
                                           "ignoreTimeScale": True}}])
    player = d.add("Player", pos=POST, rot=(12, 0, 0))
    rifle = d.add("Snipe", player, pos=(0.1, -0.13, 0.72))
    # The model sits low and to the right of the view, its scope a little below the eye.
    gun = d.add("Model", rifle, pos=(0.1, -0.06, 0), rot=(0, -3, 0))
    d.add("Stock", gun, pos=(0, -0.02, -0.26), scale=(0.06, 0.1, 0.3),
          components=[mesh("Cube", "#4A3626")])
    d.add("Body", gun, pos=(0, 0, 0.05), scale=(0.05, 0.07, 0.34), components=[mesh("Cube", "#2B2D30")])
    d.add("Barrel", gun, pos=(0, 0.01, 0.42), rot=(90, 0, 0), scale=(0.02, 0.24, 0.02),
          components=[mesh("Cylinder", "#1C1D1F")])
    d.add("ScopeTube", gun, pos=(0, 0.065, 0.06), rot=(90, 0, 0), scale=(0.04, 0.15, 0.04),
          components=[mesh("Cylinder", "#1C1D1F")])
    d.add("Magazine", gun, pos=(0, -0.065, 0.08), scale=(0.035, 0.07, 0.06),
          components=[mesh("Cube", "#1C1D1F")])
    d.comp(rifle, "Animator", {"defaultState": "idle", "states": [
        {"name": "idle", "length": 1, "loop": True},
        {"name": "reload", "length": 1.8, "onEnd": "ReloadDone"}],
        "parameters": [{"name": "reload", "type": 0}],
        "transitions": [
            {"from": "idle", "to": "reload", "conditions": [{"parameter": "reload"}]},
            {"from": "reload", "to": "idle", "conditions": [{"parameter": "reload", "mode": 1}]}]})
    d.comp(rifle, "reloadDone")
    muzzle = d.add("BulletInitialPos", player, pos=(0.1, -0.1, 1.3))
    blood = d.add("Blood", pos=(0, -50, 0), components=[{"type": "ParticleSystem", "fields": {
        "main": {"duration": 0.4, "looping": False, "startLifetime": 0.8, "startSpeed": 2.5,
                 "startSize": 0.18, "startColor": "#9E1B1B", "gravityModifier": 0.8,
                 "maxParticles": 80, "simulationSpace": SimulationSpace.World, "playOnAwake": False},
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 40}]},
        "shape": {"shapeType": ParticleShape.Sphere, "radius": 0.2},
        "colorOverLifetime": {"enabled": True, "startColor": "#FFFFFFFF",
                              "endColor": "#FFFFFF00"}}}])
    follow = d.add("FollowCam", pos=POST, active=False, components=[
        {"type": "VirtualCamera", "fields": {
            "priority": 30, "bindingMode": 1, "followOffset": [0.3, 0.12, -0.9],
            "followDamping": 0, "aimDamping": 0,
            "lens": {"fieldOfView": 45, "nearClipPlane": 0.05, "farClipPlane": 600}}}])
    hostage_cam = d.add("HostageCamera", pos=(POST[0], POST[1] + 2, POST[2] + 2), active=False,
                        components=[{"type": "VirtualCamera", "fields": {
                            "priority": 20, "aimDamping": 0.2,
                            "lens": {"fieldOfView": 45, "nearClipPlane": 0.1,
                                     "farClipPlane": 600}}}])
    look_cam = d.add("LookAtCamera", pos=(POST[0], POST[1] + 2, POST[2] + 2), active=False,
                     components=[{"type": "VirtualCamera", "fields": {
                         "priority": 25,
                         "lens": {"fieldOfView": 45, "nearClipPlane": 0.1, "farClipPlane": 600}}}])

    # Screen effects of the scope and the reload, under the HUD.
    effects = d.add("ScreenEffects", components=[
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                             "sizeDelta": [0, 0]}},
        {"type": "Canvas", "fields": {"sortingOrder": 5, "referenceResolution": [1920, 1080],
                                      "matchWidthOrHeight": 0.5}}])
    full = {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                "sizeDelta": [0, 0]}}
    scope_tint = d.add("ScopeTint", effects, active=False, components=[
        full, {"type": "Image", "fields": {"color": "#18402818", "raycastTarget": False}}])
    reload_fx = d.add("ReloadEffect", effects, active=False, components=[
        full, {"type": "Image", "fields": {"sprite": "ui/Vignette", "color": "#0A122A99",
                                           "raycastTarget": False}}])

    d.comp(player, "VirtualCamera", {"priority": 10, "lens": {
        "fieldOfView": 40, "nearClipPlane": 0.1, "farClipPlane": 600}})
    d.comp(player, "PlayerManager", {
        "followCam": ref(follow, "VirtualCamera"), "snipe": ref(rifle), "bulletInitialPos": ref(muzzle), "bullet": "prefabs/survival/Bullet",
        "bulletTargetLayer": ~(1 << IGNORE_RAYCAST), "blood": ref(blood, "ParticleSystem"),
        "PostProcessing": [ref(scope_tint), ref(reload_fx)],
        "gameCamera": ref(player, "VirtualCamera")})

    heli, blade, crate = helicopter(d, world)
    d.add("HelecopterManager", components=[{"type": "HelecopterManager", "fields": {
        "helecopterRefrence": ref(heli), "firstAid": ref(crate), "blade": ref(blade),
        "helecopterSpawnPoint": [ref(p) for p in heli_starts],
        "helecopterTargetPoint": [ref(p) for p in heli_ends]}}])

    # A day lasts eight minutes: a long run sees the night come and go.
    cycle = d.add("DayAndNight", components=[{"type": "DayAndNightCycle", "fields": {
        "timeOfDay": 9, "sun": ref(sun, "Light"), "sunRotationSpeed": 0.05,
        "skyColor": gradient((0, "#5E70A2"), (0.22, "#6072A4"), (0.3, "#A88A7A"),
                             (0.4, "#8FA3BF"), (0.7, "#8FA3BF"), (0.78, "#B07A5E"),
                             (0.85, "#6072A4"), (1, "#5E70A2")),
        "equatorColor": gradient((0, "#48588A"), (0.22, "#4A5A8C"), (0.3, "#8A6A5A"),
                                 (0.4, "#767A78"), (0.7, "#767A78"), (0.78, "#8A5A44"),
                                 (0.85, "#4A5A8C"), (1, "#48588A")),
        "sunColor": gradient((0, "#000000"), (0.24, "#000000"), (0.28, "#FF9A5A"),
                             (0.36, "#FFF0D8"), (0.7, "#FFF0D8"), (0.76, "#FF8A4A"),
                             (0.8, "#000000"), (1, "#000000")),
        "moon": ref(moon, "Light"),
        "moonColor": gradient((0, "#B4C6F2"), (0.24, "#B4C6F2"), (0.3, "#000000"),
                              (0.74, "#000000"), (0.8, "#B4C6F2"), (1, "#B4C6F2")),
        "skyTopColor": gradient((0, "#0A1230"), (0.22, "#121C40"), (0.3, "#5C6FA8"),
                                (0.4, "#3D6FC2"), (0.7, "#3D6FC2"), (0.78, "#4A4C8A"),
                                (0.85, "#121C40"), (1, "#0A1230")),
        "skyHorizonColor": gradient((0, "#1C2A4A"), (0.22, "#24345A"), (0.28, "#F0A878"),
                                    (0.4, "#CFE3F2"), (0.7, "#CFE3F2"), (0.77, "#F09060"),
                                    (0.85, "#24345A"), (1, "#1C2A4A")),
        "fogColor": gradient((0, "#1C2640"), (0.22, "#222E4C"), (0.3, "#C8A890"),
                             (0.4, "#C5D3DD"), (0.7, "#C5D3DD"), (0.78, "#B8886A"),
                             (0.85, "#222E4C"), (1, "#1C2640"))}}])

    d.nest("prefabs/ui/SurvivalHud")
    d.add("GameManagerSurvival", components=[{"type": "GameManagerSurvival", "fields": {
        "hostageSpawnPoint": [ref(p) for p in hostage_places],
        "zombieParent": ref(zombies), "hostagePrefab": "prefabs/survival/Hostage",
        "zombiePrefab": zombie_paths, "hostageCamera": ref(hostage_cam),
        "lookAtCamera": ref(look_cam), "snipeCamera": ref(player), "snipe": ref(rifle),
        "zombieSpawnPoint": [ref(p) for p in zombie_places],
        "dayAndNight": ref(cycle, "DayAndNightCycle")}}])
    sfx = d.add("AudioManagerSurvival")
    sources = {}
    for name, clip, volume in [("Shoot", "Audio/Guns/Sniper", 0.9),
                               ("Reload", "Audio/Survival/Reload", 0.8),
                               ("ZombieDeath", "Audio/Survival/ZombieDeath", 0.7),
                               ("SlowMotion", "Audio/Survival/SlowMotion", 0.8)]:
        sources[name] = ref(d.add(name, sfx, components=[{"type": "AudioSource", "fields": {
            "playOnAwake": False, "outputAudioMixerGroup": "Sound/SFX", "clip": clip,
            "volume": volume}}]), "AudioSource")
    d.comp(sfx, "AudioManagerSurvival", dict(sources, preload=GROANS))
    # The long-lived services, for a scene started on its own; the first copies win.
    d.add("GameModeManager", components=[{"type": "GameModeManager",
                                          "fields": {"currentGameMode": 1}}])
    for path in ("prefabs/services/AudioManager", "prefabs/services/GameMultiLang",
                 "prefabs/services/StartPlugin", "prefabs/services/AdManager",
                 "prefabs/services/APIManager"):
        d.nest(path)
    d.write("scenes/SurvivalMode")


def main():
    arguments(__doc__.splitlines()[0])
    sounds()
    materials()
    paths = [zombie(name, *values) for name, values in ZOMBIES.items()]
    hostage()
    bullet()
    scene(paths)


if __name__ == "__main__":
    main()
