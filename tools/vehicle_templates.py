"""The vehicle and prop templates of the campaign (assets/prefabs/vehicles/, assets/prefabs/props/):
the rope helicopter, the armed car with its smoke, fire and wreck, the player's jeep, the train
wagon, and the explosive barrel with their effects. make_levels.py writes them with the levels and
places them with the helpers below.

Everything is built from primitives with flat colours: a dark olive helicopter with a grey rotor,
a sand-coloured pick-up with a black gun on its bed, a green jeep with a turret, a rust-red
flatbed wagon behind a dark locomotive, and red barrels with a yellow hazard band."""
from content import Doc, Layer, ParticleShape, SimulationSpace, StopAction, mesh, ref


COPTER = "prefabs/vehicles/Copter"
ARMED_CAR = "prefabs/vehicles/ArmedCar"
JEEP = "prefabs/vehicles/Jeep"
WAGON = "prefabs/vehicles/TrainWagon"
CAR_EXPLOSION = "prefabs/vehicles/CarExplosion"
BARREL = "prefabs/props/Barrel"
BARREL_EXPLOSION = "prefabs/props/BarrelExplosion"

IGNORE_RAYCAST = Layer.IgnoreRaycast  # effects: shots pass them by
PLAYER_LAYER = Layer.Player
# The player's shots: everything but the ignore-ray-cast, UI and player layers.
SHOT_MASK = ~((1 << IGNORE_RAYCAST) | (1 << Layer.UI) | (1 << PLAYER_LAYER))
ENEMY_HIT_LAYERS = 1 << Layer.Default  # the enemies' hit colliders sit on the default layer
SFX = "Sound/SFX"
ENEMY_HEAVY_BULLET = "prefabs/enemies/projectiles/HeavyBullet"
ENEMY_MUZZLE_FLASH = "prefabs/enemies/effects/MuzzleFlash"
JEEP_TRACER = "prefabs/effects/HeavyTracer"

ROPE_SEGMENT = 0.75  # the rope lays its segments this far apart
ROPE_SEGMENTS = 20   # 15 units of rope


def part(d, name, parent, prim, color, pos, scale, rot=None, layer=None):
    """One coloured primitive."""
    oid = d.add(name, parent=parent, pos=pos, components=[mesh(prim, color)])
    o = d.objects[oid - 1]
    o["transform"]["scale"] = list(scale)
    if rot:
        o["transform"]["rotation"] = list(rot)
    if layer is not None:
        o["layer"] = layer
    return oid


def set_keys(d, oid, **keys):
    d.objects[oid - 1].update(keys)


def particles(color, rate=0, burst=0, lifetime=1.0, speed=1.0, size=0.5, gravity=0.0,
              looping=True, duration=1.0, shape=ParticleShape.Cone, angle=15, radius=0.2,
              end_color=None, size_end=None, stop_action=StopAction.NoAction, max_particles=None):
    """A particle system emitting along its +Z (cone) or all round (sphere)."""
    fields = {
        "main": {"duration": duration, "looping": looping, "startLifetime": lifetime,
                 "startSpeed": speed, "startSize": size, "startColor": color,
                 "gravityModifier": gravity, "simulationSpace": SimulationSpace.World,
                 "playOnAwake": True,
                 "maxParticles": max_particles or max(8, int(rate * lifetime * 1.5) + burst * 2),
                 "stopAction": stop_action},
        "emission": {"rateOverTime": rate,
                     "bursts": [{"time": 0, "count": burst}] if burst else []},
        "shape": {"shapeType": shape, "angle": angle, "radius": radius},
        "colorOverLifetime": {"enabled": True, "startColor": "#FFFFFF",
                              "endColor": end_color or "#FFFFFF00"},
    }
    if size_end is not None:
        fields["sizeOverLifetime"] = {"enabled": True, "startSize": 1, "endSize": size_end}
    return {"type": "ParticleSystem", "fields": fields}


UP = (-90, 0, 0)  # turns a cone's +Z to +Y


def effect(d, name, parent, pos, system, rot=UP, active=None):
    oid = d.add(name, parent=parent, pos=pos, components=[system])
    o = d.objects[oid - 1]
    o["layer"] = IGNORE_RAYCAST
    if rot:
        o["transform"]["rotation"] = list(rot)
    if active is not None:
        o["active"] = active
    return oid


