#!/usr/bin/env python3
"""Writes the island mode: the scene assets/scenes/IslandMode.json (a turquoise sea under a
turning sky, three islands of sand, rock, palms and huts, the patrol boat with its machine gun,
the tour path with its stops, every wave's spawn and patrol points, the pickup places, the
figures aboard and ashore, the cameras, the minimap and the whole HUD), and the templates it
uses: the island enemies and their projectiles (assets/prefabs/island/enemies/, made from the
campaign's enemy kinds in island colours), the ammunition box and health pack, the gun's tracer
and impact, the sea and sky materials and the HUD's own icons (assets/ui/island/). Run from
anywhere; the output is committed. The island tests load what this writes."""
import copy
import json
import math
import random

import content
import enemy_templates
import make_hud as hud
import make_ui_sprites as spr

PLAYER_LAYER = 8
IGNORE_RAYCAST = 2
MINIMAP_LAYER = 9                    # markers only the minimap camera draws
MAIN_MASK = ~(1 << MINIMAP_LAYER)    # what the boat and island cameras draw
# The gun's rays pass the ignore-ray-cast layer (effects, triggers), the UI and the player.
SHOT_MASK = ~((1 << IGNORE_RAYCAST) | (1 << 5) | (1 << PLAYER_LAYER) | (1 << MINIMAP_LAYER))
PATH_UNIT = 30.0  # metres per path unit: the boat's 0.2 is 6 m/s, the fast 1 is 30 m/s

SEA = "materials/island/Sea"
SKY = "materials/island/Sky"
TRACER = "prefabs/island/effects/Tracer"
IMPACT = "prefabs/island/effects/Impact"
AMMO_BOX = "prefabs/island/AmmoBox"
HEALTH_PACK = "prefabs/island/HealthPack"
MUZZLE_FLASH = "prefabs/effects/MuzzleFlash"
SFX = "Sound/SFX"


def rnd(v, n=3):
    return round(v, n)


def vec(v):
    return [rnd(x) for x in v]


def mesh(prim, color, material=None):
    f = {"mesh": prim, "color": color}
    if material:
        f = {"mesh": prim, "material": material}
    return {"type": "MeshRenderer", "fields": f}


def walkable(shape=0, size=None):
    f = {"kind": 0, "shape": shape}
    if size:
        f["size"] = size
    return {"type": "NavMeshGeometry", "fields": f}


def obstacle():
    return {"type": "NavMeshGeometry", "fields": {"kind": 1, "shape": 0}}


class SceneDoc(hud.Doc):
    """The HUD builder's document with 3D objects beside the interface ones."""

    def obj(self, name, parent=None, pos=(0, 0, 0), rot=None, scale=None, tag=None, layer=None,
            components=(), active=None):
        oid = self.add(name, parent, None, list(components), active=active)
        o = self.objects[oid - 1]
        if tag:
            o["tag"] = tag
        if layer is not None:
            o["layer"] = layer
        t = {"position": vec(pos)}
        if rot is not None:
            t["rotation"] = vec(rot)
        if scale is not None:
            t["scale"] = vec(scale) if not isinstance(scale, (int, float)) else [scale] * 3
        o["transform"] = t
        return oid

    def part(self, name, parent, prim, color, pos, scale, rot=None, collider=False,
             block=False, layer=None, material=None):
        """A primitive; collider: solid to shots and to the cover ray; block: walkers go round."""
        comps = [mesh(prim, color, material)]
        if collider:
            comps.append({"type": "BoxCollider"})
        if block:
            comps.append(obstacle())
        return self.obj(name, parent, pos, rot, scale, layer=layer, components=comps)

    def nested(self, path, parent=None, pos=(0, 0, 0), rot=None, active=None):
        oid = len(self.objects) + 1
        o = {"id": oid, "template": path, "transform": {"position": vec(pos)}}
        if rot is not None:
            o["transform"]["rotation"] = vec(rot)
        if parent:
            o["parent"] = parent
        if active is not None:
            o["active"] = active
        self.objects.append(o)
        return oid

    def comp(self, oid, type_, fields):
        self.objects[oid - 1].setdefault("components", []).append({"type": type_, "fields": fields})


def ref(oid, component=None):
    return hud.ref(oid, component)


