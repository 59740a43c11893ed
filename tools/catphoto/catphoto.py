# SPDX-License-Identifier: MIT

"""A small signed-distance ray marcher that paints cats as photographs.

A scene is a cat built from rounded solids (ellipsoids and round cones,
blended where they meet, so the body has no seams), standing on a ground or in
front of a backdrop.  Each pixel's ray is marched to the surface; the surface
is lit by one key light with soft shadows and a sky fill with ambient
occlusion; the coat's colour comes from a function of the 3-D position, and
fur is a streak texture combed along each part's direction of growth.  Rays
that pass just outside the body pick up a fringe of fur, so the outline is
soft as in a photograph.

The picture is rendered at twice the stored size (and supersampled), then
wrapped as an embedded PNG in an SVG, with the lettering drawn over it as
vector text, so both stored sizes come from the same pixels.
Needs numpy.
"""
import base64
import struct
import zlib

import sys

import numpy as np

# ---------------------------------------------------------------- vectors


def v3(x, y, z):
    return np.array([x, y, z], dtype=np.float64)


def frame(y_dir, z_dir):
    """The rotation whose y axis is y_dir and whose z axis is z_dir made square to it."""
    y = norm(np.asarray(y_dir, float))
    z = np.asarray(z_dir, float)
    z = norm(z - (z @ y) * y)
    x = np.cross(y, z)
    return np.stack([x, y, z], axis=1)


def norm(v):
    return v / np.linalg.norm(v)


def rot(ax=0.0, ay=0.0, az=0.0):
    """Rotation matrix from angles in degrees about x, then y, then z."""
    ax, ay, az = np.radians([ax, ay, az])
    cx, sx, cy, sy, cz, sz = np.cos(ax), np.sin(ax), np.cos(ay), np.sin(ay), np.cos(az), np.sin(az)
    rx = np.array([[1, 0, 0], [0, cx, -sx], [0, sx, cx]])
    ry = np.array([[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]])
    rz = np.array([[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]])
    return rz @ ry @ rx


def smoothstep(a, b, x):
    t = np.clip((x - a) / (b - a), 0.0, 1.0)
    return t * t * (3 - 2 * t)


def mix(a, b, t):
    return a + (b - a) * t

# ---------------------------------------------------------------- noise


class Noise:
    """Value noise on a 3-D lattice, smooth, repeatable from its seed."""

    def __init__(self, seed, size=64):
        rng = np.random.default_rng(seed)
        self.size = size
        self.table = rng.random((size, size, size))

    def __call__(self, p, freq=1.0):
        q = p * freq
        i = np.floor(q).astype(np.int64)
        f = q - i
        f = f * f * (3 - 2 * f)
        s = self.size
        t = self.table
        out = 0.0
        for dx in (0, 1):
            wx = f[:, 0] if dx else 1 - f[:, 0]
            for dy in (0, 1):
                wy = f[:, 1] if dy else 1 - f[:, 1]
                for dz in (0, 1):
                    wz = f[:, 2] if dz else 1 - f[:, 2]
                    out = out + wx * wy * wz * t[(i[:, 0] + dx) % s, (i[:, 1] + dy) % s, (i[:, 2] + dz) % s]
        return out

    def fbm(self, p, freq=1.0, octaves=4, gain=0.5):
        total, amp, norm_ = 0.0, 1.0, 0.0
        for o in range(octaves):
            total = total + amp * self(p + o * 17.31, freq * 2 ** o)
            norm_ += amp
            amp *= gain
        return total / norm_

# ---------------------------------------------------------------- solids


class Part:
    """One solid of the body: its distance function, how far it blends into
    the parts before it, its material and the direction its fur grows."""

    def __init__(self, name, blend=0.0, material='fur', comb=None, comb_from=None, fur=1.0, fluff=1.0):
        self.name = name
        self.fluff = fluff    # how far its hairs stand out past the outline, relative to the scene's
        self.blend = blend
        self.material = material
        self.comb = None if comb is None else norm(np.asarray(comb, float))
        self.comb_from = None if comb_from is None else np.asarray(comb_from, float)
        self.fur = fur

    def comb_at(self, p):
        """Direction of the fur at points p (N, 3)."""
        if self.comb_from is not None:
            d = p - self.comb_from
            return d / (np.linalg.norm(d, axis=1, keepdims=True) + 1e-9)
        if self.comb is not None:
            return np.broadcast_to(self.comb, p.shape)
        return self.axis_dir(p)

    def axis_dir(self, p):
        return np.broadcast_to(v3(0, -1, 0), p.shape)


class Ellipsoid(Part):
    def __init__(self, name, c, r, R=None, **kw):
        super().__init__(name, **kw)
        self.c = np.asarray(c, float)
        self.r = np.asarray(r, float)
        self.R = np.eye(3) if R is None else R

    def sdf(self, p):
        q = (p - self.c) @ self.R          # into the solid's own axes
        k0 = np.linalg.norm(q / self.r, axis=1)
        k1 = np.linalg.norm(q / (self.r * self.r), axis=1)
        return k0 * (k0 - 1.0) / (k1 + 1e-9)

    def axis_dir(self, p):
        a = self.R[:, int(np.argmax(self.r))]
        return np.broadcast_to(a, p.shape)


