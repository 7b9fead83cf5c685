// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// NetConnection, NetStream and XMLSocket: a local player has no server to talk to, so connections
// succeed only for the null (local) connection and every network attempt fails.
#include "avm1/builtins.h"
#include "avm1/geom.h"

#include "stub.h"

namespace zv::avm1 {

namespace {

class NetConnectionObject : public Object {
public:
    NetConnectionObject() : Object(ObjectKind::Other) {}
    bool connected = false;
    bool hasUri = false;
    std::string uri;
};

NetConnectionObject* asConnection(Object* o) { return dynamic_cast<NetConnectionObject*>(o); }

Object* prototypeOf(Activation& act, const char* className)
{
    if (act.callee) {
        Value p = act.callee->get(act, "prototype");
        if (p.object()) return p.object();
    }
    Value ctor = act.vm.global->get(act, className);
    return ctor.object() ? ctor.object()->get(act, "prototype").object() : nullptr;
}

/// Adds a read-only property computed by `get` (no setter: writes are ignored).
void defineGetter(Vm& vm, Object* target, const char* name, NativeFn get, uint16_t flags = DontEnum)
{
    Property* p = target->props().find(name, true);
    if (!p) p = &target->props().add(name);
    p->value = Value();
    p->getter = vm.newNative(get);
    p->setter = nullptr;
    p->flags = flags;
}

void sendStatus(Activation& act, Object* self, const char* code, const char* level)
{
    Object* info = act.vm.newObject();
    info->set(act, "code", Value(code));
    info->set(act, "level", Value(level));
    act.vm.callMethod(act, self, "onStatus", {Value(info)});
}

// NetConnection ---------------------------------------------------------------------------------

Value ncIsConnected(Activation&, Object* self, std::vector<Value>&)
{
    auto* nc = asConnection(self);
    return Value(nc && nc->connected);
}

Value ncUri(Activation&, Object* self, std::vector<Value>&)
{
    auto* nc = asConnection(self);
    return nc && nc->hasUri ? Value(nc->uri) : Value();
}

Value ncConstruct(Activation& act, Object*, std::vector<Value>&)
{
    auto* nc = act.vm.make<NetConnectionObject>();
    nc->setProto(prototypeOf(act, "NetConnection"));
    defineGetter(act.vm, nc, "isConnected", ncIsConnected);
    defineGetter(act.vm, nc, "uri", ncUri);
    return Value(static_cast<Object*>(nc));
}

Value ncConnect(Activation& act, Object* self, std::vector<Value>& args)
{
    auto* nc = asConnection(self);
    if (!nc || args.empty()) return Value();
    const Value& target = args[0];
    nc->hasUri = true;
    nc->uri = toString(act, target);
    // An empty address starts nothing and reports nothing.
    if (target.isString() && target.s.empty()) return Value(false);
    if (nc->connected) {
        nc->connected = false;
        sendStatus(act, self, "NetConnection.Connect.Closed", "status");
    }
    // null is the local connection that streams files (so is undefined from version 7, where it
    // does not read as ""); servers cannot be reached.
    if (target.isNull() || (target.isUndefined() && act.swfVersion >= 7)) {
        nc->connected = true;
        sendStatus(act, self, "NetConnection.Connect.Success", "status");
        return Value(true);
    }
    sendStatus(act, self, "NetConnection.Connect.Failed", "error");
    return Value(false);
}

Value ncClose(Activation& act, Object* self, std::vector<Value>&)
{
    auto* nc = asConnection(self);
    if (nc && nc->connected) {
        nc->connected = false;
        sendStatus(act, self, "NetConnection.Connect.Closed", "status");
    }
    return Value();
}

Value noop(Activation&, Object*, std::vector<Value>&) { return Value(); }

// NetStream -------------------------------------------------------------------------------------

Value zeroGetter(Activation&, Object*, std::vector<Value>&) { return Value(0.0); }

Value nsConstruct(Activation& act, Object*, std::vector<Value>& args)
{
    Object* proto = prototypeOf(act, "NetStream");
    Object* ns = newNetStreamObject(act.vm);
    ns->setProto(proto);
    // A stream over a live connection gets its playback properties, kept on the prototype.
    auto* nc = asConnection(arg(args, 0).object());
    if (nc && nc->connected && proto) {
        for (const char* name : {"currentFps", "bufferLength", "bufferTime", "liveDelay", "time", "bytesLoaded",
                                 "bytesTotal", "audiocodec", "videocodec"})
            if (!proto->props().find(name, true)) defineGetter(act.vm, proto, name, zeroGetter);
        defineNetStreamPlayback(act.vm, proto);
    }
    return Value(ns);
}

// XMLSocket -------------------------------------------------------------------------------------

Value xsConstruct(Activation& act, Object*, std::vector<Value>&)
{
    Object* o = act.vm.make<Object>(ObjectKind::Other);
    o->setProto(prototypeOf(act, "XMLSocket"));
    return Value(o);
}

Value xsConnect(Activation&, Object*, std::vector<Value>&)
{
    // No sockets: every connection attempt is refused at once.
    return Value(false);
}

// The default onData parses the text and hands the document to onXML.
Value xsOnData(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self) return Value();
    Value xml = act.vm.construct(act, act.vm.global->get(act, "XML"), {arg(args, 0)});
    act.vm.callMethod(act, self, "onXML", {xml});
    return Value();
}

// flash.net.FileReference and FileReferenceList: there is no file dialog, so nothing is ever
// picked, uploaded or downloaded. Each instance is a broadcaster of its own.
Value fileBroadcasterInit(Activation& act, Object* self, std::vector<Value>&)
{
    if (!self) return Value();
    Object* m = act.vm.broadcasterMethods;
    for (const char* name : {"broadcastMessage", "addListener", "removeListener"})
        self->define(name, m->get(act, name), DontEnum);
    self->define("_listeners", Value(static_cast<Object*>(act.vm.newArray())), DontEnum);
    return Value();
}

Value refuse(Activation&, Object*, std::vector<Value>&) { return Value(false); }

} // namespace

