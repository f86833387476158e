"""The campaign's 30 levels: a table of level specs and the builders that lay them out.
make_levels.py writes them through its level() with write_all().

A level is a list of segments. On foot, segment k is fought from the last node of player path k;
its enemies, props and helicopter are placed in that cover point's own frame: `lat` metres to
the right of the way the camera looks there, `dep` metres ahead. Paths are lists of moves:
a number runs that far ahead, ("s", d) steps d to the right, "L" / "R" turns the camera at the
node just reached (a "TurnLeft" / "TurnRight" node). In train levels each segment names the
stop of the wagon along the track; car levels fight from the jeep at the origin.

Enemy letters: S soldier, N sniper (on a post: (lat, dep, height)), F fire trooper, R rocket
trooper, C rope soldier from the helicopter, A armed car (on a spot: (lat, dep)), 0/1/2 the
bosses. A segment has a field of positions (FOOT, TRAIN_FIELD, CAR_FIELD) that its waves pick
their walkers' points from ("0125": positions 0, 1, 2, 5); a position tagged "hide" gets a cover
object between it and the player. Every placement is checked here (ground, clearance from
obstacles, the aiming limits of the level camera) before anything is written; the tests in
tests/game/campaign/CampaignLevelsTest.cpp check the written levels on their baked navmesh."""
import math

from content import EnemyType, LevelType, NavKind, NavShape

# The scene's ground plane (LevelMode's "Ground": 140 x 140 around (0, 30)), with a margin.
GROUND_X = (-67.0, 67.0)
GROUND_Z = (-37.0, 97.0)
CLEARANCE = 0.8  # cover points, path nodes and spawns keep this far from any obstacle
HIDE_GAP = 0.6   # a hide point's cover face stands this far in front of it: the enemy's 1 m
                 # cover ray reaches it wherever the agent settles
NAV_GAP = 1.15   # only the cover's far part is cut out of the navmesh, this far from the point:
                 # the eroded edge of the mesh stays behind the point
# The level camera's aim limits (degrees right of the path's heading): on foot and in the jeep
# -60..30, on the train +-50; content keeps a margin inside them.
AIM_RANGE = {"foot": (-54.0, 25.0), "car": (-54.0, 25.0), "train": (-45.0, 45.0)}
MAX_DEPTH = 46.0  # beyond this the fog swallows a target

# ENEMY_TYPE names of the letters; make_levels maps them to values.
LETTER = {"S": EnemyType.Soldier, "N": EnemyType.Sniper, "F": EnemyType.Fire,
          "R": EnemyType.Rocket, "C": EnemyType.SodierFromCop, "A": EnemyType.CarWithGun,
          "0": EnemyType.Boss0, "1": EnemyType.Boss1, "2": EnemyType.Boss2}
WALKERS = "SFRC012"


# --- geometry ---------------------------------------------------------------------------------

class Frame:
    """A point on the ground and the heading the camera looks along there (0 = +Z, -90 = -X,
    90 = +X)."""

    def __init__(self, x, z, heading=0):
        self.x, self.z, self.heading = x, z, heading

    def axes(self):
        h = math.radians(self.heading)
        return (math.sin(h), math.cos(h)), (math.cos(h), -math.sin(h))  # forward, right

    def at(self, lat, dep):
        (fx, fz), (rx, rz) = self.axes()
        return (round(self.x + rx * lat + fx * dep, 3), round(self.z + rz * lat + fz * dep, 3))

    def yaw(self, local_yaw=0):
        return self.heading + local_yaw


def route(start, moves):
    """Runs the moves from `start` (a Frame); returns the nodes [(x, z, tag)] and the frame at
    the last node."""
    f = Frame(start.x, start.z, start.heading)
    nodes = []
    for m in moves:
        if m in ("L", "R"):
            assert nodes, "a turn needs a node to turn at"
            x, z, tag = nodes[-1]
            assert tag is None, "one turn per node"
            nodes[-1] = (x, z, "TurnLeft" if m == "L" else "TurnRight")
            f.heading += -90 if m == "L" else 90
            assert f.heading in (-90, 0, 90), "paths never run back towards the start"
            continue
        lat, dep = (m[1], 0) if isinstance(m, tuple) else (0, m)
        x, z = f.at(lat, dep)
        f = Frame(x, z, f.heading)
        nodes.append((x, z, None))
    assert nodes and nodes[-1][2] is None, "the last node is the cover point, never a turn"
    return nodes, f


class Box:
    """An obstacle's footprint on the ground: centre, size along its own axes, yaw."""

    def __init__(self, x, z, sx, sz, yaw, what=""):
        self.x, self.z, self.sx, self.sz, self.yaw, self.what = x, z, sx, sz, yaw, what

    def distance(self, x, z):
        h = math.radians(self.yaw)
        dx, dz = x - self.x, z - self.z
        # Into the box's own axes (its local +Z is forward after the yaw).
        lx = dx * math.cos(h) - dz * math.sin(h)
        lz = dx * math.sin(h) + dz * math.cos(h)
        ox = max(abs(lx) - self.sx / 2, 0)
        oz = max(abs(lz) - self.sz / 2, 0)
        return math.hypot(ox, oz)


# --- the content of one level ---------------------------------------------------------------

def W(enemies, pts=(), snipers=(), cars=(), delay=0, hp=1.0, spawn=None, boss_hp=1.0):
    """One wave: its enemy letters in spawn order; the walkers' patrol points, as (lat, dep[,
    tag]) or as a string of indices into the segment's field ("0125"); sniper posts (lat, dep,
    height); armed car spots (lat, dep); the wait before it spawns; a factor on its enemies'
    hit points, and another on a boss's; walkers' spawn points (default: behind their
    points)."""
    assert enemies.count("N") == len(snipers), enemies
    assert enemies.count("A") == len(cars), enemies
    return dict(enemies=enemies, pts=pts, snipers=list(snipers), cars=list(cars),
                delay=delay, hp=hp, spawn=spawn, boss_hp=boss_hp)


def Seg(waves, path=None, stop=None, copter=None, props=(), barrels=(), cover=True, field=None):
    """One segment: its waves; the player's path to its cover point (on foot) or the wagon's
    stop (train); the helicopter's hover point (lat, dep) when a wave comes by air; scenery
    props; explosive barrels (lat, dep); cover: sandbags in front of the player's cover point;
    field: the positions its waves fight from (default: the level kind's)."""
    return dict(waves=waves, path=path, stop=stop, copter=copter, props=list(props),
                barrels=list(barrels), cover=cover, field=field)


def L(number, kind, time, reward, hp, segs, ground=None, enemy_hp=1.0):
    return dict(number=number, kind=kind, time=time, reward=reward, hp=hp, segs=segs,
                ground=ground, enemy_hp=enemy_hp)