class Cone(Part):
    """A round cone: two spheres (a, ra) and (b, rb) and the skin between."""

    def __init__(self, name, a, b, ra, rb, squash=None, **kw):
        super().__init__(name, **kw)
        self.a = np.asarray(a, float)
        self.b = np.asarray(b, float)
        self.ra, self.rb = ra, rb
        self.squash = squash    # (axis vector, factor): flatten across that axis

    def sdf(self, p):
        a, b, r1, r2 = self.a, self.b, self.ra, self.rb
        pp = p
        scale = 1.0
        if self.squash is not None:
            axis, f = self.squash
            axis = norm(np.asarray(axis, float))
            mid = (a + b) / 2
            rel = pp - mid
            along = rel @ axis
            pp = mid + rel + np.outer(along * (1.0 / f - 1.0), axis)
            scale = f
        ba = b - a
        l2 = ba @ ba
        rr = r1 - r2
        a2 = l2 - rr * rr
        il2 = 1.0 / l2
        pa = pp - a
        y = pa @ ba
        z = y - l2
        x = pa * l2 - np.outer(y, ba)
        x2 = np.einsum('ij,ij->i', x, x)
        y2 = y * y * l2
        z2 = z * z * l2
        k = np.sign(rr) * rr * rr * x2
        d = np.where(np.sign(z) * a2 * z2 > k, np.sqrt(np.maximum(x2 + z2, 0)) * il2 - r2,
                     np.where(np.sign(y) * a2 * y2 < k, np.sqrt(np.maximum(x2 + y2, 0)) * il2 - r1,
                              (np.sqrt(np.maximum(x2 * a2 * il2, 0)) + y * rr) * il2 - r1))
        return d * scale

    def axis_dir(self, p):
        return np.broadcast_to(norm(self.b - self.a), p.shape)


def smin(a, b, k):
    if k <= 0:
        return np.minimum(a, b)
    h = np.clip(0.5 + 0.5 * (b - a) / k, 0.0, 1.0)
    return mix(b, a, h) - k * h * (1 - h)


class Body:
    def __init__(self, parts):
        self.parts = parts

    def sdf(self, p):
        d = None
        for part in self.parts:
            di = part.sdf(p)
            d = di if d is None else smin(d, di, part.blend)
        return d

    def detail(self, p):
        """Per point: the distances to each part (P, N)."""
        return np.stack([part.sdf(p) for part in self.parts])

# ---------------------------------------------------------------- images


def box_blur(img, r, axis):
    if r < 1:
        return img
    r = int(r)
    pad = [(0, 0)] * img.ndim
    pad[axis] = (r + 1, r)
    c = np.cumsum(np.pad(img, pad, mode='edge'), axis=axis)
    n = img.shape[axis]
    hi = np.take(c, np.arange(2 * r + 1, 2 * r + 1 + n), axis=axis)
    lo = np.take(c, np.arange(0, n), axis=axis)
    return (hi - lo) / (2 * r + 1)


def blur(img, sigma):
    """Near-Gaussian blur: three box passes each way."""
    if sigma <= 0.3:
        return img
    r = max(1, int(round(np.sqrt(12 * sigma * sigma / 3 + 1) / 2)))
    out = img
    for _ in range(3):
        out = box_blur(out, r, 0)
        out = box_blur(out, r, 1)
    return out


def downsample(img, f):
    h, w = img.shape[:2]
    return img.reshape(h // f, f, w // f, f, *img.shape[2:]).mean(axis=(1, 3))


def to_srgb(lin):
    lin = np.clip(lin, 0, 1)
    return np.where(lin <= 0.0031308, lin * 12.92, 1.055 * lin ** (1 / 2.4) - 0.055)


def from_srgb(c):
    c = np.asarray(c, float)
    return np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)


def hexlin(h):
    h = h.lstrip('#')
    return from_srgb([int(h[i:i + 2], 16) / 255 for i in (0, 2, 4)])


def png_bytes(rgb8):
    h, w, _ = rgb8.shape
    raw = b''.join(b'\x00' + rgb8[y].tobytes() for y in range(h))

    def chunk(tag, data):
        return struct.pack('>I', len(data)) + tag + data + struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def to8(srgb):
    return (np.clip(srgb, 0, 1) * 255 + 0.5).astype(np.uint8)


def data_uri(rgb8):
    return 'data:image/png;base64,' + base64.b64encode(png_bytes(rgb8)).decode('ascii')

# ---------------------------------------------------------------- camera


class Camera:
    def __init__(self, eye, target, fov_w, width, height, up=(0, 1, 0)):
        self.eye = np.asarray(eye, float)
        f = norm(np.asarray(target, float) - self.eye)
        r = norm(np.cross(f, up))
        u = np.cross(r, f)
        self.f, self.r, self.u = f, r, u
        self.w, self.h = width, height
        self.scale = np.tan(np.radians(fov_w) / 2)

    def rays(self):
        xs = (np.arange(self.w) + 0.5) / self.w * 2 - 1
        ys = 1 - (np.arange(self.h) + 0.5) / self.h * 2
        X, Y = np.meshgrid(xs, ys * self.h / self.w)
        d = (self.f[None, None, :] + self.scale * (X[..., None] * self.r + Y[..., None] * self.u))
        d = d / np.linalg.norm(d, axis=2, keepdims=True)
        return d.reshape(-1, 3)

    def project(self, p):
        """World points to pixel coordinates of the render."""
        rel = p - self.eye
        z = rel @ self.f
        x = (rel @ self.r) / z / self.scale
        y = (rel @ self.u) / z / self.scale
        px = (x + 1) / 2 * self.w
        py = (1 - y * self.w / self.h) / 2 * self.h
        return np.stack([px, py], axis=-1)


