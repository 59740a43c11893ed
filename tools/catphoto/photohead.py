# SPDX-License-Identifier: MIT

"""A cat's head for the black-and-white photographs of pictures 9 and 11.

Head paints the mouth and the rows of whisker roots as dark lines and dots;
in a print at this size they would read as a drawn smile and freckles, since
a real cat's mouth shows only as a soft shade under the whisker pads.  This
head paints the face as Head does, then lets the mouth and the whisker roots
fall back to a shade of the fur around them.
"""
import numpy as np

from catphoto import Head, mix


class PhotoHead(Head):
    mouth_shade = 0.62     # how dark the mouth line stays, against the fur it crosses
    root_shade = 0.85      # and the whisker roots

    def parts(self):
        # short hair on the ears: no fringe of long hairs past their edges
        out = super().parts()
        for p in out:
            if p.name in (self.prefix + 'earL', self.prefix + 'earR'):
                p.fluff = 0.25
        return out

    pupil_splay = 0.0      # how far the pupils sit out from the eyes' centres, towards the temples

    def paint(self, P, N, wts, names, alb, fur, gloss, noise):
        before = alb.copy()
        # seen nearly head-on, pupils centred on each eyeball look turned in
        # towards the nose: a cat looking into the lens has its eyes turned
        # out a little from straight ahead
        eyes = self.EYES
        self.EYES = [e + np.array([np.sign(e[0]) * self.pupil_splay, 0, 0]) for e in eyes]
        try:
            super().paint(P, N, wts, names, alb, fur, gloss, noise)
        finally:
            self.EYES = eyes
        n = self.prefix

        def W(*ks):
            return sum(wts[names.index(n + k)] for k in ks)
        Pl = self.local(P)
        x, y = Pl[:, 0], Pl[:, 1] + self.muzzle_drop
        ax = np.abs(x)
        front = Pl[:, 2] > 2.6
        # the same lines and dots Head draws (see Head.paint)
        philtrum = (ax < 0.07) & (y < -0.5) & (y > -1.25)
        curve = -1.25 - 0.28 * np.sin(np.clip(ax / 1.1, 0, 1) * np.pi) + 0.05 * ax
        mouth = (np.abs(y - curve) < 0.06) & (ax < 1.15)
        line = (philtrum | mouth) & front & (W('muzzle', 'padL', 'padR', 'chin', 'cheeks') > 0.3)
        alb[line] = before[line] * self.mouth_shade
        pads = W('padL', 'padR', 'muzzle') > 0.3
        spots = np.zeros(len(P), bool)
        for row, y0 in enumerate((-0.72, -0.98, -1.22)):
            for k in range(4):
                cx = 0.55 + 0.27 * k + 0.1 * row
                spots |= np.hypot(ax - cx, y - y0) < 0.075
        spots &= pads & front
        alb[spots] = mix(before[spots], before[spots] * self.root_shade, 1.0)

    def whiskers(self, cam, color='#f0f0f0', opacity=0.6, seed=5):
        """Whiskers as a lens sees them: fine, each its own length and curve,
        fading towards the tip, rather than an even fan of lines."""
        rng = np.random.default_rng(seed)
        out = []
        for side in (-1, 1):
            for i in range(4):
                a = np.array([side * (0.75 + 0.16 * i), -0.72 - 0.13 * i - self.muzzle_drop, 3.95 - 0.1 * i])
                reach = rng.uniform(0.6, 0.8)
                b = a + (np.array([side * (6.0 - 0.45 * i), 0.5 - 0.95 * i, -2.1]) * reach
                         + np.array([0, rng.uniform(-0.3, 0.3), 0]))
                c = (a + b) / 2 + np.array([0, 0.8 - 0.08 * i + rng.uniform(-0.15, 0.15), 0.8])
                (ax_, ay), (bx, by), (cx, cy) = cam.project(np.stack([self.w(a), self.w(b), self.w(c)]))
                w = (0.5 - 0.04 * i) * min(self.s, 1.2)
                op = opacity * rng.uniform(0.6, 1.0)
                # the near half of the whisker, then its fading tip
                mx, my = (ax_ + 2 * cx + bx) / 4, (ay + 2 * cy + by) / 4
                out.append(f'<path d="M{ax_:.1f},{ay:.1f} Q{(ax_ + cx) / 2:.1f},{(ay + cy) / 2:.1f} {mx:.1f},{my:.1f}" '
                           f'stroke-width="{w:.2f}" opacity="{op:.2f}"/>')
                out.append(f'<path d="M{mx:.1f},{my:.1f} Q{(cx + bx) / 2:.1f},{(cy + by) / 2:.1f} {bx:.1f},{by:.1f}" '
                           f'stroke-width="{w * 0.7:.2f}" opacity="{op * 0.55:.2f}"/>')
        return (f'<g stroke="{color}" fill="none" stroke-linecap="round">\n    '
                + '\n    '.join(out) + '\n</g>')
