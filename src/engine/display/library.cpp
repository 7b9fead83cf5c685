// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "display/library.h"
#include "display/video_object.h"

#include "stub.h"
#include "swf/reader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "swf/movie.h"

namespace zv::engine {

using swf::TagCode;

namespace {

// Sprites cannot legally contain sprites; hostile files try, and we stop following them here.
constexpr int MAX_NESTING = 4;

bool equalsIgnoreCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(uint8_t(x)) == std::tolower(uint8_t(y));
           });
}

uint16_t idOf(std::span<const uint8_t> body)
{
    return body.size() >= 2 ? uint16_t(body[0] | (body[1] << 8)) : 0;
}

} // namespace

int Timeline::frameOfLabel(const std::string& label) const
{
    for (const auto& [name, frame] : labels)
        if (equalsIgnoreCase(name, label))
            return frame;
    return 0;
}

const Character* MovieLibrary::character(uint16_t id) const
{
    auto it = m_characters.find(id);
    return it == m_characters.end() ? nullptr : it->second.get();
}

const Character* MovieLibrary::placeable(uint16_t id) const
{
    const Character* c = character(id);
    return c && c->definedInFrame <= m_framesReached ? c : nullptr;
}

const Character* MovieLibrary::exported(const std::string& name) const
{
    // A name counts once the frame with its ExportAssets tag has been reached.
    auto reached = [&](const std::string& n) {
        auto f = m_exportFrames.find(n);
        return f == m_exportFrames.end() || f->second <= m_framesReached;
    };
    auto it = m_exports.find(name);
    if (it != m_exports.end() && reached(it->first))
        return placeable(it->second);
    for (const auto& [n, id] : m_exports)
        if (equalsIgnoreCase(n, name) && reached(n))
            return placeable(id);
    return nullptr;
}

const FontCharacter* MovieLibrary::font(uint16_t id) const
{
    const Character* c = character(id);
    return c && c->kind() == CharacterKind::Font ? static_cast<const FontCharacter*>(c) : nullptr;
}

const FontCharacter* MovieLibrary::fontByName(const std::string& name, bool bold, bool italic) const
{
    const FontCharacter* any = nullptr;
    for (const auto& [id, c] : m_characters) {
        if (c->kind() != CharacterKind::Font)
            continue;
        auto* f = static_cast<const FontCharacter*>(c.get());
        if (!equalsIgnoreCase(f->definition.name, name))
            continue;
        if (f->definition.bold == bold && f->definition.italic == italic)
            return f;
        if (!any)
            any = f;
    }
    return any;
}

void MovieLibrary::add(std::shared_ptr<Character> c)
{
    c->swfVersion = m_swfVersion;
    c->definedInFrame = m_readingFrame;
    // Flash keeps the first definition of an id; later ones are ignored.
    m_characters.emplace(c->id(), std::move(c));
}

