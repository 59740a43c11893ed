// SPDX-License-Identifier: MIT
// The JPEG decoder: libjpeg, with its errors brought back to C++.

#include "decoding.h"
#include "pictures.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

using namespace Decoding;

namespace {

// libjpeg reports errors through error_exit and expects it not to return.
// It is C: a C++ exception must never travel through its frames, so
// error_exit longjmps back into the function that called setjmp, and the
// exception is thrown there, once libjpeg's frames are gone.
struct JpegErrorManager
{
    jpeg_error_mgr pub; // first, so libjpeg's pointer to it is ours too
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Everything the decoder keeps across a longjmp: trivially destructible, so
// jumping over its scope skips nothing.  libjpeg's own state is released by
// jpeg_destroy_decompress.
struct JpegDecoder
{
    jpeg_decompress_struct cinfo;
    JpegErrorManager err;
};

[[noreturn]] void jpegErrorExit(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<JpegErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void jpegEmitMessage(j_common_ptr cinfo, int level)
{
    // Level -1 is a warning, and libjpeg warns only about corrupt data (a
    // damaged entropy segment, a premature end).  It would go on and show a
    // partly grey picture; a built-in picture must decode cleanly, so a
    // warning fails the decoding.  Trace messages (level >= 0) are dropped.
    if (level < 0)
        jpegErrorExit(cinfo);
}

void jpegOutputMessage(j_common_ptr)
{
    // libjpeg would print to stderr; every message reaches the caller instead.
}

void setJpegMessage(JpegDecoder &dec, const char *format, unsigned a, unsigned b)
{
    std::snprintf(dec.err.message, sizeof dec.err.message, format, a, b);
}

void installErrorManager(JpegDecoder &dec)
{
    dec.cinfo.err = jpeg_std_error(&dec.err.pub);
    dec.err.pub.error_exit = jpegErrorExit;
    dec.err.pub.emit_message = jpegEmitMessage;
    dec.err.pub.output_message = jpegOutputMessage;
}

// What the decoder takes of a stream whose header has been read: a picture
// of at most maxPictureSide a side, and baseline.  Returns false with
// dec.err.message set otherwise.
bool jpegAcceptable(JpegDecoder &dec)
{
    if (dec.cinfo.image_width > unsigned(maxPictureSide) || dec.cinfo.image_height > unsigned(maxPictureSide)) {
        setJpegMessage(dec, "Picture of %ux%u pixels is larger than allowed", dec.cinfo.image_width,
                       dec.cinfo.image_height);
        return false;
    }
    if (dec.cinfo.progressive_mode) {
        // Progressive streams can take many passes over a whole-picture
        // buffer; the built-in picture is baseline, so they are refused.
        std::snprintf(dec.err.message, sizeof dec.err.message, "Progressive JPEG is not supported");
        return false;
    }
    return true;
}

// Reads the headers and starts decompression to 8-bit RGB.  Returns false
// with dec.err.message set on failure.  Holds no object with a destructor:
// libjpeg may longjmp back to the setjmp below.
bool jpegStart(JpegDecoder &dec, const unsigned char *bytes, unsigned long size)
{
    installErrorManager(dec);
    if (setjmp(dec.err.jump))
        return false;
    jpeg_create_decompress(&dec.cinfo);
    // Application segments are skipped by libjpeg unless asked to save them.
    jpeg_mem_src(&dec.cinfo, bytes, size);
    jpeg_read_header(&dec.cinfo, TRUE);
    if (!jpegAcceptable(dec))
        return false;
    dec.cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&dec.cinfo);
    if (dec.cinfo.output_components != 3) {
        setJpegMessage(dec, "Decoder gave %u components per pixel instead of %u", unsigned(dec.cinfo.output_components),
                       3u);
        return false;
    }
    return true;
}

// The picture to decode into, of the size decompression gives; a null one,
// with dec.err.message set, when there is no memory for it.
QImage jpegAllocate(JpegDecoder &dec)
{
    QImage image(int(dec.cinfo.output_width), int(dec.cinfo.output_height), QImage::Format_RGB888);
    if (image.isNull())
        setJpegMessage(dec, "Not enough memory for a %ux%u picture", dec.cinfo.output_width, dec.cinfo.output_height);
    return image;
}

// Decodes every row into the image's buffer and finishes.  Same rules as
// jpegStart.
bool jpegReadRows(JpegDecoder &dec, uchar *bits, qsizetype bytesPerLine)
{
    if (setjmp(dec.err.jump))
        return false;
    while (dec.cinfo.output_scanline < dec.cinfo.output_height) {
        JSAMPROW row = bits + qsizetype(dec.cinfo.output_scanline) * bytesPerLine;
        if (jpeg_read_scanlines(&dec.cinfo, &row, 1) != 1) {
            setJpegMessage(dec, "Decoding stopped at row %u of %u", dec.cinfo.output_scanline, dec.cinfo.output_height);
            return false;
        }
    }
    jpeg_finish_decompress(&dec.cinfo);
    return true;
}

} // namespace

QImage decodeJpeg(const QByteArray &data)
{
    JpegDecoder dec;
    std::memset(&dec, 0, sizeof dec);
    QImage image;
    bool ok = jpegStart(dec, reinterpret_cast<const unsigned char *>(data.constData()),
                        static_cast<unsigned long>(data.size()));
    if (ok) {
        image = jpegAllocate(dec);
        ok = !image.isNull() && jpegReadRows(dec, image.bits(), image.bytesPerLine());
    }
    // Safe in every state: after a failed create, libjpeg's pool is still null.
    jpeg_destroy_decompress(&dec.cinfo);
    if (!ok)
        fail(QStringLiteral("JPEG data cannot be decoded: %1").arg(QString::fromLocal8Bit(dec.err.message)));
    return image;
}
