// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "video/flv_reader.h"

namespace zv::video {

namespace {

uint32_t be(std::span<const uint8_t> d, size_t at, int n)
{
    uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v = v << 8 | d[at + size_t(i)];
    return v;
}

} // namespace

std::optional<std::vector<FlvTag>> readFlv(std::span<const uint8_t> file)
{
    if (file.size() < 9 || file[0] != 'F' || file[1] != 'L' || file[2] != 'V')
        return std::nullopt;
    size_t pos = be(file, 5, 4);
    if (pos < 9 || pos > file.size())
        return std::nullopt;
    pos += 4; // size of the (absent) previous tag
    std::vector<FlvTag> tags;
    while (pos + 11 <= file.size()) {
        const uint8_t type = file[pos] & 0x1F;
        const size_t size = be(file, pos + 1, 3);
        const uint32_t time = be(file, pos + 4, 3) | uint32_t(file[pos + 7]) << 24;
        const size_t body = pos + 11;
        if (size > file.size() - body)
            break;
        pos = body + size + 4;
        if (type != 8 && type != 9 && type != 18)
            continue;
        FlvTag tag;
        tag.type = FlvTag::Type(type);
        tag.timeMs = time;
        tag.data = file.subspan(body, size);
        if (tag.type == FlvTag::Type::Video) {
            if (tag.data.empty())
                continue;
            const uint8_t head = tag.data[0];
            tag.keyframe = (head >> 4) == 1;
            tag.codec = VideoCodec(head & 0x0F);
            tag.data = tag.data.subspan(1);
            if (tag.codec == VideoCodec::Vp6 || tag.codec == VideoCodec::Vp6Alpha) {
                if (tag.data.empty())
                    continue;
                tag.vp6Crop = tag.data[0];
                tag.data = tag.data.subspan(1);
            }
        }
        tags.push_back(tag);
    }
    return tags;
}

} // namespace zv::video
