// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// NetStream playback of local FLV files and the Video class that shows it. Streams advance on
// the movie clock at each frame end; their video frames are decoded when a Video draws them.
#include "avm1/builtins.h"

#include "audio/sound_format.h"
#include "avm1/local_files.h"
#include "avm1/script_engine.h"
#include "display/player_state.h"
#include "display/video_object.h"
#include "video/flv_reader.h"
#include "video/video_decoder.h"

#include <cstring>

namespace zv::avm1 {

namespace {

/// The decoding side of a stream: what a Video attached to it shows.
class StreamVideo : public engine::VideoSource {
public:
    std::vector<video::FlvTag> tags;
    /// Indexes into `tags` of the video tags, in file order.
    std::vector<size_t> videoTags;
    double timeMs = 0;

    const render::Bitmap* currentPicture(int deblocking) override
    {
        // The last frame due by now; to get there, decode on from the last frame decoded,
        // or from the keyframe before it when that lies ahead or we went back.
        int target = -1;
        for (size_t i = 0; i < videoTags.size() && tags[videoTags[i]].timeMs <= timeMs; ++i)
            target = int(i);
        if (target < 0 || target == m_decoded)
            return m_hasPicture ? &m_picture : nullptr;
        int start = target;
        while (start > 0 && !tags[videoTags[size_t(start)]].keyframe && start - 1 != m_decoded)
            --start;
        const bool resume = start - 1 == m_decoded && m_decoded >= 0 && m_decoded < target;
        if (!resume && m_decoder)
            m_decoder->reset();
        for (int i = start; i <= target; ++i) {
            const video::FlvTag& tag = tags[videoTags[size_t(i)]];
            if (!m_decoder || m_decoder->codec() != tag.codec)
                m_decoder = std::make_unique<video::VideoDecoder>(tag.codec, tag.vp6Crop);
            m_decoder->setDeblocking(deblocking);
            if (m_decoder->decode(tag.data, m_picture)) {
                render::assignBitmapSerial(m_picture);
                m_hasPicture = true;
            }
        }
        m_decoded = target;
        return m_hasPicture ? &m_picture : nullptr;
    }

    void restart()
    {
        m_decoded = -1;
        if (m_decoder)
            m_decoder->reset();
    }

private:
    std::unique_ptr<video::VideoDecoder> m_decoder;
    int m_decoded = -1;
    render::Bitmap m_picture;
    bool m_hasPicture = false;
};

class NetStreamObject : public Object {
public:
    NetStreamObject() : Object(ObjectKind::Other), video(std::make_shared<StreamVideo>()) {}

