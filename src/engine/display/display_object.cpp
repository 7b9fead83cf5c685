// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "display/display_object.h"

#include "display/button_object.h"
#include "display/edit_text_object.h"
#include "display/movie_clip.h"
#include "display/player_state.h"
#include "display/video_object.h"
#include "stub.h"

namespace zv::engine {

void DisplayObject::applyPlace(const swf::PlaceObject& place)
{
    if (place.matrix && !transformedByScript)
        matrix = *place.matrix;
    if (place.colorTransform && !transformedByScript)
        colorTransform = *place.colorTransform;
    if (place.ratio)
        ratio = *place.ratio;
    if (place.name)
        name = *place.name;
    if (place.clipDepth)
        clipDepth = *place.clipDepth;
    if (place.filters)
        filters = *place.filters;
    if (place.blendMode)
        blendMode = *place.blendMode;
    if (place.cacheAsBitmap)
        cacheAsBitmap = *place.cacheAsBitmap;
    if (place.visible)
        visible = *place.visible;
    if (place.backgroundColor)
        opaqueBackground = *place.backgroundColor;
}

MovieClip* DisplayObject::parentClip() const
{
    DisplayObject* p = parent();
    return p && p->kind() == DisplayKind::MovieClip ? static_cast<MovieClip*>(p) : nullptr;
}

swf::Matrix DisplayObject::worldMatrix() const
{
    swf::Matrix m = matrix;
    for (const DisplayObject* p = parent(); p; p = p->parent())
        m = p->matrix * m;
    return m;
}

swf::ColorTransform DisplayObject::worldColorTransform() const
{
    swf::ColorTransform t = colorTransform;
    for (const DisplayObject* p = parent(); p; p = p->parent())
        t = p->colorTransform * t;
    return t;
}

std::string DisplayObject::path() const
{
    DisplayObject* p = parent();
    if (!p)
        return "_level" + std::to_string(level);
    return p->path() + "." + name;
}

std::shared_ptr<DisplayObject> instantiate(const Character* character, PlayerState& state,
                                           std::shared_ptr<const MovieLibrary> library)
{
    if (!character)
        return nullptr;
    switch (character->kind()) {
    case CharacterKind::Shape:
    case CharacterKind::MorphShape:
    case CharacterKind::Bitmap:
    case CharacterKind::Text:
        return std::make_shared<GraphicObject>(character);
    case CharacterKind::EditText:
        return std::make_shared<EditTextObject>(static_cast<const EditTextCharacter*>(character),
                                                library ? library.get() : state.library.get());
    case CharacterKind::Button: {
        auto button = std::make_shared<ButtonObject>(static_cast<const ButtonCharacter*>(character));
        button->buildState(state);
        return button;
    }
    case CharacterKind::Sprite: {
        auto* sprite = static_cast<const SpriteCharacter*>(character);
        auto imported = sprite->importedFrom.lock();
        auto lib = imported ? std::shared_ptr<const MovieLibrary>(imported) : (library ? library : state.library);
        return std::make_shared<MovieClip>(character, lib, &sprite->timeline);
    }
    case CharacterKind::Video:
        return std::make_shared<VideoObject>(static_cast<const VideoCharacter*>(character));
    default:
        return nullptr;
    }
}

} // namespace zv::engine