def explosion(path, name, scale):
    """A one-off blast: fire, smoke and debris; the object goes when the smoke has cleared."""
    d = Doc()
    root = effect(d, name, None, (0, 0, 0), particles(
        "#FFB43C", burst=int(30 * scale), lifetime=0.5, speed=7 * scale, size=1.0 * scale,
        looping=False, duration=2.2, shape=ParticleShape.Sphere, radius=0.5 * scale,
        end_color="#C8281000",
        size_end=0.4, stop_action=StopAction.Destroy), rot=None)
    effect(d, "Smoke", root, (0, 0.5, 0), particles(
        "#4A4642", burst=int(18 * scale), lifetime=1.8, speed=2.2 * scale, size=1.4 * scale,
        gravity=-0.1, looping=False, duration=0.5, shape=ParticleShape.Sphere, radius=0.8 * scale,
        end_color="#FFFFFF00", size_end=2.4), rot=None)
    effect(d, "Debris", root, (0, 0.2, 0), particles(
        "#2E2820", burst=int(16 * scale), lifetime=1.0, speed=9 * scale, size=0.14 * scale,
        gravity=1.4, looping=False, duration=0.5, angle=45, radius=0.3 * scale,
        end_color="#2E282000"))
    d.write(path)


def copter():
    """The rope helicopter. Its three flight points are the level's own objects."""
    d = Doc()
    root = d.add("Copter")
    body = "#4E5A3A"
    part(d, "Fuselage", root, "Sphere", body, (0, 0, 0), (2.6, 2.2, 5.2))
    part(d, "Cockpit", root, "Sphere", "#27384A", (0, 0.25, 1.7), (1.9, 1.4, 2.2))
    part(d, "Boom", root, "Cube", body, (0, 0.35, -4.4), (0.55, 0.6, 4.6))
    part(d, "Fin", root, "Cube", body, (0, 1.2, -6.5), (0.15, 1.8, 1.0), rot=(-15, 0, 0))
    part(d, "Stabiliser", root, "Cube", body, (0, 0.5, -6.1), (2.0, 0.1, 0.6))
    part(d, "TailRotor", root, "Cube", "#3A3A3A", (0.2, 1.3, -6.7), (0.05, 1.6, 0.18))
    part(d, "Door", root, "Cube", "#1C1F22", (1.22, -0.1, 0.2), (0.1, 1.2, 1.6))
    for side in (-1, 1):
        part(d, "Skid", root, "Cylinder", "#2B2B2B", (side * 1.1, -1.55, 0.2), (0.12, 2.2, 0.12),
             rot=(90, 0, 0))
        for z in (-0.9, 1.2):
            part(d, "Strut", root, "Cube", "#2B2B2B", (side * 0.95, -1.25, z), (0.08, 0.6, 0.08),
                 rot=(0, 0, side * 20))
    part(d, "Mast", root, "Cylinder", "#2B2B2B", (0, 1.25, 0), (0.25, 0.2, 0.25))
    rotor = d.add("Rotor", parent=root, pos=(0, 1.5, 0))
    part(d, "Hub", rotor, "Cylinder", "#2B2B2B", (0, 0, 0), (0.5, 0.08, 0.5))
    part(d, "BladeA", rotor, "Cube", "#6B6B6B", (0, 0.05, 0), (0.35, 0.04, 11))
    part(d, "BladeB", rotor, "Cube", "#6B6B6B", (0, 0.05, 0), (11, 0.04, 0.35))
    # The rope hangs from the side door; it shows only while soldiers slide down.
    anchor = d.add("Rope", parent=root, pos=(1.3, -0.8, 0.2))
    segments = [part(d, "Segment%d" % i, anchor, "Cylinder", "#C9B48A",
                     (0, -ROPE_SEGMENT * i, 0), (0.08, ROPE_SEGMENT / 2, 0.08),
                     layer=IGNORE_RAYCAST) for i in range(ROPE_SEGMENTS)]
    for s in segments:
        set_keys(d, s, active=False)
    d.component(anchor, "Rope", {"ts": [ref(s) for s in segments]})
    d.component(root, "Copter", {"swing": ref(rotor), "rope": ref(anchor, "Rope"), "delayGen": 1})
    d.write(COPTER)


