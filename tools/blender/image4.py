# SPDX-License-Identifier: MIT

"""Fortune picture 4: a black-and-white photograph of a tabby-and-white cat
lying on the ground and looking at the camera, a blurred pale post along the
left edge.  Printed in black and white with one fine, even grain.

    nice -n 19 blender -b -noaudio --factory-startup -t 2 -P tools/blender/image4.py -- \\
        --out tools/blender/plates/Image4.png
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import numpy as np  # noqa: E402
from mathutils import Vector  # noqa: E402

import catbody  # noqa: E402
import coats  # noqa: E402
import look  # noqa: E402
import props  # noqa: E402


def pose(cat):
    """Lying with the chest down and the forelegs folded forward, hind legs tucked along the flank."""
    cat.shift((0, 0, -0.128))
    # the back a little rounded, the chest lifted on the elbows
    cat.turn('ribs', (0, 1, 0), -4)
    cat.turn('chest', (0, 1, 0), -6)
    for s, side in ((1, 'L'), (-1, 'R')):
        sh = cat.joint('shoulder.' + side)
        cat.aim('elbow.' + side, sh + Vector((-0.060, 0.014 * s, -0.070)))
        el = cat.joint('elbow.' + side)
        reach = 1.0 if s > 0 else 0.8
        cat.aim('forearm.' + side, el + Vector((0.06 * reach, 0.004 * s, 0.005)))
        cat.aim('wrist.' + side, el + Vector((0.12 * reach, 0.006 * s, 0.001)))
        w = cat.joint('wrist.' + side)
        cat.aim('fpaw.' + side, w + Vector((0.03, 0, -0.012)))
        hip = cat.joint('hip.' + side)
        cat.aim('knee.' + side, hip + Vector((0.085, 0.016 * s, -0.042)))
        kn = cat.joint('knee.' + side)
        cat.aim('calf.' + side, kn + Vector((-0.05, 0.004 * s, -0.008)))
        cat.aim('hock.' + side, kn + Vector((-0.11, 0.006 * s, -0.012)))
        hk = cat.joint('hock.' + side)
        cat.aim('hpaw.' + side, hk + Vector((0.06, 0.002 * s, -0.005)))
    # the tail lies along the ground and curls forward round the near hind leg
    cat.aim('tail0', cat.joint('tail0') + Vector((-0.03, 0.0, -0.04)))
    heading = np.radians(-180.0)
    for i in range(1, 7):
        heading += np.radians(22)
        p = cat.joint('tail%d' % (i - 1))
        cat.aim('tail%d' % i, p + Vector((np.cos(heading), -np.sin(heading), -0.15 if i < 2 else 0.0)))
    # the head raised and turned to the lens
    cat.turn('neck0', (0, 1, 0), -8)
    cat.turn('neck1', (0, 0, 1), 22)
    cat.turn('head', (0, 0, 1), 18)
    cat.turn('head', (0, 1, 0), 6)


def print_look(img):
    """A black-and-white print: the picture's brightness, a gentle toe and shoulder, one grain."""
    y = img @ np.array([0.2126, 0.7152, 0.0722])
    y = np.clip((y - 0.02) / 0.96, 0, 1)
    y = y * y * (3 - 2 * y) * 0.35 + y * 0.65
    out = np.repeat(y[..., None], 3, axis=2)
    return np.clip(look.grain(out, 0.022), 0, 1)


def main():
    a = look.args()
    scene = look.empty_scene()
    look.film(scene, a)
    cat = catbody.Cat()
    pose(cat)
    coat = coats.TabbyAndWhite(seed=4, white_level=0.01)
    catbody.dress(cat, coat, a.fur)
    props.ground(scene, size=5.0)
    eye = cat.eye_position(1)
    at = Vector((0.0, 0.0, 0.115))
    cam = at + Vector((0.76, 0.62, 0.17)).normalized() * 1.30
    fwd = (at - cam).normalized()
    left = Vector((0, 0, 1)).cross(fwd).normalized()
    props.post(scene, cam + fwd * 0.45 + left * 0.13 - Vector((0, 0, cam.z)), size=(0.07, 0.07, 1.2), tone=0.85)
    look.camera(scene, eye=cam, at=at, lens=70, focus=eye, fstop=2.8)
    look.world(scene, 'courtyard', 0.6, rotate=40)
    look.sun(scene, (-0.35, -0.55, -0.75), 3.0, angle=4)
    look.render_plate(scene, a, post=print_look, settings={'picture': 'Image4', 'print': 'black and white, grain 0.022'})


main()
