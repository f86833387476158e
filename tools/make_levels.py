#!/usr/bin/env python3
"""Writes the campaign's level templates (assets/levels/LevelN.json) and the enemy templates
they spawn (assets/prefabs/enemies/*.json). Run from the repository root; the output is
committed. The level tests validate every level this writes."""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# EnemyBase.ENEMY_TYPE
SOLDIER, SNIPER, FIRE, ROCKET, CAR_WITH_GUN, SODIER_FROM_COP, BOSS0 = 1, 2, 3, 4, 7, 10, 11
# GameLevelData.LevelType
PLAYER_RUN, PLAYER_BOSS, PLAYER_CAR, PLAYER_TRAIN = 0, 1, 2, 3


class Doc:
    def __init__(self):
        self.objects = []

    def add(self, name, parent=None, pos=(0, 0, 0), tag=None, components=()):
        oid = len(self.objects) + 1
        o = {"id": oid, "name": name}
        if tag:
            o["tag"] = tag
        o["transform"] = {"position": list(pos)}
        if parent:
            o["parent"] = parent
        o["components"] = list(components)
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


def enemy_template(name):
    d = Doc()
    root = d.add(name)
    d.component(root, "EnemyController", {"enemyHealth": ref(root), "numberStandMax": 2,
                                          "timeStandMax": 1.5, "dealyShot": 0.3})
    d.component(root, "EnemyHealth", {})
    d.write("prefabs/enemies/" + name)


PREFAB = {SOLDIER: "prefabs/enemies/Soldier", SNIPER: "prefabs/enemies/Sniper",
          FIRE: "prefabs/enemies/Soldier", ROCKET: "prefabs/enemies/Soldier",
          SODIER_FROM_COP: "prefabs/enemies/Soldier", BOSS0: "prefabs/enemies/Boss"}
HP = {SOLDIER: 100, SNIPER: 80, FIRE: 120, ROCKET: 150, SODIER_FROM_COP: 100, BOSS0: 1500}


def level(number, kind, time, reward, hp, segments, paths, level_id=0, copter=False):
    """segments: list of segments, each a list of waves (dict: enemies [types], spawn [(x,z)],
    points [(x,z)], delay, cop). paths: list of node lists [(x, z, tag or None)]."""
    d = Doc()
    root = d.add("Level%d" % number)
    seg_list, path_list = [], []
    for s, waves in enumerate(segments):
        wave_refs = []
        for w, wave in enumerate(waves):
            wid = d.add("Segment%dWave%d" % (s, w), parent=root)
            gens = [ref(d.add("Spawn%d" % i, parent=wid, pos=(x, 0, z)))
                    for i, (x, z) in enumerate(wave["spawn"])]
            pts = [ref(d.add("Patrol%d" % i, parent=wid, pos=(x, 0, z),
                             components=[{"type": "EnemyPoint"}]))
                   for i, (x, z) in enumerate(wave.get("points", []))]
            models = [{"enemyPrefab": PREFAB[t], "enemyType": t, "maxHP": HP[t],
                       "moveSpeed": 0 if t == SNIPER else 3.5} for t in wave["enemies"]]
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
    if copter:
        heli = d.add("Copter", parent=root, pos=(-60, 25, 40))
        start = d.add("CopStart", parent=root, pos=(-60, 25, 40))
        stop = d.add("CopStop", parent=root, pos=(0, 18, 40))
        leave = d.add("CopLeave", parent=root, pos=(80, 30, 60))
        rotor = d.add("Rotor", parent=heli, pos=(0, 2, 0))
        d.component(heli, "Copter", {"swing": ref(rotor), "copStartPos": ref(start),
                                     "copStopPos": ref(stop), "copLeavePos": ref(leave),
                                     "delayGen": 1})
        fields["copters"] = ref(heli)
    if kind in (PLAYER_CAR, PLAYER_TRAIN):
        fields["playerCar"] = ref(d.add("PlayerCar", parent=root, pos=(0, 0, 0)))
    if kind == PLAYER_BOSS:
        fields.update({"bossCameraOffset": [0, 3, -8], "bossCameraRotation": [10, 0, 0],
                       "bossCameraDuration": 1.5})
    d.objects[root - 1]["components"].insert(0, {"type": "GameLevelData", "fields": fields})
    d.write("levels/Level%d" % number)


def main():
    for name in ("Soldier", "Sniper", "Boss"):
        enemy_template(name)

    # Level 1: on foot, two cover points; the second segment ends with a helicopter drop.
    level(1, PLAYER_RUN, 120, 10, 100, level_id=0, copter=True, segments=[
        [{"enemies": [SOLDIER] * 3, "spawn": [(-6, 40), (0, 42), (6, 40)],
          "points": [(-5, 25), (0, 28), (5, 25)]},
         {"enemies": [SOLDIER, SOLDIER, SNIPER], "spawn": [(-8, 45), (8, 45), (0, 50)],
          "points": [(-4, 27), (4, 27)], "delay": 2}],
        [{"enemies": [SOLDIER] * 3, "spawn": [(-6, 75), (0, 78), (6, 75)],
          "points": [(-5, 60), (0, 62), (5, 60)], "delay": 1},
         {"enemies": [SODIER_FROM_COP] * 2, "spawn": [(0, 40), (0, 40)],
          "points": [(-3, 58), (3, 58)], "cop": True, "delay": 2}],
    ], paths=[
        [(0, 4, None), (0, 10, None), (0, 14, None)],
        [(0, 22, None), (0, 34, "TurnLeft"), (2, 46, None)],
    ])

    # Level 2: fired from the jeep; one segment of three waves.
    level(2, PLAYER_CAR, 100, 12, 120, level_id=1, segments=[
        [{"enemies": [SOLDIER] * 4, "spawn": [(-9, 35), (-3, 38), (3, 38), (9, 35)],
          "points": [(-8, 22), (-3, 24), (3, 24), (8, 22)]},
         {"enemies": [ROCKET, SOLDIER, SOLDIER], "spawn": [(-6, 45), (0, 48), (6, 45)],
          "points": [(-6, 26), (0, 28), (6, 26)], "delay": 1.5},
         {"enemies": [SNIPER, FIRE, FIRE], "spawn": [(0, 55), (-7, 42), (7, 42)],
          "points": [(-5, 25), (5, 25)], "delay": 1.5}],
    ], paths=[[(0, 0, None)]])

    # Level 3: a boss with his guard, then a last wave.
    level(3, PLAYER_BOSS, 150, 15, 150, level_id=2, segments=[
        [{"enemies": [BOSS0, SOLDIER, SOLDIER], "spawn": [(0, 40), (-6, 38), (6, 38)],
          "points": [(0, 28), (-6, 26), (6, 26)]},
         {"enemies": [SOLDIER, SOLDIER, ROCKET], "spawn": [(-8, 45), (8, 45), (0, 50)],
          "points": [(-4, 27), (4, 27), (0, 30)], "delay": 2}],
    ], paths=[[(0, 4, None), (0, 12, None)]])
    return 0


if __name__ == "__main__":
    sys.exit(main())
