// SPDX-License-Identifier: MIT

#include "fuzz_decoder.h"
#include "pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return fuzzDecoder(&decodeBitmap, data, size, {QImage::Format_Indexed8, QImage::Format_BGR888});
}
