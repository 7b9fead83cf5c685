#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zarvello developers
"""Plays small movies with sound through zarvello-cli --audio and checks the WAV it writes.

The movies are made here (PCM, ADPCM and MP3 event sounds, envelopes, loops, a stream sound, the
Sound object); each check compares the written sound with the source it was made from: where it
starts (within one frame), how loud each side is (within 1 dB) and how long it lasts.

    movie_sound_test.py --cli build/zarvello-cli
"""
import argparse
import math
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'movies'))
import swfgen  # noqa: E402

CLI = None
RATE = 44100
FPS = 12
FRAME = RATE // FPS  # 3675 samples a frame at 12 fps


def sine(freq, rate, amp, count, phase=0.0):
    return [int(round(amp * math.sin(2 * math.pi * freq * i / rate + phase))) for i in range(count)]


def pcm16(samples):
    return struct.pack('<%dh' % len(samples), *samples)


# --- sound tags ---

def sound_format(codec, rate_code, stereo, bits16=True):
    return (codec << 4) | (rate_code << 2) | (int(bits16) << 1) | int(stereo)


def define_sound(cid, codec, rate_code, stereo, sample_count, data):
    body = struct.pack('<HBI', cid, sound_format(codec, rate_code, stereo), sample_count) + data
    return swfgen.tag(14, body, long=True)


def sound_info(loops=None, envelope=None, stop=False, in_point=None):
    flags = (0x20 if stop else 0) | (0x08 if envelope else 0) | (0x04 if loops else 0) | (0x01 if in_point else 0)
    out = bytes([flags])
    if in_point:
        out += struct.pack('<I', in_point)
    if loops:
        out += struct.pack('<H', loops)
    if envelope:
        out += bytes([len(envelope)])
        for pos, left, right in envelope:
            out += struct.pack('<IHH', pos, left, right)
    return out


def start_sound(cid, **info):
    return swfgen.tag(15, struct.pack('<H', cid) + sound_info(**info))


def export(cid, name):
    return swfgen.tag(56, struct.pack('<HH', 1, cid) + name.encode() + b'\0')


def stream_head(codec, rate_code, stereo, samples_per_block):
    fmt = sound_format(codec, rate_code, stereo)
    return swfgen.tag(45, struct.pack('<BBH', fmt & 0x0f, fmt, samples_per_block))


def stream_block(data):
    return swfgen.tag(19, data, long=True)


# --- SWF ADPCM, 4 bits a sample (an encoder of its own, checked by ear against the source) ---

STEPS = [7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80, 88,
         97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544, 598, 658,
         724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660,
         4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818,
         18500, 20350, 22385, 24623, 27086, 29794, 32767]
INDEX_MOVE = [-1, -1, -1, -1, 2, 4, 6, 8]


def adpcm4(samples):
    """One mono SWF ADPCM bitstream: 2-bit code size, then packets of 4096 samples."""
    bits = []

    def put(value, n):
        for i in range(n - 1, -1, -1):
            bits.append((value >> i) & 1)

    put(2, 2)
    for start in range(0, len(samples), 4096):
        packet = samples[start:start + 4096]
        predicted, index = packet[0], 0
        put(predicted & 0xffff, 16)
        put(index, 6)
        for s in packet[1:]:
            step = STEPS[index]
            diff = s - predicted
            code = 0
            if diff < 0:
                code = 8
                diff = -diff
            delta = step >> 3
            for bit, part in ((4, step), (2, step >> 1), (1, step >> 2)):
                if diff >= part:
                    code |= bit
                    diff -= part
                    delta += part
            predicted += -delta if code & 8 else delta
            predicted = max(-32768, min(32767, predicted))
            index = max(0, min(88, index + INDEX_MOVE[code & 7]))
            put(code, 4)
    bits += [0] * (-len(bits) % 8)
    return bytes(int(''.join(map(str, bits[i:i + 8])), 2) for i in range(0, len(bits), 8))


# --- actions ---

def push(*values):
    body = b''
    for v in values:
        if isinstance(v, str):
            body += b'\x00' + v.encode() + b'\0'
        else:
            body += b'\x07' + struct.pack('<i', v)
    return b'\x96' + struct.pack('<H', len(body)) + body


def script(*parts):
    return swfgen.do_action(b''.join(parts))