# Props in a segment's frame: ("wall", lat, dep, length, local yaw), ("rock", lat, dep, size),
# ("hut", lat, dep, width, depth, height), ("tank", lat, dep) a burnt-out tank, ("trees", lat,
# dep, count) a copse.
def wall(lat, dep, length=4, yaw=0):
    return ("wall", lat, dep, length, yaw)


def rock(lat, dep, size=2.0):
    return ("rock", lat, dep, size)


def hut(lat, dep, w=5, dd=4, h=3):
    return ("hut", lat, dep, w, dd, h)


def tank(lat, dep):
    return ("tank", lat, dep)


def trees(lat, dep, n=3):
    return ("trees", lat, dep, n)


# Ground colours by theme; levels 21-30 are fought in the city (asphalt and concrete).
THEMES = {"grass": "#6E8A4E", "dry": "#9C8A5A", "mud": "#6B5B43", "snow": "#D8DEE2",
          "city": "#6A6A6E"}


# --- the table --------------------------------------------------------------------------------

# A loose line at 11-14 m, with hide points on the flanks.
LINE3 = [(-5, 11, "hide"), (0, 14), (5, 11, "hide")]
RUN, BOSS, CAR, TRAIN = "PLAYER_RUN", "PLAYER_BOSS", "PLAYER_CAR", "PLAYER_TRAIN"

# The positions a segment's waves fight from, by kind (lat, dep[, "hide"]). On foot the
# barrels, posts, car spots and drop points below fit between them; the train and the jeep
# look from higher up and farther.
FOOT = [(-6, 11, "hide"), (0, 13.5), (5, 11, "hide"), (-10.5, 15), (-3, 17, "hide"),
        (3.5, 17), (-8, 20.5, "hide"), (1, 21)]
TRAIN_FIELD = [(-8, 19, "hide"), (-2, 21), (5, 19, "hide"), (-13, 24), (0, 25.5, "hide"),
               (7, 24.5), (-7, 28, "hide"), (3, 29.5)]
CAR_FIELD = [(-10, 19, "hide"), (-3, 21), (5, 19, "hide"), (-15, 24), (0, 25.5, "hide"),
             (8, 24.5), (-8, 28, "hide"), (3, 29.5), (-13, 31)]
FIELDS = {"foot": FOOT, "train": TRAIN_FIELD, "car": CAR_FIELD}
# Barrels among the foot positions (left, right, middle), sniper posts, car spots and the
# helicopter's drop point.
FOOT_BARRELS = [(-9, 12), (3.5, 13), (-5, 19)]
FOOT_POSTS = [(-12, 27, 4), (-2, 29, 4), (6, 31, 4.5)]
FOOT_CARS = [(-15, 21), (8, 24)]
FOOT_DROP = (-1.5, 19.5)
TRAIN_BARRELS = [(-10.5, 21.5), (2, 22)]
TRAIN_POSTS = [(-3, 36, 4.5), (8, 35, 4), (-14, 33, 4)]
TRAIN_CARS = [(11, 29), (-17, 29)]
TRAIN_DROP = (-3, 23)
CAR_BARRELS = [(-12.5, 21.5), (2, 22), (5.5, 28)]
CAR_POSTS = [(-4, 42, 4.5), (9, 38, 4), (-17, 37, 4)]
CAR_SPOTS = [(-19, 30), (12, 31), (-4, 37)]
CAR_DROP = (-5, 23)

# The first run of every on-foot level: from the start to a cover point 14 m ahead.
OPEN = [4, 6, 4]
# On from the first cover point round a corner to the left or the right; from there round
# the next corner back to the first heading; and two more corners for longer levels.
TO_LEFT = [("s", 2), 8, "L", 12]
TO_RIGHT = [("s", -2), 8, "R", 12]
UP_FROM_LEFT = [("s", -4), 6, "R", 14]
UP_FROM_RIGHT = [("s", 4), 6, "L", 14]
THEN_RIGHT = [("s", 3), 7, "R", 12]
THEN_LEFT = [("s", -3), 7, "L", 12]
LAST_UP = [("s", -3), 6, "L", 12]
B, P, A = FOOT_BARRELS, FOOT_POSTS, FOOT_CARS
# A barrel's blast kills a boss outright: in boss levels it stands back among the spawns, far
# from every point the boss may walk to.
BOSS_BARREL = (-15, 31)
BOSS_BLAST_MARGIN = 7.5

