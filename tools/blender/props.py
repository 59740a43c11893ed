# SPDX-License-Identifier: MIT

"""What the cats stand and lie on, and what stands behind them."""
import math

import bmesh
import bpy
from mathutils import Matrix, Vector


def _material(name):
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    return m, m.node_tree, m.node_tree.nodes['Principled BSDF']


def _link(nt, a, b):
    nt.links.new(a, b)


def paving(scene, size=4.0, slab=0.30):
    """Square stone slabs, each its own shade, with worn edges and sand in the joints."""
    m, nt, bsdf = _material('paving')
    tc = nt.nodes.new('ShaderNodeTexCoord')
    brick = nt.nodes.new('ShaderNodeTexBrick')
    brick.offset = 0.0
    brick.squash = 1.0
    brick.inputs['Scale'].default_value = 1.0 / slab
    brick.inputs['Mortar Size'].default_value = 0.012
    brick.inputs['Mortar Smooth'].default_value = 0.4
    brick.inputs['Brick Width'].default_value = 1.0
    brick.inputs['Row Height'].default_value = 1.0
    brick.inputs['Color1'].default_value = (0.17, 0.165, 0.155, 1)
    brick.inputs['Color2'].default_value = (0.25, 0.24, 0.22, 1)
    brick.inputs['Mortar'].default_value = (0.12, 0.11, 0.09, 1)
    brick.inputs['Bias'].default_value = 0.0
    _link(nt, tc.outputs['Object'], brick.inputs['Vector'])
    grit = nt.nodes.new('ShaderNodeTexNoise')
    grit.inputs['Scale'].default_value = 180.0
    grit.inputs['Detail'].default_value = 8.0
    _link(nt, tc.outputs['Object'], grit.inputs['Vector'])
    blot = nt.nodes.new('ShaderNodeTexNoise')
    blot.inputs['Scale'].default_value = 6.0
    blot.inputs['Detail'].default_value = 4.0
    _link(nt, tc.outputs['Object'], blot.inputs['Vector'])
    mix = nt.nodes.new('ShaderNodeMixRGB')
    mix.blend_type = 'OVERLAY'
    mix.inputs['Fac'].default_value = 0.35
    _link(nt, brick.outputs['Color'], mix.inputs[1])
    _link(nt, grit.outputs['Color'], mix.inputs[2])
    mix2 = nt.nodes.new('ShaderNodeMixRGB')
    mix2.blend_type = 'OVERLAY'
    mix2.inputs['Fac'].default_value = 0.25
    _link(nt, mix.outputs['Color'], mix2.inputs[1])
    _link(nt, blot.outputs['Color'], mix2.inputs[2])
    _link(nt, mix2.outputs['Color'], bsdf.inputs['Base Color'])
    bsdf.inputs['Roughness'].default_value = 0.85
    bump = nt.nodes.new('ShaderNodeBump')
    bump.inputs['Strength'].default_value = 0.35
    bump.inputs['Distance'].default_value = 0.002
    height = nt.nodes.new('ShaderNodeMath')
    height.operation = 'ADD'
    _link(nt, brick.outputs['Fac'], height.inputs[0])
    gf = nt.nodes.new('ShaderNodeMath')
    gf.operation = 'MULTIPLY'
    gf.inputs[1].default_value = 0.15
    _link(nt, grit.outputs['Fac'], gf.inputs[0])
    _link(nt, gf.outputs[0], height.inputs[1])
    inv = nt.nodes.new('ShaderNodeMath')
    inv.operation = 'SUBTRACT'
    inv.inputs[0].default_value = 1.0
    _link(nt, height.outputs[0], inv.inputs[1])
    _link(nt, inv.outputs[0], bump.inputs['Height'])
    _link(nt, bump.outputs['Normal'], bsdf.inputs['Normal'])
    return _plane(scene, 'paving', size, m, rotate=21)


def ground(scene, size=4.0, tone=(0.30, 0.29, 0.27)):
    """Bare, trodden earth and grit."""
    m, nt, bsdf = _material('ground')
    tc = nt.nodes.new('ShaderNodeTexCoord')
    n1 = nt.nodes.new('ShaderNodeTexNoise')
    n1.inputs['Scale'].default_value = 90.0
    n1.inputs['Detail'].default_value = 10.0
    n1.inputs['Roughness'].default_value = 0.7
    _link(nt, tc.outputs['Object'], n1.inputs['Vector'])
    n2 = nt.nodes.new('ShaderNodeTexNoise')
    n2.inputs['Scale'].default_value = 4.0
    _link(nt, tc.outputs['Object'], n2.inputs['Vector'])
    ramp = nt.nodes.new('ShaderNodeValToRGB')
    ramp.color_ramp.elements[0].color = tuple(c * 0.6 for c in tone) + (1,)
    ramp.color_ramp.elements[1].color = tuple(min(1, c * 1.5) for c in tone) + (1,)
    mixf = nt.nodes.new('ShaderNodeMath')
    mixf.operation = 'MULTIPLY_ADD'
    _link(nt, n1.outputs['Fac'], mixf.inputs[0])
    mixf.inputs[1].default_value = 0.7
    _link(nt, n2.outputs['Fac'], mixf.inputs[2])
    half = nt.nodes.new('ShaderNodeMath')
    half.operation = 'SUBTRACT'
    _link(nt, mixf.outputs[0], half.inputs[0])
    half.inputs[1].default_value = 0.25
    _link(nt, half.outputs[0], ramp.inputs['Fac'])
    _link(nt, ramp.outputs['Color'], bsdf.inputs['Base Color'])
    bsdf.inputs['Roughness'].default_value = 0.95
    bump = nt.nodes.new('ShaderNodeBump')
    bump.inputs['Strength'].default_value = 0.6
    bump.inputs['Distance'].default_value = 0.003
    _link(nt, n1.outputs['Fac'], bump.inputs['Height'])
    _link(nt, bump.outputs['Normal'], bsdf.inputs['Normal'])
    return _plane(scene, 'ground', size, m)


