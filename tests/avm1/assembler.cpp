// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "assembler.h"

#include <cstring>

namespace zv::avm1::test {

namespace {

// Appends v low byte first: 0x1234 becomes 34 12.
void put16(std::vector<uint8_t>& b, uint16_t v)
{
    b.push_back(uint8_t(v & 0xFF));
    b.push_back(uint8_t(v >> 8));
}

// Appends the text and a terminating zero byte; a zero inside s would end the string early for any
// reader.
void putStr(std::vector<uint8_t>& b, const std::string& s)
{
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
}

} // namespace

// Every action writes its one-byte code; only codes of 0x80 and above get a 16-bit payload length
// and the payload, so a payload given with a lower code is dropped. A payload of three bytes adds
// the code, 03 00, then those bytes.
Asm& Asm::record(Action a, const std::vector<uint8_t>& payload)
{
    m_bytes.push_back(uint8_t(a));
    if (uint8_t(a) >= 0x80) {
        put16(m_bytes, uint16_t(payload.size()));
        m_bytes.insert(m_bytes.end(), payload.begin(), payload.end());
    }
    return *this;
}

Asm& Asm::op(Action a) { return record(a, {}); }

Asm& Asm::push(const std::string& s)
{
    // Type byte 0 marks a string value, followed by the zero-terminated text.
    std::vector<uint8_t> p{0};
    putStr(p, s);
    return record(Action::Push, p);
}

// Type byte 6, then the high 32-bit word of the double and then the low word, each little-endian.
// 1.0 has the bits 0x3FF0000000000000 and is written as 00 00 F0 3F 00 00 00 00.
Asm& Asm::push(double d)
{
    std::vector<uint8_t> p{6};
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    uint32_t hi = uint32_t(bits >> 32), lo = uint32_t(bits);
    for (uint32_t w : {hi, lo})
        for (int i = 0; i < 4; ++i) p.push_back(uint8_t(w >> (8 * i)));
    return record(Action::Push, p);
}

// Type byte 7, then the two's-complement value little-endian; -1 gives FF FF FF FF.
Asm& Asm::pushInt(int32_t v)
{
    std::vector<uint8_t> p{7};
    for (int i = 0; i < 4; ++i) p.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    return record(Action::Push, p);
}

Asm& Asm::pushBool(bool b) { return record(Action::Push, {5, uint8_t(b)}); }
Asm& Asm::pushNull() { return record(Action::Push, {2}); }
Asm& Asm::pushUndefined() { return record(Action::Push, {3}); }
Asm& Asm::pushRegister(uint8_t r) { return record(Action::Push, {4, r}); }
Asm& Asm::pushConstant(uint8_t i) { return record(Action::Push, {8, i}); }

// A 16-bit count, then each string zero-terminated; more than 65535 strings would wrap the count.
Asm& Asm::constantPool(const std::vector<std::string>& pool)
{
    std::vector<uint8_t> p;
    put16(p, uint16_t(pool.size()));
    for (auto& s : pool) putStr(p, s);
    return record(Action::ConstantPool, p);
}

Asm& Asm::storeRegister(uint8_t r) { return record(Action::StoreRegister, {r}); }

// Writes a zero offset as a placeholder and records where its two bytes sit, which after record()
// is the last two bytes, so finish() can patch them.
Asm& Asm::jump(const std::string& label)
{
    record(Action::Jump, {0, 0});
    m_fixups.emplace_back(m_bytes.size() - 2, label);
    return *this;
}

Asm& Asm::branchIf(const std::string& label)
{
    record(Action::If, {0, 0});
    m_fixups.emplace_back(m_bytes.size() - 2, label);
    return *this;
}

// A label is the position of the next byte written; naming a label twice keeps the later position.
Asm& Asm::label(const std::string& name)
{
    m_labels[name] = m_bytes.size();
    return *this;
}

Asm& Asm::set(const std::string& name, double v) { return push(name).push(v).op(Action::SetVariable); }
Asm& Asm::trace(const std::string& s) { return push(s).op(Action::Trace); }
Asm& Asm::traceVar(const std::string& name) { return push(name).op(Action::GetVariable).op(Action::Trace); }

// The body is finished separately, so its jumps resolve inside the body. Its bytes follow the
// action record instead of sitting in the payload, and the trailing size field tells the reader
// how many bytes belong to the function.
Asm& Asm::function(const std::string& name, const std::vector<std::string>& params, const Asm& body)
{
    auto code = body.finish();
    std::vector<uint8_t> p;
    putStr(p, name);
    put16(p, uint16_t(params.size()));
    for (auto& s : params) putStr(p, s);
    put16(p, uint16_t(code.size()));
    record(Action::DefineFunction, p);
    m_bytes.insert(m_bytes.end(), code.begin(), code.end());
    return *this;
}

// Writes the name, parameter count, register count and 16-bit flags, then a register byte and a
// name for each parameter, then the body size.
Asm& Asm::function2(const std::string& name, const std::vector<std::pair<uint8_t, std::string>>& params,
                    uint8_t registers, uint16_t flags, const Asm& body)
{
    auto code = body.finish();
    std::vector<uint8_t> p;
    putStr(p, name);
    put16(p, uint16_t(params.size()));
    p.push_back(registers);
    put16(p, flags);
    for (auto& [r, s] : params) {
        p.push_back(r);
        putStr(p, s);
    }
    put16(p, uint16_t(code.size()));
    record(Action::DefineFunction2, p);
    m_bytes.insert(m_bytes.end(), code.begin(), code.end());
    return *this;
}

Asm& Asm::tryCatch(const Asm& body, const std::string& var, const Asm& handler, const Asm* finally)
{
    auto t = body.finish();
    auto c = handler.finish();
    std::vector<uint8_t> f = finally ? finally->finish() : std::vector<uint8_t>{};
    // Bit 1 of the flags byte is always set; bit 2 is added when a finally block is given.
    std::vector<uint8_t> p{uint8_t(1 | (finally ? 2 : 0))};
    put16(p, uint16_t(t.size()));
    put16(p, uint16_t(c.size()));
    put16(p, uint16_t(f.size()));
    putStr(p, var);
    record(Action::Try, p);
    m_bytes.insert(m_bytes.end(), t.begin(), t.end());
    m_bytes.insert(m_bytes.end(), c.begin(), c.end());
    m_bytes.insert(m_bytes.end(), f.begin(), f.end());
    return *this;
}

Asm& Asm::with(const Asm& body)
{
    auto code = body.finish();
    std::vector<uint8_t> p;
    put16(p, uint16_t(code.size()));
    record(Action::With, p);
    m_bytes.insert(m_bytes.end(), code.begin(), code.end());
    return *this;
}

// Raw bytes are appended verbatim; labels and jumps inside them are not tracked.
Asm& Asm::raw(std::vector<uint8_t> bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

// Works on a copy, so finish() can be called repeatedly. Offsets count from the byte after the two
// offset bytes: a fixup at position 10 aimed at a label at 3 gives 3 - 12 = -9, written F7 FF. A
// jump to an unknown label keeps offset 0 and falls through to the next action.
std::vector<uint8_t> Asm::finish() const
{
    std::vector<uint8_t> out = m_bytes;
    for (auto& [pos, name] : m_fixups) {
        auto it = m_labels.find(name);
        if (it == m_labels.end()) continue;
        int16_t off = int16_t(int64_t(it->second) - int64_t(pos + 2));
        out[pos] = uint8_t(uint16_t(off) & 0xFF);
        out[pos + 1] = uint8_t(uint16_t(off) >> 8);
    }
    return out;
}

std::string CaptureOutput::text() const
{
    std::string s;
    // Lines are joined without a trailing newline; no lines give an empty string.
    for (size_t i = 0; i < lines.size(); ++i) s += (i ? "\n" : "") + lines[i];
    return s;
}

// Each call builds a new Vm, so no variables carry over between runs. The bytes are held by a
// shared_ptr because runScript takes shared ownership of them.
std::string run(const Asm& code, int swfVersion)
{
    CaptureOutput out;
    Vm vm(swfVersion, &out);
    auto bytes = std::make_shared<const std::vector<uint8_t>>(code.finish());
    Object* timeline = vm.newObject();
    vm.runScript(bytes, 0, bytes->size(), timeline, swfVersion);
    return out.text();
}

} // namespace zv::avm1::test
