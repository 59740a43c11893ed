# SPDX-License-Identifier: MIT

"""A small ray-marching renderer for the photographic pictures.

Each cat is built over its skeleton: skull, neck, shoulder, elbow, wrist,
spine, hip, knee, hock and tail are round cones and ellipsoids blended into
one smooth body (signed distance fields), so that a leg bends where its
joints are and a paw stays joined to it.  The scene is lit by one sun and a
sky: soft shadows, contact shadows (ambient occlusion) on the ground and on
the cats, a bounce from the ground.  A fur pass then lays short hairs along
each cat's hair flow, coloured from the lit picture, and lets them break the
outline.  The background is blurred by its distance from the plane of focus,
at the size the picture is rendered, so the 1x and 2x forms show the same
depth of field.

Everything is numpy on arrays of points (N x 3); nothing here is specific to
one picture.  The picture scripts next to this file build a scene and call
render(), then write_svg() to put the result under the vector lettering.
"""
import base64
import struct
import zlib

import numpy as np

# ---------------------------------------------------------------- helpers


def norm(v):
    v = np.asarray(v, dtype=np.float64)
    return v / np.linalg.norm(v, axis=-1, keepdims=True).clip(1e-9)


def smoothstep(a, b, x):
    t = np.clip((x - a) / (b - a), 0.0, 1.0)
    return t * t * (3 - 2 * t)


def mix(a, b, t):
    t = np.asarray(t, dtype=np.float64)
    if t.ndim >= 1 and (np.ndim(a) >= 1 or np.ndim(b) >= 1) and t.shape[-1:] != (3,):
        t = t[..., None]
    return a * (1 - t) + b * t


def rgb(h):
    h = h.lstrip('#')
    return np.array([int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)]) ** 2.2


def frame(forward, up):
    """Rotation whose columns are right, up, forward (an orthonormal frame)."""
    f = norm(forward)
    r = norm(np.cross(up, f))
    u = np.cross(f, r)
    return np.stack([r, u, f], axis=1)


# ---------------------------------------------------------------- noise

_PERM = np.random.RandomState(7).permutation(256)
_PERM = np.concatenate([_PERM, _PERM])
_RAND = np.random.RandomState(11).rand(256)


def _hash3(ix, iy, iz):
    return _RAND[_PERM[(_PERM[(_PERM[ix & 255] + iy) & 255] + iz) & 255]]


def vnoise(p):
    """Smooth value noise in [0, 1] at points p (N x 3)."""
    p = np.asarray(p)
    i = np.floor(p).astype(np.int64)
    f = p - i
    u = f * f * (3 - 2 * f)
    x, y, z = i[:, 0], i[:, 1], i[:, 2]
    out = 0.0
    for dx in (0, 1):
        wx = u[:, 0] if dx else 1 - u[:, 0]
        for dy in (0, 1):
            wy = u[:, 1] if dy else 1 - u[:, 1]
            for dz in (0, 1):
                wz = u[:, 2] if dz else 1 - u[:, 2]
                out = out + wx * wy * wz * _hash3(x + dx, y + dy, z + dz)
    return out


def fbm(p, octaves=4, lac=2.03, gain=0.5):
    p = np.asarray(p, dtype=np.float64)
    total = 0.0
    amp = 0.5
    norm_ = 0.0
    for o in range(octaves):
        total = total + amp * vnoise(p + o * 17.31)
        norm_ += amp
        p = p * lac
        amp *= gain
    return total / norm_


def noise2(x, y, scale, seed=0, octaves=4):
    """fBm over a 2-D image grid."""
    pts = np.stack([x.ravel() / scale, y.ravel() / scale, np.full(x.size, seed * 3.7)], 1)
    return fbm(pts, octaves).reshape(x.shape)


# ---------------------------------------------------------------- shapes


class Ellipsoid:
    def __init__(self, c, radii, forward=(0, 0, 1), up=(0, 1, 0), part='body', flow=None):
        self.c = np.array(c, float)
        self.r = np.array(radii, float)  # along right, up, forward
        self.R = frame(forward, up)
        self.part = part
        self.flow = None if flow is None else norm(flow)
        self.lo = self.c - self.r.max()
        self.hi = self.c + self.r.max()

    def sdf(self, p):
        q = (p - self.c) @ self.R / self.r
        k0 = np.linalg.norm(q, axis=1)
        k1 = np.linalg.norm(q / self.r, axis=1)
        return k0 * (k0 - 1.0) / np.maximum(k1, 1e-9)

    def flow_at(self, p):
        if self.flow is not None:
            return np.broadcast_to(self.flow, p.shape)
        return np.broadcast_to(self.R[:, 2], p.shape)


