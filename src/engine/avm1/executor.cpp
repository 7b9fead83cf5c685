// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "avm1/executor.h"

#include "avm1/actions.h"
#include "avm1/display_bridge.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace zv::avm1 {

const char* actionName(uint8_t code)
{
    struct Entry {
        uint8_t code;
        const char* name;
    };
    static const Entry table[] = {
        {0x04, "NextFrame"}, {0x05, "PreviousFrame"}, {0x06, "Play"}, {0x07, "Stop"}, {0x08, "ToggleQuality"},
        {0x09, "StopSounds"}, {0x0A, "Add"}, {0x0B, "Subtract"}, {0x0C, "Multiply"}, {0x0D, "Divide"},
        {0x0E, "Equals"}, {0x0F, "Less"}, {0x10, "And"}, {0x11, "Or"}, {0x12, "Not"}, {0x13, "StringEquals"},
        {0x14, "StringLength"}, {0x15, "StringExtract"}, {0x17, "Pop"}, {0x18, "ToInteger"},
        {0x1C, "GetVariable"}, {0x1D, "SetVariable"}, {0x20, "SetTarget2"}, {0x21, "StringAdd"},
        {0x22, "GetProperty"}, {0x23, "SetProperty"}, {0x24, "CloneSprite"}, {0x25, "RemoveSprite"},
        {0x26, "Trace"}, {0x27, "StartDrag"}, {0x28, "EndDrag"}, {0x29, "StringLess"}, {0x2A, "Throw"},
        {0x2B, "CastOp"}, {0x2C, "ImplementsOp"}, {0x30, "RandomNumber"}, {0x31, "MBStringLength"},
        {0x32, "CharToAscii"}, {0x33, "AsciiToChar"}, {0x34, "GetTime"}, {0x35, "MBStringExtract"},
        {0x36, "MBCharToAscii"}, {0x37, "MBAsciiToChar"}, {0x3A, "Delete"}, {0x3B, "Delete2"},
        {0x3C, "DefineLocal"}, {0x3D, "CallFunction"}, {0x3E, "Return"}, {0x3F, "Modulo"}, {0x40, "NewObject"},
        {0x41, "DefineLocal2"}, {0x42, "InitArray"}, {0x43, "InitObject"}, {0x44, "TypeOf"}, {0x45, "TargetPath"},
        {0x46, "Enumerate"}, {0x47, "Add2"}, {0x48, "Less2"}, {0x49, "Equals2"}, {0x4A, "ToNumber"},
        {0x4B, "ToString"}, {0x4C, "PushDuplicate"}, {0x4D, "StackSwap"}, {0x4E, "GetMember"},
        {0x4F, "SetMember"}, {0x50, "Increment"}, {0x51, "Decrement"}, {0x52, "CallMethod"}, {0x53, "NewMethod"},
        {0x54, "InstanceOf"}, {0x55, "Enumerate2"}, {0x60, "BitAnd"}, {0x61, "BitOr"}, {0x62, "BitXor"},
        {0x63, "BitLShift"}, {0x64, "BitRShift"}, {0x65, "BitURShift"}, {0x66, "StrictEquals"},
        {0x67, "Greater"}, {0x68, "StringGreater"}, {0x69, "Extends"}, {0x81, "GotoFrame"}, {0x83, "GetURL"},
        {0x87, "StoreRegister"}, {0x88, "ConstantPool"}, {0x8A, "WaitForFrame"}, {0x8B, "SetTarget"},
        {0x8C, "GoToLabel"}, {0x8D, "WaitForFrame2"}, {0x8E, "DefineFunction2"}, {0x8F, "Try"}, {0x94, "With"},
        {0x96, "Push"}, {0x99, "Jump"}, {0x9A, "GetURL2"}, {0x9B, "DefineFunction"}, {0x9D, "If"}, {0x9E, "Call"},
        {0x9F, "GotoFrame2"},
    };
    for (const auto& e : table)
        if (e.code == code) return e.name;
    return nullptr;
}

namespace {

enum class Flow { Normal, Return, Jump };

struct BlockResult {
    Flow flow = Flow::Normal;
    size_t pc = 0;
    Value value;
};

// Bounded little-endian reads inside one action's payload.
struct Payload {
    const uint8_t* p;
    size_t size;
    size_t pos = 0;
    uint8_t u8() { return pos < size ? p[pos++] : (pos++, 0); }
    uint16_t u16()
    {
        uint16_t lo = u8();
        return uint16_t(lo | (u8() << 8));
    }
    uint32_t u32()
    {
        uint32_t a = u16();
        return a | (uint32_t(u16()) << 16);
    }
    std::string str()
    {
        size_t start = pos;
        while (pos < size && p[pos]) ++pos;
        std::string s(reinterpret_cast<const char*>(p + std::min(start, size)), std::min(pos, size) - std::min(start, size));
        ++pos;
        return s;
    }
    bool more() const { return pos < size; }
};

class Executor {
public:
    Executor(Activation& act, std::shared_ptr<const std::vector<uint8_t>> code) : m_act(act), m_owner(std::move(code))
    {
        m_data = m_owner->data();
        m_size = m_owner->size();
    }

