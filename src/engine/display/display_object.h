// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "display/character.h"
#include "swf/place_object.h"
#include "swf/types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zv::engine {

class MovieClip;
class MovieLibrary;
class PlayerState;

/// Kinds of object on the display list.
enum class DisplayKind {
    Graphic,   ///< shape, morph shape, static text or bitmap: drawn by the renderer, no children
    MovieClip, ///< sprite or the root timeline
    Button,
    EditText,
};

/// Timeline depths 1..16383 belong to the timeline; scripts place objects from 16384 up
/// (ActionScript depth 0); depths below are the timeline's, seen by scripts as negative.
constexpr int SCRIPT_DEPTH_OFFSET = 16384;

/// Anything the interpreter wants to hang on a display object (its ActionScript object).
class ScriptData {
public:
    virtual ~ScriptData() = default;
};

/// An instance on a display list.
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject(DisplayKind kind, const Character* character) : m_kind(kind), m_character(character) {}
    virtual ~DisplayObject() = default;

    DisplayKind kind() const { return m_kind; }
    /// The defining character (null for clips made by createEmptyMovieClip and for the root).
    const Character* character() const { return m_character; }
    uint16_t characterId() const { return m_character ? m_character->id() : 0; }
    /// Buttons of SWF 5 movies are no script objects: names find the clip holding them and
    /// their children see that clip as their parent.
    bool isScriptlessButton() const
    {
        return m_kind == DisplayKind::Button && m_character && m_character->swfVersion > 0 && m_character->swfVersion < 6;
    }
    /// The clip (or button) whose display list holds this object (null for the root or once removed).
    /// Held weakly: a script may keep a child alive after its parent is gone, and then the
    /// child has no parent rather than a dangling one.
    DisplayObject* parent() const { return m_parent.lock().get(); }
    /// parent() when it is a movie clip, else null.
    MovieClip* parentClip() const;
    /// The parent must already be owned by a shared_ptr (or be null).
    void setParent(DisplayObject* parent) { m_parent = parent ? parent->weak_from_this() : std::weak_ptr<DisplayObject>(); }

    /// Applies the fields a PlaceObject carries (those present).
    void applyPlace(const swf::PlaceObject& place);
    /// Matrix from this object's space to the stage, in twips.
    swf::Matrix worldMatrix() const;
    /// Colour transform including all parents'.
    swf::ColorTransform worldColorTransform() const;
    /// Target path as ActionScript shows it ("_level0.clip.inner").
    std::string path() const;

    int depth = 0;
    std::string name;
    /// The level number of a movie's root clip (_levelN); 0 for everything else.
    int level = 0;
    swf::Matrix matrix;
    swf::ColorTransform colorTransform;
    uint16_t ratio = 0;
    /// Masks the objects above it up to and including this depth (0: not a mask).
    int clipDepth = 0;
    swf::BlendMode blendMode = swf::BlendMode::Normal;
    std::vector<swf::Filter> filters;
    bool cacheAsBitmap = false;
    bool visible = true;
    /// scrollRect (twips, in the object's own space): only this part of the object shows,
    /// with the rectangle's corner moved to the object's origin.
    std::optional<swf::Rect> scrollRect;
    /// opaqueBackground: the object's bounds are filled with this colour beneath it.
    std::optional<swf::Rgba> opaqueBackground;
    /// Placed by attachMovie/createEmptyMovieClip/duplicateMovieClip rather than by the timeline.
    bool placedByScript = false;
    /// A script changed the transform: timeline moves no longer touch it (Flash behaviour).
    bool transformedByScript = false;
    /// _xscale and _yscale (as factors, signed) and _rotation (degrees) once a script set one
    /// of them: Flash keeps them beside the matrix instead of reading them back from it.
    struct ScaleRotation {
        double xScale = 1, yScale = 1, rotation = 0;
    };
    std::optional<ScaleRotation> scriptScale;
    /// Frame whose PlaceObject created this object (timeline objects), for goto rebuilds.
    int placeFrame = 0;
    /// Clip actions of the PlaceObject that created it, and the union of their events.
    std::vector<swf::ClipAction> clipActions;
    uint32_t clipEventMask = 0;
    /// Set once the object has left the display list.
    bool removed = false;
    /// Taken off the timeline but waiting for its unload event, parked at a negative depth.
    bool unloading = false;
    /// Another object that masks this one (setMask), held weakly.
    std::weak_ptr<DisplayObject> scriptMask;
    /// Masks set by setMask are not drawn themselves.
    bool isScriptMask = false;
    /// The object this one masks through setMask; a mask serves one object at a time.
    std::weak_ptr<DisplayObject> scriptMaskOf;
    /// The interpreter's slot.
    std::shared_ptr<ScriptData> scriptData;

private:
    DisplayKind m_kind;
    const Character* m_character;
    std::weak_ptr<DisplayObject> m_parent;
};

/// A display list: children by depth, bottom first. Two objects can share a depth (a timeline
/// placement on a taken depth goes in below the one there); the first of a depth is the one
/// found by it.
using DisplayList = std::multimap<int, std::shared_ptr<DisplayObject>>;

/// Shapes, morph shapes, static text and bitmaps.
class GraphicObject : public DisplayObject {
public:
    explicit GraphicObject(const Character* character) : DisplayObject(DisplayKind::Graphic, character) {}
};

/// Makes the display object for a character (null for fonts, sounds and other non-visual ones).
/// Sprites play from `library` when given (a loaded movie's), else from the player's.
std::shared_ptr<DisplayObject> instantiate(const Character* character, PlayerState& state,
                                           std::shared_ptr<const MovieLibrary> library = nullptr);

} // namespace zv::engine
