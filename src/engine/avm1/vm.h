// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "avm1/object.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zv::avm1 {

class DisplayBridge;

/// One link of the scope chain: the global object, a timeline, a function's locals or a With object.
struct Scope {
    enum class Kind : uint8_t { Global, Timeline, Local, With };
    Kind kind = Kind::Global;
    Object* obj = nullptr;
    std::shared_ptr<Scope> parent;
};

/// Where the interpreter's output goes (the Player forwards these to its listener).
class VmOutput {
public:
    virtual ~VmOutput() = default;
    virtual void trace(const std::string&) {}
    virtual void fsCommand(const std::string&, const std::string&) {}
    virtual void getUrl(const std::string&, const std::string&, int) {}
    virtual void notice(const std::string&) {}
    /// A script has run for the time limit: true stops it, false gives it another period.
    virtual bool stopSlowScript() { return true; }
};

/// Thrown through native code to unwind a script: a Throw action, or a limit that stops the script.
struct ScriptThrow {
    Value value;
};
struct ScriptAbort {
    std::string reason;
};
/// Unwinds code whose clip left the display list while it ran: it ends without a word.
struct ScriptHalt {};

/// One running piece of code: a frame script, an event handler or a function call.
class Activation {
public:
    Activation(Vm& vm, int swfVersion) : vm(vm), swfVersion(swfVersion) {}
    Vm& vm;
    int swfVersion;
    std::shared_ptr<Scope> scope;
    Object* thisObj = nullptr;
    /// The clip the code belongs to, and the current tellTarget clip.
    Object* baseClip = nullptr;
    Object* target = nullptr;
    std::vector<Value> registers = std::vector<Value>(4);
    /// Where register numbers past this function's own go (the caller's registers), as Flash does.
    Activation* outerRegisters = nullptr;
    /// Register r, or null when no activation up the chain has it.
    Value* reg(size_t r)
    {
        Activation* a = this;
        for (int guard = 0; a && guard < 300; ++guard, a = a->outerRegisters)
            if (r < a->registers.size()) return &a->registers[r];
        return nullptr;
    }
    std::shared_ptr<std::vector<std::string>> constantPool;
    Object* callee = nullptr;
    Object* arguments = nullptr;
    /// The prototype `super` refers to, for calls made through super.
    Object* superProto = nullptr;
    Object* locals = nullptr;
    std::vector<Value> stack;
    /// `this` is not a name in this function (DefineFunction2 preload/suppress flags).
    bool thisHidden = false;
    /// The running function was called by `new` (natives see their caller's).
    bool constructing = false;
    bool caseSensitive() const { return swfVersion >= 7; }
};

/// The ActionScript 1/2 virtual machine of one player: heap, globals, prototypes, limits.
class Vm {
public:
    explicit Vm(int rootSwfVersion, VmOutput* output);
    ~Vm();
    Vm(const Vm&) = delete;
    Vm& operator=(const Vm&) = delete;

    // Heap.
    template <class T, class... A> T* make(A&&... args)
    {
        auto p = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = p.get();
        m_heap.push_back(std::move(p));
        ++m_allocatedSinceCheck;
        return raw;
    }
    /// A plain object whose prototype is Object.prototype (or the given one).
    Object* newObject(Object* proto = nullptr);
    ArrayObject* newArray(const std::vector<Value>& items = {});
    FunctionObject* newNative(NativeFn fn, NativeFn ctor = nullptr);
    /// A constructor with a fresh prototype object carrying `constructor`.
    FunctionObject* newClass(NativeFn fn, NativeFn ctor, Object* proto);
    /// Defines native methods on an object from a table.
    struct Method {
        const char* name;
        NativeFn fn;
        uint16_t flags;
    };
    void defineMethods(Object* target, const std::vector<Method>& table, uint16_t extraFlags = DontEnum);

    // Calls.
    /// Calls a function value; non-functions give undefined.
    Value call(Activation& caller, const Value& fn, Object* thisObj, std::vector<Value> args,
               Object* superProto = nullptr);
    /// `new ctor(args)`.
    Value construct(Activation& caller, const Value& ctor, std::vector<Value> args);
    /// Calls obj[name](args) if it is a function; `found` tells whether it was.
    Value callMethod(Activation& caller, Object* obj, const std::string& name, std::vector<Value> args,
                     bool* found = nullptr);
    /// Runs a block of actions as a top-level script of `clip` (frame script, event handler body).
    /// `stack`, when given, is the stack the actions work on (a frame called by Call shares
    /// its caller's).
    void runScript(std::shared_ptr<const std::vector<uint8_t>> code, size_t start, size_t length, Object* clip,
                   int swfVersion, Object* thisObj = nullptr, std::vector<Value>* stack = nullptr);

