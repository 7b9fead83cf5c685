// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Numbered natives, version-hidden properties, element writes of the Array methods, String
// argument wrapping and object-to-primitive conversion.
#include "assembler.h"

#include <gtest/gtest.h>

namespace zv::avm1::test {
namespace {

using A = Action;

// One pushed argument: a number, a string or undefined.
struct Arg {
    enum Kind { Num, Str, Undef } kind;
    double n = 0;
    std::string s;
    Arg(double v) : kind(Num), n(v) {}
    Arg(int v) : kind(Num), n(v) {}
    Arg(const char* v) : kind(Str), s(v) {}
    static Arg undef() { Arg a(0.0); a.kind = Undef; return a; }
};

Asm& pushArgs(Asm& a, const std::vector<Arg>& args)
{
    for (auto it = args.rbegin(); it != args.rend(); ++it) {
        if (it->kind == Arg::Num) a.push(it->n);
        else if (it->kind == Arg::Str) a.push(it->s);
        else a.pushUndefined();
    }
    return a.push(double(args.size()));
}

// name(args...) left on the stack.
Asm& callFn(Asm& a, const std::string& name, const std::vector<Arg>& args)
{
    return pushArgs(a, args).push(name).op(A::CallFunction);
}

// object.method(args...) left on the stack.
Asm& callMethod(Asm& a, const std::string& object, const std::string& method, const std::vector<Arg>& args)
{
    return pushArgs(a, args).push(object).op(A::GetVariable).push(method).op(A::CallMethod);
}

// Traces the enumerated names of a variable, newest first, joined with commas.
Asm& traceKeys(Asm& a, const std::string& name)
{
    a.push("keys").push("").op(A::SetVariable);
    a.push(name).op(A::GetVariable).op(A::Enumerate2);
    static int counter = 0;
    std::string loop = "keys_" + std::to_string(counter++);
    a.label(loop).storeRegister(0).pushNull().op(A::Equals2).branchIf(loop + "_end");
    a.push("keys").push("keys").op(A::GetVariable).pushRegister(0).op(A::Add2).push(",").op(A::Add2).op(A::SetVariable);
    a.jump(loop);
    a.label(loop + "_end").traceVar("keys");
    return a;
}

TEST(Avm1Natives, asnative_hands_out_builtins_by_number)
{
    struct Case {
        std::vector<Arg> id;
        Arg input;
        const char* expected;
    } cases[] = {
        {{100, 0}, "&", "%26"},              // escape
        {{100, 1}, "%26", "&"},              // unescape
        {{"100", "2"}, "42px", "42"},        // parseInt, numbers given as strings
        {{200, 0}, -3, "3"},                 // Math.abs
        {{200, 4294967296.0 + 0}, -3, "3"},  // the index wraps as a 32-bit integer
        {{200, 17.9}, 2, "NaN"},             // Math.pow(2) (fractions are cut off)
    };
    for (const auto& c : cases) {
        Asm a;
        pushArgs(a, {c.input});
        callFn(a, "ASnative", c.id);
        a.pushUndefined().op(A::CallMethod).op(A::Trace);
        EXPECT_EQ(run(a, 8), c.expected) << c.expected;
    }
    // Anything but two arguments, or an unknown number, gives undefined.
    Asm a;
    callFn(a, "ASnative", {100}).op(A::TypeOf).op(A::Trace);
    callFn(a, "ASnative", {100, 0, 0}).op(A::TypeOf).op(A::Trace);
    callFn(a, "ASnative", {"onehundred", 0}).op(A::TypeOf).op(A::Trace);
    callFn(a, "ASnative", {100, 0}).op(A::TypeOf).op(A::Trace);
    EXPECT_EQ(run(a, 8), "undefined\nundefined\nundefined\nfunction");
}

TEST(Avm1Natives, asset_native_names_take_consecutive_numbers)
{
    Asm a;
    a.push("o").push(0.0).op(A::InitObject).op(A::SetVariable);
    // Empty names still use up a number; a leading 1 is dropped, 8 hides the name before SWF 8.
    a.push(3.0).push(",1a,b,8c").push(200.0).push("o").op(A::GetVariable).push(4.0).push("ASSetNative");
    a.op(A::CallFunction).op(A::Pop);
    callMethod(a, "o", "a", {-2.5}).op(A::Trace); // 200,4: Math.cos
    callMethod(a, "o", "b", {1}).op(A::Trace);    // 200,5: Math.atan2(1)
    a.push("o").op(A::GetVariable).push("c").op(A::GetMember).op(A::TypeOf).op(A::Trace);
    std::string swf8 = run(a, 8);
    std::string swf7 = run(a, 7);
    EXPECT_EQ(swf8, "-0.801143615546934\nNaN\nfunction");
    EXPECT_EQ(swf7, "-0.801143615546934\nNaN\nundefined");
}

TEST(Avm1Natives, asset_native_accessor_reads_through_the_getter)
{
    Asm a;
    a.push("o").push("x").push("old").push("y").push("keep").push(2.0).op(A::InitObject).op(A::SetVariable);
    // x gets getter 200,0 (Math.abs: NaN without an argument) and setter 200,1, y the next
    // pair (Math.max: -Infinity); "9y" hides y from SWF 8, the old value with it. Both keep
    // their places in the list.
    a.push("x,9y").push(200.0).push("o").op(A::GetVariable).push(3.0).push("ASSetNativeAccessor");
    a.op(A::CallFunction).op(A::Pop);
    a.push("o").op(A::GetVariable).push("x").op(A::GetMember).op(A::Trace);
    a.push("o").op(A::GetVariable).push("y").op(A::GetMember).op(A::Trace);
    traceKeys(a, "o");
    EXPECT_EQ(run(a, 8), "NaN\nundefined\nx,y,");
    EXPECT_EQ(run(a, 9), "NaN\n-Infinity\nx,y,");
}

TEST(Avm1Natives, asnew_tells_constructor_calls)
{
    // f() traces ASnative(2,0)() as seen from inside f.
    Asm f;
    f.push(0.0);
    callFn(f, "ASnative", {2, 0});
    f.pushUndefined().op(A::CallMethod).op(A::Trace);
    Asm a;
    a.function("f", {}, f);
    callFn(a, "f", {}).op(A::Pop);
    pushArgs(a, {}).push("f").op(A::NewObject).op(A::Pop);
    EXPECT_EQ(run(a), "false\ntrue");
}

TEST(Avm1Natives, version_hidden_properties_stay_own_and_listed)
{
    // Flag 128 hides from SWF 5, 256 from SWF 6 only, 1024 from SWF 6 and older. (SWF 5 has
    // no hasOwnProperty.)
    struct Case {
        double flag;
        int version;
        const char* expected;
    } cases[] = {
        {128, 5, "undefined\nundefined\np,"}, {128, 6, "1\ntrue\np,"},
        {256, 5, "1\nundefined\np,"},         {256, 6, "undefined\ntrue\np,"}, {256, 7, "1\ntrue\np,"},
        {1024, 6, "undefined\ntrue\np,"}, {1024, 7, "1\ntrue\np,"},
    };
    for (const auto& c : cases) {
        Asm a;
        a.push("o").push("p").push(1.0).push(1.0).op(A::InitObject).op(A::SetVariable);
        // ASSetPropFlags(o, "p", flag)
        a.push(c.flag).push("p").push("o").op(A::GetVariable).push(3.0).push("ASSetPropFlags").op(A::CallFunction).op(A::Pop);
        a.push("o").op(A::GetVariable).push("p").op(A::GetMember).op(A::Trace);
        callMethod(a, "o", "hasOwnProperty", {"p"}).op(A::Trace);
        traceKeys(a, "o");
        EXPECT_EQ(run(a, c.version), c.expected) << c.flag << " in SWF " << c.version;
    }
}

// Builds `arr` with the given elements (undefined ones are holes) and the given length.
Asm sparseArray(const std::vector<std::pair<int, const char*>>& items, int length)
{
    Asm a;
    a.push("arr").push(0.0).op(A::InitArray).op(A::SetVariable);
    for (auto& [i, v] : items) a.push("arr").op(A::GetVariable).push(double(i)).push(v).op(A::SetMember);
    a.push("arr").op(A::GetVariable).push("length").push(double(length)).op(A::SetMember);
    return a;
}

TEST(Avm1Natives, array_methods_rewrite_the_elements_they_move)
{
    // Moved elements are deleted and added again (so they enumerate as the newest) and holes
    // become real undefined elements; an odd middle element stays where it was.
    {
        Asm a = sparseArray({{0, "a"}, {1, "b"}, {2, "c"}}, 3);
        callMethod(a, "arr", "reverse", {}).op(A::Trace);
        traceKeys(a, "arr");
        EXPECT_EQ(run(a, 8), "c,b,a\n2,0,1,");
    }
    {
        Asm a = sparseArray({{3, "x"}}, 4);
        callMethod(a, "arr", "reverse", {}).op(A::Pop);
        traceKeys(a, "arr");
        EXPECT_EQ(run(a, 8), "2,1,3,0,");
    }
    {
        Asm a = sparseArray({{2, "x"}}, 3);
        callMethod(a, "arr", "unshift", {"p", "q"}).op(A::Trace);
        a.traceVar("arr");
        traceKeys(a, "arr");
        EXPECT_EQ(run(a, 8), "5\np,q,undefined,undefined,x\n1,0,2,3,4,");
    }
    {
        // An element that can't be deleted keeps its place and takes the new value.
        Asm a = sparseArray({{0, "a"}, {1, "b"}, {2, "c"}}, 3);
        a.push(2.0).push("0").push("arr").op(A::GetVariable).push(3.0).push("ASSetPropFlags").op(A::CallFunction).op(A::Pop);
        callMethod(a, "arr", "unshift", {"z"}).op(A::Pop);
        a.traceVar("arr");
        traceKeys(a, "arr");
        EXPECT_EQ(run(a, 8), "z,a,b,c\n1,2,3,0,");
    }
}

TEST(Avm1Natives, array_splice_refuses_undefined_and_negative_counts)
{
    struct Case {
        std::vector<Arg> args;
        const char* expected; // result; array after
    } cases[] = {
        {{}, "undefined;a,b,c"},
        {{Arg::undef()}, "undefined;a,b,c"},
        {{1, Arg::undef()}, "undefined;a,b,c"},
        {{1, -1}, "undefined;a,b,c"},
        {{1}, "b,c;a"},
        {{-9, 0, "z"}, ";z,a,b,c"},
        {{1, 1, "x", "y"}, "b;a,x,y,c"},
    };
    for (const auto& c : cases) {
        Asm a = sparseArray({{0, "a"}, {1, "b"}, {2, "c"}}, 3);
        a.push("r");
        callMethod(a, "arr", "splice", c.args).op(A::SetVariable);
        a.push("r").op(A::GetVariable).push(";").op(A::Add2).push("arr").op(A::GetVariable).op(A::Add2).op(A::Trace);
        EXPECT_EQ(run(a, 8), c.expected) << c.expected;
    }
}

TEST(Avm1Natives, array_length_follows_element_writes_with_wraparound)
{
    struct Case {
        const char* index;
        const char* expected; // length; keys
    } cases[] = {
        {"5", "6;5,1,0,"},
        {"-5", "2;-5,1,0,"},
        {"2147483648", "2;2147483648,1,0,"},         // wraps negative: no growth
        {"2147483647", "-2147483648;2147483647,"},   // the length wraps and drops 0 and 1
        {"4294967297", "2;4294967297,1,0,"},         // index 1 after wrapping
        {"302231454903659441160191", "-2147483648;302231454903659441160191,"},
    };
    for (const auto& c : cases) {
        Asm a = sparseArray({{0, "a"}, {1, "b"}}, 2);
        a.push("arr").op(A::GetVariable).push(c.index).push("v").op(A::SetMember);
        a.push("arr").op(A::GetVariable).push("length").op(A::GetMember).push(";").op(A::Add2).op(A::Trace);
        traceKeys(a, "arr");
        std::string out = run(a, 8);
        auto nl = out.find('\n');
        ASSERT_NE(nl, std::string::npos);
        EXPECT_EQ(out.substr(0, nl) + out.substr(nl + 1), c.expected) << c.index;
    }
}

TEST(Avm1Natives, string_positions_wrap_and_missing_arguments_give_undefined)
{
    struct Case {
        const char* method;
        std::vector<Arg> args;
        const char* expected;
    } cases[] = {
        {"charAt", {4294967297.0}, "e"},
        {"indexOf", {"l", 4294967299.0}, "3"},
        {"lastIndexOf", {"l", 4294967298.0}, "2"},
        {"slice", {4294967296.0, 4294967298.0}, "He"},
        {"substr", {4294967296.0, -4294967294.0}, "He"},
        {"substring", {4294967296.0, -4294967294.0}, "He"},
        {"indexOf", {}, "undefined"},
        {"lastIndexOf", {}, "undefined"},
        {"slice", {}, "undefined"},
        {"substr", {}, "undefined"},
        {"substring", {}, "undefined"},
        {"split", {",", -1}, ""},
        {"split", {Arg::undef(), 0}, "Hello"},
    };
    for (const auto& c : cases) {
        Asm a;
        a.push("s").push("Hello").op(A::SetVariable);
        callMethod(a, "s", c.method, c.args).op(A::Trace);
        EXPECT_EQ(run(a, 8), c.expected) << c.method;
    }
}

TEST(Avm1Natives, lone_surrogates_trace_as_replacement_characters)
{
    Asm a;
    callMethod(a, "String", "fromCharCode", {0x41, 0xD801, 0x42}).op(A::Trace);
    EXPECT_EQ(run(a, 8), "A\xEF\xBF\xBD" "B");
}

TEST(Avm1Natives, object_conversion_keeps_objects_that_convert_to_objects)
{
    // valueOf giving an object leaves the object itself, which then converts with toString;
    // a toString giving nothing names the type.
    Asm makeObj;
    makeObj.push(0.0).op(A::InitObject).op(A::Return);
    Asm say;
    say.push("toString called").op(A::Trace).push("str").op(A::Return);
    Asm silent;
    silent.trace("silent toString");
    Asm a;
    a.push("o").push(0.0).op(A::InitObject).op(A::SetVariable);
    a.push("o").op(A::GetVariable).push("valueOf");
    a.function("", {}, makeObj);
    a.op(A::SetMember);
    a.push("o").op(A::GetVariable).push("toString");
    a.function("", {}, say);
    a.op(A::SetMember);
    a.push("").push("o").op(A::GetVariable).op(A::Add2).op(A::Trace);
    a.push(1.0).push("o").op(A::GetVariable).op(A::Add2).op(A::Trace);
    a.push("o").op(A::GetVariable).push("toString");
    a.function("", {}, silent);
    a.op(A::SetMember);
    a.push("o").op(A::GetVariable).op(A::Trace);
    a.push("o").op(A::GetVariable).push("valueOf").pushUndefined().op(A::SetMember);
    a.push("x").push("o").op(A::GetVariable).op(A::Add2).op(A::Trace);
    EXPECT_EQ(run(a, 8), "toString called\nstr\nNaN\nsilent toString\n[type Object]\nxundefined");
}

} // namespace
} // namespace zv::avm1::test

