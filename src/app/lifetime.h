// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

namespace zv::app {

/// Ends the program; tests install a double that only records it.
class Lifetime {
public:
    virtual ~Lifetime() = default;
    /// Ends the program at once (the event loop stops, or never starts).
    virtual void endProgram() = 0;
    /// True once endProgram() ran.
    virtual bool ended() const = 0;
};

/// A lifetime that only records the request (tests).
class RecordingLifetime final : public Lifetime {
public:
    void endProgram() override { ++endCount; }
    bool ended() const override { return endCount > 0; }
    int endCount = 0;
};

/// The lifetime in force: the application's unless a test installed another.
Lifetime& lifetime();
/// Installs `replacement` (not owned; nullptr restores the application's).
void setLifetime(Lifetime* replacement);

} // namespace zv::app