def write_json(rel, data):
    with open(content.path(rel), "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False)
        f.write("\n")


# ---- icons ------------------------------------------------------------------------------------
def sprites():
    W = spr.W
    s = {}
    s["Heart"] = (96, [(spr.union(spr.circle(-0.36, 0.25, 0.42), spr.circle(0.36, 0.25, 0.42),
                                  spr.polygon([(-0.76, 0.12), (0.76, 0.12), (0.0, -0.85)])), W)])
    s["Cross"] = (96, [(spr.union(spr.box(-0.28, -0.85, 0.28, 0.85, 0.1),
                                  spr.box(-0.85, -0.28, 0.85, 0.28, 0.1)), W)])
    s["Boat"] = (96, [
        (spr.polygon([(-0.95, 0.0), (0.95, 0.0), (0.6, -0.5), (-0.75, -0.5)]), W),
        (spr.box(-0.45, 0.0, 0.2, 0.38, 0.06), W),
        (spr.box(0.3, 0.05, 0.75, 0.14), W),
        (spr.polygon([(-0.95, -0.62), (0.95, -0.62), (0.95, -0.72), (-0.95, -0.72)]), W)])
    s["Land"] = (96, [  # down onto the shore
        (spr.polygon([(-0.22, 0.95), (0.22, 0.95), (0.22, 0.1), (0.55, 0.1), (0.0, -0.42),
                      (-0.55, 0.1), (-0.22, 0.1)]), W),
        (spr.minus(spr.circle(0, -1.55, 1.05), spr.box(-1, -1, 1, -0.62)), W)])
    s["Home"] = (96, [
        (spr.polygon([(0.0, 0.9), (0.9, 0.05), (-0.9, 0.05)]), W),
        (spr.minus(spr.box(-0.62, -0.85, 0.62, 0.1), spr.box(-0.18, -0.85, 0.18, -0.3)), W)])
    s["Ammo"] = (96, [(spr.union(spr.capsule(x, -0.55, x, 0.45, 0.16),
                                 spr.box(x - 0.16, -0.85, x + 0.16, -0.45)), W)
                      for x in (-0.5, 0.0, 0.5)])
    s["Speed"] = (96, [(spr.polygon([(-0.9, 0.7), (-0.1, 0.0), (-0.9, -0.7), (-0.62, 0.0)]), W),
                       (spr.polygon([(-0.1, 0.7), (0.7, 0.0), (-0.1, -0.7), (0.18, 0.0)]), W)])
    s["Dial"] = (128, [(spr.arc(0, 0, 0.72, 0.96, -60, 240), (255, 255, 255, 90)),
                       (spr.circle(0, 0, 0.14), W)])
    s["Needle"] = (64, [(spr.polygon([(-0.1, -0.1), (0.1, -0.1), (0.03, 0.95), (-0.03, 0.95)]), W)])
    return s


def write_sprites():
    for name, (size, layers) in sprites().items():
        content.write_png("ui/island/%s.png" % name, size, size, spr.render(size, layers))


# ---- materials --------------------------------------------------------------------------------
def materials():
    write_json(SEA + ".json", {"shader": "Lit", "color": "#2A94BE", "texture": "builtin/Waves",
                               "scale": [60, 60], "offset": [0, 0]})
    write_json(SKY + ".json", {"shader": "Sky", "colors": {
        "_TopColor": "#2B74D4", "_HorizonColor": "#C9ECF7", "_BottomColor": "#2A8DB4",
        "_CloudColor": "#FFFFFFA0"}, "floats": {"_Exponent": 0.5, "_Rotation": 0}})
    write_json("materials/island/Shallows.json", {"shader": "Unlit", "color": "#7FE6DC73",
                                                  "texture": "builtin/Waves", "scale": [8, 8],
                                                  "transparent": True})


# ---- effects and pickups ----------------------------------------------------------------------
def burst(color, count, speed, size, lifetime, gravity=0.0, shape=None):
    return {"type": "ParticleSystem", "fields": {
        "main": {"duration": 0.2, "looping": False, "startLifetime": lifetime,
                 "startSpeed": speed, "startSize": size, "startColor": color,
                 "playOnAwake": True, "maxParticles": count * 2, "simulationSpace": 1,
                 "gravityModifier": gravity},
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": count}]},
        "shape": shape or {"shapeType": 0, "angle": 30, "radius": 0.05},
        "colorOverLifetime": {"enabled": True, "startColor": "#FFFFFF", "endColor": "#FFFFFF00"},
        "sizeOverLifetime": {"enabled": True, "startSize": 0.8, "endSize": 1.8}}}


def stream(color, rate, speed, size, lifetime, gravity=0.0, angle=20, radius=0.3, space=1):
    return {"type": "ParticleSystem", "fields": {
        "main": {"duration": 1, "looping": True, "startLifetime": lifetime, "startSpeed": speed,
                 "startSize": size, "startColor": color, "maxParticles": int(rate * lifetime * 2) + 4,
                 "simulationSpace": space, "gravityModifier": gravity},
        "emission": {"rateOverTime": rate},
        "shape": {"shapeType": 0, "angle": angle, "radius": radius},
        "colorOverLifetime": {"enabled": True, "startColor": "#FFFFFFFF", "endColor": "#FFFFFF00"},
        "sizeOverLifetime": {"enabled": True, "startSize": 0.6, "endSize": 1.6}}}


def effects():
    d = SceneDoc()
    d.obj("Tracer", layer=IGNORE_RAYCAST, components=[
        {"type": "MachineGunBullet", "fields": {"speed": 160, "bulleHole": IMPACT}},
        {"type": "LineRenderer", "fields": {
            "positions": [[0, 0, 0], [0, 0, -3]], "startWidth": 0.08, "endWidth": 0.02,
            "startColor": "#FFF4C2", "endColor": "#FF9A3A00", "useWorldSpace": False}}])
    d.write(TRACER + ".json")
    d = SceneDoc()
    # Spray and grit thrown back out of the surface (its +Z looks into it).
    d.obj("Impact", layer=IGNORE_RAYCAST, rot=(0, 180, 0), components=[
        burst("#F3EAD2", 9, 3.0, 0.14, 0.5, gravity=0.6)])
    d.write(IMPACT + ".json")


def marker(d, parent, color, size=1.6, height=8.0, prim="Cylinder"):
    """A disc only the minimap draws."""
    return d.part("MapMarker", parent, prim, color, (0, height, 0), (size, 0.05, size),
                  layer=MINIMAP_LAYER)


def pickups():
    d = SceneDoc()
    root = d.obj("AmmoBox", tag="IgnoreRay", layer=IGNORE_RAYCAST, components=[
        {"type": "AmmoBox"},
        {"type": "BoxCollider", "fields": {"isTrigger": True, "center": [0, 0.8, 0],
                                           "size": [1.8, 1.6, 1.8]}}])
    d.part("Glow", root, "Cylinder", "#FFD23C55", (0, 0.03, 0), (2.0, 0.02, 2.0),
           layer=IGNORE_RAYCAST)
    crate = d.part("Crate", root, "Cube", "#556B35", (0, 0.32, 0), (1.0, 0.62, 0.62),
                   layer=IGNORE_RAYCAST)
    d.part("Band", crate, "Cube", "#2E3A1C", (0, 0, 0), (1.02, 0.18, 1.04), layer=IGNORE_RAYCAST)
    d.part("Lid", root, "Cube", "#6B8444", (0, 0.66, 0), (1.04, 0.08, 0.66), layer=IGNORE_RAYCAST)
    for i, x in enumerate((-0.24, -0.08, 0.08, 0.24)):
        d.part("Round%d" % i, root, "Capsule", "#E8B93A", (x, 0.86, 0), (0.09, 0.16, 0.09),
               layer=IGNORE_RAYCAST)
    d.part("Beacon", root, "Sphere", "#FFE27A", (0, 2.1, 0), (0.28, 0.28, 0.28),
           layer=IGNORE_RAYCAST)
    marker(d, root, "#FFD23C", 2.4)
    d.write(AMMO_BOX + ".json")

    d = SceneDoc()
    root = d.obj("HealthPack", tag="IgnoreRay", layer=IGNORE_RAYCAST, components=[
        {"type": "HealthPack"},
        {"type": "BoxCollider", "fields": {"isTrigger": True, "center": [0, 0.8, 0],
                                           "size": [1.8, 1.6, 1.8]}}])
    d.part("Glow", root, "Cylinder", "#FF4A4A55", (0, 0.03, 0), (2.0, 0.02, 2.0),
           layer=IGNORE_RAYCAST)
    d.part("Case", root, "Cube", "#F4F4F0", (0, 0.35, 0), (0.9, 0.7, 0.5), layer=IGNORE_RAYCAST)
    d.part("CrossA", root, "Cube", "#D8322C", (0, 0.38, -0.26), (0.5, 0.16, 0.02),
           layer=IGNORE_RAYCAST)
    d.part("CrossB", root, "Cube", "#D8322C", (0, 0.38, -0.26), (0.16, 0.5, 0.02),
           layer=IGNORE_RAYCAST)
    d.part("Handle", root, "Cube", "#9A9A96", (0, 0.76, 0), (0.4, 0.06, 0.1), layer=IGNORE_RAYCAST)
    d.part("Beacon", root, "Sphere", "#FF7A7A", (0, 2.1, 0), (0.28, 0.28, 0.28),
           layer=IGNORE_RAYCAST)
    marker(d, root, "#FFFFFF", 2.4)
    d.write(HEALTH_PACK + ".json")


# ---- island enemies ---------------------------------------------------------------------------
# The campaign's kinds, dressed as island raiders; their guns fire island projectiles.
RAIDERS = {
    "Raider": ("Soldier", dict(shirt="#C9A86A", pants="#3E5A3C", skin="#C98E62", hair="#1E140C",
                               gear=[("Head", "Sphere", (0, 0.22, 0), (0.3, 0.12, 0.31), "#B3362C",
                                      None),
                                     ("Head", "Cube", (0.0, 0.2, -0.17), (0.06, 0.05, 0.12),
                                      "#B3362C", (30, 0, 0))]),
               dict(weapon=dict(bulletFireRate=0.14))),
    "RocketRaider": ("RocketTrooper", dict(shirt="#5E7A4A", pants="#6B5A3A", skin="#B98258"), {}),
    "SniperRaider": ("Sniper", dict(shirt="#3F4A34", pants="#2E3528", skin="#D0A070"), {}),
}
PROJECTILES = {
    # name: speed, damage, colour, size, collider, explosive, health, hole
    "Bullet": (32, 2.5, "#FFE27A", (0.06, 0.06, 0.4), (0.25, 0.25, 0.6), False, 0,
               enemy_templates.SPARK),
    "SniperBullet": (48, 10, "#FFF4C0", (0.05, 0.05, 0.7), (0.25, 0.25, 1.0), False, 0,
                     enemy_templates.SPARK),
    "Missile": (13, 16, "#A8ADA6", (0.18, 0.32, 0.18), (0.45, 0.45, 0.8), True, 20, None),
}
ISLAND_ENEMIES = "prefabs/island/enemies/"
ISLAND_PROJECTILES = "prefabs/island/enemies/projectiles/"


class IslandEnemyDoc(content.Doc):
    """Catches what the campaign's enemy writer makes and writes it as an island template."""

    def write(self, path):
        name = path.rsplit("/", 1)[1]
        for o in self.objects:
            for c in o.get("components", []):
                f = c.get("fields", {})
                if c["type"] == "EnemyController":
                    c["type"] = "IslandEnemyController"
                elif c["type"] == "EnemyHealth":
                    f["islandEnemyController"] = f.pop("enemyController")
                elif c["type"] == "EnemyWeapon":
                    f["bulletPrefab"] = ISLAND_PROJECTILES + f["bulletPrefab"].rsplit("/", 1)[1]
                elif c["type"] == "ProjectileEnemy":
                    c["type"] = "IslandEnemyBullet"
                elif c["type"] == "ProjectileMisslile":
                    c["type"] = "IslandMisslile"
        root = self.objects[0]
        if path.startswith("prefabs/enemies/projectiles/"):
            # Projectiles fly through one another and through markers.
            root["tag"] = "IgnoreRay"
            out = ISLAND_PROJECTILES + name
        else:
            self.add("MapMarker", parent=root["id"], pos=(0, 9, 0), layer=MINIMAP_LAYER,
                     components=[mesh("Cylinder", "#E0342C")])
            self.objects[-1]["transform"]["scale"] = [1.8, 0.05, 1.8]
            out = ISLAND_ENEMIES + RAIDER_NAME[name]
        content.Doc.write(self, out)


RAIDER_NAME = {}


def island_enemies():
    # The campaign's writers build with the document class they know: here, one that writes the
    # island templates instead.
    campaign_doc = enemy_templates.Doc
    enemy_templates.Doc = IslandEnemyDoc
    try:
        write_island_enemies()
    finally:
        enemy_templates.Doc = campaign_doc


def write_island_enemies():
    for name, (speed, damage, color, size, collider, explosive, health, hole) in PROJECTILES.items():
        enemy_templates.projectile(name, speed, damage, color, size, collider,
                                   explosive=explosive, health=health, hole=hole)
    for raider, (base, look, extra) in RAIDERS.items():
        k = copy.deepcopy(enemy_templates.KINDS[base])
        k.update(look)
        for key, values in extra.items():
            k[key].update(values)
        RAIDER_NAME[raider] = raider
        enemy_templates.enemy(raider, k)


# ---- the islands ------------------------------------------------------------------------------
class Frame:
    """An island's own axes: a along the boat's way past it, b from the island towards the middle
    of the sea (where the boat passes)."""

    def __init__(self, cx, cz):
        n = math.hypot(cx, cz)
        self.c = (cx, cz)
        self.u = (-cx / n, -cz / n)        # towards the middle
        self.t = (-self.u[1], self.u[0])   # the way the boat goes (the tour runs clockwise)

    def at(self, a, b, y=0.0):
        return (self.c[0] + a * self.t[0] + b * self.u[0], y, self.c[1] + a * self.t[1] + b * self.u[1])

    def polar(self, angle, r, y=0.0):
        """angle 0: straight towards the middle; positive: further along the boat's way."""
        th = math.radians(angle)
        return self.at(r * math.sin(th), r * math.cos(th), y)

    def yaw(self, local=0.0):
        """Heading of local direction `local` (degrees from +b towards +a) as a world yaw."""
        th = math.radians(local)
        dx = math.sin(th) * self.t[0] + math.cos(th) * self.u[0]
        dz = math.sin(th) * self.t[1] + math.cos(th) * self.u[1]
        return rnd(math.degrees(math.atan2(dx, dz)), 2)

    def heading(self):
        """World yaw of the boat's way (+a)."""
        return rnd(math.degrees(math.atan2(self.t[0], self.t[1])), 2)


SAND_TOP = 0.6  # the walkable top of every island's beach


class Island:
    def __init__(self, d, root, index, name, centre, radius, sand, wet):
        self.d, self.index, self.name = d, index, name
        self.f = Frame(*centre)
        self.r = radius
        self.rng = random.Random(1000 + index)
        self.root = d.obj(name, root, (centre[0], 0, centre[1]))
        self.props = d.obj("Props", self.root)
        self.waves, self.events, self.ammo, self.health = [], [], [], []
        self.ground(sand, wet)

    # Objects are placed in world space under the island root (which sits at its centre).
    def local(self, p):
        return (p[0] - self.f.c[0], p[1], p[2] - self.f.c[1])

    def put(self, name, prim, color, a, b, y, scale, yaw=0.0, collider=True, block=True,
            parent=None, tilt=(0.0, 0.0)):
        p = self.local(self.f.at(a, b, y))
        return self.d.part(name, parent or self.props, prim, color, p, scale,
                           rot=(tilt[0], self.f.yaw(yaw), tilt[1]), collider=collider,
                           block=block)

    def ground(self, sand, wet):
        d, r = self.d, self.r
        d.obj("Shallows", self.root, (0, 0.04, 0), scale=(2 * r + 22, 0.01, 2 * r + 22),
              components=[mesh("Cylinder", None, "materials/island/Shallows")])
        d.part("WetSand", self.root, "Cylinder", wet, (0, 0.12, 0), (2 * r + 3, 0.2, 2 * r + 3))
        d.part("Beach", self.root, "Cylinder", sand, (0, SAND_TOP / 2, 0),
               (2 * r, SAND_TOP / 2, 2 * r))
        # Walkable and solid to shots: four crossed boxes whose union reaches 0.99 of the way
        # to the waterline all round.
        for k in range(4):
            d.obj("Ground%d" % k, self.root, (0, SAND_TOP / 2, 0), rot=(0, k * 45, 0),
                  scale=(1.84 * r, SAND_TOP, 0.76 * r),
                  components=[{"type": "BoxCollider"}, walkable()])

    # -- props --
    def palm(self, a, b, h=None, lean=None):
        h = h or self.rng.uniform(5.5, 8.0)
        lean = self.rng.uniform(-14, 14) if lean is None else lean
        yaw = self.rng.uniform(0, 360)
        base = self.local(self.f.at(a, b, SAND_TOP))
        tree = self.d.obj("Palm", self.props, base, rot=(0, yaw, 0))
        seg = h / 4
        x = z = 0.0
        for i in range(4):
            tilt = lean * (i + 1) / 4
            self.d.part("Trunk%d" % i, tree, "Cylinder", "#8A6A44" if i % 2 else "#7A5C3A",
                        (x, seg * i + seg / 2, z), (0.42 - 0.05 * i, seg / 2 + 0.05, 0.42 - 0.05 * i),
                        rot=(tilt, 0, 0))
            z += seg * math.sin(math.radians(tilt))
        top = (0, h, z)
        for k in range(6):
            ang = k * 60 + self.rng.uniform(-12, 12)
            self.d.part("Frond%d" % k, tree, "Cube", "#3E8A3A" if k % 2 else "#4FA047",
                        (top[0] + 1.4 * math.sin(math.radians(ang)), h - 0.35,
                         top[2] + 1.4 * math.cos(math.radians(ang))),
                        (0.7, 0.08, 3.0), rot=(18, ang, 0))
        for k in range(3):
            ang = k * 120 + 30
            self.d.part("Coconut%d" % k, tree, "Sphere", "#5A3E22",
                        (top[0] + 0.28 * math.sin(math.radians(ang)), h - 0.3,
                         top[2] + 0.28 * math.cos(math.radians(ang))), (0.32, 0.32, 0.32))
        # The trunk stops shots and walkers.
        self.d.obj("TrunkBlock", tree, (0, 1.2, 0), scale=(0.7, 2.4, 0.7),
                   components=[{"type": "BoxCollider"}, obstacle()])
        return tree

    def rock(self, a, b, s, color="#85807A", flat=0.7):
        return self.put("Rock", "Sphere", color, a, b, SAND_TOP + s * flat * 0.3,
                        (s, s * flat, s * self.rng.uniform(0.8, 1.2)), yaw=self.rng.uniform(0, 90))

    def crate(self, a, b, yaw=0.0, s=1.0):
        c = self.put("Crate", "Cube", "#8A6A3E", a, b, SAND_TOP + 0.5 * s, (1.2 * s, s, 1.0 * s), yaw)
        self.d.part("Slat", c, "Cube", "#6E5230", (0, 0, 0), (1.03, 0.2, 1.03))
        return c

    def sandbags(self, a, b, yaw=0.0, length=3.2):
        w = self.put("Sandbags", "Cube", "#BFA97C", a, b, SAND_TOP + 0.45, (length, 0.9, 0.9), yaw)
        self.d.part("Top", w, "Capsule", "#CBB78A", (0, 0.55, 0), (0.95, 0.25, 0.3),
                    rot=(0, 0, 90))
        return w

    def barrel(self, a, b, color="#3C6E8C"):
        return self.put("Barrel", "Cylinder", color, a, b, SAND_TOP + 0.6, (0.8, 0.6, 0.8))

    def hut(self, a, b, yaw=0.0, w=5.0, dd=4.0, stilts=True, wall="#C9A66A", roof="#9C6F38"):
        lift = 1.0 if stilts else 0.0
        base = self.local(self.f.at(a, b, SAND_TOP))
        hut = self.d.obj("Hut", self.props, base, rot=(0, self.f.yaw(yaw), 0))
        d = self.d
        if stilts:
            for lx in (-1, 1):
                for lz in (-1, 1):
                    d.part("Stilt", hut, "Cylinder", "#6B4A2C",
                           (lx * (w / 2 - 0.3), 0.5, lz * (dd / 2 - 0.3)), (0.25, 0.5, 0.25))
            d.part("Deck", hut, "Cube", "#8A6440", (0, lift, 0.4), (w + 0.6, 0.2, dd + 1.6))
        body = d.part("Walls", hut, "Cube", wall, (0, lift + 1.3, 0), (w, 2.6, dd),
                      collider=True)
        d.part("Door", hut, "Cube", "#4A3220", (0.8, lift + 1.0, dd / 2 + 0.01), (1.0, 2.0, 0.05))
        d.part("Window", hut, "Cube", "#2E2A22", (-1.2, lift + 1.5, dd / 2 + 0.01),
               (0.9, 0.7, 0.05))
        for side in (-1, 1):
            d.part("Roof", hut, "Cube", roof, (0, lift + 3.2, side * dd * 0.27),
                   (w + 0.9, 0.18, dd * 0.62), rot=(side * -32, 0, 0))
        d.part("Ridge", hut, "Cylinder", "#7A5428", (0, lift + 3.68, 0), (0.2, w / 2 + 0.45, 0.2),
               rot=(0, 0, 90))
        d.obj("Block", hut, (0, 1.5, 0.3), scale=(w + 0.4, 3, dd + 1.2), components=[obstacle()])
        return hut, body

    def torch(self, a, b, h=1.8):
        t = self.put("TorchPole", "Cylinder", "#5A3E22", a, b, SAND_TOP + h / 2, (0.12, h / 2, 0.12),
                     block=False)
        self.flame(t, (0, 1.0 + 0.15 / (h / 2), 0), intensity=1.4, scale=(8, 2 / h, 8))
        return t

    def flame(self, parent, pos, intensity=1.5, scale=(1, 1, 1), rng=9.0):
        f = self.d.obj("Flame", parent, pos, scale=scale, components=[
            stream("#FFB040", 12, 1.2, 0.4, 0.5, gravity=-0.3, angle=10, radius=0.06),
            {"type": "Light", "fields": {"type": "Point", "color": "#FFA24A",
                                         "intensity": intensity, "range": rng}},
            {"type": "FlickerLight", "fields": {"MinLightIntensity": 0.6,
                                                 "MaxLightIntensity": 2.0}}])
        return f

    def campfire(self, a, b):
        base = self.local(self.f.at(a, b, SAND_TOP))
        fire = self.d.obj("Campfire", self.props, base)
        for k in range(4):
            self.d.part("Log%d" % k, fire, "Cylinder", "#5C3A1E", (0, 0.12, 0), (0.18, 0.6, 0.18),
                        rot=(80, k * 45, 0))
        for k in range(7):
            ang = k * 360 / 7
            self.d.part("Stone%d" % k, fire, "Sphere", "#77726C",
                        (0.8 * math.sin(math.radians(ang)), 0.1, 0.8 * math.cos(math.radians(ang))),
                        (0.35, 0.25, 0.35))
        self.flame(fire, (0, 0.3, 0), intensity=2.2, rng=12)
        self.d.obj("Smoke", fire, (0, 1.2, 0), components=[
            stream("#8A857E80", 5, 0.8, 0.8, 3.0, gravity=-0.05, angle=8, radius=0.2)])
        return fire

    def dock(self, angle, length=11.0, width=2.6):
        """A pier from the beach out towards the boat's way; walkable."""
        r0 = self.r - 3.0
        mid = self.f.polar(angle, r0 + length / 2, SAND_TOP - 0.05)
        yaw = self.f.yaw(angle)
        pier = self.d.obj("Dock", self.root, self.local(mid), rot=(0, yaw, 0))
        self.d.obj("Planks", pier, (0, 0, 0), scale=(width, 0.2, length), components=[
            mesh("Cube", "#9A734A"), {"type": "BoxCollider"}, walkable()])
        for k in range(int(length // 2.2) + 1):
            z = -length / 2 + 1.1 + k * 2.2
            for sx in (-1, 1):
                self.d.part("Post", pier, "Cylinder", "#5E4228", (sx * (width / 2 - 0.1), -0.4, z),
                            (0.22, 0.7, 0.22))
            self.d.part("Plank", pier, "Cube", "#80603C", (0, 0.11, z), (width + 0.1, 0.03, 0.25))
        return pier

    # -- the fight --
    def wave(self, spawns, points, delay):
        """spawns: (a, b) or (a, b, y); points: (a, b). The wave object sits at the island root."""
        k = len(self.waves)
        w = self.d.obj("%sWave%d" % (self.name, k), self.root)
        gens = []
        for i, s in enumerate(spawns):
            y = s[2] if len(s) > 2 else SAND_TOP
            gens.append(ref(self.d.obj("Spawn%d" % i, w, self.local(self.f.at(s[0], s[1], y)))))
        pts = []
        for i, p in enumerate(points):
            pts.append(ref(self.d.obj("Patrol%d" % i, w, self.local(self.f.at(p[0], p[1], SAND_TOP)),
                                      components=[{"type": "EnemyPoint"}])))
        self.d.comp(w, "IslandWave", {"enemyGenPoint": gens, "enemyPatrolPoint": pts,
                                      "delayGenerate": delay})
        self.waves.append(ref(w))
        return w

    def event(self, path_angle, wait, end=False, land_at=None):
        """A stop of the boat where the path passes the island at `path_angle`; land_at: the
        landing place on the beach as (angle, distance from the island's middle). It lies well
        outside the boat's boarding zone, so that a landing does not board again at once."""
        pos = self.f.polar(path_angle, self.r + PATH_OFF, 1.0)
        e = self.d.obj("%sStop%d" % (self.name, len(self.events)), self.root, self.local(pos),
                       rot=(0, self.f.yaw(path_angle + 90), 0), tag="IgnoreRay",
                       layer=IGNORE_RAYCAST, components=[
                           {"type": "BoxCollider", "fields": {"isTrigger": True,
                                                              "size": [16, 6, 1.5]}}])
        fields = {"waitTime": wait, "isEndPoint": end}
        if land_at:
            # On the beach, facing the island's middle (away from the boat).
            lp = self.d.obj("Landing%d" % len(self.events), self.root,
                            self.local(self.f.polar(land_at[0], land_at[1], SAND_TOP)),
                            rot=(0, self.f.yaw(180), 0))
            fields["deployPoint"] = ref(lp)
        self.d.comp(e, "BoatEvent", fields)
        self.events.append(ref(e))
        # A buoy marks the stop.
        by = self.d.obj("Buoy", self.root, self.local(self.f.polar(path_angle + 4, self.r + PATH_OFF + 7, 0.4)))
        self.d.part("Float", by, "Cylinder", "#E8412E", (0, 0, 0), (0.7, 0.45, 0.7))
        self.d.part("Stripe", by, "Cylinder", "#F4F4F0", (0, 0.5, 0), (0.55, 0.12, 0.55))
        self.d.part("Top", by, "Sphere", "#FFD23C", (0, 0.85, 0), (0.3, 0.3, 0.3))
        return e

    def pickup_places(self, ammo, health):
        grp = self.d.obj("Pickups", self.root)
        for i, (a, b) in enumerate(ammo):
            self.ammo.append(ref(self.d.obj("AmmoPlace%d" % i, grp,
                                            self.local(self.f.at(a, b, SAND_TOP)))))
        for i, (a, b) in enumerate(health):
            self.health.append(ref(self.d.obj("HealthPlace%d" % i, grp,
                                              self.local(self.f.at(a, b, SAND_TOP)))))

    def data(self):
        return {"enemyWaves": self.waves, "IslandAmmoPoint": self.ammo,
                "IslandHeathPoint": self.health, "boatEvents": self.events}


PATH_OFF = 8.5  # the boat passes this far off an island's beach
# Across the boat: the boarding zone reaches 2.5 m onto the beach from the path.
BOARDING_WIDTH = 2 * (PATH_OFF + 2.5)


def cover_line(isl, points, kind="sandbags"):
    """Cover a metre in front of each patrol point, between it and the boat's way."""
    for (a, b) in points:
        if kind == "sandbags":
            isl.sandbags(a, b + 1.1, 0, 2.4)
        elif kind == "crate":
            isl.crate(a, b + 1.1, isl.rng.uniform(-10, 10))
        else:
            isl.rock(a, b + 1.2, 1.5, flat=0.8)


def palm_cove(d, root):
    """Island 0: a golden beach village of stilt huts under palms, a pier and a campfire."""
    isl = Island(d, root, 0, "PalmCove", (0, 118), 25, "#E2C27F", "#BFA46E")
    for a, b in [(-14, 8), (-9, 16), (-3, -6), (6, -12), (14, 10), (18, -2), (-18, -4), (2, 18),
                 (-12, -14), (10, 18)]:
        isl.palm(a, b)
    isl.hut(-6, 2, 0, 6, 4.5)
    isl.hut(8, 3, -20, 5, 4)
    isl.hut(0, -12, 180, 5.5, 4.2)
    isl.campfire(2, 9)
    isl.dock(-22)
    for a, b in [(-19, 12), (19, 14)]:
        isl.rock(a, b, 2.2)
    # A rowing boat pulled up on the sand.
    isl.put("Rowboat", "Cube", "#3D78A8", -16, 18.5, SAND_TOP + 0.3, (1.4, 0.6, 3.4), 70)
    isl.torch(-3, 12)
    isl.torch(5, 12)
    # Waves: 0 meets the boat before the first stop; 1 to 3 start at the stops.
    front = [(-10, 15), (-4, 17), (3, 17), (9, 15), (14, 12), (-14, 12)]
    cover_line(isl, front[:4], "sandbags")
    cover_line(isl, front[4:], "crate")
    isl.crate(12.5, 14.4, 15)
    spawns = [(-8, -2), (-2, -4), (4, -3), (10, -1), (0, 4)]
    isl.wave(spawns, front, 4)
    isl.wave(spawns, front[1:] + front[:1], 3)
    isl.wave([(-12, 0), (-6, 6), (6, 6), (12, 0)], front, 2)
    isl.wave(spawns, list(reversed(front)), 3)
    isl.event(-24, 24, land_at=(-36, 14))
    isl.event(2, 0)
    isl.event(26, 10, end=True)
    isl.pickup_places([(-12, 10), (-7, 12), (-15, 6), (-2, 13), (-9, 6), (4, 14), (-18, 9),
                       (0, 10)], [(-5, 9), (-13, 14), (6, 11)])
    return isl


def rock_point(d, root):
    """Island 1: grey rocks and cliffs, sandbag bunkers, a lighthouse and a sniper's tower."""
    isl = Island(d, root, 1, "RockPoint", (132, -72), 23, "#D6C596", "#B3A17A")
    for a, b, s in [(-15, -6, 6), (-8, -14, 7.5), (2, -15, 8), (12, -10, 6.5), (16, 0, 5),
                    (-17, 4, 4.5), (8, -4, 3.5), (-4, -4, 4)]:
        isl.rock(a, b, s, "#7C7872" if s > 5 else "#8E8983", flat=0.85)
    for a, b in [(-12, 12), (14, 12), (6, 18)]:
        isl.palm(a, b, 6)
    # The lighthouse on the rocks, its lamp flickering.
    lh = isl.d.obj("Lighthouse", isl.props, isl.local(isl.f.at(-2, -9, SAND_TOP)))
    for k in range(5):
        isl.d.part("Tower%d" % k, lh, "Cylinder", "#F2F0EA" if k % 2 == 0 else "#C8322B",
                   (0, 1.2 + 2.4 * k, 0), (2.6 - 0.18 * k, 1.2, 2.6 - 0.18 * k))
    isl.d.part("Gallery", lh, "Cylinder", "#2E3236", (0, 12.3, 0), (2.8, 0.15, 2.8))
    isl.d.part("Lamp", lh, "Sphere", "#FFF1B0", (0, 13.2, 0), (1.2, 1.2, 1.2))
    isl.d.part("Cap", lh, "Cylinder", "#C8322B", (0, 14.1, 0), (1.5, 0.35, 1.5))
    isl.flame(lh, (0, 13.2, 0), intensity=2.5, rng=18)
    isl.d.obj("Block", lh, (0, 3, 0), scale=(3, 6, 3), components=[{"type": "BoxCollider"},
                                                                   obstacle()])
    # A sniper's tower at the back.
    tw = isl.d.obj("Watchtower", isl.props, isl.local(isl.f.at(9, 2, SAND_TOP)),
                   rot=(0, isl.f.yaw(0), 0))
    for lx in (-1, 1):
        for lz in (-1, 1):
            isl.d.part("Leg", tw, "Cylinder", "#5C4632", (lx * 1.05, 2.5, lz * 1.05),
                       (0.2, 2.5, 0.2))
    isl.d.part("Platform", tw, "Cube", "#7A5E40", (0, 4.85, 0), (2.8, 0.3, 2.8), collider=True)
    isl.d.part("Parapet", tw, "Cube", "#6A5038", (0, 5.45, 1.3), (2.8, 0.6, 0.15))
    isl.d.part("Roof", tw, "Cube", "#5A4632", (0, 7.4, 0), (3.2, 0.15, 3.2))
    for lx in (-1, 1):
        for lz in (-1, 1):
            isl.d.part("Post", tw, "Cylinder", "#5C4632", (lx * 1.3, 6.4, lz * 1.3), (0.1, 1.0, 0.1))
    isl.d.obj("Block", tw, (0, 1.5, 0), scale=(2.6, 3, 2.6), components=[obstacle()])
    front = [(-11, 14), (-5, 15.5), (1, 16), (7, 15), (12, 13)]
    for k, p in enumerate(front):
        isl.sandbags(p[0], p[1] + 1.1, 0, 2.6) if k % 2 == 0 else isl.rock(p[0], p[1] + 1.3, 1.7,
                                                                            flat=0.8)
    isl.barrel(-8, 13)
    isl.barrel(4.5, 13.5, "#8C3C30")
    isl.torch(-3, 12.5)
    spawns = [(-6, 6), (0, 5), (6, 7), (12, 4), (-10, 8)]
    isl.wave(spawns, front, 3)
    isl.wave(spawns, front[2:] + front[:2], 3)
    isl.wave(spawns, list(reversed(front)), 2)
    isl.event(-20, 20, land_at=(-34, 13))
    isl.event(4, 12, land_at=(-8, 13))
    isl.event(27, 8, end=True)
    isl.pickup_places([(-9, 11), (-4, 12.5), (2, 12), (7, 11), (-13, 9), (10, 9), (-1, 9),
                       (5, 8)], [(-6, 10), (0, 13), (11, 8)])
    return isl


def jungle_ridge(d, root):
    """Island 2: a green ridge in a thick stand of palms, with the ruins of an old stone fort lit
    by torches and a radio mast."""
    isl = Island(d, root, 2, "JungleRidge", (-132, -72), 27, "#D2B577", "#AF9563")
    hill = isl.put("Ridge", "Sphere", "#4E7E38", 0, -12, SAND_TOP, (34, 11, 20), 0)
    isl.put("RidgeTop", "Sphere", "#5E9042", -6, -10, SAND_TOP + 4, (16, 6, 12), 0, collider=False,
            block=False)
    for a, b in [(-18, 4), (-13, 10), (-6, 6), (2, 3), (9, 6), (15, 8), (20, 2), (-21, -4),
                 (18, -6), (-2, 14), (12, 15), (-10, 16), (6, 12), (-16, -10), (16, -14)]:
        isl.palm(a, b)
    for a, b, s in [(-8, 3, 2.6), (5, 5, 3), (-15, 14, 2), (14, 11, 2.4), (20, -2, 2.2)]:
        isl.put("Bush", "Sphere", "#3F7A36", a, b, SAND_TOP + s * 0.3, (s, s * 0.7, s),
                collider=False, block=True)
    # The ruined fort: broken walls and pillars of old stone.
    fort = [((-8, 11), (6, 2.2, 0.9), 0), ((8, 11), (6, 1.6, 0.9), 0), ((-11.5, 8), (0.9, 1.8, 5), 0),
            ((11.5, 8.5), (0.9, 2.4, 4), 0)]
    for (a, b), s, yaw in fort:
        isl.put("FortWall", "Cube", "#A39C8C", a, b, SAND_TOP + s[1] / 2, s, yaw)
    for a, b in [(-3, 11.5), (3, 11.5)]:
        isl.put("Pillar", "Cylinder", "#B2AB9A", a, b, SAND_TOP + 1.5, (0.9, 1.5, 0.9))
        isl.torch(a, b + 1.2, 1.2)
    mast = isl.d.obj("RadioMast", isl.props, isl.local(isl.f.at(12, -8, SAND_TOP + 3)))
    isl.d.part("Mast", mast, "Cylinder", "#6E7378", (0, 5, 0), (0.25, 5, 0.25))
    isl.d.part("Dish", mast, "Cylinder", "#C9CDD0", (0.5, 8, 0), (1.2, 0.08, 1.2), rot=(0, 0, 70))
    isl.d.part("Light", mast, "Sphere", "#FF3A2A", (0, 10.2, 0), (0.3, 0.3, 0.3))
    isl.dock(14)
    front = [(-13, 16), (-7, 18), (-1, 18.5), (5, 18), (10, 16.5), (15, 14)]
    cover_line(isl, front[:3], "rock")
    cover_line(isl, front[3:], "crate")
    spawns = [(-8, 6), (-2, 8), (4, 7), (10, 5), (-12, 4)]
    isl.wave(spawns, front, 3)
    isl.wave(spawns, front[3:] + front[:3], 3)
    isl.wave(spawns, list(reversed(front)), 2)
    isl.event(-24, 0)
    isl.event(10, 26, land_at=(0, 16))
    isl.event(30, 10, end=True)
    isl.pickup_places([(2, 20.5), (6, 21), (10, 19.5), (-2, 21), (13, 18.5), (4, 16), (-5, 20),
                       (8, 14)], [(0, 15), (11, 21), (-4, 16)])
    return isl


# ---- the tour path ----------------------------------------------------------------------------
def tour_points(islands):
    """The closed path: an arc along each island's inner beach, long bends between them. Starts
    on the way in to island 0."""
    pts = []
    for isl in islands:
        for ang in (-62, -40, -20, 0, 20, 40, 62):
            pts.append(isl.f.polar(ang, isl.r + PATH_OFF + (abs(ang) > 45) * 5, 0))
        # Out into the open sea between islands.
        nxt = islands[(islands.index(isl) + 1) % 3]
        mid = [(a + b) / 2 for a, b in zip(isl.f.polar(80, isl.r + 30), nxt.f.polar(-80, nxt.r + 30))]
        pts.append((mid[0] * 0.8, 0, mid[2] * 0.8))
    # Begin on the approach to island 0, 120 m before its first stop.
    start = len(pts) - 1
    return pts[start:] + pts[:start]


# ---- the boat ---------------------------------------------------------------------------------
FIGURE = dict(height=1.8, bulk=1.0, skinColor="#E8B990", hairColor="#3B2A1C",
              shirtColor="#2F5A8C", pantsColor="#3B3F47", bootColor="#1C1A18")


def boat(d, islands, path):
    """The patrol boat on the path: hull, cabin, the gun with the crouching gunner, the camera
    rig and the boarding zone. Returns its parts by name."""
    b = {}
    root = d.obj("Boat", None, (0, 0, 0), tag="Boat", layer=PLAYER_LAYER, components=[
        {"type": "BoxCollider", "fields": {"center": [0, 0.6, 0], "size": [3.4, 1.6, 9.4]}}])
    b["root"] = root
    model = d.obj("BoatModel", root, (0, 0, 0), rot=(0, -90, 0), layer=PLAYER_LAYER)
    b["model"] = model
    part = lambda n, prim, c, p, s, r=None: d.part(n, model, prim, c, p, s, rot=r,
                                                   layer=PLAYER_LAYER)
    part("Hull", "Cube", "#E9EDF0", (0, 0.45, -0.4), (3.2, 1.0, 7.6))
    part("HullStripe", "Cube", "#1F5E8C", (0, 0.2, -0.4), (3.24, 0.28, 7.64))
    part("Bow", "Cube", "#E9EDF0", (0, 0.45, 3.6), (2.26, 1.0, 2.26), (0, 45, 0))
    part("BowStripe", "Cube", "#1F5E8C", (0, 0.2, 3.6), (2.3, 0.28, 2.3), (0, 45, 0))
    part("Deck", "Cube", "#B08A5A", (0, 0.97, 0.0), (2.9, 0.06, 8.4))
    part("Cabin", "Cube", "#F6F7F8", (0, 1.75, -2.2), (2.3, 1.5, 2.6))
    part("Windshield", "Cube", "#2E4C66", (0, 2.05, -0.86), (2.1, 0.7, 0.08), (-15, 0, 0))
    part("CabinRoof", "Cube", "#1F5E8C", (0, 2.55, -2.2), (2.5, 0.12, 2.9))
    part("Mast", "Cylinder", "#9AA3AA", (0.6, 3.3, -2.6), (0.08, 0.7, 0.08))
    part("Radar", "Cube", "#D9DDE0", (0.6, 4.0, -2.6), (0.9, 0.08, 0.2))
    part("Flag", "Cube", "#D8322C", (0, 2.2, -4.2), (0.05, 0.5, 0.8))
    part("FlagPole", "Cylinder", "#7A7F84", (0, 1.9, -4.0), (0.05, 0.9, 0.05))
    for side in (-1, 1):
        part("Rail", "Cube", "#C9CED2", (side * 1.5, 1.45, 0.2), (0.05, 0.05, 6.6))
        for k in range(5):
            part("Stanchion", "Cube", "#C9CED2", (side * 1.5, 1.22, -3.0 + 1.6 * k), (0.05, 0.5, 0.05))
        part("Fender", "Capsule", "#F2A23A", (side * 1.64, 0.6, -1.0), (0.3, 0.4, 0.3), (90, 0, 0))
    d.obj("Wake", model, (0, 0.2, -4.6), rot=(0, 180, 0), layer=PLAYER_LAYER, components=[
        stream("#FFFFFFC0", 30, 2.5, 0.7, 1.4, gravity=0.05, angle=25, radius=0.8)])
    d.obj("BowSpray", model, (0, 0.3, 4.6), rot=(-30, 0, 0), layer=PLAYER_LAYER, components=[
        stream("#FFFFFFA0", 14, 3.0, 0.35, 0.6, gravity=0.8, angle=35, radius=0.5)])
    marker(d, model, "#FFD23C", 7.0, 10)
    d.part("MapBow", model, "Cube", "#FFD23C", (0, 10, 4.6), (3.2, 0.05, 3.2), rot=(0, 45, 0),
           layer=MINIMAP_LAYER)

    # The gun on the foredeck: it turns with the camera pivot; the gunner rides behind it.
    gun = d.obj("Gun", root, (0, 1.0, 1.6), rot=(0, 270, 0), layer=PLAYER_LAYER)
    b["gun"] = gun
    g = lambda n, prim, c, p, s, r=None: d.part(n, gun, prim, c, p, s, rot=r, layer=PLAYER_LAYER)
    g("Pedestal", "Cylinder", "#4A5056", (0, 0.45, 0), (0.45, 0.45, 0.45))
    g("Ring", "Cylinder", "#33383D", (0, 0.92, 0), (0.8, 0.06, 0.8))
    g("Body", "Cube", "#3A4046", (0, 1.2, 0.2), (0.45, 0.4, 1.1))
    g("Feed", "Cube", "#2A2E32", (0.3, 1.2, 0.1), (0.2, 0.3, 0.5))
    g("Barrel", "Cylinder", "#1E2124", (0, 1.22, 1.25), (0.12, 0.55, 0.12), (90, 0, 0))
    g("Jacket", "Cylinder", "#2A2E32", (0, 1.22, 0.95), (0.2, 0.25, 0.2), (90, 0, 0))
    g("Shield", "Cube", "#5B6A44", (0, 1.1, 0.6), (1.5, 0.95, 0.08), (-8, 0, 0))
    g("Handles", "Cube", "#1E2124", (0, 1.18, -0.45), (0.6, 0.08, 0.08))
    fire = d.obj("FirePos", gun, (0, 1.22, 1.85), layer=PLAYER_LAYER)
    muzzle = d.obj("Muzzle", gun, (0, 1.22, 1.85), layer=IGNORE_RAYCAST, active=True)
    d.nested(MUZZLE_FLASH, muzzle)
    b["fire"], b["muzzle"] = fire, muzzle
    figure = d.obj("PlayerBoat", gun, (0, 0, -0.95), tag="Player", layer=PLAYER_LAYER, components=[
        {"type": "PlayerBoat", "fields": {"animator": None, "playerCollider": None}},
        {"type": "Animator", "fields": {"defaultState": "dun01", "states": [
            {"name": "dun01", "length": 1, "loop": True},
            {"name": "stand05", "length": 1, "loop": True}]}},
        {"type": "PosedFigure", "fields": dict(FIGURE, poses=[
            {"state": "dun01", "pose": "CrouchShoot"}, {"state": "stand05", "pose": "Shoot"}])},
        {"type": "BoxCollider", "fields": {"center": [0, 0.9, 0], "size": [1, 0.75, 1]}}])
    fields = d.objects[figure - 1]["components"][0]["fields"]
    fields["animator"] = ref(figure, "Animator")
    fields["playerCollider"] = ref(figure, "BoxCollider")
    b["figure"] = figure
    d.comp(gun, "IslandMachineGun", {"muzzle": ref(muzzle), "originalShotDecay": 0.5,
                                     "shotRateFactor": 1, "bulletObj": TRACER,
                                     "shotMask": SHOT_MASK, "damage": 25, "firePos": ref(fire),
                                     "gunAudioIndex": 2})

    # The camera pivot over the gun; a drag turns it. It looks out to port, at the islands.
    # Over the gunner's shoulder and close behind the pivot: looking 60 degrees up keeps it above
    # the sea.
    pivot = d.obj("CameraRoot", root, (0, 2.6, 1.6), rot=(10, 270, 0))
    cam = d.obj("BoatCamera", pivot, (0.9, 1.0, -2.8), tag="MainCamera", components=[
        {"type": "Camera", "fields": {"fieldOfView": 55, "nearClipPlane": 0.2,
                                      "farClipPlane": 900, "clearFlags": 1,
                                      "cullingMask": MAIN_MASK}}])
    b["pivot"], b["camera"] = pivot, cam
    zone = d.obj("BoardingZone", root, (0, 1.0, 0), tag="Boat", layer=IGNORE_RAYCAST, components=[
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [BOARDING_WIDTH, 5, 14]}}])
    d.objects[zone - 1]["components"][0]["enabled"] = False  # on only while the player is ashore
    b["zone"] = zone
    d.comp(root, "BoatManager", {"playerBoat": ref(root), "boatModel": ref(model),
                                 "backToBoatCollider": ref(zone, "BoxCollider"),
                                 "boatPath": ref(path, "PathCurve"), "maxSpeed": 0.2})
    return b


# ---- the HUD ----------------------------------------------------------------------------------
# Where the minimap's camera draws (normalised screen rectangle: x, y, width, height); square on
# a 16:9 screen.
MINIMAP_RECT = [0.812, 0.598, 0.17, 0.3022]
ISLAND = "ui/island/"


def health_bar(d, parent, name):
    bar = hud.panel(d, name, parent, hud.at((0, 1), (28, -136), (474, 58)), raycast=False)
    d.add("Heart", bar, hud.at((0, 0.5), (36, 0), (42, 42), (0.5, 0.5)),
          [hud.image(ISLAND + "Heart", "#FF5A4EFF", aspect=True)])
    d.add("Back", bar, hud.at((0, 0.5), (70, 0), (384, 22), (0, 0.5)),
          [hud.image(hud.ROUNDED, "#00000080", sliced=True)])
    fill = d.add("Fill", bar, hud.at((0, 0.5), (72, 0), (380, 18), (0, 0.5)),
                 [hud.image(None, "#3FD05AFF", fill={"type": hud.FILLED,
                                                     "fillMethod": hud.FILL_HORIZONTAL,
                                                     "fillAmount": 1})])
    return fill


def island_hud(d, gun):
    """The HUD, in the scene itself so that the game's objects and its controls can refer to
    each other. Returns the ids the scene wires up."""
    h = {}
    root = d.add("IslandHud", None, hud.stretch(), [
        {"type": "Canvas", "fields": {"sortingOrder": 10, "referenceResolution": [1920, 1080],
                                      "matchWidthOrHeight": 0.5}}, None])
    h["root"] = root
    blood = d.add("BloodScreen", root, hud.stretch(), [hud.image("ui/Vignette", "#D0101000")])
    safe = hud.safe(d, "Safe", root)

    # Top left: rounds and kills.
    ammo = hud.panel(d, "AmmoPanel", safe, hud.at((0, 1), (28, -24), (250, 100)), raycast=False)
    d.objects[ammo - 1]["components"].extend([
        {"type": "Animator", "fields": {"defaultState": "Idle", "updateUnscaled": True, "states": [
            {"name": "Idle", "length": 1, "loop": True},
            {"name": "ZeroAmmo", "length": 0.7, "loop": True}]}},
        {"type": "AmmoPanel", "fields": {"background": ref(ammo, "Image")}}])
    d.add("Icon", ammo, hud.at((0, 0.5), (46, 0), (64, 64), (0.5, 0.5)),
          [hud.image(ISLAND + "Ammo", hud.GOLD, aspect=True)])
    ammo_text = d.add("AmmoCount", ammo, hud.at((0, 0.5), (88, 0), (150, 80), (0, 0.5)),
                      [hud.text("200", 58, hud.WHITE, hud.MIDDLE_LEFT)])
    kills = hud.panel(d, "KillPanel", safe, hud.at((0, 1), (292, -24), (210, 100)), raycast=False)
    d.add("Icon", kills, hud.at((0, 0.5), (44, 0), (58, 58), (0.5, 0.5)),
          [hud.image("ui/Enemy", "#FF8A7AFF", aspect=True)])
    kill_text = d.add("KillCount", kills, hud.at((0, 0.5), (84, 0), (120, 80), (0, 0.5)),
                      [hud.text("0", 58, hud.WHITE, hud.MIDDLE_LEFT)])

    # Top middle: the departure countdown (shown while the boat waits).
    # Its pill and its digits are one object, so they show and hide together.
    countdown = d.add("TimeToMoveBoat", safe, hud.at((0.5, 1), (30, -26), (190, 92)),
                      [hud.image(hud.ROUNDED, hud.PANEL, sliced=True),
                       hud.text("0:00", 70, hud.WHITE, hud.MIDDLE_CENTER)], active=False)
    d.add("Clock", countdown, hud.at((0, 0.5), (-40, 0), (62, 62), (0.5, 0.5)),
          [hud.image("ui/Clock", hud.GOLD, aspect=True)])

    # The minimap's frame and the pause button beside it.
    frame = d.add("MiniMapFrame", root, {"anchorMin": MINIMAP_RECT[:2],
                                        "anchorMax": [MINIMAP_RECT[0] + MINIMAP_RECT[2],
                                                      MINIMAP_RECT[1] + MINIMAP_RECT[3]],
                                        "pivot": [0.5, 0.5], "anchoredPosition": [0, 0],
                                        "sizeDelta": [12, 12]},
                  [hud.image(hud.ROUNDED, "#F4F1E6FF", sliced=True, fill={"fillCenter": False})])
    d.add("North", frame, hud.at((0.5, 1), (0, 4), (36, 36), (0.5, 0.5)),
          [hud.image("Shapes/Circle", "#D8322CFF")])
    pause = hud.icon_button(d, "PauseButton", root,
                            hud.at((MINIMAP_RECT[0], 1), (-24, -28), (112, 112), (1, 1)),
                            "ui/Pause", hud.PANEL_SOLID, [hud.call(root, "IslandUIManager",
                                                                   "OnPauseButton")])

    # Aboard: the reticle, the fire control, the landing and speed buttons, the health bar.
    boat_ui = d.add("InBoatUI", safe, hud.stretch())
    d.add("Aim", boat_ui, hud.at(hud.CENTER, (0, 0), (110, 110)),
          [hud.image("ui/Reticle", "#FFFFFFE6", aspect=True)])
    boat_fill = health_bar(d, boat_ui, "BoatHealth")
    fire = d.add("FireButton", boat_ui, hud.at((1, 0), (-64, 64), (250, 250), (1, 0)), [
        hud.image("Shapes/Circle", "#D8433BE6", raycast=True),
        {"type": "HoldControl", "fields": {
            "onPress": [hud.call(gun, "IslandMachineGun", "OnHoldStart")],
            "onRelease": [hud.call(gun, "IslandMachineGun", "OnHoldEnd")]}}])
    d.add("Icon", fire, hud.at(hud.CENTER, (0, 0), (150, 150)),
          [hud.image("ui/MachineGun", hud.WHITE, aspect=True)])
    deploy = d.add("DeployButton", boat_ui, hud.at((1, 0), (-350, 84), (330, 130), (1, 0)),
                   [hud.image(hud.ROUNDED, hud.GREEN, raycast=True, sliced=True),
                    hud.main_button(hud.call(root, "IslandUIManager", "OnDeploy"))], active=False)
    d.add("Icon", deploy, hud.at((0, 0.5), (64, 0), (86, 86), (0.5, 0.5)),
          [hud.image(ISLAND + "Land", hud.WHITE, aspect=True)])
    d.add("Label", deploy, hud.at((0, 0.5), (116, 0), (196, 100), (0, 0.5)),
          [hud.text("LAND", 52, hud.WHITE, hud.MIDDLE_LEFT, best=True),
           hud.translator("island_deploy")])
    speed = d.add("SpeedButton", boat_ui, hud.at((0, 0), (56, 56), (220, 220), (0, 0)),
                  [hud.image("Shapes/Circle", hud.PANEL_SOLID, raycast=True),
                   hud.main_button(hud.call(root, "IslandUIManager", "OnSpeed"))])
    d.add("Dial", speed, hud.stretch(inset=(10, 10, 10, 10)),
          [hud.image(ISLAND + "Dial", hud.WHITE, aspect=True)])
    speed_fill = d.add("SpeedFill", speed, hud.stretch(inset=(14, 14, 14, 14)),
                       [hud.image("Shapes/Circle", "#FFC42466",
                                  fill={"type": hud.FILLED, "fillMethod": hud.FILL_RADIAL360,
                                        "fillOrigin": 0, "fillAmount": 0.333})])
    needle = d.add("SpeedArrow", speed, hud.at(hud.CENTER, (0, 0), (40, 170), (0.5, 0.5)),
                   [hud.image(ISLAND + "Needle", hud.GOLD)])
    d.transform(needle, rotation=[0, 0, 63])
    d.add("Icon", speed, hud.at((0.5, 0), (0, 40), (64, 64), (0.5, 0.5)),
          [hud.image(ISLAND + "Speed", hud.WHITE, aspect=True)])

    # Ashore: the joystick, a hint and the health bar.
    land_ui = d.add("InIslandUI", safe, hud.stretch(), active=False)
    land_fill = health_bar(d, land_ui, "IslandHealth")
    stick = d.add("Joystick", land_ui, hud.at((0, 0), (70, 60), (340, 340), (0, 0)),
                  [hud.image("Shapes/Circle", "#FFFFFF40", raycast=True), None])
    d.add("Ring", stick, hud.stretch(inset=(6, 6, 6, 6)),
          [hud.image(ISLAND + "Dial", "#FFFFFFB0", aspect=True)])
    handle = d.add("Handle", stick, hud.at(hud.CENTER, (0, 0), (150, 150)),
                   [hud.image("Shapes/Circle", "#F4F1E6E6")])
    d.objects[stick - 1]["components"][2] = {"type": "FixedJoystick", "fields": {
        "background": ref(stick, "RectTransform"), "handle": ref(handle, "RectTransform"),
        "handleRange": 1, "deadZone": 0}}
    h["joystick"] = stick
    # Below the health bar and the pause button, so it covers neither.
    hint = hud.panel(d, "Hint", land_ui, hud.at((0.5, 1), (0, -215), (1100, 84)), raycast=False)
    d.add("Boat", hint, hud.at((0, 0.5), (50, 0), (60, 60), (0.5, 0.5)),
          [hud.image(ISLAND + "Boat", hud.GOLD, aspect=True)])
    d.add("Text", hint, hud.stretch(inset=(96, 6, 24, 6)),
          [hud.text("Grab the supplies, then walk back to the boat", 44, hud.WHITE,
                    hud.MIDDLE_CENTER, font=None, best=True),
           hud.translator("island_ashore_hint")])

    # The boss's letterbox (entrances).
    cine = d.add("CinematicEffect", root, hud.stretch(), [
        {"type": "Animator", "fields": {"defaultState": "Show", "states": [
            {"name": "Show", "length": 0.6}, {"name": "Hide", "length": 0.3}]}}, None],
        active=False)
    top_bar = d.add("TopBar", cine, {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                     "anchoredPosition": [0, 140], "sizeDelta": [0, 140]},
                    [hud.image(None, "#000000FF")])
    bottom_bar = d.add("BottomBar", cine, {"anchorMin": [0, 0], "anchorMax": [1, 0],
                                           "pivot": [0.5, 0], "anchoredPosition": [0, -140],
                                           "sizeDelta": [0, 140]}, [hud.image(None, "#000000FF")])
    d.objects[cine - 1]["components"][2] = {"type": "CinematicBars", "fields": {
        "topBar": ref(top_bar, "RectTransform"), "bottomBar": ref(bottom_bar, "RectTransform"),
        "barHeight": 140}}

    # Pause: the in-game settings (tools/make_menu.py: music, sound, aim, home, retry) and the
    # island's own resume button below them, clear of the banner the pause shows.
    pause_panel = d.add("PausePanel", root, hud.stretch(), active=False)
    hud.backdrop(d, "Dim", pause_panel, color="#000000B3")
    d.nest("prefabs/ui/GameSettingPanel", pause_panel)
    hud.icon_button(d, "ResumeButton", pause_panel, hud.at(hud.CENTER, (0, -330), (180, 180)),
                    "ui/Play", hud.GREEN, [hud.call(root, "IslandUIManager", "OnResumeButton")],
                    shape="Shapes/Circle", icon_size=0.5)

    # Game over: the revive offer until it is used, then the retry; home always.
    lose = d.add("LoosePanel", root, hud.stretch(), active=False)
    hud.backdrop(d, "Dim", lose, color="#000000B3")
    lbox = hud.panel(d, "Box", lose, hud.at(hud.CENTER, (0, -10), (900, 640)), hud.PANEL_SOLID)
    head = d.add("Header", lbox, hud.at((0.5, 1), (0, 50), (600, 120), (0.5, 1)),
                 [hud.image(hud.ROUNDED, hud.RED, sliced=True)])
    d.add("Title", head, hud.stretch(inset=(30, 10, 30, 10)),
          [hud.text("GAME OVER", 64, hud.WHITE, best=True), hud.translator("island_game_over")])
    d.add("BigIcon", lbox, hud.at(hud.CENTER, (0, 120), (200, 200)),
          [hud.image("ui/Boss", "#FFFFFF26", aspect=True)])
    revive = d.add("RevivePanel", lbox, hud.stretch())
    rb = d.add("ReviveButton", revive, hud.at(hud.CENTER, (0, -40), (480, 150)),
               [hud.image(hud.ROUNDED, hud.GREEN, raycast=True, sliced=True),
                hud.main_button(hud.call(root, "IslandUIManager", "OnReviveButton"))])
    d.add("Icon", rb, hud.at((0, 0.5), (80, 0), (100, 100), (0.5, 0.5)),
          [hud.image("ui/Video", hud.WHITE, aspect=True)])
    d.add("Label", rb, hud.at((0, 0.5), (150, 0), (300, 110), (0, 0.5)),
          [hud.text("REVIVE", 60, hud.WHITE, hud.MIDDLE_LEFT, best=True),
           hud.translator("island_revive")])
    hud.icon_button(d, "NoThanksButton", revive, hud.at((0.5, 0), (110, 40), (190, 100), (0.5, 0)),
                    "ui/Replay", hud.BLUE, [hud.call(root, "IslandUIManager", "OnRestartButton")])
    retry = hud.icon_button(d, "RetryButton", lbox, hud.at(hud.CENTER, (0, -40), (480, 150)),
                            "ui/Replay", hud.BLUE,
                            [hud.call(root, "IslandUIManager", "OnRestartButton")], active=False)
    hud.icon_button(d, "HomeButton", lbox, hud.at((0.5, 0), (-110, 40), (190, 100), (0.5, 0)),
                    ISLAND + "Home", hud.GREY, [hud.call(root, "IslandUIManager", "OnHomeButton")])

    d.objects[root - 1]["components"][2] = {"type": "IslandUIManager", "fields": {
        "timeToMoveBoatText": ref(countdown, "Text"), "ammoPanelAnimator": ref(ammo, "Animator"),
        "speedFill": ref(speed_fill, "Image"), "pausePanel": ref(pause_panel),
        "loosePanel": ref(lose), "revivePanel": ref(revive), "retryButton": ref(retry),
        "speedButton": ref(speed), "speedArrow": ref(needle), "bloodScreen": ref(blood, "Image"),
        "inBoatUI": ref(boat_ui), "deployButton": ref(deploy),
        "ammoCountText": ref(ammo_text, "Text"), "enemyKillText": ref(kill_text, "Text"),
        "inIslandUI": ref(land_ui), "cinematicEffect": ref(cine, "Animator")}}
    h.update(boat_fill=boat_fill, land_fill=land_fill, pause=pause)
    return h


# ---- the scene --------------------------------------------------------------------------------
KINDS = [("Raider", 1, 80, 8), ("RocketRaider", 4, 110, 3), ("SniperRaider", 2, 60, 1)]


def scenery(d):
    d.obj("Lighting", components=[{"type": "SceneRenderSettings", "fields": {
        "ambientMode": "Trilight", "ambientSkyColor": "#7F9FC0", "ambientEquatorColor": "#879890",
        "ambientGroundColor": "#5A5846", "fog": True, "fogMode": "Linear", "fogColor": "#CFEAF4",
        "fogStartDistance": 140, "fogEndDistance": 620, "skybox": SKY}}])
    d.obj("Sun", rot=(48, -35, 0), components=[
        {"type": "Light", "fields": {"type": "Directional", "color": "#FFEACB", "intensity": 1.0}}])
    d.obj("Sea", None, (0, 0, 0), scale=(160, 1, 160), layer=4, components=[
        mesh("Plane", None, SEA),
        {"type": "BoxCollider", "fields": {"center": [0, -0.05, 0], "size": [10, 0.1, 10]}}])
    far = d.obj("Horizon")
    rng = random.Random(7)
    for k in range(9):
        ang = k * 40 + rng.uniform(-8, 8)
        dist = rng.uniform(520, 700)
        x, z = dist * math.sin(math.radians(ang)), dist * math.cos(math.radians(ang))
        s = rng.uniform(50, 110)
        d.part("Islet%d" % k, far, "Sphere", rng.choice(["#5C8A5A", "#6E8E66", "#7F9A86"]),
               (x, -s * 0.08, z), (s, s * rng.uniform(0.25, 0.45), s * rng.uniform(0.6, 1.0)))


def scene():
    d = SceneDoc()
    gm = d.obj("IslandGameManager", components=[{"type": "IslandGameManager", "fields": {}}])
    scenery(d)
    world = d.obj("Islands")
    islands = [palm_cove(d, world), rock_point(d, world), jungle_ridge(d, world)]
    pts = tour_points(islands)
    path = d.obj("TourPath", None, (0, 0, 0), scale=PATH_UNIT, components=[
        {"type": "PathCurve", "fields": {"points": [vec([c / PATH_UNIT for c in p]) for p in pts],
                                         "closed": True}}])
    b = boat(d, islands, path)

    # The figure on foot, hidden until the player lands.
    walker = d.obj("PlayerIsland", None, (0, 0.6, 100), tag="Player", layer=PLAYER_LAYER,
                   active=False, components=[
                       {"type": "PlayerIsland", "fields": {}},
                       {"type": "Animator", "fields": {"defaultState": "UIidle01", "states": [
                           {"name": "UIidle01", "length": 1.6, "loop": True},
                           {"name": "run01", "length": 0.66, "loop": True}]}},
                       {"type": "PosedFigure", "fields": dict(FIGURE, poses=[
                           {"state": "UIidle01", "pose": "Stand"}, {"state": "run01", "pose": "Run"}])},
                       {"type": "BoxCollider", "fields": {"center": [0, 0.9, 0],
                                                          "size": [0.8, 1.8, 0.8]}},
                       {"type": "NavMeshAgent", "fields": {"speed": 6, "acceleration": 40,
                                                           "angularSpeed": 720,
                                                           "stoppingDistance": 0, "radius": 0.4,
                                                           "height": 1.8}}])
    marker(d, walker, "#3A9BFF", 2.6, 9)
    line = d.obj("LineToBoat", None, (0, 0, 0), layer=IGNORE_RAYCAST, active=False, components=[
        {"type": "LineRenderer", "fields": {"positions": [[0, 0, 0], [0, 0, 0]],
                                            "startWidth": 0.18, "endWidth": 0.5,
                                            "startColor": "#FFE27ACC", "endColor": "#FFE27A33",
                                            "useWorldSpace": True}}])
    island_cam = d.obj("IslandCamera", None, (0, 12, 90), tag="MainCamera", active=False,
                       components=[{"type": "Camera", "fields": {
                           "fieldOfView": 55, "nearClipPlane": 0.2, "farClipPlane": 900,
                           "clearFlags": 1, "cullingMask": MAIN_MASK}}])
    d.obj("MiniMap", None, (0, 160, 0), rot=(90, 0, 0), components=[
        {"type": "Camera", "fields": {"orthographic": True, "orthographicSize": 58,
                                      "rect": MINIMAP_RECT, "depth": 5, "clearFlags": 2,
                                      "backgroundColor": "#2A94BEFF", "nearClipPlane": 1,
                                      "farClipPlane": 400}},
        {"type": "IslandMiniMap"}])
    d.obj("Cameras", components=[{"type": "IslandCameraManager", "fields": {
        "mainCamera": ref(b["camera"], "Camera"), "boatCamera": ref(b["camera"]),
        "islandCamera": ref(island_cam), "cameraRoot": ref(b["pivot"]), "boatGun": ref(b["gun"]),
        "islandCameraOffset": [0, 9.5, -11]}}])
    boxes = d.obj("AmmoBoxes")
    packs = d.obj("HealthPacks")
    for t in ("AudioManager", "GameMultiLang", "StartPlugin", "AdManager"):
        d.nested("prefabs/services/" + t)
    h = island_hud(d, b["gun"])
    d.objects[walker - 1]["components"][0]["fields"] = {
        "joystick": ref(h["joystick"], "FixedJoystick"), "animator": ref(walker, "Animator")}
    d.objects[gm - 1]["components"][0]["fields"] = {
        "healthPackPrefab": HEALTH_PACK, "ammoBoxPrefab": AMMO_BOX,
        "linePlayerToBoat": ref(line, "LineRenderer"),
        "enemyModelList": [{"enemyPrefab": ISLAND_ENEMIES + name, "enemyType": kind,
                            "maxHP": hp, "chance": chance,
                            "moveSpeed": enemy_templates.KINDS[RAIDERS[name][0]]["speed"]}
                           for name, kind, hp, chance in KINDS],
        "islandData": [isl.data() for isl in islands],
        "healthPackParrent": ref(packs), "ammoBoxParrent": ref(boxes), "waterMaterial": SEA,
        "playerBoat": ref(b["figure"]), "playerBoatHealthFill": ref(h["boat_fill"], "Image"),
        "playerIsland": ref(walker), "playerIslandHealthFill": ref(h["land_fill"], "Image")}
    d.write("scenes/IslandMode.json")


def main():
    content.arguments(__doc__.splitlines()[0])
    write_sprites()
    materials()
    effects()
    pickups()
    island_enemies()
    scene()


if __name__ == "__main__":
    main()