class Cone:
    """Round cone from a (radius ra) to b (radius rb): a limb bone with its flesh."""

    def __init__(self, a, b, ra, rb, part='body', flow=None, squash=1.0, up=(0, 1, 0)):
        self.a = np.array(a, float)
        self.b = np.array(b, float)
        self.ra, self.rb = float(ra), float(rb)
        self.part = part
        self.flow = norm(self.b - self.a) if flow is None else norm(flow)
        self.squash = squash  # < 1 flattens the section along 'up'
        ax = norm(self.b - self.a)
        upv = np.array(up, float)
        if abs(np.dot(upv, ax)) > 0.95:
            upv = np.array([1.0, 0, 0])
        self.R = frame(ax, upv)
        m = max(ra, rb)
        self.lo = np.minimum(self.a, self.b) - m
        self.hi = np.maximum(self.a, self.b) + m

    def sdf(self, p):
        q = p - self.a
        if self.squash != 1.0:
            loc = q @ self.R
            loc[:, 1] /= self.squash
            q = loc @ self.R.T
        ba = self.b - self.a
        l2 = ba @ ba
        rr = self.ra - self.rb
        a2 = l2 - rr * rr
        il2 = 1.0 / l2
        y = q @ ba
        z = y - l2
        x = q * l2 - y[:, None] * ba
        x2 = np.einsum('ij,ij->i', x, x)
        y2 = y * y * l2
        z2 = z * z * l2
        k = np.sign(rr) * rr * rr * x2
        d = np.where(np.sign(z) * a2 * z2 > k, np.sqrt(x2 + z2) * il2 - self.rb,
                     np.where(np.sign(y) * a2 * y2 < k, np.sqrt(x2 + y2) * il2 - self.ra,
                              (np.sqrt(x2 * a2 * il2) + y * rr) * il2 - self.ra))
        if self.squash != 1.0:
            d = d * (0.5 + 0.5 * self.squash)
        return d

    def flow_at(self, p):
        return np.broadcast_to(self.flow, p.shape)


def smin(a, b, k):
    if k <= 0:
        return np.minimum(a, b)
    h = np.maximum(k - np.abs(a - b), 0.0) / k
    return np.minimum(a, b) - h * h * k * 0.25


class Cat:
    """A cat: its shapes (with the blend radius each joins the body with),
    its coat (albedo at points), its fur length and its hair flow."""

    def __init__(self, name):
        self.name = name
        self.shapes = []   # (shape, k)
        self.cuts = []     # shapes subtracted (e.g. the closed eye's lid crease)
        self.coat = None   # function(points, part_index_array, cat) -> albedo (N x 3)
        self.fur = 1.0     # hair length in world units
        self.fuzz = 0.6    # outline displacement by noise, in world units
        self.sheen = 0.25
        self.sink = 0.0    # how far the whole cat settles into the ground under its weight
        self.fur_parts = {'muzzle': 0.45, 'chin': 0.5, 'cheeks': 0.7, 'skull': 0.6, 'ear': 0.4,
                          'forepaw': 0.5, 'hindfoot': 0.5}  # shorter hair on the face and paws

    def add(self, shape, k=3.0):
        self.shapes.append((shape, k))
        return shape

    def bounds(self):
        lo = np.min([s.lo for s, _ in self.shapes], axis=0) - 4 - [0, self.sink, 0]
        hi = np.max([s.hi for s, _ in self.shapes], axis=0) + 4 - [0, self.sink, 0]
        return lo, hi

    def sdf(self, p, with_part=False):
        if self.sink:
            p = p + np.array([0.0, self.sink, 0.0])
        d = None
        part = None
        best = None
        for i, (s, k) in enumerate(self.shapes):
            di = s.sdf(p)
            if d is None:
                d = di
                best = di.copy()
                part = np.zeros(len(p), int)
            else:
                d = smin(d, di, k)
                if with_part:
                    closer = di < best
                    best = np.where(closer, di, best)
                    part = np.where(closer, i, part)
        if self.fuzz:
            d = d - self.fuzz * (fbm(p * 0.55, 2) - 0.5)
        if with_part:
            return d, part
        return d

    def flow(self, p, part):
        out = np.zeros_like(p)
        for i, (s, _) in enumerate(self.shapes):
            m = part == i
            if m.any():
                out[m] = s.flow_at(p[m])
        return out


# ---------------------------------------------------------------- scene


