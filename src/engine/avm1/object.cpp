// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "avm1/object.h"

#include "avm1/vm.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>

namespace zv::avm1 {

Property* PropertyMap::find(const std::string& name, bool caseSensitive)
{
    if (m_items.size() < 12) {
        if (caseSensitive) {
            for (auto& p : m_items)
                if (p.name == name) return &p;
        } else {
            std::string lower = asciiLower(name);
            for (auto& p : m_items)
                if (p.name.size() == name.size() && asciiLower(p.name) == lower) return &p;
        }
        return nullptr;
    }
    if (m_index.size() != m_items.size() && m_index.empty()) reindex();
    auto it = m_index.find(asciiLower(name));
    if (it == m_index.end()) return nullptr;
    for (uint32_t i : it->second) {
        if (!caseSensitive || m_items[i].name == name) return &m_items[i];
    }
    return nullptr;
}

Property& PropertyMap::add(const std::string& name)
{
    m_items.push_back(Property{name, {}, nullptr, nullptr, 0});
    if (m_items.size() >= 12) {
        if (m_index.empty()) reindex();
        else m_index[asciiLower(name)].push_back(uint32_t(m_items.size() - 1));
    }
    return m_items.back();
}

bool PropertyMap::remove(const std::string& name, bool caseSensitive)
{
    Property* p = find(name, caseSensitive);
    if (!p) return false;
    m_items.erase(m_items.begin() + (p - m_items.data()));
    m_index.clear();
    if (m_items.size() >= 12) reindex();
    return true;
}

void PropertyMap::reindex()
{
    m_index.clear();
    for (uint32_t i = 0; i < m_items.size(); ++i) m_index[asciiLower(m_items[i].name)].push_back(i);
}

namespace {

bool hiddenForVersion(uint16_t flags, int version)
{
    if ((flags & Version6) && version < 6) return true;
    if ((flags & OnlyNotVersion6) && version == 6) return true;
    if ((flags & Version7) && version < 7) return true;
    if ((flags & Version8) && version < 8) return true;
    if ((flags & Version9) && version < 9) return true;
    if ((flags & Version10) && version < 10) return true;
    return false;
}

bool isProtoName(Activation& act, const std::string& name)
{
    return act.caseSensitive() ? name == "__proto__" : asciiLower(name) == "__proto__";
}

// Movies before SWF 6 see functions without a prototype chain: no __proto__, no methods of
// Function.prototype or Object.prototype.
bool protoHidden(Activation& act, ObjectKind kind)
{
    return kind == ObjectKind::Function && act.swfVersion < 6;
}

// Counts one running getter/setter call of a property; the property is found again by name
// afterwards because the call may have added or removed properties.
struct AccessorCall {
    PropertyMap& props;
    const std::string& name;
    bool caseSensitive;
    AccessorCall(PropertyMap& props, Property& p, const std::string& name, bool caseSensitive)
        : props(props), name(name), caseSensitive(caseSensitive)
    {
        ++p.busy;
    }
    ~AccessorCall()
    {
        if (Property* q = props.find(name, caseSensitive); q && q->busy) --q->busy;
    }
};

// Calls a property's setter unless it is nested too deeply, then keeps the value as the
// property's stored one (what reads past the nesting limit see).
void runSetter(Activation& act, PropertyMap& props, const std::string& name, Object* thisObj, const Value& value)
{
    Property* p = props.find(name, act.caseSensitive());
    if (!p) return;
    if (p->setter && p->busy < accessorNestingLimit(act.swfVersion)) {
        Object* setter = p->setter;
        {
            AccessorCall running(props, *p, name, act.caseSensitive());
            act.vm.call(act, Value(setter), thisObj, {value});
        }
        p = props.find(name, act.caseSensitive());
    }
    if (p && p->setter) p->value = value;
}

} // namespace

bool Object::getOwn(Activation& act, const std::string& name, Value& out, Object* thisObj)
{
    if (isProtoName(act, name)) {
        if (!m_hasProto || protoHidden(act, m_kind)) return false;
        out = m_proto ? Value(m_proto) : m_protoValue;
        return true;
    }
    Property* p = m_props.find(name, act.caseSensitive());
    if (p && !hiddenForVersion(p->flags, act.swfVersion)) {
        if (p->getter) {
            // Getters run with the object the lookup started on; nested too deeply, a read
            // sees the stored value.
            if (p->busy >= accessorNestingLimit(act.swfVersion)) {
                out = p->value;
                return true;
            }
            Object* getter = p->getter;
            AccessorCall running(m_props, *p, name, act.caseSensitive());
            out = act.vm.call(act, Value(getter), thisObj, {});
        } else {
            out = p->value;
        }
        return true;
    }
    return getVirtual(act, name, out);
}

Value Object::get(Activation& act, const std::string& name)
{
    Value out;
    Object* o = this;
    for (int guard = 0; o && guard < 256; ++guard) {
        if (o->getOwn(act, name, out, this)) return out;
        o = protoHidden(act, o->m_kind) ? nullptr : o->m_proto;
    }
    // __resolve is asked for names found nowhere (SWF 6 and later).
    if (name != "__resolve") {
        Value resolver;
        o = this;
        for (int guard = 0; o && guard < 256; ++guard) {
            Property* p = o->m_props.find("__resolve", act.caseSensitive());
            if (p) {
                resolver = p->value;
                break;
            }
            o = o->m_proto;
        }
        if (isFunction(resolver)) return act.vm.call(act, resolver, this, {Value(name)});
    }
    return Value();
}

void Object::set(Activation& act, const std::string& name, const Value& v)
{
    // __proto__ is no slot, but a watcher on it still hears the write.
    bool proto = isProtoName(act, name);
    if (proto && watchers.empty()) {
        setProtoValue(v);
        return;
    }
    if (!proto && setVirtual(act, name, v)) return;
    Property* p = proto ? nullptr : m_props.find(name, act.caseSensitive());
    Value value = v;
    if (!watchers.empty()) {
        for (size_t i = 0; i < watchers.size(); ++i) {
            auto& w = watchers[i];
            bool same = act.caseSensitive() ? w.name == name : asciiLower(w.name) == asciiLower(name);
            if (!same) continue;
            if (w.busy >= accessorNestingLimit(act.swfVersion)) break;
            ++w.busy;
            Object* cb = w.callback;
            Value data = w.data;
            std::string watched = w.name;
            auto release = [&] {
                for (auto& x : watchers)
                    if (x.name == watched && x.busy) --x.busy;
            };
            // The watcher hears the stored old value: getters do not run for it. While it
            // runs, the property's own getter and setter are passed by too.
            Value old;
            bool stored = false;
            int guard = 0;
            for (Object* o = this; o && !stored && guard < 256; o = o->m_proto, ++guard) {
                if (Property* q = o->m_props.find(name, act.caseSensitive()); q && !hiddenForVersion(q->flags, act.swfVersion)) {
                    old = q->value;
                    stored = true;
                }
            }
            if (!stored) old = get(act, name);
            Property* own = m_props.find(name, act.caseSensitive());
            std::optional<AccessorCall> passBy;
            if (own && own->isVirtual()) passBy.emplace(m_props, *own, name, act.caseSensitive());
            try {
                value = act.vm.call(act, Value(cb), this, {Value(name), old, value, data});
            } catch (ScriptThrow&) {
                // A watcher that throws leaves the property undefined, and the exception goes on.
                release();
                passBy.reset();
                if (proto) throw;
                Property* q = m_props.find(name, act.caseSensitive());
                if (!q) q = &m_props.add(name);
                if (!q->isVirtual() && !(q->flags & ReadOnly)) q->value = Value();
                throw;
            } catch (...) {
                release();
                throw;
            }
            release();
            passBy.reset();
            p = proto ? nullptr : m_props.find(name, act.caseSensitive());
            break;
        }
    }
    if (proto) {
        setProtoValue(value);
        return;
    }
    if (p && !hiddenForVersion(p->flags, act.swfVersion)) {
        if (p->setter || p->getter) {
            runSetter(act, m_props, name, this, value);
            return;
        }
        if (p->flags & ReadOnly) return;
        p->value = value;
        return;
    }
    // A setter further up the prototype chain takes the write.
    Object* o = m_proto;
    for (int guard = 0; o && guard < 256; ++guard) {
        Property* q = o->m_props.find(name, act.caseSensitive());
        if (q && !hiddenForVersion(q->flags, act.swfVersion)) {
            if (q->getter || q->setter) {
                runSetter(act, o->m_props, name, this, value);
                return;
            }
            break;
        }
        o = o->m_proto;
    }
    if (p) {
        // A property hidden from this version is replaced.
        p->value = value;
        p->flags = 0;
        return;
    }
    m_props.add(name).value = value;
}

bool Object::has(Activation& act, const std::string& name)
{
    Object* o = this;
    for (int guard = 0; o && guard < 256; ++guard) {
        if (o->hasOwn(act, name)) return true;
        o = protoHidden(act, o->m_kind) ? nullptr : o->m_proto;
    }
    return false;
}

bool Object::hasOwn(Activation& act, const std::string& name)
{
    if (isProtoName(act, name)) return m_hasProto && !protoHidden(act, m_kind);
    Property* p = m_props.find(name, act.caseSensitive());
    if (p) return !hiddenForVersion(p->flags, act.swfVersion);
    Value dummy;
    return getVirtual(act, name, dummy);
}

bool Object::remove(Activation& act, const std::string& name)
{
    if (isProtoName(act, name)) {
        if (!m_hasProto) return false;
        clearProto();
        return true;
    }
    Property* p = m_props.find(name, act.caseSensitive());
    if (!p || (p->flags & DontDelete)) return false;
    return m_props.remove(name, act.caseSensitive());
}

void Object::define(const std::string& name, const Value& v, uint16_t flags)
{
    Property* p = m_props.find(name, true);
    if (!p) p = &m_props.add(name);
    p->value = v;
    p->getter = nullptr;
    p->setter = nullptr;
    p->flags = flags;
}

std::vector<std::string> Object::keys(Activation& act)
{
    // Prototypes' names come first, the object's own last; each object lists newest first.
    std::vector<Object*> chain;
    for (Object* o = this; o && chain.size() < 256; o = o->m_proto) chain.push_back(o);
    std::vector<std::string> out;
    std::set<std::string> seen;
    std::vector<std::vector<std::string>> perObject(chain.size());
    for (size_t k = 0; k < chain.size(); ++k) {
        auto& items = chain[k]->m_props.items();
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            std::string key = act.caseSensitive() ? it->name : asciiLower(it->name);
            if (!seen.insert(key).second) continue;
            // A property hidden from this version is still listed (its value reads as undefined).
            if (it->flags & DontEnum) continue;
            perObject[k].push_back(it->name);
        }
    }
    for (size_t k = chain.size(); k-- > 0;) out.insert(out.end(), perObject[k].begin(), perObject[k].end());
    return out;
}

