#!/usr/bin/env python3
"""Writes the campaign's level templates (assets/levels/LevelN.json) and the enemy templates
they spawn (assets/prefabs/enemies/*.json). Run from the repository root; the output is
committed. The level tests validate every level this writes."""
import json
import math
import os
import sys

import enemy_templates
import vehicle_templates

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# EnemyBase.ENEMY_TYPE
SOLDIER, SNIPER, FIRE, ROCKET, CAR_WITH_GUN, SODIER_FROM_COP = 1, 2, 3, 4, 7, 10
BOSS0, BOSS1, BOSS2 = 11, 12, 13
# GameLevelData.LevelType
PLAYER_RUN, PLAYER_BOSS, PLAYER_CAR, PLAYER_TRAIN = 0, 1, 2, 3


class Doc:
    def __init__(self):
        self.objects = []

    def add(self, name, parent=None, pos=(0, 0, 0), tag=None, components=(), layer=None,
            active=None):
        oid = len(self.objects) + 1
        o = {"id": oid, "name": name}
        if tag:
            o["tag"] = tag
        if layer is not None:
            o["layer"] = layer
        if active is not None:
            o["active"] = active
        o["transform"] = {"position": list(pos)}
        if parent:
            o["parent"] = parent
        o["components"] = list(components)
        self.objects.append(o)
        return oid

    def add_template(self, path, parent=None, pos=(0, 0, 0), active=None):
        """An instance of another template, nested here."""
        oid = len(self.objects) + 1
        o = {"id": oid, "template": path, "transform": {"position": list(pos)}}
        if parent:
            o["parent"] = parent
        if active is not None:
            o["active"] = active
        self.objects.append(o)
        return oid

    def component(self, oid, type_, fields):
        self.objects[oid - 1]["components"].append({"type": type_, "fields": fields})

    def write(self, path):
        full = os.path.join(ROOT, path + ".json")
        os.makedirs(os.path.dirname(full), exist_ok=True)
        # One object a line: diffs stay readable.
        with open(full, "w") as f:
            f.write('{"objects": [\n')
            f.write(",\n".join("  " + json.dumps(o) for o in self.objects))
            f.write("\n]}\n")


def ref(oid):
    return {"ref": oid}


PREFAB = {SOLDIER: "prefabs/enemies/Soldier", SNIPER: "prefabs/enemies/Sniper",
          FIRE: "prefabs/enemies/FireTrooper", ROCKET: "prefabs/enemies/RocketTrooper",
          SODIER_FROM_COP: "prefabs/enemies/RopeSoldier", BOSS0: "prefabs/enemies/Boss0",
          BOSS1: "prefabs/enemies/Boss1", BOSS2: "prefabs/enemies/Boss2"}
HP = {SOLDIER: 100, SNIPER: 80, FIRE: 120, ROCKET: 150, SODIER_FROM_COP: 100, BOSS0: 600,
      BOSS1: 800, BOSS2: 1000}
SPEED = {t: enemy_templates.KINDS[p.rsplit("/", 1)[1]]["speed"] for t, p in PREFAB.items()}
# The armed car stands where it spawns; its hit points are its template's (CarHealth).
PREFAB[CAR_WITH_GUN] = vehicle_templates.ARMED_CAR
HP[CAR_WITH_GUN] = 300
SPEED[CAR_WITH_GUN] = 0


def cover_crates(d, root, covers):
    """Crates that enemies hide behind (the scene's ground carries the navmesh): each stands 1
    unit in front of its patrol point, square to the player's cover point."""
    for i, ((px, pz), (tx, tz)) in enumerate(covers):
        dx, dz = tx - px, tz - pz
        n = math.hypot(dx, dz) or 1
        dx, dz = dx / n, dz / n
        crate = d.add("Crate%d" % i, parent=root, pos=(round(px + dx, 3), 0.55, round(pz + dz, 3)),
                      components=[
                          {"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": "#8A6A3E"}},
                          {"type": "BoxCollider"},
                          {"type": "NavMeshGeometry", "fields": {"kind": 1, "shape": 0}}])
        d.objects[crate - 1]["transform"].update(
            scale=[2.0, 1.1, 0.8], rotation=[0, round(math.degrees(math.atan2(dx, dz)), 2), 0])


