# SPDX-License-Identifier: MIT

"""One cat body for every picture: a skin-modifier skeleton with an armature,
a head modelled over a skull, ears, eyes, whiskers and a coat of particle hair.

Units are metres; in the rest pose the cat stands with its nose towards +x,
its left side towards +y and its back up (+z), paws on z = 0.  Proportions
follow an average domestic cat: about 46 cm from nose to the root of the
tail, 24 cm at the shoulder, a 30 cm tail, a skull about 8 cm long; humerus
9.6, radius 8.5, femur 10.4 and tibia 11 cm, the hind foot long and the hock
high off the ground.

A picture builds a Cat, poses its armature (Cat.aim and Cat.turn), then calls
Cat.finish(coat), which skins the posed skeleton into a mesh, joins the head,
paints the coat into the mesh's colour layer and grows the fur.
"""
import math

import bpy
import numpy as np
from mathutils import Matrix, Vector
from mathutils.bvhtree import BVHTree

# ------------------------------------------------------------------ skeleton
#
# Each joint: name, rest position, skin radii (across, up) and the joint it
# hangs from (None starts a separate piece of skin).  The bone that ends at a
# joint carries it; a piece's first joint rides on the bone named after '@'.

L, R = 1, -1


def _side(name, s):
    return name + ('.L' if s > 0 else '.R')


def _joints():
    j = []
    # spine, from the pelvis forward; the chest is deep and narrow
    j += [('pelvis', (-0.165, 0, 0.200), (0.044, 0.046), None, None),
          ('loin', (-0.100, 0, 0.198), (0.046, 0.048), 'pelvis', None),
          ('ribs', (-0.030, 0, 0.196), (0.050, 0.062), 'loin', None),
          ('chest', (0.040, 0, 0.192), (0.046, 0.062), 'ribs', None),
          ('neck0', (0.092, 0, 0.222), (0.042, 0.048), 'chest', None),
          ('neck1', (0.126, 0, 0.262), (0.034, 0.036), 'neck0', None)]
    # the tail, a separate piece from the root under the rump, tapering
    j += [('tail0', (-0.186, 0, 0.214), (0.017, 0.017), None, 'pelvis')]
    prev = 'tail0'
    for i in range(1, 7):
        t = i / 6
        pos = (-0.200 - 0.05 * i, 0, 0.212 - 0.09 * t * t)
        r = 0.0155 - 0.0065 * t
        j.append(('tail%d' % i, pos, (r, r), prev, None))
        prev = 'tail%d' % i
    for s in (L, R):
        # foreleg: shoulder blade top near the withers, the point of the
        # shoulder at the front of the chest, the elbow back under the chest,
        # forearm, wrist, and the pastern angled forward to the paw
        j += [(_side('scapula', s), (0.028, 0.030 * s, 0.240), (0.014, 0.016), None, 'chest'),
              (_side('shoulder', s), (0.080, 0.037 * s, 0.178), (0.026, 0.030), _side('scapula', s), None),
              (_side('elbow', s), (0.042, 0.041 * s, 0.112), (0.017, 0.019), _side('shoulder', s), None),
              (_side('forearm', s), (0.048, 0.039 * s, 0.070), (0.0125, 0.014), _side('elbow', s), None),
              (_side('wrist', s), (0.052, 0.037 * s, 0.030), (0.0105, 0.0105), _side('forearm', s), None),
              (_side('fpaw', s), (0.068, 0.036 * s, 0.011), (0.0125, 0.0105), _side('wrist', s), None)]
        # hind leg: from the crest of the pelvis to the hip joint, the thigh
        # forward to the knee, the shank back to the high hock, the long foot
        j += [(_side('ilium', s), (-0.125, 0.024 * s, 0.228), (0.016, 0.016), None, 'loin'),
              (_side('hip', s), (-0.160, 0.040 * s, 0.185), (0.034, 0.038), _side('ilium', s), None),
              (_side('knee', s), (-0.108, 0.047 * s, 0.122), (0.021, 0.022), _side('hip', s), None),
              (_side('calf', s), (-0.148, 0.045 * s, 0.100), (0.015, 0.017), _side('knee', s), None),
              (_side('hock', s), (-0.196, 0.041 * s, 0.068), (0.0095, 0.0105), _side('calf', s), None),
              (_side('hpaw', s), (-0.184, 0.039 * s, 0.012), (0.0125, 0.0105), _side('hock', s), None)]
    return j


JOINTS = _joints()
SKIN_GROW = 1.3
JOINT = {n: (Vector(p), r, parent, ride) for n, p, r, parent, ride in JOINTS}

# The head rides on the last neck bone; its frame's origin is the skull's centre.
HEAD_REST = Vector((0.158, 0.0, 0.292))
# the head is modelled at the skull's size and worn a little larger, as fur makes it look
HEAD_SCALE = 1.2


def _toes(paw_name):
    """Four toes in an arc at the front of a paw, each a short bead of skin."""
    p = JOINT[paw_name][0]
    s = 1 if paw_name.endswith('.L') else -1
    fore = paw_name.startswith('fpaw')
    out = []
    for k, (dx, dy) in enumerate(((0.012, 0.011), (0.017, 0.004), (0.017, -0.004), (0.012, -0.011))):
        c = Vector((p.x + dx * 0.85 - (0.0 if fore else 0.002), p.y + dy * s * 0.85, 0.0058))
        out.append(('%s.toe%d' % (paw_name, k), c, 0.0056))
    return out


