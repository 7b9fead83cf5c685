// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zv::avm1 {

class Object;

/// The six kinds of ActionScript 1/2 values.
enum class ValueType : uint8_t { Undefined, Null, Boolean, Number, String, Object };

/// One ActionScript value; objects are borrowed pointers into the interpreter's heap.
struct Value {
    ValueType type = ValueType::Undefined;
    bool b = false;
    double n = 0.0;
    std::string s;
    Object* o = nullptr;

    Value() = default;
    Value(double v) : type(ValueType::Number), n(v) {}
    Value(int v) : type(ValueType::Number), n(v) {}
    Value(bool v) : type(ValueType::Boolean), b(v) {}
    Value(std::string v) : type(ValueType::String), s(std::move(v)) {}
    Value(const char* v) : type(ValueType::String), s(v) {}
    Value(Object* v) : type(v ? ValueType::Object : ValueType::Null), o(v) {}

    /// The null value.
    static Value null() { Value v; v.type = ValueType::Null; return v; }

    bool isUndefined() const { return type == ValueType::Undefined; }
    bool isNull() const { return type == ValueType::Null; }
    bool isNullish() const { return type == ValueType::Undefined || type == ValueType::Null; }
    bool isNumber() const { return type == ValueType::Number; }
    bool isString() const { return type == ValueType::String; }
    bool isObject() const { return type == ValueType::Object; }
    bool isBool() const { return type == ValueType::Boolean; }
    /// The object, or null for primitives.
    Object* object() const { return type == ValueType::Object ? o : nullptr; }
};

/// Formats a number the way Flash Player prints it (15 significant digits, exponent form).
std::string numberToString(double v);
/// Formats a number in a radix 2..36 as Number.toString(radix) does.
std::string numberToStringRadix(double v, int radix);
/// Converts a string to a number with Flash Player's rules for the given SWF version.
double stringToNumber(std::string_view s, int swfVersion);
/// Truncates a number to a signed 32-bit integer with wrap-around (ECMAScript ToInt32).
int32_t toInt32(double v);
/// ECMAScript ToUint32.
uint32_t toUint32(double v);
/// Converts to an integer, NaN and infinities to 0, like ToInteger then clamping to int64.
double toInteger(double v);

/// Decodes UTF-8 into UTF-16 code units (invalid bytes are read as Latin-1).
std::u16string utf8ToUtf16(std::string_view s);
/// Encodes UTF-16 code units as UTF-8 (lone surrogates as themselves).
std::string utf16ToUtf8(std::u16string_view s);
/// Lower-cases letters of the Latin-1, Greek and Cyrillic ranges (String.toLowerCase, sort flags).
std::u16string lowerUtf16(std::u16string s);
/// Upper-cases the same ranges.
std::u16string upperUtf16(std::u16string s);
/// Lower-cases ASCII letters only, the way property names are compared before SWF 7.
std::string asciiLower(std::string_view s);

} // namespace zv::avm1