def march(sdf, origin, dirs, tmax, steps=120, eps=2e-3, t0=0.0):
    """Sphere tracing.  Returns t of the hit (inf where missed) and, per ray,
    the closest approach (distance, t) for the rays that miss."""
    n = len(dirs)
    t = np.full(n, 1.0) * t0
    hit = np.zeros(n, bool)
    alive = np.ones(n, bool)
    dmin = np.full(n, np.inf)
    tmin = np.zeros(n)
    for _ in range(steps):
        idx = np.nonzero(alive)[0]
        if len(idx) == 0:
            break
        p = origin + dirs[idx] * t[idx, None]
        d = sdf(p)
        closer = d < dmin[idx]
        dmin[idx[closer]] = d[closer]
        tmin[idx[closer]] = t[idx[closer]]
        h = d < eps * (1 + t[idx] * 0.01)
        hit[idx[h]] = True
        alive[idx[h]] = False
        t[idx] += np.where(h, 0, np.maximum(d * 0.8, eps * 0.5))
        far = t[idx] > (tmax[idx] if np.ndim(tmax) else tmax)
        alive[idx[far]] = False
    t = np.where(hit, t, np.inf)
    return t, dmin, tmin


def normals(sdf, p, e=2e-3):
    ex = v3(e, 0, 0)
    ey = v3(0, e, 0)
    ez = v3(0, 0, e)
    n = np.stack([sdf(p + ex) - sdf(p - ex), sdf(p + ey) - sdf(p - ey), sdf(p + ez) - sdf(p - ez)], axis=1)
    return n / (np.linalg.norm(n, axis=1, keepdims=True) + 1e-12)


def soft_shadow(sdf, p, light, k=8.0, tmax=40.0, steps=48, t0=0.05):
    res = np.ones(len(p))
    t = np.full(len(p), t0)
    alive = np.ones(len(p), bool)
    for _ in range(steps):
        idx = np.nonzero(alive)[0]
        if len(idx) == 0:
            break
        d = sdf(p[idx] + light * t[idx, None])
        res[idx] = np.minimum(res[idx], np.clip(k * d / t[idx], 0, 1))
        t[idx] += np.clip(d, 0.02, 1.0)
        alive[idx] = (t[idx] < tmax) & (res[idx] > 0.005)
    return smoothstep(0, 1, res)


def occlusion(sdf, p, n, scale=0.5, samples=5):
    occ = np.zeros(len(p))
    w = 1.0
    for i in range(1, samples + 1):
        h = scale * i / samples
        d = sdf(p + n * h)
        occ += (h - d) * w
        w *= 0.6
    return np.clip(1 - 1.5 * occ / scale, 0, 1)


def lic(noise_img, dirx, diry, length=6, step=0.7):
    """Streaks: the noise averaged along the fur's direction at each pixel."""
    h, w = noise_img.shape
    Y, X = np.mgrid[0:h, 0:w].astype(np.float64)
    acc = np.zeros_like(noise_img)
    n = 0
    for k in range(-length, length + 1):
        xs = np.clip(np.rint(X + dirx * k * step), 0, w - 1).astype(int)
        ys = np.clip(np.rint(Y + diry * k * step), 0, h - 1).astype(int)
        wgt = 1 - abs(k) / (length + 1)
        acc += noise_img[ys, xs] * wgt
        n += wgt
    return acc / n

# ---------------------------------------------------------------- render


class Scene:
    """What a picture puts together.  The picture's own script fills in:

    camera, body (a Body), light (unit vector towards the key light),
    key and sky (linear colours), fur_len (fringe length in world units),
    env(ray origins, dirs) -> (t, position, normal, albedo) of the ground or
    backdrop behind the cat, coat(P, N, weights) -> (albedo, fur, gloss),
    where weights (parts x points) says how much each part owns a point.
    """
    seed = 1
    shadow_k = 6.0
    wrap = 0.35
    streak = 0.55        # how strongly the fur streaks show
    streak_len = 5
    fur_scale = 1.0      # size of a hair in render pixels
    sheen = 0.05
    tonemap = False      # a film-like shoulder instead of clipping the highlights
    exposure = 1.0
    grain = 0.0          # sensor noise, as a share of the signal
    soften = 0.0         # the lens's slight softness, in pixels of the render
    bounce = None        # light thrown back by the ground: (colour, unit normal of the ground)
    catchlight = None    # cosine of the key light's half-size as the eyes mirror it
                         # (None: the eyes show only a small soft highlight)
    ao_floor = 0.0       # the least sky light the body's occlusion leaves
    shadow_t0 = 0.05     # where the body's shadow rays start; further out, they
                         # clear the fur where two solids blend instead of
                         # grazing the crease and lighting a thin false seam

    def post(self, img, depth, alpha, cam):
        return img


def depth_of_field(img, alpha, coc, levels, k):
    """The lens's blur behind the body: coc is each pixel's circle of
    confusion in render pixels; the background is blurred at each of levels
    (pixels of the 560-wide render, times k for this render's width) without
    the body bleeding into it, each pixel mixes the two levels round its coc,
    and the body (alpha) stays sharp over it."""
    bgmask = (alpha < 0.02).astype(float)
    stack = [img]
    for sgm in levels[1:]:
        s = sgm * k
        num = blur(img * bgmask[..., None], s)
        den = blur(bgmask, s)[..., None]
        stack.append(np.where(den > 1e-3, num / np.maximum(den, 1e-3), img))
    lv = np.array(levels) * k
    idx = np.clip(np.searchsorted(lv, coc) - 1, 0, len(lv) - 2)
    f = np.clip((coc - lv[idx]) / (lv[idx + 1] - lv[idx]), 0, 1)
    out = np.zeros_like(img)
    for i in range(len(lv) - 1):
        m = (idx == i)[..., None]
        out += m * (stack[i] * (1 - f[..., None]) + stack[i + 1] * f[..., None])
    return img * alpha[..., None] + out * (1 - alpha[..., None])