class Scene:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.cats = []
        self.sun_dir = norm([-0.5, 0.8, 0.3])   # towards the sun
        self.sun = np.array([1.0, 0.93, 0.82]) * 2.4
        self.sky = np.array([0.55, 0.62, 0.75]) * 0.55
        self.ground_col = None   # function(points) -> albedo for the ground plane y=0
        self.backdrop = None     # function(dirs, origin) -> (colour, depth) behind/outside the ground
        self.focus = 100.0
        self.aperture = 0.0      # blur (pixels of the rendered size) per unit of depth off focus
        self.max_blur = 12.0
        self.exposure = 1.0
        self.shadow_soft = 10.0
        self.ground_ao = 1.0
        self.bounce = np.array([0.9, 0.75, 0.55]) * 0.5  # light thrown back up by the ground
        self.march_exact = 2.0
        self.ground_normal = None  # function(points) -> normals, for a ground that is not flat (a sheet's folds)

    def camera(self, pos, target, fov_deg, up=(0, 1, 0)):
        self.cam = np.array(pos, float)
        self.cam_R = frame(np.array(target, float) - self.cam, up)
        self.fov = np.radians(fov_deg)

    def rays(self):
        w, h = self.w, self.h
        tan = np.tan(self.fov / 2)
        xs = (np.arange(w) + 0.5) / w * 2 - 1
        ys = 1 - (np.arange(h) + 0.5) / h * 2
        X, Y = np.meshgrid(xs * tan, ys * tan * h / w)
        d = np.stack([-X, Y, np.ones_like(X)], -1).reshape(-1, 3)  # frame right is -x on screen
        d = d @ self.cam_R.T
        return norm(d)

    def project(self, p):
        """World points -> pixel coordinates."""
        q = (p - self.cam) @ self.cam_R
        tan = np.tan(self.fov / 2)
        sx = -q[:, 0] / q[:, 2] / tan
        sy = q[:, 1] / q[:, 2] / (tan * self.h / self.w)
        return (sx + 1) / 2 * self.w - 0.5, (1 - sy) / 2 * self.h - 0.5

    def scene_sdf(self, p, exact=2.0):
        """Distance to the nearest cat and which cat; within `exact` of a
        cat's bounding box the true distance, beyond it a lower bound."""
        d = np.full(len(p), 1e9)
        idx = np.full(len(p), -1)
        for ci, c in enumerate(self.cats):
            lo, hi = c._bounds
            box = np.maximum(np.maximum(lo - p, p - hi), 0)
            bd = np.linalg.norm(box, axis=1)
            near = bd < exact
            dc = bd + 1.0
            if near.any():
                dc[near] = c.sdf(p[near])
            closer = dc < d
            d = np.where(closer, dc, d)
            idx = np.where(closer, ci, idx)
        return d, idx

    def march(self, o, dirs, tmax, steps=160, eps=0.015):
        n = len(dirs)
        t = np.zeros(n)
        hit = np.zeros(n, bool)
        alive = np.arange(n)
        oo = np.broadcast_to(o, dirs.shape) if np.ndim(o) == 1 else o
        # start every ray at the cats' bounding boxes
        for _ in range(steps):
            if len(alive) == 0:
                break
            p = oo[alive] + dirs[alive] * t[alive, None]
            d, _ = self.scene_sdf(p, exact=self.march_exact)
            t[alive] += d * 0.9
            done_hit = d < eps * (1 + t[alive] * 0.002)
            hit[alive[done_hit]] = True
            gone = t[alive] > tmax[alive]
            alive = alive[~(done_hit | gone)]
        return t, hit

    def normal(self, p):
        e = 0.05
        k = np.array([[1, -1, -1], [-1, -1, 1], [-1, 1, -1], [1, 1, 1]], float)
        n = np.zeros_like(p)
        for v in k:
            d, _ = self.scene_sdf(p + v * e)
            n += v * d[:, None]
        return norm(n)

    def soft_shadow(self, p, ldir, tmax=120.0, steps=48):
        res = np.ones(len(p))
        t = np.full(len(p), 0.3)
        alive = np.arange(len(p))
        for _ in range(steps):
            if len(alive) == 0:
                break
            q = p[alive] + ldir * t[alive, None]
            d, _ = self.scene_sdf(q, exact=30.0)
            res[alive] = np.minimum(res[alive], self.shadow_soft * d / t[alive])
            t[alive] += np.clip(d, 0.15, 6.0)
            keep = (res[alive] > 0.001) & (t[alive] < tmax)
            alive = alive[keep]
        return smoothstep(0, 1, np.clip(res, 0, 1))

    def ao(self, p, n, scale=1.0, samples=5):
        occ = np.zeros(len(p))
        w = 1.0
        total = 0.0
        for i in range(1, samples + 1):
            h = scale * 1.6 * i
            d, _ = self.scene_sdf(p + n * h, exact=h + 4.0)
            occ += w * np.clip((h - d) / h, 0, 1)
            total += w
            w *= 0.6
        # an open half-space sees the sky; a point pressed against a body
        # sees about half of it
        return np.clip(1 - occ / total * 0.75, 0, 1)

    # ---------------------------------------------------------- render

    def render(self, fur=True, seed=1):
        w, h = self.w, self.h
        for c in self.cats:
            c._bounds = c.bounds()
        dirs = self.rays()
        n = len(dirs)
        o = self.cam
        # the ground plane y = 0
        with np.errstate(divide='ignore'):
            tg = np.where(dirs[:, 1] < -1e-6, -o[1] / dirs[:, 1], np.inf)
        back_col, back_depth = self.backdrop(dirs, o)
        tmax = np.minimum(tg, back_depth)
        # only rays that pass near a cat are marched
        cand = np.zeros(n, bool)
        for c in self.cats:
            lo, hi = c._bounds
            inv = 1.0 / np.where(np.abs(dirs) < 1e-9, 1e-9, dirs)
            t1 = (lo - o) * inv
            t2 = (hi - o) * inv
            tn = np.max(np.minimum(t1, t2), 1)
            tf = np.min(np.maximum(t1, t2), 1)
            cand |= (tf > np.maximum(tn, 0))
        ci = np.nonzero(cand)[0]
        t = np.full(n, np.inf)
        hit = np.zeros(n, bool)
        tc, hc = self.march(o, dirs[ci], tmax[ci])
        t[ci[hc]] = tc[hc]
        hit[ci[hc]] = True

        colour = np.zeros((n, 3))
        depth = np.full(n, 1e4)
        catmask = np.zeros(n)
        flow2 = np.zeros((n, 2))
        catid = np.full(n, -1)
        furf = np.ones(n)

        # background (wall, sky, whatever the picture puts there)
        bg = ~hit & ~np.isfinite(np.where(tg <= back_depth, tg, np.inf))
        colour[bg] = back_col[bg]
        depth[bg] = back_depth[bg]

        # ground
        gm = ~hit & np.isfinite(tg) & (tg <= back_depth)
        gi = np.nonzero(gm)[0]
        if len(gi):
            p = o + dirs[gi] * tg[gi, None]
            alb = self.ground_col(p)
            up = np.array([0, 1.0, 0])
            sh = np.ones(len(gi))
            occ = np.ones(len(gi))
            # shadows and contact darkening only where a cat is near
            near = np.zeros(len(gi), bool)
            for c in self.cats:
                lo, hi = c._bounds
                m = 60.0
                near |= np.all((p > lo - m) & (p < hi + m), axis=1)
            nz = np.nonzero(near)[0]
            if len(nz):
                sh[nz] = self.soft_shadow(p[nz] + up * 0.05, self.sun_dir)
                occ[nz] = self.ao(p[nz], np.broadcast_to(up, p[nz].shape), scale=2.2) ** self.ground_ao
            if self.ground_normal is not None:
                gn = self.ground_normal(p)
                lam = np.clip(gn @ self.sun_dir, 0, 1)
                skyl = (0.75 + 0.25 * gn[:, 1])
            else:
                lam = max(self.sun_dir[1], 0)
                skyl = 1.0
            light = self.sun * (lam * sh)[:, None] + self.sky * (occ * skyl)[:, None]
            colour[gi] = alb * light * occ[:, None] ** 0.5
            depth[gi] = tg[gi]

        # cats
        hi_ = np.nonzero(hit)[0]
        if len(hi_):
            p = o + dirs[hi_] * t[hi_, None]
            nrm = self.normal(p)
            _, cid = self.scene_sdf(p)
            alb = np.zeros((len(hi_), 3))
            fl = np.zeros((len(hi_), 3))
            for k, c in enumerate(self.cats):
                m = cid == k
                if not m.any():
                    continue
                _, part = c.sdf(p[m], with_part=True)
                nm = [s.part for s, _ in c.shapes]
                fpart = np.array([c.fur_parts.get(x, 1.0) for x in nm])[part]
                furf[hi_[np.nonzero(m)[0]]] = fpart
                pc = p[m] + np.array([0.0, c.sink, 0.0])
                alb[m] = c.coat(pc, part, c, nrm[m])
                fl[m] = c.flow(pc, part)
            sh = self.soft_shadow(p + nrm * 0.2, self.sun_dir)
            occ = self.ao(p, nrm, scale=1.0)
            ndl = nrm @ self.sun_dir
            wrap = np.clip((ndl + 0.35) / 1.35, 0, 1)  # fur scatters light past the terminator
            skyl = 0.6 + 0.4 * nrm[:, 1]
            bounce = np.clip(-nrm[:, 1], 0, 1) * 0.35
            vdir = -dirs[hi_]
            rim = (1 - np.clip(np.einsum('ij,ij->i', nrm, vdir), 0, 1)) ** 3
            # light that bounces between the fur and the ground never lets a
            # crevice go quite black
            occ = 0.3 + 0.7 * occ
            light = (self.sun * (wrap * sh)[:, None]
                     + self.sky * (skyl * occ)[:, None]
                     + self.bounce * (bounce * occ * 1.2 + 0.12)[:, None])
            col = alb * light
            col += (rim * sh * 0.08)[:, None] * self.sun * alb ** 0.5
            colour[hi_] = col
            depth[hi_] = t[hi_]
            catmask[hi_] = 1
            catid[hi_] = cid
            # hair flow on screen: the surface tangent along the flow, projected
            fl = fl - nrm * np.einsum('ij,ij->i', fl, nrm)[:, None]
            a = p
            b = p + norm(fl) * 1.0
            ax, ay = self.project(a)
            bx, by = self.project(b)
            f2 = np.stack([bx - ax, by - ay], 1)
            flow2[hi_] = f2 / np.linalg.norm(f2, axis=1, keepdims=True).clip(1e-6)

        img = colour.reshape(h, w, 3)
        depth = depth.reshape(h, w)
        catmask = catmask.reshape(h, w)
        flow2 = flow2.reshape(h, w, 2)
        self.depth = depth
        self.catmask = catmask
        self.catid = catid.reshape(h, w)
        self.furf = furf.reshape(h, w)
        # the background goes out of focus first, from the picture without
        # fur, so no hair bleeds into its blur as a halo; the hair is then
        # laid over it, the hairs beyond the outline sharp over the blur
        bg = self.depth_of_field(img, depth)
        if fur:
            furred, cover = self.fur_pass(img, catmask, flow2, seed)
            inside = catmask[..., None] > 0
            strands = furred - img * (1 - cover[..., None])
            img = np.where(inside, furred, bg * (1 - cover[..., None]) + strands)
        else:
            img = bg
        self.linear = img
        return img

    def depth_of_field(self, img, depth):
        if self.aperture <= 0:
            return img
        coc = np.clip(np.abs(depth - self.focus) * self.aperture, 0, self.max_blur)
        levels = [0, 1, 2, 3.5, 5.5, 8, 12, 18]
        levels = [l for l in levels if l <= self.max_blur + 1e-6] + ([self.max_blur] if self.max_blur not in levels else [])
        levels = sorted(set(levels))
        # in-focus pixels (the cats) must not bleed into the blurred background:
        # blur the background with the cats masked out and normalised
        bgw = (coc > 0.5).astype(float)
        stack = []
        for s in levels:
            if s == 0:
                stack.append(img)
            else:
                num = gauss(img * bgw[..., None], s)
                den = gauss(bgw, s)[..., None]
                blurred = num / np.maximum(den, 1e-4)
                stack.append(np.where(den > 1e-3, blurred, img))
        out = np.zeros_like(img)
        for i in range(len(levels) - 1):
            a, b = levels[i], levels[i + 1]
            m = (coc >= a) & (coc <= b)
            t = ((coc - a) / (b - a))[..., None]
            out = np.where(m[..., None], stack[i] * (1 - t) + stack[i + 1] * t, out)
        out = np.where((coc >= levels[-1])[..., None], stack[-1], out)
        return out

    def fur_pass(self, img, mask, flow2, seed):
        """Fur: the lit picture is streaked along the hair flow (a line
        integral of noise, so the coat shows its locks), then short hairs
        are laid over it in batches, each darker at the root and lighter at
        the tip; near the outline they lean outwards and break it."""
        h, w = mask.shape
        rng = np.random.RandomState(seed)
        ys, xs = np.nonzero(mask > 0)
        if len(xs) == 0:
            return img, np.zeros((h, w))
        cid = self.catid[ys, xs]
        furlen = np.array([c.fur for c in self.cats])[cid] * self.furf[ys, xs]
        # streaks along the flow
        noise = rng.rand(h, w)
        f = flow2[ys, xs]
        acc = np.zeros(len(xs))
        for sign in (1, -1):
            px = xs.astype(float)
            py = ys.astype(float)
            for k in range(8):
                ix = np.clip(np.round(px).astype(int), 0, w - 1)
                iy = np.clip(np.round(py).astype(int), 0, h - 1)
                acc += noise[iy, ix]
                fl = flow2[iy, ix]
                fl = np.where((mask[iy, ix] > 0)[:, None], fl, f)
                step = furlen / 8.0 * 1.4
                px = px + sign * fl[:, 0] * step
                py = py + sign * fl[:, 1] * step
        lic = acc / 16.0
        lic = (lic - lic.mean()) / (lic.std() + 1e-6)
        streak = np.clip(1.0 + 0.11 * lic, 0.7, 1.3)
        img = img.copy()
        img[ys, xs] *= streak[:, None]

        # the outline's outward direction on screen
        soft = gauss(mask, 1.5 * w / 560)
        gy, gx = np.gradient(soft)
        gl = np.hypot(gx, gy) + 1e-6
        outx, outy = -gx / gl, -gy / gl
        edge = np.clip(np.hypot(gx, gy) * 6 * 560 / w, 0, 1)

        dens = 1.6
        m = int(len(xs) * dens)
        pick = rng.randint(0, len(xs), m)
        x0 = xs[pick] + rng.rand(m) - 0.5
        y0 = ys[pick] + rng.rand(m) - 0.5
        fl = flow2[ys[pick], xs[pick]]
        e = edge[ys[pick], xs[pick]]
        ox, oy = outx[ys[pick], xs[pick]], outy[ys[pick], xs[pick]]
        # at the outline the hair leans out of the body
        dx = fl[:, 0] * (1 - 0.4 * e) + ox * 0.45 * e
        dy = fl[:, 1] * (1 - 0.4 * e) + oy * 0.45 * e
        ang = rng.normal(0, 0.22, m)
        ca, sa = np.cos(ang), np.sin(ang)
        fx = dx * ca - dy * sa
        fy = dx * sa + dy * ca
        fn = np.hypot(fx, fy) + 1e-6
        fx, fy = fx / fn, fy / fn
        length = furlen[pick] * (0.6 + 0.8 * rng.rand(m)) * (1 + 0.2 * e)
        base = img[ys[pick], xs[pick]]
        bright = np.exp(rng.normal(0, 0.11, m))[:, None]
        rootc = base * bright * 0.85
        tipc = base * bright * 1.15
        steps = 6
        batches = 5
        out = img
        cover = np.zeros((h, w))
        order = rng.permutation(m)
        for bi in range(batches):
            sel = order[bi::batches]
            acc = np.zeros((h * w, 3))
            wacc = np.zeros(h * w)
            for st in range(steps):
                u = st / (steps - 1)
                px = x0[sel] + fx[sel] * length[sel] * u
                py = y0[sel] + fy[sel] * length[sel] * u
                c = rootc[sel] * (1 - u) + tipc[sel] * u
                wgt = (1 - u * 0.5) * 0.9
                ix = np.floor(px).astype(int)
                iy = np.floor(py).astype(int)
                fx_ = px - ix
                fy_ = py - iy
                for ddx, ddy, ww in ((0, 0, (1 - fx_) * (1 - fy_)), (1, 0, fx_ * (1 - fy_)),
                                     (0, 1, (1 - fx_) * fy_), (1, 1, fx_ * fy_)):
                    xx = ix + ddx
                    yy = iy + ddy
                    ok = (xx >= 0) & (xx < w) & (yy >= 0) & (yy < h)
                    idx = yy[ok] * w + xx[ok]
                    wv = (ww * wgt)[ok]
                    wacc += np.bincount(idx, wv, h * w)
                    for ch in range(3):
                        acc[:, ch] += np.bincount(idx, wv * c[ok, ch], h * w)
            wacc = wacc.reshape(h, w)
            avg = acc.reshape(h, w, 3) / np.maximum(wacc, 1e-6)[..., None]
            a = np.clip(wacc, 0, 1) * 0.8
            out = out * (1 - a[..., None]) + avg * a[..., None]
            cover = 1 - (1 - cover) * (1 - a)
        return out, cover