    std::shared_ptr<StreamVideo> video;
    std::vector<uint8_t> bytes;
    enum class State { Idle, Opening, NotFound, Playing, Stopped } state = State::Idle;
    bool paused = false;
    double lastTickMs = 0;
    double endMs = 0;
    /// Index in the stream's tags of the first tag not yet looked at for sound.
    size_t audioNext = 0;
    /// The format byte of the audio tags the mixer's stream was started for; -1 for none.
    int audioFormat = -1;
};

NetStreamObject* asStream(Object* o) { return dynamic_cast<NetStreamObject*>(o); }

// The sound of a stream -------------------------------------------------------------------------

engine::SoundPlayer* soundPlayerOf(Activation& act)
{
    auto* e = dynamic_cast<ScriptEngine*>(act.vm.display);
    return e ? &e->state().sound : nullptr;
}

audio::OwnerKey audioKey(const NetStreamObject* ns) { return audio::OwnerKey(reinterpret_cast<uintptr_t>(ns)); }

// Drops what the stream queued in the mixer; tags from `fromMs` on play when their time comes.
void stopAudio(Activation& act, NetStreamObject* ns, double fromMs)
{
    if (engine::SoundPlayer* sp = soundPlayerOf(act))
        sp->mixer().stopStream(audioKey(ns));
    ns->audioFormat = -1;
    const std::vector<video::FlvTag>& tags = ns->video->tags;
    ns->audioNext = 0;
    while (ns->audioNext < tags.size() && double(tags[ns->audioNext].timeMs) < fromMs)
        ++ns->audioNext;
}

// How far ahead of the stream's clock audio tags are queued, so the sound runs on between
// frames without gaps.
constexpr double AUDIO_LEAD_MS = 250;

// The stream's audio tags play as its stream sound in the mixer. Tags are queued a little
// ahead of the stream's clock, with silence before a tag that starts later than the sound
// queued so far ends, so each tag is heard at its time.
void sendAudio(Activation& act, NetStreamObject* ns)
{
    engine::SoundPlayer* sp = soundPlayerOf(act);
    if (!sp)
        return;
    audio::Mixer& mixer = sp->mixer();
    const audio::OwnerKey key = audioKey(ns);
    const double nowMs = ns->video->timeMs;
    const double untilMs = nowMs + AUDIO_LEAD_MS;
    std::vector<uint8_t> block;
    for (; ns->audioNext < ns->video->tags.size(); ++ns->audioNext) {
        const video::FlvTag& tag = ns->video->tags[ns->audioNext];
        if (tag.timeMs > untilMs)
            break;
        if (tag.type != video::FlvTag::Type::Audio || tag.data.size() < 2)
            continue;
        const uint8_t format = tag.data[0];
        const bool mp3 = (format >> 4) == uint8_t(audio::SoundCodec::Mp3) || (format >> 4) == 14;
        if (int(format) != ns->audioFormat || !mixer.hasStream(key)) {
            audio::StreamHead head;
            head.stream = audio::SoundFormat::fromByte(format);
            // FLV numbers 8 kHz MP3 apart; the MP3 frames carry their own rate.
            if (mp3)
                head.stream.codec = audio::SoundCodec::Mp3;
            head.playback = head.stream;
            mixer.startStream(key, head);
            ns->audioFormat = format;
        }
        const double queuedEndMs = nowMs + double(mixer.streamQueuedFrames(key)) * 1000.0 / audio::OUTPUT_RATE;
        if (tag.timeMs > queuedEndMs + 1)
            mixer.pushStreamSilence(key, size_t((tag.timeMs - queuedEndMs) * audio::OUTPUT_RATE / 1000.0));
        const std::span<const uint8_t> data = tag.data.subspan(1);
        if (mp3) {
            // Stream blocks of MP3 start with a sample count and a seek; FLV tags have neither.
            block.assign(4, 0);
            block.insert(block.end(), data.begin(), data.end());
            mixer.pushStreamBlock(key, block);
        } else {
            mixer.pushStreamBlock(key, data);
        }
    }
}

void sendStatus(Activation& act, Object* self, const char* code, const char* level)
{
    Object* info = act.vm.newObject();
    info->set(act, "code", Value(code));
    info->set(act, "level", Value(level));
    act.vm.callMethod(act, self, "onStatus", {Value(info)});
}

// AMF0, as FLV script tags carry it ------------------------------------------------------------

class AmfReader {
public:
    AmfReader(Activation& act, std::span<const uint8_t> data) : m_act(act), m_data(data) {}

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_pos >= m_data.size(); }

    Value value(int depth = 0)
    {
        if (depth > 32 || !need(1))
            return fail();
        const uint8_t marker = m_data[m_pos++];
        switch (marker) {
        case 0: {
            if (!need(8))
                return fail();
            uint64_t bits = 0;
            for (int i = 0; i < 8; ++i)
                bits = bits << 8 | m_data[m_pos++];
            double d;
            std::memcpy(&d, &bits, sizeof d);
            return Value(d);
        }
        case 1:
            if (!need(1))
                return fail();
            return Value(m_data[m_pos++] != 0);
        case 2:
            return Value(string(2));
        case 12:
            return Value(string(4));
        case 3:
            return properties(m_act.vm.newObject(m_act.vm.objectProto), depth);
        case 8: {
            if (!need(4))
                return fail();
            m_pos += 4; // the count is only a hint
            return properties(m_act.vm.newArray(), depth);
        }
        case 10: {
            const uint32_t count = u32();
            std::vector<Value> items;
            for (uint32_t i = 0; i < count && m_ok && !atEnd(); ++i)
                items.push_back(value(depth + 1));
            return Value(static_cast<Object*>(m_act.vm.newArray(items)));
        }
        case 11: {
            Value ms = value(depth + 1);
            if (!need(2))
                return fail();
            m_pos += 2; // time zone
            Value date = m_act.vm.construct(m_act, m_act.vm.global->get(m_act, "Date"), {ms});
            return date;
        }
        case 5:
            return Value::null();
        case 6:
            return Value();
        default:
            return fail();
        }
    }

