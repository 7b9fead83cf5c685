// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "audio/decoders.h"

#include <mpg123.h>

#include <algorithm>
#include <mutex>

namespace zv::audio {

namespace {

void initLibraryOnce()
{
    // Needed by libmpg123 before 1.27, harmless after.
    static std::once_flag s_once;
    std::call_once(s_once, [] { mpg123_init(); });
}

} // namespace

struct Mp3Decoder::Impl {
    mpg123_handle* handle = nullptr;
    long rate = 0;

    void open()
    {
        initLibraryOnce();
        int err = MPG123_OK;
        handle = mpg123_new(nullptr, &err);
        if (!handle) {
            return;
        }
        // Frames are decoded as they are, as a player of SWF does: an encoder's Info/Xing frame
        // plays as the silent frame it is (DefineSound's sample count includes it), no gapless
        // trimming, no printing, always stereo 16-bit.
        mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_STEREO | MPG123_IGNORE_INFOFRAME, 0.0);
        mpg123_param(handle, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
        mpg123_format_none(handle);
        const long* rates = nullptr;
        size_t rateCount = 0;
        mpg123_rates(&rates, &rateCount);
        for (size_t i = 0; i < rateCount; ++i) {
            mpg123_format(handle, rates[i], MPG123_STEREO, MPG123_ENC_SIGNED_16);
        }
        if (mpg123_open_feed(handle) != MPG123_OK) {
            mpg123_delete(handle);
            handle = nullptr;
        }
    }
    void close()
    {
        if (handle) {
            mpg123_close(handle);
            mpg123_delete(handle);
            handle = nullptr;
        }
        rate = 0;
    }
};

Mp3Decoder::Mp3Decoder() : m_impl(std::make_unique<Impl>())
{
    m_impl->open();
}

Mp3Decoder::~Mp3Decoder()
{
    m_impl->close();
}

bool Mp3Decoder::isValid() const
{
    return m_impl->handle != nullptr;
}

long Mp3Decoder::rate() const
{
    return m_impl->rate;
}

void Mp3Decoder::reset()
{
    m_impl->close();
    m_impl->open();
}

DecodeStatus Mp3Decoder::decode(std::span<const uint8_t> data, size_t maxFrames, PcmBuffer& out)
{
    mpg123_handle* mh = m_impl->handle;
    if (!mh) {
        return DecodeStatus::Unsupported;
    }
    out.channels = 2;
    if (m_impl->rate > 0) {
        out.rate = static_cast<double>(m_impl->rate);
    }
    if (!data.empty() && mpg123_feed(mh, data.data(), data.size()) != MPG123_OK) {
        return DecodeStatus::Corrupt;
    }
    size_t decodedFrames = 0;
    int16_t buffer[4608]; // two MPEG-1 layer III frames, stereo
    int idleReads = 0;
    for (;;) {
        size_t bytes = 0;
        const int ret = mpg123_read(mh, reinterpret_cast<unsigned char*>(buffer), sizeof(buffer), &bytes);
        if (bytes > 0) {
            const size_t frames = bytes / (2 * sizeof(int16_t));
            const size_t take = std::min(frames, maxFrames - decodedFrames);
            out.samples.insert(out.samples.end(), buffer, buffer + take * 2);
            decodedFrames += take;
            if (decodedFrames >= maxFrames) {
                return DecodeStatus::LimitReached;
            }
        }
        if (ret == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            if (mpg123_getformat(mh, &rate, &channels, &encoding) == MPG123_OK) {
                m_impl->rate = rate;
                out.rate = static_cast<double>(rate);
            }
            continue;
        }
        if (ret == MPG123_OK) {
            // A read that gives nothing must not spin forever on odd data.
            idleReads = bytes > 0 ? 0 : idleReads + 1;
            if (idleReads > 64) {
                return DecodeStatus::Corrupt;
            }
            continue;
        }
        if (ret == MPG123_NEED_MORE || ret == MPG123_DONE) {
            return DecodeStatus::Ok;
        }
        return DecodeStatus::Corrupt;
    }
}

} // namespace zv::audio
