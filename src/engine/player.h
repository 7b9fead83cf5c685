// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

// The engine's front door: what the window's movie host and the headless runner use.
// Drawing is declared in render/ (it takes a QPainter), so this header stays free of Qt.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zv::engine {

class MovieClip;
class MovieLibrary;
class ScriptHooks;
class PlayerState;

/// What the movie's header and FileAttributes say about it.
struct MovieInfo {
    int swfVersion = 0;
    int widthTwips = 0, heightTwips = 0;
    /// Where the frame rectangle starts: the stage's top-left corner in the root's space.
    int originXTwips = 0, originYTwips = 0;
    double frameRate = 0;
    int frameCount = 0;
    uint32_t backgroundRgb = 0xffffff; ///< 0xRRGGBB; white until SetBackgroundColor says otherwise
    bool actionScript3 = false;
    bool compressed = false;
    bool truncated = false; ///< the file ended before the length its header declares
    std::string url;
    /// Stage size in pixels (twips / 20, rounded).
    int widthPixels() const { return (widthTwips + 10) / 20; }
    int heightPixels() const { return (heightTwips + 10) / 20; }
};

/// Rendering quality; Low draws without anti-aliasing, High and Best also smooth bitmaps.
enum class Quality { Low, Medium, High, Best };

/// Mouse cursor the movie asks for.
enum class Cursor { Arrow, Hand };

/// Start-up options; all can be changed later through Player's setters.
struct PlayerOptions {
    bool loop = true;
    bool startPlaying = true;
    Quality quality = Quality::High;
    bool deviceFont = false;
};

/// Receives what the movie tells its host. Every member has a no-op default.
class PlayerListener {
public:
    virtual ~PlayerListener() = default;
    /// A trace() message (also the debug player's "Warning: ..." lines), without newline.
    virtual void onTrace(const std::string& text) { (void)text; }
    /// GetURL/GetURL2 to "FSCommand:<command>" (any letter case); args is the target.
    virtual void onFsCommand(const std::string& command, const std::string& args) { (void)command, (void)args; }
    /// Any other GetURL/GetURL2; method is "", "GET" or "POST".
    virtual void onGetUrl(const std::string& url, const std::string& target, const std::string& method)
    {
        (void)url, (void)target, (void)method;
    }
    /// A remark for the user, e.g. "ActionScript 3 scripts do not run".
    virtual void onNotice(const std::string& text) { (void)text; }
    /// A script has run for 15 seconds: true stops it (the default), false lets it run 15 more.
    /// Called inside the engine's frame.
    virtual bool onSlowScript() { return true; }
};

/// Plays one movie. Owns no timer and no thread: the caller drives it with advance() or runFrame().
class Player {
public:
    /// The listener may be null and must outlive the player.
    explicit Player(PlayerListener* listener = nullptr, PlayerOptions options = {});
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    /// Reads a movie and shows its first frame; false with a one-line reason when it cannot be read.
    bool load(std::vector<uint8_t> bytes, std::string url, std::string* error);
    /// True once a movie has been loaded.
    bool isLoaded() const;
    /// The loaded movie's header facts (zeroes before load).
    const MovieInfo& info() const;

    /// Advances the virtual clock by ms and runs every frame that became due. Frames run even
    /// when the root timeline is stopped (child clips and scripts go on, as in Flash); only the
    /// root's playhead waits for play().
    void advance(double ms);
    /// Runs exactly one frame of the whole movie (root timeline moves only while playing).
    void runFrame();
    /// Virtual time since load, in ms (what getTimer() returns).
    double timeMs() const;
    /// Sets the virtual clock (the headless runner moves it one frame interval per frame).
    /// The sound of the time passed is mixed as the clock moves forward.
    void setTimeMs(double ms);

    /// Keeps the mixed sound for takeAudio() (off by default: sound is mixed and dropped).
    void setAudioOutput(bool wanted);
    /// Appends the sound mixed since the last call: interleaved 44.1 kHz stereo 16-bit samples,
    /// as many frames as the clock moved (a minute at most is kept).
    void takeAudio(std::vector<int16_t>& out);
    /// Stops every sound, as the StopSounds action does (the host's Stop and Rewind).
    void stopSounds();
    /// Whether a timeline's stream sound is playing: its frames then keep pace with the sound.
    bool streamSoundPlaying() const;

    void play();
    void stop();
    bool isPlaying() const;
    /// Jumps the root timeline to a frame (1-based, clamped) and stays stopped or playing as before.
    void gotoFrame(int oneBased);
    /// One frame forward, then stop.
    void nextFrame();
    /// One frame back, then stop.
    void prevFrame();
    /// To frame 1, stopped.
    void rewind();
    /// Current frame of the root timeline, 1-based (0 before load).
    int currentFrame() const;
    int frameCount() const;
    /// false: playback stops on the root timeline's last frame instead of starting again.
    void setLoop(bool loop);
    bool loop() const;

    void setQuality(Quality quality);
    Quality quality() const;
    /// Switches between High and Low, as the ToggleQuality action does.
    void toggleQuality();
    void setDeviceFont(bool deviceFont);
    bool deviceFont() const;

    /// Mouse position in stage pixels.
    void mouseMove(double x, double y);
    void mouseDown();
    void mouseUp();
    /// Key code (Flash key codes) and the character it types (0 for none).
    void keyDown(int code, uint32_t unicode);
    void keyUp(int code);
    /// The cursor for the current mouse position (hand over buttons).
    Cursor cursor() const;

    /// The root timeline, for drawing and scripts (null before load).
    MovieClip* root() const;
    /// The stage background colour 0xRRGGBB.
    uint32_t backgroundRgb() const;
    /// The listener given at construction, or a no-op one.
    PlayerListener& listener() const;
    /// Replaces the script engine (tests use this; load() creates the default one).
    void setScriptHooks(std::unique_ptr<ScriptHooks> hooks);
    /// The active script engine.
    ScriptHooks& scriptHooks() const;
    /// Internal state shared with display objects and the interpreter.
    PlayerState& state() const;

private:
    std::unique_ptr<PlayerState> m_state;
};

} // namespace zv::engine
