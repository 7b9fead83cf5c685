// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "audio/mixer.h"

#include "audio/audio_private.h"
#include "audio/mixer_private.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zv::audio {

Mixer::Mixer(NoticeFn notice, MixerOptions options) : m_notice(std::move(notice)), m_options(options) {}

Mixer::~Mixer() = default;

void Mixer::notice(const std::string& key, const std::string& text)
{
    if (std::find(m_noticed.begin(), m_noticed.end(), key) != m_noticed.end()) {
        return;
    }
    m_noticed.push_back(key);
    if (m_notice) {
        m_notice(text);
    }
}

// --- library ---

void Mixer::defineSound(SoundKey key, const SoundDefinition& definition)
{
    forgetSound(key);
    auto sound = std::make_unique<Sound>();
    sound->definition = definition;
    sound->coded.assign(definition.data.begin(), definition.data.end());
    sound->definition.data = sound->coded;
    m_sounds[key] = std::move(sound);
}

void Mixer::defineDecodedSound(SoundKey key, const PcmBuffer& pcm)
{
    forgetSound(key);
    auto sound = std::make_unique<Sound>();
    PcmBuffer out = toOutputFormat(pcm);
    if (out.frames() > m_options.limits.maxFrames) {
        out.samples.resize(m_options.limits.maxFrames * 2);
    }
    if (!makeRoom(out.frames(), nullptr)) {
        notice("budget", "sound memory is full: a sound is not played");
        return;
    }
    sound->pcm = std::make_shared<const std::vector<int16_t>>(std::move(out.samples));
    sound->decoded = true;
    sound->fromPcm = true;
    m_libraryFrames += sound->frames();
    m_sounds[key] = std::move(sound);
}

bool Mixer::hasSound(SoundKey key) const
{
    return m_sounds.count(key) != 0;
}

void Mixer::forgetSound(SoundKey key)
{
    auto it = m_sounds.find(key);
    if (it != m_sounds.end()) {
        release(*it->second);
        m_sounds.erase(it);
    }
}

void Mixer::release(Sound& sound)
{
    m_libraryFrames -= std::min(m_libraryFrames, sound.frames());
    sound.pcm.reset();
    sound.decoded = false;
}

bool Mixer::makeRoom(size_t frames, const Sound* keep)
{
    // Least recently used first; a sound an instance still plays is held by that instance.
    while (m_libraryFrames + frames > m_options.maxLibraryFrames) {
        Sound* oldest = nullptr;
        for (auto& [key, sound] : m_sounds) {
            Sound* s = sound.get();
            if (s == keep || s->fromPcm || !s->pcm || s->pcm->empty() || s->pcm.use_count() > 1) {
                continue;
            }
            if (!oldest || s->lastUse < oldest->lastUse) {
                oldest = s;
            }
        }
        if (!oldest) {
            return false;
        }
        release(*oldest);
    }
    return true;
}

Mixer::Sound* Mixer::findDecoded(SoundKey key)
{
    auto it = m_sounds.find(key);
    if (it == m_sounds.end()) {
        return nullptr;
    }
    Sound& sound = *it->second;
    sound.lastUse = ++m_useClock;
    if (sound.decoded) {
        return &sound;
    }
    const SoundFormat& format = sound.definition.format;
    std::vector<int16_t> samples;
    if (!isCodecPlayable(format.codec)) {
        const std::string name = codecName(format.codec);
        notice("codec:" + name, name + " sound is not played");
    } else {
        PcmBuffer native;
        decodeSound(format, sound.definition.data, sound.definition.sampleCount, m_options.limits, native);
        PcmBuffer out = toOutputFormat(native);
        // The cap holds for the output too: a 5.5 kHz sound grows eightfold.
        if (out.frames() > m_options.limits.maxFrames) {
            out.samples.resize(m_options.limits.maxFrames * 2);
        }
        samples = std::move(out.samples);
    }
    if (!makeRoom(samples.size() / 2, &sound)) {
        // Not kept, so the next start tries again once other sounds have ended.
        notice("budget", "sound memory is full: a sound is not played");
        return nullptr;
    }
    sound.decoded = true;
    sound.pcm = std::make_shared<const std::vector<int16_t>>(std::move(samples));
    m_libraryFrames += sound.frames();
    return &sound;
}

size_t Mixer::soundFrames(SoundKey key)
{
    Sound* sound = findDecoded(key);
    return sound ? sound->frames() : 0;
}

// --- event sounds ---

InstanceId Mixer::startSound(SoundKey key, const SoundInfo& info, OwnerKey owner)
{
    if (info.syncStop) {
        stopSound(key);
        return 0;
    }
    if (info.syncNoMultiple && isPlaying(key)) {
        return 0;
    }
    Sound* sound = findDecoded(key);
    if (!sound || sound->pcm->empty()) {
        return 0;
    }
    if (m_instances.size() >= m_options.maxInstances) {
        return 0;
    }
    auto inst = std::make_unique<Instance>();
    inst->id = m_nextId++;
    inst->key = key;
    inst->owner = owner;
    inst->pcm = sound->pcm;
    const size_t total = sound->pcm->size() / 2;
    // In and out points count 44.1 kHz samples whatever the sound's own rate.
    inst->start = std::min<size_t>(info.inPoint.value_or(0), total);
    inst->end = std::min<size_t>(info.outPoint.value_or(static_cast<uint32_t>(-1)), total);
    inst->pos = inst->start;
    inst->loopsLeft = std::max<uint32_t>(info.loopCount, 1);
    inst->envelope = info.envelope;
    std::stable_sort(inst->envelope.begin(), inst->envelope.end(),
                     [](const EnvelopePoint& a, const EnvelopePoint& b) { return a.pos44 < b.pos44; });
    for (EnvelopePoint& p : inst->envelope) {
        // Levels above full would amplify; the authoring tool never writes them.
        p.leftLevel = std::min<uint16_t>(p.leftLevel, 32768);
        p.rightLevel = std::min<uint16_t>(p.rightLevel, 32768);
    }
    const InstanceId id = inst->id;
    m_instances.push_back(std::move(inst));
    return id;
}