bool MovieLibrary::define(const swf::Tag& tag, int nesting, const NoticeSink& notice)
{
    auto body = tag.body;
    uint16_t id = idOf(body);
    auto simple = [&](CharacterKind kind) { add(std::make_shared<Character>(kind, id, tag.code, body)); };
    switch (tag.tagCode()) {
    case TagCode::DefineShape:
    case TagCode::DefineShape2:
    case TagCode::DefineShape3:
    case TagCode::DefineShape4:
        simple(CharacterKind::Shape);
        return true;
    case TagCode::DefineMorphShape:
    case TagCode::DefineMorphShape2:
        simple(CharacterKind::MorphShape);
        return true;
    case TagCode::DefineBits:
    case TagCode::DefineBitsJpeg2:
    case TagCode::DefineBitsJpeg3:
    case TagCode::DefineBitsJpeg4:
    case TagCode::DefineBitsLossless:
    case TagCode::DefineBitsLossless2:
        simple(CharacterKind::Bitmap);
        return true;
    case TagCode::JpegTables:
        if (m_jpegTables.empty())
            m_jpegTables = body;
        return true;
    case TagCode::DefineSound:
        simple(CharacterKind::Sound);
        return true;
    case TagCode::DefineVideoStream:
        add(std::make_shared<VideoCharacter>(id, tag.code, body));
        return true;
    case TagCode::DefineBinaryData:
        simple(CharacterKind::BinaryData);
        return true;
    case TagCode::DefineSprite: {
        if (nesting >= MAX_NESTING)
            return true;
        auto s = std::make_shared<SpriteCharacter>(CharacterKind::Sprite, id, tag.code, body);
        swf::Reader r(body);
        r.u16();
        s->declaredFrameCount = r.u16();
        readTimeline(r.rest(), s->timeline, nesting + 1, notice);
        // The playhead moves over the frames the sprite really has; scripts see the count its
        // header declares.
        s->timeline.declaredFrames = 0;
        s->timeline.headerFrames = s->declaredFrameCount;
        add(std::move(s));
        return true;
    }
    case TagCode::DefineButton:
    case TagCode::DefineButton2: {
        auto b = std::make_shared<ButtonCharacter>(CharacterKind::Button, id, tag.code, body);
        b->definition = swf::readButton(tag.tagCode() == TagCode::DefineButton ? 1 : 2, body);
        add(std::move(b));
        return true;
    }
    case TagCode::DefineButtonCxform: {
        auto it = m_characters.find(id);
        if (it != m_characters.end() && it->second->kind() == CharacterKind::Button) {
            swf::Reader r(body);
            r.u16();
            static_cast<ButtonCharacter*>(it->second.get())->legacyColorTransform = swf::readCxform(r);
        }
        return true;
    }
    case TagCode::DefineButtonSound: {
        auto it = m_characters.find(id);
        if (it != m_characters.end() && it->second->kind() == CharacterKind::Button)
            static_cast<ButtonCharacter*>(it->second.get())->soundBody = body;
        return true;
    }
    case TagCode::DefineText:
    case TagCode::DefineText2: {
        auto t = std::make_shared<TextCharacter>(CharacterKind::Text, id, tag.code, body);
        t->definition = swf::readText(tag.tagCode() == TagCode::DefineText ? 1 : 2, body);
        add(std::move(t));
        return true;
    }
    case TagCode::DefineEditText: {
        auto e = std::make_shared<EditTextCharacter>(CharacterKind::EditText, id, tag.code, body);
        e->definition = swf::readEditText(body);
        add(std::move(e));
        return true;
    }
    case TagCode::DefineFont:
    case TagCode::DefineFont2:
    case TagCode::DefineFont3: {
        int version = tag.tagCode() == TagCode::DefineFont ? 1 : tag.tagCode() == TagCode::DefineFont2 ? 2 : 3;
        auto f = std::make_shared<FontCharacter>(CharacterKind::Font, id, tag.code, body);
        f->definition = swf::readFont(version, body);
        add(std::move(f));
        return true;
    }
    case TagCode::DefineFontInfo:
    case TagCode::DefineFontInfo2:
    case TagCode::DefineFontAlignZones: {
        auto it = m_characters.find(id);
        if (it == m_characters.end() || it->second->kind() != CharacterKind::Font)
            return true;
        auto& def = static_cast<FontCharacter*>(it->second.get())->definition;
        if (tag.tagCode() == TagCode::DefineFontAlignZones)
            swf::applyAlignZones(def, body);
        else
            swf::applyFontInfo(def, tag.tagCode() == TagCode::DefineFontInfo ? 1 : 2, body);
        return true;
    }
    case TagCode::DefineFontName:
    case TagCode::CsmTextSettings:
    case TagCode::DefineScalingGrid:
        return true;
    case TagCode::DefineFont4:
        ENGINE_STUB("DefineFont4");
        return true;
    case TagCode::ExportAssets:
        for (auto& [cid, name] : swf::readExportAssets(body))
            if (m_exports.emplace(name, cid).second)
                m_exportFrames.emplace(name, m_readingFrame);
        return true;
    case TagCode::ImportAssets:
    case TagCode::ImportAssets2:
        importAssets(tag, nesting, notice);
        return true;
    case TagCode::FileAttributes:
        fileAttributes = swf::readFileAttributes(body);
        if (fileAttributes->actionScript3 && notice)
            notice("ActionScript 3 scripts do not run");
        return true;
    case TagCode::SetBackgroundColor:
        if (!backgroundColor) {
            swf::Reader r(body);
            backgroundColor = swf::readRgb(r);
        }
        return true;
    case TagCode::Protect:
    case TagCode::EnableDebugger:
    case TagCode::EnableDebugger2:
    case TagCode::Metadata:
    case TagCode::ProductInfo:
    case TagCode::DebugId:
    case TagCode::ScriptLimits:
    case TagCode::EnableTelemetry:
    case TagCode::SymbolClass:
    case TagCode::DoAbc:
    case TagCode::DoAbc1:
    case TagCode::DefineSceneAndFrameLabelData:
        return true;
    default:
        return false;
    }
}

