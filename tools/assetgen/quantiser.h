// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// A picture reduced to at most 256 colours.
struct IndexedImage
{
    int width = 0;
    int height = 0;
    QList<QRgb> palette; // always 256 entries; unused ones are black
    QByteArray indices;  // one byte per pixel, top row first
};

struct QuantiseOptions
{
    // 0 = nearest colour only, 1 = full error diffusion.
    float ditherLevel = 1.0f;
    // Colours that must appear in the palette unchanged.  Every pixel of
    // exactly such a colour keeps it, undithered, so flat fields stay flat.
    QList<QRgb> exactColours;
};

// Chooses the palette with libimagequant and maps the picture onto it.
// Takes Format_RGBA8888; fully transparent pixels get a palette entry of
// their own with alpha 0.  Throws std::runtime_error when quantisation fails.
IndexedImage quantise(const QImage &rgba, const QuantiseOptions &options);
