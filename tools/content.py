"""What the content generators share: where they write (assets/, or the folder given by --out),
the template document they build and its one-object-a-line file form, the references and parts
every template uses, a PNG writer, and the engine's and the game's enumerations by name with
the values content stores. Content keeps the numbers; the generators write the names."""
import argparse
import enum
import json
import os
import struct
import zlib

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))
_out = ASSETS


def arguments(description, **extra):
    """Parses --out (the assets folder to write into; the source tree's by default) and any
    extra options given as name=dict(add_argument keywords); writing goes there from now on."""
    global _out
    ap = argparse.ArgumentParser(description=description)
    ap.add_argument("--out", default=ASSETS, help="the assets folder to write into")
    for name, kw in extra.items():
        ap.add_argument(name, **kw)
    a = ap.parse_args()
    _out = os.path.abspath(a.out)
    return a


def path(rel):
    """The full path of rel under the output folder; its folder is made."""
    full = os.path.join(_out, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    return full


def source(rel):
    """A committed file the generators read (never the output folder)."""
    return os.path.join(ASSETS, rel)


def write_objects(rel, objects, indent="  ", ensure_ascii=True):
    """A template file: one object a line, so diffs stay readable."""
    with open(path(rel), "w", encoding="utf-8") as f:
        f.write('{"objects": [\n')
        f.write(",\n".join(indent + json.dumps(o, ensure_ascii=ensure_ascii) for o in objects))
        f.write("\n]}\n")


class Doc:
    """A template document: objects with ids counting from 1."""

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

    def add_template(self, template, parent=None, pos=(0, 0, 0), active=None, rot=None,
                     name=None, overrides=None):
        """An instance of another template, nested here (overrides: its root's components'
        fields)."""
        oid = len(self.objects) + 1
        o = {"id": oid, "template": template, "transform": {"position": list(pos)}}
        if rot:
            o["transform"]["rotation"] = list(rot)
        if name:
            o["name"] = name
        if parent:
            o["parent"] = parent
        if active is not None:
            o["active"] = active
        if overrides:
            o["overrides"] = overrides
        self.objects.append(o)
        return oid

    def component(self, oid, type_, fields):
        self.objects[oid - 1]["components"].append({"type": type_, "fields": fields})

    def write(self, template):
        write_objects(template + ".json", self.objects)


def ref(oid, component=None):
    """A field referring to an object of the same document (or to one of its components)."""
    r = {"ref": oid}
    if component:
        r["component"] = component
    return r


def mesh(prim, color):
    return {"type": "MeshRenderer", "fields": {"mesh": prim, "color": color}}


def write_png(rel, w, h, rgba):
    """An 8-bit RGBA PNG from w * h * 4 bytes, top row first."""
    raw = bytearray()
    for y in range(h):
        raw.append(0)  # filter: none
        raw.extend(rgba[y * w * 4:(y + 1) * w * 4])

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path(rel), "wb") as f:
        f.write(png)


# The enumerations, as the code declares them (json writes their numbers).

class EnemyType(enum.IntEnum):  # EnemyBase::ENEMY_TYPE
    Soldier = 1
    Sniper = 2
    Fire = 3
    Rocket = 4
    Jeep = 5
    Car = 6
    CarWithGun = 7
    Copter = 8
    CopterWithGun = 9
    SodierFromCop = 10
    Boss0 = 11
    Boss1 = 12
    Boss2 = 13


class LevelType(enum.IntEnum):  # GameLevelData::LevelType
    PLAYER_RUN = 0
    PLAYER_BOSS = 1
    PLAYER_CAR = 2
    PLAYER_TRAIN = 3


class AppStores(enum.IntEnum):  # GameMultiLang::AppStores
    playstore = 0
    myket = 1
    bazar = 2


class Layer(enum.IntEnum):  # engine/physics/Layers
    Default = 0
    IgnoreRaycast = 2
    UI = 5
    Player = 8  # the character and the vehicle it rides: its own shots pass them by


class NavKind(enum.IntEnum):  # NavMeshGeometry::Kind
    Walkable = 0
    Obstacle = 1


class NavShape(enum.IntEnum):  # NavMeshGeometry::Shape
    Box = 0
    Plane = 1


class SimulationSpace(enum.IntEnum):  # ParticleSystem::SimulationSpace
    Local = 0
    World = 1


class StopAction(enum.IntEnum):  # ParticleSystem::StopAction
    NoAction = 0  # None
    Disable = 1
    Destroy = 2


class ParticleShape(enum.IntEnum):  # ParticleSystem::ShapeType
    Cone = 0
    Sphere = 1


class TextAnchor(enum.IntEnum):  # ui::TextAnchor
    UpperLeft = 0
    UpperCenter = 1
    UpperRight = 2
    MiddleLeft = 3
    MiddleCenter = 4
    MiddleRight = 5
    LowerLeft = 6
    LowerCenter = 7
    LowerRight = 8


class HorizontalWrap(enum.IntEnum):  # ui::Text::HorizontalWrapMode
    Wrap = 0
    Overflow = 1


class ImageType(enum.IntEnum):  # ui::UiImage::Type
    Simple = 0
    Sliced = 1
    Filled = 3


class FillMethod(enum.IntEnum):  # ui::UiImage::FillMethod
    Horizontal = 0
    Vertical = 1
    Radial90 = 2
    Radial180 = 3
    Radial360 = 4


class Origin360(enum.IntEnum):  # ui::UiImage::Origin360
    Bottom = 0
    Right = 1
    Top = 2
    Left = 3


class GridConstraint(enum.IntEnum):  # ui GridLayoutGroup::Constraint
    Flexible = 0
    FixedColumnCount = 1
    FixedRowCount = 2


class FitMode(enum.IntEnum):  # ui ContentSizeFitter::FitMode
    Unconstrained = 0
    MinSize = 1
    PreferredSize = 2
