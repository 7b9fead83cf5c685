// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "player.h"

#include "display/player_state.h"
#include "stub.h"

#include <algorithm>

namespace zv::engine {

namespace {

// When the host falls far behind (a debugger pause, a slow machine) we drop frames
// instead of running a long burst.
constexpr int MAX_FRAMES_PER_ADVANCE = 10;
constexpr int MAX_ROOT_FRAMES = 16000;

} // namespace

Player::Player(PlayerListener* listener, PlayerOptions options) : m_state(std::make_unique<PlayerState>(*this, listener))
{
    m_state->options = options;
}

Player::~Player()
{
    m_state->closing = true;
    for (auto& [level, clip] : m_state->levels)
        clip->clear(*m_state);
    if (m_state->root)
        m_state->root->clear(*m_state);
}

bool Player::load(std::vector<uint8_t> bytes, std::string url, std::string* error)
{
    auto& s = *m_state;
    auto movie = swf::readMovie(bytes, error);
    if (!movie)
        return false;
    s.closing = true;
    for (auto& [level, clip] : s.levels)
        clip->clear(s);
    s.levels.clear();
    if (s.root)
        s.root->clear(s);
    s.closing = false;
    // A script engine the player made itself starts afresh with each movie; one handed in
    // through setScriptHooks() is kept.
    if (!s.customHooks)
        s.hooks.reset();
    s.clearQueuedActions();
    s.execList.clear();
    s.input.reset();
    s.initActionsDone.clear();
    s.instanceCounter = 0;
    s.timeMs = 0;
    s.pendingMs = 0;
    s.sound.reset();

    const auto& h = movie->header;
    s.library = std::make_shared<MovieLibrary>();
    s.library->data = movie->data;
    s.library->setSwfVersion(h.version);
    s.rootTimeline = std::make_unique<Timeline>();
    std::vector<std::string> notices;
    s.library->readTimeline(movie->tags(), *s.rootTimeline, 0,
                            [&](const std::string& text) { notices.push_back(text); });
    s.rootTimeline->declaredFrames = std::min<int>(h.frameCount, MAX_ROOT_FRAMES);
    if (s.rootTimeline->frames.empty())
        s.rootTimeline->frames.resize(1);

    MovieInfo info;
    info.swfVersion = h.version;
    info.widthTwips = h.frameSize.xMax - h.frameSize.xMin;
    info.heightTwips = h.frameSize.yMax - h.frameSize.yMin;
    info.originXTwips = h.frameSize.xMin;
    info.originYTwips = h.frameSize.yMin;
    info.frameRate = h.frameRate;
    info.frameCount = s.rootTimeline->frameCount();
    info.backgroundRgb = s.library->backgroundColor ? s.library->backgroundColor->rgb() : 0xffffff;
    info.actionScript3 = s.library->fileAttributes && s.library->fileAttributes->actionScript3;
    info.compressed = h.compression != swf::Compression::None;
    info.truncated = movie->truncated;
    info.url = std::move(url);
    s.info = info;

    s.root = std::make_shared<MovieClip>(nullptr, s.library, s.rootTimeline.get());
    s.root->isRootClip = true;
    // The root stays where scripts put it (_x 0); the frame rectangle's corner is where the
    // view begins, so drawing and the pointer carry the offset instead.
    if (!s.options.startPlaying)
        s.root->stop();
    if (!s.hooks)
        s.hooks = createScriptHooks(*this);
    s.loaded = true;
    for (const auto& n : notices)
        s.listener->onNotice(n);

    s.tickNumber = 1;
    s.registerClip(*s.root);
    s.root->enterFirstFrame(s);
    s.runQueuedActions();
    s.hooks->frameEnd();
    return true;
}

bool Player::isLoaded() const
{
    return m_state->loaded;
}

const MovieInfo& Player::info() const
{
    return m_state->info;
}

void Player::advance(double ms)
{
    auto& s = *m_state;
    if (!s.loaded || !(ms > 0))
        return;
    double interval = 1000.0 / (s.info.frameRate > 0 ? s.info.frameRate : 12.0);
    s.pendingMs += ms;
    int ran = 0;
    while (s.pendingMs >= interval) {
        s.pendingMs -= interval;
        if (ran++ >= MAX_FRAMES_PER_ADVANCE) {
            s.pendingMs = 0;
            break;
        }
        s.timeMs += interval;
        s.sound.mixUntil(s.timeMs);
        runFrame();
    }
    // The sound runs on to the present, so a device is fed evenly rather than a frame at a time.
    s.sound.mixUntil(s.timeMs + s.pendingMs);
}

void Player::runFrame()
{
    auto& s = *m_state;
    if (!s.loaded)
        return;
    ++s.tickNumber;
    s.advanceClips();
    s.runQueuedActions();
    s.hooks->frameEnd();
}

double Player::timeMs() const
{
    return m_state->timeMs;
}

void Player::setTimeMs(double ms)
{
    m_state->timeMs = ms;
    m_state->sound.mixUntil(ms);
}

void Player::setAudioOutput(bool wanted)
{
    m_state->sound.setOutputWanted(wanted);
}

void Player::takeAudio(std::vector<int16_t>& out)
{
    m_state->sound.takeOutput(out);
}

void Player::stopSounds()
{
    m_state->sound.stopAll();
}

bool Player::streamSoundPlaying() const
{
    return m_state->sound.streaming();
}

void Player::play()
{
    if (m_state->root)
        m_state->root->play();
}

void Player::stop()
{
    if (m_state->root)
        m_state->root->stop();
}

bool Player::isPlaying() const
{
    return m_state->root && m_state->root->isPlaying();
}

void Player::gotoFrame(int oneBased)
{
    auto& s = *m_state;
    if (!s.root)
        return;
    s.root->gotoFrame(s, oneBased);
    s.runQueuedActions();
}

void Player::nextFrame()
{
    auto& s = *m_state;
    if (!s.root)
        return;
    s.root->nextFrame(s);
    s.runQueuedActions();
}

void Player::prevFrame()
{
    auto& s = *m_state;
    if (!s.root)
        return;
    s.root->prevFrame(s);
    s.runQueuedActions();
}

void Player::rewind()
{
    auto& s = *m_state;
    if (!s.root)
        return;
    s.root->gotoFrame(s, 1);
    s.root->stop();
    s.runQueuedActions();
}

int Player::currentFrame() const
{
    return m_state->root ? m_state->root->currentFrame() : 0;
}

int Player::frameCount() const
{
    return m_state->root ? m_state->root->frameCount() : 0;
}

void Player::setLoop(bool loop)
{
    m_state->options.loop = loop;
}

bool Player::loop() const
{
    return m_state->options.loop;
}

void Player::setQuality(Quality quality)
{
    m_state->options.quality = quality;
}

Quality Player::quality() const
{
    return m_state->options.quality;
}

void Player::toggleQuality()
{
    // Flash's ToggleQuality switches between high and low.
    auto& q = m_state->options.quality;
    q = q == Quality::Low ? Quality::High : Quality::Low;
}

void Player::setDeviceFont(bool deviceFont)
{
    m_state->options.deviceFont = deviceFont;
}

bool Player::deviceFont() const
{
    return m_state->options.deviceFont;
}

void Player::mouseMove(double x, double y)
{
    if (m_state->loaded)
        m_state->input.mouseMove(*m_state, x, y);
}

void Player::mouseDown()
{
    if (m_state->loaded)
        m_state->input.mouseDown(*m_state);
}

void Player::mouseUp()
{
    if (m_state->loaded)
        m_state->input.mouseUp(*m_state);
}

void Player::keyDown(int code, uint32_t unicode)
{
    if (m_state->loaded)
        m_state->input.keyDown(*m_state, code, unicode);
}

void Player::keyUp(int code)
{
    if (m_state->loaded)
        m_state->input.keyUp(*m_state, code);
}

Cursor Player::cursor() const
{
    return m_state->cursor;
}

MovieClip* Player::root() const
{
    return m_state->root.get();
}

uint32_t Player::backgroundRgb() const
{
    return m_state->info.backgroundRgb;
}

PlayerListener& Player::listener() const
{
    return *m_state->listener;
}

void Player::setScriptHooks(std::unique_ptr<ScriptHooks> hooks)
{
    m_state->hooks = std::move(hooks);
    m_state->customHooks = m_state->hooks != nullptr;
}

ScriptHooks& Player::scriptHooks() const
{
    if (!m_state->hooks)
        m_state->hooks = std::make_unique<ScriptHooks>();
    return *m_state->hooks;
}

PlayerState& Player::state() const
{
    return *m_state;
}

} // namespace zv::engine