GET_VAR, SET_VAR, NEW_OBJ, CALL_METHOD, POP, SET_MEMBER, DEFINE_LOCAL = b'\x1c', b'\x1d', b'\x40', b'\x52', b'\x17', b'\x4f', b'\x3c'
STOP_SOUNDS, STOP = b'\x09', b'\x07'


def new_sound(var, target=None):
    if target is None:
        return push(var, 0, 'Sound') + NEW_OBJ + SET_VAR
    return push(var, target, 1, 'Sound') + NEW_OBJ + SET_VAR


def method(var, name, *args):
    return push(*reversed(args), len(args), var) + GET_VAR + push(name) + CALL_METHOD + POP


# --- running and measuring ---

def run(tags, frames, fps=FPS, trace=False, files=None):
    """Plays the movie; `files` (name -> bytes) are written next to it."""
    with tempfile.TemporaryDirectory() as tmp:
        for name, data in (files or {}).items():
            with open(os.path.join(tmp, name), 'wb') as f:
                f.write(data)
        swf = os.path.join(tmp, 'test.swf')
        wav = os.path.join(tmp, 'out.wav')
        out = os.path.join(tmp, 'trace.txt')
        with open(swf, 'wb') as f:
            f.write(swfgen.movie(tags, fps=fps, frames=frames))
        subprocess.run([CLI, swf, '--frames', str(frames), '--audio', wav, '--trace', out], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        with wave.open(wav, 'rb') as w:
            assert (w.getframerate(), w.getnchannels(), w.getsampwidth()) == (RATE, 2, 2)
            raw = w.readframes(w.getnframes())
        samples = struct.unpack('<%dh' % (len(raw) // 2), raw)
        with open(out) as f:
            lines = f.read().splitlines()
    left, right = list(samples[0::2]), list(samples[1::2])
    return (left, right, lines) if trace else (left, right)


def rms(xs):
    return math.sqrt(sum(x * x for x in xs) / len(xs)) if xs else 0.0


def onset(xs, threshold=200):
    for i, x in enumerate(xs):
        if abs(x) > threshold:
            return i
    return None


def last_sound(xs, threshold=200):
    for i in range(len(xs) - 1, -1, -1):
        if abs(xs[i]) > threshold:
            return i
    return None


def db(a, b):
    return 20 * math.log10(a / b)


class EventSounds(unittest.TestCase):
    def assertLevel(self, actual, expected, msg=''):
        self.assertGreater(actual, 0, msg)
        self.assertLess(abs(db(actual, expected)), 1.0, '%s: %.0f vs %.0f' % (msg, actual, expected))

    def test_length_follows_the_frames(self):
        # 7 frames at 12 fps and 5 frames at 1.5 fps: frames x 44100 / rate samples, nothing more.
        for frames, fps, expected in ((7, 12, 7 * 3675), (5, 1.5, 147000)):
            left, _ = run([swfgen.show_frame()] * frames, frames, fps=fps)
            self.assertEqual(len(left), expected)
            self.assertEqual(max(map(abs, left)), 0)

    def test_pcm_sound_starts_on_its_frame_at_its_level(self):
        tone = sine(441, RATE, 10000, RATE // 2)
        tags = [define_sound(1, 3, 3, False, len(tone), pcm16(tone))]
        tags += [swfgen.show_frame()] * 2 + [start_sound(1), swfgen.show_frame()] + [swfgen.show_frame()] * 9
        left, right = run(tags, 12)
        for side, name in ((left, 'left'), (right, 'right')):
            start = onset(side)
            self.assertIsNotNone(start, name)
            self.assertLess(abs(start - 2 * FRAME), FRAME, name)
            self.assertLevel(rms(side[start:start + RATE // 4]), 10000 / math.sqrt(2), name)
            self.assertLess(abs(last_sound(side) - (start + RATE // 2)), FRAME, name)

    def test_11k_adpcm_sound_is_resampled_in_time(self):
        tone = sine(300, 11025, 12000, 11025)  # one second at 11 kHz
        tags = [define_sound(1, 1, 1, False, len(tone), adpcm4(tone)), start_sound(1), swfgen.show_frame()]
        left, right = run(tags + [swfgen.show_frame()] * 17, 18)
        self.assertLess(onset(left), FRAME)
        self.assertLess(abs(last_sound(left) - RATE), FRAME)
        self.assertLevel(rms(left[RATE // 8:RATE // 2]), 12000 / math.sqrt(2))
        self.assertEqual(left, right)

    def test_mp3_sound_plays_its_length(self):
        with open(os.path.join(HERE, 'fixtures', 'sine_22k_mono.mp3'), 'rb') as f:
            mp3 = f.read()
        # 0.5 s of 440 Hz at amplitude 16000, 22050 Hz mono.
        tags = [define_sound(1, 2, 2, False, 11025, struct.pack('<h', 0) + mp3), swfgen.show_frame(),
                start_sound(1), swfgen.show_frame()] + [swfgen.show_frame()] * 10
        left, _ = run(tags, 12)
        start = onset(left)
        self.assertLess(abs(start - FRAME), FRAME)
        self.assertLess(abs(last_sound(left) - start - RATE // 2), FRAME)
        self.assertLevel(rms(left[start + 2000:start + 20000]), 16000 / math.sqrt(2))

    def test_sound_info_loops_envelope_and_stop(self):
        tone = sine(441, RATE, 10000, RATE // 4)
        half = 16384
        cases = [
            # (sound info, frames, expected end in samples, left level, right level)
            (dict(loops=3), 30, 3 * RATE // 4, 1.0, 1.0),
            (dict(envelope=[(0, half, 32768)]), 12, RATE // 4, 0.5, 1.0),
            (dict(envelope=[(0, 0, 0), (RATE // 4, 32768, 32768)], loops=2), 18, RATE // 2, None, None),
        ]
        for info, frames, end, left_gain, right_gain in cases:
            with self.subTest(info=info):
                tags = [define_sound(1, 3, 3, False, len(tone), pcm16(tone)), start_sound(1, **info)]
                tags += [swfgen.show_frame()] * frames
                left, right = run(tags, frames)
                self.assertLess(abs(last_sound(right) - end), FRAME)
                if left_gain is not None:
                    window = slice(RATE // 32, RATE // 5)
                    self.assertLevel(rms(left[window]), left_gain * 10000 / math.sqrt(2), 'left')
                    self.assertLevel(rms(right[window]), right_gain * 10000 / math.sqrt(2), 'right')
                else:
                    # A fade in over the first loop: quiet at its start, full in the second loop.
                    self.assertLess(rms(left[:RATE // 40]), 0.2 * rms(left[RATE // 4 + 2000:RATE // 2 - 2000]))
                    self.assertLevel(rms(left[RATE // 4 + 2000:RATE // 2 - 2000]), 10000 / math.sqrt(2))

    def test_stop_sounds_action_silences_everything(self):
        tone = sine(441, RATE, 10000, RATE * 2)
        tags = [define_sound(1, 3, 3, False, len(tone), pcm16(tone)), start_sound(1)]
        tags += [swfgen.show_frame()] * 3 + [script(STOP_SOUNDS), swfgen.show_frame()] + [swfgen.show_frame()] * 8
        left, _ = run(tags, 12)
        self.assertLess(abs(last_sound(left) - 3 * FRAME), FRAME)

    def test_sync_stop_and_no_multiple(self):
        tone = sine(441, RATE, 8000, RATE)
        define = define_sound(1, 3, 3, False, len(tone), pcm16(tone))
        # Started twice with no-multiple: one voice, not two summed.
        no_multiple = swfgen.tag(15, struct.pack('<HB', 1, 0x10))
        left, _ = run([define, start_sound(1), swfgen.show_frame(), no_multiple, swfgen.show_frame()] +
                      [swfgen.show_frame()] * 4, 6)
        self.assertLess(max(map(abs, left)), 8100)
        # A sync stop on frame 3 ends it there.
        left, _ = run([define, start_sound(1), swfgen.show_frame(), swfgen.show_frame(), start_sound(1, stop=True),
                       swfgen.show_frame()] + [swfgen.show_frame()] * 6, 9)
        self.assertLess(abs(last_sound(left) - 2 * FRAME), FRAME)


class StreamSound(unittest.TestCase):
    def stream_movie(self, codec, encode, stop_frame=None, frames=24):
        rate = 11025
        per_frame = rate // FPS + 1  # a block a little longer than a frame, as authoring tools write
        tone = sine(300, rate, 12000, per_frame * frames)
        clip = [stream_head(codec, 1, False, per_frame)]
        for f in range(frames):
            clip.append(stream_block(encode(tone[f * per_frame:(f + 1) * per_frame])))
            if f + 1 in (stop_frame, frames):
                clip.append(script(STOP))
            clip.append(swfgen.show_frame())
        return [swfgen.sprite(5, frames, b"".join(clip)), swfgen.place(1, 5), swfgen.show_frame()] + \
            [swfgen.show_frame()] * (frames + 5)

    def test_stream_plays_with_its_timeline(self):
        for name, codec, encode in (('pcm', 3, pcm16), ('adpcm', 1, adpcm4)):
            with self.subTest(codec=name):
                left, right = run(self.stream_movie(codec, encode), 30)
                start, end = onset(left), last_sound(left)
                self.assertLess(start, 2 * FRAME)
                # 24 frames of sound, heard for 24 frames of time.
                self.assertLess(abs((end - start) - 24 * FRAME), 2 * FRAME)
                self.assertLevel(rms(left[start + FRAME:end - FRAME]), 12000 / math.sqrt(2))

    def assertLevel(self, actual, expected):
        self.assertGreater(actual, 0)
        self.assertLess(abs(db(actual, expected)), 1.0, '%.0f vs %.0f' % (actual, expected))

    def test_stream_stops_with_its_clip(self):
        left, _ = run(self.stream_movie(3, pcm16, stop_frame=6), 30)
        start, end = onset(left), last_sound(left)
        self.assertLess(abs((end - start) - 6 * FRAME), 2 * FRAME)


class SoundObject(unittest.TestCase):
    def tone_movie(self, actions, frames=12):
        tone = sine(441, RATE, 10000, RATE // 2)
        return [define_sound(1, 3, 3, False, len(tone), pcm16(tone)), export(1, 'tone'), script(*actions)] + \
            [swfgen.show_frame()] * frames

    def test_volume_and_pan(self):
        full = 10000 / math.sqrt(2)
        cases = [
            # actions after attachSound, expected left and right levels (fractions of full)
            ([], 1.0, 1.0),
            ([method('s', 'setVolume', 50)], 0.5, 0.5),
            ([method('s', 'setPan', 100)], 0.0, 1.0),
            ([method('s', 'setVolume', 50), method('s', 'setPan', -50)], 0.5, 0.25),
        ]
        for extra, left_gain, right_gain in cases:
            with self.subTest(actions=len(extra), left=left_gain, right=right_gain):
                actions = [new_sound('s'), method('s', 'attachSound', 'tone')] + extra + [method('s', 'start')]
                left, right = run(self.tone_movie(actions), 12)
                for side, gain in ((left, left_gain), (right, right_gain)):
                    level = rms(side[RATE // 16:RATE // 4])
                    if gain == 0:
                        self.assertLess(level, 50)
                    else:
                        self.assertLess(abs(db(level, gain * full)), 1.0, '%.0f vs %.0f' % (level, gain * full))

    def test_start_offset_loops_and_complete_event(self):
        # start(0.25, 2): the last quarter second of the tone, twice, then onSoundComplete once.
        on_complete = push('done') + b'\x26'  # trace
        handler = b'\x9b' + struct.pack('<H', 5) + b'\0' + struct.pack('<HH', 0, len(on_complete)) + on_complete
        actions = [new_sound('s'), method('s', 'attachSound', 'tone'),
                   push('s') + GET_VAR + push('onSoundComplete') + handler + SET_MEMBER,
                   method('s', 'start', '0.25', 2)]
        left, _, lines = run(self.tone_movie(actions, frames=18), 18, trace=True)
        self.assertLess(abs(last_sound(left) - RATE // 2), FRAME)
        self.assertEqual(lines, ['done'])

    def test_clip_volume_reaches_the_clips_own_sounds(self):
        # new Sound(clip).setVolume(0) silences what that clip's timeline starts, not the rest.
        tone = sine(441, RATE, 10000, RATE // 2)
        clip = [start_sound(1), swfgen.show_frame()]
        base = [define_sound(1, 3, 3, False, len(tone), pcm16(tone)), swfgen.sprite(5, 1, b"".join(clip))]
        quiet = base + [swfgen.place(1, 5, name='a'),
                        script(new_sound('s', 'a'), method('s', 'setVolume', 0)), swfgen.show_frame()]
        left, _ = run(quiet + [swfgen.show_frame()] * 8, 9)
        self.assertLess(max(map(abs, left[:RATE // 4])), 50)
        loud = base + [swfgen.place(1, 5, name='a'),
                       script(new_sound('s', 'b'), method('s', 'setVolume', 0)), swfgen.show_frame()]
        left, _ = run(loud + [swfgen.show_frame()] * 8, 9)
        self.assertGreater(rms(left[RATE // 16:RATE // 4]), 5000)


# --- FLV files played by NetStream ---

def flv(tags):
    """An FLV file with audio only; `tags` are (time in ms, format byte, sound data)."""
    out = b'FLV\x01\x04' + struct.pack('>I', 9) + struct.pack('>I', 0)
    for ms, fmt, data in tags:
        body = bytes([fmt]) + data
        out += bytes([8]) + struct.pack('>I', len(body))[1:] + struct.pack('>I', ms & 0xffffff)[1:] + \
            bytes([ms >> 24]) + b'\0\0\0' + body
        out += struct.pack('>I', 11 + len(body))
    return out


NULL = b'\x96\x01\x00\x02'


def play_stream(url):
    """nc = new NetConnection(); nc.connect(null); ns = new NetStream(nc); ns.play(url)"""
    return [push('nc', 0, 'NetConnection') + NEW_OBJ + SET_VAR,
            NULL + push(1, 'nc') + GET_VAR + push('connect') + CALL_METHOD + POP,
            push('ns', 'nc') + GET_VAR + push(1, 'NetStream') + NEW_OBJ + SET_VAR,
            method('ns', 'play', url)]


class NetStreamSound(unittest.TestCase):
    def test_audio_tags_play_at_their_times(self):
        # 100 ms tags of a 441 Hz tone from 500 ms to 1500 ms of the stream: heard half a second
        # after play() for one second, at the level it was recorded at, in each codec.
        tone = sine(441, RATE, 10000, RATE)
        step = RATE // 10
        for name, fmt, encode in (('pcm', sound_format(3, 3, False), pcm16),
                                  ('adpcm', sound_format(1, 3, False), adpcm4)):
            with self.subTest(codec=name):
                tags = [(500 + 100 * i, fmt, encode(tone[i * step:(i + 1) * step])) for i in range(10)]
                left, right = run([script(*play_stream('a.flv'))] + [swfgen.show_frame()] * 30, 30,
                                  files={'a.flv': flv(tags)})
                start, end = onset(left), last_sound(left)
                self.assertIsNotNone(start, 'silent')
                self.assertLess(abs(start - RATE // 2), FRAME)
                # Each tag follows the last without a gap: the second lasts a second to 10 ms.
                self.assertLess(abs((end - start) - RATE), RATE // 100)
                self.assertLevel(rms(left[start + FRAME:end - FRAME]), 10000 / math.sqrt(2))
                self.assertLevel(rms(right[start + FRAME:end - FRAME]), 10000 / math.sqrt(2))

    def test_pause_and_close_silence_the_stream(self):
        tone = sine(441, RATE, 10000, 2 * RATE)
        step = RATE // 10
        tags = [(100 * i, sound_format(3, 3, False), pcm16(tone[i * step:(i + 1) * step])) for i in range(20)]
        files = {'a.flv': flv(tags)}
        # Paused at frame 6 (half a second) and never resumed: the sound stops there.
        pause = [script(*play_stream('a.flv'))] + [swfgen.show_frame()] * 6 + \
            [script(method('ns', 'pause', 1)), swfgen.show_frame()] + [swfgen.show_frame()] * 17
        left, _ = run(pause, 24, files=files)
        self.assertLess(abs(last_sound(left) - 6 * FRAME), 2 * FRAME)
        closed = [script(*play_stream('a.flv'))] + [swfgen.show_frame()] * 6 + \
            [script(method('ns', 'close')), swfgen.show_frame()] + [swfgen.show_frame()] * 17
        left, _ = run(closed, 24, files=files)
        self.assertLess(abs(last_sound(left) - 6 * FRAME), 2 * FRAME)

    def assertLevel(self, actual, expected):
        self.assertGreater(actual, 0)
        self.assertLess(abs(db(actual, expected)), 1.0, '%.0f vs %.0f' % (actual, expected))


if __name__ == '__main__':
    parser = argparse.ArgumentParser()
    parser.add_argument('--cli', required=True)
    args, rest = parser.parse_known_args()
    CLI = os.path.abspath(args.cli)
    unittest.main(argv=[sys.argv[0]] + rest)
