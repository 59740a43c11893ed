#!/usr/bin/python3
# SPDX-License-Identifier: MIT

"""Fortune picture 9: a black-and-white photograph of a mostly white cat with
a grey patch over one ear and eye, crouching on a floor and looking at the
camera.  One lamp, low at the front left and close to the cat, lights it; the
light falls off with distance, so the head and paws are bright, the back and
haunch behind them are in half-shade and the room beyond falls away to black.
The small 吉 is printed in light grey on that half-shaded back.

    tools/catphoto/image9.py > assets/src/Image9.svg
    tools/catphoto/image9.py --png > preview.png      (the photograph alone)
"""
import numpy as np

import catphoto as cp
from catphoto import Body, Cone, Ellipsoid, frame, limb, toes, v3, smoothstep, mix
from photohead import PhotoHead


# the cat faces the camera's left; its body runs back to the right
FWD = cp.norm(v3(-0.8, 0.0, 1.0))
SIDE = cp.norm(np.cross(v3(0, 1, 0), FWD))   # its left side, towards the camera
UP = v3(0, 1, 0)
BODY_R = np.stack([-FWD, UP, np.cross(-FWD, UP)], axis=1)


def B(f, u, s):
    """A point in the cat's frame: f forward from the chest, u up, s to its near side."""
    return FWD * f + UP * u + SIDE * s


CAM_EYE = B(0, 0, 0) + v3(-3.0, 36.0, 70.0)
CAM_AT = B(-6.0, 4.2, 0.0)
LAMP = B(5.6, 10.4, 0.6) + v3(-34.0, 16.0, 14.0)             # the lamp: low, in front and to the left

HEAD_T = B(5.6, 10.4, 0.6)
HEAD = PhotoHead('h', R=frame((0.05, 1.0, 0.0), CAM_EYE - HEAD_T + v3(-4, 2, 0)),
            T=HEAD_T, s=0.98, iris=('#3a3a3a', '#b4b4b4'), nose='#8a7a78',
            skin=('#d8c0c0', '#6a5050'), pupil=(0.42, 0.82), lid=0.82, ear_tilt=0.7)
HEAD.eye_depth = 0.12
HEAD.cheek_fluff = 1.6
HEAD.muzzle_drop = 0.25
HEAD.EYE_R = 1.1
HEAD.EYES = [v3(-1.75, 1.15, 2.4), v3(1.75, 1.15, 2.4)]


def build_body():
    back = -FWD
    parts = [
        Ellipsoid('ribs', B(-7.0, 7.2, 0.0), (10.5, 5.2, 5.4), BODY_R, comb=back),
        Ellipsoid('chest', B(0.8, 5.8, 0.0), (4.4, 4.9, 4.6), BODY_R, blend=2.2, comb=(0, -1, 0), fluff=1.5),
        Ellipsoid('belly', B(-11.0, 4.4, 0.2), (6.5, 3.6, 5.4), BODY_R, blend=3.0, comb=back),
        Ellipsoid('rump', B(-16.5, 7.0, 0.0), (4.8, 5.0, 5.2), BODY_R, blend=4.0, comb=back),
        Cone('neck', B(1.2, 8.6, 0.0), HEAD.w((0, -0.9, -1.7)), 4.0, 3.0, blend=1.8, comb=(0, -1, 0.3)),
        # the shoulder blades stand up above the back line, as in a crouch
        Ellipsoid('scapula', B(-2.8, 9.6, 2.4), (3.0, 2.0, 1.4), BODY_R @ cp.rot(0, 0, 40), blend=2.6, comb=back),
        Ellipsoid('scapula2', B(-2.8, 9.6, -2.4), (3.0, 2.0, 1.4), BODY_R @ cp.rot(0, 0, 40), blend=2.6, comb=back),
        # the pelvis: the hip bone's point shows above the haunch
        Ellipsoid('hip', B(-16.0, 10.8, 2.6), (3.0, 2.0, 1.8), BODY_R, blend=3.0, comb=back),
    ]
    parts += HEAD.parts()
    # front legs: upper arm back and down from the shoulder to the elbow, which
    # stands out behind the chest; forearm forward and down to the wrist; paw
    # flat on the floor with its toes
    for side, k in ((1, ''), (-1, '2')):
        s = 3.3 * side
        parts += limb('arm' + k, [(B(-0.4, 8.2, s), 2.5), (B(-4.0, 3.8, s * 1.2), 1.6)],
                      blend=0.9, comb=(0, -1, 0))
        parts += [Ellipsoid('elbow' + k, B(-4.6, 3.9, s * 1.2), (1.3, 1.25, 1.1), BODY_R, blend=0.5, comb=back)]
        parts += limb('fore' + k, [(B(-4.0, 3.8, s * 1.2), 1.45), (B(3.6, 1.25, s * 1.0), 0.95)],
                      blend=0.5, comb=FWD)
        parts += [Ellipsoid('wrist' + k, B(3.8, 1.15, s * 1.0), (1.05, 0.95, 1.05), BODY_R, blend=0.35, comb=FWD)]
        parts += [Ellipsoid('fpaw' + k, B(5.3, 0.95, s * 1.0), (1.65, 0.95, 1.35), BODY_R, blend=0.5, comb=FWD)]
        parts += toes('ftoe' + k, B(5.3, 0.5, s * 1.0), FWD, (0, 1, 0), size=0.95)
    # the near hind leg folded: thigh on the flank down to the knee under the
    # belly, the shank back to the hock on the floor, the foot forward from it
    parts += [Cone('thigh', B(-16.0, 7.8, 3.4), B(-9.8, 2.8, 5.8), 3.8, 2.0, blend=3.0, comb=back)]
    parts += [Ellipsoid('knee', B(-9.6, 2.8, 6.1), (1.6, 1.5, 1.4), BODY_R, blend=0.8, comb=back)]
    parts += limb('shank', [(B(-9.8, 2.8, 6.0), 1.7), (B(-18.4, 1.6, 6.6), 0.8)], blend=0.6, comb=back)
    # the point of the hock: the heel bone stands out behind the joint
    parts += [Ellipsoid('hock', B(-19.0, 1.75, 6.6), (1.0, 0.8, 0.75), BODY_R, blend=0.3, comb=back)]
    parts += limb('hfoot', [(B(-18.5, 1.0, 6.7), 0.8), (B(-12.6, 0.8, 7.1), 0.8)], blend=0.4, comb=FWD)
    parts += [Ellipsoid('hpaw', B(-11.8, 0.9, 7.1), (1.6, 0.9, 1.25), BODY_R, blend=0.5, comb=FWD)]
    parts += toes('htoe', B(-11.8, 0.45, 7.1), FWD, (0, 1, 0), size=0.85)
    # the tail lies along the floor straight out behind, its tip curling towards the camera
    parts += limb('tail', [(B(-20.5, 2.6, 0.0), 1.2), (B(-25.0, 1.0, -0.5), 1.0), (B(-30.0, 0.85, -1.5), 0.9),
                           (B(-34.0, 0.8, -0.5), 0.8), (B(-36.5, 0.75, 2.0), 0.6)], blend=1.0)
    return Body(parts)


