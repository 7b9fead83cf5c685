// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "assembler.h"

#include <gtest/gtest.h>

#include <functional>

namespace zv::avm1::test {
namespace {

using A = Action;

// Calls `object.method(args...)` (args pushed in reverse) and traces the result.
Asm& callTrace(Asm& a, const std::string& object, const std::string& method, std::vector<double> args)
{
    // Arguments are pushed last first, so the first argument lies nearest the count, which is
    // pushed next, then the object and the method name.
    for (auto it = args.rbegin(); it != args.rend(); ++it) a.push(*it);
    a.push(double(args.size())).push(object).op(A::GetVariable).push(method).op(A::CallMethod).op(A::Trace);
    return a;
}

// Pushes the name first so it stays under the new array for SetVariable; the items are reversed
// like call arguments.
Asm makeArray(const std::string& name, const std::vector<std::string>& items)
{
    Asm a;
    a.push(name);
    for (auto it = items.rbegin(); it != items.rend(); ++it) a.push(*it);
    a.push(double(items.size())).op(A::InitArray).op(A::SetVariable);
    return a;
}

TEST(Avm1Builtins, array_sort_flags)
{
    Asm a = makeArray("arr", {"b", "a", "C", "10", "9"});
    callTrace(a, "arr", "sort", {});
    callTrace(a, "arr", "sort", {1});
    callTrace(a, "arr", "sort", {2});
    // The default sort compares by code unit ("10" < "9" < "C" < "a"), flag 1 ignores case (a, b,
    // C), and flag 2 reverses the default order.
    EXPECT_EQ(run(a), "10,9,C,a,b\n10,9,a,b,C\nb,a,C,9,10");
}

TEST(Avm1Builtins, array_numeric_sort_and_indexed_result)
{
    Asm a;
    // InitArray takes the count 3 and pops 100, 9, 10 as elements 0 to 2.
    a.push("arr").push(10.0).push(9.0).push(100.0).push(3.0).op(A::InitArray).op(A::SetVariable);
    callTrace(a, "arr", "sort", {16});
    // With the indexed-result flag the sort returns indices of the current array [9, 10, 100] in
    // descending numeric order, 2, 1, 0, and leaves the array itself unchanged, as the next trace
    // shows.
    callTrace(a, "arr", "sort", {8 | 2 | 16});
    a.traceVar("arr");
    EXPECT_EQ(run(a), "9,10,100\n2,1,0\n9,10,100");
}

TEST(Avm1Builtins, array_splice_and_length)
{
    Asm a = makeArray("arr", {"a", "b", "c", "d"});
    // splice(1, 2) returns the removed "b,c" and leaves "a,d"; raising length to 5 adds three
    // empty slots, shown as empty strings under SWF 6.
    callTrace(a, "arr", "splice", {1, 2});
    a.traceVar("arr");
    a.push("arr").op(A::GetVariable).push("length").push(5.0).op(A::SetMember);
    a.traceVar("arr");
    EXPECT_EQ(run(a, 6), "b,c\na,d\na,d,,,");
}

TEST(Avm1Builtins, string_methods_use_utf16_units)
{
    Asm a;
    // The two UTF-8 bytes of é form one UTF-16 unit, so substr(1, 3) gives "éll", charCodeAt(1)
    // gives 233, and slice(-5) takes the last five units, "world".
    a.push("s").push("h\xC3\xA9llo world").op(A::SetVariable);
    // indexOf(undefined) looks for "undefined"
    a.pushUndefined().push(1.0).push("s").op(A::GetVariable).push("indexOf").op(A::CallMethod).op(A::Trace);
    a.push("o").push(1.0).push("s").op(A::GetVariable).push("split").op(A::CallMethod).op(A::Trace);
    callTrace(a, "s", "substr", {1, 3});
    callTrace(a, "s", "slice", {-5});
    callTrace(a, "s", "charCodeAt", {1});
    EXPECT_EQ(run(a, 7), "-1\nh\xC3\xA9ll, w,rld\n\xC3\xA9ll\nworld\n233");
}

TEST(Avm1Builtins, text_snapshot_methods_come_with_swf6_but_their_names_show_before)
{
    // typeof TextSnapshot.prototype.getCount, then whether for-in over the prototype names it.
    Asm body;
    // Jumps past the trace unless n equals "getCount", so only that name is reported.
    body.push("n").op(A::GetVariable).push("getCount").op(A::Equals2).op(A::Not).branchIf("skip");
    body.push("listed").op(A::Trace).label("skip");
    Asm a;
    a.push("TextSnapshot").op(A::GetVariable).push("prototype").op(A::GetMember).push("getCount").op(A::GetMember);
    a.op(A::TypeOf).op(A::Trace);
    a.push("TextSnapshot").op(A::GetVariable).push("prototype").op(A::GetMember).op(A::Enumerate2);
    // Enumerate2 pushes a null marker and then the names. StoreRegister copies the top name into
    // register 0 and leaves it on the stack; the comparison consumes that copy, and the loop ends
    // at the marker.
    a.label("loop").storeRegister(0).pushNull().op(A::Equals2).branchIf("done");
    a.push("n").pushRegister(0).op(A::SetVariable);
    a.raw(body.finish()).jump("loop").label("done");
    EXPECT_EQ(run(a, 5), "undefined\nlisted");
    EXPECT_EQ(run(a, 6), "function\nlisted");
}

TEST(Avm1Builtins, split_without_a_separator_depends_on_the_version)
{
    // s.split(), s.split(undefined, 1) and s.split("") on "a,b": SWF 5 splits at commas and keeps
    // the string whole for "", later versions the other way round.
    Asm a;
    a.push("s").push("a,b").op(A::SetVariable);
    // The callback pushes the arguments before the count; in the two-argument case undefined is
    // pushed last, so it is the first argument and 1 is the limit.
    auto lengthOf = [&](std::function<void()> args, double count) {
        args();
        a.push(count).push("s").op(A::GetVariable).push("split").op(A::CallMethod).push("length").op(A::GetMember);
        a.op(A::Trace);
    };
    lengthOf([] {}, 0);
    lengthOf([&] { a.push(1.0).pushUndefined(); }, 2);
    lengthOf([&] { a.push(""); }, 1);
    EXPECT_EQ(run(a, 5), "2\n1\n1");
    EXPECT_EQ(run(a, 6), "1\n1\n3");
}

TEST(Avm1Builtins, parse_int_and_float)
{
    Asm a;
    struct Case {
        const char* text;
    };
    // "0x1A" is read as hex (26) and "012" as octal (10); leading spaces and trailing letters are
    // skipped, "z" gives NaN, and "-7.9" stops at the point.
    for (const char* s : {"0x1A", "012", "  42px", "z", "-7.9"}) {
        a.push(s).push(1.0).push("parseInt").op(A::CallFunction).op(A::Trace);
    }
    a.push("3.5e2xyz").push(1.0).push("parseFloat").op(A::CallFunction).op(A::Trace);
    EXPECT_EQ(run(a), "26\n10\n42\nNaN\n-7\n350");
}

TEST(Avm1Builtins, parse_float_reads_digit_by_digit)
{
    // A second point is skipped and rules out an exponent; the exponent wraps at 32 bits;
    // a bare "e" or "e-" is ignored; the fraction's digits add up one place at a time.
    Asm a;
    // Traced against the expected lines: 4294967297 wraps to an exponent of 1, so "1e4294967297"
    // gives 10; "1.2345.6e50" stops its exponent after the second point and gives 1.23456;
    // "Infinity" and ".e1" give NaN.
    for (const char* s : {"1.2345.678", "1.2345.6e50", "1e4294967297", "10e-", "  -2.5E1x", "Infinity", ".e1"}) {
        a.push(s).push(1.0).push("parseFloat").op(A::CallFunction).op(A::Trace);
    }
    // StrictEquals demands an exact match with the double that adding the digits one place at a
    // time produces, not the nearest double to 0.1499999.
    a.push(".1499999").push(1.0).push("parseFloat").op(A::CallFunction).push(0.14999990000000005).op(A::StrictEquals);
    a.op(A::Trace);
    EXPECT_EQ(run(a), "1.2345678\n1.23456\n10\n10\n-25\nNaN\nNaN\ntrue");
}

TEST(Avm1Builtins, add_property_getters_and_setters)
{
    Asm getter;
    getter.push(42.0).op(A::Return);
    Asm setter;
    setter.push("v").op(A::GetVariable).op(A::Trace);
    Asm a;
    a.push("o").push(0.0).push("Object").op(A::NewObject).op(A::SetVariable);
    a.function("s", {"v"}, setter);
    a.push("s").op(A::GetVariable);
    // The stack now holds the setter under the anonymous getter; pushing "p" and the count 3 makes
    // the call addProperty("p", getter, setter).
    a.function("", {}, getter);
    a.push("p").push(3.0).push("o").op(A::GetVariable).push("addProperty").op(A::CallMethod).op(A::Trace);
    a.push("o").op(A::GetVariable).push("p").op(A::GetMember).op(A::Trace);
    a.push("o").op(A::GetVariable).push("p").push("set!").op(A::SetMember);
    EXPECT_EQ(run(a), "true\n42\nset!");
}

TEST(Avm1Builtins, as_set_prop_flags_hides_from_enumeration)
{
    Asm a;
    a.push("o").push("a").push(1.0).push(1.0).op(A::InitObject).op(A::SetVariable);
    // Calls ASSetPropFlags(o, "a", 1) with the arguments reversed; the Pop drops its result, and
    // flag 1 keeps "a" out of the for-in loop, so only "end" is traced.
    a.push(1.0).push("a").push("o").op(A::GetVariable).push(3.0).push("ASSetPropFlags").op(A::CallFunction).op(A::Pop);
    a.push("o").op(A::GetVariable).op(A::Enumerate2);
    a.label("loop").storeRegister(0).pushNull().op(A::Equals2).branchIf("done");
    a.pushRegister(0).op(A::Trace).jump("loop");
    a.label("done").trace("end");
    EXPECT_EQ(run(a), "end");
}

TEST(Avm1Builtins, math_and_number_formatting)
{
    Asm a;
    // Math.max() with no arguments gives -Infinity, round(-2.5) rounds up to -2, and pow(2, 0.5)
    // is traced to 15 significant digits.
    callTrace(a, "Math", "max", {});
    callTrace(a, "Math", "round", {-2.5});
    callTrace(a, "Math", "pow", {2, 0.5});
    // Builds new Number(255) and calls toString(16) on it, giving "ff".
    a.push(16.0).push(1.0).push(255.0).push(1.0).push("Number").op(A::NewObject).push("toString").op(A::CallMethod).op(A::Trace);
    EXPECT_EQ(run(a), "-Infinity\n-2\n1.4142135623731\nff");
}

TEST(Avm1Builtins, global_checks_called_without_an_argument)
{
    // No argument is not undefined: isNaN() is true even where undefined is 0 (SWF 6), and
    // Boolean() gives undefined.
    for (int version : {6, 8}) {
        Asm a;
        for (const char* fn : {"isNaN", "isFinite", "Boolean"}) {
            // Each function is called once with no argument and once with undefined; only the
            // second depends on the version, as undefinedIsNaN and undefinedIsFinite show.
            a.push(0.0).push(fn).op(A::CallFunction).op(A::Trace);
            a.pushUndefined().push(1.0).push(fn).op(A::CallFunction).op(A::Trace);
        }
        const char* undefinedIsNaN = version < 7 ? "false" : "true";
        const char* undefinedIsFinite = version < 7 ? "true" : "false";
        EXPECT_EQ(run(a, version), std::string("true\n") + undefinedIsNaN + "\nfalse\n" + undefinedIsFinite +
                                       "\nundefined\nfalse")
            << version;
    }
}

} // namespace
} // namespace zv::avm1::test

namespace zv::avm1::test {
namespace {

TEST(Avm1Builtins, constructors_own_their_constants)
{
    Asm a;
    // Calls Number.hasOwnProperty("MAX_VALUE"), so the constant must sit on the constructor
    // itself, not only on a prototype.
    a.push("MAX_VALUE").push(1.0).push("Number").op(Action::GetVariable).push("hasOwnProperty")
        .op(Action::CallMethod).op(Action::Trace);
    EXPECT_EQ(run(a), "true");
}

} // namespace
} // namespace zv::avm1::test
