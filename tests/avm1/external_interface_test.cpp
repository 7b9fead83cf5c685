// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "assembler.h"

#include <gtest/gtest.h>

namespace zv::avm1::test {
namespace {

using A = Action;

// trace(flash.external.ExternalInterface.<fn>(value))
Asm& callHelper(Asm& a, const std::string& fn, const std::string& value)
{
    a.push(value).push(1.0).push("flash").op(A::GetVariable).push("external").op(A::GetMember);
    a.push("ExternalInterface").op(A::GetMember).push(fn).op(A::CallMethod).op(A::Trace);
    return a;
}

TEST(Avm1ExternalInterface, string_helpers_replace_in_one_pass)
{
    struct Case {
        const char* fn;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"_escapeXML", "<a href='x'>&amp;</a>", "&lt;a href=&apos;x&apos;&gt;&amp;amp;&lt;/a&gt;"},
        {"_unescapeXML", "&amp;gt; &Lt; &quot;", "&gt; &Lt; \""},
        {"_jsQuoteString", "say \\\"hi\"", "say \\\\\"hi\\\""},
        {"_unescapeXML", "", "null"},
        {"_toXML", "", "<string>null</string>"},
        {"_toXML", "a&b", "<string>a&amp;b</string>"},
    };
    for (const auto& c : cases) {
        Asm a;
        callHelper(a, c.fn, c.in);
        EXPECT_EQ(run(a), c.out) << c.fn << " " << c.in;
    }
}

TEST(Avm1ExternalInterface, values_become_call_xml)
{
    // [1, [true], {k: undefined}] as the XML the browser side reads.
    Asm a;
    a.push("v");
    a.push("k").pushUndefined().push(1.0).op(A::InitObject);
    a.pushBool(true).push(1.0).op(A::InitArray);
    a.push(1.0);
    a.push(3.0).op(A::InitArray).op(A::SetVariable);
    a.push("v").op(A::GetVariable).push(1.0).push("flash").op(A::GetVariable).push("external").op(A::GetMember);
    a.push("ExternalInterface").op(A::GetMember).push("_toXML").op(A::CallMethod).op(A::Trace);
    EXPECT_EQ(run(a), "<array><property id=\"0\"><number>1</number></property><property id=\"1\"><array><property "
                      "id=\"0\"><true/></property></array></property><property id=\"2\"><object><property "
                      "id=\"k\"><undefined/></property></object></property></array>");
}

TEST(Avm1ExternalInterface, objects_with_a_length_go_as_arrays)
{
    auto toXml = [](Asm& a) {
        a.push(1.0).push("flash").op(A::GetVariable).push("external").op(A::GetMember);
        a.push("ExternalInterface").op(A::GetMember).push("_toXML").op(A::CallMethod).op(A::Trace);
    };
    Asm a;
    // new String("ab"), {length: 1}, {k: 1}
    a.push("ab").push(1.0).push("String").op(A::NewObject);
    toXml(a);
    a.push("length").push(1.0).push(1.0).op(A::InitObject);
    toXml(a);
    a.push("k").push(1.0).push(1.0).op(A::InitObject);
    toXml(a);
    EXPECT_EQ(run(a), "<array><property id=\"0\"><undefined/></property><property id=\"1\"><undefined/></property>"
                      "</array>\n<array><property id=\"0\"><undefined/></property></array>\n"
                      "<object><property id=\"k\"><number>1</number></property></object>");
}

// r = flash.external.ExternalInterface.<fn>(<value on the stack>)
Asm& readBack(Asm& a, const std::string& fn)
{
    a.push(1.0).push("flash").op(A::GetVariable).push("external").op(A::GetMember);
    a.push("ExternalInterface").op(A::GetMember).push(fn).op(A::CallMethod);
    a.push("r").op(A::StackSwap).op(A::SetVariable);
    return a;
}

TEST(Avm1ExternalInterface, call_xml_reads_back_into_values)
{
    struct Case {
        const char* fn;
        const char* xml;
        const char* out; // trace(r); trace(typeof r)
    };
    const Case cases[] = {
        {"_toAS", "<number>-2.1</number>", "-2.1\nnumber"},
        {"_toAS", "<number>4x</number>", "NaN\nnumber"},
        {"_toAS", "<string>hi</string>", "hi\nstring"},
        {"_toAS", "<true/>", "true\nboolean"},
        {"_toAS", "<false/>", "false\nboolean"},
        {"_toAS", "<null/>", "null\nnull"},
        // Names match exactly.
        {"_toAS", "<TRUE/>", "undefined\nundefined"},
        {"_toAS", "<undefined/>", "undefined\nundefined"},
        {"_toAS", "<array><property id=\"0\"><true/></property><property id=\"1\"><string>x</string></property>"
                  "</array>",
         "true,x\nobject"},
        {"_arrayToAS", "<array><property id=\"1\"><number>3</number></property></array>", "undefined,3\nobject"},
        {"_argumentsToAS", "<arguments><number>1</number><string>a</string></arguments>", "1,a\nobject"},
    };
    for (const auto& c : cases) {
        Asm a;
        a.push(c.xml).push(1.0).push("XML").op(A::NewObject).push("firstChild").op(A::GetMember);
        readBack(a, c.fn);
        a.traceVar("r").push("r").op(A::GetVariable).op(A::TypeOf).op(A::Trace);
        EXPECT_EQ(run(a), c.out) << c.fn << " " << c.xml;
    }

    // <object> rebuilds named members.
    Asm o;
    o.push("<object><property id=\"k\"><string>v</string></property></object>").push(1.0).push("XML");
    o.op(A::NewObject).push("firstChild").op(A::GetMember);
    readBack(o, "_objectToAS");
    o.push("r").op(A::GetVariable).push("k").op(A::GetMember).op(A::Trace);
    EXPECT_EQ(run(o), "v");
}

TEST(Avm1ExternalInterface, reading_back_anything_but_nodes_gives_empty_values)
{
    Asm a;
    // Primitives: the containers come back empty, a value comes back undefined.
    for (const char* fn : {"_arrayToAS", "_argumentsToAS", "_objectToAS", "_toAS"}) {
        a.push(5.0);
        readBack(a, fn);
        a.push("r").op(A::GetVariable).op(A::TypeOf).op(A::Trace);
        a.push("r").op(A::GetVariable).push("length").op(A::GetMember).op(A::Trace);
    }
    // A node name counts as a String object, not as an object that merely prints as one.
    a.push("nodeName").push("null").push(1.0).push("String").op(A::NewObject).push(1.0).op(A::InitObject);
    readBack(a, "_toAS");
    a.traceVar("r");
    a.push("q").push(0.0).op(A::InitObject).op(A::SetVariable);
    a.push("q").op(A::GetVariable).push("toString");
    a.function("", {}, Asm().push("null").op(A::Return));
    a.op(A::SetMember);
    a.push("nodeName").push("q").op(A::GetVariable).push(1.0).op(A::InitObject);
    readBack(a, "_toAS");
    a.traceVar("r");
    EXPECT_EQ(run(a), "object\n0\nobject\n0\nobject\nundefined\nundefined\nundefined\nnull\nundefined");
}

} // namespace
} // namespace zv::avm1::test