class Crouch(cp.Scene):
    shadow_t0 = 0.3
    seed = 9
    tmax = 300
    fur_len = 0.28
    shadow_k = 4.0          # a shaded lamp: soft-edged shadows
    body_ao = 2.0
    env_ao = 3.0
    wrap = 0.15
    streak = 1.1
    streak_len = 6
    fur_scale = 1.0
    sheen = 0.08
    soften = 0.4
    WALL_Z = -90.0

    def __init__(self):
        self.body = build_body()
        self.names = [p.name for p in self.body.parts]
        c = B(-4, 6, 0)
        self.light = cp.norm(LAMP - c)
        self.key = v3(1, 1, 1) * 1.25
        self.sky = v3(1, 1, 1) * 0.12
        self.noise = cp.Noise(91)
        self.noise2 = cp.Noise(92)
        self.bound = (B(-10, 7, 2), 31)

    def camera(self, w, h):
        return cp.Camera(CAM_EYE, CAM_AT, 27.0, w, h)

    def env(self, origin, dirs):
        # the floor, and far behind it the room's wall
        with np.errstate(divide='ignore', invalid='ignore'):
            tg = np.where(dirs[:, 1] < -1e-6, -origin[1] / dirs[:, 1], np.inf)
            tw = np.where(dirs[:, 2] < -1e-6, (self.WALL_Z - origin[2]) / dirs[:, 2], np.inf)
        ground = tg < tw
        t = np.minimum(tg, tw)
        P = origin + dirs * t[:, None]
        N = np.where(ground[:, None], v3(0, 1, 0)[None, :], v3(0, 0, 1)[None, :])
        # floorboards running away from the camera, a little worn; a plain wall
        along = P[:, 0] * 0.3 + P[:, 2]
        across = P[:, 0] - P[:, 2] * 0.3
        board = np.floor(across / 9.0)
        seam = smoothstep(0.25, 0.0, np.abs(across / 9.0 - np.round(across / 9.0)) * 9.0)
        wood = (0.75 + 0.2 * np.sin(board * 12.9898) ** 2
                + 0.18 * (self.noise(np.stack([across * 2.0, along * 0.08, board], axis=1), 1.0) - 0.5))
        floor = np.outer(wood * (1 - 0.6 * seam), v3(0.075, 0.075, 0.075))
        wall = np.outer(0.8 + 0.4 * self.noise.fbm(P * v3(1, 1, 0), 0.05, 3), v3(0.10, 0.10, 0.10))
        A = np.where(ground[:, None], floor, wall)
        return t, P, N, A

    def W(self, wts, *prefixes):
        return sum(wts[i] for i, n in enumerate(self.names) if n.startswith(prefixes))

    def coat(self, P, N, wts):
        white = v3(0.74, 0.74, 0.73)
        grey = v3(0.13, 0.13, 0.13)
        n2 = self.noise2.fbm(P, 0.9, 2)
        headw = self.W(wts, 'h') - self.W(wts, 'hpaw', 'hfoot', 'hock', 'hip', 'htoe')
        # the grey patch: over the cat's left ear and eye (the one nearer the
        # body in the picture), its edge ragged along the hair
        Pl = HEAD.local(P)
        hx, hy = Pl[:, 0], Pl[:, 1]
        ragged = self.noise(Pl * v3(0.9, 2.0, 0.9), 1.0) - 0.5
        r = np.hypot((hx - 3.2 + 0.25 * (hy - 1.5)) / 2.35, (hy - 3.4) / 3.8) + 0.25 * ragged + 0.08 * np.sin(hy * 2.2)
        patch = np.maximum(smoothstep(1.08, 0.92, r) * headw, smoothstep(0.3, 0.6, self.W(wts, 'hearR')))
        alb = mix(np.broadcast_to(white, P.shape), grey[None, :], patch[:, None])
        # a white coat is never quite even: the undercoat shows darker where the hair parts
        alb = alb * (0.93 + 0.14 * n2)[:, None]
        fur = np.ones(len(P))
        gloss = np.full(len(P), 0.04)
        HEAD.paint(P, N, wts, self.names, alb, fur, gloss, self.noise)
        # the pads of the toes are dark skin
        return alb, fur, gloss

    def post(self, img, depth, alpha, cam):
        H, W_ = depth.shape
        dirs = cam.rays().reshape(H, W_, 3)
        d = np.where(np.isfinite(depth), depth, 400.0)
        P = cam.eye + dirs * d[..., None]
        # the lamp is close: its light falls off with the square of the distance
        dl = np.linalg.norm(P - LAMP, axis=2)
        ref = np.linalg.norm(HEAD_T - LAMP)
        img = img * np.clip((ref / dl) ** 2, 0, 1.3)[..., None]
        # depth of field: focused on the eyes, the wall and the far floor blur
        focus = np.linalg.norm(CAM_EYE - HEAD.w((0, 1.0, 2.4)))
        coc = np.clip(np.abs(1 - focus / d) * 10.0 * (W_ / 560), 0, 10 * W_ / 560)
        img = cp.depth_of_field(img, alpha, coc, [0.0, 1.5, 3.0, 6.0, 10.0], W_ / 560)
        # the print: luminance, a film curve with a toe that keeps detail in
        # the shadows and a shoulder that keeps it in the white fur, fine grain
        Y = img @ np.array([0.2126, 0.7152, 0.0722])
        yy, xx = np.mgrid[0:H, 0:W_]
        u, v = xx / W_ - 0.5, yy / H - 0.5
        Y = Y * (1 - 0.35 * (u * u + v * v) * 2.0)
        Y = np.where(Y < 0.62, Y, 0.62 + 0.38 * (1 - np.exp(-(Y - 0.62) / 0.38)))
        sY = cp.to_srgb(Y)
        sY = 0.035 + 0.95 * sY                  # paper black is not quite 0, paper white not quite 255
        rng = np.random.default_rng(19)
        grain = cp.blur(rng.standard_normal((H, W_)), 0.55 * W_ / 560)
        sY = sY + 0.04 * grain * (0.35 + sY)
        Y = cp.from_srgb(np.clip(sY, 0, 1))
        return np.repeat(Y[..., None], 3, axis=2)


