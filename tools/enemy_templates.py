"""The enemy templates of the campaign (assets/prefabs/enemies/): the kinds on foot, the three
bosses, their projectiles and effects. make_levels.py writes them with the levels.

Every kind is a posed figure from primitives with its own colours, size and gear, so the kinds
read apart at a glance: olive helmeted soldiers, hooded snipers with long rifles, fire troopers in
orange with a tank and mask, rocket troopers with a tube on the shoulder, navy rope soldiers with
a harness, and three bosses, each larger and more armoured than the one before."""
from content import Doc, Layer, ParticleShape, SimulationSpace, mesh, ref


# Body animation states; the figure shows each as one of its poses.
POSES = [("stand", "Stand"), ("hiding", "Crouch"), ("run", "Run"), ("shoot_stand", "Stand"),
         ("shooting", "Shoot"), ("shooting2", "Shoot"), ("birth", "Walk"),
         ("shengjiang", "Hang"), ("die01", "Die"), ("die02", "Die"), ("die03", "Die")]
BIRTH_LENGTH = 2.5  # seconds of a boss's entrance

BULLET, SNIPER_BULLET, FIRE_BOLT, HEAVY_BULLET, MISSILE = (
    "prefabs/enemies/projectiles/Bullet", "prefabs/enemies/projectiles/SniperBullet",
    "prefabs/enemies/projectiles/FireBolt", "prefabs/enemies/projectiles/HeavyBullet",
    "prefabs/enemies/projectiles/Missile")
BLOOD = "prefabs/enemies/effects/Blood"
MUZZLE_FLASH = "prefabs/enemies/effects/MuzzleFlash"
SPARK = "prefabs/enemies/effects/Spark"
EXPLOSION = "prefabs/enemies/effects/Explosion"

# Effects and bullets: the player's shots and the cover ray pass them by.
IGNORE_RAYCAST = Layer.IgnoreRaycast
SFX = "Sound/SFX"