void MovieLibrary::importAssets(const swf::Tag& tag, int nesting, const NoticeSink& notice)
{
    // The other movie is a local file named relative to the working folder.
    swf::Reader r(tag.body);
    std::string url = r.string();
    if (tag.tagCode() == TagCode::ImportAssets2)
        r.skip(2);
    uint16_t count = r.u16();
    std::vector<std::pair<uint16_t, std::string>> wanted;
    for (uint16_t i = 0; i < count && r.ok(); ++i) {
        uint16_t id = r.u16();
        wanted.emplace_back(id, r.string());
    }
    if (!r.ok() || nesting >= MAX_NESTING || url.find("://") != std::string::npos)
        return;
    std::ifstream in(url, std::ios::binary);
    if (!in)
        return;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto movie = swf::readMovie(bytes, &error);
    if (!movie)
        return;
    auto other = std::make_shared<MovieLibrary>();
    other->data = movie->data;
    other->setSwfVersion(movie->header.version);
    auto timeline = std::make_shared<Timeline>();
    other->readTimeline(movie->tags(), *timeline, nesting + 1, notice);
    for (const auto& [id, name] : wanted) {
        uint16_t otherId = 0;
        for (const auto& [n, cid] : other->m_exports)
            if (equalsIgnoreCase(n, name))
                otherId = cid;
        auto it = other->m_characters.find(otherId);
        if (!otherId || it == other->m_characters.end())
            continue;
        if (it->second->kind() == CharacterKind::Sprite)
            static_cast<SpriteCharacter*>(it->second.get())->importedFrom = other;
        m_characters[id] = it->second;
        if (m_exports.emplace(name, id).second)
            m_exportFrames.emplace(name, m_readingFrame);
    }
    m_imports.emplace_back(std::move(other), std::move(timeline));
}

void MovieLibrary::readTimeline(std::span<const uint8_t> tags, Timeline& timeline, int nesting,
                                const NoticeSink& notice)
{
    swf::TagReader reader(tags);
    Frame current;
    while (auto tag = reader.next()) {
        if (nesting == 0)
            m_readingFrame = int(timeline.frames.size()) + 1;
        switch (tag->tagCode()) {
        case TagCode::ShowFrame:
            timeline.frames.push_back(std::move(current));
            current = {};
            break;
        case TagCode::FrameLabel: {
            swf::Reader r(tag->body);
            timeline.labels.emplace_back(r.string(), int(timeline.frames.size()) + 1);
            break;
        }
        case TagCode::PlaceObject:
        case TagCode::PlaceObject2:
        case TagCode::PlaceObject3:
        case TagCode::RemoveObject:
        case TagCode::RemoveObject2:
        case TagCode::DoAction:
        case TagCode::DoInitAction:
        case TagCode::StartSound:
        case TagCode::StartSound2:
        case TagCode::SoundStreamHead:
        case TagCode::SoundStreamHead2:
        case TagCode::SoundStreamBlock:
            current.tags.push_back({tag->code, tag->body});
            break;
        case TagCode::VideoFrame:
            // Frames belong to their stream; a video instance picks the one its ratio names.
            if (auto it = m_characters.find(idOf(tag->body)); it != m_characters.end())
                if (auto* stream = dynamic_cast<VideoCharacter*>(it->second.get()))
                    stream->addFrame(tag->body);
            break;
        case TagCode::SetBackgroundColor:
            // Only the root timeline sets the stage colour.
            if (nesting == 0)
                define(*tag, nesting, notice);
            break;
        default:
            define(*tag, nesting, notice);
            break;
        }
    }
    // Tags after the last ShowFrame form a frame that never completes: it runs once, when the
    // playhead reaches the end. A movie without any complete frame shows what it has.
    if (!current.tags.empty()) {
        if (timeline.frames.empty() && nesting == 0)
            timeline.frames.push_back(std::move(current));
        else
            timeline.trailing = std::move(current);
    }
    timeline.ended = reader.sawEnd();
}

} // namespace zv::engine
