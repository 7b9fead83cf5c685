// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

// A tiny action assembler for the interpreter tests, plus a harness that runs the bytes.

#include "avm1/actions.h"
#include "avm1/vm.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zv::avm1::test {

/// Builds an action block; jumps name labels that are resolved by finish().
class Asm {
public:
    Asm& op(Action a);
    Asm& push(const std::string& s);
    Asm& push(const char* s) { return push(std::string(s)); }
    Asm& push(double d);
    Asm& pushInt(int32_t i);
    Asm& pushBool(bool b);
    Asm& pushNull();
    Asm& pushUndefined();
    Asm& pushRegister(uint8_t r);
    Asm& pushConstant(uint8_t i);
    Asm& constantPool(const std::vector<std::string>& pool);
    Asm& storeRegister(uint8_t r);
    /// Jump/If to a label placed later or earlier.
    Asm& jump(const std::string& label);
    Asm& branchIf(const std::string& label);
    Asm& label(const std::string& name);
    /// push name, value; SetVariable.
    Asm& set(const std::string& name, double v);
    /// push value; Trace.
    Asm& trace(const std::string& s);
    /// GetVariable name; Trace.
    Asm& traceVar(const std::string& name);
    /// DefineFunction (v1) with a body built by `body`.
    Asm& function(const std::string& name, const std::vector<std::string>& params, const Asm& body);
    /// DefineFunction2 with register parameters (0: by name) and flags.
    Asm& function2(const std::string& name, const std::vector<std::pair<uint8_t, std::string>>& params,
                   uint8_t registers, uint16_t flags, const Asm& body);
    /// Try with catch into a variable and an optional finally block.
    Asm& tryCatch(const Asm& body, const std::string& var, const Asm& handler, const Asm* finally = nullptr);
    Asm& with(const Asm& body);
    Asm& raw(std::vector<uint8_t> bytes);
    /// The finished bytes with jumps patched.
    std::vector<uint8_t> finish() const;

private:
    Asm& record(Action a, const std::vector<uint8_t>& payload);
    std::vector<uint8_t> m_bytes;
    std::map<std::string, size_t> m_labels;
    std::vector<std::pair<size_t, std::string>> m_fixups;
};

/// Output collected from a run.
class CaptureOutput : public VmOutput {
public:
    void trace(const std::string& s) override { lines.push_back(s); }
    void fsCommand(const std::string& c, const std::string& a) override { commands.push_back(c + "|" + a); }
    void notice(const std::string& s) override { notices.push_back(s); }
    std::vector<std::string> lines, commands, notices;
    /// Lines joined with '\n'.
    std::string text() const;
};

/// Runs assembled code as a frame script of a plain timeline object; returns the trace.
std::string run(const Asm& code, int swfVersion = 8);

} // namespace zv::avm1::test
