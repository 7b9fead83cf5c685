// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// The object model as movies of each version see it: what functions and boxed primitives own,
// the prototype chain of functions, conversions of built-in prototypes, the stack a function
// body shares with its caller and the `this` of plain calls.
#include "assembler.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace zv::avm1::test {
namespace {

using A = Action;

// Pushes the value at a dotted path: the first name is a variable, the rest are members.
Asm& get(Asm& a, const std::string& path)
{
    std::stringstream parts(path);
    std::string part;
    bool first = true;
    while (std::getline(parts, part, '.')) {
        a.push(part).op(first ? A::GetVariable : A::GetMember);
        first = false;
    }
    return a;
}

// Traces typeof(path).
Asm& traceType(Asm& a, const std::string& path)
{
    get(a, path).op(A::TypeOf).op(A::Trace);
    return a;
}

TEST(Avm1ObjectModel, functions_reach_their_prototype_chain_from_swf6)
{
    struct Case {
        int version;
        const char* out;
    };
    // typeof Object.__proto__, typeof of a script function's `call`, typeof Function, and how a
    // function compares with undefined (without valueOf it converts to undefined).
    for (const Case& c : {Case{5, "undefined\nundefined\nundefined\ntrue"},
                          Case{6, "object\nfunction\nfunction\nfalse"}, Case{8, "object\nfunction\nfunction\nfalse"}}) {
        Asm body;
        body.push(1.0).op(A::Return);
        Asm a;
        a.function("f", {}, body);
        traceType(a, "Object.__proto__");
        traceType(a, "f.call");
        traceType(a, "Function");
        get(a, "f").pushUndefined().op(A::Equals2).op(A::Trace);
        EXPECT_EQ(run(a, c.version), c.out) << "SWF " << c.version;
    }
}

TEST(Avm1ObjectModel, functions_own_their_constructor)
{
    Asm body;
    body.push(1.0).op(A::Return);
    Asm a;
    a.function("f", {}, body);
    a.push("o").push(0.0).op(A::InitObject).op(A::SetVariable);
    // Built-in and script functions alike; plain objects do not.
    for (const char* fn : {"f", "Object", "Number", "Function"}) {
        a.push("constructor").push(1.0).push(fn).op(A::GetVariable).push("hasOwnProperty").op(A::CallMethod).op(A::Trace);
        a.push(fn).op(A::GetVariable).push("constructor").op(A::GetMember).push("Function").op(A::GetVariable)
            .op(A::StrictEquals).op(A::Trace);
    }
    a.push("constructor").push(1.0).push("o").op(A::GetVariable).push("hasOwnProperty").op(A::CallMethod).op(A::Trace);
    EXPECT_EQ(run(a, 6), "true\ntrue\ntrue\ntrue\ntrue\ntrue\ntrue\ntrue\nfalse");
}

TEST(Avm1ObjectModel, boxed_primitives_name_their_class)
{
    struct Case {
        int version;
        const char* out;
    };
    // For 4, "s" and true: __constructor__ is the class, and `constructor` is own before SWF 7.
    for (const Case& c : {Case{6, "true\ntrue\ntrue\ntrue\ntrue\ntrue"}, Case{7, "true\nfalse\ntrue\nfalse\ntrue\nfalse"}}) {
        Asm a;
        for (auto [value, cls] : {std::pair<int, const char*>{0, "Number"}, {1, "String"}, {2, "Boolean"}}) {
            if (value == 0) a.push("v").push(4.0).op(A::SetVariable);
            if (value == 1) a.push("v").push("s").op(A::SetVariable);
            if (value == 2) a.push("v").pushBool(true).op(A::SetVariable);
            a.push("v").op(A::GetVariable).push("__constructor__").op(A::GetMember).push(cls).op(A::GetVariable)
                .op(A::StrictEquals).op(A::Trace);
            a.push("constructor").push(1.0).push("v").op(A::GetVariable).push("hasOwnProperty").op(A::CallMethod)
                .op(A::Trace);
        }
        EXPECT_EQ(run(a, c.version), c.out) << "SWF " << c.version;
    }
}

TEST(Avm1ObjectModel, new_hides_the_constructor_link_from_swf5)
{
    Asm body;
    Asm a;
    a.function("C", {}, body);
    a.push("o").push(0.0).push("C").op(A::NewObject).op(A::SetVariable);
    traceType(a, "o.__constructor__");
    traceType(a, "o.constructor");
    EXPECT_EQ(run(a, 5), "undefined\nfunction");
    EXPECT_EQ(run(a, 6), "function\nfunction");
}

TEST(Avm1ObjectModel, string_prototype_converts_without_looping)
{
    // String.prototype's own valueOf/toString take a non-String `this`; comparing the prototype
    // with undefined must not call them again and again.
    Asm a;
    get(a, "String.prototype").pushUndefined().op(A::Equals2).op(A::Trace);
    a.push("o").push(0.0).op(A::InitObject).op(A::SetVariable);
    a.push("o").op(A::GetVariable).push("toString");
    get(a, "String.prototype.toString").op(A::SetMember);
    a.push("o").op(A::GetVariable).pushUndefined().op(A::Equals2).op(A::Trace);
    EXPECT_EQ(run(a, 6), "false\nfalse");
}

TEST(Avm1ObjectModel, function_bodies_share_the_callers_stack)
{
    // The first body stores three values its caller pushed; the second leaves values behind.
    Asm store;
    store.op(A::SetVariable).op(A::SetVariable).op(A::SetVariable);
    Asm leave;
    leave.push(7.0).push(8.0).push(9.0);
    Asm a;
    a.function("store", {}, store);
    a.function("leave", {}, leave);
    a.push("x").push(1.0).push("y").push(2.0).push("z").push(3.0).push(0.0).push("store").op(A::CallFunction).op(A::Pop);
    a.traceVar("x").traceVar("y").traceVar("z");
    a.push(0.0).push("leave").op(A::CallFunction).op(A::Pop);
    a.op(A::Trace).op(A::Trace).op(A::Trace);
    EXPECT_EQ(run(a, 6), "1\n2\n3\n9\n8\n7");
}

TEST(Avm1ObjectModel, local_function_called_plainly_is_not_run_on_the_timeline)
{
    Asm getThis;
    getThis.push("this").op(A::GetVariable).op(A::Return);
    Asm outer;
    outer.push("local");
    outer.function("", {}, getThis);
    outer.op(A::DefineLocal);
    outer.push(0.0).push("local").op(A::CallFunction).op(A::Return);
    Asm a;
    a.push("marker").pushBool(true).op(A::SetVariable);
    a.function("outer", {}, outer);
    a.push("r").push(0.0).push("outer").op(A::CallFunction).op(A::SetVariable);
    a.push("r").op(A::GetVariable).op(A::TypeOf).op(A::Trace);
    a.push("r").op(A::GetVariable).push("marker").op(A::GetMember).op(A::TypeOf).op(A::Trace);
    EXPECT_EQ(run(a, 6), "object\nundefined");
}

} // namespace
} // namespace zv::avm1::test

