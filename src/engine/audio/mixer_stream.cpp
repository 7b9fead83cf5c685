// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Stream sound: the SoundStreamBlocks of a clip's timeline, decoded as they arrive.

#include "audio/audio_private.h"
#include "audio/mixer.h"
#include "audio/mixer_private.h"

#include <algorithm>

namespace zv::audio {

void Mixer::startStream(OwnerKey clip, const StreamHead& head)
{
    auto stream = std::make_unique<Stream>();
    stream->owner = clip;
    stream->head = head;
    if (!isCodecPlayable(head.stream.codec)) {
        const std::string name = codecName(head.stream.codec);
        notice("codec:" + name, name + " sound is not played");
    }
    m_streams[clip] = std::move(stream);
}

void Mixer::stopStream(OwnerKey clip)
{
    m_streams.erase(clip);
}

bool Mixer::hasStream(OwnerKey clip) const
{
    return m_streams.count(clip) != 0;
}

size_t Mixer::streamQueuedFrames(OwnerKey clip) const
{
    auto it = m_streams.find(clip);
    return it == m_streams.end() ? 0 : it->second->queuedFrames();
}

uint64_t Mixer::streamPlayedFrames(OwnerKey clip) const
{
    auto it = m_streams.find(clip);
    return it == m_streams.end() ? 0 : it->second->played;
}

bool Mixer::anyStreamQueued() const
{
    for (const auto& [owner, stream] : m_streams) {
        if (stream->queuedFrames() > 0)
            return true;
    }
    return false;
}

void Mixer::pushStreamBlock(OwnerKey clip, std::span<const uint8_t> body)
{
    auto it = m_streams.find(clip);
    if (it == m_streams.end()) {
        return;
    }
    decodeStreamBlock(*it->second, body);
}

void Mixer::pushStreamSilence(OwnerKey clip, size_t frames)
{
    auto it = m_streams.find(clip);
    if (it == m_streams.end() || frames == 0)
        return;
    Stream& stream = *it->second;
    if (stream.readPos > 0 && stream.readPos * 2 >= stream.queue.size()) {
        stream.queue.erase(stream.queue.begin(), stream.queue.begin() + static_cast<ptrdiff_t>(stream.readPos));
        stream.readPos = 0;
    }
    const size_t room = m_options.maxStreamQueueFrames - std::min(m_options.maxStreamQueueFrames, stream.queuedFrames());
    stream.queue.insert(stream.queue.end(), std::min(frames, room) * 2, int16_t(0));
}

void Mixer::decodeStreamBlock(Stream& stream, std::span<const uint8_t> body)
{
    const SoundFormat& format = stream.head.stream;
    // A block never holds more than a few seconds; anything claiming more is cut there.
    const size_t blockLimit = std::min(m_options.limits.maxFrames, m_options.maxStreamQueueFrames);
    PcmBuffer native;
    switch (format.codec) {
    case SoundCodec::PcmNative:
    case SoundCodec::PcmLittleEndian:
        decodePcm(format, body, blockLimit, native);
        break;
    case SoundCodec::G711ALaw:
    case SoundCodec::G711MuLaw:
        decodeG711(format, body, blockLimit, native);
        break;
    case SoundCodec::Nellymoser16k:
    case SoundCodec::Nellymoser8k:
    case SoundCodec::Nellymoser:
        decodeNellymoser(format, body, blockLimit, native);
        break;
    case SoundCodec::Adpcm:
        // Every block is a bitstream of its own, with its own code size and packet header.
        decodeAdpcm(body, format.channels(), stream.head.samplesPerBlock, blockLimit, native);
        native.rate = format.sampleRate();
        break;
    case SoundCodec::Mp3: {
        // SampleCount (UI16), SeekSamples (SI16), then the frames.
        ByteReader r(body);
        uint16_t sampleCount = 0;
        uint16_t seek = 0;
        if (!r.u16(sampleCount) || !r.u16(seek)) {
            return;
        }
        if (!stream.mp3) {
            stream.mp3 = std::make_unique<Mp3Decoder>();
        }
        stream.mp3->decode(body.subspan(r.position()), blockLimit, native);
        // The first block of a stream started mid-way says how much of its first frame
        // belongs to earlier frames of the timeline.
        const auto skip = static_cast<int16_t>(seek);
        if (stream.firstBlock && skip > 0) {
            const size_t drop = std::min(native.samples.size(), static_cast<size_t>(skip) * 2);
            native.samples.erase(native.samples.begin(), native.samples.begin() + static_cast<ptrdiff_t>(drop));
        }
        break;
    }
    default:
        return;
    }
    stream.firstBlock = false;
    if (native.samples.empty()) {
        return;
    }
    if (!stream.resampler || stream.resampler->inputRate() != native.rate
        || stream.resampler->inputChannels() != native.channels) {
        if (stream.resampler) {
            stream.resampler->flush(stream.queue);
        }
        stream.resampler = std::make_unique<Resampler>(native.rate, native.channels);
    }
    // Drop what was played before growing the queue.
    if (stream.readPos > 0 && stream.readPos * 2 >= stream.queue.size()) {
        stream.queue.erase(stream.queue.begin(), stream.queue.begin() + static_cast<ptrdiff_t>(stream.readPos));
        stream.readPos = 0;
    }
    stream.resampler->process(native.samples, stream.queue);
    // A timeline that runs ahead of the sound device would grow the queue without end: the
    // oldest sound goes, as Flash Player skips sound it cannot keep up with.
    const size_t queued = stream.queuedFrames();
    if (queued > m_options.maxStreamQueueFrames) {
        stream.readPos += (queued - m_options.maxStreamQueueFrames) * 2;
    }
}

void Mixer::mixStream(Stream& stream, float* acc, size_t frames)
{
    const size_t n = std::min(frames, stream.queuedFrames());
    if (n == 0) {
        return;
    }
    const SoundTransform t = effectiveTransform(stream.owner);
    const float ll = static_cast<float>(t.leftToLeft * t.volume);
    const float lr = static_cast<float>(t.leftToRight * t.volume);
    const float rl = static_cast<float>(t.rightToLeft * t.volume);
    const float rr = static_cast<float>(t.rightToRight * t.volume);
    const int16_t* src = stream.queue.data() + stream.readPos;
    for (size_t i = 0; i < n; ++i) {
        const float left = src[2 * i];
        const float right = src[2 * i + 1];
        acc[2 * i] += ll * left + rl * right;
        acc[2 * i + 1] += lr * left + rr * right;
    }
    stream.readPos += n * 2;
    stream.played += n;
    if (stream.readPos == stream.queue.size()) {
        stream.queue.clear();
        stream.readPos = 0;
    }
}

} // namespace zv::audio