# ------------------------------------------------------------------ armature

def _bone_of(joint):
    """The bone that carries a joint: the bone that ends there."""
    return 'b.' + joint


class Cat:
    def __init__(self, name='cat'):
        self.name = name
        self.arm = self._armature()
        self.pose = {}

    def _armature(self):
        data = bpy.data.armatures.new(self.name + '.rig')
        arm = bpy.data.objects.new(self.name + '.rig', data)
        bpy.context.scene.collection.objects.link(arm)
        bpy.context.view_layer.objects.active = arm
        bpy.ops.object.mode_set(mode='EDIT')
        eb = data.edit_bones
        root = eb.new('b.pelvis')
        root.head = JOINT['pelvis'][0] + Vector((0, 0, -0.03))
        root.tail = JOINT['pelvis'][0]
        for n, p, r, parent, ride in JOINTS:
            if parent is None:
                continue
            b = eb.new(_bone_of(n))
            b.head = JOINT[parent][0]
            b.tail = p
            b.parent = eb[_bone_of(parent)] if _bone_of(parent) in eb else None
            b.use_connect = False
        # the first joint of a separate piece hangs from the bone it rides on
        for n, p, r, parent, ride in JOINTS:
            if parent is None and n != 'pelvis':
                b = eb.new(_bone_of(n))
                b.head = JOINT[ride][0]
                b.tail = p
                b.parent = eb[_bone_of(ride)]
        for n, p, r, parent, ride in JOINTS:
            if parent is not None:
                b = eb[_bone_of(n)]
                if b.parent is None:
                    b.parent = eb[_bone_of(parent)]
        hb = eb.new('b.head')
        hb.head = JOINT['neck1'][0]
        hb.tail = HEAD_REST
        hb.parent = eb['b.neck1']
        bpy.ops.object.mode_set(mode='OBJECT')
        return arm

    # ---- posing, in the armature's space (metres, the rest frame's axes)

    def turn(self, bone, axis, degrees):
        """Rotates a bone, and all that hangs from it, about an axis through its head."""
        pb = self.arm.pose.bones['b.' + bone]
        bpy.context.view_layer.update()
        head = pb.head.copy()
        rot = Matrix.Rotation(math.radians(degrees), 4, Vector(axis).normalized())
        pb.matrix = Matrix.Translation(head) @ rot @ Matrix.Translation(-head) @ pb.matrix
        bpy.context.view_layer.update()

    def shift(self, offset):
        """Moves the whole cat, from its pelvis."""
        pb = self.arm.pose.bones['b.pelvis']
        bpy.context.view_layer.update()
        pb.matrix = Matrix.Translation(Vector(offset)) @ pb.matrix
        bpy.context.view_layer.update()

    def aim(self, bone, target):
        """Turns a bone about its head so that its tail points at target."""
        pb = self.arm.pose.bones['b.' + bone]
        bpy.context.view_layer.update()
        cur = (pb.tail - pb.head).normalized()
        want = (Vector(target) - pb.head).normalized()
        axis = cur.cross(want)
        if axis.length < 1e-9:
            return
        self.turn(bone, axis, math.degrees(cur.angle(want)))

    def joint(self, name):
        """Where a joint is in the current pose."""
        bpy.context.view_layer.update()
        if name == 'head':
            return self.arm.pose.bones['b.head'].tail.copy()
        return self.arm.pose.bones[_bone_of(name)].tail.copy()

    def bone_delta(self, bone):
        """The current pose of a bone relative to its rest, as one matrix."""
        pb = self.arm.pose.bones[bone]
        return pb.matrix @ pb.bone.matrix_local.inverted()

    def head_matrix(self):
        return self.bone_delta('b.head')

    # ---- the posed skeleton skinned into a mesh

    def _skin(self):
        toes = []
        for s in (L, R):
            toes += _toes(_side('fpaw', s)) + _toes(_side('hpaw', s))
        names = [n for n, *_ in JOINTS]
        verts = [JOINT[n][0] for n in names]
        radii = [JOINT[n][1] for n in names]
        edges = [(names.index(n), names.index(parent)) for n, p, r, parent, ride in JOINTS if parent]
        groups = [_bone_of(n) for n in names]
        for tname, c, r in toes:
            paw = tname.split('.toe')[0]
            a = len(verts)
            d = Vector((0.0035, 0, 0.0))
            verts += [c - d, c + d]
            radii += [(r, r * 0.85), (r * 0.9, r * 0.8)]
            edges.append((a, a + 1))
            groups += [_bone_of(paw)] * 2
        me = bpy.data.meshes.new(self.name + '.skeleton')
        me.from_pydata([tuple(v) for v in verts], edges, [])
        ob = bpy.data.objects.new(self.name + '.skeleton', me)
        bpy.context.scene.collection.objects.link(ob)
        # the armature moves the joints before the skin is built round them
        am = ob.modifiers.new('pose', 'ARMATURE')
        am.object = self.arm
        skin = ob.modifiers.new('skin', 'SKIN')
        skin.branch_smoothing = 0.5
        for i, d in enumerate(me.skin_vertices[0].data):
            # the subdivided skin shrinks inside its cage: the radii given are the finished ones
            d.radius = (radii[i][0] * SKIN_GROW, radii[i][1] * SKIN_GROW)
            d.use_root = False
        # one root in each separate piece of skin
        seen = set()
        adj = {i: [] for i in range(len(verts))}
        for a, b in edges:
            adj[a].append(b)
            adj[b].append(a)
        for i in range(len(verts)):
            if i in seen:
                continue
            me.skin_vertices[0].data[i].use_root = True
            stack = [i]
            while stack:
                k = stack.pop()
                if k in seen:
                    continue
                seen.add(k)
                stack += adj[k]
        for g in set(groups):
            ob.vertex_groups.new(name=g)
        for i, g in enumerate(groups):
            ob.vertex_groups[g].add([i], 1.0, 'REPLACE')
        sub = ob.modifiers.new('smooth', 'SUBSURF')
        sub.levels = sub.render_levels = 3
        bpy.context.view_layer.update()
        dg = bpy.context.evaluated_depsgraph_get()
        body = bpy.data.meshes.new_from_object(ob.evaluated_get(dg))
        bpy.data.objects.remove(ob)
        return body


