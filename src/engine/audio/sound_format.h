// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

// Sound formats and the sound tags' bodies (DefineSound, StartSound/StartSound2, SoundStreamHead/2,
// SoundStreamBlock), read without the rest of the engine.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zv::audio {

/// The output of the mixer: 44.1 kHz, stereo, 16-bit.
inline constexpr int OUTPUT_RATE = 44100;

/// SoundFormat values of the sound tags.
enum class SoundCodec : uint8_t {
    PcmNative = 0, ///< uncompressed, byte order of the authoring machine (read as little-endian)
    Adpcm = 1,
    Mp3 = 2,
    PcmLittleEndian = 3,
    Nellymoser16k = 4,
    Nellymoser8k = 5,
    Nellymoser = 6,
    G711ALaw = 7,
    G711MuLaw = 8,
    Speex = 11,
};

/// One sound's coding: codec, rate, sample size and channels, as the tags give it.
struct SoundFormat {
    SoundCodec codec = SoundCodec::PcmLittleEndian;
    uint8_t rateCode = 3;  ///< 0 = 5.5 kHz, 1 = 11 kHz, 2 = 22 kHz, 3 = 44 kHz
    bool is16Bit = true;
    bool stereo = false;

    /// Sample rate in Hz; 5.5 kHz is 44100 / 8 exactly.
    double sampleRate() const;
    int channels() const { return stereo ? 2 : 1; }
    /// Reads the packed byte SoundFormat:4 SoundRate:2 SoundSize:1 SoundType:1.
    static SoundFormat fromByte(uint8_t packed);
};

/// Whether the codec is one this module decodes (PCM, ADPCM, MP3, G.711).
bool isCodecPlayable(SoundCodec codec);
/// Readable codec name for notices, e.g. "Nellymoser" or "codec 9" for unknown values.
std::string codecName(SoundCodec codec);

/// One point of a sound envelope: levels 0..32768 at a position in 44.1 kHz samples.
struct EnvelopePoint {
    uint32_t pos44 = 0;
    uint16_t leftLevel = 32768;
    uint16_t rightLevel = 32768;
};

/// SOUNDINFO: how StartSound plays an event sound.
struct SoundInfo {
    bool syncStop = false;       ///< stop every instance of the sound instead of starting one
    bool syncNoMultiple = false; ///< do not start if the sound is already playing
    std::optional<uint32_t> inPoint;  ///< first 44.1 kHz sample played
    std::optional<uint32_t> outPoint; ///< 44.1 kHz sample where playing stops
    uint16_t loopCount = 1;           ///< times the sound plays (0 is read as 1)
    std::vector<EnvelopePoint> envelope;
};

/// DefineSound: the coded data stays in the tag body it points into.
struct SoundDefinition {
    uint16_t id = 0;
    SoundFormat format;
    uint32_t sampleCount = 0; ///< samples per channel at the sound's own rate
    std::span<const uint8_t> data;
};

/// StartSound (by id) or StartSound2 (by class name).
struct StartSoundTag {
    uint16_t soundId = 0;
    std::string className; ///< StartSound2 only
    SoundInfo info;
};

/// SoundStreamHead/SoundStreamHead2: the format of a timeline's stream sound.
struct StreamHead {
    SoundFormat playback;
    SoundFormat stream;
    uint16_t samplesPerBlock = 0; ///< average samples per channel in each SoundStreamBlock
    int16_t latencySeek = 0;      ///< MP3 only
};

/// DefineButtonSound: a sound for each of four state changes (sound id 0 = none).
struct ButtonSounds {
    uint16_t buttonId = 0;
    /// OverUpToIdle (roll out), IdleToOverUp (roll over), OverUpToOverDown (press),
    /// OverDownToOverUp (release).
    StartSoundTag transitions[4];
};

/// Reads a DefineSound body (starting with the sound id).
std::optional<SoundDefinition> parseDefineSound(std::span<const uint8_t> body);
/// Reads a SOUNDINFO record; advances `consumed` past it.
std::optional<SoundInfo> parseSoundInfo(std::span<const uint8_t> data, size_t* consumed = nullptr);
/// Reads a StartSound body.
std::optional<StartSoundTag> parseStartSound(std::span<const uint8_t> body);
/// Reads a StartSound2 body.
std::optional<StartSoundTag> parseStartSound2(std::span<const uint8_t> body);
/// Reads a DefineButtonSound body.
std::optional<ButtonSounds> parseButtonSound(std::span<const uint8_t> body);
/// Reads a SoundStreamHead or SoundStreamHead2 body.
std::optional<StreamHead> parseStreamHead(std::span<const uint8_t> body);

} // namespace zv::audio