# gear: (joint, primitive, local position, scale, colour, rotation)
KINDS = {
    "Soldier": dict(
        height=1.8, bulk=1.0, shirt="#5E6B3C", pants="#4B4A3A", boots="#24211C",
        skin="#E0B48E", hair="#2E2418", gun="rifle",
        gear=[("Head", "Sphere", (0, 0.25, 0), (0.3, 0.17, 0.31), "#47512C", None),
              ("Head", "Cube", (0, 0.2, 0.12), (0.3, 0.03, 0.1), "#3A4224", None)],
        ai=dict(numberStandMax=2, timeStandMax=1.5, dealyShot=0.25),
        weapon=dict(timeReload=1.8, shootTimeLenght=1.0, bulletPrefab=BULLET,
                    totalBulletsInRay=3, bulletFireRate=0.12),
        speed=3.5),
    "Sniper": dict(
        height=1.8, bulk=0.95, shirt="#3D4F2E", pants="#34402A", boots="#1E1E18",
        skin="#D9A67C", hair="#1A1410", gun="longrifle",
        gear=[("Head", "Cylinder", (0, 0.27, 0), (0.42, 0.02, 0.42), "#55603A", None),
              ("Head", "Sphere", (0, 0.28, 0), (0.29, 0.14, 0.3), "#55603A", None),
              ("Spine", "Cube", (0, 0.42, -0.09), (0.4, 0.5, 0.08), "#4A5A34", None)],
        ai=dict(numberStandMax=1, timeStandMax=2.5, dealyShot=0.5),
        weapon=dict(timeReload=3.0, shootTimeLenght=1.2, bulletPrefab=SNIPER_BULLET,
                    totalBulletsInRay=1, bulletFireRate=0.1),
        speed=0),
    "FireTrooper": dict(
        height=1.85, bulk=1.1, shirt="#B5532C", pants="#3A2C24", boots="#1A1412",
        skin="#D8A883", hair="#20160F", gun="flamer",
        gear=[("Head", "Cube", (0, 0.17, 0.13), (0.2, 0.14, 0.08), "#2A2A2A", None),
              ("Head", "Sphere", (0, 0.25, 0), (0.3, 0.16, 0.31), "#6A2E1A", None),
              ("Spine", "Cylinder", (-0.09, 0.3, -0.16), (0.14, 0.2, 0.14), "#C8B23A", None),
              ("Spine", "Cylinder", (0.09, 0.3, -0.16), (0.14, 0.2, 0.14), "#C8B23A", None)],
        ai=dict(numberStandMax=2, timeStandMax=1.2, dealyShot=0.2),
        weapon=dict(timeReload=2.2, shootTimeLenght=1.0, bulletPrefab=FIRE_BOLT,
                    totalBulletsInRay=6, bulletFireRate=0.07),
        speed=3.2),
    "RocketTrooper": dict(
        height=1.8, bulk=1.05, shirt="#8C7A4E", pants="#5A4E36", boots="#2A2218",
        skin="#C99572", hair="#2A1E14", gun="launcher",
        gear=[("Head", "Sphere", (0, 0.25, 0), (0.31, 0.17, 0.32), "#6E6242", None),
              ("Spine", "Cube", (0, 0.3, -0.12), (0.3, 0.34, 0.12), "#4E4430", None)],
        ai=dict(numberStandMax=1, timeStandMax=1.8, dealyShot=0.4),
        weapon=dict(timeReload=3.0, shootTimeLenght=1.4, bulletPrefab=MISSILE,
                    totalBulletsInRay=1, bulletFireRate=0.1),
        speed=3.0),
    "RopeSoldier": dict(
        height=1.8, bulk=1.0, shirt="#34465E", pants="#2A3442", boots="#15181E",
        skin="#E3B995", hair="#3A2A1A", gun="rifle",
        gear=[("Head", "Sphere", (0, 0.25, 0), (0.3, 0.16, 0.31), "#222A36", None),
              ("Spine", "Cube", (0, 0.3, 0.06), (0.05, 0.62, 0.03), "#C9A227", (0, 0, 30)),
              ("Spine", "Cube", (0, 0.3, 0.06), (0.05, 0.62, 0.03), "#C9A227", (0, 0, -30))],
        ai=dict(numberStandMax=2, timeStandMax=1.4, dealyShot=0.25),
        weapon=dict(timeReload=1.8, shootTimeLenght=1.0, bulletPrefab=BULLET,
                    totalBulletsInRay=3, bulletFireRate=0.12),
        speed=3.8),
    "Boss0": dict(
        height=2.5, bulk=1.5, shirt="#6E2A2A", pants="#2E2A26", boots="#121110",
        skin="#C68E68", hair="#111111", gun="heavy", boss=True,
        gear=[("Head", "Cylinder", (0, 0.36, 0), (0.4, 0.05, 0.42), "#B0201C", (0, 0, 8)),
              ("Spine", "Cube", (0, 0.6, 0), (0.8, 0.16, 0.42), "#3A3A3A", None)],
        ai=dict(numberStandMax=3, timeStandMax=1.2, dealyShot=0.3),
        weapon=dict(timeReload=2.0, shootTimeLenght=1.2, bulletPrefab=HEAVY_BULLET,
                    totalBulletsInRay=6, bulletFireRate=0.1),
        speed=2.6),
    "Boss1": dict(
        height=2.6, bulk=1.6, shirt="#4D5560", pants="#2F343A", boots="#121418",
        skin="#B98565", hair="#1A1A1A", gun="heavy", boss=True, pods=True,
        gear=[("Head", "Sphere", (0, 0.36, 0), (0.44, 0.3, 0.46), "#2B3038", None),
              ("Head", "Cube", (0, 0.34, 0.19), (0.32, 0.07, 0.06), "#E0A020", None),
              ("Spine", "Cube", (0, 0.62, 0), (0.86, 0.2, 0.46), "#5C6570", None)],
        ai=dict(numberStandMax=3, timeStandMax=1.2, dealyShot=0.3),
        weapon=dict(timeReload=2.4, shootTimeLenght=1.4, bulletPrefab=HEAVY_BULLET,
                    totalBulletsInRay=4, bulletFireRate=0.12),
        speed=2.4),
    "Boss2": dict(
        height=2.9, bulk=1.8, shirt="#2E2E38", pants="#22222A", boots="#0E0E12",
        skin="#9A7058", hair="#0A0A0A", gun="heavy", boss=True, pods=True,
        gear=[("Head", "Cube", (0, 0.38, 0), (0.46, 0.42, 0.48), "#3A3A46", None),
              ("Head", "Cube", (0, 0.38, 0.24), (0.36, 0.08, 0.04), "#D02828", None),
              ("Spine", "Cube", (0, 0.7, 0), (1.0, 0.24, 0.52), "#44444F", None),
              ("Spine", "Cube", (0, 0.35, 0.16), (0.56, 0.46, 0.1), "#3A3A46", None)],
        ai=dict(numberStandMax=3, timeStandMax=1.0, dealyShot=0.35),
        weapon=dict(timeReload=3.0, shootTimeLenght=1.6, bulletPrefab=MISSILE,
                    totalBulletsInRay=1, bulletFireRate=0.1),
        speed=2.2),
}

