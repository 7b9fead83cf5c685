// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Feeds arbitrary bytes to the Sorenson H.263 decoder as a run of pictures: the input is cut
// into pictures at each 0xFF 0xFE pair, so inter pictures find the reference the ones before
// left (or none), and the decoder is reset once half way.
#include "video/h263_decoder.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zv::video::H263Decoder decoder;
    size_t start = 0, pictures = 0;
    for (size_t i = 0; i <= size; ++i) {
        const bool cut = i == size || (i + 1 < size && data[i] == 0xFF && data[i + 1] == 0xFE);
        if (!cut)
            continue;
        if (decoder.decode(std::span<const uint8_t>(data + start, i - start))) {
            const auto& p = decoder.picture();
            // Touch the last sample of each plane so a short plane shows up under ASan.
            volatile uint8_t sink = p.y.back() ^ p.u.back() ^ p.v.back();
            (void)sink;
        }
        if (++pictures == 4)
            decoder.reset();
        start = i + 2;
        ++i;
    }
    return 0;
}
