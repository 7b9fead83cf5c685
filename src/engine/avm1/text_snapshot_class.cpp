// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// TextSnapshot: the characters of a clip's static text, read through the fonts' code tables, in
// the order of the texts' depths. Character indices count glyphs; line ends are not counted.
#include "avm1/builtins.h"
#include "avm1/script_engine.h"

#include "display/library.h"
#include "display/text_format.h"
#include "display/movie_clip.h"

#include <algorithm>
#include <cmath>

namespace zv::avm1 {

namespace {

class TextSnapshotObject : public Object {
public:
    /// The clip whose static texts are read (null: an empty snapshot).
    Object* clip = nullptr;
    /// Selection flags of the characters, grown on demand.
    std::vector<bool> selected;
};

TextSnapshotObject* snapshotOf(Object* self) { return dynamic_cast<TextSnapshotObject*>(self); }

struct SnapshotChar {
    char16_t code = 0;
    bool startsLine = false;
};

std::vector<SnapshotChar> staticTextOf(const engine::MovieClip& clip)
{
    std::vector<SnapshotChar> out;
    const engine::MovieLibrary& library = clip.library();
    bool firstText = true;
    for (const auto& [depth, child] : clip.children()) {
        const engine::Character* c = child ? child->character() : nullptr;
        if (!c || c->kind() != engine::CharacterKind::Text) continue;
        const auto& text = static_cast<const engine::TextCharacter*>(c)->definition;
        bool firstGlyph = true;
        double lineY = 0;
        for (const swf::TextRecord& r : text.records) {
            const engine::FontCharacter* font = library.font(r.fontId);
            for (const swf::GlyphEntry& g : r.glyphs) {
                SnapshotChar ch;
                ch.code = font && g.index < font->definition.codes.size() ? font->definition.codes[g.index] : 0;
                // A character starts a line when its text or its baseline is new.
                ch.startsLine = (firstGlyph && !firstText) || (!firstGlyph && r.y != lineY);
                firstGlyph = false;
                lineY = r.y;
                out.push_back(ch);
            }
        }
        if (!firstGlyph) firstText = false;
    }
    return out;
}

std::vector<SnapshotChar> charsOf(TextSnapshotObject* s)
{
    auto* so = s ? dynamic_cast<StageObject*>(s->clip) : nullptr;
    engine::MovieClip* clip = so ? so->clip() : nullptr;
    return clip ? staticTextOf(*clip) : std::vector<SnapshotChar>{};
}

std::string textOf(const std::vector<SnapshotChar>& chars, size_t begin, size_t end, bool lineEnds)
{
    std::u16string t;
    for (size_t i = begin; i < end && i < chars.size(); ++i) {
        if (lineEnds && i > begin && chars[i].startsLine) t += u'\n';
        t += chars[i].code;
    }
    return engine::toUtf8(t);
}

// A start index clamped into the text and an end index past it (the span holds one character
// at least).
void clampSpan(Activation& act, const Value& b, const Value& e, size_t count, size_t& begin, size_t& end)
{
    const int32_t start = std::clamp(toInt(act, b), 0, int32_t(count) - 1);
    const int32_t stop = std::clamp(toInt(act, e), start + 1, int32_t(count));
    begin = size_t(start);
    end = size_t(stop);
}

Value getCount(Activation&, Object* self, std::vector<Value>& args)
{
    TextSnapshotObject* s = snapshotOf(self);
    if (!s || !args.empty()) return Value();
    return Value(double(charsOf(s).size()));
}

Value getText(Activation& act, Object* self, std::vector<Value>& args)
{
    TextSnapshotObject* s = snapshotOf(self);
    if (!s || args.size() < 2 || args.size() > 3) return Value();
    std::vector<SnapshotChar> chars = charsOf(s);
    if (chars.empty()) return Value("");
    size_t begin, end;
    clampSpan(act, args[0], args[1], chars.size(), begin, end);
    return Value(textOf(chars, begin, end, args.size() > 2 && toBoolean(act, args[2])));
}

char16_t foldCase(char16_t c) { return c < 0x80 ? char16_t(std::tolower(int(c))) : c; }

Value findText(Activation& act, Object* self, std::vector<Value>& args)
{
    TextSnapshotObject* s = snapshotOf(self);
    if (!s || args.size() != 3) return Value();
    std::vector<SnapshotChar> chars = charsOf(s);
    const int32_t start = toInt(act, args[0]);
    const std::u16string needle = engine::toUtf16(toString(act, args[1]));
    const bool caseSensitive = toBoolean(act, args[2]);
    if (start < 0 || needle.empty() || size_t(start) >= chars.size()) return Value(-1.0);
    for (size_t i = size_t(start); i + needle.size() <= chars.size(); ++i) {
        size_t k = 0;
        for (; k < needle.size(); ++k) {
            char16_t a = chars[i + k].code, b = needle[k];
            if (caseSensitive ? a != b : foldCase(a) != foldCase(b)) break;
        }
        if (k == needle.size()) return Value(double(i));
    }
    return Value(-1.0);
}

Value setSelected(Activation& act, Object* self, std::vector<Value>& args)
{
    TextSnapshotObject* s = snapshotOf(self);
    if (!s || args.size() < 3) return Value();
    const size_t count = charsOf(s).size();
    if (count == 0) return Value();
    size_t begin, end;
    clampSpan(act, args[0], args[1], count, begin, end);
    s->selected.resize(count, false);
    const bool on = toBoolean(act, args[2]);
    for (size_t i = begin; i < end; ++i) s->selected[i] = on;
    return Value();
}

Value getSelected(Activation& act, Object* self, std::vector<Value>& args)
{
    TextSnapshotObject* s = snapshotOf(self);
    if (!s || args.size() < 2) return Value();
    const size_t count = charsOf(s).size();
    if (count == 0) return Value(false);
    size_t begin, end;
    clampSpan(act, args[0], args[1], count, begin, end);
    for (size_t i = begin; i < end && i < s->selected.size(); ++i)
        if (s->selected[i]) return Value(true);
    return Value(false);
}

Value getSelectedText(Activation& act, Object* self, std::vector<Value>& args)
{
    TextSnapshotObject* s = snapshotOf(self);
    if (!s || args.size() > 1) return Value();
    std::vector<SnapshotChar> chars = charsOf(s);
    const bool lineEnds = !args.empty() && toBoolean(act, args[0]);
    std::u16string t;
    bool any = false;
    for (size_t i = 0; i < chars.size() && i < s->selected.size(); ++i) {
        if (!s->selected[i]) continue;
        if (lineEnds && any && chars[i].startsLine) t += u'\n';
        t += chars[i].code;
        any = true;
    }
    return Value(engine::toUtf8(t));
}

Value hitTestTextNearPos(Activation&, Object* self, std::vector<Value>& args)
{
    if (!snapshotOf(self) || args.size() < 2) return Value();
    return Value(-1.0);
}

Value setSelectColor(Activation&, Object*, std::vector<Value>&) { return Value(); }

Value getTextRunInfo(Activation& act, Object* self, std::vector<Value>& args)
{
    TextSnapshotObject* s = snapshotOf(self);
    if (!s || args.size() != 2) return Value();
    return Value(static_cast<Object*>(act.vm.newArray()));
}

// The TextSnapshot prototype as the class has it now.
Object* snapshotProto(Activation& act, Object* ctor)
{
    return ctor ? ctor->get(act, "prototype").object() : nullptr;
}

Value snapshotConstruct(Activation& act, Object*, std::vector<Value>& args)
{
    auto* o = act.vm.make<TextSnapshotObject>();
    o->setProto(snapshotProto(act, act.callee));
    Object* clip = arg(args, 0).object();
    if (clip && clip->kind() == ObjectKind::Clip) o->clip = clip;
    return Value(static_cast<Object*>(o));
}

} // namespace

Value getTextSnapshot(Activation& act, Object* self, std::vector<Value>&)
{
    if (!self || self->kind() != ObjectKind::Clip) return Value();
    auto* o = act.vm.make<TextSnapshotObject>();
    o->setProto(snapshotProto(act, act.vm.global->get(act, "TextSnapshot").object()));
    o->clip = self;
    return Value(static_cast<Object*>(o));
}

void installTextSnapshotClass(Vm& vm)
{
    Object* proto = vm.newObject();
    FunctionObject* ctor = vm.newClass(nullptr, snapshotConstruct, proto);
    // Enumerable, listed newest first. The class is there in SWF 5 but its methods only from
    // SWF 6 (a SWF 5 movie still sees their names when it enumerates).
    vm.defineMethods(proto, {
        {"getCount", getCount, 0}, {"setSelected", setSelected, 0}, {"getSelected", getSelected, 0},
        {"getText", getText, 0}, {"getSelectedText", getSelectedText, 0},
        {"hitTestTextNearPos", hitTestTextNearPos, 0}, {"findText", findText, 0},
        {"setSelectColor", setSelectColor, 0}, {"getTextRunInfo", getTextRunInfo, 0},
    }, Version6);
    vm.global->define("TextSnapshot", Value(static_cast<Object*>(ctor)), DontEnum);
}

} // namespace zv::avm1
