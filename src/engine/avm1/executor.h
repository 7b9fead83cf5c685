// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "avm1/vm.h"

#include <memory>
#include <string>
#include <vector>

namespace zv::avm1 {

/// Runs a top-level action block (frame script, event handler) in an activation already set up.
void runTopLevel(Activation& act, std::shared_ptr<const std::vector<uint8_t>> code, size_t start, size_t length);
/// Runs a script function's body with a fresh activation.
Value callScriptFunction(Activation& caller, FunctionObject* f, Object* thisObj, std::vector<Value>& args,
                         Object* superProto, bool constructing = false);

/// Runs the body of a script function in its prepared activation; returns its result.
Value runFunctionBody(Activation& act, const ScriptFunction& sf);

/// Looks a variable up (a plain name through the scope chain, or a slash/dot path).
Value getVariable(Activation& act, const std::string& name, Object** holder = nullptr);
/// Assigns a variable (an existing one up the scope chain, else on the timeline; or by path).
void setVariable(Activation& act, const std::string& name, const Value& v);
/// For a variable named by a path ("a/b:v", "a.v", "/:v"): the object holding it (null when the
/// path leads nowhere) and, in `var`, its own name. `isPath` is false for a plain name.
Object* pathVariableHolder(Activation& act, const std::string& name, std::string& var, bool& isPath);
/// Resolves "a/b", "/a", "../b", "_root.a.b", "_level1" from a start clip; null when not found.
/// Text that is no path may still name a variable holding an object ("a:v", "a.v", "v").
Object* resolveTargetPath(Activation& act, Object* start, const std::string& path);
/// resolveTargetPath for the actions that take a target: a variable holding a number or string
/// there is reported in the trace output, as the debug player does.
Object* resolveTarget(Activation& act, Object* start, const std::string& path, bool warnOnPrimitive);
/// The timeline the code runs on (tellTarget aware).
Object* currentTimeline(Activation& act);

/// A `super` reference: method lookups start at `proto`, calls use `thisObj`.
class SuperObject : public Object {
public:
    SuperObject() : Object(ObjectKind::Other) {}
    Object* thisObj = nullptr;
    /// The prototype that holds the running method; `super` looks above it.
    Object* holder = nullptr;
};

} // namespace zv::avm1