void installFileReferenceClasses(Vm& vm, Object* package)
{
    Object* fileProto = vm.newObject();
    FunctionObject* file = vm.newClass(fileBroadcasterInit, nullptr, fileProto);
    vm.defineMethods(fileProto, {{"browse", refuse, 0}, {"upload", refuse, 0}, {"download", refuse, 0},
                                 {"cancel", noop, 0}});
    package->define("FileReference", Value(static_cast<Object*>(file)));

    Object* listProto = vm.newObject();
    FunctionObject* list = vm.newClass(fileBroadcasterInit, nullptr, listProto);
    vm.defineMethods(listProto, {{"browse", refuse, 0}});
    package->define("FileReferenceList", Value(static_cast<Object*>(list)));
}

void installNetClasses(Vm& vm)
{
    Object* ncProto = vm.newObject();
    FunctionObject* nc = vm.newClass(nullptr, ncConstruct, ncProto);
    vm.defineMethods(ncProto, {{"connect", ncConnect, 0}, {"close", ncClose, 0}, {"call", noop, 0},
                               {"addHeader", noop, 0}});
    vm.global->define("NetConnection", Value(static_cast<Object*>(nc)), DontEnum | Version6);

    Object* nsProto = vm.newObject();
    FunctionObject* ns = vm.newClass(nullptr, nsConstruct, nsProto);
    installNetStreamMembers(vm, nsProto);
    vm.defineMethods(nsProto, {{"setBufferTime", noop, 0}, {"receiveAudio", noop, 0}, {"receiveVideo", noop, 0},
                               {"attachAudio", noop, 0}, {"attachVideo", noop, 0}, {"publish", noop, 0},
                               {"send", noop, 0}});
    vm.global->define("NetStream", Value(static_cast<Object*>(ns)), DontEnum | Version6);
    installVideoClass(vm);

    Object* xsProto = vm.newObject();
    FunctionObject* xs = vm.newClass(nullptr, xsConstruct, xsProto);
    vm.defineMethods(xsProto, {{"connect", xsConnect, 0}, {"send", noop, 0}, {"close", noop, 0},
                               {"onData", xsOnData, 0}});
    vm.global->define("XMLSocket", Value(static_cast<Object*>(xs)), DontEnum);
}

} // namespace zv::avm1