int64_t arrayIndex(const std::string& name)
{
    if (name.empty() || name.size() > 10) return -1;
    int64_t v = 0;
    for (char c : name) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    if (name.size() > 1 && name[0] == '0') return -1;
    return v;
}

bool ArrayObject::getVirtual(Activation&, const std::string& name, Value& out)
{
    if (name == "length") {
        out = Value(length);
        return true;
    }
    return false;
}

namespace {

// A name written to an array that moves its length: an optional minus and decimal digits. The
// number wraps to a signed 32-bit integer, the way the player keeps lengths.
bool elementNumber(const std::string& name, int32_t& out)
{
    size_t i = name.empty() || name[0] != '-' ? 0 : 1;
    if (i >= name.size()) return false;
    for (size_t k = i; k < name.size(); ++k)
        if (name[k] < '0' || name[k] > '9') return false;
    // Digits add up with 32-bit wrap-around, however long the name.
    uint32_t v = 0;
    for (size_t k = i; k < name.size(); ++k) v = v * 10u + uint32_t(name[k] - '0');
    out = int32_t(i ? 0u - v : v);
    return true;
}

} // namespace

bool ArrayObject::setVirtual(Activation& act, const std::string& name, const Value& v)
{
    if (name == "length") {
        setLength(act, toNumber(act, v));
        return true;
    }
    int32_t idx = 0;
    if (elementNumber(name, idx) && double(idx) >= length) {
        // The new length wraps too: writing index 2^31-1 makes it negative and drops the elements.
        truncate(double(int32_t(uint32_t(idx) + 1u)));
    }
    return false;
}
bool ArrayObject::hasOwn(Activation& act, const std::string& name)
{
    if (name == "length") return true;
    return Object::hasOwn(act, name);
}

void ArrayObject::setLength(Activation&, double len)
{
    if (std::isnan(len) || len < 0) len = 0;
    len = std::floor(len);
    if (len > double(Vm::MAX_ARRAY_LENGTH)) len = double(Vm::MAX_ARRAY_LENGTH);
    truncate(len);
}

void ArrayObject::truncate(double len)
{
    if (len < length) {
        // Elements from the new length up to the old one go.
        auto& items = m_props.items();
        std::vector<std::string> drop;
        for (auto& p : items) {
            if (p.name.empty() || p.name.size() > 10 || p.name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            double i = std::strtod(p.name.c_str(), nullptr);
            if (i >= len && i < length) drop.push_back(p.name);
        }
        for (auto& n : drop) m_props.remove(n, true);
    }
    length = len;
}

} // namespace zv::avm1