LEVELS = [
    # 1: the first fight: one cover point, riflemen, then a sniper joins two more.
    L(1, RUN, 90, 10, 100, ground="grass", segs=[
        Seg(path=OPEN, barrels=[(-8.5, 14)], props=[trees(-16, 20), rock(12, 18)], waves=[
            W("SSS", LINE3),
            W("SSN", [(-4, 13), (4, 13)], snipers=[(0, 24, 0)], delay=2)])]),
    # 2: two cover points with a corner to the left between them.
    L(2, RUN, 100, 12, 110, ground="grass", segs=[
        Seg(path=OPEN, barrels=[(6, 15.5)], props=[trees(17, 40)], waves=[
            W("SSS", LINE3),
            W("SS", [(-4, 14), (4, 13)], delay=2)]),
        Seg(path=TO_LEFT, props=[hut(-2, 33), rock(-9, 18)], waves=[
            W("SSS", [(-6, 12, "hide"), (0, 15), (5, 12, "hide")], delay=1),
            W("SSN", [(-3, 14), (3, 14)], snipers=[(-10, 22, 3)], delay=2)])]),
    # 3: three cover points; the middle one holds three waves with pauses between them.
    L(3, RUN, 110, 14, 120, ground="grass", segs=[
        Seg(path=OPEN, props=[rock(-12, 16)], waves=[
            W("SSS", LINE3),
            W("SR", [(-3, 16), (3, 17, "hide")], delay=1.5)]),
        Seg(path=[("s", 3), 14], barrels=[(-9.5, 13)], props=[wall(12, 30, 5, 20)], waves=[
            W("SSS", [(-6, 11, "hide"), (0, 14), (5, 12)], delay=1),
            W("SF", [(-3, 13), (4, 12, "hide")], delay=3),
            W("SSN", [(-5, 14), (3, 15)], snipers=[(-9, 26, 3.5)], delay=3)]),
        Seg(path=[("s", -3), 6, "R", 12], props=[hut(-4, 33), trees(13, 20)], waves=[
            W("SSS", [(-5, 12, "hide"), (0, 14), (5, 12)], delay=1),
            W("FS", [(-3, 13), (3, 13)], delay=2)])]),
    # 4: the first helicopter: rope soldiers land at the second cover point.
    L(4, RUN, 120, 16, 130, ground="grass", segs=[
        Seg(path=OPEN, barrels=[B[0]], props=[trees(16, 40, 4)], waves=[
            W("SSS", "012"),
            W("SRS", "345", delay=1.5)]),
        Seg(path=TO_LEFT, copter=FOOT_DROP, props=[hut(2, 38), rock(-18, 24)], waves=[
            W("SSF", "012", delay=1),
            W("CCC", "3457", delay=1.5)])]),
    # 5: the jeep: riflemen and rockets, an armed car, fire troopers with a sniper last.
    L(5, CAR, 120, 18, 140, ground="dry", segs=[
        Seg(barrels=[CAR_BARRELS[1]], props=[hut(-24, 46, 6, 5), tank(16, 44)], waves=[
            W("SSSS", "0123"),
            W("ARSS", "4567", cars=[CAR_SPOTS[0]], delay=1.5),
            W("FFN", "018", snipers=[CAR_POSTS[0]], delay=1.5)])]),
    # 6: three cover points round two corners; fire troopers come close.
    L(6, RUN, 130, 20, 140, ground="dry", enemy_hp=1.05, segs=[
        Seg(path=OPEN, props=[trees(16, 40)], waves=[
            W("SSS", "012"),
            W("SFS", "345", delay=1.5)]),
        Seg(path=TO_RIGHT, barrels=[B[1]], props=[hut(0, 38)], waves=[
            W("SSR", "012", delay=1),
            W("FSN", "453", snipers=[P[0]], delay=2)]),
        Seg(path=UP_FROM_RIGHT, props=[tank(-16, 30)], waves=[
            W("SSS", "012", delay=1),
            W("FFS", "3456", delay=2)])]),
    # 7: the first train: three stops along the track, a helicopter drop at the last.
    L(7, TRAIN, 130, 22, 150, ground="dry", enemy_hp=1.05, segs=[
        Seg(stop=-34, barrels=[TRAIN_BARRELS[1]], props=[hut(-14, 44), rock(14, 38)], waves=[
            W("SSS", "012"),
            W("SRN", "345", snipers=[TRAIN_POSTS[0]], delay=1.5)]),
        Seg(stop=0, props=[tank(-16, 40)], waves=[
            W("SSF", "012", delay=1),
            W("ASS", "4567", cars=[TRAIN_CARS[0]], delay=1.5)]),
        Seg(stop=34, copter=TRAIN_DROP, barrels=[TRAIN_BARRELS[0]], props=[hut(12, 44)], waves=[
            W("SFS", "012", delay=1),
            W("CCC", "34567", delay=1.5)])]),
    # 8: snipers on posts over three fights.
    L(8, RUN, 140, 24, 150, ground="grass", enemy_hp=1.1, segs=[
        Seg(path=OPEN, barrels=[B[0]], props=[trees(18, 40)], waves=[
            W("SSSN", "012", snipers=[P[2]]),
            W("SRS", "345", delay=1.5)]),
        Seg(path=TO_LEFT, props=[hut(2, 38)], waves=[
            W("SSS", "012", delay=1),
            W("FSNN", "4537", snipers=[P[1], P[2]], delay=2)]),
        Seg(path=UP_FROM_LEFT, props=[trees(14, 40)], waves=[
            W("SSR", "012", delay=1),
            W("SSFN", "3456", snipers=[P[1]], delay=2)])]),
    # 9: two helicopter drops at the last cover point.
    L(9, RUN, 150, 26, 160, ground="mud", enemy_hp=1.1, segs=[
        Seg(path=OPEN, props=[trees(16, 40)], waves=[
            W("SSS", "012"),
            W("SRSN", "345", snipers=[P[1]], delay=1.5)]),
        Seg(path=TO_RIGHT, barrels=[B[0]], props=[hut(0, 38)], waves=[
            W("SSF", "012", delay=1),
            W("RSS", "453", delay=2)]),
        Seg(path=UP_FROM_RIGHT, copter=FOOT_DROP, props=[tank(-16, 30)], waves=[
            W("SSS", "012", delay=1),
            W("CCS", "3457", delay=1.5),
            W("CCF", "4506", delay=2)])]),
    # 10: the first boss and his guard; a helicopter brings more while he fights.
    L(10, BOSS, 150, 30, 260, ground="mud", enemy_hp=1.1, segs=[
        Seg(path=[4, 8], copter=FOOT_DROP, barrels=[BOSS_BARREL], props=[hut(-4, 40),
                                                                          tank(14, 36)], waves=[
            W("0SS", "102", boss_hp=4.0),
            W("CCSR", "34567", delay=3)])]),
    # 11: three cover points, three waves at the middle one.
    L(11, RUN, 160, 30, 170, ground="grass", enemy_hp=1.15, segs=[
        Seg(path=OPEN, barrels=[B[0]], props=[trees(18, 40, 4)], waves=[
            W("SSSS", "0123"),
            W("SRFN", "456", snipers=[P[2]], delay=1.5)]),
        Seg(path=TO_LEFT, props=[hut(2, 38), wall(-18, 26, 5, 20)], waves=[
            W("SSF", "012", delay=1),
            W("RSS", "345", delay=2),
            W("FFSN", "4607", snipers=[P[2]], delay=2)]),
        Seg(path=UP_FROM_LEFT, props=[tank(16, 34)], waves=[
            W("SSSR", "0123", delay=1),
            W("FSS", "456", delay=2)])]),
    # 12: the train again, an armed car at each of its first two stops.
    L(12, TRAIN, 160, 32, 180, ground="dry", enemy_hp=1.15, segs=[
        Seg(stop=-36, barrels=[TRAIN_BARRELS[0]], props=[hut(14, 44), rock(-18, 38)], waves=[
            W("SSSS", "0123"),
            W("ARSN", "4567", cars=[TRAIN_CARS[0]], snipers=[TRAIN_POSTS[0]], delay=1.5)]),
        Seg(stop=-2, props=[tank(14, 42)], waves=[
            W("SSF", "012", delay=1),
            W("ARSS", "4567", cars=[TRAIN_CARS[1]], delay=1.5)]),
        Seg(stop=32, copter=TRAIN_DROP, props=[hut(-14, 44)], waves=[
            W("SFFS", "0123", delay=1),
            W("CCCS", "4567", delay=1.5)])]),
    # 13: rocket troopers behind cover and snipers on posts.
    L(13, RUN, 170, 34, 180, ground="mud", enemy_hp=1.2, segs=[
        Seg(path=OPEN, props=[trees(18, 40)], waves=[
            W("SSR", "012"),
            W("RSSN", "345", snipers=[P[0]], delay=1.5)]),
        Seg(path=TO_RIGHT, barrels=[B[0]], props=[hut(0, 38)], waves=[
            W("SRS", "012", delay=1),
            W("FSRN", "453", snipers=[P[1]], delay=2)]),
        Seg(path=UP_FROM_RIGHT, props=[tank(-16, 30)], waves=[
            W("SSSR", "0123", delay=1),
            W("RFS", "456", delay=2),
            W("SSNN", "71", snipers=[P[0], P[2]], delay=2)])]),
    # 14: a long day: four cover points, a helicopter at the third.
    L(14, RUN, 170, 36, 190, ground="grass", enemy_hp=1.2, segs=[
        Seg(path=OPEN, props=[trees(18, 40)], waves=[
            W("SSS", "012"),
            W("SRS", "345", delay=1.5)]),
        Seg(path=TO_LEFT, barrels=[B[0]], props=[hut(2, 38)], waves=[
            W("SSF", "012", delay=1),
            W("RSN", "45", snipers=[P[0]], delay=2)]),
        Seg(path=UP_FROM_LEFT, copter=FOOT_DROP, props=[], waves=[
            W("SSSF", "0123", delay=1),
            W("CCC", "4567", delay=1.5)]),
        Seg(path=THEN_RIGHT, props=[tank(-16, 30)], waves=[
            W("SSRR", "0123", delay=1),
            W("FFS", "456", delay=2)])]),
    # 15: the jeep against two armed cars and rockets.
    L(15, CAR, 170, 38, 150, ground="dry", enemy_hp=1.2,
      segs=[Seg(barrels=CAR_BARRELS[:2], props=[hut(-26, 46, 6, 5), tank(18, 44)], waves=[
            W("SSSSS", "01238"),
            W("ARRS", "4567", cars=[CAR_SPOTS[0]], delay=1.5),
            W("AFFSN", "0123", cars=[CAR_SPOTS[1]], snipers=[CAR_POSTS[0]], delay=1.5),
            W("SSRS", "45678", delay=1.5)])]),
    # 16: four cover points round three corners.
    L(16, RUN, 180, 40, 200, ground="mud", enemy_hp=1.25, segs=[
        Seg(path=OPEN, barrels=[B[0]], props=[trees(18, 40)], waves=[
            W("SSSR", "0123"),
            W("SFSN", "456", snipers=[P[1]], delay=1.5)]),
        Seg(path=TO_RIGHT, props=[hut(0, 38)], waves=[
            W("SSR", "012", delay=1),
            W("FFSN", "453", snipers=[P[0]], delay=2)]),
        Seg(path=UP_FROM_RIGHT, barrels=[B[1]], props=[], waves=[
            W("SSSS", "0123", delay=1),
            W("RRS", "456", delay=2)]),
        Seg(path=THEN_RIGHT, props=[], waves=[
            W("SSF", "012", delay=1),
            W("SRSN", "3456", snipers=[P[0]], delay=2)])]),
    # 17: a train under a helicopter: the drop comes at the first stop.
    L(17, TRAIN, 180, 42, 200, ground="snow", enemy_hp=1.25, segs=[
        Seg(stop=-36, copter=TRAIN_DROP, barrels=[TRAIN_BARRELS[1]], props=[hut(-16, 44)],
            waves=[
            W("SSSR", "0123"),
            W("CCCS", "4567", delay=1.5)]),
        Seg(stop=-2, props=[tank(-16, 42), rock(14, 38)], waves=[
            W("SSFF", "0123", delay=1),
            W("ARSN", "4567", cars=[TRAIN_CARS[0]], snipers=[TRAIN_POSTS[2]], delay=1.5)]),
        Seg(stop=32, barrels=[TRAIN_BARRELS[0]], props=[hut(14, 44)], waves=[
            W("SSRS", "0123", delay=1),
            W("AFSS", "4567", cars=[TRAIN_CARS[1]], delay=1.5),
            W("RSNN", "01", snipers=TRAIN_POSTS[:2], delay=1.5)])]),
    # 18: three cover points, every wave with a sniper or a rocket behind it.
    L(18, RUN, 190, 44, 210, ground="snow", enemy_hp=1.3, segs=[
        Seg(path=OPEN, props=[trees(18, 40)], waves=[
            W("SSSR", "0123"),
            W("RFSN", "456", snipers=[P[2]], delay=1.5)]),
        Seg(path=TO_LEFT, barrels=[B[0]], props=[hut(2, 38)], waves=[
            W("SSRS", "0123", delay=1),
            W("FFSN", "456", snipers=[P[1]], delay=2),
            W("RRSS", "7031", delay=2)]),
        Seg(path=UP_FROM_LEFT, props=[], waves=[
            W("SSSF", "0123", delay=1),
            W("RSNN", "45", snipers=[P[0], P[2]], delay=2)])]),
    # 19: an armed car at the second cover point, two drops at the last.
    L(19, RUN, 190, 46, 210, ground="mud", enemy_hp=1.3, segs=[
        Seg(path=OPEN, barrels=[B[0]], props=[trees(18, 40, 4)], waves=[
            W("SSSS", "0123"),
            W("SRFN", "456", snipers=[P[0]], delay=1.5)]),
        Seg(path=TO_RIGHT, props=[hut(0, 38)], waves=[
            W("SSRF", "0123", delay=1),
            W("ASSR", "4567", cars=[A[0]], delay=2)]),
        Seg(path=UP_FROM_RIGHT, copter=FOOT_DROP, props=[], waves=[
            W("SSSF", "0123", delay=1),
            W("CCCS", "4567", delay=1.5),
            W("CRN", "035", snipers=[P[1]], delay=2)])]),
    # 20: the armoured boss, fire and rocket troops at his side, a drop while he fights.
    L(20, BOSS, 200, 50, 290, ground="mud", enemy_hp=1.3, segs=[
        Seg(path=[4, 8], copter=FOOT_DROP, barrels=[BOSS_BARREL], props=[hut(-4, 40),
                                                                          tank(14, 36)], waves=[
            W("1FR", "102", boss_hp=3.5),
            W("CCSSN", "34567", snipers=[P[0]], delay=3)])]),
    # 21: into the city: three cover points among concrete.
    L(21, RUN, 200, 50, 220, ground="city", enemy_hp=1.35, segs=[
        Seg(path=OPEN, props=[hut(-26, 20, 6, 6, 6), hut(16, 42, 6, 6, 7)], waves=[
            W("SSSS", "0123"),
            W("RFSN", "456", snipers=[P[1]], delay=1.5)]),
        Seg(path=TO_LEFT, barrels=[B[0]], props=[hut(2, 40, 8, 6, 8)], waves=[
            W("SSRS", "0123", delay=1),
            W("FFSR", "4567", delay=2)]),
        Seg(path=UP_FROM_LEFT, props=[], waves=[
            W("SSSR", "0123", delay=1),
            W("RSNN", "45", snipers=[P[0], P[2]], delay=2),
            W("FFSS", "6701", delay=2)])]),
    # 22: a train through the outskirts: armed cars, a drop at the middle stop.
    L(22, TRAIN, 210, 52, 230, ground="city", enemy_hp=1.35, segs=[
        Seg(stop=-36, barrels=[TRAIN_BARRELS[0]], props=[hut(14, 46, 7, 6, 7)], waves=[
            W("SSSR", "0123"),
            W("ARSN", "4567", cars=[TRAIN_CARS[0]], snipers=[TRAIN_POSTS[0]], delay=1.5)]),
        Seg(stop=-2, copter=TRAIN_DROP, props=[tank(14, 42)], waves=[
            W("SSFF", "0123", delay=1),
            W("CCCR", "4567", delay=1.5)]),
        Seg(stop=32, barrels=[TRAIN_BARRELS[1]], props=[hut(-14, 46, 7, 6, 8)], waves=[
            W("SSRS", "0123", delay=1),
            W("AFSS", "4567", cars=[TRAIN_CARS[1]], delay=1.5),
            W("RRNN", "01", snipers=TRAIN_POSTS[:2], delay=1.5)])]),
    # 23: four cover points in the streets.
    L(23, RUN, 210, 54, 230, ground="city", enemy_hp=1.4, segs=[
        Seg(path=OPEN, props=[hut(-26, 20, 6, 6, 6)], waves=[
            W("SSSR", "0123"),
            W("SFSN", "456", snipers=[P[0]], delay=1.5)]),
        Seg(path=TO_RIGHT, barrels=[B[0]], props=[hut(0, 40, 8, 6, 7)], waves=[
            W("SSRF", "0123", delay=1),
            W("RSNN", "45", snipers=[P[0], P[2]], delay=2)]),
        Seg(path=UP_FROM_RIGHT, props=[], waves=[
            W("SSSS", "0123", delay=1),
            W("FFRS", "4567", delay=2)]),
        Seg(path=THEN_RIGHT, props=[], waves=[
            W("SSRR", "0123", delay=1),
            W("FSSN", "456", snipers=[P[1]], delay=2)])]),
    # 24: two drops over the last cover point.
    L(24, RUN, 220, 56, 240, ground="city", enemy_hp=1.4, segs=[
        Seg(path=OPEN, barrels=[B[0]], props=[hut(-26, 20, 6, 6, 7)], waves=[
            W("SSSS", "0123"),
            W("RRSN", "456", snipers=[P[1]], delay=1.5)]),
        Seg(path=TO_LEFT, props=[hut(2, 40, 8, 6, 8)], waves=[
            W("SSRF", "0123", delay=1),
            W("FFSN", "456", snipers=[P[0]], delay=2),
            W("RSSS", "7031", delay=2)]),
        Seg(path=UP_FROM_LEFT, copter=FOOT_DROP, props=[], waves=[
            W("SSSR", "0123", delay=1),
            W("CCCS", "4567", delay=1.5),
            W("CCCR", "0356", delay=2)])]),
    # 25: the jeep in the city: three armed cars.
    L(25, CAR, 220, 58, 180, ground="city", enemy_hp=1.4, segs=[
        Seg(barrels=[CAR_BARRELS[0], CAR_BARRELS[2]],
            props=[hut(-28, 48, 7, 6, 8), hut(20, 48, 6, 6, 7)], waves=[
            W("SSSSR", "01238"),
            W("ARRSS", "4567", cars=[CAR_SPOTS[0]], delay=1.5),
            W("AFFSN", "0123", cars=[CAR_SPOTS[1]], snipers=[CAR_POSTS[0]], delay=1.5),
            W("ASRRS", "45678", cars=[CAR_SPOTS[2]], delay=1.5)])]),
    # 26: four cover points, three waves at the second.
    L(26, RUN, 230, 60, 250, ground="city", enemy_hp=1.45, segs=[
        Seg(path=OPEN, props=[hut(-26, 20, 6, 6, 6)], waves=[
            W("SSSR", "0123"),
            W("RFSN", "456", snipers=[P[2]], delay=1.5)]),
        Seg(path=TO_LEFT, barrels=[B[0]], props=[hut(2, 40, 8, 6, 8)], waves=[
            W("SSRS", "0123", delay=1),
            W("FFSN", "456", snipers=[P[1]], delay=2),
            W("RRSS", "7031", delay=2)]),
        Seg(path=UP_FROM_LEFT, props=[], waves=[
            W("SSSF", "0123", delay=1),
            W("RSNN", "45", snipers=[P[0], P[2]], delay=2)]),
        Seg(path=THEN_RIGHT, props=[], waves=[
            W("SSRR", "0123", delay=1),
            W("FFSS", "4567", delay=2)])]),
    # 27: the last train: armed cars at every stop, a drop at the last.
    L(27, TRAIN, 230, 62, 250, ground="city", enemy_hp=1.45, segs=[
        Seg(stop=-36, barrels=[TRAIN_BARRELS[0]], props=[hut(14, 46, 7, 6, 7)], waves=[
            W("SSSRS", "01234"),
            W("ARSN", "567", cars=[TRAIN_CARS[0]], snipers=[TRAIN_POSTS[0]], delay=1.5)]),
        Seg(stop=-2, props=[tank(14, 42)], waves=[
            W("SSFF", "0123", delay=1),
            W("ARRS", "4567", cars=[TRAIN_CARS[1]], delay=1.5),
            W("SSNN", "01", snipers=TRAIN_POSTS[:2], delay=1.5)]),
        Seg(stop=32, copter=TRAIN_DROP, barrels=[TRAIN_BARRELS[1]], props=[hut(-14, 46, 7, 6, 8)],
            waves=[
            W("SSRS", "0123", delay=1),
            W("ACCCS", "4567", cars=[TRAIN_CARS[0]], delay=1.5)])]),
    # 28: five cover points through the city.
    L(28, RUN, 240, 64, 260, ground="city", enemy_hp=1.5, segs=[
        Seg(path=OPEN, props=[hut(-26, 20, 6, 6, 6)], waves=[
            W("SSSR", "0123"),
            W("SFSR", "4567", delay=1.5)]),
        Seg(path=TO_LEFT, barrels=[B[0]], props=[hut(2, 40, 8, 6, 8)], waves=[
            W("SSRF", "0123", delay=1),
            W("RSNN", "45", snipers=[P[0], P[2]], delay=2)]),
        Seg(path=UP_FROM_LEFT, props=[], waves=[
            W("SSSS", "0123", delay=1),
            W("FFRS", "4567", delay=2)]),
        Seg(path=THEN_RIGHT, props=[], waves=[
            W("SSRR", "0123", delay=1),
            W("FSSN", "456", snipers=[P[1]], delay=2)]),
        Seg(path=LAST_UP, props=[], waves=[
            W("SSSR", "0123", delay=1),
            W("RRFS", "4567", delay=2)])]),
    # 29: the last stand before the general: drops, cars and snipers.
    L(29, RUN, 240, 66, 260, ground="city", enemy_hp=1.5, segs=[
        Seg(path=OPEN, barrels=[B[0]], props=[hut(-26, 20, 6, 6, 7)], waves=[
            W("SSSSR", "01234"),
            W("RRSN", "567", snipers=[P[1]], delay=1.5)]),
        Seg(path=TO_RIGHT, props=[hut(0, 40, 8, 6, 8)], waves=[
            W("SSRF", "0123", delay=1),
            W("ASSR", "4567", cars=[A[0]], delay=2),
            W("FFSNN", "013", snipers=[P[0], P[1]], delay=2)]),
        Seg(path=UP_FROM_RIGHT, copter=FOOT_DROP, props=[], waves=[
            W("SSSRR", "01234", delay=1),
            W("CCCS", "4567", delay=1.5),
            W("CCCRN", "0356", snipers=[P[1]], delay=2)])]),
    # 30: the general in his heaviest armour, with shoulder volleys; drops while he fights.
    L(30, BOSS, 250, 70, 520, ground="city", enemy_hp=1.5, segs=[
        Seg(path=[4, 8], copter=FOOT_DROP, barrels=[BOSS_BARREL],
            props=[hut(-6, 40, 8, 6, 8), tank(14, 36)], waves=[
            W("2RRS", "1023", boss_hp=2.5),
            W("CCCSSN", "456703", snipers=[P[0]], delay=3)])]),
]