def draw_lines(sc, img, curves, width, colour, alpha=1.0, tol=1.5, blur=0.0):
    """Thin lines in the world (whiskers, string): each curve a list of
    points, projected, hidden where something nearer covers them, drawn with
    soft edges, out of focus by `blur` pixels."""
    hh, ww, _ = img.shape
    cover = np.zeros((hh, ww))
    for pts in curves:
        pts = np.asarray(pts, float)
        # resample finely so the depth test follows the curve
        seg = np.linalg.norm(np.diff(pts, axis=0), axis=1)
        tt = np.concatenate([[0], np.cumsum(seg)])
        n = max(int(tt[-1] * 6), 2)
        fine = np.stack([np.interp(np.linspace(0, tt[-1], n), tt, pts[:, k]) for k in range(3)], 1)
        sx, sy = sc.project(fine)
        dist = np.linalg.norm(fine - sc.cam, axis=1)
        ix = np.clip(np.round(sx).astype(int), 0, ww - 1)
        iy = np.clip(np.round(sy).astype(int), 0, hh - 1)
        vis = dist <= sc.depth[iy, ix] + tol
        for i in range(len(fine) - 1):
            if not (vis[i] and vis[i + 1]):
                continue
            ax, ay, bx, by = sx[i], sy[i], sx[i + 1], sy[i + 1]
            x0, x1 = int(min(ax, bx) - 3), int(max(ax, bx) + 4)
            y0, y1 = int(min(ay, by) - 3), int(max(ay, by) + 4)
            x0, y0 = max(x0, 0), max(y0, 0)
            x1, y1 = min(x1, ww), min(y1, hh)
            if x1 <= x0 or y1 <= y0:
                continue
            Y, X = np.mgrid[y0:y1, x0:x1]
            vx, vy = bx - ax, by - ay
            L2 = vx * vx + vy * vy + 1e-9
            t = np.clip(((X - ax) * vx + (Y - ay) * vy) / L2, 0, 1)
            d = np.hypot(X - ax - t * vx, Y - ay - t * vy)
            c = np.clip(width / 2 + 0.5 - d, 0, 1) * min(width, 1.0)
            cover[y0:y1, x0:x1] = np.maximum(cover[y0:y1, x0:x1], c)
    if blur:
        cover = gauss(cover, blur)
    a = (cover * alpha)[..., None]
    return img * (1 - a) + np.asarray(colour) * a