# Guns in the right hand: parts (position, scale, colour) and the muzzle's local position.
GUNS = {
    "rifle": ([((0, 0.045, 0.12), (0.055, 0.08, 0.42), "#33383D"),
               ((0, 0.045, 0.42), (0.025, 0.025, 0.22), "#1E2124"),
               ((0, -0.03, 0.16), (0.04, 0.12, 0.06), "#1E2124")], (0, 0.045, 0.56)),
    "longrifle": ([((0, 0.045, 0.14), (0.05, 0.07, 0.5), "#4A3A28"),
                   ((0, 0.045, 0.6), (0.022, 0.022, 0.5), "#1E2124"),
                   ((0, 0.11, 0.16), (0.04, 0.04, 0.2), "#111111")], (0, 0.045, 0.86)),
    "flamer": ([((0, 0.04, 0.14), (0.07, 0.09, 0.36), "#4A4A4A"),
                ((0, 0.04, 0.4), (0.05, 0.05, 0.2), "#8A8A8A"),
                ((0, -0.05, 0.1), (0.05, 0.1, 0.06), "#2A2A2A")], (0, 0.04, 0.52)),
    "launcher": ([((0, 0.09, 0.1), (0.12, 0.12, 0.8), "#4F5B3A"),
                  ((0, 0.09, 0.52), (0.14, 0.14, 0.06), "#2A2F20")], (0, 0.09, 0.6)),
    "heavy": ([((0, 0.05, 0.16), (0.11, 0.13, 0.56), "#2A2D31"),
               ((0, 0.05, 0.56), (0.05, 0.05, 0.3), "#151719"),
               ((0, -0.06, 0.2), (0.08, 0.14, 0.12), "#3A3D42")], (0, 0.05, 0.74)),
}


def attach(figure, joint):
    return {"type": "FigureAttachment", "fields": {"figure": ref(figure), "joint": joint}}


def line(points, width, color, loop=False):
    return {"type": "LineRenderer", "fields": {
        "positions": [list(p) for p in points], "startWidth": width, "endWidth": width,
        "startColor": color, "endColor": color, "useWorldSpace": False, "loop": loop}}


def ring_points(radius, n=24):
    import math
    # Clockwise from the top, as the ring fills.
    return [(round(radius * math.sin(2 * math.pi * i / n), 4),
             round(radius * math.cos(2 * math.pi * i / n), 4), 0) for i in range(n + 1)]