# --- writing ----------------------------------------------------------------------------------

class Layout:
    """Everything a level places, in world coordinates, with the checks of its content."""

    def __init__(self, spec):
        self.spec = spec
        self.obstacles = []  # Box
        self.props = []      # (kind, args...) in world coordinates, written by scenery()
        self.checks = []     # (what, x, z) or (what, list, index): must stand clear of obstacles
        self.loose = []      # (list, index, frame): spawns that may move to a clear spot
        self.hidden = set()  # hide points that have their cover object
        self.aims = []       # (what, frame, x, z, mode): must lie inside the aim range

    def obstacle(self, x, z, sx, sz, yaw, what=""):
        self.obstacles.append(Box(x, z, sx, sz, yaw, what))

    def clear(self, x, z, margin=0.0):
        return (GROUND_X[0] <= x <= GROUND_X[1] and GROUND_Z[0] <= z <= GROUND_Z[1] and
                all(b.distance(x, z) > CLEARANCE + margin for b in self.obstacles))

    def settle(self):
        """Moves default spawn points that landed on a prop to the nearest clear spot."""
        steps = [(0, 0)] + [(a * s, b * s) for s in (1.5, 3.0, 4.5)
                            for a, b in ((1, 0), (-1, 0), (0, 1), (1, 1), (-1, 1), (0, -1))]
        for lst, i, frame in self.loose:
            x0, z0 = lst[i]
            for dl, dd in steps:
                (fx, fz), (rx, rz) = frame.axes()
                x, z = round(x0 + rx * dl + fx * dd, 3), round(z0 + rz * dl + fz * dd, 3)
                if self.clear(x, z, 0.3):
                    lst[i] = (x, z)
                    break

    def check(self):
        n = self.spec["number"]
        problems = []
        for c in self.checks:
            what, x, z = (c[0],) + tuple(c[1][c[2]][:2]) if isinstance(c[1], list) else c
            if not (GROUND_X[0] <= x <= GROUND_X[1] and GROUND_Z[0] <= z <= GROUND_Z[1]):
                problems.append("%s at (%.1f, %.1f) is off the ground" % (what, x, z))
            for b in self.obstacles:
                gap = b.distance(x, z)
                if gap <= CLEARANCE:
                    problems.append("%s at (%.1f, %.1f) is %.2f m from the %s at (%.1f, %.1f)"
                                    % (what, x, z, gap, b.what, b.x, b.z))
        for what, frame, x, z, mode in self.aims:
            lo, hi = AIM_RANGE[mode]
            dx, dz = x - frame.x, z - frame.z
            (fx, fz), (rx, rz) = frame.axes()
            dep, lat = dx * fx + dz * fz, dx * rx + dz * rz
            angle = math.degrees(math.atan2(lat, dep))
            if not (dep > 0 and lo <= angle <= hi and dep <= MAX_DEPTH):
                problems.append("%s at (%.1f, %.1f) lies %.0f degrees off the aim (%.0f..%.0f), "
                                "%.0f m ahead" % (what, x, z, angle, lo, hi, dep))
        assert not problems, "level %d:\n  " % n + "\n  ".join(problems)