def whiskers(cat, count=4, length=7.0, spread=0.35, droop=0.25, seed=0):
    """Whisker curves from both whisker pads of a cat's head."""
    hc, hr, hu, hf = cat.head
    s = getattr(cat, 's', 1.0)
    rng = np.random.RandomState(seed)
    sink = np.array([0.0, cat.sink, 0.0])
    out = []
    for side in (-1, 1):
        for k in range(count):
            root = hc + hf * 4.2 * s - hu * (1.7 + 0.3 * k) * s + hr * side * 1.4 * s
            d = norm(hr * side * 1.0 + hf * 0.25 - hu * (k - 1.2) * spread * 0.5)
            pts = []
            L = length * s * (0.8 + 0.3 * rng.rand())
            for t in np.linspace(0, 1, 6):
                pts.append(root + d * L * t - hu * droop * L * t * t - sink)
            out.append(pts)
    return out


def gauss(img, s):
    """Separable gaussian blur (edges clamped)."""
    if s <= 0:
        return img
    r = int(np.ceil(s * 3))
    x = np.arange(-r, r + 1)
    k = np.exp(-x * x / (2 * s * s))
    k /= k.sum()

    def conv(a, axis):
        pad = [(0, 0)] * a.ndim
        pad[axis] = (r, r)
        ap = np.pad(a, pad, mode='edge')
        out = np.zeros_like(a)
        n = a.shape[axis]
        for i, kv in enumerate(k):
            sl = [slice(None)] * a.ndim
            sl[axis] = slice(i, i + n)
            out += kv * ap[tuple(sl)]
        return out
    return conv(conv(img, 0), 1)