def _plane(scene, name, size, mat, rotate=0.0):
    me = bpy.data.meshes.new(name)
    bm = bmesh.new()
    bmesh.ops.create_grid(bm, x_segments=1, y_segments=1, size=size / 2)
    bm.to_mesh(me)
    bm.free()
    me.materials.append(mat)
    ob = bpy.data.objects.new(name, me)
    scene.collection.objects.link(ob)
    ob.rotation_euler = (0, 0, math.radians(rotate))
    return ob


def log(scene, centre, radius, length, yaw=0.0):
    """A sawn log lying on its side: furrowed bark, and end grain with rings and a check."""
    bark, nt, bsdf = _material('bark')
    tc = nt.nodes.new('ShaderNodeTexCoord')
    # furrows run along the log (its local z)
    mp = nt.nodes.new('ShaderNodeMapping')
    mp.inputs['Scale'].default_value = (1.0, 1.0, 0.12)
    _link(nt, tc.outputs['Object'], mp.inputs['Vector'])
    furrow = nt.nodes.new('ShaderNodeTexNoise')
    furrow.inputs['Scale'].default_value = 40.0
    furrow.inputs['Detail'].default_value = 8.0
    furrow.inputs['Distortion'].default_value = 0.6
    _link(nt, mp.outputs['Vector'], furrow.inputs['Vector'])
    ramp = nt.nodes.new('ShaderNodeValToRGB')
    ramp.color_ramp.elements[0].position = 0.35
    ramp.color_ramp.elements[0].color = (0.035, 0.025, 0.018, 1)
    ramp.color_ramp.elements[1].position = 0.7
    ramp.color_ramp.elements[1].color = (0.20, 0.16, 0.12, 1)
    _link(nt, furrow.outputs['Fac'], ramp.inputs['Fac'])
    _link(nt, ramp.outputs['Color'], bsdf.inputs['Base Color'])
    bsdf.inputs['Roughness'].default_value = 0.9
    bump = nt.nodes.new('ShaderNodeBump')
    bump.inputs['Strength'].default_value = 0.9
    bump.inputs['Distance'].default_value = 0.01
    _link(nt, furrow.outputs['Fac'], bump.inputs['Height'])
    _link(nt, bump.outputs['Normal'], bsdf.inputs['Normal'])

    wood, nt, bsdf = _material('endgrain')
    tc = nt.nodes.new('ShaderNodeTexCoord')
    rings = nt.nodes.new('ShaderNodeTexWave')
    rings.wave_type = 'RINGS'
    rings.rings_direction = 'Z'
    rings.inputs['Scale'].default_value = 34.0
    rings.inputs['Distortion'].default_value = 4.0
    rings.inputs['Detail Scale'].default_value = 0.6
    rings.inputs['Detail'].default_value = 3.0
    _link(nt, tc.outputs['Object'], rings.inputs['Vector'])
    ramp = nt.nodes.new('ShaderNodeValToRGB')
    # weathered: the rings faint, the cut gone grey-brown
    ramp.color_ramp.elements[0].color = (0.26, 0.20, 0.14, 1)
    ramp.color_ramp.elements[1].color = (0.34, 0.27, 0.19, 1)
    _link(nt, rings.outputs['Fac'], ramp.inputs['Fac'])
    saw = nt.nodes.new('ShaderNodeTexNoise')
    saw.inputs['Scale'].default_value = 60.0
    saw.inputs['Detail'].default_value = 6.0
    _link(nt, tc.outputs['Object'], saw.inputs['Vector'])
    mix = nt.nodes.new('ShaderNodeMixRGB')
    mix.blend_type = 'OVERLAY'
    mix.inputs['Fac'].default_value = 0.55
    _link(nt, ramp.outputs['Color'], mix.inputs[1])
    _link(nt, saw.outputs['Fac'], mix.inputs[2])
    _link(nt, mix.outputs['Color'], bsdf.inputs['Base Color'])
    bsdf.inputs['Roughness'].default_value = 0.8

    me = bpy.data.meshes.new('log')
    bm = bmesh.new()
    bmesh.ops.create_cone(bm, cap_ends=True, segments=96, radius1=radius, radius2=radius * 0.97, depth=length)
    for f in bm.faces:
        f.material_index = 1 if len(f.verts) > 4 else 0
        f.smooth = len(f.verts) == 4
    bm.to_mesh(me)
    bm.free()
    me.materials.append(bark)
    me.materials.append(wood)
    ob = bpy.data.objects.new('log', me)
    scene.collection.objects.link(ob)
    ob.location = Vector(centre)
    # lying along x, turned a little about the vertical
    ob.rotation_euler = (0, math.radians(90), math.radians(yaw))
    return ob


def post(scene, location, size=(0.09, 0.09, 1.6), tone=0.7):
    """A pale painted post, square, close to the lens."""
    m, nt, bsdf = _material('post')
    bsdf.inputs['Base Color'].default_value = (tone, tone * 0.98, tone * 0.94, 1)
    bsdf.inputs['Roughness'].default_value = 0.7
    me = bpy.data.meshes.new('post')
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    bm.to_mesh(me)
    bm.free()
    me.materials.append(m)
    ob = bpy.data.objects.new('post', me)
    scene.collection.objects.link(ob)
    ob.location = Vector(location) + Vector((0, 0, size[2] / 2))
    ob.scale = size
    bev = ob.modifiers.new('round', 'BEVEL')
    bev.width = 0.008
    bev.segments = 3
    return ob