def hide_cover(lay, frame, point, index):
    """The cover object in front of a hide point: square to the player's cover point, its near
    face HIDE_GAP in front of the point, its navmesh obstacle from NAV_GAP on. Crates, sandbags
    and concrete blocks in turn."""
    px, pz = point
    dx, dz = frame.x - px, frame.z - pz
    d = math.hypot(dx, dz)
    dx, dz = dx / d, dz / d
    kind = ("crate", "sandbags", "block")[index % 3]
    depth = {"crate": 1.0, "sandbags": 0.9, "block": 0.8}[kind]
    width = {"crate": 2.0, "sandbags": 2.4, "block": 2.2}[kind]
    yaw = round(math.degrees(math.atan2(dx, dz)), 2)
    c = HIDE_GAP + depth / 2
    x, z = round(px + dx * c, 3), round(pz + dz * c, 3)
    solid = depth - (NAV_GAP - HIDE_GAP)
    n = NAV_GAP + solid / 2
    lay.obstacle(round(px + dx * n, 3), round(pz + dz * n, 3), width, solid, yaw, kind)
    lay.props.append((kind, x, z, width, depth, yaw, round(solid / depth, 4)))


def place_prop(lay, frame, p):
    kind = p[0]
    x, z = frame.at(p[1], p[2])
    if kind == "wall":
        length, yaw = p[3], frame.yaw(p[4])
        lay.obstacle(x, z, length, 0.5, yaw, "wall")
        lay.props.append(("wall", x, z, length, 0.5, yaw))
    elif kind == "rock":
        s = p[3]
        lay.obstacle(x, z, s, s, 0, "rock")
        lay.props.append(("rock", x, z, s))
    elif kind == "hut":
        w, dd, h = p[3], p[4], p[5]
        yaw = frame.yaw()
        lay.obstacle(x, z, w, dd, yaw, "hut")
        lay.props.append(("hut", x, z, w, dd, h, yaw))
    elif kind == "tank":
        yaw = frame.yaw(150)
        lay.obstacle(x, z, 3.2, 5.6, yaw, "tank")
        lay.props.append(("tank", x, z, yaw))
    elif kind == "trees":
        for i in range(p[3]):
            tx, tz = frame.at(p[1] + 2.6 * i - 1.3 * (p[3] - 1), p[2] + (1.5 if i % 2 else 0))
            lay.obstacle(tx, tz, 1.0, 1.0, 0, "tree")
            lay.props.append(("tree", tx, tz, 4.5 + (i % 3) * 0.8))
    else:
        raise ValueError("unknown prop %r" % (kind,))


