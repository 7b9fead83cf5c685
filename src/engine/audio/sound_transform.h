// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

namespace zv::audio {

/// Volume and channel mix of a sound, as the Sound object's setTransform gives it, in
/// fractions (1.0 = 100). Output left = (ll * in left + rl * in right) * volume, right alike.
struct SoundTransform {
    double volume = 1.0;
    double leftToLeft = 1.0;
    double leftToRight = 0.0;
    double rightToLeft = 0.0;
    double rightToRight = 1.0;

    /// The transform of setVolume(volumePercent) and setPan(pan), pan from -100 (left) to 100
    /// (right): the far side is turned down, nothing crosses over.
    static SoundTransform fromVolumeAndPan(double volumePercent, double pan)
    {
        SoundTransform t;
        t.volume = volumePercent / 100.0;
        if (pan > 0) {
            t.leftToLeft = (100.0 - (pan > 100 ? 100 : pan)) / 100.0;
        } else if (pan < 0) {
            t.rightToRight = (100.0 + (pan < -100 ? -100 : pan)) / 100.0;
        }
        return t;
    }

    /// This transform followed by `outer` (a clip's transform inside the global one).
    SoundTransform then(const SoundTransform& outer) const
    {
        SoundTransform t;
        t.volume = volume * outer.volume;
        t.leftToLeft = leftToLeft * outer.leftToLeft + leftToRight * outer.rightToLeft;
        t.leftToRight = leftToLeft * outer.leftToRight + leftToRight * outer.rightToRight;
        t.rightToLeft = rightToLeft * outer.leftToLeft + rightToRight * outer.rightToLeft;
        t.rightToRight = rightToLeft * outer.leftToRight + rightToRight * outer.rightToRight;
        return t;
    }

    bool operator==(const SoundTransform&) const = default;
};

} // namespace zv::audio