def enemy(name, k):
    """One enemy on foot. The root carries the behaviour, health, weapon, agent and voice; the
    body is a posed figure; gear, gun, muzzles and hit zones hang on its joints."""
    d = Doc()
    H, B = k["height"], k["bulk"]
    boss = k.get("boss", False)
    root = d.add(name, tag="Enemy")
    body = d.add("Body", parent=root)
    voice = d.add("Voice", parent=root, components=[
        {"type": "AudioSource", "fields": {"outputAudioMixerGroup": SFX}}])
    # Hit zones follow the body: torso, head and legs (lengths as the figure makes them).
    torso, head, legs = 0.33 * H, 0.15 * H, 0.48 * H
    tw, td = 0.2 * H * B, 0.11 * H * B
    hits = [
        d.add("HitTorso", parent=body, tag="Enemy", components=[
            {"type": "CapsuleCollider", "fields": {"center": [0, torso / 2, 0],
                                                   "radius": round(tw * 0.55, 3),
                                                   "height": round(torso + tw * 0.3, 3)}},
            attach(body, "Spine")]),
        d.add("HitHead", parent=body, tag="Enemy", components=[
            {"type": "SphereCollider", "fields": {"center": [0, round(0.02 * H + head / 2, 3), 0],
                                                  "radius": round(head * 0.55, 3)}},
            attach(body, "Head")]),
        d.add("HitLegs", parent=body, tag="Enemy", components=[
            {"type": "BoxCollider", "fields": {"center": [0, round(-legs / 2, 3), 0],
                                               "size": [round(tw, 3), round(legs, 3),
                                                        round(td * 1.3, 3)]}},
            attach(body, "Hips")]),
    ]
    for i, (joint, prim, pos, scale, color, rot) in enumerate(k["gear"]):
        t = {"position": list(pos), "scale": list(scale)}
        if rot:
            t["rotation"] = list(rot)
        gid = d.add("Gear%d" % i, parent=body, components=[mesh(prim, color), attach(body, joint)])
        d.objects[gid - 1]["transform"] = t
    parts, muzzle_pos = GUNS[k["gun"]]
    gun = d.add("Gun", parent=body, components=[attach(body, "HandR")])
    d.objects[gun - 1]["transform"] = {"position": [0, -0.07, 0], "rotation": [90, 0, 0]}
    for i, (pos, scale, color) in enumerate(parts):
        pid = d.add("GunPart%d" % i, parent=gun, components=[mesh("Cube", color)])
        d.objects[pid - 1]["transform"] = {"position": list(pos), "scale": list(scale)}
    muzzle = d.add("Muzzle", parent=gun, pos=muzzle_pos)
    flashes = [d.add_template(MUZZLE_FLASH, parent=muzzle)]
    # Shoulder pods of the bosses: four barrels, one projectile each in a volley.
    volley = []
    if k.get("pods"):
        for side in (-1, 1):
            pod = d.add("Pod%s" % ("L" if side < 0 else "R"), parent=body,
                        components=[mesh("Cube", "#3A3F46"), attach(body, "Spine")])
            d.objects[pod - 1]["transform"] = {
                "position": [round(side * tw * 0.62, 3), round(torso + 0.12, 3), 0.05],
                "scale": [0.26, 0.2, 0.4]}
            for j, dy in enumerate((-0.05, 0.05)):
                barrel = d.add("Barrel%d" % j, parent=pod, pos=(0, dy / 0.2, 0.55))
                volley.append(barrel)
                flashes.append(d.add_template(MUZZLE_FLASH, parent=barrel))
    elif boss:
        volley = [muzzle]
    # Bars over the head: hit points (shown from the first hit) and the reload ring.
    bar = d.add("HealthBar", parent=root, pos=(0, round(H + 0.35, 2), 0), layer=IGNORE_RAYCAST,
                active=False)
    d.add("Back", parent=bar, layer=IGNORE_RAYCAST,
          components=[line([(-0.42, 0, 0.01), (0.42, 0, 0.01)], 0.12, "#1A1A1ACC")])
    life = d.add("Life", parent=bar, layer=IGNORE_RAYCAST,
                 components=[line([(-0.4, 0, 0), (0.4, 0, 0)], 0.08, "#E0342C")])
    ring = d.add("ReloadRing", parent=root, pos=(0, round(H + 0.72, 2), 0), layer=IGNORE_RAYCAST,
                 active=False)
    d.add("RingBack", parent=ring, layer=IGNORE_RAYCAST,
          components=[line(ring_points(0.2), 0.07, "#1A1A1A99")])
    fill = d.add("RingFill", parent=ring, layer=IGNORE_RAYCAST,
                 components=[line(ring_points(0.2), 0.05, "#F04030")])
    d.component(ring, "EnemyReloadBar", {"redCir": ref(fill)})

    states = [{"name": s, "length": 1.0, "loop": not s.startswith("die")} for s, _ in POSES
              if boss or s != "birth"]
    for s in states:
        if s["name"] == "run":
            s["length"] = 0.66
        if s["name"] == "birth":
            s.update(length=BIRTH_LENGTH, loop=False, onEnd="OnBirthComplite")
        if s["name"].startswith("die"):
            s["length"] = 1.1
    d.component(body, "Animator", {"defaultState": "stand", "states": states})
    d.component(body, "PosedFigure", {
        "height": H, "bulk": B, "skinColor": k["skin"], "hairColor": k["hair"],
        "shirtColor": k["shirt"], "pantsColor": k["pants"], "bootColor": k["boots"],
        "poses": [{"state": s, "pose": p} for s, p in POSES]})
    if boss:
        d.component(body, "AnimationEvents", {"enemyController": ref(root)})

    ai = dict(k["ai"])
    controller = {"enemyHealth": ref(root), "enemyWeapon": ref(root),
                  "timeStandMax": ai.pop("timeStandMax"), "enemyAnimator": ref(root),
                  "reloadBar": ref(ring), "hitColliders": [ref(h) for h in hits],
                  "enemyAudio": ref(voice)}
    controller.update(ai)
    if k["speed"] > 0:
        controller["nav"] = ref(root)
    d.component(root, "EnemyController", controller)
    d.component(root, "EnemyHealth", {"enemyController": ref(root), "enemyHealthBar": ref(bar),
                                      "enemyReloadBar": ref(ring), "bloodVFX": BLOOD,
                                      "lifeBar": ref(life), "mesh": ref(body, "PosedFigure")})
    weapon = dict(k["weapon"])
    weapon.update({"gunFirePos": ref(muzzle), "gunAudio": ref(root),
                   "gunMuzzle": [ref(f, "ParticleSystem") for f in flashes],
                   "multiGunFirePos": [ref(v) for v in volley]})
    d.component(root, "EnemyWeapon", weapon)
    if k["speed"] > 0:
        d.component(root, "NavMeshAgent", {
            "speed": k["speed"], "acceleration": 12, "angularSpeed": 540,
            "stoppingDistance": 0.1, "radius": round(0.3 + 0.12 * B, 2), "height": H})
    d.component(root, "EnemyAnimator", {"animator": ref(body)})
    clip = "Audio/Explosion" if k["weapon"]["bulletPrefab"] == MISSILE else "Audio/Gunshot"
    d.component(root, "AudioSource", {"clip": clip, "volume": 0.6, "outputAudioMixerGroup": SFX})
    d.write("prefabs/enemies/" + name)


