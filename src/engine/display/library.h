// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "display/character.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zv::engine {

/// Notices a movie raises while it is read (e.g. its scripts are ActionScript 3).
using NoticeSink = std::function<void(const std::string&)>;

/// The character dictionary of one movie, its exported names and shared JPEG tables.
class MovieLibrary {
public:
    /// The character with this id, or null.
    const Character* character(uint16_t id) const;
    /// The character exported (ExportAssets) under this name, case-insensitive from SWF 7 on
    /// only in ActionScript; names are matched exactly first, then ignoring case.
    const Character* exported(const std::string& name) const;
    /// The character with this id if the main timeline has reached its definition, else null.
    const Character* placeable(uint16_t id) const;
    /// The main timeline's playhead reached `frame`: what its tags define is available.
    void reachFrame(int frame) const { m_framesReached = std::max(m_framesReached, frame); }
    /// The font with this id, or null.
    const FontCharacter* font(uint16_t id) const;
    /// A font by name and style, for edit text that names a font class (first match).
    const FontCharacter* fontByName(const std::string& name, bool bold, bool italic) const;
    /// JPEGTables shared by DefineBits characters (empty if none).
    std::span<const uint8_t> jpegTables() const { return m_jpegTables; }
    /// Every exported name with its character id.
    const std::map<std::string, uint16_t>& exports() const { return m_exports; }
    int swfVersion() const { return m_swfVersion; }

    /// Reads a definition tag into the dictionary; false for tags that are not definitions.
    bool define(const swf::Tag& tag, int nesting, const NoticeSink& notice);
    /// Reads a movie's whole tag stream into `timeline` and the dictionary.
    void readTimeline(std::span<const uint8_t> tags, Timeline& timeline, int nesting, const NoticeSink& notice);

    void setSwfVersion(int v) { m_swfVersion = v; }
    /// Keeps the movie's bytes alive for as long as any character points into them.
    std::shared_ptr<const std::vector<uint8_t>> data;
    /// Background colour from the first SetBackgroundColor tag, if any.
    std::optional<swf::Rgba> backgroundColor;
    /// FileAttributes, when present.
    std::optional<swf::FileAttributes> fileAttributes;

private:
    void add(std::shared_ptr<Character> c);
    /// ImportAssets/ImportAssets2: reads the named local movie and borrows its exported symbols.
    void importAssets(const swf::Tag& tag, int nesting, const NoticeSink& notice);

    std::map<uint16_t, std::shared_ptr<Character>> m_characters;
    std::map<std::string, uint16_t> m_exports;
    /// The main-timeline frame of each export, as for Character::definedInFrame.
    std::map<std::string, int> m_exportFrames;
    /// Frame whose tags are being read (main timeline only), and how far the playhead got.
    int m_readingFrame = 0;
    mutable int m_framesReached = 0;
    /// Movies whose symbols ImportAssets brought in, kept alive with their timelines.
    std::vector<std::pair<std::shared_ptr<MovieLibrary>, std::shared_ptr<Timeline>>> m_imports;
    std::span<const uint8_t> m_jpegTables;
    int m_swfVersion = 0;
};

} // namespace zv::engine
