// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "host/audio_output.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

#include <algorithm>
#include <cstring>

namespace zv::host {

namespace {

constexpr int RATE = 44100;
// A quarter second of sound at most waits for the device.
constexpr size_t QUEUE_FRAMES = RATE / 4;

} // namespace

SoundQueue::SoundQueue(size_t maxFrames) : m_ring(std::max<size_t>(maxFrames, 1) * 2) {}

void SoundQueue::push(const int16_t* samples, size_t count)
{
    std::lock_guard guard(m_lock);
    const size_t cap = m_ring.size();
    if (count >= cap) {
        samples += count - cap;
        count = cap;
    }
    for (size_t i = 0; i < count; ++i) {
        const size_t at = (m_read + m_size) % cap;
        m_ring[at] = samples[i];
        if (m_size == cap)
            m_read = (m_read + 1) % cap;
        else
            ++m_size;
    }
}

size_t SoundQueue::pull(int16_t* out, size_t count)
{
    std::lock_guard guard(m_lock);
    const size_t cap = m_ring.size();
    // Whole stereo frames only, so left and right never swap.
    const size_t n = std::min(count, m_size) & ~size_t(1);
    for (size_t i = 0; i < n; ++i)
        out[i] = m_ring[(m_read + i) % cap];
    m_read = (m_read + n) % cap;
    m_size -= n;
    std::fill(out + n, out + count, int16_t(0));
    m_pulled += count;
    if (n < count && m_flowing)
        ++m_underruns;
    m_flowing = n == count;
    return n;
}

void SoundQueue::clear()
{
    std::lock_guard guard(m_lock);
    m_read = 0;
    m_size = 0;
    m_flowing = false;
}

size_t SoundQueue::queuedSamples() const
{
    std::lock_guard guard(m_lock);
    return m_size;
}

uint64_t SoundQueue::pulledSamples() const
{
    std::lock_guard guard(m_lock);
    return m_pulled;
}

int SoundQueue::underruns() const
{
    std::lock_guard guard(m_lock);
    return m_underruns;
}

double pacedElapsed(double elapsedMs, double queuedMs, double targetMs, double capacityMs)
{
    if (!(elapsedMs > 0) || !(capacityMs > queuedMs))
        return 0;
    // A tenth of the error a tick: steady enough to be unseen, quick enough to follow a device
    // a few percent off. Behind the sound the frames hurry by a quarter at most; ahead of it
    // (a device that starts late or stalls) they wait for it.
    const double nudge = std::clamp((targetMs - queuedMs) / 10, -elapsedMs, elapsedMs / 4);
    return std::min(elapsedMs + nudge, capacityMs - queuedMs);
}

/// What the sink pulls from: the queue, and silence when it runs dry (the device keeps going).
class AudioOutput::Device : public QIODevice {
public:
    explicit Device(SoundQueue& queue) : m_queue(queue) {}
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return qint64(QUEUE_FRAMES * 4) + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const size_t count = size_t(std::max<qint64>(maxSize, 0)) / 4 * 2;
        if (count == 0)
            return 0;
        m_buffer.resize(count);
        m_queue.pull(m_buffer.data(), count);
        std::memcpy(data, m_buffer.data(), count * sizeof(int16_t));
        return qint64(count * sizeof(int16_t));
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    SoundQueue& m_queue;
    std::vector<int16_t> m_buffer;
};

AudioOutput::AudioOutput(QObject* parent) : QObject(parent), m_queue(QUEUE_FRAMES)
{
    open();
}

AudioOutput::~AudioOutput()
{
    if (m_sink)
        m_sink->stop();
}

void AudioOutput::open()
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    QAudioFormat format;
    format.setSampleRate(RATE);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return;
    m_device = new Device(m_queue);
    m_device->setParent(this);
    m_device->open(QIODevice::ReadOnly);
    m_sink = new QAudioSink(device, format, this);
    // A short device buffer keeps the sound close to the picture.
    m_sink->setBufferSize(RATE / 10 * 4);
    m_sink->start(m_device);
    if (m_sink->error() != QAudio::NoError) {
        delete m_sink;
        m_sink = nullptr;
    }
}

void AudioOutput::write(const std::vector<int16_t>& samples)
{
    if (m_sink && !samples.empty())
        m_queue.push(samples.data(), samples.size());
}

void AudioOutput::clear()
{
    m_queue.clear();
}

double AudioOutput::queuedMs() const
{
    return double(m_queue.queuedSamples() / 2) * 1000.0 / RATE;
}

double AudioOutput::capacityMs() const
{
    return double(QUEUE_FRAMES) * 1000.0 / RATE;
}

double AudioOutput::pulledMs() const
{
    return double(m_queue.pulledSamples() / 2) * 1000.0 / RATE;
}

double AudioOutput::playedMs() const
{
    return m_sink ? double(m_sink->processedUSecs()) / 1000.0 : 0.0;
}

} // namespace zv::host
