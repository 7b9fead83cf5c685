// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "avm1/value.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zv::avm1 {

class Activation;
class Vm;
struct Scope;

/// Property attribute bits, as ASSetPropFlags takes them.
enum PropFlag : uint16_t {
    DontEnum = 1,
    DontDelete = 2,
    ReadOnly = 4,
    // Properties hidden from movies older than the given version.
    Version6 = 128,
    // Hidden from SWF 6 movies only.
    OnlyNotVersion6 = 256,
    Version7 = 1024,
    Version8 = 4096,
    Version9 = 8192,
    Version10 = 16384,
};

/// One named slot: a value, or a getter/setter pair made by addProperty.
struct Property {
    std::string name;
    Value value;
    Object* getter = nullptr;
    Object* setter = nullptr;
    uint16_t flags = 0;
    /// How many of its getter/setter calls are running; past the nesting limit reads and
    /// writes reach the stored value instead.
    uint8_t busy = 0;
    bool isVirtual() const { return getter != nullptr; }
};

/// Properties in insertion order with lookup either exact or ASCII case-insensitive.
class PropertyMap {
public:
    /// The property, or null; caseSensitive follows the SWF version of the caller.
    Property* find(const std::string& name, bool caseSensitive);
    /// Adds a new property at the end (the caller checked it does not exist).
    Property& add(const std::string& name);
    /// Removes the property; returns false when it was not there.
    bool remove(const std::string& name, bool caseSensitive);
    std::vector<Property>& items() { return m_items; }
    const std::vector<Property>& items() const { return m_items; }
    size_t size() const { return m_items.size(); }

private:
    void reindex();
    std::vector<Property> m_items;
    std::unordered_map<std::string, std::vector<uint32_t>> m_index;
};

/// What kind of object this is, for built-ins that check their receiver.
enum class ObjectKind : uint8_t {
    Plain, Function, Array, Boolean, Number, String, Date, Clip, Button, TextField, Sound, Xml, XmlNode,
    TextFormat, Color, SharedObject, LoadVars, Other, Video
};

using NativeFn = Value (*)(Activation& act, Object* self, std::vector<Value>& args);

/// A garbage-tolerant script object: the interpreter's heap owns it until the movie ends.
class Object {
public:
    explicit Object(ObjectKind kind = ObjectKind::Plain) : m_kind(kind) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectKind kind() const { return m_kind; }
    PropertyMap& props() { return m_props; }

    /// Reads a property through the prototype chain, running getters and __resolve.
    Value get(Activation& act, const std::string& name);
    /// Writes a property: setters up the prototype chain run, ReadOnly is honoured.
    void set(Activation& act, const std::string& name, const Value& v);
    /// True when the object or its prototype chain has the property.
    bool has(Activation& act, const std::string& name);
    /// True when the object itself has the property (own or virtual).
    virtual bool hasOwn(Activation& act, const std::string& name);
    /// Deletes an own property unless DontDelete; returns whether it was removed.
    virtual bool remove(Activation& act, const std::string& name);
    /// Defines an own property without running setters (for built-ins and InitObject).
    void define(const std::string& name, const Value& v, uint16_t flags = 0);
    /// Enumerable names of the object and its prototypes, most recently added first.
    virtual std::vector<std::string> keys(Activation& act);

    /// Read hook for objects with virtual slots (display objects); called after own properties.
    virtual bool getVirtual(Activation&, const std::string&, Value&) { return false; }
    /// Write hook called before own properties; true when it consumed the write.
    virtual bool setVirtual(Activation&, const std::string&, const Value&) { return false; }
    /// Own read with getters run; false when absent.
    bool getOwn(Activation& act, const std::string& name, Value& out, Object* thisObj);

    Object* proto() const { return m_proto; }
    void setProto(Object* p) { m_proto = p; m_hasProto = true; m_protoValue = Value(); }
    /// Sets __proto__ to any value; a primitive ends the chain but reads back as itself.
    void setProtoValue(const Value& v) { setProto(v.object()); if (!v.isObject()) m_protoValue = v; }
    bool hasProtoSlot() const { return m_hasProto; }
    void clearProto() { m_proto = nullptr; m_hasProto = false; m_protoValue = Value(); }

    /// Interfaces listed by ImplementsOp on a constructor.
    std::vector<Object*> interfaces;
    /// Wrapped primitive of Boolean/Number/String objects.
    Value primitive;
    /// Milliseconds since the epoch for Date objects.
    double dateValue = 0;
    /// Watchers made by watch(): property name to callback and user data.
    struct Watcher {
        std::string name;
        Object* callback;
        Value data;
        uint8_t busy = 0;
    };
    std::vector<Watcher> watchers;

protected:
    ObjectKind m_kind;
    PropertyMap m_props;
    Object* m_proto = nullptr;
    Value m_protoValue;
    bool m_hasProto = true;
};

/// How deeply a getter, setter or watcher may re-enter itself: movies before SWF 7 run it once.
inline uint8_t accessorNestingLimit(int swfVersion) { return swfVersion >= 7 ? 65 : 1; }

/// The compiled form of a DefineFunction/DefineFunction2 body.
struct ScriptFunction {
    std::shared_ptr<const std::vector<uint8_t>> code;
    size_t start = 0;
    size_t length = 0;
    std::string name;
    /// Parameters with the register they go to (0: none).
    std::vector<std::pair<uint8_t, std::string>> params;
    uint8_t registerCount = 4;
    uint16_t flags = 0;
    bool isFunction2 = false;
    int swfVersion = 6;
    std::shared_ptr<Scope> scope;
    std::shared_ptr<std::vector<std::string>> constantPool;
    Object* baseClip = nullptr;
};

/// A callable object: native code, a script body, or both (constructors of built-ins).
class FunctionObject : public Object {
public:
    FunctionObject() : Object(ObjectKind::Function) {}
    NativeFn native = nullptr;
    /// Runs for `new`; when absent a plain object is made and `native`/the script initialises it.
    NativeFn constructor = nullptr;
    std::shared_ptr<ScriptFunction> script;
};

/// An Array: elements are ordinary properties named "0", "1", ...; length is tracked here.
class ArrayObject : public Object {
public:
    ArrayObject() : Object(ObjectKind::Array) {}
    bool getVirtual(Activation& act, const std::string& name, Value& out) override;
    bool setVirtual(Activation& act, const std::string& name, const Value& v) override;
    bool hasOwn(Activation& act, const std::string& name) override;
    /// Sets the length, deleting elements past it.
    void setLength(Activation& act, double len);
    /// Sets the length as it is (negative too), deleting the elements from it up to the old one.
    void truncate(double len);
    double length = 0;
};

/// Parses a property name as an array index; -1 when it is not one.
int64_t arrayIndex(const std::string& name);

} // namespace zv::avm1