def level(number, kind, time, reward, hp, segments, paths, level_id=0, copter=None,
          barrels=(), track=None):
    """segments: list of segments, each a list of waves (dict: enemies [types], spawn [(x,z)],
    points [(x,z) or (x,z,"cover")], delay, cop). paths: list of node lists [(x, z, tag or
    None)]; the last node of path k is the player's cover point in segment k. copter: the
    helicopter's waiting, hovering and leaving points; barrels: explosive barrels at (x, z);
    track: rails along X from x0 to x1 under a train."""
    d = Doc()
    root = d.add("Level%d" % number)
    seg_list, path_list = [], []
    covers = []
    for s, waves in enumerate(segments):
        px, pz, _ = paths[min(s, len(paths) - 1)][-1]
        wave_refs = []
        for w, wave in enumerate(waves):
            wid = d.add("Segment%dWave%d" % (s, w), parent=root)
            gens = [ref(d.add("Spawn%d" % i, parent=wid, pos=(x, 0, z)))
                    for i, (x, z) in enumerate(wave["spawn"])]
            pts = []
            for i, p in enumerate(wave.get("points", [])):
                pts.append(ref(d.add("Patrol%d" % i, parent=wid, pos=(p[0], 0, p[1]),
                                     components=[{"type": "EnemyPoint"}])))
                if len(p) > 2 and p[2] == "cover":
                    covers.append(((p[0], p[1]), (px, pz)))
            models = [{"enemyPrefab": PREFAB[t], "enemyType": t, "maxHP": HP[t],
                       "moveSpeed": SPEED[t]} for t in wave["enemies"]]
            d.component(wid, "EnemyWave", {"enemyGenPoint": gens, "enemyPatrolPoint": pts,
                                           "enemyModelList": models,
                                           "isInCop": wave.get("cop", False),
                                           "delayGenerate": wave.get("delay", 0)})
            wave_refs.append(ref(wid))
        seg_list.append({"enemyWaves": wave_refs})
    for k, nodes in enumerate(paths):
        pid = d.add("PlayerPath%d" % k, parent=root)
        path_list.append({"path": [ref(d.add("Node%d" % n, parent=pid, pos=(x, 0, z), tag=tag))
                                   for n, (x, z, tag) in enumerate(nodes)]})
    fields = {"levelID": level_id, "levelTime": time, "currentLevelType": kind,
              "reward": reward, "playerHP": hp, "levelSegmentList": seg_list,
              "playerPathList": path_list}
    cover_crates(d, root, covers)
    if copter:
        fields["copters"] = ref(vehicle_templates.place_copter(d, root, *copter))
    if kind in (PLAYER_CAR, PLAYER_TRAIN):
        vehicle = vehicle_templates.WAGON if kind == PLAYER_TRAIN else vehicle_templates.JEEP
        fields["playerCar"] = ref(vehicle_templates.place_vehicle(d, root, vehicle))
    if track:
        vehicle_templates.rails(d, root, *track)
    for i, pos in enumerate(barrels):
        vehicle_templates.place_barrel(d, root, pos, i)
    if kind == PLAYER_BOSS:
        fields.update({"bossCameraOffset": [0, 3, -8], "bossCameraRotation": [10, 0, 0],
                       "bossCameraDuration": 1.5})
    d.objects[root - 1]["components"].insert(0, {"type": "GameLevelData", "fields": fields})
    d.write("levels/Level%d" % number)


# The helicopter of level 1: waits far left, hovers over the second segment, leaves right.
COPTER_FLIGHT = ((-60, 25, 40), (0, 18, 40), (80, 30, 60))


