#!/usr/bin/env python3
"""Writes the campaign's level templates (assets/levels/LevelN.json) and the enemy, vehicle and
prop templates they spawn (assets/prefabs/...). Run from anywhere; the output is committed
(--out DIR writes elsewhere). The level tests validate every level this writes."""
import math
import sys

import campaign_levels
import content
import enemy_templates
import vehicle_templates
from content import Doc, EnemyType, LevelType, NavKind, NavShape, ref

SOLDIER, SNIPER = EnemyType.Soldier, EnemyType.Sniper
FIRE, ROCKET = EnemyType.Fire, EnemyType.Rocket
CAR_WITH_GUN, SODIER_FROM_COP = EnemyType.CarWithGun, EnemyType.SodierFromCop
BOSS0, BOSS1, BOSS2 = EnemyType.Boss0, EnemyType.Boss1, EnemyType.Boss2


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
                          {"type": "NavMeshGeometry",
                           "fields": {"kind": NavKind.Obstacle, "shape": NavShape.Box}}])
        d.objects[crate - 1]["transform"].update(
            scale=[2.0, 1.1, 0.8], rotation=[0, round(math.degrees(math.atan2(dx, dz)), 2), 0])


def level(number, kind, time, reward, hp, segments, paths, level_id=0, copter=None,
          barrels=(), track=None, scenery=None):
    """segments: list of segments, each a list of waves (dict: enemies [types], spawn [(x,z) or
    (x,z,height)], points [(x,z) or (x,z,"cover")], delay, cop, hp: a factor on the kinds' hit
    points, one for the wave or one per enemy). paths: list of node lists [(x, z, tag or
    None)]; the last node of path k is the player's cover point in segment k; a vehicle stands
    on the first node of path 0. copter:
    the helicopter's waiting, hovering and leaving points; barrels: explosive barrels at (x, z);
    track: rails along X from x0 to x1 under a train; scenery(d, root): the level's own props."""
    d = Doc()
    root = d.add("Level%d" % number)
    seg_list, path_list = [], []
    covers = []
    for s, waves in enumerate(segments):
        px, pz, _ = paths[min(s, len(paths) - 1)][-1]
        wave_refs = []
        for w, wave in enumerate(waves):
            wid = d.add("Segment%dWave%d" % (s, w), parent=root)
            gens = [ref(d.add("Spawn%d" % i, parent=wid,
                              pos=(p[0], p[2] if len(p) > 2 else 0, p[1])))
                    for i, p in enumerate(wave["spawn"])]
            pts = []
            for i, p in enumerate(wave.get("points", [])):
                pts.append(ref(d.add("Patrol%d" % i, parent=wid, pos=(p[0], 0, p[1]),
                                     components=[{"type": "EnemyPoint"}])))
                if len(p) > 2 and p[2] == "cover":
                    covers.append(((p[0], p[1]), (px, pz)))
            factors = wave.get("hp", 1)
            if not isinstance(factors, list):
                factors = [factors] * len(wave["enemies"])
            models = [{"enemyPrefab": PREFAB[t], "enemyType": t, "maxHP": round(HP[t] * f),
                       "moveSpeed": SPEED[t]} for t, f in zip(wave["enemies"], factors)]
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
    if kind in (LevelType.PLAYER_CAR, LevelType.PLAYER_TRAIN):
        train = kind == LevelType.PLAYER_TRAIN
        vehicle = vehicle_templates.WAGON if train else vehicle_templates.JEEP
        x, z, _ = paths[0][0]
        fields["playerCar"] = ref(vehicle_templates.place_vehicle(d, root, vehicle, (x, 0, z)))
    if track:
        vehicle_templates.rails(d, root, *track)
    for i, pos in enumerate(barrels):
        vehicle_templates.place_barrel(d, root, pos, i)
    if scenery:
        scenery(d, root)
    if kind == LevelType.PLAYER_BOSS:
        fields.update({"bossCameraOffset": [0, 3, -8], "bossCameraRotation": [10, 0, 0],
                       "bossCameraDuration": 1.5})
    d.objects[root - 1]["components"].insert(0, {"type": "GameLevelData", "fields": fields})
    d.write("levels/Level%d" % number)


def main():
    content.arguments(__doc__.splitlines()[0])
    enemy_templates.write_all()
    vehicle_templates.write_all()
    # The 30 campaign levels: tools/campaign_levels.py.
    campaign_levels.write_all(level)
    return 0


if __name__ == "__main__":
    sys.exit(main())