def spine_coords(p, curve):
    """Arc length along a polyline, the distance from it and the nearest point."""
    best = np.full(len(p), 1e9)
    s_best = np.zeros(len(p))
    near = np.zeros_like(p)
    s0 = 0.0
    for a, b in zip(curve[:-1], curve[1:]):
        ab = b - a
        L = np.linalg.norm(ab)
        t = np.clip((p - a) @ ab / (L * L), 0, 1)
        q = a + t[:, None] * ab
        d = np.linalg.norm(p - q, axis=1)
        m = d < best
        best = np.where(m, d, best)
        s_best = np.where(m, s0 + t * L, s_best)
        near[m] = q[m]
        s0 += L
    return s_best, best, near


def add_head(cat, c, hf, up_hint, size=1.0, ears=True, ear_tilt=0.0, ear_size=1.0):
    """Skull, cheeks, muzzle, chin and ears, the face looking along hf."""
    c = np.array(c, float)
    hu = norm(np.cross(hf, np.cross(up_hint, hf)))
    hr = norm(np.cross(hu, hf))
    cat.head = (c, hr, hu, hf)
    s = size
    cat.add(Ellipsoid(c, [5.0 * s, 4.4 * s, 4.6 * s], forward=hf, up=hu, part='skull'), 2.0)
    cat.add(Ellipsoid(c + hf * 1.5 * s - hu * 1.3 * s, [5.4 * s, 3.4 * s, 3.6 * s], forward=hf, up=hu, part='cheeks'), 1.6)
    muz = c + hf * 3.9 * s - hu * 1.9 * s
    cat.add(Ellipsoid(muz, [2.3 * s, 1.55 * s, 1.7 * s], forward=hf, up=hu, part='muzzle'), 1.2)
    cat.add(Ellipsoid(muz - hu * 1.2 * s - hf * 0.5 * s, [1.5 * s, 1.0 * s, 1.3 * s], forward=hf, up=hu, part='chin'), 0.8)
    if ears:
        for side in (-1, 1):
            base = c + hu * 3.4 * s + hr * side * 2.7 * s - hf * 0.7 * s
            tip = base + (hu * 4.4 * s + hr * side * (1.5 + ear_tilt) * s - hf * 0.5 * s) * ear_size
            cat.add(Cone(base, tip, 2.35 * s * ear_size, 0.35 * s, part='ear', squash=0.42, up=hf), 1.0)


