// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// The HTML subset of edit text fields, read into formatted text and written back the way
// htmlText reports it.
#include "display/text_format.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zv::engine {

namespace {

std::string lowerAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool isSpace(char16_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

struct Tag {
    std::string name; ///< lower case
    bool closing = false;
    std::vector<std::pair<std::string, std::string>> attrs; ///< lower-case names

    const std::string* attr(const char* n) const
    {
        for (const auto& [k, v] : attrs)
            if (k == n) return &v;
        return nullptr;
    }
};

void appendCodePoint(std::u16string& out, uint32_t cp)
{
    if (cp == 0 || cp > 0x10ffff) return;
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out += char16_t(0xd800 + (cp >> 10));
        out += char16_t(0xdc00 + (cp & 0x3ff));
    } else {
        out += char16_t(cp);
    }
}

// Decodes the entities of `s` (text between tags or an attribute value).
std::u16string decodeEntities(std::string_view s)
{
    std::u16string out;
    size_t i = 0;
    while (i < s.size()) {
        size_t amp = s.find('&', i);
        if (amp == std::string_view::npos) amp = s.size();
        out += toUtf16(s.substr(i, amp - i));
        if (amp >= s.size()) break;
        size_t semi = s.find(';', amp);
        if (semi != std::string_view::npos && semi - amp <= 10) {
            std::string ent = lowerAscii(s.substr(amp + 1, semi - amp - 1));
            bool known = true;
            if (ent == "lt")
                out += u'<';
            else if (ent == "gt")
                out += u'>';
            else if (ent == "amp")
                out += u'&';
            else if (ent == "quot")
                out += u'"';
            else if (ent == "apos")
                out += u'\'';
            else if (ent == "nbsp")
                out += char16_t(0xa0);
            else if (ent.size() > 1 && ent[0] == '#') {
                bool hex = ent[1] == 'x';
                char* endp = nullptr;
                unsigned long cp = std::strtoul(ent.c_str() + (hex ? 2 : 1), &endp, hex ? 16 : 10);
                if (endp && *endp == 0)
                    appendCodePoint(out, uint32_t(std::min<unsigned long>(cp, 0x10ffff)));
                else
                    known = false;
            } else
                known = false;
            if (known) {
                i = semi + 1;
                continue;
            }
        }
        out += u'&';
        i = amp + 1;
    }
    return out;
}

// Parses the tag whose '<' is at `at`; returns the position after '>' (npos when unterminated).
size_t parseTag(std::string_view s, size_t at, Tag& tag)
{
    size_t i = at + 1;
    if (i < s.size() && s[i] == '/') {
        tag.closing = true;
        ++i;
    }
    size_t n = i;
    while (n < s.size() && !std::isspace(static_cast<unsigned char>(s[n])) && s[n] != '>' && s[n] != '/')
        ++n;
    tag.name = lowerAscii(s.substr(i, n - i));
    i = n;
    while (i < s.size()) {
        while (i < s.size() && (std::isspace(static_cast<unsigned char>(s[i])) || s[i] == '/'))
            ++i;
        if (i >= s.size()) return std::string_view::npos;
        if (s[i] == '>') return i + 1;
        size_t k = i;
        while (k < s.size() && s[k] != '=' && s[k] != '>' && !std::isspace(static_cast<unsigned char>(s[k])))
            ++k;
        std::string name = lowerAscii(s.substr(i, k - i));
        i = k;
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        std::string value;
        if (i < s.size() && s[i] == '=') {
            ++i;
            while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
                ++i;
            if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
                char q = s[i++];
                size_t e = s.find(q, i);
                if (e == std::string_view::npos) return std::string_view::npos;
                value = toUtf8(decodeEntities(s.substr(i, e - i)));
                i = e + 1;
            } else {
                size_t e = i;
                while (e < s.size() && s[e] != '>' && !std::isspace(static_cast<unsigned char>(s[e])))
                    ++e;
                value = toUtf8(decodeEntities(s.substr(i, e - i)));
                i = e;
            }
        }
        if (!name.empty()) tag.attrs.emplace_back(std::move(name), std::move(value));
    }
    return std::string_view::npos;
}

