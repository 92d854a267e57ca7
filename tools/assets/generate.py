#!/usr/bin/env python3
"""Writes every file of the game's data folder (data/Media) from scratch.

Usage: python3 tools/assets/generate.py [--only meshes,images,sounds,music,video,stage]
The output is deterministic; the repository keeps it, so a build needs no run of this.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # keep the source folder free of caches

import geometry  # noqa: E402
import images  # noqa: E402
import models  # noqa: E402
import music  # noqa: E402
import sounds  # noqa: E402
import stage  # noqa: E402
import video  # noqa: E402

MEDIA = os.path.normpath(os.path.join(HERE, "..", "..", "data", "Media"))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    mode = "w" if isinstance(data, str) else "wb"
    with open(path, mode, newline="" if mode == "w" else None) as f:
        f.write(data)


def make_meshes():
    for model, extent in models.all_models():
        write(os.path.join(MEDIA, "Model", model.name + ".x"), geometry.write_x(model, extent))
        lo, hi = model.bounds()
        print("  %-8s %4d triangles, %d materials, size %.2f x %.2f x %.2f" % (
            model.name, len(model.triangles), len(model.materials),
            hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]))


def make_images():
    pictures = {
        "Texture/title.png": images.title(),
        "Texture/ship.png": images.ship_icon(),
        "Texture/bomb.png": images.bomb_icon(),
        "Texture/a.png": images.glow_sprite(),
        "Font/fonts.png": images.font(),
        "Model/bg1.png": images.background_texture(),
    }
    for name, canvas in pictures.items():
        write(os.path.join(MEDIA, name), canvas.png())
        print("  %-18s %d x %d" % (name, canvas.width, canvas.height))


def make_sounds():
    for name, make in sounds.EFFECTS.items():
        samples = make()
        write(os.path.join(MEDIA, "Sound", name), sounds.wav_bytes(samples))
        print("  %-18s %.2f s" % (name, len(samples) / sounds.RATE))


def make_music():
    for name, compose in music.TUNES.items():
        tune = compose()
        write(os.path.join(MEDIA, "Music", name), tune.smf())
        print("  %-20s %.1f s" % (name, tune.seconds()))


def make_video():
    # Looked for as "Media/video2.wmv" under the directory the game starts in; the
    # build folder links Media to this folder.
    path = os.path.join(MEDIA, "video2.wmv")
    video.make(path)
    print("  video2.wmv %d x %d, %d s, %d bytes" % (video.WIDTH, video.HEIGHT, video.SECONDS,
                                                    os.path.getsize(path)))


def make_stage():
    plan = stage.build()
    for name, easy in stage.FILES.items():
        text = plan.text(easy)
        write(os.path.join(MEDIA, name), text)
        lines = text.splitlines()
        before_boss = lines[:lines.index("teki boss 0")]
        ticks = sum(int(line.split()[1]) for line in before_boss if line.startswith("sleep "))
        enemies = sum(1 for line in lines if line.startswith("teki "))
        print("  %-16s %d enemies, boss after %d ticks (%.0f s)" % (name, enemies, ticks, ticks / 60))


STEPS = {"meshes": make_meshes, "images": make_images, "sounds": make_sounds, "music": make_music,
         "video": make_video, "stage": make_stage}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--only", default=",".join(STEPS), help="comma-separated steps")
    args = parser.parse_args()
    for step in args.only.split(","):
        print(step)
        STEPS[step]()


if __name__ == "__main__":
    main()