def face(col, p, names, n, cat, eye_dx=2.1, lids=None, pale=None, open_=0.0, iris=None, nose=None, pink=None,
         scale=1.0, lid_w=0.26):
    """Eyes (closed, or open by open_ from 0 to 1, an almond with iris, slit
    pupil and a glint from the light), nose leather, mouth; the inner ear."""
    lids = rgb('#1d1a18') * 0.55 if lids is None else lids
    pale = rgb('#f1efe9') if pale is None else pale
    NOSE = rgb('#d88a88') if nose is None else nose
    PINK = rgb('#e9a7a4') if pink is None else pink
    iris = rgb('#c9a23a') if iris is None else iris
    hc, hr, hu, hf = cat.head
    q = (p - hc) / scale
    x, y, z = q @ hr, q @ hu, q @ hf
    fc = np.isin(names, ['skull', 'cheeks', 'muzzle', 'chin'])
    for side in (-1, 1):
        u = x - side * eye_dx
        if open_ <= 0:
            # a fine lid line curving down at the ends, tapering to them
            lid = fc & (z > 2.2) & (np.abs(u) < 1.4) & (np.abs(y - 0.3 + 0.1 * u * u) < lid_w * (1 - 0.5 * (u / 1.4) ** 2))
            col[lid] = lids
        else:
            # an almond: upper and lower lid arcs, the outer corner a little higher
            v = y - 0.45 - 0.12 * side * u
            half = open_ * 0.85 * np.clip(1 - (u / 1.45) ** 2, 0, 1)
            eye = fc & (z > 2.0) & (np.abs(u) < 1.45) & (np.abs(v) < half + 0.22)
            inside = eye & (np.abs(v) < half)
            col[eye] = lids
            col[inside] = iris * (0.75 + 0.35 * smoothstep(-half[inside], half[inside], -v[inside]))[:, None]
            pupil = inside & (np.abs(u) < 0.22 + 0.2 * (1 - open_))
            col[pupil] = lids * 0.5
            glint = inside & ((u + 0.35) ** 2 + (v - half * 0.45) ** 2 < 0.03)
            col[glint] = np.array([1.4, 1.4, 1.35])
    # the whisker pads: a soft fold round each, either side of the philtrum
    for side in (-1, 1):
        pad = np.abs(np.hypot((x - side * 0.95) / 1.15, (y + 2.0) / 0.75) - 1.0) < 0.12
        sel = fc & (z > 0) & pad & (y < -1.5)
        col[sel] = col[sel] * 0.82
    nose = fc & (z > 0) & (np.abs(x) < 0.62 + (y + 1.3) * 0.45) & (y > -1.6) & (y < -0.7)
    col[nose] = NOSE
    mouth = fc & (z > 0) & (((np.abs(x) < 0.12) & (y < -1.6) & (y > -2.3)) |
                            ((np.abs(y + 2.3 + 0.15 * x * x) < 0.13) & (np.abs(x) < 1.2)))
    col[mouth] = col[mouth] * 0.35
    ear = names == 'ear'
    # the inside of the ear: skin deep in the cup, pale furnishings over it,
    # the rim furred like the head
    inner = ear & (n @ hf > 0.3) & (np.abs(x) > 2.2) & (np.abs(x) < 4.7 - (y - 3.5) * 0.45)
    furn = fbm(p * 3.0, 2)
    col[inner] = mix(PINK * 0.6, pale * 0.8, 0.12 + 0.3 * furn[inner])
    return x, y, z


