// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>

class QImage;

// The quality that makes libjpeg scale its example quantisation tables to
// exactly one half.
constexpr int kJpegQuality = 75;

// A baseline JFIF 1.01 stream compressed with libjpeg: YCbCr in one
// interleaved scan, luminance sampled 2 x 1 and both colour differences
// 1 x 1, the example quantisation tables scaled by the quality above, the
// example Huffman tables, no restart interval.  `app1` (at most 65533 bytes)
// is written as one APP1 segment straight after the JFIF segment.
// Throws std::runtime_error with libjpeg's message on failure.
QByteArray jpegStream(const QImage &rgb, const QByteArray &app1);