def projectile(name, speed, damage, color, size, collider, explosive=False, health=0,
               hole=None):
    """A projectile flying along its +Z. Bullets sit on the ignore-ray-cast layer; missiles stay
    on the default one so the player's shots can bring them down."""
    d = Doc()
    layer = Layer.Default if explosive else IGNORE_RAYCAST
    root = d.add(name, layer=layer)
    body = d.add("Mesh", parent=root, layer=IGNORE_RAYCAST,
                 components=[mesh("Capsule" if explosive else "Cube", color)])
    d.objects[body - 1]["transform"] = {"scale": list(size),
                                        **({"rotation": [90, 0, 0]} if explosive else {})}
    fields = {"speed": speed, "damage": damage, "mesh": ref(body)}
    if hole:
        fields["bulleHole"] = hole
    if explosive:
        trail = d.add("Trail", parent=root, pos=(0, 0, -0.4), layer=IGNORE_RAYCAST, components=[
            {"type": "ParticleSystem", "fields": {
                "main": {"duration": 1, "looping": True, "startLifetime": 0.35, "startSpeed": 1.5,
                         "startSize": 0.25, "startColor": "#FFB040", "maxParticles": 60,
                         "simulationSpace": SimulationSpace.World},
                "emission": {"rateOverTime": 60},
                "shape": {"shapeType": ParticleShape.Cone, "angle": 8, "radius": 0.05},
                "colorOverLifetime": {"enabled": True, "startColor": "#FFFFFF",
                                      "endColor": "#60606000"}}}])
        d.objects[trail - 1]["transform"]["rotation"] = [0, 180, 0]  # the flame blows back
        boom = d.add_template(EXPLOSION, parent=root, active=False)
        fields["explosionEffect"] = ref(boom)
    d.component(root, "BoxCollider", {"isTrigger": True, "size": list(collider)})
    d.component(root, "ProjectileEnemy", fields)
    if explosive:
        d.component(root, "ProjectileMisslile", {"health": health, "explosionEffect": ref(boom),
                                                 "projectileEnemy": ref(root)})
    d.write("prefabs/enemies/projectiles/" + name)