# ------------------------------------------------------------------ the head
#
# The head is a surface drawn over a skull of rounded solids that blend into
# one another: the cranium, cheekbones, brow, the muzzle with its two
# whisker pads, the chin, the nose, and almond hollows in which the eyes sit.
# A dense sphere is shrunk onto it from inside.  Head frame: x forward, y to
# the cat's left, z up, metres from the skull's centre.

EYE_R = 0.0098


def _eye_frame(s):
    """Centre and gaze of the eye on side s: forward and a little outward."""
    c = np.array([0.0232, 0.0178 * s, 0.0062])
    g = np.array([math.cos(math.radians(13)), math.sin(math.radians(13)) * s, 0.05])
    return c, g / np.linalg.norm(g)


def _ellipsoid(p, c, r, rot=None):
    q = p - np.asarray(c)
    if rot is not None:
        q = q @ rot
    r = np.asarray(r, float)
    k0 = np.linalg.norm(q / r, axis=-1)
    k1 = np.linalg.norm(q / (r * r), axis=-1)
    return k0 * (k0 - 1.0) / np.maximum(k1, 1e-12)


def _smin(a, b, k):
    h = np.clip(0.5 + 0.5 * (b - a) / k, 0.0, 1.0)
    return b + (a - b) * h - k * h * (1.0 - h)


def _smax(a, b, k):
    return -_smin(-a, -b, k)


def _basis(x_dir, up=(0, 0, 1)):
    x = np.asarray(x_dir, float)
    x = x / np.linalg.norm(x)
    y = np.cross(np.asarray(up, float), x)
    y /= np.linalg.norm(y)
    z = np.cross(x, y)
    return np.stack([x, y, z], axis=1)


def head_sdf(p):
    d = _ellipsoid(p, (-0.004, 0, 0.004), (0.040, 0.034, 0.031))
    # the back of the skull runs down into the neck
    d = _smin(d, _ellipsoid(p, (-0.022, 0, -0.010), (0.026, 0.026, 0.026)), 0.01)
    for s in (1, -1):
        # cheekbones wide under and behind the eyes, and the jaw's corner
        d = _smin(d, _ellipsoid(p, (0.006, 0.024 * s, -0.010), (0.024, 0.017, 0.017)), 0.010)
        d = _smin(d, _ellipsoid(p, (-0.006, 0.022 * s, -0.020), (0.020, 0.014, 0.012)), 0.008)
        # brow over each eye
        d = _smin(d, _ellipsoid(p, (0.022, 0.0165 * s, 0.0175), (0.013, 0.012, 0.007)), 0.006)
        # whisker pads either side of the muzzle's midline
        d = _smin(d, _ellipsoid(p, (0.0405, 0.0090 * s, -0.0135), (0.0115, 0.0095, 0.0095)), 0.004)
    # the bridge of the nose and the muzzle under it
    d = _smin(d, _ellipsoid(p, (0.032, 0, 0.002), (0.019, 0.011, 0.010)), 0.008)
    d = _smin(d, _ellipsoid(p, (0.034, 0, -0.012), (0.016, 0.0125, 0.013)), 0.006)
    # the nose leather and the chin
    d = _smin(d, _ellipsoid(p, (0.0490, 0, -0.0040), (0.0050, 0.0058, 0.0042)), 0.003)
    d = _smin(d, _ellipsoid(p, (0.034, 0, -0.0255), (0.012, 0.0095, 0.0070)), 0.004)
    for s in (1, -1):
        # the eye's almond hollow, its outer corner a little higher
        c, g = _eye_frame(s)
        side = np.cross((0, 0, 1), g)
        side /= np.linalg.norm(side)
        tilt = math.radians(12) * s
        up = np.array([0, 0, 1.0]) * math.cos(tilt) - side * math.sin(tilt) * s
        rot = _basis(g, up)
        hollow = _ellipsoid(p, c + g * 0.0065, (0.0070, 0.0088, 0.0061), rot)
        d = _smax(d, -hollow, 0.0018)
    return d