def wheel(d, name, parent, pos, radius, width, color="#1B1B1B"):
    w = part(d, name, parent, "Cylinder", color, pos, (radius * 2, width / 2, radius * 2),
             rot=(0, 0, 90))
    part(d, "Hub", w, "Cylinder", "#8A8A8A", (0, 0.02, 0), (0.45, 1.02, 0.45))
    return w


def armed_car():
    """The enemy pick-up with a heavy gun on its bed. The body takes the hits; when it is
    destroyed a burnt wreck with slow smoke stays in its place."""
    d = Doc()
    root = d.add("ArmedCar", tag="Enemy")
    body = d.add("Body", parent=root, tag="Enemy")
    hull = d.add("Hull", parent=body)
    sand, dark = "#B49A62", "#6E5E3C"
    part(d, "Chassis", hull, "Cube", sand, (0, 0.85, 0), (2.2, 0.7, 4.6))
    part(d, "Cabin", hull, "Cube", sand, (0, 1.6, 0.75), (2.0, 0.9, 1.6))
    part(d, "Windshield", hull, "Cube", "#2F3E4C", (0, 1.65, 1.56), (1.8, 0.65, 0.05))
    part(d, "Bed", hull, "Cube", dark, (0, 1.22, -1.3), (2.1, 0.06, 2.0))
    part(d, "BullBar", hull, "Cube", "#2A2A2A", (0, 0.8, 2.38), (2.0, 0.35, 0.12))
    for side in (-1, 1):
        part(d, "Light", hull, "Cube", "#F2E6A0", (side * 0.75, 1.0, 2.31), (0.3, 0.16, 0.04))
        for z in (-1.45, 1.45):
            wheel(d, "Wheel", hull, (side * 1.05, 0.45, z), 0.45, 0.4)
    gun = d.add("Gun", parent=hull, pos=(0, 1.55, -1.3))
    part(d, "Post", gun, "Cylinder", "#2A2A2A", (0, 0.15, 0), (0.22, 0.35, 0.22))
    part(d, "Receiver", gun, "Cube", "#1F2225", (0, 0.55, 0.1), (0.35, 0.32, 0.9))
    part(d, "Barrel", gun, "Cube", "#151719", (0, 0.58, 1.0), (0.12, 0.12, 1.2))
    part(d, "Shield", gun, "Cube", dark, (0, 0.65, 0.6), (0.9, 0.55, 0.06))
    muzzle = d.add("Muzzle", parent=gun, pos=(0, 0.58, 1.65))
    flash = d.add_template(ENEMY_MUZZLE_FLASH, parent=muzzle)
    # Light damage: grey smoke from under the bonnet; heavy: fire and black smoke.
    smoke = effect(d, "Smoke", body, (0, 1.3, 1.7), particles(
        "#8A8A8A", rate=12, lifetime=1.6, speed=1.6, size=0.7, gravity=-0.05, radius=0.4,
        size_end=2.2), active=False)
    fire = effect(d, "Fire", body, (0, 1.3, 1.2), particles(
        "#FF8A22", rate=30, lifetime=0.6, speed=2.2, size=0.6, radius=0.5,
        end_color="#C8281000", size_end=0.3), active=False)
    effect(d, "BlackSmoke", fire, (0, 0.6, 0), particles(
        "#2A2624", rate=14, lifetime=2.0, speed=2.0, size=0.9, gravity=-0.05, radius=0.4,
        size_end=2.6), rot=None)
    # The wreck stays after the body has gone.
    wreck = d.add("Wreck", parent=root)
    set_keys(d, wreck, active=False)
    part(d, "Frame", wreck, "Cube", "#2B2522", (0, 0.55, 0), (2.1, 0.55, 4.4), rot=(0, 0, 4))
    part(d, "Cab", wreck, "Cube", "#1E1A18", (0.1, 1.15, 0.7), (1.8, 0.6, 1.4), rot=(0, 6, 8))
    for side in (-1, 1):
        for z in (-1.45, 1.45):
            wheel(d, "Rim", wreck, (side * 1.0, 0.3, z), 0.32, 0.3, color="#3A3430")
    effect(d, "Smoulder", wreck, (0, 1.2, 0.4), particles(
        "#3A3634", rate=6, lifetime=3.0, speed=1.2, size=1.0, gravity=-0.04, radius=0.6,
        size_end=3.0))
    d.component(body, "BoxCollider", {"center": [0, 1.05, 0], "size": [2.3, 2.1, 4.8]})
    d.component(body, "CarHealth", {"totalHealth": 300, "fxDamage1": ref(smoke),
                                    "fxDamage2": ref(fire), "fxDead": ref(wreck),
                                    "carMesh": ref(hull), "boxCollider": ref(body),
                                    "carController": ref(root)})
    d.component(root, "CarWithGun", {"enemyWeapon": ref(root), "carFx": CAR_EXPLOSION})
    d.component(root, "EnemyWeapon", {
        "timeReload": 2.6, "shootTimeLenght": 1.2, "bulletPrefab": ENEMY_HEAVY_BULLET,
        "totalBulletsInRay": 5, "bulletFireRate": 0.1, "gunFirePos": ref(muzzle),
        "gunAudio": ref(root), "gunMuzzle": [ref(flash, "ParticleSystem")]})
    d.component(root, "AudioSource", {"clip": "Audio/Gunshot", "volume": 0.7,
                                      "outputAudioMixerGroup": SFX})
    d.write(ARMED_CAR)


