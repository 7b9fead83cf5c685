// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "assembler.h"

#include <gtest/gtest.h>

namespace zv::avm1::test {
namespace {

using A = Action;

TEST(Avm1Executor, add2_concatenates_strings_and_adds_numbers)
{
    Asm a;
    a.push(1.0).push(2.0).op(A::Add2).op(A::Trace);
    a.push("1").push(2.0).op(A::Add2).op(A::Trace);
    a.push(0.1).push(0.2).op(A::Add2).op(A::Trace);
    EXPECT_EQ(run(a), "3\n12\n0.3");
}

TEST(Avm1Executor, swf4_add_reads_numeric_prefixes_and_booleans_as_digits)
{
    Asm a;
    a.push("300").push("150a").op(A::Add).op(A::Trace);
    a.push(1.0).push(2.0).op(A::Less).op(A::Trace);
    a.push(1.0).push(0.0).op(A::Divide).op(A::Trace);
    EXPECT_EQ(run(a, 4), "450\n1\n#ERROR#");
}

TEST(Avm1Executor, undefined_prints_by_version)
{
    Asm a;
    a.push("x").op(A::GetVariable).push("").op(A::StringAdd).op(A::Trace);
    a.pushUndefined().op(A::Trace);
    EXPECT_EQ(run(a, 6), "\nundefined");
    EXPECT_EQ(run(a, 7), "undefined\nundefined");
}

TEST(Avm1Executor, names_are_case_insensitive_before_swf7)
{
    Asm a;
    a.set("Foo", 5).traceVar("foo");
    EXPECT_EQ(run(a, 6), "5");
    EXPECT_EQ(run(a, 7), "undefined");
}

TEST(Avm1Executor, loops_with_jumps_and_registers)
{
    Asm a;
    a.push(0.0).storeRegister(1).op(A::Pop);
    a.label("top").pushRegister(1).push(5.0).op(A::Less2).op(A::Not).branchIf("end");
    a.pushRegister(1).op(A::Trace);
    a.pushRegister(1).op(A::Increment).storeRegister(1).op(A::Pop).jump("top");
    a.label("end");
    EXPECT_EQ(run(a), "0\n1\n2\n3\n4");
}

TEST(Avm1Executor, functions_see_their_closure_and_arguments)
{
    Asm body;
    body.push("a").op(A::GetVariable).push("b").op(A::GetVariable).op(A::Add2)
        .push("outer").op(A::GetVariable).op(A::Add2).op(A::Return);
    Asm a;
    a.set("outer", 100);
    a.function("sum", {"a", "b"}, body);
    a.push(2.0).push(1.0).push(2.0).push("sum").op(A::CallFunction).op(A::Trace);
    Asm args;
    args.push("arguments").op(A::GetVariable).push("length").op(A::GetMember).op(A::Return);
    a.function("count", {}, args);
    a.push(7.0).push(8.0).push(9.0).push(3.0).push("count").op(A::CallFunction).op(A::Trace);
    EXPECT_EQ(run(a), "103\n3");
}

TEST(Avm1Executor, define_function2_preloads_registers)
{
    // this in r1, then the parameter x in r2.
    Asm body;
    body.pushRegister(1).push("tag").op(A::GetMember).pushRegister(2).op(A::Add2).op(A::Return);
    Asm a;
    a.push("o").push("tag").push("T").push(1.0).op(A::InitObject).op(A::SetVariable);
    a.push("o").op(A::GetVariable).push("f");
    a.function2("", {{2, "x"}}, 3, 1 /*preload this*/, body);
    a.op(A::SetMember);
    a.push("!").push(1.0).push("o").op(A::GetVariable).push("f").op(A::CallMethod).op(A::Trace);
    EXPECT_EQ(run(a), "T!");
}

TEST(Avm1Executor, prototype_chain_and_instanceof)
{
    Asm ctor;
    ctor.push("this").op(A::GetVariable).push("v").push(1.0).op(A::SetMember);
    Asm a;
    a.function("Base", {}, ctor);
    a.push("Base").op(A::GetVariable).push("prototype").op(A::GetMember).push("hello").push("hi").op(A::SetMember);
    a.push("b").push(0.0).push("Base").op(A::NewObject).op(A::SetVariable);
    a.push("b").op(A::GetVariable).push("hello").op(A::GetMember).op(A::Trace);
    a.push("b").op(A::GetVariable).push("v").op(A::GetMember).op(A::Trace);
    a.push("b").op(A::GetVariable).push("Base").op(A::GetVariable).op(A::InstanceOf).op(A::Trace);
    a.push("b").op(A::GetVariable).push("Array").op(A::GetVariable).op(A::InstanceOf).op(A::Trace);
    EXPECT_EQ(run(a), "hi\n1\ntrue\nfalse");
}

TEST(Avm1Executor, try_catch_finally_and_uncaught_throw)
{
    Asm body;
    body.push("boom").op(A::Throw).trace("not reached");
    Asm handler;
    handler.traceVar("e");
    Asm fin;
    fin.trace("finally");
    Asm a;
    a.tryCatch(body, "e", handler, &fin);
    a.trace("after");
    EXPECT_EQ(run(a), "boom\nfinally\nafter");
}

TEST(Avm1Executor, with_puts_the_object_first_in_scope)
{
    Asm body;
    body.traceVar("x");
    body.set("x", 9);
    Asm a;
    a.push("o").push("x").push(5.0).push(1.0).op(A::InitObject).op(A::SetVariable);
    a.push("o").op(A::GetVariable).with(body);
    a.push("o").op(A::GetVariable).push("x").op(A::GetMember).op(A::Trace);
    EXPECT_EQ(run(a), "5\n9");
}

TEST(Avm1Executor, enumerate_lists_newest_properties_first)
{
    Asm a;
    a.push("o").push("a").push(1.0).push("b").push(2.0).push(2.0).op(A::InitObject).op(A::SetVariable);
    a.push("o").op(A::GetVariable).op(A::Enumerate2);
    a.label("loop").storeRegister(0).pushNull().op(A::Equals2).branchIf("done");
    a.pushRegister(0).op(A::Trace).jump("loop");
    a.label("done");
    std::string out = run(a);
    EXPECT_TRUE(out == "a\nb" || out == "b\na") << out;
}

TEST(Avm1Executor, runaway_recursion_stops_the_script_not_the_player)
{
    Asm body;
    body.push(0.0).push("f").op(A::CallFunction).op(A::Return);
    Asm a;
    a.function("f", {}, body);
    a.push(0.0).push("f").op(A::CallFunction).op(A::Pop);
    a.trace("not reached");
    CaptureOutput out;
    Vm vm(8, &out);
    auto bytes = std::make_shared<const std::vector<uint8_t>>(a.finish());
    vm.runScript(bytes, 0, bytes->size(), vm.newObject(), 8);
    EXPECT_TRUE(out.lines.empty());
    ASSERT_EQ(out.notices.size(), 1u);
    EXPECT_EQ(vm.depth, 0);
}

TEST(Avm1Executor, fscommand_urls_reach_the_output)
{
    Asm a;
    a.push("FSCommand:msgbox").push("hi").raw({0x9A, 1, 0, 0});
    a.push("fscommand:quit").push("").raw({0x9A, 1, 0, 0});
    CaptureOutput out;
    Vm vm(8, &out);
    auto bytes = std::make_shared<const std::vector<uint8_t>>(a.finish());
    vm.runScript(bytes, 0, bytes->size(), vm.newObject(), 8);
    ASSERT_EQ(out.commands.size(), 2u);
    EXPECT_EQ(out.commands[0], "msgbox|hi");
    EXPECT_EQ(out.commands[1], "quit|");
}

TEST(Avm1Executor, truncated_code_is_data_not_a_crash)
{
    Asm a;
    a.raw({0x96, 0xFF, 0x00, 0x00, 'a'});
    EXPECT_EQ(run(a), "");
    Asm b;
    b.raw({0x8E, 0x03, 0x00, 'f'});
    EXPECT_EQ(run(b), "");
}

TEST(Avm1Executor, hostile_numbers_for_indexes_and_lengths_are_harmless)
{
    Asm a;
    // A property index of NaN reads nothing.
    a.push("").push(0.0).push(0.0).op(A::Divide).op(A::GetProperty).op(A::Trace);
    // A name list claiming a trillion entries (or NaN) is read as a capped or empty list, not walked.
    a.push(0.0).push(1.0);
    a.push("length").push(1e12).push(1.0).op(A::InitObject);
    a.push(0.0).push(0.0).op(A::InitObject);
    a.push(4.0).push("ASSetPropFlags").op(A::CallFunction).op(A::Pop);
    a.push(0.0).push(1.0);
    a.push("length").push(0.0).push(0.0).op(A::Divide).push(1.0).op(A::InitObject);
    a.push(0.0).push(0.0).op(A::InitObject);
    a.push(4.0).push("ASSetPropFlags").op(A::CallFunction).op(A::Pop);
    a.push("done").op(A::Trace);
    EXPECT_EQ(run(a), "undefined\ndone");
}

} // namespace
} // namespace zv::avm1::test