def _quad_sphere(n):
    """A sphere of quads, n by n on each face of a cube, as unit directions and faces."""
    verts, index, faces = [], {}, []

    def vid(key, v):
        if key not in index:
            index[key] = len(verts)
            verts.append(v)
        return index[key]

    g = np.linspace(-1, 1, n + 1)
    for axis in range(3):
        for sgn in (1, -1):
            ids = np.zeros((n + 1, n + 1), int)
            for i, a in enumerate(g):
                for j, b in enumerate(g):
                    v = [0.0, 0.0, 0.0]
                    v[axis] = sgn
                    v[(axis + 1) % 3] = a
                    v[(axis + 2) % 3] = b
                    key = tuple(round(x * n) for x in v)
                    ids[i, j] = vid(key, v)
            for i in range(n):
                for j in range(n):
                    q = [ids[i, j], ids[i + 1, j], ids[i + 1, j + 1], ids[i, j + 1]]
                    faces.append(q if sgn > 0 else q[::-1])
    v = np.array(verts, float)
    v /= np.linalg.norm(v, axis=1)[:, None]
    return v, faces


def head_mesh(n=48):
    """The head's surface as vertices (head frame) and quads."""
    dirs, faces = _quad_sphere(n)
    o = np.array([0.006, 0.0, -0.004])
    lo = np.zeros(len(dirs))
    hi = np.full(len(dirs), 0.09)
    for _ in range(40):
        mid = 0.5 * (lo + hi)
        inside = head_sdf(o + dirs * mid[:, None]) < 0
        lo = np.where(inside, mid, lo)
        hi = np.where(inside, hi, mid)
    return o + dirs * lo[:, None], faces


def ear_mesh(s, n=14):
    """One ear: a thin curved shell, open towards the front, its base sunk in the skull."""
    base = np.array([-0.006, 0.0205 * s, 0.024])
    up = np.array([0.0, 0.42 * s, 1.0]) + np.array([-0.12, 0, 0])
    up /= np.linalg.norm(up)
    face = np.array([1.0, 0.28 * s, 0.0])
    face -= up * (face @ up)
    face /= np.linalg.norm(face)
    across = np.cross(up, face)
    h, w, cup = 0.033, 0.0155, 0.0075
    verts = []
    for i in range(n + 1):
        v = -0.25 + 1.25 * i / n
        vv = max(v, 0.0)
        half = w * (1 - vv) ** 0.85 * (1 + 0.15 * math.sin(math.pi * min(vv, 1)))
        for j in range(n + 1):
            u = -1 + 2 * j / n
            depth = cup * (1 - u * u) * (1 - vv) ** 0.7
            # the outer edge of the ear is fuller than the inner
            bulge = 0.0015 * (1 - u * u) * s * u
            verts.append(base + up * h * v + across * half * u - face * depth + face * bulge)
    faces = []
    for i in range(n):
        for j in range(n):
            a = i * (n + 1) + j
            faces.append([a, a + 1, a + n + 2, a + n + 1])
    return np.array(verts), faces, face


def _mesh_arrays(me):
    co = np.empty(len(me.vertices) * 3)
    me.vertices.foreach_get('co', co)
    faces = [list(p.vertices) for p in me.polygons]
    return co.reshape(-1, 3), faces


def _solid_shell(verts, faces, thickness):
    """A one-sided sheet made a closed shell: a back sheet behind it and the rims joined."""
    me = bpy.data.meshes.new('sheet')
    me.from_pydata(verts.tolist(), [], faces)
    ob = bpy.data.objects.new('sheet', me)
    bpy.context.scene.collection.objects.link(ob)
    sol = ob.modifiers.new('solid', 'SOLIDIFY')
    sol.thickness = thickness
    sol.offset = 1.0
    sub = ob.modifiers.new('smooth', 'SUBSURF')
    sub.levels = 1
    dg = bpy.context.evaluated_depsgraph_get()
    out = bpy.data.meshes.new_from_object(ob.evaluated_get(dg))
    bpy.data.objects.remove(ob)
    bpy.data.meshes.remove(me)
    v, f = _mesh_arrays(out)
    out.calc_normals_split()
    n = np.empty(len(out.vertices) * 3)
    out.vertices.foreach_get('normal', n)
    bpy.data.meshes.remove(out)
    return v, f, n.reshape(-1, 3)


def _segment_distance(p, a, b):
    ab = b - a
    t = np.clip(((p - a) @ ab) / max(ab @ ab, 1e-12), 0, 1)
    return np.linalg.norm(p - (a + t[:, None] * ab), axis=1)


# which part of the body each bone belongs to, for the coat and the fur
def bone_region(bone):
    n = bone[2:]
    if n.startswith('tail'):
        return 'tail'
    for k in ('shoulder', 'elbow', 'forearm', 'wrist', 'fpaw'):
        if n.startswith(k):
            return 'foreleg'
    for k in ('hip', 'knee', 'calf', 'hock', 'hpaw'):
        if n.startswith(k):
            return 'hindleg'
    return 'body'


PARTS = ('body', 'head', 'ear', 'earin')


class Coat:
    """What a coat paints: colour per point, and the fur's length and density there.

    colour(rest, part, region) -> (n, 3) linear RGB
    length(rest, part, region) -> (n,) metres
    """
    whisker = (0.92, 0.90, 0.86)
    iris = ((0.42, 0.40, 0.06), (0.75, 0.68, 0.16))
    nose = (0.55, 0.26, 0.24)
    inner_ear = (0.62, 0.40, 0.36)


