// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Getters, setters and watchers re-entering themselves, DefineFunction2 flags, super lookups
// and the small rules of object and array literals.
#include "assembler.h"

#include <gtest/gtest.h>

#include <functional>

namespace zv::avm1::test {
namespace {

using A = Action;

// o.prop gets a setter that counts its calls in `n` and writes o.prop again.
Asm selfWritingSetter()
{
    Asm setter;
    setter.push("n").push("n").op(A::GetVariable).op(A::Increment).op(A::SetVariable);
    setter.push("o").op(A::GetVariable).push("prop").push("inner").op(A::SetMember);
    Asm getter;
    getter.push("o").op(A::GetVariable).push("prop").op(A::GetMember).op(A::Return);
    Asm a;
    a.set("n", 0);
    a.push("o").push(0.0).op(A::InitObject).op(A::SetVariable);
    a.function("setter", {"v"}, setter);
    a.function("getter", {}, getter);
    a.push("setter").op(A::GetVariable).push("getter").op(A::GetVariable).push("prop").push(3.0)
        .push("o").op(A::GetVariable).push("addProperty").op(A::CallMethod).op(A::Pop);
    a.push("o").op(A::GetVariable).push("prop").push("outer").op(A::SetMember);
    a.traceVar("n");
    // The getter reads itself until the limit, then sees the stored value: the outermost write.
    a.push("o").op(A::GetVariable).push("prop").op(A::GetMember).op(A::Trace);
    return a;
}

TEST(Avm1Semantics, accessors_reenter_once_before_swf7_and_65_times_after)
{
    struct Case {
        int version;
        const char* out;
    };
    for (const Case& c : {Case{6, "1\nouter"}, Case{7, "65\nouter"}, Case{10, "65\nouter"}})
        EXPECT_EQ(run(selfWritingSetter(), c.version), c.out) << "SWF " << c.version;
}

TEST(Avm1Semantics, watcher_hears_the_stored_value_and_passes_the_accessors_by)
{
    // A watcher on a getter/setter property (SWF 6, no re-entry): old value without running the
    // getter; inside the watcher the property reads and writes its stored value; the result goes
    // to the setter.
    Asm setter;
    setter.push("set ").push("v").op(A::GetVariable).op(A::Add2).op(A::Trace);
    Asm getter;
    getter.trace("get").push("G").op(A::Return);
    Asm watcher;
    watcher.push("old ").push("old").op(A::GetVariable).op(A::Add2).op(A::Trace);
    watcher.push("o").op(A::GetVariable).push("x").push("raw").op(A::SetMember);
    watcher.push("inside ").push("o").op(A::GetVariable).push("x").op(A::GetMember).op(A::Add2).op(A::Trace);
    watcher.push("new").op(A::GetVariable).op(A::Return);
    Asm a;
    a.push("o").push("x").push(3.0).push(1.0).op(A::InitObject).op(A::SetVariable);
    a.function("setter", {"v"}, setter);
    a.function("getter", {}, getter);
    a.function("watcher", {"name", "old", "new"}, watcher);
    a.push("setter").op(A::GetVariable).push("getter").op(A::GetVariable).push("x").push(3.0)
        .push("o").op(A::GetVariable).push("addProperty").op(A::CallMethod).op(A::Pop);
    a.push("watcher").op(A::GetVariable).push("x").push(2.0)
        .push("o").op(A::GetVariable).push("watch").op(A::CallMethod).op(A::Pop);
    a.push("o").op(A::GetVariable).push("x").push(4.0).op(A::SetMember);
    EXPECT_EQ(run(a, 6), "old 3\ninside raw\nset 4");
}

TEST(Avm1Semantics, throwing_watcher_clears_the_property_and_the_exception_goes_on)
{
    Asm watcher;
    watcher.push("no").op(A::Throw);
    Asm body;
    body.push("o").op(A::GetVariable).push("x").push(9.0).op(A::SetMember).trace("not reached");
    Asm handler;
    handler.traceVar("e");
    Asm a;
    a.push("o").push("x").push(1.0).push(1.0).op(A::InitObject).op(A::SetVariable);
    a.function("watcher", {}, watcher);
    a.push("watcher").op(A::GetVariable).push("x").push(2.0)
        .push("o").op(A::GetVariable).push("watch").op(A::CallMethod).op(A::Pop);
    a.tryCatch(body, "e", handler);
    a.push("o").op(A::GetVariable).push("x").op(A::GetMember).op(A::TypeOf).op(A::Trace);
    EXPECT_EQ(run(a, 7), "no\nundefined");
}

TEST(Avm1Semantics, define_function2_suppress_wins_over_preload)
{
    enum : uint16_t { PreloadThis = 1, SuppressThis = 2, PreloadArgs = 4, SuppressArgs = 8 };
    struct Case {
        uint16_t flags;
        const char* out;
    };
    // r1 holds `this` (or nothing), r2 the arguments.
    for (const Case& c : {Case{PreloadThis | PreloadArgs, "T|5"},
                          Case{PreloadThis | SuppressThis | PreloadArgs | SuppressArgs, "undefined|5"}}) {
        Asm body;
        body.pushRegister(1).push("tag").op(A::GetMember).push("|").op(A::Add2)
            .pushRegister(2).op(A::Add2).op(A::Return);
        Asm a;
        a.push("o").push("tag").push("T").push(1.0).op(A::InitObject).op(A::SetVariable);
        a.push("o").op(A::GetVariable).push("f");
        a.function2("", {}, 3, c.flags, body);
        a.op(A::SetMember);
        a.push(5.0).push(1.0).push("o").op(A::GetVariable).push("f").op(A::CallMethod).op(A::Trace);
        EXPECT_EQ(run(a, 7), c.out) << "flags " << c.flags;
    }
}

TEST(Avm1Semantics, super_call_uses_the_base_prototype_and_skips_resolve)
{
    // obj.f is the object's own method: super() looks at obj.__proto__, not at obj, and
    // a __resolve there is not asked.
    Asm ctor;
    ctor.trace("base ctor");
    Asm resolve;
    resolve.trace("resolve").push("ctor").op(A::GetVariable).op(A::Return);
    Asm method;
    method.push(0.0).push("super").op(A::GetVariable).pushUndefined().op(A::CallMethod).op(A::Trace);
    Asm a;
    a.function("ctor", {}, ctor);
    a.function("resolve", {}, resolve);
    a.function("method", {}, method);
    a.push("obj").push("__constructor__").push("ctor").op(A::GetVariable).push("f").push("method")
        .op(A::GetVariable).push(2.0).op(A::InitObject).op(A::SetVariable);
    a.push("obj").op(A::GetVariable).push("__proto__").push("__resolve").push("resolve").op(A::GetVariable)
        .push(1.0).op(A::InitObject).op(A::SetMember);
    a.push(0.0).push("obj").op(A::GetVariable).push("f").op(A::CallMethod).op(A::Pop);
    a.push("obj").op(A::GetVariable).push("__proto__").op(A::GetMember).push("__constructor__")
        .push("ctor").op(A::GetVariable).op(A::SetMember);
    a.push(0.0).push("obj").op(A::GetVariable).push("f").op(A::CallMethod).op(A::Pop);
    EXPECT_EQ(run(a, 7), "undefined\nbase ctor\nundefined");
}

TEST(Avm1Semantics, literal_edge_cases)
{
    // An InitArray count larger than the stack makes nothing and leaves the stack alone.
    Asm a;
    a.push("a").push("b").push(4294967297.0).op(A::InitArray).op(A::Trace).op(A::Trace).op(A::Trace);
    EXPECT_EQ(run(a, 8), "undefined\nb\na");
    // A member without a name is never made.
    Asm b;
    b.push("o").push(0.0).op(A::InitObject).op(A::SetVariable);
    b.push("o").op(A::GetVariable).push("").push(1.0).op(A::SetMember);
    b.push("").push(1.0).push("o").op(A::GetVariable).push("hasOwnProperty").op(A::CallMethod).op(A::Trace);
    EXPECT_EQ(run(b, 8), "false");
}

TEST(Avm1Semantics, error_to_string_returns_the_message_unconverted)
{
    Asm a;
    a.push("e").push(0.0).push("Error").op(A::NewObject).op(A::SetVariable);
    a.push("e").op(A::GetVariable).push("message").push(0.0).op(A::InitObject).op(A::SetMember);
    a.push(0.0).push("e").op(A::GetVariable).push("toString").op(A::CallMethod).op(A::TypeOf).op(A::Trace);
    a.push("e").push(5.0).push(1.0).push("Error").op(A::NewObject).op(A::SetVariable);
    a.push(0.0).push("e").op(A::GetVariable).push("toString").op(A::CallMethod).op(A::TypeOf).op(A::Trace);
    EXPECT_EQ(run(a, 7), "object\nnumber");
}

TEST(Avm1Semantics, slow_script_asks_the_output_before_it_stops)
{
    // The first question lets the loop run another period; the second stops it.
    struct Asking : CaptureOutput {
        int asked = 0;
        bool stopSlowScript() override { return ++asked >= 2; }
    } out;
    Vm vm(8, &out);
    vm.scriptTimeLimit = 0.01;
    Asm a;
    a.label("top").jump("top");
    auto bytes = std::make_shared<const std::vector<uint8_t>>(a.finish());
    vm.runScript(bytes, 0, bytes->size(), vm.newObject(), 8);
    EXPECT_EQ(out.asked, 2);
    EXPECT_EQ(out.notices.size(), 1u);
}

TEST(Avm1Semantics, watcher_on_proto_hears_the_write_and_its_result_becomes_the_prototype)
{
    // The watcher swaps the new prototype for `p`, whose x the object then inherits.
    Asm watcher;
    watcher.push("heard ").push("name").op(A::GetVariable).op(A::Add2).op(A::Trace);
    watcher.push("p").op(A::GetVariable).op(A::Return);
    Asm a;
    a.push("p").push("x").push(5.0).push(1.0).op(A::InitObject).op(A::SetVariable);
    a.push("o").push(0.0).op(A::InitObject).op(A::SetVariable);
    a.function("watcher", {"name", "old", "new"}, watcher);
    a.push("watcher").op(A::GetVariable).push("__proto__").push(2.0)
        .push("o").op(A::GetVariable).push("watch").op(A::CallMethod).op(A::Pop);
    a.push("o").op(A::GetVariable).push("__proto__").push(0.0).op(A::InitObject).op(A::SetMember);
    a.push("o").op(A::GetVariable).push("x").op(A::GetMember).op(A::Trace);
    EXPECT_EQ(run(a, 8), "heard __proto__\n5");
}

TEST(Avm1Semantics, array_pop_takes_the_stored_element_under_a_getter)
{
    // o = [1, 2, 3]; o.addProperty("2", function() { return 10; }, null)
    Asm ten;
    ten.push(10.0).op(A::Return);
    Asm a;
    a.push("o").push(3.0).push(2.0).push(1.0).push(3.0).op(A::InitArray).op(A::SetVariable);
    a.function("ten", {}, ten);
    a.pushNull().push("ten").op(A::GetVariable).push("2").push(3.0)
        .push("o").op(A::GetVariable).push("addProperty").op(A::CallMethod).op(A::Pop);
    a.push("o").op(A::GetVariable).push("2").op(A::GetMember).op(A::Trace);
    a.push(0.0).push("o").op(A::GetVariable).push("pop").op(A::CallMethod).op(A::Trace);
    a.push("o").op(A::GetVariable).push("length").op(A::GetMember).op(A::Trace);
    EXPECT_EQ(run(a, 8), "10\n3\n2");
}

TEST(Avm1Semantics, concatenated_surrogate_halves_make_one_character)
{
    // "\U0001F61C" split by charAt into its two halves and joined again by Add2 and StringAdd.
    Asm a;
    a.push("s").push("x\xF0\x9F\x98\x9C").op(A::SetVariable);
    for (Action join : {A::Add2, A::StringAdd}) {
        a.push(1.0).push(1.0).push("s").op(A::GetVariable).push("charAt").op(A::CallMethod);
        a.push(2.0).push(1.0).push("s").op(A::GetVariable).push("charAt").op(A::CallMethod);
        a.op(join).storeRegister(1).op(A::Trace);
        a.pushRegister(1).push("length").op(A::GetMember).op(A::Trace);
        a.pushRegister(1).push("\xF0\x9F\x98\x9C").op(A::StrictEquals).op(A::Trace);
    }
    EXPECT_EQ(run(a, 8), "\xF0\x9F\x98\x9C\n2\ntrue\n\xF0\x9F\x98\x9C\n2\ntrue");
}

TEST(Avm1Semantics, set_prop_flags_reads_names_of_other_objects_from_their_string)
{
    // The names object is no array: its toString gives "a,b", called after the flag arguments.
    Asm valueOfSet, valueOfClear, names;
    valueOfSet.trace("set").push(1.0).op(A::Return);
    valueOfClear.trace("clear").push(0.0).op(A::Return);
    names.trace("names").push("a,b").op(A::Return);
    Asm a;
    a.push("o").push("a").push(1.0).push("b").push(2.0).push("c").push(3.0).push(3.0).op(A::InitObject)
        .op(A::SetVariable);
    a.push("valueOf").function("", {}, valueOfClear).push(1.0).op(A::InitObject);
    a.push("valueOf").function("", {}, valueOfSet).push(1.0).op(A::InitObject);
    a.push("toString").function("", {}, names).push(1.0).op(A::InitObject);
    a.push("o").op(A::GetVariable).push(4.0).push("ASSetPropFlags").op(A::CallFunction).op(A::Pop);
    Asm body;
    body.push("k").op(A::GetVariable).op(A::Trace);
    a.push("o").op(A::GetVariable).op(A::Enumerate2);
    a.label("loop").storeRegister(0).pushNull().op(A::Equals2).branchIf("done");
    a.push("k").pushRegister(0).op(A::SetVariable).push("k").op(A::GetVariable).op(A::Trace).jump("loop");
    a.label("done");
    EXPECT_EQ(run(a, 8), "set\nclear\nnames\nc");
}

TEST(Avm1Semantics, register_class_takes_functions_and_null_only)
{
    Asm ctor;
    Asm a;
    a.function("F", {}, ctor);
    auto registerAs = [&](const std::function<void(Asm&)>& pushClass) {
        pushClass(a);
        a.push("sym").push(2.0).push("Object").op(A::GetVariable).push("registerClass").op(A::CallMethod).op(A::Trace);
    };
    registerAs([](Asm& x) { x.push("F").op(A::GetVariable); });
    registerAs([](Asm& x) { x.pushNull(); });
    registerAs([](Asm& x) { x.push(12.0); });
    registerAs([](Asm& x) { x.push(0.0).op(A::InitObject); });
    registerAs([](Asm& x) { x.push("F"); });
    EXPECT_EQ(run(a, 8), "true\ntrue\nfalse\nfalse\nfalse");
}

TEST(Avm1Semantics, child_nodes_is_one_array_the_node_keeps_writing)
{
    // a = x.firstChild.childNodes stays the node's array: appendChild writes the new child's slot
    // (over whatever a script pushed there), removeNode rewrites the whole list.
    auto element = [](Asm& a, const char* name) {
        a.push(name).push(1.0).push("x").op(A::GetVariable).push("createElement").op(A::CallMethod);
    };
    auto append = [&](Asm& a, const char* name) {
        element(a, name);
        a.push(1.0).push("x").op(A::GetVariable).push("firstChild").op(A::GetMember).push("appendChild")
            .op(A::CallMethod).op(A::Pop);
    };
    Asm a;
    a.push("x").push("<l><a/><b/></l>").push(1.0).push("XML").op(A::NewObject).op(A::SetVariable);
    a.push("a").push("x").op(A::GetVariable).push("firstChild").op(A::GetMember).push("childNodes")
        .op(A::GetMember).op(A::SetVariable);
    append(a, "c");
    a.traceVar("a");
    element(a, "d");
    a.push(1.0).push("a").op(A::GetVariable).push("push").op(A::CallMethod).op(A::Pop);
    append(a, "e");
    a.traceVar("a");
    a.push(0.0).push("a").op(A::GetVariable).push(0.0).op(A::GetMember).push("removeNode").op(A::CallMethod)
        .op(A::Pop);
    a.traceVar("a");
    EXPECT_EQ(run(a, 8), "<a />,<b />,<c />\n<a />,<b />,<c />,<e />\n<b />,<c />,<e />");
}

TEST(Avm1Semantics, append_child_leaves_a_node_that_has_a_parent)
{
    // <a/><b/>: appending a again changes nothing; once removed, it goes to the end.
    Asm a;
    a.push("x").push("<a/><b/>").push(1.0).push("XML").op(A::NewObject).op(A::SetVariable);
    a.push("n").push("x").op(A::GetVariable).push("firstChild").op(A::GetMember).op(A::SetVariable);
    for (bool removeFirst : {false, true}) {
        if (removeFirst) a.push(0.0).push("n").op(A::GetVariable).push("removeNode").op(A::CallMethod).op(A::Pop);
        a.push("n").op(A::GetVariable).push(1.0).push("x").op(A::GetVariable).push("appendChild").op(A::CallMethod)
            .op(A::Pop);
        a.traceVar("x");
    }
    EXPECT_EQ(run(a, 8), "<a /><b />\n<b /><a />");
}

TEST(Avm1Semantics, namespace_declarations_are_any_xmlns_attribute_in_order)
{
    // "xmlns:" and "xmlnsX" declare the default namespace as "xmlns" does; the first declaration
    // wins; a child finds its ancestors' declarations.
    struct Case {
        const char* xml;
        const char* calls; // namespaceURI, getNamespaceForPrefix("p"), getPrefixForNamespace("u2")
    };
    const Case cases[] = {
        {"<e xmlns:='u1'/>", "u1|null|null"},
        {"<e xmlnsX='u2' xmlns='u1'/>", "u2|null|"},
        {"<e xmlns='u1' xmlns:='u2'/>", "u1|null|"},
        {"<p:e xmlns:p='u1' xmlns:q='u2'/>", "u1|u1|q"},
        {"<o xmlns:p='u1'><p:e xmlns:q='u2'/></o>", "u1|u1|q"},
        {"<e/>", "|null|null"},
    };
    for (const auto& c : cases) {
        Asm a;
        // n = the deepest first element
        a.push("n").push(c.xml).push(1.0).push("XML").op(A::NewObject).push("firstChild").op(A::GetMember);
        a.op(A::SetVariable);
        a.push("c").push("n").op(A::GetVariable).push("firstChild").op(A::GetMember).op(A::SetVariable);
        a.push("c").op(A::GetVariable).op(A::Not).branchIf("top");
        a.push("n").push("c").op(A::GetVariable).op(A::SetVariable);
        a.label("top");
        a.push("n").op(A::GetVariable).push("namespaceURI").op(A::GetMember).push("|").op(A::StringAdd);
        a.push("p").push(1.0).push("n").op(A::GetVariable).push("getNamespaceForPrefix").op(A::CallMethod);
        a.op(A::StringAdd).push("|").op(A::StringAdd);
        a.push("u2").push(1.0).push("n").op(A::GetVariable).push("getPrefixForNamespace").op(A::CallMethod);
        a.op(A::StringAdd).op(A::Trace);
        EXPECT_EQ(run(a, 8), c.calls) << c.xml;
    }
}

TEST(Avm1Semantics, file_references_are_broadcasters_that_never_pick_a_file)
{
    for (const char* cls : {"FileReference", "FileReferenceList"}) {
        Asm a;
        a.push("r").push(0.0).push("flash").op(A::GetVariable).push("net").op(A::GetMember).push(cls)
            .op(A::NewMethod).op(A::SetVariable);
        a.push("l").push(0.0).op(A::InitObject).op(A::SetVariable);
        a.push("l").op(A::GetVariable).push("onCancel");
        a.function("", {"x"}, Asm().push("heard ").push("x").op(A::GetVariable).op(A::StringAdd).op(A::Trace));
        a.op(A::SetMember);
        a.push("l").op(A::GetVariable).push(1.0).push("r").op(A::GetVariable).push("addListener").op(A::CallMethod);
        a.op(A::Pop);
        a.push("r").op(A::GetVariable).push("_listeners").op(A::GetMember).push("length").op(A::GetMember);
        a.op(A::Trace);
        a.push("a").push("onCancel").push(2.0).push("r").op(A::GetVariable).push("broadcastMessage");
        a.op(A::CallMethod).op(A::Pop);
        a.push(0.0).push("r").op(A::GetVariable).push("browse").op(A::CallMethod).op(A::Trace);
        EXPECT_EQ(run(a, 8), "1\nheard a\nfalse") << cls;
    }
}

TEST(Avm1Semantics, id_map_collects_parsed_ids_for_the_documents_life)
{
    // m = x.idMap; m.a is the parsed element; appendChild adds nothing, parseXML adds to the
    // same object and keeps the old entries and what scripts put there.
    Asm a;
    a.push("x").push("<a id='a'><b id='b'/></a>").push(1.0).push("XML").op(A::NewObject).op(A::SetVariable);
    a.push("m").push("x").op(A::GetVariable).push("idMap").op(A::GetMember).op(A::SetVariable);
    a.push("m").op(A::GetVariable).push("a").op(A::GetMember);
    a.push("x").op(A::GetVariable).push("firstChild").op(A::GetMember).op(A::StrictEquals).op(A::Trace);
    a.push("n").push("c").push(1.0).push(2.0).push("XMLNode").op(A::NewObject).op(A::SetVariable);
    a.push("n").op(A::GetVariable).push("attributes").op(A::GetMember).push("id").push("c").op(A::SetMember);
    a.push("n").op(A::GetVariable).push(1.0).push("x").op(A::GetVariable).push("appendChild").op(A::CallMethod);
    a.op(A::Pop);
    a.push("m").op(A::GetVariable).push("mine").push(1.0).op(A::SetMember);
    a.push("<d id='d'/>").push(1.0).push("x").op(A::GetVariable).push("parseXML").op(A::CallMethod).op(A::Pop);
    for (const char* id : {"a", "b", "c", "d", "mine"}) {
        a.push("x").op(A::GetVariable).push("idMap").op(A::GetMember).push(id).op(A::GetMember).op(A::TypeOf);
        a.op(A::Trace);
    }
    EXPECT_EQ(run(a, 8), "true\nobject\nobject\nundefined\nobject\nnumber");
}

} // namespace
} // namespace zv::avm1::test
