// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

// The movie's sound on the sound device. The GUI thread hands in the engine's mixed sound as
// frames run; the device pulls it from a bounded buffer. With no device the sound is dropped.

#include <QObject>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class QAudioSink;
class QIODevice;

namespace zv::host {

/// A bounded queue of interleaved 44.1 kHz stereo samples, filled by one thread and read by
/// another. Reading past what is queued gives silence; writing past the bound drops the oldest
/// sound, so the delay between picture and sound never grows beyond it.
class SoundQueue {
public:
    explicit SoundQueue(size_t maxFrames);
    void push(const int16_t* samples, size_t count);
    /// Fills `count` samples; returns how many came from the queue (the rest are silence).
    size_t pull(int16_t* out, size_t count);
    void clear();
    size_t queuedSamples() const;
    /// Samples handed to the reader since the queue was made, silence included.
    uint64_t pulledSamples() const;
    /// Times the reader found the queue run dry while sound was flowing into it.
    int underruns() const;

private:
    mutable std::mutex m_lock;
    std::vector<int16_t> m_ring;
    size_t m_read = 0;
    size_t m_size = 0;
    uint64_t m_pulled = 0;
    int m_underruns = 0;
    bool m_flowing = false;
};

/// How far the movie's clock moves for `elapsedMs` of wall time while a stream sound plays:
/// nudged so that the sound waiting for the device stays near `targetMs`. The frames then
/// follow the device's clock, which may run a little faster or slower than the system's, and
/// neither drift apart from the sound nor let the device run dry; while the device takes
/// nothing (starting, stalled) they wait.
/// Nor does it move further than the room left in the queue (`capacityMs`): what would not fit
/// would push out sound not yet heard.
double pacedElapsed(double elapsedMs, double queuedMs, double targetMs, double capacityMs);

class AudioOutput : public QObject {
    Q_OBJECT
public:
    explicit AudioOutput(QObject* parent = nullptr);
    ~AudioOutput() override;

    /// Whether a sound device was found and opened.
    bool isActive() const { return m_sink != nullptr; }
    /// Queues mixed sound for the device (dropped when there is none).
    void write(const std::vector<int16_t>& samples);
    /// Forgets the sound queued and not yet played (Stop, Rewind, a new movie).
    void clear();
    /// Sound queued and not yet taken by the device, in ms.
    double queuedMs() const;
    /// The most sound the queue holds, in ms.
    double capacityMs() const;
    /// Sound the device has taken since it opened, in ms (silence included).
    double pulledMs() const;
    /// What the device reports it has played, in ms.
    double playedMs() const;
    int underruns() const { return m_queue.underruns(); }

private:
    class Device;
    void open();

    SoundQueue m_queue;
    Device* m_device = nullptr;
    QAudioSink* m_sink = nullptr;
};

} // namespace zv::host