def main():
    scene = Crouch()

    def svg(uri):
        out = SVG.replace('@PHOTO@', uri)
        out = out.replace('@WHISKERS@', HEAD.whiskers(scene.camera(280, 200), color='#e8e8e8', opacity=0.5))
        return out

    cp.run(scene, svg)


SVG = '''<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="280" height="200" viewBox="0 0 280 200">
<!-- Fortune picture 9: a black-and-white photograph of a white cat with a grey patch over one ear and eye, crouching on a dark floor.
     The photograph and the whiskers are made by tools/catphoto/image9.py: change that and run it again rather than this file. -->
<defs>
  <!-- the lettering is printed with the photograph: edges as soft as the lens gives -->
  <filter id="printed" x="-10%" y="-10%" width="120%" height="120%" color-interpolation-filters="sRGB">
    <feGaussianBlur stdDeviation="0.3"/>
  </filter>
  <!-- the lamp is to the left: the strokes are a shade brighter on that side -->
  <linearGradient id="lamplit" gradientUnits="userSpaceOnUse" x1="161" y1="33" x2="197" y2="67">
    <stop offset="0" stop-color="#e8e8e8"/>
    <stop offset="1" stop-color="#d4d4d4"/>
  </linearGradient>
</defs>
<image width="280" height="200" xlink:href="@PHOTO@"/>
@WHISKERS@
<!-- 吉 on the back in thin light grey strokes, each two pixels wide and set on
     whole pixels so that every stroke keeps its full brightness; the back
     under it lies in the lamp's half-shade -->
<g class="rank" fill="url(#lamplit)" filter="url(#printed)">
  <rect x="161" y="38" width="36" height="2"/>
  <rect x="178" y="33" width="2" height="17"/>
  <rect x="167" y="48" width="24" height="2"/>
  <path d="M165,54 H193 V67 H165 Z M167,56 V65 H191 V56 Z" fill-rule="evenodd"/>
</g>
</svg>
'''

if __name__ == '__main__':
    main()
