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

} // namespace
} // namespace zv::avm1::test
