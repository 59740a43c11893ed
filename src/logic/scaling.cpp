// SPDX-License-Identifier: MIT

#include "scaling.h"

#include <cstdint>

int mulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    std::int64_t n = std::int64_t(number) * numerator;
    std::int64_t d = denominator;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const std::int64_t q = n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
    return int(q);
}

int windowFontHeight(int designHeight, int pixelsPerInch)
{
    return mulDiv(designHeight, pixelsPerInch, designPixelsPerInch);
}

int pointsToPixels(int points, int pixelsPerInch)
{
    return mulDiv(points, pixelsPerInch, pointsPerInch);
}

int pixelsToPoints(int pixels, int pixelsPerInch)
{
    return mulDiv(pixels, pointsPerInch, pixelsPerInch);
}

ScaleRatio scaleRatioFor(int measuredTextHeight)
{
    if (measuredTextHeight <= 0)
        return {};
    return {measuredTextHeight, designTextHeight};
}

Box scaleBox(const Box &box, ScaleRatio ratio)
{
    if (ratio.isIdentity())
        return box;
    const int left = mulDiv(box.left, ratio.numerator, ratio.denominator);
    const int top = mulDiv(box.top, ratio.numerator, ratio.denominator);
    const int right = mulDiv(box.left + box.width, ratio.numerator, ratio.denominator);
    const int bottom = mulDiv(box.top + box.height, ratio.numerator, ratio.denominator);
    return {left, top, right - left, bottom - top};
}

int scaleLength(int length, ScaleRatio ratio)
{
    if (ratio.isIdentity())
        return length;
    return mulDiv(length, ratio.numerator, ratio.denominator);
}

int scaleFontPixels(int pixels, int pixelsPerInch, ScaleRatio ratio)
{
    if (ratio.isIdentity() || pixelsPerInch <= 0)
        return pixels;
    const int points = mulDiv(pixelsToPoints(pixels, pixelsPerInch), ratio.numerator, ratio.denominator);
    return pointsToPixels(points, pixelsPerInch);
}