# ---------------------------------------------------------------- output


def tonemap(img, exposure=1.0, grain=0.0, seed=3):
    x = img * exposure
    # a gentle filmic shoulder, then the display's gamma
    a = x * (1 + x / 6.0) / (1 + x)
    out = np.clip(a, 0, 1) ** (1 / 2.2)
    # a print's gentle S-curve: deeper shadows, no lift in the highlights
    out = out * 0.8 + (out * out * (3 - 2 * out)) * 0.2
    if grain:
        rng = np.random.RandomState(seed)
        out = out + rng.normal(0, grain, out.shape[:2])[..., None]
    return np.clip(out, 0, 1)


def png_bytes(img):
    """8-bit RGB PNG of an image in [0, 1] (H x W x 3)."""
    h, w, _ = img.shape
    data = (np.round(img * 255)).astype(np.uint8)
    raw = b''.join(b'\x00' + data[y].tobytes() for y in range(h))

    def chunk(tag, body):
        return struct.pack('>I', len(body)) + tag + body + struct.pack('>I', zlib.crc32(tag + body) & 0xffffffff)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def write_svg(path, img, overlay, comment):
    """The rendered picture as the bottom layer of a 280 x 200 drawing, the
    vector lettering (overlay) above it."""
    b64 = base64.b64encode(png_bytes(img)).decode('ascii')
    with open(path, 'w') as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                'width="280" height="200" viewBox="0 0 280 200">\n')
        f.write(f'<!-- {comment} -->\n')
        f.write(f'<image id="photo" width="280" height="200" preserveAspectRatio="none" '
                f'xlink:href="data:image/png;base64,{b64}"/>\n')
        f.write(overlay)
        f.write('</svg>\n')