namespace zv::avm1::test {
namespace {

// Pushes ASnative(table, index) with the two numbers given as any values.
Asm& asNative(Asm& a, const std::function<void(Asm&)>& table, const std::function<void(Asm&)>& index)
{
    index(a);
    table(a);
    a.push(2.0).push("ASnative").op(Action::CallFunction);
    return a;
}

TEST(Avm1ObjectModel, asnative_hands_out_numbered_natives)
{
    using A = Action;
    auto n = [](double v) { return [v](Asm& a) { a.push(v); }; };
    auto s = [](const char* v) { return [v](Asm& a) { a.push(v); }; };
    Asm a;
    // Called plainly with one argument each.
    struct Call {
        double table, index;
        const char* argument;
    };
    for (const Call& c : {Call{100, 0, " "}, Call{100, 1, "%41"}, Call{100, 2, "12px"}, Call{200, 0, "-3"},
                          Call{200, 9, "16"}, Call{200, 18, "x"}, Call{4294967296.0 + 100, 0, "&"}}) {
        a.push(c.argument).push(1.0);
        asNative(a, n(c.table), n(c.index));
        a.pushUndefined().op(A::CallMethod).op(A::Trace);
    }
    // Numbers given as strings count; a third argument, a missing one or an unknown pair give nothing.
    asNative(a, s("100"), s("0")).op(A::TypeOf).op(A::Trace);
    a.push(0.0).push(0.0).push(100.0).push(3.0).push("ASnative").op(A::CallFunction).op(A::TypeOf).op(A::Trace);
    a.push(100.0).push(1.0).push("ASnative").op(A::CallFunction).op(A::TypeOf).op(A::Trace);
    asNative(a, n(100), n(65540)).op(A::TypeOf).op(A::Trace);
    // A fresh function every time, with Function's links and no prototype.
    asNative(a, n(200), n(0));
    asNative(a, n(200), n(0)).op(A::StrictEquals).op(A::Trace);
    a.push("f");
    asNative(a, n(101), n(5)).op(A::SetVariable);
    a.push("f").op(A::GetVariable).push("prototype").op(A::GetMember).op(A::TypeOf).op(A::Trace);
    a.push("f").op(A::GetVariable).push("__proto__").op(A::GetMember).push("Function").op(A::GetVariable)
        .push("prototype").op(A::GetMember).op(A::StrictEquals).op(A::Trace);
    // hasOwnProperty borrowed onto an object.
    a.push("o").push("k").push(1.0).push(1.0).op(A::InitObject).op(A::SetVariable);
    a.push("o").op(A::GetVariable).push("owns").push("f").op(A::GetVariable).op(A::SetMember);
    a.push("k").push(1.0).push("o").op(A::GetVariable).push("owns").op(A::CallMethod).op(A::Trace);
    a.push("z").push(1.0).push("o").op(A::GetVariable).push("owns").op(A::CallMethod).op(A::Trace);
    EXPECT_EQ(run(a, 6), "%20\nA\n12\n3\n4\ntrue\n%26\nfunction\nundefined\nundefined\nundefined\nfalse\nundefined\n"
                         "true\ntrue\nfalse");
}

} // namespace
} // namespace zv::avm1::test

