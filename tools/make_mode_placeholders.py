#!/usr/bin/env python3
"""Writes stand-in scenes for the modes not built yet (none now: every mode has its own scene).
Each shows the mode's backdrop colour, says the mode is on its way and offers the way back to
the main menu (prefabs/ui/ModePlaceholder, from make_menu.py).
A mode's own scene replaces its file here: drop that mode from MODES when it does. Run from
anywhere; the output is committed (--out DIR writes elsewhere)."""
from content import arguments, write_objects

# scene: (the message's text key, its English form, the sky, the ground's colour)
MODES = {
    # IslandMode and SurvivalMode have their own scenes now (tools/make_island.py,
    # tools/make_survival.py).
}


def scene(key, message, sky, ground):
    objects = [
        {"id": 1, "name": "Lighting", "components": [{"type": "SceneRenderSettings", "fields": {
            "ambientMode": "Trilight", "ambientSkyColor": "#8493A8", "ambientEquatorColor": "#70726E",
            "ambientGroundColor": "#474036", "skybox": sky}}]},
        {"id": 2, "name": "Sun", "transform": {"rotation": [40, 150, 0]},
         "components": [{"type": "Light", "fields": {"type": "Directional", "color": "#FFE6C8"}}]},
        {"id": 3, "name": "Main Camera", "tag": "MainCamera",
         "transform": {"position": [0, 1.5, -6], "rotation": [6, 0, 0]},
         "components": [{"type": "Camera", "fields": {"fieldOfView": 50, "clearFlags": 1}}]},
        {"id": 4, "name": "Ground", "transform": {"position": [0, 0, 10], "scale": [6, 1, 6]},
         "components": [{"type": "MeshRenderer", "fields": {"mesh": "Plane", "color": ground}}]},
        # The message of this mode, in place of the template's.
        {"id": 5, "template": "prefabs/ui/ModePlaceholder",
         "overrides": [{"type": "ModePlaceholder", "fields": {"messageKey": key}}]},
        {"id": 6, "template": "prefabs/ui/ToastCanvas"},
    ]
    del message  # the English form, in the language tables
    return {"objects": objects}


def write(name, doc):
    write_objects("scenes/%s.json" % name, doc["objects"], indent="", ensure_ascii=False)


def main():
    arguments(__doc__.splitlines()[0])
    for name, (key, message, sky, ground) in MODES.items():
        write(name, scene(key, message, sky, ground))


if __name__ == "__main__":
    main()
