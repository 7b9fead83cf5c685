// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

// The movie's sound: feeds the mixer from the timelines (event sounds, stream sound, button
// sounds) and keeps the audio clock in step with the player's virtual clock.

#include "audio/mixer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace zv::engine {

class Character;
class DisplayObject;
class MovieClip;
class MovieLibrary;
class ButtonObject;
enum class ButtonState;

class SoundPlayer {
public:
    explicit SoundPlayer(audio::NoticeFn notice = {});

    audio::Mixer& mixer() { return *m_mixer; }

    /// Forgets every sound and the clock (a new movie is loaded).
    void reset();

    /// The mixer's key for a DefineSound character (defined in the mixer on first use); 0 when
    /// the character is not a readable sound.
    audio::SoundKey soundKey(const Character* character);
    /// The sound exported under a linkage name in a library, or 0.
    audio::SoundKey exportedSound(const MovieLibrary& library, const std::string& name);
    /// The owner key of a display object (its sounds, its transform).
    static audio::OwnerKey ownerOf(const DisplayObject* object)
    {
        return static_cast<audio::OwnerKey>(reinterpret_cast<uintptr_t>(object));
    }

    // --- timeline ---
    /// StartSound (byClass false) or StartSound2 met on a frame of `clip`.
    void startSoundTag(MovieClip& clip, std::span<const uint8_t> body, bool byClass);
    /// SoundStreamHead/2 met on a frame of `clip`.
    void streamHeadTag(MovieClip& clip, std::span<const uint8_t> body);
    /// SoundStreamBlock met on a frame of `clip` as its playhead entered the frame.
    void streamBlockTag(MovieClip& clip, std::span<const uint8_t> body);
    /// The clip's playhead jumped: its stream starts again at the target frame's block.
    void timelineJumped(MovieClip& clip, int frame);
    /// A button changed state: plays the DefineButtonSound sound of that change, if any.
    void buttonStateChanged(ButtonObject& button, ButtonState from, ButtonState to);
    /// A display object left the display list: its sounds stop.
    void objectRemoved(DisplayObject& object);
    /// StopSounds, stopAllSounds(), the host's Stop and Rewind.
    void stopAll();
    /// Whether a stream sound has sound queued.
    bool streaming() const { return m_mixer->anyStreamQueued(); }

    // --- scripts (the Sound object) ---
    /// Volume and channel mix as scripts set them, in percent.
    struct ScriptTransform {
        double volume = 100, ll = 100, lr = 0, rr = 100, rl = 0;
    };
    /// The transform set on a clip's sounds (null: on every sound).
    ScriptTransform scriptTransform(const DisplayObject* owner) const;
    /// A clip's transform also applies to the sounds of the clips inside it.
    void setScriptTransform(const DisplayObject* owner, const ScriptTransform& transform);
    /// Starts a library sound for a clip (null: for no clip); 0 when nothing started.
    audio::InstanceId startSound(audio::SoundKey key, const audio::SoundInfo& info, const DisplayObject* owner);
    /// Adds decoded sound (a loaded MP3 file) to the library under a new key.
    audio::SoundKey addDecodedSound(const audio::PcmBuffer& pcm);

    // --- clock ---
    /// Mixes the sound of the time up to `ms` (virtual time since load); earlier times do nothing.
    void mixUntil(double ms);
    double clockMs() const { return m_clockMs; }
    /// Mixed sound is kept for takeOutput() only while output is wanted.
    void setOutputWanted(bool wanted);
    /// Moves the mixed sound (interleaved 44.1 kHz stereo) not yet taken to the end of `out`.
    void takeOutput(std::vector<int16_t>& out);

    /// Most mixed sound kept for takeOutput(), in frames; older sound is dropped past it.
    static constexpr size_t MAX_OUTPUT_FRAMES = static_cast<size_t>(audio::OUTPUT_RATE) * 60;

private:
    struct Known {
        const uint8_t* data = nullptr;
        size_t size = 0;
        audio::SoundKey key = 0;
    };
    struct StreamState {
        const void* timeline = nullptr;
        std::vector<uint8_t> head;
    };
    void startSoundInfo(audio::SoundKey key, const audio::SoundInfo& info, const DisplayObject* owner);
    void applyTransform(const DisplayObject* owner);
    const std::vector<uint8_t>* findStreamHead(MovieClip& clip);

    audio::NoticeFn m_notice;
    std::unique_ptr<audio::Mixer> m_mixer;
    std::unordered_map<const Character*, Known> m_keys;
    std::unordered_map<audio::OwnerKey, StreamState> m_streams;
    /// Clips whose sounds have played, for carrying transforms down to them.
    std::unordered_map<audio::OwnerKey, const DisplayObject*> m_owners;
    std::unordered_map<audio::OwnerKey, ScriptTransform> m_scriptTransforms;
    ScriptTransform m_globalTransform;
    audio::SoundKey m_nextKey = 1;
    double m_clockMs = 0;
    uint64_t m_framesMixed = 0;
    bool m_outputWanted = false;
    std::vector<int16_t> m_output;
    std::vector<int16_t> m_scratch;
};

} // namespace zv::engine
