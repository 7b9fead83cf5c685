// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

// Formatted text of edit text fields: character formats, runs of text sharing one, and the
// HTML subset fields read and write.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zv::engine {

/// Paragraph alignment as TextFormat.align names it.
enum class TextAlignment : uint8_t { Left, Right, Center, Justify };

/// A character format; unset members mean "mixed" (getTextFormat) or "leave alone" (setTextFormat).
struct TextFormat {
    std::optional<std::string> font, url, target;
    std::optional<double> size; ///< points (pixels)
    std::optional<uint32_t> color; ///< 0xRRGGBB
    std::optional<bool> bold, italic, underline, bullet, kerning;
    std::optional<TextAlignment> align;
    std::optional<double> leftMargin, rightMargin, indent, blockIndent, leading, letterSpacing;
    std::optional<std::vector<double>> tabStops;

    /// Copies every member `other` has set.
    void mergeFrom(const TextFormat& other);
    /// Unsets every member that differs from `other`'s.
    void intersect(const TextFormat& other);
    bool operator==(const TextFormat&) const = default;
};

/// Text with a complete format for every character, kept as runs; indices count UTF-16 units.
class RichText {
public:
    struct Run {
        size_t length;
        TextFormat format;
    };
    const std::u16string& text() const { return m_text; }
    const std::vector<Run>& runs() const { return m_runs; }
    size_t length() const { return m_text.size(); }

    /// Replaces [begin, end) with `text` in `format` (indices are clamped).
    void replace(size_t begin, size_t end, std::u16string_view text, const TextFormat& format);
    /// Applies the set members of `format` to [begin, end).
    void applyFormat(size_t begin, size_t end, const TextFormat& format);
    /// The format the characters [begin, end) share; `fallback` when the range is empty.
    TextFormat formatOf(size_t begin, size_t end, const TextFormat& fallback) const;
    /// The format of the character at `index` (the last one past the end), or `fallback` when empty.
    const TextFormat& formatAt(size_t index, const TextFormat& fallback) const;
    void clear()
    {
        m_text.clear();
        m_runs.clear();
    }

private:
    /// Splits runs so that a run starts at `pos`; returns its index.
    size_t splitAt(size_t pos);
    void mergeRuns();
    std::u16string m_text;
    std::vector<Run> m_runs;
};

/// The styles a field's style sheet gives its HTML: selectors are tag names ("p") or class
/// names (".name"), matched without regard to ASCII case.
class HtmlStyles {
public:
    enum class Display : uint8_t { Block, Inline, None };
    struct Style {
        TextFormat format;
        Display display = Display::Block;
    };
    /// Adds a selector's style; the first of selectors equal but for case is the one used.
    void add(std::string_view selector, Style style);
    /// The style of `selector`, or null.
    const Style* find(std::string_view selector) const;
    bool empty() const { return m_styles.empty(); }

private:
    std::unordered_map<std::string, Style> m_styles; ///< by lower-case selector
};

/// Parses the HTML subset of text fields (P, BR, FONT, B, I, U, A, LI, TEXTFORMAT, SPAN and
/// entities) onto `out`, starting from `base`. With `condenseWhite`, runs of white space become
/// one space and line breaks in the source are ignored. With `styles`, tags take the styles of
/// their class and, for P, LI, A and tags of the sheet's own, of their name.
void parseHtml(std::string_view html, const TextFormat& base, bool condenseWhite, RichText& out,
               bool multiline = true, const HtmlStyles* styles = nullptr);
/// Writes text as the field's htmlText: one <P> (and <TEXTFORMAT> when needed) per paragraph.
std::string toHtml(const RichText& text, const TextFormat& fallback);

/// UTF-8 and UTF-16 conversions for the text model (invalid bytes become U+FFFD).
std::u16string toUtf16(std::string_view s);
std::string toUtf8(std::u16string_view s);

/// The name TextFormat.align uses ("left", "right", "center", "justify").
const char* alignName(TextAlignment a);

} // namespace zv::engine
