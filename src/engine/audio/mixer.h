// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

// The mixer: event sounds and stream sound of clips, mixed to 44.1 kHz stereo on demand.
// It owns no thread and no clock: whoever plays the sound calls mix() for the frames it needs.
// Not thread-safe; a host that mixes on an audio thread guards it with its own lock.
//
// How the engine feeds it (tag bodies as the reader gives them, without the tag header):
//   DefineSound         parseDefineSound -> defineSound(key)   (before the first start)
//   StartSound          parseStartSound  -> startSound(key of soundId, info, clip)
//   StartSound2         parseStartSound2 -> startSound(key of the exported class's sound, ...)
//   DefineButtonSound   parseButtonSound -> startSound(...) on each state change of the button
//   SoundStreamHead/2   parseStreamHead  -> startStream(clip, head); again on a timeline jump
//   SoundStreamBlock    pushStreamBlock(clip, body), once per frame the clip's playhead enters
//   StopSounds action, host Stop/Rewind -> stopAll();  clip removed -> stopOwner(clip)
//   the clock           mix() from the audio device, or AudioCapture::advance(ms) headless

#include "audio/decoders.h"
#include "audio/sound_format.h"
#include "audio/sound_transform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace zv::audio {

/// A sound of the library, chosen by the engine (e.g. movie serial << 16 | character id).
using SoundKey = uint64_t;
/// The clip a sound belongs to (its transform, its stream); 0 for none.
using OwnerKey = uint64_t;
/// One playing event sound; 0 means none was started.
using InstanceId = uint64_t;
/// Receives one-line notices (a codec that is not played, once per codec).
using NoticeFn = std::function<void(const std::string&)>;

/// Bounds of the mixer.
struct MixerOptions {
    DecodeLimits limits;
    /// Event sounds playing at once; more are not started.
    size_t maxInstances = 32;
    /// Most stream sound queued per clip, in output frames; older sound is dropped past it.
    size_t maxStreamQueueFrames = static_cast<size_t>(OUTPUT_RATE) * 10;
    /// Finished instances kept for takeFinished(); older ones are forgotten past it.
    size_t maxFinished = 1024;
    /// Decoded frames the library holds in all (30 minutes by default). Past it, sounds that
    /// are not playing give their samples back (they decode again when next started); a sound
    /// that still does not fit is not started.
    size_t maxLibraryFrames = static_cast<size_t>(OUTPUT_RATE) * 1800;
};

class Mixer {
public:
    explicit Mixer(NoticeFn notice = {}, MixerOptions options = {});
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // --- library ---
    /// Adds a DefineSound (its data is copied; decoding waits for the first start).
    void defineSound(SoundKey key, const SoundDefinition& definition);
    /// Adds a sound that is already PCM (e.g. a loaded MP3 file), converted to 44.1 kHz stereo.
    void defineDecodedSound(SoundKey key, const PcmBuffer& pcm);
    bool hasSound(SoundKey key) const;
    /// Drops a sound from the library; instances that play it play on to their end.
    void forgetSound(SoundKey key);
    /// Length of a sound in 44.1 kHz frames (decodes it); 0 when it cannot be played.
    size_t soundFrames(SoundKey key);

    // --- event sounds ---
    /// Starts an event sound as StartSound does (sync stop and no-multiple included); returns
    /// 0 when nothing started.
    InstanceId startSound(SoundKey key, const SoundInfo& info, OwnerKey owner = 0);
    void stopInstance(InstanceId id);
    /// Stops every instance of a sound.
    void stopSound(SoundKey key);
    /// Stops everything a clip started, its stream included (the clip was removed).
    void stopOwner(OwnerKey owner);
    /// Stops every event sound and empties every stream (StopSounds, the host's Stop and
    /// Rewind); streams keep their heads, so blocks pushed afterwards play again.
    void stopAll();
    bool isPlaying(SoundKey key) const;
    bool isInstancePlaying(InstanceId id) const;
    /// Position of an instance within its sound, in 44.1 kHz frames (0 when not playing).
    size_t instancePosition(InstanceId id) const;
    /// Event sounds that played to their end since the last call, oldest first.
    std::vector<InstanceId> takeFinished();
    size_t playingCount() const;

    // --- transforms ---
    /// Transform of everything a clip plays (the Sound object made on that clip).
    void setOwnerTransform(OwnerKey owner, const SoundTransform& transform);
    SoundTransform ownerTransform(OwnerKey owner) const;
    /// Transform of everything (the Sound object made without a clip).
    void setGlobalTransform(const SoundTransform& transform);
    const SoundTransform& globalTransform() const { return m_global; }

    // --- stream sound ---
    /// Starts the stream sound of a clip (SoundStreamHead/2). Called again, it empties the
    /// queue and resets the decoder: do so when the timeline jumps, so old sound is skipped.
    void startStream(OwnerKey clip, const StreamHead& head);
    /// Queues one SoundStreamBlock body of that clip; ignored without a stream head.
    void pushStreamBlock(OwnerKey clip, std::span<const uint8_t> body);
    /// Queues `frames` frames of silence on a clip's stream (a stream whose sound starts later
    /// than its clock, or has a gap); ignored without a stream head.
    void pushStreamSilence(OwnerKey clip, size_t frames);
    /// Stops a clip's stream and forgets its queue.
    void stopStream(OwnerKey clip);
    bool hasStream(OwnerKey clip) const;
    /// Frames of a clip's stream queued and not yet mixed.
    size_t streamQueuedFrames(OwnerKey clip) const;
    /// Frames of a clip's stream mixed since it started.
    uint64_t streamPlayedFrames(OwnerKey clip) const;
    /// Whether any clip's stream has sound queued (a timeline with stream sound is playing).
    bool anyStreamQueued() const;

    // --- output ---
    /// Mixes `out.size() / 2` frames of interleaved stereo into `out`, clipped to 16 bits.
    void mix(std::span<int16_t> out);
    /// Mixes `frames` frames and returns them interleaved.
    std::vector<int16_t> mix(size_t frames);

private:
    struct Sound;
    struct Instance;
    struct Stream;

    Sound* findDecoded(SoundKey key);
    bool makeRoom(size_t frames, const Sound* keep);
    void release(Sound& sound);
    void notice(const std::string& key, const std::string& text);
    SoundTransform effectiveTransform(OwnerKey owner) const;
    void mixInstance(Instance& inst, float* acc, size_t frames);
    void mixStream(Stream& stream, float* acc, size_t frames);
    void decodeStreamBlock(Stream& stream, std::span<const uint8_t> body);

    NoticeFn m_notice;
    MixerOptions m_options;
    std::unordered_map<SoundKey, std::unique_ptr<Sound>> m_sounds;
    std::vector<std::unique_ptr<Instance>> m_instances;
    std::unordered_map<OwnerKey, std::unique_ptr<Stream>> m_streams;
    std::unordered_map<OwnerKey, SoundTransform> m_ownerTransforms;
    SoundTransform m_global;
    std::vector<InstanceId> m_finished;
    std::vector<std::string> m_noticed;
    std::vector<float> m_scratch;
    InstanceId m_nextId = 1;
    size_t m_libraryFrames = 0;
    uint64_t m_useClock = 0;
};

} // namespace zv::audio