    BlockResult runBlock(size_t start, size_t end);

private:
    Value pop()
    {
        auto& st = m_act.stack;
        if (st.empty()) return Value();
        Value v = std::move(st.back());
        st.pop_back();
        return v;
    }
    void push(Value v)
    {
        if (m_act.stack.size() > 1000000) throw ScriptAbort{"The script's stack grew too large; it was stopped."};
        m_act.stack.push_back(std::move(v));
    }
    Value boolValue(bool b) { return m_act.swfVersion < 5 ? Value(b ? 1.0 : 0.0) : Value(b); }
    double num(const Value& v) { return toNumber(m_act, v); }
    std::string str(const Value& v) { return toString(m_act, v); }
    bool isClip(Object* o) const
    {
        return o && (o->kind() == ObjectKind::Clip || o->kind() == ObjectKind::Button ||
                     o->kind() == ObjectKind::TextField);
    }
    Object* timelineTarget()
    {
        Object* t = m_act.target;
        return t && t->kind() == ObjectKind::Clip ? t : nullptr;
    }
    void defineFunction(Payload& pl, size_t bodyStart, bool v2, size_t& next);
    void doGetUrl(const std::string& url, const std::string& target, int method, bool loadTarget, bool loadVars);
    void gotoFrameValue(const Value& frame, bool play, int bias);
    void setTarget(const std::string& path);
    void setTargetObject(Object* o);
    /// False when the object was undefined or null (nothing was looked up).
    bool callMethod();
    /// Ends the code once its clip has left the display list (checked after calls).
    void haltIfClipRemoved()
    {
        if (m_act.vm.display && m_act.vm.display->isRemovedClip(m_act.baseClip)) throw ScriptHalt{};
    }
    Value callSuperConstructor(SuperObject* sup, std::vector<Value> args);
    bool newMethod();
    Value getMember(const Value& objv, const std::string& name);
    std::vector<Value> popArgs()
    {
        double n = num(pop());
        std::vector<Value> args;
        if (!(n > 0)) return args;
        size_t count = size_t(std::min(n, double(m_act.stack.size())));
        args.reserve(count);
        for (size_t i = 0; i < count; ++i) args.push_back(pop());
        return args;
    }
    Value compareLess(const Value& a, const Value& b)
    {
        // The left side converts first; an object left over ends the comparison (false for plain
        // objects, undefined for display objects) before the right side converts.
        auto objectResult = [&](const Value& p) {
            if (p.o->kind() == ObjectKind::Clip) return m_act.swfVersion < 5 ? Value(0.0) : Value();
            return boolValue(false);
        };
        Value pa = toPrimitive(m_act, a);
        if (pa.isObject()) return objectResult(pa);
        Value pb = toPrimitive(m_act, b);
        if (pb.isObject()) return objectResult(pb);
        Value r = lessThan(m_act, pa, pb);
        if (r.isUndefined()) return m_act.swfVersion < 5 ? Value(0.0) : Value();
        return boolValue(r.b);
    }

