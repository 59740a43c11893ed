# SPDX-License-Identifier: MIT

"""Fortune picture 6: a brown tabby-and-white cat standing on stone paving in
front of a sawn log, tail raised, looking at the camera.  Afternoon sun from
the upper left; the log and the garden behind it fall out of focus.

    nice -n 19 blender -b -noaudio --factory-startup -t 2 -P tools/blender/image6.py -- \\
        --out tools/blender/plates/Image6.png
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bpy  # noqa: E402

import catbody  # noqa: E402
import coats  # noqa: E402
import look  # noqa: E402
import props  # noqa: E402


def pose(cat):
    # the tail raised from its root and curling forward at the tip
    cat.aim('tail0', (-0.20, 0, 0.26))
    for i, (dx, dz) in enumerate(((-0.012, 0.05), (-0.006, 0.05), (0.0, 0.05), (0.008, 0.048), (0.02, 0.04), (0.03, 0.025))):
        p = cat.joint('tail%d' % i)
        cat.aim('tail%d' % (i + 1), (p.x + dx, p.y - 0.004 * i, p.z + dz))
    # a step: the near foreleg ahead, the far hind leg behind
    cat.turn('shoulder.L', (0, 1, 0), -6)
    cat.turn('wrist.L', (0, 1, 0), 6)
    cat.turn('hip.R', (0, 1, 0), 6)
    # the head turned round to the lens and tipped a little
    cat.turn('neck1', (0, 0, 1), 28)
    cat.turn('head', (0, 0, 1), 22)
    cat.turn('head', (1, 0, 0), -6)


def main():
    a = look.args()
    scene = look.empty_scene()
    look.film(scene, a)
    cat = catbody.Cat()
    pose(cat)
    coat = coats.TabbyAndWhite(seed=6)
    catbody.dress(cat, coat, a.fur)
    props.paving(scene, size=4.0)
    props.log(scene, centre=(0.30, -0.50, 0.17), radius=0.17, length=0.9, yaw=58)
    eye = cat.eye_position(1)
    # a long lens from across the paving, at the cat's own height; the cat
    # stands in the right of the frame, clear of the lettering at the upper
    # left, and the log lies behind on the left
    look.camera(scene, eye=(1.075, 2.289, 0.257), at=(0.314, 0.016, 0.17), lens=85, focus=eye, fstop=3.2)
    look.world(scene, 'forest', 0.55, rotate=200)
    look.sun(scene, (-0.55, -0.45, -0.70), 3.2, angle=2.5)
    look.render_plate(scene, a, settings={'picture': 'Image6'})


main()
