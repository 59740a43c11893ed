// SPDX-License-Identifier: MIT

#include "quantiser.h"

#include <libimagequant.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct LiqDeleter
{
    void operator()(liq_attr *p) const { liq_attr_destroy(p); }
    void operator()(liq_image *p) const { liq_image_destroy(p); }
    void operator()(liq_result *p) const { liq_result_destroy(p); }
};
template <typename T>
using LiqPtr = std::unique_ptr<T, LiqDeleter>;

void check(liq_error error, const char *what)
{
    if (error != LIQ_OK)
        throw std::runtime_error(std::string("libimagequant: ") + what + " failed (error " + std::to_string(error)
                                 + ")");
}

int squaredDistance(QRgb a, QRgb b)
{
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

// The palette index that holds `colour` exactly.  The quantiser was told to
// keep it; should it come back a shade off, the nearest opaque entry is set
// to the exact colour, since that entry stands for it anyway.
int pinExactColour(QList<QRgb> &palette, int used, QRgb colour)
{
    int best = -1;
    for (int i = 0; i < used; ++i) {
        if (qAlpha(palette[i]) != 255)
            continue;
        if (palette[i] == colour)
            return i;
        if (best < 0 || squaredDistance(palette[i], colour) < squaredDistance(palette[best], colour))
            best = i;
    }
    if (best < 0)
        throw std::runtime_error("libimagequant: no opaque palette entry for an exact colour");
    palette[best] = colour;
    return best;
}

} // namespace

IndexedImage quantise(const QImage &source, const QuantiseOptions &options)
{
    const QImage rgba = source.convertToFormat(QImage::Format_RGBA8888);
    const int width = rgba.width();
    const int height = rgba.height();

    LiqPtr<liq_attr> attr(liq_attr_create());
    if (!attr)
        throw std::runtime_error("libimagequant: cannot create attributes");
    check(liq_set_max_colors(attr.get(), 256), "setting 256 colours");
    check(liq_set_speed(attr.get(), 1), "setting the slowest, best search");
    check(liq_set_quality(attr.get(), 0, 100), "setting the quality range");

    std::vector<void *> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[size_t(y)] = const_cast<uchar *>(rgba.constScanLine(y));
    // Gamma 0 means "sRGB", which is what rsvg-convert writes.
    LiqPtr<liq_image> image(liq_image_create_rgba_rows(attr.get(), rows.data(), width, height, 0));
    if (!image)
        throw std::runtime_error("libimagequant: cannot wrap the picture");
    for (QRgb c : options.exactColours) {
        const liq_color fixed{uchar(qRed(c)), uchar(qGreen(c)), uchar(qBlue(c)), 255};
        check(liq_image_add_fixed_color(image.get(), fixed), "reserving an exact colour");
    }

    liq_result *rawResult = nullptr;
    check(liq_image_quantize(image.get(), attr.get(), &rawResult), "quantising");
    LiqPtr<liq_result> result(rawResult);
    check(liq_set_dithering_level(result.get(), options.ditherLevel), "setting the dithering level");

    IndexedImage out;
    out.width = width;
    out.height = height;
    out.indices.resize(qsizetype(width) * height);
    check(liq_write_remapped_image(result.get(), image.get(), out.indices.data(), size_t(out.indices.size())),
          "remapping");

    // The palette is only final after remapping.
    const liq_palette *palette = liq_get_palette(result.get());
    const int used = int(palette->count);
    out.palette.fill(qRgb(0, 0, 0), 256);
    for (int i = 0; i < used; ++i) {
        const liq_color &e = palette->entries[i];
        out.palette[i] = qRgba(e.r, e.g, e.b, e.a);
    }

    // Dithering spreads the error of neighbouring edge pixels into flat
    // fields; pixels of an exact colour are set back to it.
    for (QRgb c : options.exactColours) {
        const QRgb exact = c | 0xff000000u;
        const int index = pinExactColour(out.palette, used, exact);
        for (int y = 0; y < height; ++y) {
            const uchar *in = rgba.constScanLine(y);
            uchar *idx = reinterpret_cast<uchar *>(out.indices.data()) + qsizetype(y) * width;
            for (int x = 0; x < width; ++x, in += 4) {
                if (qRgba(in[0], in[1], in[2], in[3]) == exact)
                    idx[x] = uchar(index);
            }
        }
    }
    return out;
}