double number(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

uint32_t parseColor(const std::string& s)
{
    std::string v = s;
    if (!v.empty() && v[0] == '#') v.erase(0, 1);
    return uint32_t(std::strtoul(v.c_str(), nullptr, 16) & 0xffffff);
}

void applyTag(const Tag& tag, TextFormat& f)
{
    const std::string& n = tag.name;
    if (n == "b") {
        f.bold = true;
    } else if (n == "i") {
        f.italic = true;
    } else if (n == "u") {
        f.underline = true;
    } else if (n == "li") {
        f.bullet = true;
    } else if (n == "a") {
        if (auto* v = tag.attr("href")) f.url = *v;
        if (auto* v = tag.attr("target")) f.target = *v;
    } else if (n == "p") {
        if (auto* v = tag.attr("align")) {
            std::string a = lowerAscii(*v);
            if (a == "left") f.align = TextAlignment::Left;
            else if (a == "right") f.align = TextAlignment::Right;
            else if (a == "center") f.align = TextAlignment::Center;
            else if (a == "justify") f.align = TextAlignment::Justify;
        }
    } else if (n == "font") {
        if (auto* v = tag.attr("face")) f.font = *v;
        if (auto* v = tag.attr("size")) {
            if (!v->empty() && (v->front() == '+' || v->front() == '-'))
                f.size = f.size.value_or(12) + number(*v);
            else if (!v->empty())
                f.size = number(*v);
        }
        if (auto* v = tag.attr("color")) f.color = parseColor(*v);
        if (auto* v = tag.attr("letterspacing")) f.letterSpacing = number(*v);
        if (auto* v = tag.attr("kerning")) f.kerning = number(*v) != 0;
    } else if (n == "textformat") {
        if (auto* v = tag.attr("leftmargin")) f.leftMargin = number(*v);
        if (auto* v = tag.attr("rightmargin")) f.rightMargin = number(*v);
        if (auto* v = tag.attr("indent")) f.indent = number(*v);
        if (auto* v = tag.attr("blockindent")) f.blockIndent = number(*v);
        if (auto* v = tag.attr("leading")) f.leading = number(*v);
        if (auto* v = tag.attr("tabstops")) {
            std::vector<double> stops;
            size_t i = 0;
            while (i < v->size()) {
                size_t c = v->find(',', i);
                if (c == std::string::npos) c = v->size();
                stops.push_back(number(v->substr(i, c - i)));
                i = c + 1;
            }
            f.tabStops = std::move(stops);
        }
    }
}

std::string formatNumber(double v)
{
    if (!std::isfinite(v)) return "0";
    char buf[64];
    if (v == std::floor(v) && std::abs(v) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

void escapeInto(std::string& out, std::u16string_view text)
{
    for (char16_t c : text) {
        switch (c) {
        case u'<': out += "&lt;"; break;
        case u'>': out += "&gt;"; break;
        case u'&': out += "&amp;"; break;
        case u'"': out += "&quot;"; break;
        default: out += toUtf8(std::u16string_view(&c, 1));
        }
    }
}

std::string escapeAttr(const std::string& s)
{
    std::string out;
    escapeInto(out, toUtf16(s));
    return out;
}

} // namespace

void HtmlStyles::add(std::string_view selector, Style style)
{
    m_styles.try_emplace(lowerAscii(selector), std::move(style));
}

const HtmlStyles::Style* HtmlStyles::find(std::string_view selector) const
{
    auto it = m_styles.find(lowerAscii(selector));
    return it != m_styles.end() ? &it->second : nullptr;
}

void parseHtml(std::string_view html, const TextFormat& base, bool condenseWhite, RichText& out, bool multiline,
               const HtmlStyles* styles)
{
    struct Open {
        std::string name;
        TextFormat format;
        bool hidingBefore; ///< whether the text around the tag was hidden
        bool block;        ///< its end ends a paragraph
    };
    std::vector<Open> stack;
    TextFormat current = base;
    // Inside a tag whose style says display: none, text is left out.
    bool hiding = false;
    bool lastWasSpace = true;
    bool endsWithParagraph = false;
    auto append = [&](std::u16string_view t) {
        if (t.empty()) return;
        out.replace(out.length(), out.length(), t, current);
        endsWithParagraph = false;
    };
    auto newline = [&] {
        out.replace(out.length(), out.length(), u"\r", current);
        lastWasSpace = true;
    };
    size_t i = 0;
    // Bounded by the input: every step consumes at least one byte.
    while (i < html.size()) {
        if (html[i] == '<') {
            Tag tag;
            size_t next = parseTag(html, i, tag);
            if (next == std::string_view::npos) break;
            i = next;
            const std::string& n = tag.name;
            if (n == "br" || n == "sbr") {
                if (!hiding) newline();
                endsWithParagraph = false;
                continue;
            }
            static const char* const known[] = {"p", "font", "b", "i", "u", "a", "li", "textformat", "span"};
            bool isKnown = false;
            for (const char* k : known)
                isKnown = isKnown || n == k;
            if (!tag.closing) {
                // Tags of the sheet's own are styled by name; of the built-in ones only
                // paragraphs, list items and links are. Any tag takes its class's style, after
                // its name's and before its own attributes.
                const HtmlStyles::Style* byName = nullptr;
                const HtmlStyles::Style* byClass = nullptr;
                if (styles) {
                    if (!isKnown || n == "p" || n == "li" || n == "a") byName = styles->find(n);
                    if (const std::string* c = tag.attr("class")) byClass = styles->find("." + *c);
                }
                if (!isKnown && !byName) continue;
                bool block = n == "p" || n == "li";
                if (!isKnown) block = byName->display == HtmlStyles::Display::Block;
                stack.push_back({n, current, hiding, block});
                for (const HtmlStyles::Style* st : {byName, byClass}) {
                    if (!st) continue;
                    current.mergeFrom(st->format);
                    if (st->display == HtmlStyles::Display::None) hiding = true;
                }
                applyTag(tag, current);
                continue;
            }
            // A closing tag closes up to its opening one; a stray one is ignored.
            size_t k = stack.size();
            while (k > 0 && stack[k - 1].name != n)
                --k;
            if (k == 0) continue;
            // A field of one line runs its paragraphs together.
            const bool paragraph = stack[k - 1].block && multiline && !hiding;
            if (paragraph) newline();
            current = stack[k - 1].format;
            hiding = stack[k - 1].hidingBefore;
            stack.resize(k - 1);
            if (paragraph) endsWithParagraph = true;
            continue;
        }
        size_t lt = html.find('<', i);
        if (lt == std::string_view::npos) lt = html.size();
        std::u16string text = decodeEntities(html.substr(i, lt - i));
        i = lt;
        std::u16string kept;
        kept.reserve(text.size());
        for (size_t k = 0; k < text.size(); ++k) {
            char16_t c = text[k];
            if (condenseWhite) {
                if (isSpace(c)) {
                    if (!lastWasSpace) kept += u' ';
                    lastWasSpace = true;
                    continue;
                }
                lastWasSpace = false;
                kept += c;
            } else if (c == u'\n') {
                if (k > 0 && text[k - 1] == u'\r') continue;
                kept += u'\r';
            } else {
                kept += c;
            }
        }
        if (!hiding) append(kept);
    }
    // The paragraph that closes the text adds no empty line after it.
    if (endsWithParagraph && out.length() > 0 && out.text().back() == u'\r')
        out.replace(out.length() - 1, out.length(), u"", current);
}

std::string toHtml(const RichText& text, const TextFormat& fallback)
{
    std::string out;
    const std::u16string& s = text.text();
    size_t paraStart = 0;
    // One pass per paragraph; the text always has at least one, perhaps empty.
    while (true) {
        size_t paraEnd = s.find(u'\r', paraStart);
        if (paraEnd == std::u16string::npos) paraEnd = s.size();
        const TextFormat& pf = text.formatAt(paraStart, fallback);
        std::string tf;
        auto attr = [&](const char* name, const std::optional<double>& v) {
            if (v && *v != 0) tf += std::string(" ") + name + "=\"" + formatNumber(*v) + "\"";
        };
        attr("LEFTMARGIN", pf.leftMargin);
        attr("RIGHTMARGIN", pf.rightMargin);
        attr("INDENT", pf.indent);
        attr("LEADING", pf.leading);
        attr("BLOCKINDENT", pf.blockIndent);
        if (pf.tabStops && !pf.tabStops->empty()) {
            tf += " TABSTOPS=\"";
            for (size_t k = 0; k < pf.tabStops->size(); ++k)
                tf += (k ? "," : "") + formatNumber((*pf.tabStops)[k]);
            tf += "\"";
        }
        if (!tf.empty()) out += "<TEXTFORMAT" + tf + ">";
        const bool bullet = pf.bullet.value_or(false);
        if (bullet)
            out += "<LI>";
        else
            out += std::string("<P ALIGN=\"") + [&] {
                switch (pf.align.value_or(TextAlignment::Left)) {
                case TextAlignment::Right: return "RIGHT";
                case TextAlignment::Center: return "CENTER";
                case TextAlignment::Justify: return "JUSTIFY";
                default: return "LEFT";
                }
            }() + "\">";
        // The runs of this paragraph (an empty one still writes its FONT).
        size_t pos = 0;
        bool wrote = false;
        auto writeRun = [&](size_t b, size_t e, const TextFormat& f) {
            out += "<FONT FACE=\"" + escapeAttr(f.font.value_or("")) + "\" SIZE=\"" +
                   formatNumber(f.size.value_or(12)) + "\" COLOR=\"";
            char col[16];
            std::snprintf(col, sizeof col, "#%06X", unsigned(f.color.value_or(0) & 0xffffff));
            out += col;
            out += "\" LETTERSPACING=\"" + formatNumber(f.letterSpacing.value_or(0)) + "\" KERNING=\"" +
                   (f.kerning.value_or(false) ? "1" : "0") + "\">";
            const bool link = f.url && !f.url->empty();
            if (link)
                out += "<A HREF=\"" + escapeAttr(*f.url) + "\" TARGET=\"" + escapeAttr(f.target.value_or("")) + "\">";
            if (f.bold.value_or(false)) out += "<B>";
            if (f.italic.value_or(false)) out += "<I>";
            if (f.underline.value_or(false)) out += "<U>";
            escapeInto(out, std::u16string_view(s).substr(b, e - b));
            if (f.underline.value_or(false)) out += "</U>";
            if (f.italic.value_or(false)) out += "</I>";
            if (f.bold.value_or(false)) out += "</B>";
            if (link) out += "</A>";
            out += "</FONT>";
            wrote = true;
        };
        for (const auto& r : text.runs()) {
            size_t b = std::max(pos, paraStart), e = std::min(pos + r.length, paraEnd);
            if (b < e) writeRun(b, e, r.format);
            pos += r.length;
        }
        if (!wrote) writeRun(paraStart, paraStart, pf);
        out += bullet ? "</LI>" : "</P>";
        if (!tf.empty()) out += "</TEXTFORMAT>";
        if (paraEnd >= s.size()) break;
        paraStart = paraEnd + 1;
    }
    return out;
}

} // namespace zv::engine