    // Globals.
    Object* global = nullptr;
    Object* objectProto = nullptr;
    Object* functionProto = nullptr;
    Object* arrayProto = nullptr;
    Object* stringProto = nullptr;
    Object* numberProto = nullptr;
    Object* booleanProto = nullptr;
    Object* dateProto = nullptr;
    Object* movieClipProto = nullptr;
    Object* buttonProto = nullptr;
    Object* textFieldProto = nullptr;
    Object* textFormatProto = nullptr;
    Object* xmlNodeProto = nullptr;
    Object* xmlProto = nullptr;
    Object* errorProto = nullptr;
    Object* broadcasterMethods = nullptr;
    Object* keyObject = nullptr;
    Object* mouseObject = nullptr;
    Object* stageObject = nullptr;

    int rootSwfVersion;
    VmOutput* output;
    DisplayBridge* display = nullptr;
    /// Virtual time in milliseconds since the movie started (getTimer, intervals).
    double timeMs = 0;
    /// Folder SharedObject files live in; empty: nothing is stored.
    std::string sharedObjectDir;
    /// Folder relative URLs of LoadVars/XML are read from.
    std::string baseDir;

    /// Pending setInterval/setTimeout timers.
    struct Timer {
        int id;
        Value fn;
        Object* thisObj;
        std::string method;
        std::vector<Value> args;
        double interval;
        double due;
        bool once;
    };
    std::map<int, Timer> timers;
    int nextTimerId = 1;
    /// Runs the timers that became due by timeMs, then the finished loads.
    void runTimers(double until);
    /// Runs after each timer callback (the player runs the actions it queued, e.g. onLoad).
    std::function<void()> afterTimer;
    /// Loads (XML.load, LoadVars.load) finish on the next frame end, in request order.
    std::vector<std::function<void()>> pendingLoads;
    /// Every NetStream made, advanced at each frame end.
    std::vector<Object*> netStreams;

    /// Call depth and the time the current top-level script started, for the limits.
    int depth = 0;
    std::chrono::steady_clock::time_point scriptStart;
    bool scriptTimedOut = false;
    /// Checked inside loops: throws ScriptAbort once the script has run too long.
    void checkLimits();
    static constexpr int MAX_DEPTH = 256;
    static constexpr double MAX_SCRIPT_SECONDS = 15.0;
    /// Seconds a script may run before the output is asked whether to stop it.
    double scriptTimeLimit = MAX_SCRIPT_SECONDS;
    static constexpr size_t MAX_ARRAY_LENGTH = 1u << 24;
    static constexpr size_t MAX_STRING_BYTES = 1u << 26;
    static constexpr size_t MAX_OBJECTS = 20u << 20;

    /// Writes a line of trace output.
    void trace(const std::string& s);
    /// A "Warning: ..." line, as the debug player prints.
    void warn(const std::string& s) { trace("Warning: " + s); }

    /// The global scope link.
    std::shared_ptr<Scope> globalScope;
    /// Registered classes (Object.registerClass): symbol name to constructor.
    std::map<std::string, Object*> registeredClasses;
    /// Set by construct() for the script function it calls next.
    bool constructNext = false;

private:
    std::vector<std::unique_ptr<Object>> m_heap;
    size_t m_allocatedSinceCheck = 0;
};

// Conversions (need an activation: objects run toString/valueOf, results depend on the SWF version).
std::string toString(Activation& act, const Value& v);
double toNumber(Activation& act, const Value& v);
bool toBoolean(Activation& act, const Value& v);
/// ToPrimitive: valueOf first (toString first for Date objects unless hint is "number").
Value toPrimitive(Activation& act, const Value& v, bool preferString = false);
/// Boxes primitives (undefined and null give null).
Object* toObject(Activation& act, const Value& v);
int32_t toInt(Activation& act, const Value& v);
/// The result of `typeof`.
std::string typeOf(const Value& v);
/// Abstract equality (==) with the rules of the given version.
bool looseEquals(Activation& act, const Value& a, const Value& b);
/// Strict equality (===).
bool strictEquals(const Value& a, const Value& b);
/// Abstract relational comparison a < b: true, false, or undefined (NaN involved).
Value lessThan(Activation& act, const Value& a, const Value& b);
/// True when the object is callable.
inline bool isFunction(const Value& v) { return v.object() && v.object()->kind() == ObjectKind::Function; }
/// Argument i or undefined.
inline const Value& arg(const std::vector<Value>& args, size_t i)
{
    static const Value undef;
    return i < args.size() ? args[i] : undef;
}
/// instanceof: walks the prototype chain and the implemented interfaces.
bool instanceOf(Activation& act, Object* obj, Object* ctor);

} // namespace zv::avm1
