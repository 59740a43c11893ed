// SPDX-License-Identifier: MIT

#pragma once

#include "exceptions.h"
#include "pictures.h"

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

// Runs one decoder on one input.  A refusal (Exception) is a fine outcome;
// anything else the decoder does wrong must crash here, so that libFuzzer
// keeps the input: a sanitizer report, another exception, or a picture that
// breaks the promises of pictures.h.
template <typename Decoder>
int fuzzDecoder(Decoder decode, const std::uint8_t *data, std::size_t size,
                std::initializer_list<QImage::Format> formats)
{
    // No copy: libFuzzer's buffer is exactly size bytes, so AddressSanitizer
    // sees any read past the end.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const QImage image = decode(bytes);
        bool promised = false;
        for (QImage::Format format : formats)
            promised = promised || image.format() == format;
        if (image.isNull() || !promised || image.width() > maxPictureSide || image.height() > maxPictureSide)
            std::abort();
    } catch (const Exception &e) {
        if (e.message().isEmpty())
            std::abort(); // a refusal must say what is wrong
    }
    return 0;
}