def run(scene, svg):
    """Every picture script's command line: --preview writes a quick render at
    the stored size as PNG, --png the photograph alone at twice it; otherwise
    svg(data URI of the photograph) is the picture's artwork, written out."""
    if '--preview' in sys.argv:
        img = render(scene, 280, 200, ss=1)
        sys.stdout.buffer.write(png_bytes(to8(to_srgb(img))))
        return
    img = render(scene, 560, 400, ss=1)
    if '--png' in sys.argv:
        sys.stdout.buffer.write(png_bytes(to8(to_srgb(img))))
        return
    sys.stdout.write(svg(data_uri(to8(to_srgb(img)))))


def finish(scene, img):
    if scene.soften > 0:
        # a small true Gaussian: the box blur's smallest step is far too wide
        r = 2
        k = np.exp(-0.5 * (np.arange(-r, r + 1) / scene.soften) ** 2)
        k /= k.sum()
        for axis in (0, 1):
            pad = [(0, 0)] * img.ndim
            pad[axis] = (r, r)
            p = np.pad(img, pad, mode='edge')
            n = img.shape[axis]
            img = sum(k[i] * np.take(p, np.arange(i, i + n), axis=axis) for i in range(2 * r + 1))
    img = img * scene.exposure
    if scene.tonemap:
        # linear up to 0.6, then a soft shoulder that never quite reaches white
        x = np.maximum(img, 0)
        img = np.where(x < 0.6, x, 0.6 + 0.4 * (1 - np.exp(-(x - 0.6) / 0.4)))
    if scene.grain > 0:
        rng = np.random.default_rng(scene.seed + 1000)
        n = blur(rng.standard_normal(img.shape[:2]), 0.5)
        img = img * (1 + scene.grain * n)[..., None]
    return img


def part_weights(body, p, sharp=0.12):
    d = body.detail(p)
    d = d - d.min(axis=0, keepdims=True)
    w = np.exp(-d / sharp)
    return w / w.sum(axis=0, keepdims=True)


def env_light_points(scene, P, N, A):
    body = scene.body
    L = scene.light
    sh = soft_shadow(body.sdf, P + N * 0.01, L, k=scene.shadow_k, t0=scene.shadow_t0)
    ao = np.ones(len(P))
    if scene.env_ao > 0:
        ao = occlusion(body.sdf, P, N, scale=scene.env_ao, samples=5)
        ao = ao * occlusion(body.sdf, P, N, scale=scene.env_ao * 0.3, samples=3)
    diff = np.clip(N @ L, 0, 1)
    return scene.key * (diff * sh)[:, None] + scene.sky * (ao * (0.6 + 0.4 * N[:, 1]))[:, None]


