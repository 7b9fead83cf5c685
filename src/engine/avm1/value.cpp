// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "avm1/value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace zv::avm1 {

namespace {

bool isFlashSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

} // namespace

std::string numberToString(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    if (v == 0) return "0";
    if (std::fabs(v) < 1e15 && v == std::floor(v)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    // Flash Player rounds to 15 significant digits, then picks the plain or the exponent form.
    // It rounds by adding half a unit of the last digit: where that would pass the largest
    // number there is, the digits are cut off instead (Number.MAX_VALUE prints as
    // 1.79769313486231e+308).
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", v);
    if (std::isinf(std::fabs(v) + std::pow(10.0, std::floor(std::log10(std::fabs(v))) - 14) / 2)) {
        std::snprintf(buf, sizeof buf, "%.20e", v);
        std::string cut(buf);
        const size_t e = cut.find('e');
        const size_t keep = (cut[0] == '-' ? 1 : 0) + 16; // sign, first digit, point, 14 digits
        std::snprintf(buf, sizeof buf, "%s%s", cut.substr(0, keep).c_str(), cut.substr(e).c_str());
    }
    std::string s(buf);
    bool negative = s[0] == '-';
    if (negative) s.erase(0, 1);
    size_t ePos = s.find('e');
    int exponent = std::atoi(s.c_str() + ePos + 1);
    std::string digits;
    for (size_t i = 0; i < ePos; ++i)
        if (s[i] != '.') digits += s[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out;
    if (exponent < -5 || exponent >= 15) {
        out = digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += exponent < 0 ? "e-" : "e+";
        out += std::to_string(std::abs(exponent));
    } else if (exponent < 0) {
        out = "0." + std::string(size_t(-exponent - 1), '0') + digits;
    } else {
        if (digits.size() <= size_t(exponent) + 1) {
            out = digits + std::string(size_t(exponent) + 1 - digits.size(), '0');
        } else {
            out = digits.substr(0, size_t(exponent) + 1) + "." + digits.substr(size_t(exponent) + 1);
        }
    }
    return negative ? "-" + out : out;
}

std::string numberToStringRadix(double v, int radix) {
    if (radix == 10 || radix < 2 || radix > 36) return numberToString(v);
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Flash converts to a 32-bit integer first for the other radixes; NaN becomes the lowest
    // one. It negates a negative number in 32 bits, so that lowest number stays negative and
    // its digits come out as the characters below '0'.
    int32_t i = std::isnan(v) ? INT32_MIN : toInt32(v);
    bool negative = i < 0;
    int32_t m = negative ? int32_t(0u - uint32_t(i)) : i;
    std::string out;
    do {
        int d = int(m % radix);
        out.insert(out.begin(), char(d < 10 ? '0' + d : 'a' + d - 10));
        m /= radix;
    } while (m != 0);
    return negative ? "-" + out : out;
}

double stringToNumber(std::string_view s, int swfVersion) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (swfVersion < 5) {
        // SWF 4 reads the longest numeric prefix; anything unreadable is 0.
        std::string tmp(s);
        const char* begin = tmp.c_str();
        while (isFlashSpace(*begin)) ++begin;
        char* end = nullptr;
        double d = std::strtod(begin, &end);
        if (end == begin) return 0;
        // strtod accepts hex, infinities and NaN which Flash does not.
        std::string_view used(begin, size_t(end - begin));
        if (used.find_first_of("xXnNiI") != std::string_view::npos) {
            size_t i = 0;
            if (i < used.size() && (used[i] == '-' || used[i] == '+')) ++i;
            while (i < used.size() && (std::isdigit((unsigned char)used[i]) || used[i] == '.')) ++i;
            std::string prefix(used.substr(0, i));
            d = std::strtod(prefix.c_str(), nullptr);
        }
        return d;
    }
    size_t i = 0;
    while (i < s.size() && isFlashSpace(s[i])) ++i;
    std::string_view t = s.substr(i);
    if (t.empty()) return nan;
    bool negative = false;
    size_t p = 0;
    if (t[0] == '-' || t[0] == '+') {
        negative = t[0] == '-';
        p = 1;
    }
    // Hexadecimal "0x..." and, for integers written with a leading zero, octal; only without
    // leading white space (" 077" is decimal, " 0x2" nothing).
    bool radixPrefix = swfVersion >= 6 && i == 0;
    if (radixPrefix && t.size() > p + 2 && t[p] == '0' && (t[p + 1] == 'x' || t[p + 1] == 'X')) {
        // The digits add up with 32-bit wrap-around.
        uint32_t acc = 0;
        size_t k = p + 2;
        // Flash also takes a sign after the prefix: "0x-10" is -16.
        if (t[k] == '-' || t[k] == '+') {
            if (t[k] == '-') negative = !negative;
            ++k;
        }
        if (k >= t.size()) return nan;
        for (; k < t.size(); ++k) {
            int d = digitValue(t[k]);
            if (d >= 16) return nan;
            acc = acc * 16u + uint32_t(d);
        }
        double r = double(int32_t(acc));
        return negative ? -r : r;
    }
    // Octal wraps to a signed 32-bit integer too.
    if (radixPrefix && t.size() > p + 1 && t[p] == '0') {
        bool octal = true;
        uint32_t acc = 0;
        for (size_t k = p; k < t.size(); ++k) {
            if (t[k] < '0' || t[k] > '7') {
                octal = false;
                break;
            }
            acc = acc * 8u + uint32_t(t[k] - '0');
        }
        if (octal) {
            double r = double(int32_t(acc));
            return negative ? -r : r;
        }
    }
    // Plain decimal: digits, a point, an exponent; nothing else may follow.
    size_t k = p;
    bool any = false;
    while (k < t.size() && std::isdigit((unsigned char)t[k])) { ++k; any = true; }
    if (k < t.size() && t[k] == '.') {
        ++k;
        while (k < t.size() && std::isdigit((unsigned char)t[k])) { ++k; any = true; }
    }
    if (!any) return nan;
    if (k < t.size() && (t[k] == 'e' || t[k] == 'E')) {
        size_t e = k + 1;
        if (e < t.size() && (t[e] == '-' || t[e] == '+')) ++e;
        size_t mantissaEnd = k;
        k = e;
        while (k < t.size() && std::isdigit((unsigned char)t[k])) ++k;
        // An exponent without digits ("2e", "2e-") is ignored.
        if (k == e) {
            if (k != t.size()) return nan;
            std::string num(t.substr(0, mantissaEnd));
            return std::strtod(num.c_str(), nullptr);
        }
    }
    if (k != t.size()) return nan;
    std::string num(t.substr(0, k));
    return std::strtod(num.c_str(), nullptr);
}

int32_t toInt32(double v) {
    if (!std::isfinite(v)) return 0;
    double t = std::trunc(v);
    double m = std::fmod(t, 4294967296.0);
    if (m < 0) m += 4294967296.0;
    uint32_t u = uint32_t(m);
    return int32_t(u);
}

uint32_t toUint32(double v) { return uint32_t(toInt32(v)); }

double toInteger(double v) {
    if (std::isnan(v)) return 0;
    return std::trunc(v);
}

std::u16string utf8ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = (unsigned char)s[i];
        uint32_t cp = c;
        size_t len = 1;
        if (c >= 0xC0 && c < 0xE0 && i + 1 < s.size() && ((unsigned char)s[i + 1] & 0xC0) == 0x80) {
            cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
            len = 2;
        } else if (c >= 0xE0 && c < 0xF0 && i + 2 < s.size() && ((unsigned char)s[i + 1] & 0xC0) == 0x80 &&
                   ((unsigned char)s[i + 2] & 0xC0) == 0x80) {
            cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
            len = 3;
        } else if (c >= 0xF0 && c < 0xF8 && i + 3 < s.size() && ((unsigned char)s[i + 1] & 0xC0) == 0x80 &&
                   ((unsigned char)s[i + 2] & 0xC0) == 0x80 && ((unsigned char)s[i + 3] & 0xC0) == 0x80) {
            cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
            len = 4;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += len;
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t cp = s[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::u16string lowerUtf16(std::u16string s)
{
    for (auto& c : s) {
        if (c >= 'A' && c <= 'Z') c = char16_t(c + 32);
        else if (c >= 0xC0 && c <= 0xDE && c != 0xD7) c = char16_t(c + 32);
        else if (c >= 0x391 && c <= 0x3AB) c = char16_t(c + 32);
        else if (c >= 0x410 && c <= 0x42F) c = char16_t(c + 32);
        else if (c >= 0x400 && c <= 0x40F) c = char16_t(c + 80);
    }
    return s;
}

std::u16string upperUtf16(std::u16string s)
{
    for (auto& c : s) {
        if (c >= 'a' && c <= 'z') c = char16_t(c - 32);
        else if (c >= 0xE0 && c <= 0xFE && c != 0xF7) c = char16_t(c - 32);
        else if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) c = char16_t(c - 32);
        else if (c >= 0x430 && c <= 0x44F) c = char16_t(c - 32);
        else if (c >= 0x450 && c <= 0x45F) c = char16_t(c - 80);
    }
    return s;
}

std::string asciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

} // namespace zv::avm1