def mounted_gun(d, parent, pos):
    """The player's turret: post, gun and the spot the character stands on. Returns the ids of
    the turret, the muzzle point, the flash and the standing point."""
    gun = d.add("Gun", parent=parent, pos=pos)
    set_keys(d, gun, layer=PLAYER_LAYER)
    part(d, "Post", gun, "Cylinder", "#2A2A2A", (0, 0.25, 0.6), (0.2, 0.25, 0.2))
    part(d, "Receiver", gun, "Cube", "#1F2225", (0, 0.62, 0.75), (0.3, 0.28, 0.8))
    part(d, "Barrel", gun, "Cube", "#121416", (0, 0.64, 1.55), (0.1, 0.1, 1.1))
    part(d, "AmmoBox", gun, "Cube", "#4E5A34", (0.28, 0.55, 0.7), (0.22, 0.22, 0.34))
    fire = d.add("FirePos", parent=gun, pos=(0, 0.64, 2.15))
    muzzle = d.add("Muzzle", parent=fire)
    set_keys(d, muzzle, active=False, layer=IGNORE_RAYCAST)
    d.component(muzzle, "ParticleSystem", particles(
        "#FFE08A", rate=70, lifetime=0.05, speed=4, size=0.3, angle=12, radius=0.03,
        end_color="#FF8A2000")["fields"])
    part(d, "Flash", muzzle, "Sphere", "#FFD46A", (0, 0, 0.12), (0.28, 0.28, 0.4),
         layer=IGNORE_RAYCAST)
    stand = d.add("PlayerPos", parent=gun, pos=(0, -0.05, 0))
    return gun, fire, muzzle, stand


def jeep_component(d, root, gun, fire, muzzle, stand):
    d.component(root, "JeepCar", {
        "playerPos": ref(stand), "muzzle": ref(muzzle), "gun": ref(gun),
        "bulletObj": JEEP_TRACER, "shotMask": SHOT_MASK, "damage": 34, "firePos": ref(fire)})