def main():
    enemy_templates.write_all(Doc)
    vehicle_templates.write_all(Doc)

    # Level 1: on foot, two cover points; the second segment ends with a helicopter drop.
    # Barrels stand beside the enemies' points: one good shot takes a flank out.
    level(1, PLAYER_RUN, 120, 10, 100, level_id=0, copter=COPTER_FLIGHT,
          barrels=[(-8.5, 28), (8.5, 28), (2, 64.5)], segments=[
        [{"enemies": [SOLDIER] * 3, "spawn": [(-6, 40), (0, 42), (6, 40)],
          "points": [(-5, 25, "cover"), (0, 28), (5, 25, "cover")]},
         {"enemies": [SOLDIER, SOLDIER, SNIPER], "spawn": [(-8, 45), (8, 45), (0, 50)],
          "points": [(-4, 27), (4, 27)], "delay": 2}],
        [{"enemies": [SOLDIER] * 3, "spawn": [(-6, 75), (0, 78), (6, 75)],
          "points": [(-5, 60, "cover"), (0, 62), (5, 60, "cover")], "delay": 1},
         {"enemies": [SODIER_FROM_COP] * 2, "spawn": [(0, 40), (0, 40)],
          "points": [(-3, 58), (3, 58)], "cop": True, "delay": 2}],
    ], paths=[
        [(0, 4, None), (0, 10, None), (0, 14, None)],
        [(0, 22, None), (0, 34, "TurnLeft"), (2, 46, None)],
    ])

    # Level 2: fired from the jeep; one segment of three waves, the second brings an armed car
    # (first in its wave, so the point it claims is its own spot).
    level(2, PLAYER_CAR, 100, 12, 120, level_id=1, barrels=[(9, 26)], segments=[
        [{"enemies": [SOLDIER] * 4, "spawn": [(-9, 35), (-3, 38), (3, 38), (9, 35)],
          "points": [(-8, 22), (-3, 24), (3, 24), (8, 22)]},
         {"enemies": [CAR_WITH_GUN, ROCKET, SOLDIER, SOLDIER],
          "spawn": [(-13, 40), (-6, 45), (0, 48), (6, 45)],
          "points": [(-13, 40), (-6, 26, "cover"), (0, 28), (6, 26, "cover")], "delay": 1.5},
         {"enemies": [SNIPER, FIRE, FIRE], "spawn": [(0, 55), (-7, 42), (7, 42)],
          "points": [(-5, 25), (5, 25)], "delay": 1.5}],
    ], paths=[[(0, 0, None)]])

    # Level 3: a boss with his guard, then a last wave.
    level(3, PLAYER_BOSS, 150, 15, 150, level_id=2, segments=[
        [{"enemies": [BOSS0, SOLDIER, SOLDIER], "spawn": [(0, 40), (-6, 38), (6, 38)],
          "points": [(0, 28), (-6, 26, "cover"), (6, 26, "cover")]},
         {"enemies": [SOLDIER, SOLDIER, ROCKET], "spawn": [(-8, 45), (8, 45), (0, 50)],
          "points": [(-4, 27), (4, 27), (0, 30)], "delay": 2}],
    ], paths=[[(0, 4, None), (0, 12, None)]])

    # Level 4: the armoured boss, who mixes bursts and shoulder volleys, with fire and rocket
    # troops at his side; a second wave of riflemen and a sniper follows.
    level(4, PLAYER_BOSS, 150, 20, 160, level_id=0, segments=[
        [{"enemies": [BOSS1, FIRE, ROCKET], "spawn": [(0, 42), (-7, 40), (7, 40)],
          "points": [(0, 30), (-6, 27, "cover"), (6, 27, "cover")]},
         {"enemies": [SOLDIER, SOLDIER, SNIPER], "spawn": [(-9, 46), (9, 46), (0, 52)],
          "points": [(-3, 29, "cover"), (3, 29, "cover")], "delay": 2}],
    ], paths=[[(0, 4, None), (0, 12, None)]])

    # Level 5: fought from the train's wagon; between the two segments the train rolls 32 units
    # along the track. The second stretch ends with a helicopter drop.
    level(5, PLAYER_TRAIN, 150, 15, 140, level_id=1, copter=((-50, 25, 50), (32, 16, 40),
                                                             (110, 30, 70)),
          barrels=[(10, 27), (31, 23)], track=(-25, 60), segments=[
        [{"enemies": [SOLDIER] * 3, "spawn": [(-8, 38), (0, 40), (8, 38)],
          "points": [(-7, 24, "cover"), (0, 27), (7, 24, "cover")]},
         {"enemies": [CAR_WITH_GUN, SOLDIER, ROCKET], "spawn": [(12, 42), (-5, 44), (4, 46)],
          "points": [(12, 42), (-4, 26), (3, 28)], "delay": 1.5}],
        [{"enemies": [SOLDIER, FIRE, SNIPER], "spawn": [(26, 40), (38, 40), (32, 52)],
          "points": [(26, 25, "cover"), (38, 25, "cover")], "delay": 1},
         {"enemies": [SODIER_FROM_COP] * 3, "spawn": [(32, 40)] * 3,
          "points": [(28, 27), (32, 29), (36, 27)], "cop": True, "delay": 1.5}],
    ], paths=[[(0, 0, None)], [(32, 0, None)]])
    return 0


if __name__ == "__main__":
    sys.exit(main())