namespace zv::avm1::test {
namespace {

using A = Action;

TEST(Avm1ObjectModel, primitive_prototype_becomes_the_proto_of_new_objects)
{
    // String.prototype = 8: new String, Object("s") and boxing all take 8 as __proto__, so the
    // object has no valueOf and equals undefined; a script class does the same.
    Asm body;
    Asm a;
    a.push("String").op(A::GetVariable).push("prototype").push(8.0).op(A::SetMember);
    a.push("s").push("hello").push(1.0).push("String").op(A::NewObject).op(A::SetVariable);
    a.push("s").op(A::GetVariable).push("__proto__").op(A::GetMember).op(A::Trace);
    a.push("s").op(A::GetVariable).pushUndefined().op(A::Equals2).op(A::Trace);
    a.push("s").push("hi").push(1.0).push("Object").op(A::NewObject).op(A::SetVariable);
    a.push("s").op(A::GetVariable).pushUndefined().op(A::Equals2).op(A::Trace);
    a.function("C", {}, body);
    a.push("C").op(A::GetVariable).push("prototype").push("p").op(A::SetMember);
    a.push("c").push(0.0).push("C").op(A::NewObject).op(A::SetVariable);
    a.push("c").op(A::GetVariable).push("__proto__").op(A::GetMember).op(A::Trace);
    // __proto__ set to null reads back as null.
    a.push("c").op(A::GetVariable).push("__proto__").pushNull().op(A::SetMember);
    a.push("c").op(A::GetVariable).push("__proto__").op(A::GetMember).op(A::TypeOf).op(A::Trace);
    EXPECT_EQ(run(a, 6), "8\ntrue\ntrue\np\nnull");
}

TEST(Avm1ObjectModel, equals2_finds_nan_equal_to_itself_but_equals_does_not)
{
    Asm a;
    a.push("NaN").op(A::GetVariable).push("NaN").op(A::GetVariable).op(A::Equals2).op(A::Trace);
    a.push("Number").op(A::GetVariable).push("NaN").op(A::GetMember).push("NaN").op(A::GetVariable).op(A::Equals2)
        .op(A::Not).op(A::Trace);
    a.push("NaN").op(A::GetVariable).push("NaN").op(A::GetVariable).op(A::Equals).op(A::Trace);
    EXPECT_EQ(run(a, 6), "true\nfalse\nfalse");
}

TEST(Avm1ObjectModel, local_connection_send_refuses_its_own_members)
{
    Asm a;
    a.push("lc").push(0.0).push("LocalConnection").op(A::NewObject).op(A::SetVariable);
    for (const char* method : {"remote", "send", "onStatus", "Send", "DOMAIn", "allowInsecureDomain"}) {
        a.push(method).push("target").push(2.0).push("lc").op(A::GetVariable).push("send").op(A::CallMethod).op(A::Trace);
    }
    EXPECT_EQ(run(a, 6), "true\nfalse\nfalse\nfalse\nfalse\nfalse");
}

TEST(Avm1ObjectModel, security_allow_domain_answers_whether_it_got_a_domain)
{
    Asm a;
    auto call = [&](int count) {
        a.push(double(count)).push("System").op(A::GetVariable).push("security").op(A::GetMember)
            .push("allowDomain").op(A::CallMethod).op(A::Trace);
    };
    a.pushUndefined();
    call(1);
    a.pushBool(false);
    call(1);
    call(0);
    EXPECT_EQ(run(a, 6), "true\ntrue\nfalse");
}

} // namespace
} // namespace zv::avm1::test

namespace zv::avm1::test {
namespace {

TEST(Avm1ObjectModel, point_arithmetic_reads_primitives_through_their_wrappers)
{
    using A = Action;
    Asm a;
    a.push("String").op(A::GetVariable).push("prototype").op(A::GetMember).push("x").push(3.0).op(A::SetMember);
    a.push("p").push("y").push("x").push(2.0).push("flash").op(A::GetVariable).push("geom").op(A::GetMember)
        .push("Point").op(A::NewMethod).op(A::SetVariable);
    for (const char* method : {"add", "subtract"}) {
        a.push("1").push(1.0).push("p").op(A::GetVariable).push(method).op(A::CallMethod).op(A::Trace);
    }
    EXPECT_EQ(run(a, 8), "(x=x3, y=yundefined)\n(x=NaN, y=NaN)");
}

} // namespace
} // namespace zv::avm1::test