def jeep():
    """The player's open jeep; the turret stands on the rear bed, the character behind it."""
    d = Doc()
    root = d.add("Jeep")
    set_keys(d, root, layer=PLAYER_LAYER)
    green, dark = "#55663A", "#3C4A28"
    body = d.add("Chassis", parent=root)
    part(d, "Hull", body, "Cube", green, (0, 0.75, 0.3), (2.0, 0.6, 4.2))
    part(d, "Bonnet", body, "Cube", green, (0, 1.1, 1.65), (1.9, 0.18, 1.5))
    part(d, "Grille", body, "Cube", "#2A2E22", (0, 0.85, 2.42), (1.4, 0.45, 0.06))
    part(d, "Windshield", body, "Cube", "#2F3E4C", (0, 1.5, 0.85), (1.8, 0.6, 0.05),
         rot=(-12, 0, 0))
    part(d, "RollBar", body, "Cube", "#2A2A2A", (0, 1.7, -0.2), (1.9, 0.08, 0.08))
    for side in (-1, 1):
        part(d, "Bar", body, "Cube", "#2A2A2A", (side * 0.92, 1.4, -0.2), (0.08, 0.65, 0.08))
        part(d, "Seat", body, "Cube", dark, (side * 0.45, 1.2, 0.2), (0.6, 0.3, 0.6))
        part(d, "Light", body, "Cube", "#F2E6A0", (side * 0.65, 1.0, 2.45), (0.28, 0.18, 0.04))
        for z in (-1.2, 1.6):
            wheel(d, "Wheel", body, (side * 1.0, 0.45, z), 0.45, 0.42)
    part(d, "Spare", body, "Cylinder", "#1B1B1B", (0, 0.9, -1.85), (0.8, 0.12, 0.8),
         rot=(90, 0, 0))
    gun, fire, muzzle, stand = mounted_gun(d, root, (0, 1.05, -1.0))
    jeep_component(d, root, gun, fire, muzzle, stand)
    d.write(JEEP)


def wagon():
    """The flatbed wagon the player fights from in train levels, coupled behind a tender and its
    locomotive (towards -X: the train runs along +X)."""
    d = Doc()
    root = d.add("TrainWagon")
    set_keys(d, root, layer=PLAYER_LAYER)
    rust, dark = "#8C3B2A", "#2E2E30"
    bed = d.add("Bed", parent=root)
    part(d, "Deck", bed, "Cube", rust, (0, 1.1, 0), (9.0, 0.35, 2.8))
    part(d, "Frame", bed, "Cube", dark, (0, 0.8, 0), (8.6, 0.3, 2.2))
    for x in (-3.2, 3.2):
        part(d, "Bogie", bed, "Cube", dark, (x, 0.5, 0), (1.8, 0.35, 2.0))
        for dx in (-0.55, 0.55):
            for side in (-1, 1):
                wheel(d, "Wheel", bed, (x + dx, 0.42, side * 0.85), 0.4, 0.15, color="#3A3A3A")
    # Sandbags along the front edge, facing the enemies (+Z).
    for i in range(6):
        part(d, "Sandbag", bed, "Cube", "#B8A57A", (-3.0 + 1.2 * i, 1.5, 1.2), (1.1, 0.4, 0.5))
    part(d, "Coupler", bed, "Cube", dark, (4.9, 0.85, 0), (0.8, 0.2, 0.3))
    # A low tender keeps the tall locomotive out of the gunner's view.
    tender = d.add("Tender", parent=root, pos=(9.8, 0, 0))
    part(d, "Deck", tender, "Cube", dark, (0, 1.0, 0), (8.0, 0.3, 2.6))
    part(d, "Coal", tender, "Cube", "#1B1B1B", (0, 1.45, 0), (6.5, 0.6, 2.0))
    for x in (-2.6, 2.6):
        for side in (-1, 1):
            wheel(d, "Wheel", tender, (x, 0.42, side * 0.85), 0.4, 0.15, color="#3A3A3A")
    part(d, "Coupler", tender, "Cube", dark, (4.4, 0.85, 0), (0.8, 0.2, 0.3))
    loco = d.add("Locomotive", parent=root, pos=(19.0, 0, 0))
    part(d, "Boiler", loco, "Cylinder", "#24272B", (0.8, 2.0, 0), (2.2, 3.0, 2.2), rot=(0, 0, 90))
    part(d, "Cab", loco, "Cube", "#3A2F2A", (-3.0, 2.3, 0), (2.4, 2.8, 2.8))
    part(d, "Roof", loco, "Cube", "#1B1B1B", (-3.0, 3.8, 0), (2.8, 0.2, 3.1))
    part(d, "Stack", loco, "Cylinder", "#1B1B1B", (2.8, 3.6, 0), (0.55, 0.6, 0.55))
    part(d, "Chassis", loco, "Cube", dark, (0, 0.8, 0), (8.4, 0.4, 2.4))
    part(d, "Stripe", loco, "Cube", "#C9A227", (0.8, 2.0, 0), (4.4, 0.15, 2.3))
    for x in (-2.6, -0.6, 1.4, 3.2):
        for side in (-1, 1):
            wheel(d, "Wheel", loco, (x, 0.55, side * 0.85), 0.55, 0.15, color="#3A3A3A")
    effect(d, "Steam", loco, (2.8, 4.3, 0), particles(
        "#D8D8D8", rate=8, lifetime=2.0, speed=1.8, size=0.7, gravity=-0.05, radius=0.2,
        size_end=2.5))
    gun, fire, muzzle, stand = mounted_gun(d, root, (0, 1.28, 0.2))
    jeep_component(d, root, gun, fire, muzzle, stand)
    d.write(WAGON)


