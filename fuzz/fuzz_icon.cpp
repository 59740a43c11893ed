// SPDX-License-Identifier: MIT

#include "fuzz_decoder.h"
#include "pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return fuzzDecoder(&decodeIcon, data, size, {QImage::Format_ARGB32});
}
