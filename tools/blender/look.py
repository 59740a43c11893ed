# SPDX-License-Identifier: MIT

"""The camera and film every picture shares: a real lens focused on the near
eye, one key light, Filmic tone, and the plate written at the stored size
from a render at twice that, box-averaged (Debian's Blender has no denoiser).
A black-and-white print gets one fine, even grain.

Command line of a scene script (after Blender's own `--`):
    --out FILE        where the plate goes (PNG, 560 x 400)
    --samples N       Cycles samples (128 for the stored plate)
    --scale F         render at F times the plate's size (2 for the stored plate)
    --crop X0 X1 Y0 Y1  render only that part of the frame (0..1, from the bottom left)
    --fur F           share of the hairs to grow (1 for the stored plate)
    --engine E        CYCLES, or BLENDER_WORKBENCH for a quick look at the shapes
"""
import argparse
import json
import math
import os
import struct
import sys
import time
import zlib

import bpy
import numpy as np
from mathutils import Vector

WORLDS = '/usr/share/blender/datafiles/studiolights/world'


def args():
    argv = sys.argv[sys.argv.index('--') + 1:] if '--' in sys.argv else []
    ap = argparse.ArgumentParser()
    ap.add_argument('--out', required=True)
    ap.add_argument('--samples', type=int, default=128)
    ap.add_argument('--scale', type=float, default=2.0)
    ap.add_argument('--crop', type=float, nargs=4)
    ap.add_argument('--fur', type=float, default=1.0)
    ap.add_argument('--engine', default='CYCLES')
    return ap.parse_args(argv)


def empty_scene():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    return bpy.context.scene


def film(scene, a, width=560, height=400):
    r = scene.render
    r.engine = a.engine
    r.resolution_x = int(width * a.scale)
    r.resolution_y = int(height * a.scale)
    r.resolution_percentage = 100
    r.film_transparent = False
    if a.crop:
        r.use_border = True
        r.use_crop_to_border = False
        r.border_min_x, r.border_max_x, r.border_min_y, r.border_max_y = a.crop
    r.image_settings.file_format = 'PNG'
    r.image_settings.color_depth = '16'
    r.image_settings.color_mode = 'RGB'
    scene.view_settings.view_transform = 'Filmic'
    scene.view_settings.look = 'Medium High Contrast'
    if a.engine == 'CYCLES':
        c = scene.cycles
        c.device = 'CPU'
        c.samples = a.samples
        c.use_adaptive_sampling = True
        c.adaptive_threshold = 0.02
        c.use_denoising = False
        c.max_bounces = 6
        c.diffuse_bounces = 2
        c.glossy_bounces = 2
        c.transmission_bounces = 4
        c.transparent_max_bounces = 12
        c.caustics_reflective = False
        c.caustics_refractive = False
        c.blur_glossy = 1.0
        c.seed = 1
        c.tile_size = 256
        # thick strands rendered as round curves, with the thin tips kept
        scene.cycles_curves.shape = 'THICK'
        scene.cycles_curves.subdivisions = 2
    else:
        scene.display.shading.light = 'STUDIO'
        scene.display.shading.color_type = 'VERTEX'
        scene.display.render_aa = '8'


def camera(scene, eye, at, lens, focus, fstop, sensor=36.0):
    """A camera at eye looking at `at`, focused at the point `focus`."""
    cd = bpy.data.cameras.new('lens')
    cd.lens = lens
    cd.sensor_width = sensor
    cd.dof.use_dof = True
    cd.dof.aperture_fstop = fstop
    cd.dof.aperture_blades = 7
    cd.clip_start = 0.01
    cam = bpy.data.objects.new('camera', cd)
    scene.collection.objects.link(cam)
    cam.location = Vector(eye)
    d = Vector(at) - Vector(eye)
    cam.rotation_euler = d.to_track_quat('-Z', 'Y').to_euler()
    cd.dof.focus_distance = (Vector(focus) - Vector(eye)).dot(d.normalized())
    scene.camera = cam
    return cam