    Activation& m_act;
    std::shared_ptr<const std::vector<uint8_t>> m_owner;
    const uint8_t* m_data;
    size_t m_size;
};

// Joins two strings. Strings keep a lone surrogate as its own three bytes; a high one at the
// end of `a` and a low one at the start of `b` make one character again.
std::string joinStrings(const std::string& a, const std::string& b)
{
    auto lead = [](const std::string& s, size_t i, uint8_t lo, uint8_t hi) {
        return i + 3 <= s.size() && uint8_t(s[i]) == 0xED && uint8_t(s[i + 1]) >= lo && uint8_t(s[i + 1]) <= hi;
    };
    if (a.size() < 3 || !lead(a, a.size() - 3, 0xA0, 0xAF) || !lead(b, 0, 0xB0, 0xBF)) return a + b;
    std::u16string pair = utf8ToUtf16(std::string_view(a).substr(a.size() - 3));
    pair += utf8ToUtf16(std::string_view(b).substr(0, 3));
    return a.substr(0, a.size() - 3) + utf16ToUtf8(pair) + b.substr(3);
}

std::mt19937& rng()
{
    static std::mt19937 r(12345);
    return r;
}

BlockResult Executor::runBlock(size_t start, size_t end)
{
    Vm& vm = m_act.vm;
    end = std::min(end, m_size);
    size_t pc = start;
    for (;;) {
        if (pc < start || pc >= end) {
            if (pc == end || pc >= m_size) return {Flow::Normal, end, {}};
            return {Flow::Jump, pc, {}};
        }
        vm.checkLimits();
        uint8_t code = m_data[pc];
        if (code == 0) return {Flow::Normal, end, {}};
        size_t len = 0;
        size_t payloadStart = pc + 1;
        if (code >= 0x80) {
            if (pc + 3 > end) return {Flow::Normal, end, {}};
            len = size_t(m_data[pc + 1]) | (size_t(m_data[pc + 2]) << 8);
            payloadStart = pc + 3;
        }
        size_t next = payloadStart + len;
        Payload pl{m_data + payloadStart, std::min(len, m_size - std::min(payloadStart, m_size))};
        DisplayBridge* d = vm.display;
        switch (static_cast<Action>(code)) {
        case Action::NextFrame:
            if (auto* t = timelineTarget(); t && d) d->gotoFrame(t, d->currentFrame(t) + 1, false);
            break;
        case Action::PreviousFrame:
            if (auto* t = timelineTarget(); t && d && d->currentFrame(t) > 0) d->gotoFrame(t, d->currentFrame(t) - 1, false);
            break;
        case Action::Play:
            if (auto* t = timelineTarget(); t && d) d->play(t);
            break;
        case Action::Stop:
            if (auto* t = timelineTarget(); t && d) d->stop(t);
            break;
        case Action::ToggleQuality:
            if (d) d->toggleQuality();
            break;
        case Action::StopSounds:
            if (d) d->stopSounds();
            break;
        case Action::Add: {
            Value bv = pop(), av = pop();
            double a = num(av), b = num(bv);
            push(Value(a + b));
            break;
        }
        case Action::Subtract: {
            Value bv = pop(), av = pop();
            double a = num(av), b = num(bv);
            push(Value(a - b));
            break;
        }
        case Action::Multiply: {
            Value bv = pop(), av = pop();
            double a = num(av), b = num(bv);
            push(Value(a * b));
            break;
        }
        case Action::Divide: {
            Value bv = pop(), av = pop();
            double a = num(av), b = num(bv);
            // SWF 4 has no infinities: division by zero gives an error string.
            if (b == 0 && m_act.swfVersion < 5) push(Value("#ERROR#"));
            else push(Value(a / b));
            break;
        }
        case Action::Equals: {
            // The second operand converts first here.
            Value bv = pop(), av = pop();
            double b = num(bv), a = num(av);
            push(boolValue(a == b));
            break;
        }
        case Action::Less: {
            Value bv = pop(), av = pop();
            double a = num(av), b = num(bv);
            push(boolValue(a < b));
            break;
        }
        case Action::And: {
            Value b = pop(), a = pop();
            bool r = toBoolean(m_act, a) && toBoolean(m_act, b);
            push(boolValue(r));
            break;
        }
        case Action::Or: {
            Value b = pop(), a = pop();
            bool r = toBoolean(m_act, a) || toBoolean(m_act, b);
            push(boolValue(r));
            break;
        }
        case Action::Not: push(boolValue(!toBoolean(m_act, pop()))); break;
        case Action::StringEquals: {
            Value bv = pop(), av = pop();
            std::string a = str(av), b = str(bv);
            push(boolValue(a == b));
            break;
        }
        case Action::StringLess: {
            Value bv = pop(), av = pop();
            std::string a = str(av), b = str(bv);
            push(boolValue(a < b));
            break;
        }
        case Action::StringGreater: {
            Value bv = pop(), av = pop();
            std::string a = str(av), b = str(bv);
            push(boolValue(a > b));
            break;
        }
        case Action::StringLength:
        case Action::MBStringLength: push(Value(double(utf8ToUtf16(str(pop())).size()))); break;
        case Action::StringExtract:
        case Action::MBStringExtract: {
            double count = num(pop());
            double index = num(pop());
            std::u16string s = utf8ToUtf16(str(pop()));
            // 1-based index; out-of-range parts are clipped.
            double i0 = std::isnan(index) ? 0 : std::max(0.0, std::trunc(index) - 1);
            if (i0 >= double(s.size()) || !(count > 0 || count < 0)) {
                push(Value(""));
                break;
            }
            size_t n = count < 0 ? s.size() : size_t(std::min(std::trunc(count), double(s.size())));
            push(Value(utf16ToUtf8(s.substr(size_t(i0), n))));
            break;
        }
        case Action::Pop: pop(); break;
        case Action::ToInteger: push(Value(toInteger(num(pop())))); break;
        case Action::GetVariable: {
            std::string name = str(pop());
            push(getVariable(m_act, name));
            break;
        }
        case Action::SetVariable: {
            Value v = pop();
            std::string name = str(pop());
            setVariable(m_act, name, v);
            break;
        }
        case Action::SetTarget2: {
            Value v = pop();
            Object* o = v.object();
            if (o && (o->kind() == ObjectKind::Clip || o->kind() == ObjectKind::Button ||
                      o->kind() == ObjectKind::TextField)) {
                // From SWF 6 a display object is found again by its path, so of two siblings
                // with one name the first one is the target.
                Object* byPath = nullptr;
                if (m_act.swfVersion >= 6) {
                    std::string path = str(v);
                    if (!path.empty()) byPath = resolveTargetPath(m_act, m_act.baseClip, path);
                }
                setTargetObject(byPath ? byPath : o);
            } else
                setTarget(v.isNullish() ? std::string("null") : str(v));
            break;
        }
        case Action::StringAdd: {
            Value bv = pop(), av = pop();
            std::string a = str(av), b = str(bv);
            if (a.size() + b.size() > Vm::MAX_STRING_BYTES) throw ScriptAbort{"A string grew too large; the script was stopped."};
            push(Value(joinStrings(a, b)));
            break;
        }
        case Action::GetProperty: {
            // A property number that isn't a number at all ("11ABC") names no property.
            const double n = num(pop());
            const int index = std::isnan(n) ? -1 : toInt32(n);
            Value target = pop();
            Object* o = target.object();
            if (!o) {
                std::string t = str(target);
                o = t.empty() ? m_act.target : resolveTarget(m_act, m_act.target, t, true);
            }
            push(o && d && isClip(o) ? d->getProperty(m_act, o, index) : Value());
            break;
        }
        case Action::SetProperty: {
            Value v = pop();
            int index = toInt32(num(pop()));
            Value target = pop();
            Object* o = target.object();
            if (!o) {
                std::string t = str(target);
                o = t.empty() ? m_act.target : resolveTarget(m_act, m_act.target, t, true);
            }
            if (o && d && isClip(o)) d->setProperty(m_act, o, index, v);
            break;
        }
        case Action::CloneSprite: {
            int depth = toInt32(num(pop()));
            std::string name = str(pop());
            Value src = pop();
            Object* o = src.object() ? src.object() : resolveTargetPath(m_act, m_act.target, str(src));
            // Videos placed on a timeline duplicate like the other display objects.
            if (o && d && (isClip(o) || o->kind() == ObjectKind::Video)) d->cloneSprite(m_act, o, name, depth);
            break;
        }
        case Action::RemoveSprite: {
            Value t = pop();
            Object* o = t.object() ? t.object() : resolveTargetPath(m_act, m_act.target, str(t));
            if (o && d && isClip(o)) d->removeSprite(o);
            break;
        }
        case Action::Trace: {
            Value v = pop();
            std::string text = v.isUndefined() ? std::string("undefined") : str(v);
            // The debug player ends a line at a carriage return too.
            for (auto& c : text)
                if (c == '\r') c = '\n';
            vm.trace(text);
            break;
        }
        case Action::StartDrag: {
            Value t = pop();
            bool lock = toBoolean(m_act, pop());
            bool constrain = toBoolean(m_act, pop());
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            if (constrain) {
                y2 = num(pop());
                x2 = num(pop());
                y1 = num(pop());
                x1 = num(pop());
            }
            Object* o = t.object() ? t.object() : resolveTargetPath(m_act, m_act.target, str(t));
            if (o && d && isClip(o)) d->startDrag(o, lock, constrain, x1, y1, x2, y2);
            break;
        }
        case Action::EndDrag:
            if (d) d->endDrag();
            break;
        case Action::Throw: throw ScriptThrow{pop()};
        case Action::CastOp: {
            Value objv = pop();
            Value ctor = pop();
            Object* o = objv.object();
            push(o && instanceOf(m_act, o, ctor.object()) ? Value(o) : Value::null());
            break;
        }
        case Action::ImplementsOp: {
            Value ctor = pop();
            std::vector<Value> ifaces = popArgs();
            if (Object* c = ctor.object()) {
                Value proto = c->get(m_act, "prototype");
                Object* target = proto.object() ? proto.object() : c;
                for (auto& i : ifaces)
                    if (i.object()) target->interfaces.push_back(i.object());
            }
            break;
        }
        case Action::RandomNumber: {
            double max = num(pop());
            int m = std::isfinite(max) ? int(max) : 0;
            push(Value(m > 0 ? double(rng()() % uint32_t(m)) : 0.0));
            break;
        }
        case Action::CharToAscii:
        case Action::MBCharToAscii: {
            std::u16string s = utf8ToUtf16(str(pop()));
            push(s.empty() ? Value(0.0) : Value(double(s[0])));
            break;
        }
        case Action::AsciiToChar:
        case Action::MBAsciiToChar: {
            uint32_t c = toUint32(num(pop())) & 0xFFFF;
            if (c == 0) {
                push(Value(""));
                break;
            }
            std::u16string s(1, char16_t(c));
            push(Value(utf16ToUtf8(s)));
            break;
        }
        case Action::GetTime: push(Value(std::floor(vm.timeMs))); break;
        case Action::Delete: {
            std::string name = str(pop());
            Value objv = pop();
            Object* o = objv.object();
            push(Value(o ? o->remove(m_act, name) : false));
            break;
        }
        case Action::Delete2: {
            std::string name = str(pop());
            bool done = false;
            for (Scope* s = m_act.scope.get(); s && !done; s = s->parent.get()) {
                if (s->obj && s->obj->hasOwn(m_act, name)) {
                    push(Value(s->obj->remove(m_act, name)));
                    done = true;
                }
            }
            if (!done) push(Value(false));
            break;
        }
        case Action::DefineLocal: {
            Value v = pop();
            std::string name = str(pop());
            // Inside With, an existing own property of the With object takes the value (one it
            // only inherits does not).
            Object* withHolder = nullptr;
            for (Scope* s = m_act.scope.get(); s && s->kind == Scope::Kind::With; s = s->parent.get())
                if (s->obj && s->obj->hasOwn(m_act, name)) {
                    withHolder = s->obj;
                    break;
                }
            if (withHolder) {
                withHolder->set(m_act, name, v);
                break;
            }
            if (m_act.locals) {
                // A function's local takes any name, paths included, literally.
                m_act.locals->set(m_act, name, v);
                break;
            }
            // Outside functions `var` on a path assigns to the variable the path names.
            std::string var;
            bool isPath = false;
            if (Object* holder = pathVariableHolder(m_act, name, var, isPath)) holder->set(m_act, var, v);
            else if (isPath) break;
            else if (Object* t = currentTimeline(m_act)) t->set(m_act, name, v);
            break;
        }
        case Action::DefineLocal2: {
            std::string name = str(pop());
            if (m_act.locals) {
                if (!m_act.locals->hasOwn(m_act, name)) m_act.locals->define(name, Value());
                break;
            }
            std::string var;
            bool isPath = false;
            Object* holder = pathVariableHolder(m_act, name, var, isPath);
            if (!isPath) {
                holder = currentTimeline(m_act);
                var = name;
            }
            if (holder && !holder->has(m_act, var)) holder->set(m_act, var, Value());
            break;
        }
        case Action::CallFunction: {
            std::string name = str(pop());
            std::vector<Value> args = popArgs();
            Value fn;
            Object* thisObj = nullptr;
            if (m_act.scope) {
                // `this` is the object a With, a function's locals or the scope chain found the
                // function in, else the timeline.
                bool found = false;
                for (Scope* s = m_act.scope.get(); s && !found; s = s->parent.get()) {
                    if (s->obj && s->obj->has(m_act, name)) {
                        fn = s->obj->get(m_act, name);
                        if (s->kind != Scope::Kind::Global) thisObj = s->obj;
                        found = true;
                    }
                }
                if (!found) {
                    // "a.b.f" or "a/b:f": the object the path leads to is `this`.
                    Object* holder = nullptr;
                    fn = getVariable(m_act, name, &holder);
                    if (holder) thisObj = holder;
                }
            }
            if (!thisObj) thisObj = m_act.target;
            if (auto* sup = dynamic_cast<SuperObject*>(fn.object())) {
                push(callSuperConstructor(sup, std::move(args)));
                break;
            }
            push(vm.call(m_act, fn, thisObj, std::move(args)));
            haltIfClipRemoved();
            break;
        }
        case Action::Return: return {Flow::Return, pc, pop()};
        case Action::Modulo: {
            Value bv = pop(), av = pop();
            double a = num(av), b = num(bv);
            push(Value(std::fmod(a, b)));
            break;
        }
        case Action::NewObject: {
            std::string name = str(pop());
            std::vector<Value> args = popArgs();
            Value ctor = getVariable(m_act, name);
            Value r = vm.construct(m_act, ctor, std::move(args));
            push(r);
            haltIfClipRemoved();
            break;
        }
        case Action::InitArray: {
            // A count the stack cannot hold leaves the stack alone and makes nothing.
            double n = num(pop());
            if (!(n >= 0) || n > double(m_act.stack.size())) {
                push(Value());
                break;
            }
            std::vector<Value> items;
            items.reserve(size_t(n));
            for (size_t i = 0; i < size_t(n); ++i) items.push_back(pop());
            push(Value(static_cast<Object*>(vm.newArray(items))));
            break;
        }
        case Action::InitObject: {
            double n = num(pop());
            Object* o = vm.newObject();
            size_t count = n > 0 ? size_t(std::min(n, double(m_act.stack.size() / 2 + 1))) : 0;
            for (size_t i = 0; i < count; ++i) {
                Value v = pop();
                std::string name = str(pop());
                o->set(m_act, name, v);
            }
            push(Value(o));
            break;
        }
        case Action::TypeOf: push(Value(typeOf(pop()))); break;
        case Action::TargetPath: {
            Value v = pop();
            Object* o = v.object();
            if (o && d && isClip(o)) push(Value(d->targetPath(o, false)));
            else push(Value());
            break;
        }
        case Action::Enumerate:
        case Action::Enumerate2: {
            Value v = pop();
            Object* o = nullptr;
            if (code == uint8_t(Action::Enumerate)) o = getVariable(m_act, str(v)).object();
            else o = v.object();
            // The loop pops names off the stack, so the newest property is pushed last.
            push(Value());
            if (o) {
                auto names = o->keys(m_act);
                for (auto it = names.rbegin(); it != names.rend(); ++it) push(Value(*it));
            }
            break;
        }
        case Action::Add2: {
            Value bv = pop(), av = pop();
            // Flash Player converts the right operand (the top of the stack) first.
            Value b = toPrimitive(m_act, bv);
            Value a = toPrimitive(m_act, av);
            if (a.isString() || b.isString()) {
                std::string s = str(a);
                std::string t = str(b);
                if (s.size() + t.size() > Vm::MAX_STRING_BYTES) throw ScriptAbort{"A string grew too large; the script was stopped."};
                push(Value(joinStrings(s, t)));
            } else {
                push(Value(num(a) + num(b)));
            }
            break;
        }
        case Action::Less2: {
            Value b = pop(), a = pop();
            push(compareLess(a, b));
            break;
        }
        case Action::Greater: {
            Value b = pop(), a = pop();
            push(compareLess(b, a));
            break;
        }
        case Action::Equals2: {
            Value b = pop(), a = pop();
            push(Value(looseEquals(m_act, a, b)));
            break;
        }
        case Action::StrictEquals: {
            Value b = pop(), a = pop();
            push(Value(strictEquals(a, b)));
            break;
        }
        case Action::ToNumber: push(Value(num(pop()))); break;
        case Action::ToString: push(Value(str(pop()))); break;
        case Action::PushDuplicate: {
            Value v = m_act.stack.empty() ? Value() : m_act.stack.back();
            push(v);
            break;
        }
        case Action::StackSwap: {
            Value b = pop(), a = pop();
            push(b);
            push(a);
            break;
        }
        case Action::GetMember: {
            std::string name = str(pop());
            Value objv = pop();
            push(getMember(objv, name));
            break;
        }
        case Action::SetMember: {
            Value v = pop();
            std::string name = str(pop());
            Value objv = pop();
            // A member without a name cannot be made.
            if (Object* o = objv.object(); o && !name.empty()) o->set(m_act, name, v);
            break;
        }
        case Action::Increment: push(Value(num(pop()) + 1)); break;
        case Action::Decrement: push(Value(num(pop()) - 1)); break;
        case Action::CallMethod:
            if (callMethod()) haltIfClipRemoved();
            break;
        case Action::NewMethod:
            if (newMethod()) haltIfClipRemoved();
            break;
        case Action::InstanceOf: {
            Value ctor = pop();
            Value objv = pop();
            Object* o = objv.object();
            push(Value(o ? instanceOf(m_act, o, ctor.object()) : false));
            break;
        }
        case Action::BitAnd: {
            Value bv = pop(), av = pop();
            int32_t a = toInt(m_act, av), b = toInt(m_act, bv);
            push(Value(double(a & b)));
            break;
        }
        case Action::BitOr: {
            Value bv = pop(), av = pop();
            int32_t a = toInt(m_act, av), b = toInt(m_act, bv);
            push(Value(double(a | b)));
            break;
        }
        case Action::BitXor: {
            Value bv = pop(), av = pop();
            int32_t a = toInt(m_act, av), b = toInt(m_act, bv);
            push(Value(double(a ^ b)));
            break;
        }
        case Action::BitLShift: {
            Value bv = pop(), av = pop();
            int32_t a = toInt(m_act, av), b = toInt(m_act, bv);
            push(Value(double(int32_t(uint32_t(a) << (b & 31)))));
            break;
        }
        case Action::BitRShift: {
            Value bv = pop(), av = pop();
            int32_t a = toInt(m_act, av), b = toInt(m_act, bv);
            push(Value(double(a >> (b & 31))));
            break;
        }
        case Action::BitURShift: {
            Value bv = pop(), av = pop();
            int32_t a = toInt(m_act, av), b = toInt(m_act, bv);
            push(Value(double(uint32_t(a) >> (b & 31))));
            break;
        }
        case Action::Extends: {
            Value super = pop();
            Value sub = pop();
            Object* superCtor = super.object();
            Object* subCtor = sub.object();
            if (!superCtor || !subCtor) break;
            Value superProto = superCtor->get(m_act, "prototype");
            Object* proto = vm.newObject(superProto.object());
            if (!superProto.object()) proto->setProto(nullptr);
            proto->define("__constructor__", super, DontEnum);
            if (m_act.swfVersion < 7) proto->define("constructor", super, DontEnum);
            subCtor->set(m_act, "prototype", Value(proto));
            break;
        }
        case Action::GotoFrame: {
            int frame = pl.u16();
            if (auto* t = timelineTarget(); t && d) d->gotoFrame(t, frame, false);
            break;
        }
        case Action::GetUrl: {
            std::string url = pl.str();
            std::string target = pl.str();
            doGetUrl(url, target, 0, false, false);
            break;
        }
        case Action::StoreRegister: {
            uint8_t r = pl.u8();
            Value v = m_act.stack.empty() ? Value() : m_act.stack.back();
            if (Value* slot = m_act.reg(r)) *slot = v;
            break;
        }
        case Action::ConstantPool: {
            auto pool = std::make_shared<std::vector<std::string>>();
            uint16_t n = pl.u16();
            for (uint16_t i = 0; i < n && pl.more(); ++i) pool->push_back(pl.str());
            m_act.constantPool = pool;
            break;
        }
        case Action::WaitForFrame:
        case Action::WaitForFrame2: {
            int frame = 0;
            int skip = 0;
            if (code == uint8_t(Action::WaitForFrame)) {
                frame = pl.u16();
                skip = pl.u8();
            } else {
                skip = pl.u8();
                // The frame goes through its string form: a label, else a whole decimal number
                // (wrapping at 32 bits); anything else counts as loaded.
                std::string f = str(pop());
                Object* t = timelineTarget();
                frame = t && d ? d->frameOfLabel(t, f) : -1;
                if (frame < 0) {
                    size_t i = !f.empty() && (f[0] == '-' || f[0] == '+') ? 1 : 0;
                    bool digits = i < f.size() && f.find_first_not_of("0123456789", i) == std::string::npos;
                    uint32_t v = 0;
                    for (size_t k = i; digits && k < f.size(); ++k) v = v * 10u + uint32_t(f[k] - '0');
                    if (f[0] == '-') v = 0u - v;
                    frame = digits ? int32_t(v - 1u) : -1;
                }
            }
            // A movie that has loaded counts every frame up to 16000 as loaded.
            Object* t = timelineTarget();
            bool loaded = !t || !d || frame < d->framesLoaded(t) ||
                          (d->framesLoaded(t) >= d->totalFrames(t) && frame <= 16000);
            if (!loaded) {
                // Skip the given number of actions.
                size_t q = next;
                for (int i = 0; i < skip && q < end; ++i) {
                    uint8_t c = m_data[q];
                    if (c >= 0x80 && q + 3 <= end) q += 3 + (size_t(m_data[q + 1]) | (size_t(m_data[q + 2]) << 8));
                    else q += 1;
                }
                next = q;
            }
            break;
        }
        case Action::SetTarget: setTarget(pl.str()); break;
        case Action::GotoLabel: {
            std::string label = pl.str();
            if (auto* t = timelineTarget(); t && d) d->gotoLabel(t, label, false);
            break;
        }
        case Action::DefineFunction2:
        case Action::DefineFunction: defineFunction(pl, payloadStart, code == uint8_t(Action::DefineFunction2), next); break;
        case Action::Try: {
            uint8_t flags = pl.u8();
            size_t trySize = pl.u16(), catchSize = pl.u16(), finallySize = pl.u16();
            bool catchInRegister = flags & 4;
            std::string catchName;
            uint8_t catchRegister = 0;
            if (catchInRegister) catchRegister = pl.u8();
            else catchName = pl.str();
            size_t tryStart = next;
            size_t catchStart = tryStart + trySize;
            size_t finallyStart = catchStart + catchSize;
            size_t after = finallyStart + finallySize;
            BlockResult r;
            bool threw = false;
            Value exc;
            size_t stackDepth = m_act.stack.size();
            try {
                r = runBlock(tryStart, catchStart);
            } catch (ScriptThrow& t) {
                threw = true;
                exc = t.value;
            }
            if (threw && (flags & 1)) {
                threw = false;
                m_act.stack.resize(std::min(stackDepth, m_act.stack.size()));
                if (catchInRegister) {
                    if (Value* slot = m_act.reg(catchRegister)) *slot = exc;
                } else if (m_act.locals) {
                    m_act.locals->set(m_act, catchName, exc);
                } else {
                    setVariable(m_act, catchName, exc);
                }
                try {
                    r = runBlock(catchStart, finallyStart);
                } catch (ScriptThrow& t) {
                    threw = true;
                    exc = t.value;
                    r = {};
                }
            }
            if (flags & 2) {
                BlockResult f = runBlock(finallyStart, after);
                if (f.flow != Flow::Normal) {
                    threw = false;
                    r = f;
                }
            }
            if (threw) throw ScriptThrow{exc};
            if (r.flow == Flow::Return) return r;
            // A jump from the try or catch body into this statement's own catch/finally part
            // (compilers jump over the catch block) just ends the statement.
            if (r.flow == Flow::Jump && r.pc >= catchStart && r.pc <= after) r.flow = Flow::Normal;
            next = r.flow == Flow::Jump ? r.pc : after;
            break;
        }
        case Action::With: {
            size_t size = pl.u16();
            Value v = pop();
            Object* o = v.object();
            size_t bodyEnd = next + size;
            if (!o) {
                next = bodyEnd;
                break;
            }
            auto saved = m_act.scope;
            auto s = std::make_shared<Scope>();
            s->kind = Scope::Kind::With;
            s->obj = o;
            s->parent = saved;
            m_act.scope = s;
            BlockResult r;
            try {
                r = runBlock(next, bodyEnd);
            } catch (...) {
                m_act.scope = saved;
                throw;
            }
            m_act.scope = saved;
            if (r.flow == Flow::Return) return r;
            next = r.flow == Flow::Jump ? r.pc : bodyEnd;
            break;
        }
        case Action::Push: {
            while (pl.more()) {
                uint8_t type = pl.u8();
                switch (type) {
                case 0: push(Value(pl.str())); break;
                case 1: {
                    uint32_t bits = pl.u32();
                    float f;
                    std::memcpy(&f, &bits, 4);
                    push(Value(double(f)));
                    break;
                }
                case 2: push(Value::null()); break;
                case 3: push(Value()); break;
                case 4: {
                    uint8_t r = pl.u8();
                    Value* slot = m_act.reg(r);
                    push(slot ? *slot : Value());
                    break;
                }
                case 5: push(Value(pl.u8() != 0)); break;
                case 6: {
                    uint64_t hi = pl.u32();
                    uint64_t lo = pl.u32();
                    uint64_t bits = (hi << 32) | lo;
                    double dv;
                    std::memcpy(&dv, &bits, 8);
                    push(Value(dv));
                    break;
                }
                case 7: push(Value(double(int32_t(pl.u32())))); break;
                case 8:
                case 9: {
                    size_t i = type == 8 ? pl.u8() : pl.u16();
                    auto& pool = m_act.constantPool;
                    push(pool && i < pool->size() ? Value((*pool)[i]) : Value());
                    break;
                }
                default: pl.pos = pl.size; break;
                }
            }
            break;
        }
        case Action::Jump: {
            int16_t off = int16_t(pl.u16());
            next = size_t(int64_t(next) + off);
            break;
        }
        case Action::If: {
            int16_t off = int16_t(pl.u16());
            if (toBoolean(m_act, pop())) next = size_t(int64_t(next) + off);
            break;
        }
        case Action::GetUrl2: {
            uint8_t flags = pl.u8();
            std::string target = str(pop());
            std::string url = str(pop());
            // Players read the flags as: bit 7 load variables, bit 6 load into a target,
            // bits 0-1 the method (the format's documentation has them the other way round).
            doGetUrl(url, target, flags & 3, flags & 0x40, flags & 0x80);
            break;
        }
        case Action::Call: {
            Value f = pop();
            Object* t = m_act.target;
            std::string s = str(f);
            size_t colon = s.rfind(':');
            if (colon != std::string::npos) {
                t = resolveTargetPath(m_act, m_act.target, s.substr(0, colon));
                s = s.substr(colon + 1);
            }
            if (!t || t->kind() != ObjectKind::Clip || !d) break;
            int frame = d->frameOfLabel(t, s);
            if (frame < 0) {
                double n = stringToNumber(s, 6);
                if (std::isnan(n)) break;
                frame = int(n) - 1;
            }
            // The frame's actions work on this script's stack.
            for (auto& block : d->frameActions(t, frame))
                vm.runScript(block.code, block.start, block.length, t, block.swfVersion, nullptr, &m_act.stack);
            break;
        }
        case Action::GotoFrame2: {
            uint8_t flags = pl.u8();
            int bias = (flags & 2) ? pl.u16() : 0;
            gotoFrameValue(pop(), flags & 1, bias);
            break;
        }
        default:
            // Unknown actions are skipped by their length.
            break;
        }
        if (next <= pc && code < 0x80) next = pc + 1;
        pc = next;
    }
}

Value Executor::getMember(const Value& objv, const std::string& name)
{
    Object* o = objv.object();
    if (!o) {
        if (objv.isNullish()) return Value();
        if (objv.isString() && name == "length") return Value(double(utf8ToUtf16(objv.s).size()));
        o = toObject(m_act, objv);
        if (!o) return Value();
    }
    return o->get(m_act, name);
}

bool Executor::callMethod()
{
    Vm& vm = m_act.vm;
    Value nameValue = pop();
    Value objv = pop();
    std::vector<Value> args = popArgs();
    std::string name = nameValue.isUndefined() ? std::string() : str(nameValue);
    if (name.empty()) {
        // An empty name calls the object itself; `super()` calls the parent constructor.
        if (auto* sup = dynamic_cast<SuperObject*>(objv.object())) {
            push(callSuperConstructor(sup, std::move(args)));
            return true;
        }
        push(vm.call(m_act, objv, nullptr, std::move(args)));
        return true;
    }
    Object* thisObj = objv.object();
    Object* lookupStart = thisObj;
    if (auto* sup = dynamic_cast<SuperObject*>(thisObj)) {
        thisObj = sup->thisObj;
        // A display object as the base class finds no methods through super.
        lookupStart = sup->holder && !isClip(sup->holder) ? sup->holder->proto() : nullptr;
    } else if (!thisObj) {
        if (objv.isNullish()) {
            push(Value());
            return false;
        }
        thisObj = toObject(m_act, objv);
        lookupStart = thisObj;
    }
    // Find the method and the prototype that holds it, for `super` inside it.
    Value fn;
    Object* holder = nullptr;
    int guard = 0;
    for (Object* o = lookupStart; o && guard < 256; o = o->proto(), ++guard) {
        if (o->getOwn(m_act, name, fn, thisObj)) {
            holder = o;
            break;
        }
    }
    if (!holder && lookupStart) fn = lookupStart->get(m_act, name);
    if (!isFunction(fn)) {
        push(Value());
        return true;
    }
    // `super` inside the method starts from the prototype that holds it; a method of the
    // object itself sees the object's prototype as its base.
    if (holder && holder == thisObj && !dynamic_cast<SuperObject*>(objv.object())) holder = thisObj->proto();
    push(vm.call(m_act, fn, thisObj, std::move(args), holder));
    return true;
}

Value Executor::callSuperConstructor(SuperObject* sup, std::vector<Value> args)
{
    // super() looks __constructor__ up the base's prototype chain (getters run, __resolve does not).
    Value ctor;
    Object* holder = sup->holder && !isClip(sup->holder) ? sup->holder : nullptr;
    int guard = 0;
    for (Object* o = holder; o && guard < 256; o = o->proto(), ++guard)
        if (o->getOwn(m_act, "__constructor__", ctor, sup->thisObj)) break;
    return m_act.vm.call(m_act, ctor, sup->thisObj, std::move(args), holder ? holder->proto() : nullptr);
}

bool Executor::newMethod()
{
    Vm& vm = m_act.vm;
    Value nameValue = pop();
    Value objv = pop();
    std::vector<Value> args = popArgs();
    std::string name = nameValue.isUndefined() ? std::string() : str(nameValue);
    if (name.empty()) {
        push(vm.construct(m_act, objv, std::move(args)));
        return true;
    }
    Value ctor = getMember(objv, name);
    push(vm.construct(m_act, ctor, std::move(args)));
    return !objv.isNullish();
}

void Executor::defineFunction(Payload& pl, size_t, bool v2, size_t& next)
{
    Vm& vm = m_act.vm;
    auto sf = std::make_shared<ScriptFunction>();
    sf->name = pl.str();
    uint16_t nparams = pl.u16();
    if (v2) {
        sf->isFunction2 = true;
        sf->registerCount = pl.u8();
        sf->flags = pl.u16();
        for (uint16_t i = 0; i < nparams && pl.more(); ++i) {
            uint8_t reg = pl.u8();
            sf->params.emplace_back(reg, pl.str());
        }
    } else {
        for (uint16_t i = 0; i < nparams && pl.more(); ++i) sf->params.emplace_back(0, pl.str());
    }
    size_t codeSize = pl.u16();
    sf->code = m_owner;
    sf->start = std::min(next, m_size);
    sf->length = std::min(codeSize, m_size - sf->start);
    sf->swfVersion = m_act.swfVersion;
    sf->scope = m_act.scope;
    sf->constantPool = m_act.constantPool;
    sf->baseClip = m_act.baseClip;
    next = sf->start + sf->length;

    FunctionObject* f = vm.newNative(nullptr);
    f->script = sf;
    Object* proto = vm.newObject();
    proto->define("constructor", Value(static_cast<Object*>(f)), DontEnum);
    f->define("prototype", Value(proto), DontEnum);
    Value fv(static_cast<Object*>(f));
    if (sf->name.empty()) {
        push(fv);
    } else if (m_act.locals) {
        m_act.locals->set(m_act, sf->name, fv);
    } else {
        // Outside functions a name that is a path ("/:f") puts the function where it leads.
        std::string var;
        bool isPath = false;
        if (Object* holder = pathVariableHolder(m_act, sf->name, var, isPath)) holder->set(m_act, var, fv);
        else if (isPath) return;
        else if (Object* t = currentTimeline(m_act)) t->set(m_act, sf->name, fv);
    }
}

void Executor::doGetUrl(const std::string& url, const std::string& target, int method, bool loadTarget, bool loadVars)
{
    Vm& vm = m_act.vm;
    DisplayBridge* d = vm.display;
    if (asciiLower(url.substr(0, 10)) == "fscommand:") {
        if (vm.output) vm.output->fsCommand(url.substr(10), target);
        return;
    }
    int level = -1;
    {
        std::string t = asciiLower(target);
        if (t.size() > 6 && t.compare(0, 6, "_level") == 0) {
            bool digits = true;
            for (size_t i = 6; i < t.size(); ++i)
                if (t[i] < '0' || t[i] > '9') digits = false;
            if (digits) level = std::atoi(t.c_str() + 6);
        }
    }
    if (loadVars) {
        Object* o = level >= 0 && d ? d->level(level) : resolveTargetPath(m_act, m_act.target, target);
        if (o && d) d->loadVariables(m_act, o, url, method);
        return;
    }
    if (loadTarget || level >= 0) {
        Object* o = level >= 0 ? nullptr : resolveTargetPath(m_act, m_act.target, target);
        if (!d || (level < 0 && !o)) return;
        if (url.empty()) d->unloadMovie(o, level);
        else d->loadMovie(m_act, o, level, url, method);
        return;
    }
    // A target that names a clip loads the movie into it, whatever the flags say.
    std::string lowerTarget = asciiLower(target);
    if (d && !target.empty() && lowerTarget != "_blank" && lowerTarget != "_self" && lowerTarget != "_top") {
        Object* o = resolveTargetPath(m_act, m_act.target, target);
        if (o && o->kind() == ObjectKind::Clip) {
            if (url.empty()) d->unloadMovie(o, -1);
            else d->loadMovie(m_act, o, -1, url, method);
            return;
        }
    }
    if (vm.output) vm.output->getUrl(url, target, method);
}

void Executor::gotoFrameValue(const Value& frame, bool play, int bias)
{
    DisplayBridge* d = m_act.vm.display;
    if (!d) return;
    Object* t = m_act.target;
    if (frame.isString()) {
        std::string s = frame.s;
        size_t colon = s.rfind(':');
        if (colon == std::string::npos) {
            // "path/clip:frame" or "path.frame"? Only colons separate a path from a frame here.
        } else {
            t = resolveTargetPath(m_act, m_act.target, s.substr(0, colon));
            s = s.substr(colon + 1);
        }
        if (!t || t->kind() != ObjectKind::Clip) return;
        int f = d->frameOfLabel(t, s);
        if (f < 0) {
            double n = stringToNumber(s, m_act.swfVersion);
            if (std::isnan(n)) return;
            f = int(n) - 1;
        }
        d->gotoFrame(t, f + bias, play);
        return;
    }
    if (!t || t->kind() != ObjectKind::Clip) return;
    double n = toNumber(m_act, frame);
    if (std::isnan(n)) return;
    d->gotoFrame(t, int(n) - 1 + bias, play);
}

void Executor::setTarget(const std::string& path)
{
    if (path.empty()) {
        setTargetObject(m_act.baseClip);
        return;
    }
    // Paths lead nowhere from a clip that has left the display list.
    DisplayBridge* d = m_act.vm.display;
    Object* o = d && d->isRemovedClip(m_act.baseClip) ? nullptr : resolveTarget(m_act, m_act.baseClip, path, true);
    if (!o) {
        setTargetObject(nullptr);
        return;
    }
    setTargetObject(o);
}

void Executor::setTargetObject(Object* o)
{
    m_act.target = o;
    // The timeline link of the scope chain follows the target.
    std::vector<std::shared_ptr<Scope>> chain;
    for (auto s = m_act.scope; s; s = s->parent) chain.push_back(s);
    std::shared_ptr<Scope> rebuilt;
    bool replaced = false;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        auto copy = std::make_shared<Scope>(**it);
        copy->parent = rebuilt;
        if (!replaced && copy->kind == Scope::Kind::Timeline && it + 1 == chain.rend()) {
        }
        rebuilt = copy;
    }
    // Replace the innermost timeline link.
    for (auto s = rebuilt; s; s = s->parent) {
        if (s->kind == Scope::Kind::Timeline) {
            s->obj = o ? o : m_act.baseClip;
            replaced = true;
            break;
        }
    }
    m_act.scope = rebuilt;
}

} // namespace

void runTopLevel(Activation& act, std::shared_ptr<const std::vector<uint8_t>> code, size_t start, size_t length)
{
    if (!code) return;
    Executor ex(act, code);
    size_t end = std::min(code->size(), start + length);
    try {
        // A jump out of the block carries on at that byte of the movie (another block's
        // actions, say) and runs until an End action.
        BlockResult r = ex.runBlock(start, end);
        while (r.flow == Flow::Jump && r.pc < code->size())
            r = ex.runBlock(r.pc, code->size());
    } catch (ScriptThrow& t) {
        // An uncaught exception ends the script; the debug player reports it.
        act.vm.warn("Uncaught exception, " + toString(act, t.value));
    } catch (ScriptHalt&) {
    }
}

Value runFunctionBody(Activation& act, const ScriptFunction& sf)
{
    if (!sf.code) return Value();
    Executor ex(act, sf.code);
    try {
        BlockResult r = ex.runBlock(sf.start, sf.start + sf.length);
        if (r.flow == Flow::Return) return r.value;
    } catch (ScriptHalt&) {
    }
    return Value();
}

} // namespace zv::avm1
