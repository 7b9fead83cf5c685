// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// System (capabilities, security), Key, Mouse and Stage.
#include "avm1/builtins.h"

namespace zv::avm1 {

namespace {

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

Value showSettings(Activation&, Object*, std::vector<Value>&) { return Value(); }

Value setClipboard(Activation&, Object*, std::vector<Value>&) { return Value(); }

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
    g->define("Key", Value(key), DontEnum);

    Object* mouse = vm.newObject();
    vm.mouseObject = mouse;
    vm.defineMethods(mouse, {{"show", mouseShowHide, 0}, {"hide", mouseShowHide, 0}});
    std::vector<Value> mouseArgs{Value(mouse)};
    vm.call(act, g->get(act, "AsBroadcaster").object()->get(act, "initialize"), nullptr, mouseArgs);
    g->define("Mouse", Value(mouse), DontEnum);

    Object* stage = vm.newObject();
    vm.stageObject = stage;
    std::vector<Value> stageArgs{Value(stage)};
    vm.call(act, g->get(act, "AsBroadcaster").object()->get(act, "initialize"), nullptr, stageArgs);
    stage->define("scaleMode", Value("showAll"));
    stage->define("align", Value(""));
    stage->define("showMenu", Value(true));
    g->define("Stage", Value(stage), DontEnum);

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
        {"version", Value("LNX 10,0,0,0")},
    };
    for (const auto& c : capsTable) caps->define(c.name, c.v);
    system->define("capabilities", Value(caps));
    Object* security = vm.newObject();
    vm.defineMethods(security, {{"allowDomain", securityAllow, 0}, {"allowInsecureDomain", securityAllow, 0},
                                {"loadPolicyFile", securityAllow, 0}});
    security->define("sandboxType", Value("localWithFile"));
    system->define("security", Value(security));
    vm.defineMethods(system, {{"showSettings", showSettings, 0}, {"setClipboard", setClipboard, 0}});
    system->define("useCodepage", Value(false));
    Object* ime = vm.newObject();
    std::vector<Value> imeArgs{Value(ime)};
    vm.call(act, g->get(act, "AsBroadcaster").object()->get(act, "initialize"), nullptr, imeArgs);
    system->define("IME", Value(ime));
    g->define("System", Value(system), DontEnum);
}

} // namespace zv::avm1