def _finish(self, coat, fur_scale=1.0, children=40, parents=9000):
    bpy.context.view_layer.update()
    body = self._skin()
    bv, bf = _mesh_arrays(body)
    bpy.data.meshes.remove(body)

    # rest positions of the skinned body, by undoing the pose of the nearest bones
    bones = [pb for pb in self.arm.pose.bones if pb.name != 'b.head']
    dist = np.stack([_segment_distance(bv, np.array(pb.head), np.array(pb.tail)) for pb in bones], axis=1)
    near = dist.argmin(axis=1)
    wts = np.exp(-(dist - dist.min(axis=1)[:, None]) / 0.004)
    wts /= wts.sum(axis=1)[:, None]
    rest = np.zeros_like(bv)
    for k, pb in enumerate(bones):
        inv = np.array(self.bone_delta(pb.name).inverted())
        q = bv @ inv[:3, :3].T + inv[:3, 3]
        rest += wts[:, k:k + 1] * q
    region = np.array([bone_region(bones[k].name) for k in near])

    # the head, its ears, and where it sits in this pose
    hm = np.array(self.head_matrix())
    hv, hf = head_mesh()
    ears = []
    for s in (L, R):
        ev, ef, face = ear_mesh(s)
        ev, ef, en = _solid_shell(ev, ef, 0.0016)
        inner = (en @ face) > 0.3
        ears.append((ev, ef, inner))

    verts = [bv]
    rests = [rest]
    faces = [np.array(bf)]
    parts = [np.zeros(len(bv), int)]
    regions = [region]
    off = len(bv)
    for v, f, part in [(hv, hf, None)] + [(e[0], e[1], e[2]) for e in ears]:
        worn = v * HEAD_SCALE + np.array(HEAD_REST)
        verts.append(worn @ hm[:3, :3].T + hm[:3, 3])
        rests.append(v + np.array(HEAD_REST))
        faces.append(np.array(f) + off)
        if part is None:
            parts.append(np.full(len(v), 1))
        else:
            parts.append(np.where(part, 3, 2))
        regions.append(np.array(['head'] * len(v)))
        off += len(v)
    V = np.concatenate(verts)
    REST = np.concatenate(rests)
    F = np.concatenate(faces)
    PART = np.concatenate(parts)
    REG = np.concatenate(regions)

    me = bpy.data.meshes.new(self.name)
    me.from_pydata(V.tolist(), [], F.tolist())
    me.validate()
    ob = bpy.data.objects.new(self.name, me)
    bpy.context.scene.collection.objects.link(ob)
    for p in me.polygons:
        p.use_smooth = True

    col = np.clip(coat.colour(REST, PART, REG), 0, 1)
    length = coat.length(REST, PART, REG) * fur_scale
    dens = coat.density(REST, PART, REG)

    # fur that would grow out of skin buried inside another part stays there
    bvh = BVHTree.FromPolygons(V.tolist(), F.tolist())
    me.calc_normals_split()
    nrm = np.empty(len(V) * 3)
    me.vertices.foreach_get('normal', nrm)
    nrm = nrm.reshape(-1, 3)
    for i in range(len(V)):
        if dens[i] <= 0:
            continue
        n = Vector(nrm[i])
        hit = bvh.ray_cast(Vector(V[i]) + n * 2e-4, n, 0.06)
        if hit[0] is not None and hit[1].dot(n) > 0:
            dens[i] = 0.0
    # and none grows where the skin is so close to another surface that it would show through
    self.rest, self.part, self.region = REST, PART, REG

    # the coat colour, per face corner, for the skin and for the hair roots
    vc = me.vertex_colors.new(name='coat')
    loop_v = np.empty(len(me.loops), int)
    me.loops.foreach_get('vertex_index', loop_v)
    rgba = np.concatenate([col, np.ones((len(col), 1))], axis=1)[loop_v]
    # byte colours are stored in sRGB
    srgb = np.where(rgba <= 0.0031308, rgba * 12.92, 1.055 * np.power(np.clip(rgba, 0, 1), 1 / 2.4) - 0.055)
    srgb[:, 3] = 1.0
    vc.data.foreach_set('color', srgb.ravel())

    # the fur grows along a map laid from nose to tail and down the legs
    uv = me.uv_layers.new(name='flow')
    u, v = flow_coordinates(REST, REG)
    uvs = np.stack([u, v], axis=1)[loop_v]
    uv.data.foreach_set('uv', uvs.ravel())

    longest = float(length.max())
    for name, w in (('length', length / longest), ('density', dens), ('earin', (PART == 3) * 1.0)):
        g = ob.vertex_groups.new(name=name)
        for val in np.unique(np.round(w, 3)):
            idx = np.nonzero(np.round(w, 3) == val)[0].tolist()
            if val > 0:
                g.add(idx, float(val), 'REPLACE')

    self.obj = ob
    self.longest = longest
    return ob


def flow_coordinates(rest, region):
    """u runs with the lie of the fur: back along the body and tail, down the legs."""
    x, y, z = rest[:, 0], rest[:, 1], rest[:, 2]
    leg = np.isin(region, ('foreleg', 'hindleg'))
    u = np.where(leg, 0.35 - z - 0.25 * x, -x)
    # the head's fur sweeps back from the nose and down the cheeks
    head = region == 'head'
    u = np.where(head, -x + 0.4 * np.abs(y) - 0.2 * (z - HEAD_REST.z), u)
    v = np.arctan2(y, z - 0.19) * 0.05
    v = np.where(head, np.arctan2(y, z - HEAD_REST.z) * 0.03, v)
    return u, v


Cat.finish = _finish


