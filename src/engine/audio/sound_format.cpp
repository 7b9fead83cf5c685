// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "audio/sound_format.h"

#include "audio/audio_private.h"
#include "audio/decoders.h"

namespace zv::audio {

double SoundFormat::sampleRate() const
{
    // The four rates are 44100 divided by 8, 4, 2 and 1: "5.5 kHz" is 5512.5 Hz.
    static constexpr double RATES[4] = {5512.5, 11025.0, 22050.0, 44100.0};
    return RATES[rateCode & 3];
}

SoundFormat SoundFormat::fromByte(uint8_t packed)
{
    SoundFormat f;
    f.codec = static_cast<SoundCodec>(packed >> 4);
    f.rateCode = (packed >> 2) & 3;
    f.is16Bit = (packed & 2) != 0;
    f.stereo = (packed & 1) != 0;
    return f;
}

bool isCodecPlayable(SoundCodec codec)
{
    switch (codec) {
    case SoundCodec::PcmNative:
    case SoundCodec::Adpcm:
    case SoundCodec::Mp3:
    case SoundCodec::PcmLittleEndian:
    case SoundCodec::G711ALaw:
    case SoundCodec::G711MuLaw:
        return true;
    case SoundCodec::Nellymoser16k:
    case SoundCodec::Nellymoser8k:
    case SoundCodec::Nellymoser:
        return nellymoserAvailable();
    default:
        return false;
    }
}

std::string codecName(SoundCodec codec)
{
    switch (codec) {
    case SoundCodec::PcmNative:
    case SoundCodec::PcmLittleEndian:
        return "PCM";
    case SoundCodec::Adpcm:
        return "ADPCM";
    case SoundCodec::Mp3:
        return "MP3";
    case SoundCodec::Nellymoser16k:
    case SoundCodec::Nellymoser8k:
    case SoundCodec::Nellymoser:
        return "Nellymoser";
    case SoundCodec::G711ALaw:
        return "G.711 A-law";
    case SoundCodec::G711MuLaw:
        return "G.711 mu-law";
    case SoundCodec::Speex:
        return "Speex";
    }
    return "codec " + std::to_string(static_cast<int>(codec));
}

std::optional<SoundInfo> parseSoundInfo(std::span<const uint8_t> data, size_t* consumed)
{
    ByteReader r(data);
    uint8_t flags = 0;
    if (!r.u8(flags)) {
        return std::nullopt;
    }
    SoundInfo info;
    info.syncStop = (flags & 0x20) != 0;
    info.syncNoMultiple = (flags & 0x10) != 0;
    const bool hasEnvelope = (flags & 0x08) != 0;
    const bool hasLoops = (flags & 0x04) != 0;
    const bool hasOut = (flags & 0x02) != 0;
    const bool hasIn = (flags & 0x01) != 0;
    uint32_t v32 = 0;
    if (hasIn) {
        if (!r.u32(v32)) {
            return std::nullopt;
        }
        info.inPoint = v32;
    }
    if (hasOut) {
        if (!r.u32(v32)) {
            return std::nullopt;
        }
        info.outPoint = v32;
    }
    if (hasLoops) {
        if (!r.u16(info.loopCount)) {
            return std::nullopt;
        }
    }
    if (info.loopCount == 0) {
        info.loopCount = 1;
    }
    if (hasEnvelope) {
        uint8_t count = 0;
        if (!r.u8(count)) {
            return std::nullopt;
        }
        info.envelope.reserve(count);
        for (int i = 0; i < count; ++i) {
            EnvelopePoint p;
            if (!r.u32(p.pos44) || !r.u16(p.leftLevel) || !r.u16(p.rightLevel)) {
                return std::nullopt;
            }
            info.envelope.push_back(p);
        }
    }
    if (consumed) {
        *consumed = r.position();
    }
    return info;
}

std::optional<SoundDefinition> parseDefineSound(std::span<const uint8_t> body)
{
    ByteReader r(body);
    SoundDefinition def;
    uint8_t packed = 0;
    if (!r.u16(def.id) || !r.u8(packed) || !r.u32(def.sampleCount)) {
        return std::nullopt;
    }
    def.format = SoundFormat::fromByte(packed);
    def.data = body.subspan(r.position());
    return def;
}

namespace {

// StartSound and StartSound2 differ only in how they name the sound; SOUNDINFO follows.
std::optional<StartSoundTag> withSoundInfo(StartSoundTag tag, std::span<const uint8_t> rest)
{
    auto info = parseSoundInfo(rest);
    if (!info) {
        return std::nullopt;
    }
    tag.info = std::move(*info);
    return tag;
}

} // namespace

std::optional<StartSoundTag> parseStartSound(std::span<const uint8_t> body)
{
    ByteReader r(body);
    StartSoundTag tag;
    if (!r.u16(tag.soundId)) {
        return std::nullopt;
    }
    return withSoundInfo(std::move(tag), body.subspan(r.position()));
}

std::optional<StartSoundTag> parseStartSound2(std::span<const uint8_t> body)
{
    ByteReader r(body);
    StartSoundTag tag;
    if (!r.cString(tag.className)) {
        return std::nullopt;
    }
    return withSoundInfo(std::move(tag), body.subspan(r.position()));
}

std::optional<ButtonSounds> parseButtonSound(std::span<const uint8_t> body)
{
    ByteReader r(body);
    ButtonSounds sounds;
    if (!r.u16(sounds.buttonId)) {
        return std::nullopt;
    }
    // A body cut short keeps the transitions read before the cut.
    size_t pos = r.position();
    for (StartSoundTag& t : sounds.transitions) {
        ByteReader id(body.subspan(pos));
        if (!id.u16(t.soundId)) {
            t.soundId = 0;
            break;
        }
        pos += 2;
        if (t.soundId == 0) {
            continue;
        }
        size_t used = 0;
        auto info = parseSoundInfo(body.subspan(pos), &used);
        if (!info) {
            t.soundId = 0;
            break;
        }
        t.info = std::move(*info);
        pos += used;
    }
    return sounds;
}

std::optional<StreamHead> parseStreamHead(std::span<const uint8_t> body)
{
    ByteReader r(body);
    uint8_t playback = 0;
    uint8_t stream = 0;
    StreamHead head;
    if (!r.u8(playback) || !r.u8(stream) || !r.u16(head.samplesPerBlock)) {
        return std::nullopt;
    }
    // The playback byte has no codec field (its high nibble is reserved).
    head.playback = SoundFormat::fromByte(playback & 0x0F);
    head.playback.codec = SoundCodec::PcmLittleEndian;
    head.stream = SoundFormat::fromByte(stream);
    if (head.stream.codec == SoundCodec::Mp3) {
        uint16_t seek = 0;
        // Some writers leave LatencySeek out; a missing field reads as 0.
        if (r.u16(seek)) {
            head.latencySeek = static_cast<int16_t>(seek);
        }
    }
    return head;
}

} // namespace zv::audio