void Mixer::stopInstance(InstanceId id)
{
    std::erase_if(m_instances, [id](const auto& inst) { return inst->id == id; });
}

void Mixer::stopSound(SoundKey key)
{
    std::erase_if(m_instances, [key](const auto& inst) { return inst->key == key; });
}

void Mixer::stopOwner(OwnerKey owner)
{
    std::erase_if(m_instances, [owner](const auto& inst) { return inst->owner == owner; });
    m_streams.erase(owner);
}

void Mixer::stopAll()
{
    m_instances.clear();
    // Streams lose what they had queued but keep their heads: a timeline that plays on
    // brings its sound back with its next block, as in Flash Player.
    for (auto& [owner, stream] : m_streams) {
        auto fresh = std::make_unique<Stream>();
        fresh->owner = owner;
        fresh->head = stream->head;
        stream = std::move(fresh);
    }
}

bool Mixer::isPlaying(SoundKey key) const
{
    return std::any_of(m_instances.begin(), m_instances.end(), [key](const auto& inst) { return inst->key == key; });
}

bool Mixer::isInstancePlaying(InstanceId id) const
{
    return std::any_of(m_instances.begin(), m_instances.end(), [id](const auto& inst) { return inst->id == id; });
}

size_t Mixer::instancePosition(InstanceId id) const
{
    for (const auto& inst : m_instances) {
        if (inst->id == id) {
            return inst->pos;
        }
    }
    return 0;
}

std::vector<InstanceId> Mixer::takeFinished()
{
    return std::exchange(m_finished, {});
}

size_t Mixer::playingCount() const
{
    return m_instances.size();
}

// --- transforms ---

void Mixer::setOwnerTransform(OwnerKey owner, const SoundTransform& transform)
{
    if (transform == SoundTransform{}) {
        m_ownerTransforms.erase(owner);
    } else {
        m_ownerTransforms[owner] = transform;
    }
}

SoundTransform Mixer::ownerTransform(OwnerKey owner) const
{
    auto it = m_ownerTransforms.find(owner);
    return it == m_ownerTransforms.end() ? SoundTransform{} : it->second;
}

void Mixer::setGlobalTransform(const SoundTransform& transform)
{
    m_global = transform;
}

SoundTransform Mixer::effectiveTransform(OwnerKey owner) const
{
    return ownerTransform(owner).then(m_global);
}

// --- output ---

void Mixer::mixInstance(Instance& inst, float* acc, size_t frames)
{
    const SoundTransform t = effectiveTransform(inst.owner);
    const float ll = static_cast<float>(t.leftToLeft * t.volume);
    const float lr = static_cast<float>(t.leftToRight * t.volume);
    const float rl = static_cast<float>(t.rightToLeft * t.volume);
    const float rr = static_cast<float>(t.rightToRight * t.volume);
    const int16_t* pcm = inst.pcm->data();
    size_t i = 0;
    while (i < frames) {
        if (inst.pos >= inst.end) {
            // An empty span between the in and out points plays nothing, however many loops.
            if (inst.loopsLeft > 1 && inst.end > inst.start) {
                --inst.loopsLeft;
                inst.pos = inst.start;
                continue;
            }
            inst.finished = true;
            return;
        }
        const size_t n = std::min(frames - i, inst.end - inst.pos);
        for (size_t k = 0; k < n; ++k, ++i) {
            float left = pcm[2 * inst.pos];
            float right = pcm[2 * inst.pos + 1];
            if (!inst.envelope.empty()) {
                float gl = 1.0f;
                float gr = 1.0f;
                envelopeGains(inst.envelope, inst.played, inst.envelopeIndex, gl, gr);
                left *= gl;
                right *= gr;
            }
            acc[2 * i] += ll * left + rl * right;
            acc[2 * i + 1] += lr * left + rr * right;
            ++inst.pos;
            ++inst.played;
        }
    }
    // A sound that ends exactly here finishes now, not one mix call later.
    if (inst.pos >= inst.end && inst.loopsLeft <= 1) {
        inst.finished = true;
    }
}

void Mixer::mix(std::span<int16_t> out)
{
    const size_t frames = out.size() / 2;
    m_scratch.assign(frames * 2, 0.0f);
    float* acc = m_scratch.data();
    for (auto& inst : m_instances) {
        mixInstance(*inst, acc, frames);
    }
    for (auto& [owner, stream] : m_streams) {
        mixStream(*stream, acc, frames);
    }
    for (size_t i = 0; i < frames * 2; ++i) {
        out[i] = clampToInt16(static_cast<int32_t>(std::lround(acc[i])));
    }
    if (out.size() % 2) {
        out.back() = 0;
    }
    for (const auto& inst : m_instances) {
        if (inst->finished) {
            m_finished.push_back(inst->id);
        }
    }
    std::erase_if(m_instances, [](const auto& inst) { return inst->finished; });
    if (m_finished.size() > m_options.maxFinished) {
        m_finished.erase(m_finished.begin(),
                         m_finished.begin() + static_cast<ptrdiff_t>(m_finished.size() - m_options.maxFinished));
    }
}

std::vector<int16_t> Mixer::mix(size_t frames)
{
    std::vector<int16_t> out(frames * 2);
    mix(std::span<int16_t>(out));
    return out;
}

} // namespace zv::audio