def scene_env_light(scene, W, H, te, pe, ne, ae, f=4):
    cam = scene.camera(W // f, H // f)
    dirs = cam.rays()
    t, P, N, A = scene.env(cam.eye, dirs)
    ok = np.isfinite(t)
    light = np.zeros((len(dirs), 3))
    light[ok] = env_light_points(scene, P[ok], N[ok], A[ok])
    light = light.reshape(H // f, W // f, 3)
    # bilinear up to the full grid
    ys = (np.arange(H) + 0.5) / f - 0.5
    xs = (np.arange(W) + 0.5) / f - 0.5
    y0 = np.clip(np.floor(ys).astype(int), 0, H // f - 1)
    x0 = np.clip(np.floor(xs).astype(int), 0, W // f - 1)
    y1 = np.clip(y0 + 1, 0, H // f - 1)
    x1 = np.clip(x0 + 1, 0, W // f - 1)
    fy = np.clip(ys - y0, 0, 1)[:, None, None]
    fx = np.clip(xs - x0, 0, 1)[None, :, None]
    up = (light[y0][:, x0] * (1 - fx) * (1 - fy) + light[y0][:, x1] * fx * (1 - fy)
          + light[y1][:, x0] * (1 - fx) * fy + light[y1][:, x1] * fx * fy)
    out = np.zeros((W * H, 3))
    fin = np.isfinite(te)
    out[fin] = ae[fin] * up.reshape(-1, 3)[fin]
    return out


def render(scene, width, height, ss=2, verbose=False):
    W, H = width * ss, height * ss
    cam = scene.camera(W, H)
    dirs = cam.rays()
    origin = cam.eye
    body = scene.body
    # only rays that enter the body's bounding sphere are marched
    c, rad = scene.bound
    oc = origin - np.asarray(c, float)
    bq = dirs @ oc
    disc = bq * bq - (oc @ oc - rad * rad)
    inb = np.nonzero(disc > 0)[0]
    tb = np.full(len(dirs), np.inf)
    dminb = np.full(len(dirs), np.inf)
    tminb = np.zeros(len(dirs))
    sq = np.sqrt(disc[inb])
    tb[inb], dminb[inb], tminb[inb] = march(body.sdf, origin, dirs[inb], -bq[inb] + sq,
                                            t0=np.maximum(-bq[inb] - sq, 0))
    te, pe, ne, ae = scene.env(origin, dirs)

    on_body = tb < te
    # the fringe: rays that pass close outside the body, in front of the ground
    fringe = (~on_body) & (dminb < scene.fur_len) & (tminb < te)

    img = np.zeros((len(dirs), 3))
    depth = np.where(on_body, tb, te)
    L = scene.light

    # the ground or backdrop, with the body's shadow and contact darkening;
    # the light on it changes slowly, so it is worked out on a coarser grid
    img = scene_env_light(scene, W, H, te, pe, ne, ae)

    # the body and its fringe
    ib = np.nonzero(on_body | fringe)[0]
    P = origin + dirs[ib] * np.where(on_body[ib], tb[ib], tminb[ib])[:, None]
    N = normals(body.sdf, P)
    wts = part_weights(body, P)
    albedo, furamt, gloss = scene.coat(P, N, wts)
    comb = sum(wts[i][:, None] * part.comb_at(P) for i, part in enumerate(body.parts))
    sh = soft_shadow(body.sdf, P + N * 0.03, L, k=scene.shadow_k, t0=scene.shadow_t0)
    ao = occlusion(body.sdf, P, N, scale=scene.body_ao)
    # fur fills the body's deep creases, which never fall fully dark
    ao = scene.ao_floor + (1 - scene.ao_floor) * ao
    w = scene.wrap
    diff = np.clip((N @ L + w) / (1 + w), 0, 1)
    V = -dirs[ib]
    Hh = L + V
    Hh = Hh / np.linalg.norm(Hh, axis=1, keepdims=True)
    nh = np.clip(np.einsum('ij,ij->i', N, Hh), 0, 1)
    # wet surfaces (eyes, gloss above 1) mirror the key light: a small crisp
    # disc (the catchlight, the size of the light seen from the eye) in a
    # faint halo; the eye sits under the brow, so the brow's soft shadow must
    # not put the catchlight out entirely
    wet = gloss > 1
    if scene.catchlight is None:
        spec = np.where(wet, nh ** 900 * gloss, nh ** 30 * gloss)
        sh_spec = sh
    else:
        disc = smoothstep(scene.catchlight - 0.004, scene.catchlight, nh)
        spec = np.where(wet, (2.6 * disc + 0.25 * nh ** 300) * gloss, nh ** 30 * gloss)
        sh_spec = np.where(wet, np.maximum(sh, 0.75), sh)
    sheen = furamt * scene.sheen * nh ** 6 * sh
    amb = ao * (0.55 + 0.45 * np.clip(N[:, 1], -1, 1))
    light_in = scene.key * (diff * sh)[:, None] + scene.sky * amb[:, None]
    if scene.bounce is not None:
        bcol, bn = scene.bounce
        light_in = light_in + np.outer(ao * np.clip(-(N @ np.asarray(bn, float)), 0, 1), bcol)
    col = albedo * light_in + (spec * sh_spec)[:, None] * scene.key

    # screen direction of the fur at each body pixel
    p2 = cam.project(P)
    q2 = cam.project(P + comb * 0.05)
    dv = q2 - p2
    dv /= np.linalg.norm(dv, axis=1, keepdims=True) + 1e-9

    full_col = np.zeros((len(dirs), 3))
    full_col[ib] = col
    full_sheen = np.zeros(len(dirs))
    full_sheen[ib] = sheen
    dirx = np.zeros(len(dirs))
    diry = np.zeros(len(dirs))
    dirx[ib] = dv[:, 0]
    diry[ib] = dv[:, 1]
    fur = np.zeros(len(dirs))
    fur[ib] = furamt
    fluff = np.ones(len(dirs))
    fluff[ib] = sum(wts[i] * part.fluff for i, part in enumerate(body.parts))

    # fur: fine hairs and coarser clumps, both combed along the growth
    rng = np.random.default_rng(scene.seed)
    Y, X = np.mgrid[0:H, 0:W]
    dxi, dyi = dirx.reshape(H, W), diry.reshape(H, W)

    def streak_layer(fs, length):
        base = rng.random((int(H / fs) + 2, int(W / fs) + 2))
        grain = base[(Y / fs).astype(int), (X / fs).astype(int)]
        s_ = lic(grain, dxi, dyi, length=length, step=fs * 0.9)
        return ((s_ - s_.mean()) / (s_.std() + 1e-9)).reshape(-1)
    fine = streak_layer(scene.fur_scale, scene.streak_len)
    clump = streak_layer(scene.fur_scale * 3.5, scene.streak_len)
    sflat = 0.6 * fine + 0.5 * clump

    tone = 1 + scene.streak * 0.3 * sflat * fur
    full_col *= np.clip(tone, 0.2, 2.0)[:, None]
    # only single hairs catch the light, so the sheen follows the strands
    full_col += (full_sheen * np.clip(0.3 + 0.9 * fine, 0, 2.5))[:, None] * scene.key

    alpha = np.zeros(len(dirs))
    alpha[on_body] = 1.0
    fi = np.nonzero(fringe)[0]
    reach = scene.fur_len * fluff[fi] * np.clip(0.55 + 0.45 * sflat[fi], 0.05, 1.6) * np.clip(fur[fi], 0.15, 1)
    # separate hairs rather than a haze: each fringe pixel is mostly in or out
    alpha[fi] = smoothstep(0.0, 0.8, 1 - dminb[fi] / np.maximum(reach, 1e-6)) * 0.9

    img = img * (1 - alpha[:, None]) + full_col * alpha[:, None]
    img = img.reshape(H, W, 3)
    depth = depth.reshape(H, W)
    img = scene.post(img, depth, alpha.reshape(H, W), cam)
    img = finish(scene, img)
    if ss > 1:
        img = downsample(img, ss)
    return img

# ---------------------------------------------------------------- a cat's head


class Head:
    """A cat's head built in its own frame (centimetres, face towards +z,
    crown towards +y), then turned by R, scaled by s and moved to T.
    It paints its own face: eyes, eyelids, nose leather, mouth and ears."""

    EYE_R = 1.42
    EYES = [v3(-1.8, 1.05, 2.45), v3(1.8, 1.05, 2.45)]
    eye_depth = 0.0
    cheek_fluff = 1.0  # the cheeks' ruff of longer hair
    muzzle_drop = 0.0   # how much longer the muzzle is: nose, pads, chin and mouth move down
    pad_dots = 0.55     # how dark the rows of whisker roots show on the pads
    mouth_ink = 0.7     # how dark the mouth and the groove under the nose show
    fine_iris = False   # the iris with fine fibres and light caught low in it
    tapered_whiskers = False  # whiskers as tapered shapes from rows on the pads

    def __init__(self, prefix, R=None, T=(0, 0, 0), s=1.0, iris=('#9f5a02', '#d8a010'),
                 nose='#3a1a14', skin=('#b07068', '#3a1a16'), ear_tilt=0.0, pupil=(0.36, 0.76), lid=1.0):
        self.prefix = prefix
        self.R = np.eye(3) if R is None else R
        self.T = np.asarray(T, float)
        self.s = s
        self.iris = [hexlin(c) for c in iris]
        self.nose_col = hexlin(nose)
        self.skin = [hexlin(c) for c in skin]
        self.ear_tilt = ear_tilt
        self.pupil = pupil
        self.lid = lid      # how far down the upper lid leaves the eye open (1: wide open)

    def w(self, p):
        """A point of the head's frame in the world."""
        return self.R @ np.asarray(p, float) * self.s + self.T

    def local(self, P):
        return ((P - self.T) @ self.R) / self.s

    def d(self, v):
        return self.R @ np.asarray(v, float)

    def parts(self):
        n = self.prefix
        s = self.s
        face = dict(comb_from=self.w((0, -0.3, 6)))

        def E(name, c, r, Rl=None, **kw):
            Rw = self.R if Rl is None else self.R @ Rl
            return Ellipsoid(n + name, self.w(c), np.asarray(r) * s, Rw, **kw)

        def C(name, a, b, ra, rb, squash=None, **kw):
            if squash is not None:
                squash = (self.d(squash[0]), squash[1])
            return Cone(n + name, self.w(a), self.w(b), ra * s, rb * s, squash=squash, **kw)
        t = self.ear_tilt
        return [
            E('skull', (0.0, 1.9, -0.4), (3.9, 3.4, 3.7), blend=0.0, comb=self.d((0, 1, -0.6))),
            E('cheeks', (0.0, 0.25, 0.2), (4.75, 2.9, 3.3), blend=1.3 * s, fluff=self.cheek_fluff, **face),
            E('brow', (0.0, 2.2, 2.0), (2.9, 1.4, 1.7), blend=0.9 * s, comb=self.d((0, 1, 0))),
            E('muzzle', (0.0, -0.75 - self.muzzle_drop, 2.9), (1.9, 1.35, 1.5), blend=0.7 * s, **face),
            E('padL', (-0.85, -0.95 - self.muzzle_drop, 3.35), (1.05, 0.85, 0.9), blend=0.35 * s, comb=self.d((-1, -0.2, 0.3))),
            E('padR', (0.85, -0.95 - self.muzzle_drop, 3.35), (1.05, 0.85, 0.9), blend=0.35 * s, comb=self.d((1, -0.2, 0.3))),
            E('chin', (0.0, -1.95 - self.muzzle_drop, 2.45), (1.05, 0.7, 0.9), blend=0.5 * s, comb=self.d((0, -1, 0))),
            E('bridge', (0.0, 0.55 - 0.5 * self.muzzle_drop, 3.35), (0.8, 1.3 + 0.5 * self.muzzle_drop, 0.8), blend=0.6 * s, comb=self.d((0, 1, 0))),
            C('nose', (0.0, -0.02 - self.muzzle_drop, 4.0), (0.0, -0.5 - self.muzzle_drop, 4.05), 0.42, 0.12, squash=((0, 0.3, 1), 0.55),
              blend=0.25 * s, material='nose', comb=self.d((0, 1, 0))),
            E('noseW', (0.0, -self.muzzle_drop, 3.9), (0.62, 0.26, 0.35), blend=0.25 * s, material='nose', comb=self.d((0, 1, 0))),
            C('earL', (-2.55, 3.9, -0.6), (-3.85 - t, 7.7 - 0.3 * t, -1.1), 1.95, 0.22, squash=((-0.35, 0.05, 1), 0.32),
              blend=0.7 * s, comb=self.d((0, 1, 0)), material='ear'),
            C('earR', (2.55, 3.9, -0.6), (3.85 + t, 7.7 - 0.3 * t, -1.1), 1.95, 0.22, squash=((0.35, 0.05, 1), 0.32),
              blend=0.7 * s, comb=self.d((0, 1, 0)), material='ear'),
            E('eyeL', self.EYES[0] - v3(0, 0, self.eye_depth), (self.EYE_R,) * 3, material='eye', fur=0),
            E('eyeR', self.EYES[1] - v3(0, 0, self.eye_depth), (self.EYE_R,) * 3, material='eye', fur=0),
        ]

    def names(self):
        return [p.name for p in self.parts()]

    def paint(self, P, N, wts, names, alb, fur, gloss, noise):
        """Paints the face over the coat's colours (alb, fur, gloss: changed in place)."""
        n = self.prefix

        def W(*ks):
            return sum(wts[names.index(n + k)] for k in ks)
        Pl = self.local(P)
        Nl = N @ self.R
        x, y = Pl[:, 0], Pl[:, 1] + self.muzzle_drop

        # inner ears: skin, darker into the hollow, with pale hairs at the rim
        facing = np.clip(Nl[:, 2] * 1.2 - np.abs(Nl[:, 0]) * 0.2, 0, 1)
        for sx, key in ((-1, 'earL'), (1, 'earR')):
            a = np.array([sx * 2.55, 3.9, -0.6])
            b = np.array([sx * (3.85 + self.ear_tilt), 7.7 - 0.3 * self.ear_tilt, -1.1])
            ab = b - a
            s = np.clip(((Pl - a) @ ab) / (ab @ ab), 0, 1)
            side = np.abs(Pl[:, 0] - (a[0] + ab[0] * s))
            width = 1.35 * (1 - s) + 0.05
            inner = (side < width) & (Pl[:, 2] > -1.1) & (s < 0.92)
            k = inner * smoothstep(0.2, 0.7, facing) * W(key)
            hollow = smoothstep(0.0, 1.0, 1 - side / width)
            sk = mix(self.skin[0][None, :], self.skin[1][None, :], smoothstep(0.0, 0.8, hollow * (1 - s))[:, None])
            tuft = smoothstep(0.55, 0.85, noise(Pl * v3(6, 1.2, 6), 1.0)) * smoothstep(0.45, 0.05, hollow)
            sk = mix(sk, v3(0.62, 0.55, 0.48)[None, :], tuft[:, None] * 0.8)
            alb[:] = mix(alb, sk, k[:, None])
            fur *= (1 - 0.4 * k)

        eye = W('eyeL', 'eyeR')
        for e in self.EYES:
            d = np.linalg.norm(Pl - e, axis=1)
            rim = smoothstep(self.EYE_R + 0.32, self.EYE_R + 0.06, d) * (1 - eye)
            alb[:] = mix(alb, v3(0.012, 0.009, 0.008)[None, :], rim[:, None])
            fur *= (1 - 0.8 * rim)

        ie = eye > 0.5
        if ie.any():
            best = None
            for e in self.EYES:
                d = Pl[ie] - e
                best = d if best is None else np.where(
                    (np.linalg.norm(d, axis=1) < np.linalg.norm(best, axis=1))[:, None], d, best)
            rx = best[:, 0] / (0.86 * self.EYE_R)
            ry = best[:, 1] / (0.86 * self.EYE_R)
            r = np.sqrt(rx * rx + ry * ry)
            ang = np.arctan2(ry, rx)
            # the fine iris: radial fibres, darker round the pupil and in a
            # ring at the rim, and brighter low down on the side away from the
            # light, where the light that comes in through the cornea lands
            fib = noise(np.stack([np.cos(ang) * 6, np.sin(ang) * 6, r * 2.2], axis=1), 1.5)
            if not self.fine_iris:
                iris = mix(self.iris[0][None, :], self.iris[1][None, :],
                           np.clip(smoothstep(0.95, 0.35, r) * (0.6 + 0.6 * fib), 0, 1)[:, None])
                iris = mix(iris, self.iris[0][None, :] * 0.22, smoothstep(0.72, 0.98, r)[:, None])
            else:
                fine_f = noise(np.stack([np.cos(ang) * 22, np.sin(ang) * 22, r * 1.5], axis=1), 1.0)
                t_ = np.clip(smoothstep(0.98, 0.45, r) * (0.55 + 0.5 * fib + 0.35 * (fine_f - 0.5)), 0, 1)
                iris = mix(self.iris[0][None, :], self.iris[1][None, :], t_[:, None])
                iris = iris * (0.7 + 0.3 * smoothstep(self.pupil[0] * 0.9, self.pupil[0] * 1.6, r))[:, None]
                glow = smoothstep(0.2, 0.85, r) * smoothstep(0.1, -0.7, ry)
                iris = iris * (1 + 0.35 * glow)[:, None]
                iris = mix(iris, self.iris[0][None, :] * 0.22, smoothstep(0.76, 0.98, r)[:, None])
            px, py = self.pupil
            pupil = smoothstep(1.05, 0.95, np.sqrt((rx / px) ** 2 + (ry / py) ** 2))
            iris = mix(iris, v3(0.004, 0.003, 0.003)[None, :], pupil[:, None])
            # the upper lid: fur down to a dark lid line
            lidline = self.lid - 0.25 * rx * rx
            under = smoothstep(lidline + 0.02, lidline - 0.06, ry)
            edge = smoothstep(0.14, 0.0, np.abs(ry - lidline))
            iris = mix(alb[ie], iris, under[:, None])
            iris = mix(iris, v3(0.01, 0.008, 0.007)[None, :], edge[:, None])
            iris = iris * (1 - 0.45 * smoothstep(lidline - 0.55, lidline - 0.05, ry))[:, None]
            alb[ie] = iris
            fur[ie] = 1 - under
            gloss[ie] = 1.6 * under

        nose = W('nose', 'noseW')
        alb[:] = mix(alb, self.nose_col[None, :], smoothstep(0.3, 0.7, nose)[:, None])
        gloss += 0.25 * nose
        fur *= (1 - nose)
        front = Pl[:, 2] > 2.6
        ax = np.abs(x)
        philtrum = (ax < 0.07) & (y < -0.5) & (y > -1.25)
        curve = -1.25 - 0.28 * np.sin(np.clip(ax / 1.1, 0, 1) * np.pi) + 0.05 * ax
        mouth = (np.abs(y - curve) < 0.06) & (ax < 1.15)
        # the rows of whisker roots on the pads, and the nostrils
        pads = W('padL', 'padR', 'muzzle') > 0.3
        spots = np.zeros(len(P), bool)
        for row, y0 in enumerate((-0.72, -0.98, -1.22)):
            for k in range(4):
                cx = 0.55 + 0.27 * k + 0.1 * row
                d = np.hypot(ax - cx, y - y0)
                spots |= d < 0.075
        alb[spots & pads & front] = mix(alb[spots & pads & front], v3(0.02, 0.015, 0.012)[None, :], self.pad_dots)
        nostril = (np.hypot(ax - 0.2, y + 0.33) < 0.085) & (W('nose', 'noseW') > 0.3)
        alb[nostril] = v3(0.01, 0.006, 0.005)
        line = (philtrum | mouth) & front & (W('muzzle', 'padL', 'padR', 'chin', 'cheeks') > 0.3)
        alb[line] = mix(alb[line], v3(0.01, 0.008, 0.007)[None, :], self.mouth_ink)

    def catchlights(self, cam, light):
        """The key light's reflection in each eye: where the eye's surface
        turns halfway between the light and the lens."""
        out = []
        for e in self.EYES:
            c = self.w(e - v3(0, 0, self.eye_depth))
            view = norm(cam.eye - c)
            h = norm(light + view)
            x, y = cam.project((c + h * self.EYE_R * self.s)[None, :])[0]
            out.append(f'<ellipse cx="{x:.2f}" cy="{y:.2f}" rx="0.75" ry="0.6"/>')
        return '<g fill="#fffdf4" opacity="0.92">' + ''.join(out) + '</g>'

    def whiskers(self, cam, color='#f6f1e8', opacity=0.88, brows=False, width=0.62, droop=1.0, reach=1.0):
        """The whiskers as vector strokes: five even arcs a side, or, with
        tapered_whiskers, three rows rooted in the whisker pads (see below)."""
        if self.tapered_whiskers:
            return self._tapered_whiskers(cam, color, opacity, width, droop, reach)
        out = []
        for side in (-1, 1):
            for i in range(5):
                a = v3(side * (0.75 + 0.16 * i), -0.72 - 0.13 * i - self.muzzle_drop, 3.95 - 0.1 * i)
                b = v3(side * (6.6 - 0.4 * i), -0.3 - 0.95 * i - self.muzzle_drop, 1.8)
                c = (a + b) / 2 + v3(0, 0.55 - 0.1 * i, 0.8)
                (ax, ay), (bx, by), (cx, cy) = cam.project(np.stack([self.w(a), self.w(b), self.w(c)]))
                w = 0.62 - 0.05 * i
                out.append(f'<path d="M{ax:.1f},{ay:.1f} Q{cx:.1f},{cy:.1f} {bx:.1f},{by:.1f}" stroke-width="{w * min(self.s * 1.0, 1.2):.2f}"/>')
        return (f'<g stroke="{color}" fill="none" stroke-linecap="round" opacity="{opacity}">\n    '
                + '\n    '.join(out) + '\n</g>')

    def _tapered_whiskers(self, cam, color, opacity, width, droop, reach):
        """Three rows rooted in the whisker pads, fanning out (the top row a
        little upwards, the bottom row downwards), bowed forward and drooping
        at their tips, each a tapered shape from a thick root to a fine point."""
        out = []
        dm = self.muzzle_drop
        rng = np.random.default_rng(int(abs(self.T).sum() * 10) + 5)
        for side in (-1, 1):
            for row, y0 in enumerate((-0.72, -0.98, -1.22)):
                for k in range(4 if row < 2 else 3):
                    x0 = 0.6 + 0.27 * k + 0.1 * row
                    # the root on the pad's skin
                    q = 1 - ((x0 - 0.85) / 1.05) ** 2 - ((y0 + 0.95) / 0.85) ** 2
                    z0 = 3.35 + 0.9 * np.sqrt(max(q, 0.05)) - 0.05
                    a = v3(side * x0, y0 - dm, z0)
                    length = (6.2 - 0.35 * k - 0.3 * row + 0.4 * rng.standard_normal()) * reach
                    rise = (1.3 - 1.0 * row - 0.25 * k + 0.25 * rng.standard_normal())
                    b = a + v3(side * length, rise - 0.6 * droop, -1.8 - 0.2 * k)
                    c = a + v3(side * length * 0.45, rise * 0.55 + 0.45, 0.3)
                    pts = cam.project(np.stack([self.w(a), self.w(c), self.w(b)]))
                    (ax, ay), (cx, cy), (bx, by) = pts
                    t = np.linspace(0, 1, 14)[:, None]
                    curve = (1 - t) ** 2 * pts[0] + 2 * (1 - t) * t * pts[1] + t ** 2 * pts[2]
                    tang = np.gradient(curve, axis=0)
                    nrm = np.stack([-tang[:, 1], tang[:, 0]], axis=1)
                    nrm /= np.linalg.norm(nrm, axis=1, keepdims=True) + 1e-9
                    half = 0.5 * width * min(self.s, 1.2) * (1 - 0.88 * t[:, 0]) * (1.1 - 0.12 * row)
                    left = curve + nrm * half[:, None]
                    right = curve - nrm * half[:, None]
                    poly = np.concatenate([left, right[::-1]])
                    d = 'M' + ' L'.join(f'{px:.2f},{py:.2f}' for px, py in poly) + ' Z'
                    op = opacity * (0.75 + 0.25 * rng.random())
                    out.append(f'<path d="{d}" opacity="{op:.2f}"/>')
        return (f'<g fill="{color}" stroke="none">\n    '
                + '\n    '.join(out) + '\n</g>')


def limb(name, joints, blend=0.8, comb=None, **kw):
    """Round cones through joints [(point, radius), ...], each blended into the last."""
    parts = []
    for i in range(len(joints) - 1):
        (a, ra), (b, rb) = joints[i], joints[i + 1]
        parts.append(Cone(f'{name}{i}', a, b, ra, rb, blend=blend, comb=comb, **kw))
    return parts


def norm_rows(v):
    return v / (np.linalg.norm(v, axis=1, keepdims=True) + 1e-12)


def toes(name, centre, forward, up, size=1.0, blend=0.12):
    """Four toe pads across the front of a paw, so it reads as a foot and not a
    rounded end.  forward: the way the paw points; up: away from the ground."""
    f = norm(np.asarray(forward, float))
    u = norm(np.asarray(up, float))
    side = norm(np.cross(u, f))
    c = np.asarray(centre, float)
    R = np.stack([f, u, side], axis=1)
    out = []
    for i, (s, back) in enumerate(((-0.95, 0.25), (-0.33, 0.0), (0.33, 0.0), (0.95, 0.25))):
        p = c + f * (1.75 - back) * size + side * s * 0.6 * size + u * 0.1 * size
        out.append(Ellipsoid(f'{name}{i}', p, np.array([0.55, 0.48, 0.42]) * size, R, blend=blend * size, comb=f))
    return out