def barrel():
    """The explosive barrel: red, with dark hoops and a yellow hazard band. The red body is the
    part that flashes."""
    d = Doc()
    root = d.add("Barrel")
    d.objects[root - 1]["transform"]["scale"] = [0.9, 0.6, 0.9]  # 1.2 tall
    d.component(root, "MeshRenderer", {"mesh": "Cylinder", "color": "#C0392B"})
    d.component(root, "BoxCollider", {"size": [1, 2, 1]})
    d.component(root, "Explorer", {"totalHealth": 40, "bombPrefab": BARREL_EXPLOSION,
                                   "destroyMask": ENEMY_HIT_LAYERS})
    for i, y in enumerate((-0.62, 0.62)):
        part(d, "Hoop%d" % i, root, "Cylinder", "#3A3A3A", (0, y, 0), (1.04, 0.035, 1.04))
    part(d, "Hazard", root, "Cylinder", "#F2C230", (0, 0, 0), (1.03, 0.12, 1.03))
    part(d, "Lid", root, "Cylinder", "#8E2A20", (0, 1.0, 0), (0.96, 0.02, 0.96))
    part(d, "Cap", root, "Cylinder", "#3A3A3A", (0.25, 1.04, 0.2), (0.16, 0.04, 0.16))
    d.write(BARREL)


def write_all():
    explosion(CAR_EXPLOSION, "CarExplosion", 1.6)
    explosion(BARREL_EXPLOSION, "BarrelExplosion", 1.2)
    copter()
    armed_car()
    jeep()
    wagon()
    barrel()


# Placing them in a level ------------------------------------------------------------------------

def place_copter(d, root, start, stop, leave, delay=1):
    """The level's helicopter with its waiting, hovering and leaving points."""
    points = [d.add(n, parent=root, pos=p)
              for n, p in (("CopStart", start), ("CopStop", stop), ("CopLeave", leave))]
    return d.add_template(COPTER, parent=root, pos=start, name="Copter", overrides=[
        {"type": "Copter", "fields": {"copStartPos": ref(points[0]), "copStopPos": ref(points[1]),
                                      "copLeavePos": ref(points[2]), "delayGen": delay}}])


def place_vehicle(d, root, path, pos=(0, 0, 0)):
    """The player's vehicle (the jeep or the wagon)."""
    return d.add_template(path, parent=root, pos=pos, name="PlayerCar")


def place_barrel(d, root, pos, n=0):
    return d.add_template(BARREL, parent=root, pos=(pos[0], 0.6, pos[1]), name="Barrel%d" % n)


def rails(d, root, x0, x1, z=0):
    """Straight track along X under the train."""
    cx, length = (x0 + x1) / 2, x1 - x0
    track = d.add("Track", parent=root, pos=(cx, 0, z))
    part(d, "Ballast", track, "Cube", "#7A7268", (0, 0.05, 0), (length, 0.1, 3.4))
    for side in (-1, 1):
        part(d, "Rail", track, "Cube", "#5C5C60", (0, 0.22, side * 0.75), (length, 0.12, 0.1))
    n = int(length // 1.5)
    for i in range(n):
        part(d, "Sleeper", track, "Cube", "#4A3A2A", (-length / 2 + 0.75 + 1.5 * i, 0.12, 0),
             (0.3, 0.08, 2.4))
    return track
