// SPDX-License-Identifier: MIT

#pragma once

// The window is laid out in pixels at 96 dots per inch with a 12-pixel font.
// On a screen of another resolution it scales itself while it is created:
// the window font grows with the resolution, and if the height of "0" in that
// font is no longer 12 pixels, every position and size grows by the same
// ratio.  These are the rules, free of any toolkit so they can be checked as
// a table.

// number * numerator / denominator, rounded to the nearest integer with halves
// away from zero, computed without overflow.  A zero denominator gives -1.
int mulDiv(int number, int numerator, int denominator);

// The resolution the layout was designed at, and the text height of its font.
constexpr int designPixelsPerInch = 96;
constexpr int designTextHeight = 12;

// The window font's pixel height on a screen of the given resolution.
int windowFontHeight(int designHeight, int pixelsPerInch);

// A point is 1/72 inch by definition, on every screen: not a resolution
// like designPixelsPerInch, and not to be replaced by one.
constexpr int pointsPerInch = 72;

// A font size in whole points as a pixel height, and back.
int pointsToPixels(int points, int pixelsPerInch);
int pixelsToPoints(int pixels, int pixelsPerInch);

// Whether a screen is of high density: the toolkit paints each of the
// window's pixels as two or more of the screen's (a device pixel ratio
// above 1), and pictures are drawn from their variants at twice the size.
constexpr bool isHighDensity(double devicePixelRatio)
{
    return devicePixelRatio > 1.0;
}

// The ratio measured text height / designed text height by which the window
// scales; the identity when the two agree.
struct ScaleRatio
{
    int numerator = 1;
    int denominator = 1;

    bool isIdentity() const { return numerator == denominator; }
};
ScaleRatio scaleRatioFor(int measuredTextHeight);

struct Box
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const Box &a, const Box &b)
    {
        return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
    }
};

// A control's box in its parent: each edge is scaled and rounded on its own,
// and the size is what lies between the scaled edges, so neighbouring
// controls stay flush however the rounding falls.
Box scaleBox(const Box &box, ScaleRatio ratio);

// A length such as the client width: scaled and rounded.
int scaleLength(int length, ScaleRatio ratio);

// A control's own font of the given pixel height, scaled through its size in
// whole points: the pixel height becomes points on this screen, the points
// are scaled by the ratio, and the result is a pixel height again.  The
// identity ratio leaves the height as it is.
int scaleFontPixels(int pixels, int pixelsPerInch, ScaleRatio ratio);
