// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// flash.external.ExternalInterface: there is no browser page to talk to, so it is never available.
// The static helpers that turn values into the XML call format (and strings into JavaScript or XML
// text) work as they do in a browser.
#include "avm1/builtins.h"
#include "avm1/geom.h"

namespace zv::avm1 {

namespace {

std::string replaceAll(const std::string& s, const std::vector<std::pair<std::string, std::string>>& table)
{
    // One pass: what a replacement produces is not looked at again.
    std::string out;
    for (size_t i = 0; i < s.size();) {
        bool hit = false;
        for (const auto& [from, to] : table) {
            if (s.compare(i, from.size(), from) == 0) {
                out += to;
                i += from.size();
                hit = true;
                break;
            }
        }
        if (!hit) out += s[i++];
    }
    return out;
}

/// The helpers answer null for a missing or empty string.
bool textArg(Activation& act, const std::vector<Value>& args, std::string& out)
{
    if (args.empty()) return false;
    out = toString(act, args[0]);
    return !out.empty();
}

std::string escapeXml(const std::string& s)
{
    return replaceAll(s, {{"&", "&amp;"}, {"\"", "&quot;"}, {"'", "&apos;"}, {"<", "&lt;"}, {">", "&gt;"}});
}

Value eiEscapeXml(Activation& act, Object*, std::vector<Value>& args)
{
    std::string s;
    return textArg(act, args, s) ? Value(escapeXml(s)) : Value::null();
}

Value eiUnescapeXml(Activation& act, Object*, std::vector<Value>& args)
{
    std::string s;
    if (!textArg(act, args, s)) return Value::null();
    return Value(replaceAll(s, {{"&amp;", "&"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}}));
}

Value eiJsQuoteString(Activation& act, Object*, std::vector<Value>& args)
{
    std::string s;
    if (!textArg(act, args, s)) return Value::null();
    return Value(replaceAll(s, {{"\"", "\\\""}}));
}

std::string toXml(Activation& act, const Value& v, int depth);

std::string arrayToXml(Activation& act, const Value& v, int depth)
{
    std::string out = "<array>";
    // Primitives count too: a string has a length and no elements.
    if (Object* o = v.isNullish() ? nullptr : toObject(act, v)) {
        double n = toNumber(act, o->get(act, "length"));
        for (int i = 0; i < n && i < (1 << 20); ++i)
            out += "<property id=\"" + std::to_string(i) + "\">" + toXml(act, o->get(act, std::to_string(i)), depth + 1) +
                   "</property>";
    }
    return out + "</array>";
}

std::string objectToXml(Activation& act, const Value& v, int depth)
{
    std::string out = "<object>";
    if (Object* o = v.object()) {
        auto names = o->keys(act);
        for (const auto& k : names)
            out += "<property id=\"" + k + "\">" + toXml(act, o->get(act, k), depth + 1) + "</property>";
    }
    return out + "</object>";
}

std::string toXml(Activation& act, const Value& v, int depth)
{
    if (depth > 64) throw ScriptAbort{"A value nested too deeply to convert."};
    switch (v.type) {
    case ValueType::Undefined: return "<undefined/>";
    case ValueType::Null: return "<null/>";
    case ValueType::Boolean: return v.b ? "<true/>" : "<false/>";
    case ValueType::Number: return "<number>" + numberToString(v.n) + "</number>";
    case ValueType::String: return "<string>" + (v.s.empty() ? std::string("null") : escapeXml(v.s)) + "</string>";
    case ValueType::Object: break;
    }
    if (isFunction(v)) return "<null/>";
    // Anything with a length goes as an array: String objects and plain objects too.
    if (v.o->kind() == ObjectKind::Array || !v.o->get(act, "length").isUndefined())
        return arrayToXml(act, v, depth);
    return objectToXml(act, v, depth);
}

Value eiToXml(Activation& act, Object*, std::vector<Value>& args) { return Value(toXml(act, arg(args, 0), 0)); }
Value eiArrayToXml(Activation& act, Object*, std::vector<Value>& args)
{
    return Value(arrayToXml(act, arg(args, 0), 0));
}
Value eiObjectToXml(Activation& act, Object*, std::vector<Value>& args)
{
    return Value(objectToXml(act, arg(args, 0), 0));
}

Value eiArgumentsToXml(Activation& act, Object*, std::vector<Value>& args)
{
    // The first element is the name of the function being called; the rest are its arguments.
    std::string out = "<arguments>";
    const Value& list = arg(args, 0);
    if (Object* o = list.isNullish() ? nullptr : toObject(act, list)) {
        double n = toNumber(act, o->get(act, "length"));
        for (int i = 1; i < n && i < (1 << 20); ++i) out += toXml(act, o->get(act, std::to_string(i)), 1);
    }
    return Value(out + "</arguments>");
}

// The reverse direction reads the XML call format back: the helpers take the parsed nodes (or
// anything shaped like them) and rebuild values. A node's name picks the type by exact,
// case-sensitive match; anything that is not a node gives undefined, and the container helpers
// give an empty array or object.
Value fromXml(Activation& act, const Value& v, int depth);

// Calls `each(node)` for every child node, in order.
template <class F>
void forEachChildNode(Activation& act, const Value& v, F&& each)
{
    Object* o = v.object();
    if (!o) return;
    Object* nodes = o->get(act, "childNodes").object();
    if (!nodes) return;
    double n = toNumber(act, nodes->get(act, "length"));
    for (int i = 0; i < n && i < (1 << 20); ++i) each(nodes->get(act, std::to_string(i)));
}

// <property id="name">value</property> children become named values.
template <class F>
void forEachProperty(Activation& act, const Value& v, int depth, F&& put)
{
    forEachChildNode(act, v, [&](const Value& node) {
        Object* p = node.object();
        if (!p) return;
        Object* attrs = p->get(act, "attributes").object();
        Value id = attrs ? attrs->get(act, "id") : Value();
        if (id.isUndefined()) return;
        put(toString(act, id), fromXml(act, p->get(act, "firstChild"), depth + 1));
    });
}

Value arrayFromXml(Activation& act, const Value& v, int depth)
{
    ArrayObject* out = act.vm.newArray();
    forEachProperty(act, v, depth, [&](const std::string& id, const Value& item) { out->set(act, id, item); });
    return Value(static_cast<Object*>(out));
}

Value objectFromXml(Activation& act, const Value& v, int depth)
{
    Object* out = act.vm.newObject();
    forEachProperty(act, v, depth, [&](const std::string& id, const Value& item) { out->set(act, id, item); });
    return Value(out);
}

Value fromXml(Activation& act, const Value& v, int depth)
{
    if (depth > 64) throw ScriptAbort{"A value nested too deeply to convert."};
    Object* node = v.object();
    if (!node) return Value();
    // The name counts only as a string (or String object): an object that merely prints as
    // one does not match.
    Value name = toPrimitive(act, node->get(act, "nodeName"));
    if (name.type != ValueType::String) return Value();
    const std::string& n = name.s;
    if (n == "null") return Value::null();
    if (n == "true") return Value(true);
    if (n == "false") return Value(false);
    if (n == "string") return Value(toString(act, node->get(act, "firstChild")));
    if (n == "number") {
        Value text(toString(act, node->get(act, "firstChild")));
        return Value(toNumber(act, text));
    }
    if (n == "array") return arrayFromXml(act, v, depth);
    if (n == "object") return objectFromXml(act, v, depth);
    return Value();
}

Value eiToAs(Activation& act, Object*, std::vector<Value>& args) { return fromXml(act, arg(args, 0), 0); }
Value eiArrayToAs(Activation& act, Object*, std::vector<Value>& args) { return arrayFromXml(act, arg(args, 0), 0); }
Value eiObjectToAs(Activation& act, Object*, std::vector<Value>& args) { return objectFromXml(act, arg(args, 0), 0); }

Value eiArgumentsToAs(Activation& act, Object*, std::vector<Value>& args)
{
    // <arguments> holds one value node per argument.
    ArrayObject* out = act.vm.newArray();
    std::vector<Value> items;
    forEachChildNode(act, arg(args, 0), [&](const Value& node) { items.push_back(fromXml(act, node, 1)); });
    for (size_t i = 0; i < items.size(); ++i) out->set(act, std::to_string(i), items[i]);
    return Value(static_cast<Object*>(out));
}

Value eiAvailable(Activation&, Object*, std::vector<Value>&) { return Value(false); }
Value eiCall(Activation&, Object*, std::vector<Value>&) { return Value::null(); }
Value eiAddCallback(Activation&, Object*, std::vector<Value>&) { return Value(false); }
Value eiCtor(Activation&, Object*, std::vector<Value>&) { return Value(); }

} // namespace

void installExternalInterfaceClass(Vm& vm, Object* package)
{
    FunctionObject* ctor = vm.newClass(eiCtor, nullptr, nullptr);
    defineAccessor(vm, ctor, "available", eiAvailable, nullptr, DontEnum);
    vm.defineMethods(ctor, {
        {"addCallback", eiAddCallback, 0}, {"call", eiCall, 0}, {"_escapeXML", eiEscapeXml, 0},
        {"_unescapeXML", eiUnescapeXml, 0}, {"_jsQuoteString", eiJsQuoteString, 0}, {"_toXML", eiToXml, 0},
        {"_arrayToXML", eiArrayToXml, 0}, {"_objectToXML", eiObjectToXml, 0},
        {"_argumentsToXML", eiArgumentsToXml, 0}, {"_toAS", eiToAs, 0}, {"_arrayToAS", eiArrayToAs, 0},
        {"_objectToAS", eiObjectToAs, 0}, {"_argumentsToAS", eiArgumentsToAs, 0},
    });
    package->define("ExternalInterface", Value(static_cast<Object*>(ctor)));
}

} // namespace zv::avm1
