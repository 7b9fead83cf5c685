// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// System (capabilities, security), Key, Mouse and Stage.
#include "avm1/builtins.h"
#include "avm1/display_bridge.h"
#include "avm1/geom.h"

#include <cctype>

namespace zv::avm1 {

namespace {

/// Key, Mouse and Stage became broadcasters in SWF 6: older movies do not see the listener methods.
void hideListenerMethodsBefore6(Object* o)
{
    for (const char* name : {"addListener", "removeListener", "broadcastMessage"})
        if (Property* p = o->props().find(name, true)) p->flags |= Version6;
}

Value keyIsDown(Activation& act, Object*, std::vector<Value>& args)
{
    int code = toInt(act, arg(args, 0));
    Value down = act.vm.keyObject->get(act, "__down" + std::to_string(code));
    return Value(down.isBool() && down.b);
}

Value keyGetCode(Activation& act, Object*, std::vector<Value>&)
{
    Property* p = act.vm.keyObject->props().find("__lastCode", true);
    return p ? p->value : Value(0.0);
}

Value keyGetAscii(Activation& act, Object*, std::vector<Value>&)
{
    Property* p = act.vm.keyObject->props().find("__lastAscii", true);
    return p ? p->value : Value(0.0);
}

Value keyIsToggled(Activation&, Object*, std::vector<Value>&) { return Value(false); }

Value mouseShowHide(Activation&, Object*, std::vector<Value>&) { return Value(1.0); }

Value securityAllow(Activation&, Object*, std::vector<Value>&) { return Value(); }

// allowDomain answers whether it was given a domain at all, whatever the value.
Value allowDomain(Activation&, Object*, std::vector<Value>& args) { return Value(!args.empty()); }

Value showSettings(Activation&, Object*, std::vector<Value>&) { return Value(); }

// The clipboard takes any text; a call without one changes nothing.
Value setClipboard(Activation&, Object*, std::vector<Value>& args) { return Value(!args.empty()); }

// System.Product names an installable application; nothing is ever installed or launched here.
Value productCtor(Activation& act, Object* self, std::vector<Value>& args)
{
    if (self) self->set(act, "name", arg(args, 0));
    return Value();
}

Value productAction(Activation&, Object*, std::vector<Value>&) { return Value(true); }


// Stage: its properties are getters and setters on the object itself.
struct StageState {
    std::string align;
    std::string scaleMode = "showAll";
    bool showMenu = true;
    bool fullScreen = false;
};

StageState& stageState(Vm& vm)
{
    // One Stage per interpreter; the state lives in a hidden slot holding a native holder object.
    struct Holder : Object {
        StageState state;
    };
    Property* p = vm.stageObject->props().find("__state", true);
    if (p)
        if (auto* h = dynamic_cast<Holder*>(p->value.object())) return h->state;
    auto* h = vm.make<Holder>();
    h->clearProto();
    vm.stageObject->define("__state", Value(static_cast<Object*>(h)), DontEnum | DontDelete);
    return h->state;
}

Value stageGetWidth(Activation& act, Object*, std::vector<Value>&)
{
    double w = 0, h = 0;
    if (act.vm.display) act.vm.display->stageSize(w, h);
    return Value(w);
}

Value stageGetHeight(Activation& act, Object*, std::vector<Value>&)
{
    double w = 0, h = 0;
    if (act.vm.display) act.vm.display->stageSize(w, h);
    return Value(h);
}

Value stageGetAlign(Activation& act, Object*, std::vector<Value>&) { return Value(stageState(act.vm).align); }

Value stageSetAlign(Activation& act, Object*, std::vector<Value>& args)
{
    // Any L, T, R and B letters in the text count, in either case; the result lists them in that order.
    std::string text = toString(act, arg(args, 0));
    bool has[4] = {};
    for (char c : text) {
        switch (std::toupper(static_cast<unsigned char>(c))) {
        case 'L': has[0] = true; break;
        case 'T': has[1] = true; break;
        case 'R': has[2] = true; break;
        case 'B': has[3] = true; break;
        default: break;
        }
    }
    std::string out;
    for (int i = 0; i < 4; ++i)
        if (has[i]) out += "LTRB"[i];
    stageState(act.vm).align = out;
    return Value();
}

Value stageGetScaleMode(Activation& act, Object*, std::vector<Value>&) { return Value(stageState(act.vm).scaleMode); }

Value stageSetScaleMode(Activation& act, Object*, std::vector<Value>& args)
{
    std::string want = asciiLower(toString(act, arg(args, 0)));
    for (const char* mode : {"showAll", "exactFit", "noBorder", "noScale"})
        if (want == asciiLower(mode)) stageState(act.vm).scaleMode = mode;
    return Value();
}

Value stageGetShowMenu(Activation& act, Object*, std::vector<Value>&) { return Value(stageState(act.vm).showMenu); }

Value stageSetShowMenu(Activation& act, Object*, std::vector<Value>& args)
{
    stageState(act.vm).showMenu = toBoolean(act, arg(args, 0));
    return Value();
}

Value stageGetDisplayState(Activation& act, Object*, std::vector<Value>&)
{
    return Value(stageState(act.vm).fullScreen ? "fullScreen" : "normal");
}

Value stageSetDisplayState(Activation& act, Object* self, std::vector<Value>& args)
{
    std::string want = asciiLower(toString(act, arg(args, 0)));
    bool full;
    if (want == "fullscreen") full = true;
    else if (want == "normal") full = false;
    else return Value();
    StageState& st = stageState(act.vm);
    if (st.fullScreen == full) return Value();
    st.fullScreen = full;
    // Listeners hear the change at once.
    Object* stage = self ? self : act.vm.stageObject;
    act.vm.callMethod(act, stage, "broadcastMessage", {Value("onFullScreen"), Value(full)});
    return Value();
}

void installStage(Vm& vm, Activation& act)
{
    Object* stage = vm.newObject();
    vm.stageObject = stage;
    std::vector<Value> stageArgs{Value(stage)};
    vm.call(act, vm.global->get(act, "AsBroadcaster").object()->get(act, "initialize"), nullptr, stageArgs);
    defineAccessor(vm, stage, "scaleMode", stageGetScaleMode, stageSetScaleMode, 0);
    defineAccessor(vm, stage, "align", stageGetAlign, stageSetAlign, 0);
    defineAccessor(vm, stage, "width", stageGetWidth, nullptr, 0);
    defineAccessor(vm, stage, "height", stageGetHeight, nullptr, 0);
    defineAccessor(vm, stage, "showMenu", stageGetShowMenu, stageSetShowMenu, 0);
    defineAccessor(vm, stage, "displayState", stageGetDisplayState, stageSetDisplayState, 0);
    hideListenerMethodsBefore6(stage);
    vm.global->define("Stage", Value(stage), DontEnum);
}

} // namespace

void installSystemClasses(Vm& vm)
{
    Object* g = vm.global;

    // Key: a broadcaster with the key code constants.
    Object* key = vm.newObject();
    vm.keyObject = key;
    vm.defineMethods(key, {
        {"isDown", keyIsDown, 0}, {"getCode", keyGetCode, 0}, {"getAscii", keyGetAscii, 0},
        {"isToggled", keyIsToggled, 0},
    });
    struct KeyCode {
        const char* name;
        int code;
    };
    static const KeyCode codes[] = {
        {"ALT", 18}, {"BACKSPACE", 8}, {"CAPSLOCK", 20}, {"CONTROL", 17}, {"DELETEKEY", 46}, {"DOWN", 40},
        {"END", 35}, {"ENTER", 13}, {"ESCAPE", 27}, {"HOME", 36}, {"INSERT", 45}, {"LEFT", 37}, {"PGDN", 34},
        {"PGUP", 33}, {"RIGHT", 39}, {"SHIFT", 16}, {"SPACE", 32}, {"TAB", 9}, {"UP", 38},
    };
    for (const auto& c : codes) key->define(c.name, Value(double(c.code)), DontEnum | DontDelete | ReadOnly);
    Activation act(vm, 8);
    std::vector<Value> initArgs{Value(key)};
    vm.call(act, g->get(act, "AsBroadcaster").object()->get(act, "initialize"), nullptr, initArgs);
    hideListenerMethodsBefore6(key);
    g->define("Key", Value(key), DontEnum);

    Object* mouse = vm.newObject();
    vm.mouseObject = mouse;
    vm.defineMethods(mouse, {{"show", mouseShowHide, 0}, {"hide", mouseShowHide, 0}});
    std::vector<Value> mouseArgs{Value(mouse)};
    vm.call(act, g->get(act, "AsBroadcaster").object()->get(act, "initialize"), nullptr, mouseArgs);
    hideListenerMethodsBefore6(mouse);
    g->define("Mouse", Value(mouse), DontEnum);

    installStage(vm, act);

    Object* system = vm.newObject();
    Object* caps = vm.newObject();
    struct Cap {
        const char* name;
        Value v;
    };
    const Cap capsTable[] = {
        {"avHardwareDisable", Value(false)}, {"hasAccessibility", Value(true)}, {"hasAudio", Value(true)},
        {"hasAudioEncoder", Value(true)}, {"hasEmbeddedVideo", Value(true)}, {"hasMP3", Value(true)},
        {"hasPrinting", Value(true)}, {"hasScreenBroadcast", Value(false)}, {"hasScreenPlayback", Value(false)},
        {"hasStreamingAudio", Value(true)}, {"hasStreamingVideo", Value(true)}, {"hasVideoEncoder", Value(true)},
        {"isDebugger", Value(false)}, {"language", Value("en")}, {"localFileReadDisable", Value(false)},
        {"manufacturer", Value("Adobe Linux")}, {"os", Value("Linux")}, {"pixelAspectRatio", Value(1.0)},
        {"playerType", Value("StandAlone")}, {"screenColor", Value("color")}, {"screenDPI", Value(72.0)},
        {"screenResolutionX", Value(1920.0)}, {"screenResolutionY", Value(1080.0)},
        {"version", Value("LNX 10,0,0,0")}, {"serverString", Value(std::string())}, {"windowlessDisable", Value(false)},
        {"hasTLS", Value(true)}, {"hasIME", Value(false)},
    };
    for (const auto& c : capsTable) caps->define(c.name, c.v);
    system->define("capabilities", Value(caps));
    Object* security = vm.newObject();
    vm.defineMethods(security, {{"allowDomain", allowDomain, 0}, {"allowInsecureDomain", securityAllow, 0},
                                {"loadPolicyFile", securityAllow, 0}});
    security->define("sandboxType", Value("localWithFile"));
    system->define("security", Value(security));
    vm.defineMethods(system, {{"showSettings", showSettings, 0}, {"setClipboard", setClipboard, 0}});
    system->define("useCodepage", Value(false));
    system->define("exactSettings", Value(vm.rootSwfVersion >= 7), Version6);
    Object* productProto = vm.newObject();
    FunctionObject* product = vm.newClass(productCtor, nullptr, productProto);
    vm.defineMethods(productProto, {{"launch", productAction, 0}, {"download", productAction, 0}});
    system->define("Product", Value(static_cast<Object*>(product)), DontEnum);
    Object* ime = vm.newObject();
    std::vector<Value> imeArgs{Value(ime)};
    vm.call(act, g->get(act, "AsBroadcaster").object()->get(act, "initialize"), nullptr, imeArgs);
    system->define("IME", Value(ime));
    g->define("System", Value(system), DontEnum);
}

} // namespace zv::avm1