namespace zv::avm1::test {
namespace {

TEST(Avm1Scopes, with_define_local_takes_only_own_properties)
{
    // with (n) { var b = 10; var d = 10; }: n owns b, d only comes from n's prototype, so d
    // goes to the timeline and n keeps seeing its inherited value.
    Asm a;
    a.push("proto").push("d").push(20.0).push(1.0).op(Action::InitObject).op(Action::SetVariable);
    a.push("n").push("b").push(1.0).push(1.0).op(Action::InitObject).op(Action::SetVariable);
    a.push("n").op(Action::GetVariable).push("__proto__").push("proto").op(Action::GetVariable).op(Action::SetMember);
    Asm body;
    body.push("b").push(10.0).op(Action::DefineLocal);
    body.push("d").push(10.0).op(Action::DefineLocal);
    body.traceVar("d");
    a.push("n").op(Action::GetVariable).with(body);
    a.push("n").op(Action::GetVariable).push("b").op(Action::GetMember).op(Action::Trace);
    a.traceVar("d");
    EXPECT_EQ(run(a, 8), "20\n10\n10");
}

} // namespace
} // namespace zv::avm1::test

namespace zv::avm1::test {
namespace {

TEST(Avm1Numbers, octal_and_hex_strings_wrap_to_32_bits)
{
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"037777777777", "-1"}, {"-037777777777", "1"}, {"+010", "8"}, {" 010", "10"},
        {" -010", "-10"},       {"0x1999999981ffffff", "-2113929217"}, {"0x10", "16"},
    };
    for (const auto& c : cases) {
        Asm a;
        a.push(c.text).push(1.0).push("Number").op(Action::CallFunction).op(Action::Trace);
        EXPECT_EQ(run(a, 6), c.expected) << c.text;
    }
}

TEST(Avm1Scopes, swf4_names_are_plain_timeline_variables)
{
    // No `this` and no globals in SWF 4: NaN is an unset variable (0 in comparisons).
    Asm a;
    a.push("this").op(Action::GetVariable).op(Action::Trace);
    a.push(0.0).push("NaN").op(Action::GetVariable).op(Action::Equals).op(Action::Trace);
    a.push("this").push("a").op(Action::SetVariable);
    a.push("this").op(Action::GetVariable).op(Action::Trace);
    EXPECT_EQ(run(a, 4), "undefined\n1\na");
    // A function runs with SWF 5 rules even in an SWF 4 movie.
    Asm body;
    body.push(1.0).push(1.0).op(Action::Equals).op(Action::Trace);
    Asm b;
    b.function("f", {}, body);
    b.push(0.0).push("f").op(Action::CallFunction).op(Action::Pop);
    EXPECT_EQ(run(b, 4), "true");
}

} // namespace
} // namespace zv::avm1::test