    std::string string(int lengthBytes)
    {
        const uint32_t n = lengthBytes == 2 ? u16() : u32();
        if (!need(n)) {
            fail();
            return {};
        }
        std::string s(reinterpret_cast<const char*>(m_data.data() + m_pos), n);
        m_pos += n;
        return s;
    }

private:
    Value properties(Object* target, int depth)
    {
        while (m_ok && !atEnd()) {
            std::string name = string(2);
            if (!m_ok)
                break;
            if (name.empty() && need(1) && m_data[m_pos] == 9) {
                ++m_pos;
                break;
            }
            Value v = value(depth + 1);
            if (!m_ok)
                break;
            target->set(m_act, name, v);
        }
        return Value(target);
    }
    bool need(size_t n)
    {
        if (m_pos + n > m_data.size())
            m_ok = false;
        return m_ok;
    }
    Value fail()
    {
        m_ok = false;
        return Value();
    }
    uint32_t u16()
    {
        if (!need(2))
            return 0;
        const uint32_t v = uint32_t(m_data[m_pos]) << 8 | m_data[m_pos + 1];
        m_pos += 2;
        return v;
    }
    uint32_t u32()
    {
        if (!need(4))
            return 0;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | m_data[m_pos++];
        return v;
    }

    Activation& m_act;
    std::span<const uint8_t> m_data;
    size_t m_pos = 0;
    bool m_ok = true;
};

// Script tags call a handler of the stream by name (onMetaData, onCuePoint).
void runScriptTag(Activation& act, NetStreamObject* ns, const video::FlvTag& tag)
{
    AmfReader amf(act, tag.data);
    Value name = amf.value();
    if (!amf.ok() || !name.isString())
        return;
    std::vector<Value> args;
    while (!amf.atEnd() && args.size() < 16) {
        Value v = amf.value();
        if (!amf.ok())
            break;
        args.push_back(v);
    }
    act.vm.callMethod(act, ns, name.s, args);
}

// NetStream -------------------------------------------------------------------------------------

Value nsPlay(Activation& act, Object* self, std::vector<Value>& args)
{
    auto* ns = asStream(self);
    if (!ns || args.empty())
        return Value();
    const std::string url = toString(act, args[0]);
    ns->bytes.clear();
    ns->video->tags.clear();
    ns->video->videoTags.clear();
    ns->video->restart();
    ns->video->timeMs = 0;
    ns->paused = false;
    ns->endMs = 0;
    stopAudio(act, ns, -1);
    std::optional<std::string> path = localFilePath(act.vm.baseDir, url);
    std::optional<std::vector<uint8_t>> bytes;
    if (path)
        bytes = readLocalFile(*path);
    std::optional<std::vector<video::FlvTag>> tags;
    if (bytes) {
        ns->bytes = std::move(*bytes);
        tags = video::readFlv(ns->bytes);
    }
    if (!tags) {
        ns->state = NetStreamObject::State::NotFound;
        return Value();
    }
    ns->video->tags = std::move(*tags);
    for (size_t i = 0; i < ns->video->tags.size(); ++i) {
        const video::FlvTag& tag = ns->video->tags[i];
        ns->endMs = std::max(ns->endMs, double(tag.timeMs));
        if (tag.type == video::FlvTag::Type::Video)
            ns->video->videoTags.push_back(i);
    }
    ns->state = NetStreamObject::State::Opening;
    return Value();
}

Value nsPause(Activation& act, Object* self, std::vector<Value>& args)
{
    auto* ns = asStream(self);
    if (!ns)
        return Value();
    const bool wasPaused = ns->paused;
    ns->paused = args.empty() || args[0].isUndefined() ? !ns->paused : toBoolean(act, args[0]);
    // Paused, the queued sound stops with the picture; it goes on from the paused time.
    if (ns->paused && !wasPaused)
        stopAudio(act, ns, ns->video->timeMs);
    if (ns->state == NetStreamObject::State::Playing)
        sendStatus(act, self, ns->paused ? "NetStream.Pause.Notify" : "NetStream.Unpause.Notify", "status");
    return Value();
}

Value nsSeek(Activation& act, Object* self, std::vector<Value>& args)
{
    auto* ns = asStream(self);
    if (!ns || ns->video->tags.empty())
        return Value();
    double target = std::max(0.0, toNumber(act, args.empty() ? Value() : args[0]) * 1000.0);
    if (!(target == target))
        target = 0;
    // Playback resumes from the keyframe at or before the time asked for.
    double keyTime = 0;
    for (size_t i : ns->video->videoTags) {
        const video::FlvTag& tag = ns->video->tags[i];
        if (tag.timeMs > target)
            break;
        if (tag.keyframe)
            keyTime = tag.timeMs;
    }
    ns->video->timeMs = std::min(keyTime, ns->endMs);
    // Sound from the new time on, sent on the next tick.
    stopAudio(act, ns, ns->video->timeMs);
    if (ns->state == NetStreamObject::State::Stopped)
        ns->state = NetStreamObject::State::Playing;
    sendStatus(act, self, "NetStream.Seek.Notify", "status");
    return Value();
}

Value nsClose(Activation& act, Object* self, std::vector<Value>&)
{
    if (auto* ns = asStream(self)) {
        ns->state = NetStreamObject::State::Idle;
        ns->video->timeMs = 0;
        stopAudio(act, ns, -1);
    }
    return Value();
}

Value nsTime(Activation&, Object* self, std::vector<Value>&)
{
    auto* ns = asStream(self);
    return Value(ns ? ns->video->timeMs / 1000.0 : 0.0);
}

Value nsBytes(Activation&, Object* self, std::vector<Value>&)
{
    auto* ns = asStream(self);
    return Value(ns ? double(ns->bytes.size()) : 0.0);
}

// Video -----------------------------------------------------------------------------------------

engine::VideoObject* videoOf(Object* self)
{
    auto* so = dynamic_cast<StageObject*>(self);
    return so ? dynamic_cast<engine::VideoObject*>(so->display()) : nullptr;
}

Value videoAttach(Activation&, Object* self, std::vector<Value>& args)
{
    engine::VideoObject* v = videoOf(self);
    if (!v)
        return Value();
    auto* ns = asStream(args.empty() ? nullptr : args[0].object());
    v->attach(ns ? ns->video : nullptr);
    return Value();
}

Value videoClear(Activation&, Object* self, std::vector<Value>&)
{
    if (engine::VideoObject* v = videoOf(self))
        v->clear();
    return Value();
}

Value videoWidth(Activation&, Object* self, std::vector<Value>&)
{
    engine::VideoObject* v = videoOf(self);
    const render::Bitmap* p = v ? v->picture() : nullptr;
    return Value(p ? double(p->width) : 0.0);
}

Value videoHeight(Activation&, Object* self, std::vector<Value>&)
{
    engine::VideoObject* v = videoOf(self);
    const render::Bitmap* p = v ? v->picture() : nullptr;
    return Value(p ? double(p->height) : 0.0);
}

Value videoSmoothing(Activation&, Object* self, std::vector<Value>&)
{
    engine::VideoObject* v = videoOf(self);
    return v ? Value(v->smoothing()) : Value();
}

Value videoSetSmoothing(Activation& act, Object* self, std::vector<Value>& args)
{
    if (engine::VideoObject* v = videoOf(self))
        v->smoothingOverride = toBoolean(act, args.empty() ? Value() : args[0]);
    return Value();
}

Value videoDeblocking(Activation&, Object* self, std::vector<Value>&)
{
    engine::VideoObject* v = videoOf(self);
    return v ? Value(double(v->deblocking)) : Value();
}

Value videoSetDeblocking(Activation& act, Object* self, std::vector<Value>& args)
{
    if (engine::VideoObject* v = videoOf(self))
        v->deblocking = int(toNumber(act, args.empty() ? Value() : args[0]));
    return Value();
}

Value videoConstruct(Activation&, Object* self, std::vector<Value>&) { return Value(self); }

void defineAccessor(Vm& vm, Object* target, const char* name, NativeFn get, NativeFn set)
{
    Property* p = target->props().find(name, true);
    if (!p)
        p = &target->props().add(name);
    p->value = Value();
    p->getter = vm.newNative(get);
    p->setter = set ? vm.newNative(set) : nullptr;
    p->flags = DontEnum;
}

} // namespace