# ------------------------------------------------------------------ materials

def _node(nt, kind, **inputs):
    n = nt.nodes.new(kind)
    for k, v in inputs.items():
        n.inputs[k].default_value = v
    return n


def skin_material():
    """The skin under the fur, in the coat's colour, so gaps between hairs do not show."""
    m = bpy.data.materials.new('skin')
    m.use_nodes = True
    nt = m.node_tree
    bsdf = nt.nodes['Principled BSDF']
    attr = nt.nodes.new('ShaderNodeVertexColor')
    attr.layer_name = 'coat'
    dark = _node(nt, 'ShaderNodeMixRGB', Fac=0.35)
    dark.blend_type = 'MULTIPLY'
    dark.inputs[2].default_value = (0.6, 0.55, 0.5, 1)
    nt.links.new(attr.outputs['Color'], dark.inputs[1])
    nt.links.new(dark.outputs['Color'], bsdf.inputs['Base Color'])
    bsdf.inputs['Roughness'].default_value = 0.6
    bsdf.inputs['Specular'].default_value = 0.3
    bsdf.inputs['Subsurface'].default_value = 0.02
    bsdf.inputs['Subsurface Radius'].default_value = (0.004, 0.002, 0.001)
    nt.links.new(attr.outputs['Color'], bsdf.inputs['Subsurface Color'])
    return m


def fur_material(name='fur', tint=None):
    """Hair whose colour is the coat's at its root, darker and a little warmer in its depths."""
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    nt = m.node_tree
    nt.nodes.remove(nt.nodes['Principled BSDF'])
    hair = nt.nodes.new('ShaderNodeBsdfHairPrincipled')
    hair.parametrization = 'COLOR'
    hair.inputs['Roughness'].default_value = 0.32
    hair.inputs['Radial Roughness'].default_value = 0.55
    hair.inputs['Coat'].default_value = 0.12
    hair.inputs['IOR'].default_value = 1.55
    hair.inputs['Random Roughness'].default_value = 0.15
    if tint is None:
        attr = nt.nodes.new('ShaderNodeVertexColor')
        attr.layer_name = 'coat'
        # hair near the root is seen through the coat and reads darker
        info = nt.nodes.new('ShaderNodeHairInfo')
        ramp = nt.nodes.new('ShaderNodeMapRange')
        ramp.inputs['To Min'].default_value = 0.55
        ramp.inputs['To Max'].default_value = 1.0
        nt.links.new(info.outputs['Intercept'], ramp.inputs['Value'])
        mul = _node(nt, 'ShaderNodeMixRGB', Fac=1.0)
        mul.blend_type = 'MULTIPLY'
        nt.links.new(attr.outputs['Color'], mul.inputs[1])
        nt.links.new(ramp.outputs['Result'], mul.inputs[2])
        # random variation from hair to hair
        rnd = nt.nodes.new('ShaderNodeMapRange')
        rnd.inputs['To Min'].default_value = 0.85
        rnd.inputs['To Max'].default_value = 1.1
        nt.links.new(info.outputs['Random'], rnd.inputs['Value'])
        mul2 = _node(nt, 'ShaderNodeMixRGB', Fac=1.0)
        mul2.blend_type = 'MULTIPLY'
        nt.links.new(mul.outputs['Color'], mul2.inputs[1])
        nt.links.new(rnd.outputs['Result'], mul2.inputs[2])
        nt.links.new(mul2.outputs['Color'], hair.inputs['Color'])
    else:
        hair.inputs['Color'].default_value = tuple(tint) + (1,)
    nt.links.new(hair.outputs[0], nt.nodes['Material Output'].inputs['Surface'])
    return m


