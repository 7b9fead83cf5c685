// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "swf/movie.h"
#include "swf/records.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zv::engine {

/// What a character is; leaves are drawn by the renderer, the rest are containers.
enum class CharacterKind {
    Shape,      ///< DefineShape 1-4
    MorphShape, ///< DefineMorphShape 1/2
    Bitmap,     ///< DefineBits, DefineBitsJPEG2/3/4, DefineBitsLossless 1/2
    Sprite,
    Button,
    Text,       ///< DefineText 1/2
    EditText,
    Font,
    Sound,
    Video,
    BinaryData,
};

/// Whatever the renderer keeps for a character between frames (parsed paths, decoded pixels).
class RenderCache {
public:
    virtual ~RenderCache() = default;
};

class Timeline;
class MovieLibrary;

/// A character of the dictionary. The tag body stays valid as long as the movie's data does.
class Character {
public:
    Character(CharacterKind kind, uint16_t id, uint16_t tagCode, std::span<const uint8_t> body)
        : m_kind(kind), m_id(id), m_tagCode(tagCode), m_body(body)
    {
    }
    virtual ~Character() = default;

    CharacterKind kind() const { return m_kind; }
    uint16_t id() const { return m_id; }
    /// Code of the defining tag (e.g. 32 for DefineShape3).
    uint16_t tagCode() const { return m_tagCode; }
    /// Body of the defining tag, starting with the character id.
    std::span<const uint8_t> body() const { return m_body; }
    /// SWF version of the movie that defined it.
    int swfVersion = 0;
    /// The frame of the movie's main timeline whose tags define it: the timeline can place it
    /// once its playhead has reached that frame (0: from the start).
    int definedInFrame = 0;
    /// The renderer's cache slot; the engine never looks inside.
    mutable std::shared_ptr<RenderCache> renderCache;

private:
    CharacterKind m_kind;
    uint16_t m_id;
    uint16_t m_tagCode;
    std::span<const uint8_t> m_body;
};

/// One tag that acts when its frame is reached (PlaceObject, RemoveObject, DoAction, sounds...).
struct FrameTag {
    uint16_t code = 0;
    std::span<const uint8_t> body;
};

/// One frame of a timeline: its control tags in file order.
struct Frame {
    std::vector<FrameTag> tags;
};

/// The frames of the root movie or of a sprite.
class Timeline {
public:
    std::vector<Frame> frames;
    /// Frame labels (names as written, frame 1-based); lookups ignore letter case.
    std::vector<std::pair<std::string, int>> labels;
    /// The first frame carrying `label` (case-insensitive), or 0.
    int frameOfLabel(const std::string& label) const;
    int frameCount() const { return int(frames.size()); }
    /// Frame count the header declares. A root timeline with fewer complete frames than that
    /// never finishes loading, so Flash holds on its last frame instead of looping.
    int declaredFrames = 0;
    /// Tags after the last ShowFrame: run once when the playhead reaches the end, never a frame.
    Frame trailing;
    /// The tag stream was closed by an End tag.
    bool ended = true;
    /// The frame count scripts see (_totalframes), when the header gives one; -1: frameCount().
    int headerFrames = -1;
    /// True when every declared frame is there and nothing is left unfinished; only such
    /// timelines loop.
    bool complete() const { return frameCount() >= declaredFrames && ended && trailing.tags.empty(); }
};

class SpriteCharacter : public Character {
public:
    using Character::Character;
    Timeline timeline;
    uint16_t declaredFrameCount = 0;
    /// The library of the movie it was imported from (ImportAssets); its ids are that movie's.
    std::weak_ptr<const MovieLibrary> importedFrom;
};

class ButtonCharacter : public Character {
public:
    using Character::Character;
    swf::ButtonDefinition definition;
    std::optional<swf::ColorTransform> legacyColorTransform; ///< DefineButtonCxform
    std::span<const uint8_t> soundBody;                      ///< DefineButtonSound, kept for later
};

class TextCharacter : public Character {
public:
    using Character::Character;
    swf::TextDefinition definition;
};

class EditTextCharacter : public Character {
public:
    using Character::Character;
    swf::EditTextDefinition definition;
};

class FontCharacter : public Character {
public:
    using Character::Character;
    swf::FontDefinition definition;
};

} // namespace zv::engine
