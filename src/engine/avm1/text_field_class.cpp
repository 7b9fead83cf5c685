// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// TextField: the field's properties are getter/setter pairs on TextField.prototype that read
// and write the display object, plus the methods on formatted text and createTextField.
#include "avm1/builtins.h"
#include "avm1/executor.h"
#include "avm1/script_engine.h"
#include "avm1/style_sheet.h"
#include "avm1/text_format_object.h"

#include "display/edit_text_object.h"
#include "display/movie_clip.h"
#include "display/player_state.h"

#include <climits>
#include <cmath>

namespace zv::avm1 {

using engine::EditTextObject;

namespace {

StageObject* stage(Object* self) { return dynamic_cast<StageObject*>(self); }

EditTextObject* fieldOf(Object* self)
{
    auto* s = stage(self);
    engine::DisplayObject* d = s ? s->display() : nullptr;
    return d && d->kind() == engine::DisplayKind::EditText ? static_cast<EditTextObject*>(d) : nullptr;
}

// Writes the field's text to its bound variable, if any.
void pushToVariable(Activation& act, Object* self, EditTextObject& f);
// Shows the bound variable's value (or creates the variable from the text).
void syncVariable(Activation& act, ScriptEngine& e, EditTextObject& f);
void autoSizeField(EditTextObject& f);

uint32_t rgbOf(Activation& act, const Value& v) { return toUint32(toNumber(act, v)) & 0xffffff; }

// Lines of the text as the field lays them out without a font system: wrapped fields count
// characters at the font's average width.
struct Metrics {
    int lines = 1;
    double width = 0, height = 0; ///< pixels
};

Metrics measure(const EditTextObject& f)
{
    Metrics m;
    const std::u16string& t = f.rich.text();
    const engine::TextFormat& fmt = f.rich.formatAt(0, f.newFormat);
    const double size = fmt.size.value_or(12);
    const double avail = f.bounds.width() / 20.0 - 4;
    double lineWidth = 0;
    int lines = 1;
    for (char16_t c : t) {
        if (c == u'\r') {
            m.width = std::max(m.width, lineWidth);
            lineWidth = 0;
            ++lines;
            continue;
        }
        double w = size * (c == u' ' ? 0.28 : 0.55) + fmt.letterSpacing.value_or(0);
        if (f.wordWrap && lineWidth > 0 && lineWidth + w > avail) {
            m.width = std::max(m.width, lineWidth);
            lineWidth = 0;
            ++lines;
        }
        lineWidth += w;
    }
    m.width = t.empty() ? 0 : std::max(m.width, lineWidth);
    m.lines = lines;
    const double lineHeight = std::round(size * 1.15) + fmt.leading.value_or(0);
    m.height = t.empty() ? 0 : lines * lineHeight - fmt.leading.value_or(0);
    return m;
}

int visibleLines(const EditTextObject& f)
{
    const engine::TextFormat& fmt = f.rich.formatAt(0, f.newFormat);
    const double lineHeight = std::round(fmt.size.value_or(12) * 1.15) + fmt.leading.value_or(0);
    return std::max(1, int((f.bounds.height() / 20.0 - 4 + fmt.leading.value_or(0)) / std::max(1.0, lineHeight)));
}

int maxScroll(const EditTextObject& f) { return std::max(1, measure(f).lines - visibleLines(f) + 1); }

// Grows or moves the box around the text when autoSize is on.
void autoSizeField(EditTextObject& f)
{
    if (f.autoSize == EditTextObject::AutoSize::None) return;
    Metrics m = measure(f);
    const double w = std::round((m.width + 4) * 20), h = std::round((m.height + 4) * 20);
    if (!f.wordWrap) {
        const double old = f.bounds.width();
        switch (f.autoSize) {
        case EditTextObject::AutoSize::Left: f.bounds.xMax = int32_t(f.bounds.xMin + w); break;
        case EditTextObject::AutoSize::Right: f.bounds.xMin = int32_t(f.bounds.xMax - w); break;
        case EditTextObject::AutoSize::Center:
            f.bounds.xMin = int32_t(f.bounds.xMin + (old - w) / 2);
            f.bounds.xMax = int32_t(f.bounds.xMin + w);
            break;
        default: break;
        }
    }
    f.bounds.yMax = int32_t(f.bounds.yMin + h);
}

void changed(Activation& act, Object* self, EditTextObject& f)
{
    autoSizeField(f);
    f.touch();
    pushToVariable(act, self, f);
}

struct Prop {
    const char* name;
    NativeFn get;
    NativeFn set;
    uint16_t flags;
};

#define FIELD_GET(expr)                                                                           \
    [](Activation & act, Object * self, std::vector<Value>&) -> Value {                           \
        (void)act;                                                                                \
        EditTextObject* f = fieldOf(self);                                                        \
        if (!f) return Value();                                                                   \
        return expr;                                                                              \
    }
#define FIELD_SET(stmt)                                                                           \
    [](Activation & act, Object * self, std::vector<Value>& args) -> Value {                      \
        (void)act;                                                                                \
        EditTextObject* f = fieldOf(self);                                                        \
        if (!f) return Value();                                                                   \
        const Value& v = arg(args, 0);                                                            \
        (void)v;                                                                                  \
        stmt;                                                                                     \
        f->touch();                                                                               \
        return Value();                                                                           \
    }
#define BOOL_PROP(name, member)                                                                   \
    {                                                                                             \
        name, FIELD_GET(Value(f->member)), FIELD_SET(f->member = toBoolean(act, v)), 0            \
    }

Value readOnly(Activation&, Object*, std::vector<Value>&) { return Value(); }

Object* styleSheetOf(Object* self)
{
    auto* s = stage(self);
    return s ? s->styleSheet : nullptr;
}

// A sheet's styles as its transform method made them, kept in its _styles object; an object
// without them styles nothing.
engine::HtmlStyles stylesOf(Activation& act, Object* sheet)
{
    engine::HtmlStyles out;
    Object* styles = sheet ? sheet->get(act, "_styles").object() : nullptr;
    if (!styles) return out;
    for (const std::string& name : styles->keys(act)) {
        auto* tf = dynamic_cast<TextFormatObject*>(styles->get(act, name).object());
        if (!tf) continue;
        using D = engine::HtmlStyles::Display;
        out.add(name, {tf->format, tf->display == "none" ? D::None : tf->display == "inline" ? D::Inline : D::Block});
    }
    return out;
}

// Sets the field's whole text, as HTML or plain text; with a style sheet any text is HTML.
void assignText(Activation& act, Object* self, EditTextObject& f, const std::string& s, bool asHtml)
{
    if (Object* sheet = styleSheetOf(self)) {
        engine::HtmlStyles styles = stylesOf(act, sheet);
        f.setHtmlText(s, &styles);
    } else if (asHtml) {
        f.setHtmlText(s);
    } else {
        f.setPlainText(s);
    }
}

Value getStyleSheet(Activation&, Object* self, std::vector<Value>&)
{
    Object* sheet = fieldOf(self) ? styleSheetOf(self) : nullptr;
    return sheet ? Value(sheet) : Value();
}

// Anything but a script object (a clip or field is none) takes the sheet away; the text
// keeps the look it has. A new sheet restyles the HTML the text came from.
Value setStyleSheet(Activation& act, Object* self, std::vector<Value>& args)
{
    EditTextObject* f = fieldOf(self);
    if (!f) return Value();
    Object* sheet = arg(args, 0).object();
    if (dynamic_cast<StageObject*>(sheet)) sheet = nullptr;
    stage(self)->styleSheet = sheet;
    if (sheet && f->htmlSource) {
        const std::string source = *f->htmlSource;
        engine::HtmlStyles styles = stylesOf(act, sheet);
        f->setHtmlText(source, &styles);
        autoSizeField(*f);
    }
    f->touch();
    return Value();
}

Value getText(Activation& act, Object* self, std::vector<Value>&)
{
    EditTextObject* f = fieldOf(self);
    if (!f) return Value();
    syncVariable(act, stage(self)->engine(), *f);
    return Value(f->plainText());
}

Value setText(Activation& act, Object* self, std::vector<Value>& args)
{
    EditTextObject* f = fieldOf(self);
    if (!f) return Value();
    assignText(act, self, *f, toString(act, arg(args, 0)), false);
    changed(act, self, *f);
    return Value();
}

Value getHtmlText(Activation& act, Object* self, std::vector<Value>&)
{
    EditTextObject* f = fieldOf(self);
    if (!f) return Value();
    syncVariable(act, stage(self)->engine(), *f);
    // With a style sheet the field reports the HTML it was given, as given.
    if (styleSheetOf(self)) return Value(f->htmlSource ? *f->htmlSource : f->htmlText());
    return Value(f->html ? f->htmlText() : f->plainText());
}

Value setHtmlText(Activation& act, Object* self, std::vector<Value>& args)
{
    EditTextObject* f = fieldOf(self);
    if (!f) return Value();
    assignText(act, self, *f, toString(act, arg(args, 0)), f->html);
    changed(act, self, *f);
    return Value();
}

Value getType(Activation&, Object* self, std::vector<Value>&)
{
    EditTextObject* f = fieldOf(self);
    if (!f) return Value();
    return Value(f->editable ? "input" : "dynamic");
}

Value setType(Activation& act, Object* self, std::vector<Value>& args)
{
    EditTextObject* f = fieldOf(self);
    if (!f) return Value();
    std::string t = asciiLower(toString(act, arg(args, 0)));
    if (t == "input") f->editable = true;
    else if (t == "dynamic") f->editable = false;
    return Value();
}

Value getAutoSize(Activation&, Object* self, std::vector<Value>&)
{
    EditTextObject* f = fieldOf(self);
    if (!f) return Value();
    switch (f->autoSize) {
    case EditTextObject::AutoSize::Left: return Value("left");
    case EditTextObject::AutoSize::Center: return Value("center");
    case EditTextObject::AutoSize::Right: return Value("right");
    default: return Value("none");
    }
}

Value setAutoSize(Activation& act, Object* self, std::vector<Value>& args)
{
    EditTextObject* f = fieldOf(self);
    if (!f) return Value();
    const Value& v = arg(args, 0);
    using A = EditTextObject::AutoSize;
    if (v.isBool()) {
        f->autoSize = v.b ? A::Left : A::None;
    } else {
        std::string s = asciiLower(toString(act, v));
        f->autoSize = s == "left" ? A::Left : s == "center" ? A::Center : s == "right" ? A::Right : A::None;
    }
    autoSizeField(*f);
    f->touch();
    return Value();
}

Value getVariable(Activation&, Object* self, std::vector<Value>&)
{
    EditTextObject* f = fieldOf(self);
    if (!f) return Value();
    return f->variable.empty() ? Value::null() : Value(f->variable);
}

Value setVariable(Activation& act, Object* self, std::vector<Value>& args)
{
    EditTextObject* f = fieldOf(self);
    if (!f) return Value();
    const Value& v = arg(args, 0);
    f->variable = v.isNullish() ? std::string() : toString(act, v);
    f->boundText.reset();
    syncVariable(act, stage(self)->engine(), *f);
    return Value();
}

Value getMaxChars(Activation&, Object* self, std::vector<Value>&)
{
    EditTextObject* f = fieldOf(self);
    if (!f) return Value();
    return f->maxChars > 0 ? Value(double(f->maxChars)) : Value::null();
}

Value setMaxChars(Activation& act, Object* self, std::vector<Value>& args)
{
    EditTextObject* f = fieldOf(self);
    if (!f) return Value();
    const Value& v = arg(args, 0);
    f->maxChars = v.isNullish() ? 0 : std::max(0, toInt(act, v));
    return Value();
}

Value getRestrict(Activation&, Object* self, std::vector<Value>&)
{
    EditTextObject* f = fieldOf(self);
    if (!f) return Value();
    return f->restrict ? Value(*f->restrict) : Value::null();
}

Value setRestrict(Activation& act, Object* self, std::vector<Value>& args)
{
    EditTextObject* f = fieldOf(self);
    if (!f) return Value();
    const Value& v = arg(args, 0);
    if (v.isNullish())
        f->restrict.reset();
    else
        f->restrict = toString(act, v);
    return Value();
}

Value getTabIndex(Activation&, Object* self, std::vector<Value>&)
{
    EditTextObject* f = fieldOf(self);
    if (!f || f->tabIndex < 0) return Value();
    return Value(double(f->tabIndex));
}

Value setTabIndex(Activation& act, Object* self, std::vector<Value>& args)
{
    EditTextObject* f = fieldOf(self);
    if (!f) return Value();
    const Value& v = arg(args, 0);
    f->tabIndex = v.isNullish() ? -1 : std::max(0, toInt(act, v));
    return Value();
}

Value getTextColor(Activation&, Object* self, std::vector<Value>&)
{
    EditTextObject* f = fieldOf(self);
    if (!f) return Value();
    return Value(double(f->rich.formatAt(0, f->newFormat).color.value_or(0)));
}

Value setTextColor(Activation& act, Object* self, std::vector<Value>& args)
{
    EditTextObject* f = fieldOf(self);
    if (!f) return Value();
    engine::TextFormat c;
    c.color = rgbOf(act, arg(args, 0));
    f->newFormat.mergeFrom(c);
    f->rich.applyFormat(0, f->rich.length(), c);
    f->touch();
    return Value();
}

Value setScroll(Activation& act, Object* self, std::vector<Value>& args)
{
    EditTextObject* f = fieldOf(self);
    if (!f) return Value();
    f->scroll = std::clamp(toInt(act, arg(args, 0)), 1, maxScroll(*f));
    f->touch();
    return Value();
}

Value setHscroll(Activation& act, Object* self, std::vector<Value>& args)
{
    EditTextObject* f = fieldOf(self);
    if (!f) return Value();
    int maxH = std::max(0, int(measure(*f).width + 4 - f->bounds.width() / 20.0));
    f->hscroll = std::clamp(toInt(act, arg(args, 0)), 0, maxH);
    f->touch();
    return Value();
}

// Index arguments of getTextFormat/setTextFormat: (), (index), (begin, end).
void range(Activation& act, const EditTextObject& f, const std::vector<Value>& args, size_t count, size_t& begin,
           size_t& end)
{
    const size_t len = f.rich.length();
    begin = 0;
    end = len;
    auto index = [&](const Value& v) -> size_t {
        int32_t i = toInt(act, v);
        return i < 0 ? 0 : std::min<size_t>(size_t(i), len);
    };
    if (count >= 1) {
        begin = index(args[0]);
        end = count >= 2 ? index(args[1]) : begin + 1;
    }
}

Value getTextFormat(Activation& act, Object* self, std::vector<Value>& args)
{
    EditTextObject* f = fieldOf(self);
    if (!f) return Value();
    size_t begin, end;
    range(act, *f, args, std::min<size_t>(args.size(), 2), begin, end);
    // An empty span (or an empty field) has no format: every member reads null.
    if (begin >= end) return Value(newTextFormat(act, engine::TextFormat{}));
    return Value(newTextFormat(act, f->rich.formatOf(begin, end, f->newFormat)));
}

Value setTextFormat(Activation& act, Object* self, std::vector<Value>& args)
{
    EditTextObject* f = fieldOf(self);
    if (!f || args.empty()) return Value();
    const engine::TextFormat* fmt = textFormatOf(args.back());
    if (!fmt) return Value();
    size_t begin, end;
    range(act, *f, args, std::min<size_t>(args.size() - 1, 2), begin, end);
    f->rich.applyFormat(begin, end, *fmt);
    autoSizeField(*f);
    f->touch();
    return Value();
}

Value getNewTextFormat(Activation& act, Object* self, std::vector<Value>&)
{
    EditTextObject* f = fieldOf(self);
    if (!f) return Value();
    return Value(newTextFormat(act, f->newFormat));
}

Value setNewTextFormat(Activation&, Object* self, std::vector<Value>& args)
{
    EditTextObject* f = fieldOf(self);
    const engine::TextFormat* fmt = textFormatOf(arg(args, 0));
    if (f && fmt) f->newFormat.mergeFrom(*fmt);
    return Value();
}

Value replaceText(Activation& act, Object* self, std::vector<Value>& args)
{
    EditTextObject* f = fieldOf(self);
    if (!f || args.size() < 3) return Value();
    int32_t b = toInt(act, args[0]), e = toInt(act, args[1]);
    if (b < 0 || e < b) return Value();
    const size_t len = f->rich.length();
    size_t begin = std::min<size_t>(size_t(b), len), end = std::min<size_t>(size_t(e), len);
    engine::TextFormat fmt = f->rich.formatAt(begin > 0 ? begin - 1 : 0, f->newFormat);
    f->rich.replace(begin, end, engine::toUtf16(toString(act, args[2])), fmt);
    f->htmlSource.reset();
    changed(act, self, *f);
    return Value();
}

Value replaceSel(Activation& act, Object* self, std::vector<Value>& args)
{
    EditTextObject* f = fieldOf(self);
    if (!f || args.empty()) return Value();
    // The selection (kept while the field has no focus) is replaced; the caret goes after the text.
    const int len = int(f->rich.length());
    const int b = std::clamp(std::min(f->selectionBegin, f->selectionEnd), 0, len);
    const int e = std::clamp(std::max(f->selectionBegin, f->selectionEnd), 0, len);
    std::u16string text = engine::toUtf16(toString(act, args[0]));
    f->rich.replace(size_t(b), size_t(e), text, f->rich.formatAt(size_t(b), f->newFormat));
    f->selectionBegin = f->selectionEnd = b + int(text.size());
    f->htmlSource.reset();
    changed(act, self, *f);
    return Value();
}

Value getDepth(Activation&, Object* self, std::vector<Value>&)
{
    auto* s = stage(self);
    engine::DisplayObject* d = s ? s->display() : nullptr;
    if (!d) return Value();
    return Value(double(toScriptDepth(d->depth)));
}

Value removeTextField(Activation&, Object* self, std::vector<Value>&)
{
    auto* s = stage(self);
    engine::DisplayObject* d = s ? s->display() : nullptr;
    if (d && d->parentClip() && d->depth >= engine::SCRIPT_DEPTH_OFFSET)
        d->parentClip()->removeChild(d->depth, s->engine().state());
    return Value();
}

} // namespace

Value createTextField(Activation& act, Object* self, std::vector<Value>& args)
{
    auto* s = stage(self);
    engine::MovieClip* c = s ? s->clip() : nullptr;
    if (!c || args.size() < 6) return Value();
    ScriptEngine& e = s->engine();
    auto twips = [&](const Value& v) {
        double n = toNumber(act, v);
        return std::isfinite(n) ? int32_t(std::clamp(std::trunc(n) * 20, -1e9, 1e9)) : 0;
    };
    swf::Rect bounds{0, twips(args[4]), 0, twips(args[5])};
    auto field = std::make_shared<EditTextObject>(bounds);
    field->name = toString(act, args[0]);
    field->depth = toEngineDepth(toInt(act, args[1]));
    field->matrix.tx = twips(args[2]);
    field->matrix.ty = twips(args[3]);
    field->placedByScript = true;
    c->addChild(field, e.state());
    Object* o = e.objectFor(*field);
    return act.swfVersion >= 8 ? Value(o) : Value();
}

namespace {

Value getTextWidth(Activation&, Object* self, std::vector<Value>&)
{
    EditTextObject* f = fieldOf(self);
    return f ? Value(std::round(measure(*f).width)) : Value();
}

Value getTextHeight(Activation&, Object* self, std::vector<Value>&)
{
    EditTextObject* f = fieldOf(self);
    return f ? Value(std::round(measure(*f).height)) : Value();
}

// The object and name a field's variable path refers to, seen from the field's parent.
Object* variableOwner(Activation& act, ScriptEngine& e, EditTextObject& f, std::string& name)
{
    engine::MovieClip* parent = f.parentClip();
    if (f.variable.empty() || !parent) return nullptr;
    Object* owner = e.objectFor(*parent);
    name = f.variable;
    size_t cut = name.find_last_of(".:");
    if (cut != std::string::npos) {
        std::string path = name.substr(0, cut);
        name = name.substr(cut + 1);
        owner = path.empty() ? owner : resolveTargetPath(act, owner, path);
    }
    return owner;
}

void pushToVariable(Activation& act, Object* self, EditTextObject& f)
{
    std::string name;
    Object* owner = variableOwner(act, stage(self)->engine(), f, name);
    if (!owner) return;
    owner->set(act, name, Value(f.plainText()));
    f.boundText = f.plainText();
}

// The field's script object when it has one (only one can hold a style sheet).
Object* scriptObjectOf(ScriptEngine& e, EditTextObject& f) { return f.scriptData ? e.objectFor(f) : nullptr; }

// Shows the bound variable's value; a variable that does not exist yet takes the field's text.
void syncVariable(Activation& act, ScriptEngine& e, EditTextObject& f)
{
    std::string name;
    Object* owner = variableOwner(act, e, f, name);
    if (!owner) return;
    if (!owner->has(act, name)) {
        // The field starts over from its tag's text, which the new variable takes (none: no variable).
        const std::string& initial = f.definition().initialText;
        if (initial.empty() && f.rich.length() == 0) return;
        if (!initial.empty()) {
            assignText(act, scriptObjectOf(e, f), f, initial, f.html);
            autoSizeField(f);
        }
        f.boundText = f.plainText();
        owner->set(act, name, Value(*f.boundText));
        return;
    }
    Value v = owner->get(act, name);
    std::string s = v.isUndefined() ? std::string() : toString(act, v);
    if (f.boundText && *f.boundText == s) return;
    f.boundText = s;
    assignText(act, scriptObjectOf(e, f), f, s, f.html);
    autoSizeField(f);
}

void syncTree(Activation& act, ScriptEngine& e, engine::DisplayObject& d, int depth)
{
    if (depth > 64) return;
    if (d.kind() == engine::DisplayKind::EditText) {
        auto& f = static_cast<EditTextObject&>(d);
        if (!f.variable.empty()) syncVariable(act, e, f);
        return;
    }
    if (d.kind() != engine::DisplayKind::MovieClip) return;
    // Copy: a script reached through a getter may change the list.
    std::vector<std::shared_ptr<engine::DisplayObject>> kids;
    for (const auto& [k, child] : static_cast<engine::MovieClip&>(d).children())
        kids.push_back(child);
    for (const auto& child : kids)
        syncTree(act, e, *child, depth + 1);
}

} // namespace

void syncBoundTextFields(ScriptEngine& e)
{
    engine::MovieClip* root = e.state().root.get();
    if (!root) return;
    Activation act(e.vm(), e.vm().rootSwfVersion);
    act.scope = e.vm().globalScope;
    act.baseClip = act.target = act.thisObj = e.objectFor(*root);
    syncTree(act, e, *root, 0);
}

void initTextFieldObject(Vm& vm, Object* field)
{
    Object* m = vm.broadcasterMethods;
    for (const char* name : {"broadcastMessage", "addListener", "removeListener"}) {
        Property* p = m->props().find(name, true);
        if (p) field->define(name, p->value, DontEnum);
    }
    field->define("_listeners", Value(static_cast<Object*>(vm.newArray({Value(field)}))), DontEnum);
}

void installTextClasses(Vm& vm)
{
    Object* proto = vm.newObject();
    vm.textFieldProto = proto;
    FunctionObject* textField = vm.newClass(nullptr, nullptr, proto);
    vm.global->define("TextField", Value(static_cast<Object*>(textField)), DontEnum | Version6);
    installStyleSheetClass(vm, textField);
    installTextFormatClass(vm);
    installSelectionClass(vm);
    installTextSnapshotClass(vm);
}

void installTextFieldMembers(Vm& vm)
{
    // Added in reverse so that enumeration, newest first, lists them in the player's order.
    static const Prop props[] = {
        {"gridFitType", FIELD_GET(Value("none")), FIELD_SET((void)0), Version8},
        {"antiAliasType", FIELD_GET(Value("normal")), FIELD_SET((void)0), Version8},
        {"thickness", FIELD_GET(Value(0.0)), FIELD_SET((void)0), Version8},
        {"sharpness", FIELD_GET(Value(0.0)), FIELD_SET((void)0), Version8},
        {"filters", FIELD_GET(Value(static_cast<Object*>(act.vm.newArray()))), FIELD_SET((void)0), Version8},
        {"scroll", FIELD_GET(Value(double(f->scroll))), setScroll, 0},
        {"maxscroll", FIELD_GET(Value(double(maxScroll(*f)))), readOnly, 0},
        {"borderColor", FIELD_GET(Value(double(f->borderColor))), FIELD_SET(f->borderColor = rgbOf(act, v)), 0},
        {"backgroundColor", FIELD_GET(Value(double(f->backgroundColor))),
         FIELD_SET(f->backgroundColor = rgbOf(act, v)), 0},
        {"textColor", getTextColor, setTextColor, 0},
        {"tabIndex", getTabIndex, setTabIndex, 0},
        {"autoSize", getAutoSize, setAutoSize, 0},
        {"text", getText, setText, 0},
        {"type", getType, setType, 0},
        {"htmlText", getHtmlText, setHtmlText, 0},
        {"variable", getVariable, setVariable, 0},
        {"hscroll", FIELD_GET(Value(double(f->hscroll))), setHscroll, 0},
        {"maxhscroll", FIELD_GET(Value(std::max(0.0, std::round(measure(*f).width + 4 - f->bounds.width() / 20.0)))),
         readOnly, 0},
        {"maxChars", getMaxChars, setMaxChars, 0},
        BOOL_PROP("embedFonts", embedFonts),
        BOOL_PROP("html", html),
        BOOL_PROP("border", border),
        BOOL_PROP("background", background),
        BOOL_PROP("wordWrap", wordWrap),
        BOOL_PROP("password", password),
        BOOL_PROP("multiline", multiline),
        BOOL_PROP("selectable", selectable),
        {"length", FIELD_GET(Value(double(f->rich.length()))), readOnly, 0},
        {"bottomScroll",
         FIELD_GET(Value(double(std::min(measure(*f).lines, f->scroll + visibleLines(*f) - 1)))), readOnly, 0},
        {"textWidth", getTextWidth, readOnly, 0},
        {"textHeight", getTextHeight, readOnly, 0},
        {"restrict", getRestrict, setRestrict, 0},
        BOOL_PROP("condenseWhite", condenseWhite),
        BOOL_PROP("mouseWheelEnabled", mouseWheelEnabled),
        {"styleSheet", getStyleSheet, setStyleSheet, 0},
    };
    Object* proto = vm.textFieldProto;
    for (const Prop& p : props) {
        Property& slot = proto->props().add(p.name);
        slot.getter = vm.newNative(p.get);
        slot.setter = vm.newNative(p.set);
        slot.flags = p.flags;
    }
    vm.defineMethods(proto, {
        {"getDepth", getDepth, 0}, {"removeTextField", removeTextField, 0}, {"getTextFormat", getTextFormat, 0}, {"setTextFormat", setTextFormat, 0},
        {"getNewTextFormat", getNewTextFormat, 0}, {"setNewTextFormat", setNewTextFormat, 0},
        {"replaceSel", replaceSel, 0}, {"replaceText", replaceText, Version7},
    });
}

} // namespace zv::avm1