def wave_doc(lay, frame, w, mode, hp_factor, copter_ground, where, field):
    """A wave for make_levels.level(): enemies (letters), spawns, points, delay, hit points."""
    boss = [c for c in w["enemies"] if c in "012"]
    cars = [c for c in w["enemies"] if c == "A"]
    walkers = [c for c in w["enemies"] if c in WALKERS and c not in "012"]
    snipers = [c for c in w["enemies"] if c == "N"]
    order = boss + cars + walkers + snipers  # boss first, cars on their own points, snipers last
    pts, spawns = [], []
    for (lat, dep) in w["cars"]:
        x, z = frame.at(lat, dep)
        spawns.append((x, z))
        pts.append((x, z))
        lay.obstacle(x, z, 2.6, 4.6, frame.yaw(180), "armed car")  # the car stands on its spot
        lay.props.append(("mark", x, z, 2.6, 4.6, frame.yaw(180)))
        lay.aims.append(("armed car", frame, x, z, mode))
    walker_pts = []
    if isinstance(w["pts"], str):
        w = dict(w, pts=[field[int(c)] for c in w["pts"]])
    for i, p in enumerate(w["pts"]):
        x, z = frame.at(p[0], p[1])
        hide = len(p) > 2 and p[2] == "hide"
        walker_pts.append((x, z))
        lay.checks.append(("%s patrol point %d" % (where, i), x, z))
        lay.aims.append(("%s patrol point %d" % (where, i), frame, x, z, mode))
        # Waves of a segment share its positions: one cover object per hide point.
        if hide and (x, z) not in lay.hidden:
            lay.hidden.add((x, z))
            hide_cover(lay, frame, (x, z), len(lay.props))
    if boss + walkers:
        assert walker_pts, "walkers need points"
    for i, c in enumerate(boss + walkers):
        if c == "C":
            spawns.append(copter_ground)  # hung on the rope at once; the point is the drop
            continue
        if w["spawn"]:
            x, z = frame.at(*w["spawn"][i % len(w["spawn"])])
        else:
            lat, dep = w["pts"][i % len(w["pts"])][:2]
            x, z = frame.at(round(lat * 1.25, 2), dep + 12 + 1.5 * (i // len(w["pts"])))
        spawns.append((x, z))
        if not w["spawn"]:
            lay.loose.append((spawns, len(spawns) - 1, frame))
        lay.checks.append(("%s spawn %d" % (where, i), spawns, len(spawns) - 1))
    pts += walker_pts
    for (lat, dep, h) in w["snipers"]:
        x, z = frame.at(lat, dep)
        spawns.append((x, z, h) if h else (x, z))
        lay.aims.append(("sniper", frame, x, z, mode))
        if h:
            lay.obstacle(x, z, 2.6, 2.6, frame.yaw(), "sniper post")
            lay.props.append(("tower", x, z, h, frame.yaw()))
        else:
            lay.checks.append(("sniper", x, z))
    hp = [round(hp_factor * w["hp"] * (w["boss_hp"] if c in "012" else 1), 3) for c in order]
    return dict(letters="".join(order), spawn=spawns, points=pts, delay=w["delay"], hp=hp,
                cop="C" in w["enemies"])


def build(spec):
    """World coordinates of one level: waves, paths, copter, barrels, props; all checked."""
    lay = Layout(spec)
    kind = spec["kind"]
    mode = {"PLAYER_RUN": "foot", "PLAYER_BOSS": "foot", "PLAYER_CAR": "car",
            "PLAYER_TRAIN": "train"}[kind]
    frame = Frame(0, 0, 0)
    segments, paths, barrels, copter = [], [], [], None
    stops = []
    for k, seg in enumerate(spec["segs"]):
        if mode == "foot":
            nodes, frame = route(frame, seg["path"])
            assert k == 0 or len(nodes) > 1, (
                "level %d: path %d needs two nodes or more (a one-node run never starts the "
                "segment)" % (spec["number"], k))
            for x, z, _ in nodes:
                lay.checks.append(("path %d node" % k, x, z))
            paths.append(nodes)
            if seg["cover"]:
                x, z = frame.at(0, 1.45)
                lay.obstacle(x, z, 2.6, 0.7, frame.yaw(), "sandbags at cover %d" % k)
                lay.props.append(("sandbags", x, z, 2.6, 0.7, frame.yaw(), 1))
        elif mode == "train":
            frame = Frame(seg["stop"], 0, 0)
            stops.append(seg["stop"])
            paths.append([(seg["stop"], 0, None)])
        else:
            assert k == 0, "a car level holds one segment"
            paths.append([(0, 0, None)])
        copter_ground = None
        if seg["copter"]:
            assert copter is None, "one helicopter per level"
            gx, gz = frame.at(*seg["copter"])
            lay.checks.append(("rope drop", gx, gz))
            (fx, fz), (rx, rz) = frame.axes()
            copter = ((round(gx - 70 * rx + 10 * fx, 2), 25, round(gz - 70 * rz + 10 * fz, 2)),
                      (gx, 16, gz),
                      (round(gx + 90 * rx + 25 * fx, 2), 30, round(gz + 90 * rz + 25 * fz, 2)))
            copter_ground = (gx, gz)
        for p in seg["props"]:
            place_prop(lay, frame, p)
        for (lat, dep) in seg["barrels"]:
            x, z = frame.at(lat, dep)
            if kind == "PLAYER_BOSS":
                for w in seg["waves"]:
                    for q in (w["pts"] if not isinstance(w["pts"], str) else
                              [FIELDS[mode][int(c)] for c in w["pts"]]):
                        qx, qz = frame.at(q[0], q[1])
                        assert math.hypot(qx - x, qz - z) > BOSS_BLAST_MARGIN, (
                            "level %d: a barrel at (%.1f, %.1f) would blow up the boss at "
                            "(%.1f, %.1f)" % (spec["number"], x, z, qx, qz))
            barrels.append((x, z))
            lay.obstacle(x, z, 1.1, 1.1, 0, "barrel")
            lay.props.append(("mark", x, z, 1.1, 1.1, 0))
            lay.aims.append(("barrel", frame, x, z, mode))
        waves = []
        for w in seg["waves"]:
            assert "C" not in w["enemies"] or copter_ground, "rope soldiers need the helicopter"
            waves.append(wave_doc(lay, frame, w, mode, spec["enemy_hp"], copter_ground,
                                  "segment %d wave %d" % (k, len(waves)),
                                  seg["field"] or FIELDS[mode]))
        segments.append(waves)
    lay.settle()
    lay.check()
    track = None
    if mode == "train":
        track = (max(min(stops) - 24, -69), min(max(stops) + 30, 69))
    return lay, segments, paths, barrels, copter, track


def scenery_writer(lay, spec):
    """The level's own objects: its ground patch and the props, each obstacle marked for the
    navmesh and solid to shots."""
    def box(d, parent, name, pos, scale, color, yaw=0, obstacle=True, collider=True, mesh="Cube"):
        comps = [{"type": "MeshRenderer", "fields": {"mesh": mesh, "color": color}}]
        if collider:
            comps.append({"type": "BoxCollider"})
        if obstacle:
            comps.append({"type": "NavMeshGeometry",
                          "fields": {"kind": NavKind.Obstacle, "shape": NavShape.Box}})
        oid = d.add(name, parent=parent, pos=tuple(round(v, 3) for v in pos), components=comps)
        t = d.objects[oid - 1]["transform"]
        t["scale"] = [round(v, 3) for v in scale]
        if yaw:
            t["rotation"] = [0, round(yaw, 2), 0]
        return oid

    def write(d, root):
        props = d.add("Props", parent=root)
        if spec["ground"]:
            # The level's own ground over the scene's: walkable, in the level's colours.
            d.add("Field", parent=props, pos=(0, 0.02, 30), components=[
                {"type": "MeshRenderer", "fields": {"mesh": "Plane",
                                                    "color": THEMES[spec["ground"]]}},
                {"type": "NavMeshGeometry", "fields": {"kind": NavKind.Walkable,
                                                       "shape": NavShape.Plane,
                                                       "size": [10, 0, 10]}}])
            d.objects[-1]["transform"]["scale"] = [13.6, 1, 13.6]
        for i, p in enumerate(lay.props):
            kind = p[0]
            if kind in ("crate", "sandbags", "block"):
                _, x, z, w, dd, yaw, solid = p
                h = {"crate": 1.1, "sandbags": 0.9, "block": 1.0}[kind]
                color = {"crate": "#8A6A3E", "sandbags": "#B8A57A", "block": "#9A9A94"}[kind]
                oid = box(d, props, "%s%d" % (kind.capitalize(), i), (x, h / 2, z), (w, h, dd),
                          color, yaw, obstacle=False)
                # The obstacle is the part of the box on the player's side (local +Z).
                d.component(oid, "NavMeshGeometry", {"kind": NavKind.Obstacle,
                                                     "shape": NavShape.Box,
                                                     "size": [1, 1, solid],
                                                     "center": [0, 0, round((1 - solid) / 2, 4)]})
            elif kind == "wall":
                _, x, z, length, dd, yaw = p
                box(d, props, "Wall%d" % i, (x, 0.9, z), (length, 1.8, dd), "#A39A8C", yaw)
            elif kind == "rock":
                _, x, z, s = p
                box(d, props, "Rock%d" % i, (x, s * 0.35, z), (s, s * 0.7, s), "#7D7A72",
                    mesh="Sphere")
            elif kind == "hut":
                _, x, z, w, dd, h, yaw = p
                oid = box(d, props, "Hut%d" % i, (x, h / 2, z), (w, h, dd), "#B59C78", yaw)
                d.add("Roof", parent=oid, pos=(0, 0.55, 0), components=[
                    {"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": "#7A4A32"}}])
                d.objects[-1]["transform"]["scale"] = [1.1, 0.12, 1.15]
            elif kind == "tank":
                _, x, z, yaw = p
                oid = box(d, props, "Wreck%d" % i, (x, 0.8, z), (3.2, 1.6, 5.6), "#4A4F3E", yaw)
                d.add("Turret", parent=oid, pos=(0, 0.75, -0.05), components=[
                    {"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": "#3C4032"}}])
                d.objects[-1]["transform"]["scale"] = [0.6, 0.5, 0.45]
                d.add("Barrel", parent=oid, pos=(0, 0.8, 0.45), components=[
                    {"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": "#2E3128"}}])
                d.objects[-1]["transform"]["scale"] = [0.06, 0.06, 0.5]
            elif kind == "tree":
                _, x, z, h = p
                # A cylinder is 2 units tall: the trunk is h/2, the crown sits on it.
                box(d, props, "Tree%d" % i, (x, h * 0.25, z), (0.35, h * 0.25, 0.35), "#5A4330",
                    mesh="Cylinder")
                box(d, props, "Crown%d" % i, (x, h * 0.68, z), (2.6, h * 0.55, 2.6), "#3F6B35",
                    mesh="Sphere", obstacle=False, collider=False)
            elif kind == "tower":
                # A sniper's post: four legs, a platform whose top is the sniper's floor, a
                # parapet on the player's side and a ladder at the back.
                _, x, z, h, yaw = p
                tw = d.add("Tower%d" % i, parent=props, pos=(x, 0, z), components=[
                    {"type": "NavMeshGeometry", "fields": {"kind": NavKind.Obstacle,
                                                           "shape": NavShape.Box,
                                                           "size": [2.6, 2, 2.6],
                                                           "center": [0, 1, 0]}}])
                if yaw:
                    d.objects[-1]["transform"]["rotation"] = [0, yaw, 0]
                for lx in (-1, 1):
                    for lz in (-1, 1):
                        leg = d.add("Leg", parent=tw, pos=(lx * 1.05, h / 2, lz * 1.05),
                                    components=[{"type": "MeshRenderer", "fields": {
                                        "mesh": "Cylinder", "color": "#5C4632"}}])
                        d.objects[leg - 1]["transform"]["scale"] = [0.18, h / 2, 0.18]
                plat = d.add("Platform", parent=tw, pos=(0, h - 0.15, 0), components=[
                    {"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": "#7A5E40"}},
                    {"type": "BoxCollider"}])
                d.objects[plat - 1]["transform"]["scale"] = [2.6, 0.3, 2.6]
                par = d.add("Parapet", parent=tw, pos=(0, h + 0.25, -1.2), components=[
                    {"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": "#6A5038"}}])
                d.objects[par - 1]["transform"]["scale"] = [2.6, 0.5, 0.15]
                lad = d.add("Ladder", parent=tw, pos=(0, h / 2, 1.35), components=[
                    {"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": "#4A3A2A"}}])
                d.objects[lad - 1]["transform"]["scale"] = [0.6, h, 0.06]
            elif kind == "mark":
                # Barrels and armed cars come from their own templates: only their footprint
                # is marked here, so that walkers go round them.
                _, x, z, sx, sz, yaw = p
                oid = d.add("Footprint%d" % i, parent=props, pos=(x, 0.5, z), components=[
                    {"type": "NavMeshGeometry",
                     "fields": {"kind": NavKind.Obstacle, "shape": NavShape.Box}}])
                t = d.objects[oid - 1]["transform"]
                t["scale"] = [sx, 1, sz]
                if yaw:
                    t["rotation"] = [0, yaw, 0]
            else:
                raise ValueError(kind)
        return props

    return write


def write_all(level):
    """Writes Level1..Level30 through make_levels' level()."""
    for spec in LEVELS:
        lay, segments, paths, barrels, copter, track = build(spec)
        segs = []
        for waves in segments:
            seg = []
            for w in waves:
                types = [LETTER[c] for c in w["letters"]]
                seg.append({"enemies": types, "spawn": w["spawn"], "points": w["points"],
                            "delay": w["delay"], "cop": w["cop"], "hp": w["hp"]})
            segs.append(seg)
        level(spec["number"], LevelType[spec["kind"]], spec["time"], spec["reward"],
              spec["hp"], segs, paths, level_id=spec["number"], copter=copter,
              barrels=barrels, track=track, scenery=scenery_writer(lay, spec))
    return len(LEVELS)