def burst(name, color, count, speed, size, lifetime, gravity=0, extra=None):
    fields = {"main": {"duration": 0.2, "looping": False, "startLifetime": lifetime,
                       "startSpeed": speed, "startSize": size, "startColor": color,
                       "playOnAwake": True, "maxParticles": count * 2, "simulationSpace": SimulationSpace.World,
                       "gravityModifier": gravity},
              "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": count}]},
              "shape": {"shapeType": ParticleShape.Sphere, "radius": 0.1},
              "colorOverLifetime": {"enabled": True, "startColor": "#FFFFFF",
                                    "endColor": "#FFFFFF00"}}
    if extra:
        fields.update(extra)
    return {"type": "ParticleSystem", "fields": fields}


def effects():
    d = Doc()
    d.add("Blood", layer=IGNORE_RAYCAST,
          components=[burst("Blood", "#A01010", 14, 3, 0.09, 0.5, gravity=1.0)])
    d.write(BLOOD)

    d = Doc()
    flash = burst("MuzzleFlash", "#FFE08A", 6, 3, 0.18, 0.06)
    flash["fields"]["main"]["playOnAwake"] = False
    flash["fields"]["shape"] = {"shapeType": ParticleShape.Cone, "angle": 14, "radius": 0.02}
    d.add("MuzzleFlash", layer=IGNORE_RAYCAST, components=[flash])
    d.write(MUZZLE_FLASH)

    d = Doc()
    d.add("Spark", layer=IGNORE_RAYCAST,
          components=[burst("Spark", "#FFD27A", 6, 4, 0.04, 0.15), {"type": "AutoDestroy"}])
    d.write(SPARK)

    d = Doc()
    boom = d.add("Explosion", layer=IGNORE_RAYCAST, components=[
        burst("Fire", "#FFB43C", 26, 6, 0.8, 0.45,
              extra={"sizeOverLifetime": {"enabled": True, "startSize": 1, "endSize": 0.4}})])
    d.add("Smoke", parent=boom, layer=IGNORE_RAYCAST, components=[
        burst("Smoke", "#5A5550", 14, 2, 1.1, 1.3, gravity=-0.08,
              extra={"sizeOverLifetime": {"enabled": True, "startSize": 0.6, "endSize": 2.0}})])
    d.write(EXPLOSION)


def write_all():
    effects()
    projectile("Bullet", 30, 3, "#FFE27A", (0.05, 0.05, 0.35), (0.2, 0.2, 0.6), hole=SPARK)
    projectile("SniperBullet", 45, 18, "#FFF4C0", (0.04, 0.04, 0.6), (0.2, 0.2, 1.0),
               hole=SPARK)
    projectile("FireBolt", 20, 1.5, "#FF7A1A", (0.22, 0.22, 0.3), (0.35, 0.35, 0.5))
    projectile("HeavyBullet", 28, 6, "#FFB030", (0.09, 0.09, 0.45), (0.25, 0.25, 0.7),
               hole=SPARK)
    projectile("Missile", 12, 25, "#9AA09A", (0.16, 0.3, 0.16), (0.3, 0.3, 0.7),
               explosive=True, health=20)
    for name, kind in KINDS.items():
        enemy(name, kind)