def world(scene, name, strength, rotate=0.0, background=None):
    """A bundled world light for the sky's fill; optionally a plain background behind."""
    w = bpy.data.worlds.new('world')
    scene.world = w
    w.use_nodes = True
    nt = w.node_tree
    env = nt.nodes.new('ShaderNodeTexEnvironment')
    env.image = bpy.data.images.load(os.path.join(WORLDS, name + '.exr'))
    mp = nt.nodes.new('ShaderNodeMapping')
    mp.inputs['Rotation'].default_value = (0, 0, math.radians(rotate))
    tc = nt.nodes.new('ShaderNodeTexCoord')
    nt.links.new(tc.outputs['Generated'], mp.inputs['Vector'])
    nt.links.new(mp.outputs['Vector'], env.inputs['Vector'])
    bg = nt.nodes['Background']
    bg.inputs['Strength'].default_value = strength
    nt.links.new(env.outputs['Color'], bg.inputs['Color'])
    return w


def sun(scene, direction, strength, angle=3.0, colour=(1.0, 0.96, 0.9)):
    """The key light: the sun, shining along `direction`."""
    ld = bpy.data.lights.new('sun', 'SUN')
    ld.energy = strength
    ld.angle = math.radians(angle)
    ld.color = colour
    ob = bpy.data.objects.new('sun', ld)
    scene.collection.objects.link(ob)
    ob.rotation_euler = Vector(direction).to_track_quat('-Z', 'Y').to_euler()
    return ob


def area(scene, location, at, size, power, colour=(1.0, 0.97, 0.92)):
    ld = bpy.data.lights.new('key', 'AREA')
    ld.energy = power
    ld.size = size
    ld.color = colour
    ob = bpy.data.objects.new('key', ld)
    scene.collection.objects.link(ob)
    ob.location = Vector(location)
    ob.rotation_euler = (Vector(at) - Vector(location)).to_track_quat('-Z', 'Y').to_euler()
    return ob


# ------------------------------------------------------------------ the plate

def png_bytes(rgb8):
    """An 8-bit RGB PNG, the same bytes for the same pixels every time."""
    h, w, _ = rgb8.shape
    raw = b''.join(b'\x00' + rgb8[y].tobytes() for y in range(h))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def read_render(path):
    img = bpy.data.images.load(path)
    w, h = img.size
    px = np.empty(w * h * 4, np.float32)
    img.pixels.foreach_get(px)
    bpy.data.images.remove(img)
    # rows come bottom first
    return px.reshape(h, w, 4)[::-1, :, :3].astype(np.float64)


def box_down(img, k):
    h, w, c = img.shape
    return img[:h - h % k, :w - w % k].reshape(h // k, k, w // k, k, c).mean(axis=(1, 3))


def grain(img, amount, seed=5):
    """One fine, even grain, strongest in the mid-tones as on a print."""
    rng = np.random.default_rng(seed)
    g = rng.normal(0, 1, img.shape[:2])
    # a grain of about one pixel, softened a touch so it does not alias
    g = (4 * g + np.roll(g, 1, 0) + np.roll(g, -1, 0) + np.roll(g, 1, 1) + np.roll(g, -1, 1)) / math.sqrt(20)
    mid = 4 * img * (1 - img)
    return img + amount * g[..., None] * (0.35 + 0.65 * mid)


def render_plate(scene, a, post=None, settings=None):
    """Renders, box-averages down to the plate's size, and writes the plate and its record."""
    tmp = a.out + '.render.png'
    scene.render.filepath = tmp
    t0 = time.time()
    bpy.ops.render.render(write_still=True)
    seconds = time.time() - t0
    img = read_render(tmp)
    k = int(round(a.scale))
    if k > 1:
        img = box_down(img, k)
    if post:
        img = post(img)
    rgb8 = np.clip(np.round(img * 255), 0, 255).astype(np.uint8)
    with open(a.out, 'wb') as f:
        f.write(png_bytes(rgb8))
    os.remove(tmp)
    rec = {'engine': a.engine, 'render_size': [scene.render.resolution_x, scene.render.resolution_y],
           'samples': a.samples, 'adaptive_threshold': 0.02, 'fur': a.fur,
           'plate_size': [rgb8.shape[1], rgb8.shape[0]], 'seconds': round(seconds),
           'threads': scene.render.threads, 'blender': bpy.app.version_string}
    if settings:
        rec.update(settings)
    with open(os.path.splitext(a.out)[0] + '.json', 'w') as f:
        json.dump(rec, f, indent=1, sort_keys=True)
        f.write('\n')
    print('plate: %s in %d s' % (a.out, seconds))
    return rec