Object* newNetStreamObject(Vm& vm)
{
    auto* ns = vm.make<NetStreamObject>();
    vm.netStreams.push_back(ns);
    return ns;
}

void installNetStreamMembers(Vm& vm, Object* proto)
{
    vm.defineMethods(proto, {{"play", nsPlay, 0}, {"pause", nsPause, 0}, {"seek", nsSeek, 0}, {"close", nsClose, 0}});
}

void defineNetStreamPlayback(Vm& vm, Object* proto)
{
    defineAccessor(vm, proto, "time", nsTime, nullptr);
    defineAccessor(vm, proto, "bytesLoaded", nsBytes, nullptr);
    defineAccessor(vm, proto, "bytesTotal", nsBytes, nullptr);
}

void advanceNetStreams(Vm& vm)
{
    Activation act(vm, vm.rootSwfVersion);
    act.scope = vm.globalScope;
    for (size_t i = 0; i < vm.netStreams.size(); ++i) {
        auto* ns = asStream(vm.netStreams[i]);
        if (!ns)
            continue;
        using State = NetStreamObject::State;
        const double elapsed = std::max(0.0, vm.timeMs - ns->lastTickMs);
        ns->lastTickMs = vm.timeMs;
        vm.scriptStart = std::chrono::steady_clock::now();
        vm.scriptTimedOut = false;
        try {
            switch (ns->state) {
            case State::NotFound:
                ns->state = State::Idle;
                sendStatus(act, ns, "NetStream.Play.StreamNotFound", "error");
                break;
            case State::Opening:
                ns->state = State::Playing;
                sendStatus(act, ns, "NetStream.Play.Start", "status");
                sendAudio(act, ns);
                for (const video::FlvTag& tag : ns->video->tags)
                    if (tag.type == video::FlvTag::Type::Script && tag.timeMs == 0)
                        runScriptTag(act, ns, tag);
                sendStatus(act, ns, "NetStream.Buffer.Full", "status");
                break;
            case State::Playing: {
                if (ns->paused)
                    break;
                const double before = ns->video->timeMs;
                ns->video->timeMs = std::min(ns->endMs, before + elapsed);
                sendAudio(act, ns);
                for (const video::FlvTag& tag : ns->video->tags)
                    if (tag.type == video::FlvTag::Type::Script && tag.timeMs > before &&
                        tag.timeMs <= ns->video->timeMs)
                        runScriptTag(act, ns, tag);
                if (ns->video->timeMs >= ns->endMs) {
                    ns->state = State::Stopped;
                    sendStatus(act, ns, "NetStream.Buffer.Flush", "status");
                    sendStatus(act, ns, "NetStream.Play.Stop", "status");
                    sendStatus(act, ns, "NetStream.Buffer.Empty", "status");
                }
                break;
            }
            default:
                break;
            }
        } catch (ScriptThrow&) {
        } catch (ScriptAbort& a) {
            if (vm.output)
                vm.output->notice(a.reason);
        }
    }
}

void installVideoClass(Vm& vm)
{
    Object* proto = vm.newObject();
    FunctionObject* ctor = vm.newClass(videoConstruct, videoConstruct, proto);
    vm.defineMethods(proto, {{"attachVideo", videoAttach, 0}, {"clear", videoClear, 0}});
    defineAccessor(vm, proto, "width", videoWidth, nullptr);
    defineAccessor(vm, proto, "height", videoHeight, nullptr);
    defineAccessor(vm, proto, "smoothing", videoSmoothing, videoSetSmoothing);
    defineAccessor(vm, proto, "deblocking", videoDeblocking, videoSetDeblocking);
    vm.global->define("Video", Value(static_cast<Object*>(ctor)), DontEnum | Version6);
}

} // namespace zv::avm1