def grow_fur(cat, children=40, parents=9000, steps=5):
    ob = cat.obj
    ob.data.materials.append(skin_material())
    ob.data.materials.append(fur_material())
    ob.data.materials.append(fur_material('earhair', tint=(0.85, 0.80, 0.74)))
    mod = ob.modifiers.new('fur', 'PARTICLE_SYSTEM')
    ps = mod.particle_system
    st = ps.settings
    st.type = 'HAIR'
    st.use_advanced_hair = True
    st.count = parents
    st.hair_step = steps
    st.emit_from = 'FACE'
    st.use_emit_random = True
    st.use_even_distribution = True
    st.distribution = 'RAND'
    # the hair leaves the skin at a low angle and lies along the flow map; with
    # these velocities set directly their length is the hair's length in metres
    st.normal_factor = 0.16 * cat.longest
    st.tangent_factor = 0.99 * cat.longest
    st.tangent_phase = 0.0
    st.factor_random = 0.04 * cat.longest
    st.material = 2
    st.child_type = 'INTERPOLATED'
    st.child_nbr = max(1, children // 8)
    st.rendered_child_count = children
    st.child_length = 1.0
    st.clump_factor = 0.35
    st.clump_shape = 0.2
    st.roughness_1 = 0.0006
    st.roughness_1_size = 1.0
    st.roughness_endpoint = 0.0008
    st.roughness_end_shape = 1.0
    st.kink = 'NO'
    st.display_step = 3
    st.render_step = 4
    st.radius_scale = 0.00011
    st.root_radius = 1.0
    st.tip_radius = 0.15
    st.use_close_tip = True
    ps.vertex_group_density = 'density'
    ps.vertex_group_length = 'length'
    ps.seed = 7

    # sparse pale hair standing out of the ear's opening
    mod2 = ob.modifiers.new('earhair', 'PARTICLE_SYSTEM')
    ps2 = mod2.particle_system
    s2 = ps2.settings
    s2.type = 'HAIR'
    s2.count = 500
    s2.hair_step = 4
    s2.emit_from = 'FACE'
    s2.normal_factor = 1.0
    s2.factor_random = 0.0015
    s2.hair_length = 0.011
    s2.material = 3
    s2.child_type = 'SIMPLE'
    s2.rendered_child_count = 6
    s2.child_radius = 0.002
    s2.roughness_1 = 0.001
    s2.radius_scale = 0.00008
    s2.tip_radius = 0.1
    ps2.vertex_group_density = 'earin'
    ps2.seed = 3
    return ps


# ------------------------------------------------------------------ eyes and whiskers

def _head_object(cat, ob):
    """Places an object given in the head's rest frame where the posed head is."""
    ob.matrix_world = (cat.head_matrix() @ Matrix.Translation(HEAD_REST)
                       @ Matrix.Scale(HEAD_SCALE, 4) @ ob.matrix_world)
    return ob


def eye_material(iris_inner, iris_outer, pupil=0.35):
    """Iris and slit pupil painted on the eyeball, seen through a clear cornea.

    pupil: the slit's half-width as a share of the iris radius."""
    m = bpy.data.materials.new('eye')
    m.use_nodes = True
    nt = m.node_tree
    bsdf = nt.nodes['Principled BSDF']
    tc = nt.nodes.new('ShaderNodeTexCoord')
    sep = nt.nodes.new('ShaderNodeSeparateXYZ')
    nt.links.new(tc.outputs['Object'], sep.inputs[0])
    # object space: z is the gaze, x across and y up, in units of the eye's radius
    # r: distance from the axis; the pupil is a vertical slit
    mx = nt.nodes.new('ShaderNodeMath'); mx.operation = 'DIVIDE'
    nt.links.new(sep.outputs['X'], mx.inputs[0]); mx.inputs[1].default_value = EYE_R * pupil
    my = nt.nodes.new('ShaderNodeMath'); my.operation = 'DIVIDE'
    nt.links.new(sep.outputs['Y'], my.inputs[0]); my.inputs[1].default_value = EYE_R * 0.8
    comb = nt.nodes.new('ShaderNodeCombineXYZ')
    nt.links.new(mx.outputs[0], comb.inputs[0]); nt.links.new(my.outputs[0], comb.inputs[1])
    plen = nt.nodes.new('ShaderNodeVectorMath'); plen.operation = 'LENGTH'
    nt.links.new(comb.outputs[0], plen.inputs[0])
    pup = nt.nodes.new('ShaderNodeMapRange')
    pup.inputs['From Min'].default_value = 0.92
    pup.inputs['From Max'].default_value = 1.05
    nt.links.new(plen.outputs['Value'], pup.inputs['Value'])
    # iris: radial fibres from the pupil out to a dark limbal ring
    rad = nt.nodes.new('ShaderNodeCombineXYZ')
    nt.links.new(sep.outputs['X'], rad.inputs[0]); nt.links.new(sep.outputs['Y'], rad.inputs[1])
    rlen = nt.nodes.new('ShaderNodeVectorMath'); rlen.operation = 'LENGTH'
    nt.links.new(rad.outputs[0], rlen.inputs[0])
    rn = nt.nodes.new('ShaderNodeMath'); rn.operation = 'DIVIDE'
    nt.links.new(rlen.outputs['Value'], rn.inputs[0]); rn.inputs[1].default_value = EYE_R * 0.86
    ramp = nt.nodes.new('ShaderNodeValToRGB')
    cr = ramp.color_ramp
    cr.elements[0].position = 0.0
    cr.elements[0].color = tuple(iris_inner) + (1,)
    cr.elements[1].position = 0.82
    cr.elements[1].color = tuple(iris_outer) + (1,)
    e = cr.elements.new(0.97)
    e.color = (0.05, 0.04, 0.02, 1)
    nt.links.new(rn.outputs[0], ramp.inputs['Fac'])
    fib = nt.nodes.new('ShaderNodeTexNoise')
    fib.inputs['Scale'].default_value = 900.0
    fib.inputs['Detail'].default_value = 4.0
    # stretch the noise along the radius so it reads as fibres
    nt.links.new(tc.outputs['Object'], fib.inputs['Vector'])
    fibmix = _node(nt, 'ShaderNodeMixRGB', Fac=0.35)
    fibmix.blend_type = 'MULTIPLY'
    nt.links.new(ramp.outputs['Color'], fibmix.inputs[1])
    nt.links.new(fib.outputs['Color'], fibmix.inputs[2])
    black = _node(nt, 'ShaderNodeMixRGB')
    black.inputs[1].default_value = (0.004, 0.004, 0.004, 1)
    nt.links.new(pup.outputs['Result'], black.inputs['Fac'])
    nt.links.new(fibmix.outputs['Color'], black.inputs[2])
    nt.links.new(black.outputs['Color'], bsdf.inputs['Base Color'])
    bsdf.inputs['Roughness'].default_value = 0.5
    bsdf.inputs['Specular'].default_value = 0.1
    return m


def cornea_material():
    """A clear, wet cornea: it reflects the light as a catchlight and lets shadows through."""
    m = bpy.data.materials.new('cornea')
    m.use_nodes = True
    nt = m.node_tree
    nt.nodes.remove(nt.nodes['Principled BSDF'])
    tr = nt.nodes.new('ShaderNodeBsdfTransparent')
    gl = nt.nodes.new('ShaderNodeBsdfGlossy')
    gl.inputs['Roughness'].default_value = 0.02
    fr = _node(nt, 'ShaderNodeFresnel', IOR=1.45)
    mix = nt.nodes.new('ShaderNodeMixShader')
    # a floor under the fresnel term, so the eye keeps its shine face on
    add = nt.nodes.new('ShaderNodeMath'); add.operation = 'ADD'
    nt.links.new(fr.outputs[0], add.inputs[0]); add.inputs[1].default_value = 0.05
    nt.links.new(add.outputs[0], mix.inputs['Fac'])
    nt.links.new(tr.outputs[0], mix.inputs[1])
    nt.links.new(gl.outputs[0], mix.inputs[2])
    nt.links.new(mix.outputs[0], nt.nodes['Material Output'].inputs['Surface'])
    return m


def add_eyes(cat, coat):
    out = []
    em = eye_material(*coat.iris, pupil=getattr(coat, 'pupil', 0.35))
    cm = cornea_material()
    for s in (L, R):
        c, g = _eye_frame(s)
        rot = Vector((0, 0, 1)).rotation_difference(Vector(g)).to_matrix().to_4x4()
        for name, r, mat, scale in (('eye', EYE_R, em, (1, 1, 1)), ('cornea', EYE_R * 1.03, cm, (1, 1, 1.06))):
            me = bpy.data.meshes.new(name)
            import bmesh
            bm = bmesh.new()
            bmesh.ops.create_uvsphere(bm, u_segments=48, v_segments=32, radius=r)
            bm.to_mesh(me)
            bm.free()
            for p in me.polygons:
                p.use_smooth = True
            ob = bpy.data.objects.new(name, me)
            bpy.context.scene.collection.objects.link(ob)
            me.materials.append(mat)
            ob.matrix_world = Matrix.Translation(Vector(c)) @ rot @ Matrix.Diagonal(Vector(scale + (1,)))
            _head_object(cat, ob)
            out.append(ob)
    return out


def add_whiskers(cat, coat, seed=11):
    """Whiskers from the whisker pads in four rows, and a few over each eye."""
    rng = np.random.default_rng(seed)
    m = bpy.data.materials.new('whisker')
    m.use_nodes = True
    b = m.node_tree.nodes['Principled BSDF']
    b.inputs['Base Color'].default_value = tuple(coat.whisker) + (1,)
    b.inputs['Roughness'].default_value = 0.3
    b.inputs['Transmission'].default_value = 0.3
    cu = bpy.data.curves.new('whiskers', 'CURVE')
    cu.dimensions = '3D'
    cu.bevel_depth = 0.00032
    cu.bevel_resolution = 2
    cu.use_fill_caps = True
    roots = []
    for s in (L, R):
        for row in range(4):
            for k in range(3 + (row < 3)):
                root = np.array([0.043 - 0.0035 * k, (0.0085 + 0.0035 * k + 0.0006 * row) * s,
                                 -0.0085 - 0.0030 * row - 0.0004 * k])
                out = np.array([0.55 - 0.1 * k, 1.0 * s, 0.18 - 0.17 * row]) + rng.normal(0, 0.06, 3)
                roots.append((root, out / np.linalg.norm(out), 0.052 + 0.012 * (2 - abs(row - 1.2)) + rng.normal(0, 0.004), 1.0))
        for k in range(3):
            root = np.array([0.027 - 0.004 * k, (0.013 + 0.003 * k) * s, 0.019 - 0.001 * k])
            out = np.array([0.45, 0.55 * s, 0.9]) + rng.normal(0, 0.08, 3)
            roots.append((root, out / np.linalg.norm(out), 0.030 + rng.normal(0, 0.003), 0.7))
    for root, d, length, thick in roots:
        sp = cu.splines.new('POLY')
        n = 8
        sp.points.add(n - 1)
        # stiff near the root, bending down and a little back under their weight
        for i in range(n):
            t = i / (n - 1)
            p = root + d * length * t + np.array([-0.15, 0, -0.35]) * length * t * t * 0.5
            sp.points[i].co = (p[0], p[1], p[2], 1)
            sp.points[i].radius = thick * (1 - 0.85 * t)
    ob = bpy.data.objects.new('whiskers', cu)
    bpy.context.scene.collection.objects.link(ob)
    cu.materials.append(m)
    _head_object(cat, ob)
    return ob


def _eye_position(self, s):
    """Where the eye on side s is in the current pose (for focusing the lens)."""
    c, g = _eye_frame(s)
    return self.head_matrix() @ (Vector(c) * HEAD_SCALE + HEAD_REST + Vector(g) * EYE_R * HEAD_SCALE)


Cat.eye_position = _eye_position


def dress(cat, coat, fur=1.0):
    """Everything a posed cat wears, in the order each needs the last: the
    coat painted on the skin, the fur (none at fur 0, for quick previews),
    the eyes and the whiskers."""
    cat.finish(coat)
    if fur > 0:
        grow_fur(cat, children=int(round(40 * fur)), parents=9000)
    add_eyes(cat, coat)
    add_whiskers(cat, coat)
