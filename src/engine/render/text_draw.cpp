// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Edit text fields: device fonts through Qt's font system, embedded fonts through their glyph
// outlines. Both lay out lines the same way: a 2-pixel gutter inside the bounds, margins and
// indent, word wrap at spaces, then alignment.
#include "render/qt_backend.h"

#include "render/qt_styles.h"
#include "render/render_private.h"

#include <QPen>

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QString>

#include <cmath>
#include <functional>
#include <memory>
#include <unordered_map>

namespace zv::render {

namespace {

constexpr double GUTTER = 40; // twips

QStringList familiesFor(const std::string& name)
{
    if (name == "_sans" || name.empty())
        return {"Arial", "Liberation Sans", "Nimbus Sans", "DejaVu Sans", "Helvetica"};
    if (name == "_serif")
        return {"Times New Roman", "Liberation Serif", "Nimbus Roman", "DejaVu Serif", "Times"};
    if (name == "_typewriter")
        return {"Courier New", "Liberation Mono", "Nimbus Mono PS", "DejaVu Sans Mono", "Courier"};
    // Unknown device fonts fall back to a serif face, as Flash Player does.
    return {QString::fromStdString(name), "Times New Roman", "Liberation Serif", "Nimbus Roman", "DejaVu Serif"};
}

struct Line {
    QString text;
    bool firstOfParagraph = true;
    int start = 0; ///< index of the line's first character in the whole text
};

// A value for each of `count` characters from runs of (length, value); characters past the
// runs keep `fallback`.
template <class T>
std::vector<T> perCharacter(size_t count, T fallback, const std::vector<std::pair<size_t, T>>& runs)
{
    std::vector<T> values(count, fallback);
    size_t at = 0;
    for (const auto& [length, value] : runs) {
        const size_t end = std::min(count, at + std::min(length, count));
        std::fill(values.begin() + at, values.begin() + end, value);
        at = end;
    }
    return values;
}

// Splits text into paragraphs, then wraps each to `width` (twips) with `advance` measuring
// the characters [begin, end) of the text.
std::vector<Line> layoutLines(const QString& text, bool wrap, double width, double indent,
                              const std::function<double(int, int)>& advance)
{
    // The width of [begin, end) without the white space at either end.
    auto trimmedAdvance = [&](int begin, int end) {
        while (begin < end && text[begin].isSpace())
            ++begin;
        while (end > begin && text[end - 1].isSpace())
            --end;
        return advance(begin, end);
    };
    std::vector<Line> lines;
    int paraStart = 0;
    while (paraStart <= text.size()) {
        int paraEnd = paraStart;
        while (paraEnd < text.size() && text[paraEnd] != '\r' && text[paraEnd] != '\n')
            ++paraEnd;
        const QString para = text.mid(paraStart, paraEnd - paraStart);
        if (!wrap || width <= 0) {
            lines.push_back({para, true, paraStart});
        } else {
            QString current;
            int currentStart = 0;
            bool first = true;
            int i = 0;
            while (i < para.size()) {
                int j = i;
                while (j < para.size() && para[j] != ' ')
                    ++j;
                while (j < para.size() && para[j] == ' ')
                    ++j; // trailing spaces stay with their word
                const QString word = para.mid(i, j - i);
                const double limit = width - (first ? indent : 0);
                if (!current.isEmpty() && trimmedAdvance(paraStart + currentStart, paraStart + j) > limit) {
                    lines.push_back({current, first, paraStart + currentStart});
                    first = false;
                    current.clear();
                    currentStart = i;
                }
                current += word;
                i = j;
            }
            lines.push_back({current, first, paraStart + currentStart});
        }
        if (paraEnd >= text.size())
            break;
        // "\r\n" is one break.
        paraStart = paraEnd + (text[paraEnd] == '\r' && paraEnd + 1 < text.size() && text[paraEnd + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

double alignedX(TextAlign align, double left, double width, double lineWidth)
{
    switch (align) {
    case TextAlign::Right: return left + width - lineWidth;
    case TextAlign::Center: return left + (width - lineWidth) / 2;
    default: return left;
    }
}

} // namespace

void QtRenderer::drawEditText(const EditTextDraw& e, const RenderTransform& t)
{
    if (m_hiddenDraws > 0)
        return;
    const QTransform xf = deviceTransform(t.matrix);
    const QRectF box(e.bounds.xMin, e.bounds.yMin, e.bounds.width(), e.bounds.height());
    markDirty(xf.mapRect(box));
    const QTransform plain = toQt(t.matrix) * QTransform::fromScale(0.05, 0.05) * stageTransform();
    if ((e.background || e.border) && std::abs(plain.m12()) < 1e-9 && std::abs(plain.m21()) < 1e-9) {
        // Unrotated fields get a crisp box on whole pixels: the background covers the
        // pixels from the left edge up to the right one, the border runs over both edges'
        // pixels (so it is one pixel wider and taller than the background).
        const QRectF dev = plain.mapRect(box);
        auto snap = [](double v) { return int(std::ceil(v - 0.5)); }; // halves round down
        const int x0 = snap(dev.left()), x1 = snap(dev.right());
        const int y0 = snap(dev.top()), y1 = snap(dev.bottom());
        QPainter& p = target();
        p.save();
        p.resetTransform();
        p.setRenderHint(QPainter::Antialiasing, false);
        if (e.background)
            p.fillRect(QRect(x0, y0, x1 - x0, y1 - y0), drawingMask() ? QColor(Qt::black) : transformedColor(e.backgroundColor, t.color));
        if (e.border) {
            const QColor c = drawingMask() ? QColor(Qt::black) : transformedColor(e.borderColor, t.color);
            // Flash leaves out the bottom-right corner pixel.
            p.fillRect(QRect(x0, y0, x1 - x0 + 1, 1), c);
            p.fillRect(QRect(x0, y1, x1 - x0, 1), c);
            p.fillRect(QRect(x0, y0, 1, y1 - y0 + 1), c);
            p.fillRect(QRect(x1, y0, 1, y1 - y0), c);
            if (m_quality != Quality::Low && !drawingMask() && !e.text.empty()) {
                // A field holding text gets its anti-aliased border drawn with the text,
                // which covers 10 of that corner pixel's 16 samples.
                QColor partial = c;
                partial.setAlphaF(c.alphaF() * 10 / 16);
                p.fillRect(QRect(x1, y1, 1, 1), partial);
            }
        }
        p.restore();
        markDirty(QRectF(x0, y0, x1 - x0 + 1, y1 - y0 + 1));
    } else {
        QPainter& p = target();
        p.setTransform(xf);
        if (e.background) {
            p.fillRect(box, drawingMask() ? QColor(Qt::black) : transformedColor(e.backgroundColor, t.color));
        }
        if (e.border) {
            const double scale = std::sqrt(std::abs(xf.determinant()));
            QPen pen(drawingMask() ? QColor(Qt::black) : transformedColor(e.borderColor, t.color), scale > 0 ? 1.0 / scale : 20.0);
            pen.setJoinStyle(Qt::MiterJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            // The border runs along the inside of the bounds' last pixel.
            const double px = scale > 0 ? 1.0 / scale : 20.0;
            p.drawRect(box.adjusted(px / 2, px / 2, -px / 2, -px / 2));
            p.setPen(Qt::NoPen);
        }
    }
    if (e.text.empty())
        return;

    QString text = QString::fromStdString(e.text);
    if (e.password)
        text = QString(text.size(), QChar('*'));
    const double left = e.bounds.xMin + GUTTER + e.leftMargin;
    const double width = e.bounds.width() - 2 * GUTTER - e.leftMargin - e.rightMargin;
    // One colour and height per character, from the field's runs.
    const std::vector<swf::Rgba> colors = perCharacter(size_t(text.size()), e.color, e.colorRuns);
    const std::vector<uint16_t> heights = perCharacter(size_t(text.size()), e.height, e.heightRuns);

    QPainter& p = target();
    p.save();
    p.setTransform(xf);
    // A field keeps its text inside its bounds, except as a mask: Flash masks by the whole
    // glyph outlines of every line, reaching past the field's edges.
    if (!drawingMask())
        p.setClipRect(box, Qt::IntersectClip);

    if (e.font && !e.font->definition.glyphShapes.empty()) {
        const swf::FontDefinition& fd = e.font->definition;
        std::unordered_map<uint32_t, uint32_t> indexOf;
        for (uint32_t i = 0; i < fd.codes.size(); ++i)
            indexOf.emplace(fd.codes[i], i);
        // Each character is drawn at its own height.
        auto scaleOf = [&](double height) { return height / fd.emSquare(); };
        auto glyphAdvance = [&](uint32_t index, double height) {
            // Flash lays glyphs out on whole twips, each advance rounded down.
            if (fd.hasLayout && index < fd.advances.size())
                return std::floor(fd.advances[index] * scaleOf(height));
            return height * 0.6;
        };
        auto measure = [&](int begin, int end) {
            double w = 0;
            for (int i = begin; i < end; ++i) {
                auto it = indexOf.find(text[i].unicode());
                w += it != indexOf.end() ? glyphAdvance(it->second, heights[size_t(i)]) : 0;
            }
            return w;
        };
        auto ascentOf = [&](double height) { return fd.hasLayout ? fd.ascent * scaleOf(height) : height * 0.9; };
        auto descentOf = [&](double height) { return fd.hasLayout ? fd.descent * scaleOf(height) : height * 0.1; };
        auto lines = layoutLines(text, e.wordWrap && e.multiline, width, e.indent, measure);
        double y = e.bounds.yMin + GUTTER;
        for (size_t li = size_t(std::max(0, e.scrollLine)); li < lines.size(); ++li) {
            const Line& line = lines[li];
            const int count = int(line.text.size());
            // A line is as tall as its tallest characters: they share one baseline. The
            // font's own leading plays no part, only the format's.
            double ascent = 0, descent = 0;
            for (int k = 0; k < count; ++k) {
                ascent = std::max(ascent, ascentOf(heights[size_t(line.start + k)]));
                descent = std::max(descent, descentOf(heights[size_t(line.start + k)]));
            }
            if (count == 0) {
                const double h = line.start < int(heights.size()) ? heights[size_t(line.start)] : e.height;
                ascent = ascentOf(h);
                descent = descentOf(h);
            }
            const double indent = line.firstOfParagraph ? e.indent : 0;
            double x = alignedX(e.align, left + indent, width - indent, measure(line.start, line.start + count)) -
                       e.hscroll;
            for (int k = 0; k < count; ++k) {
                auto it = indexOf.find(line.text[k].unicode());
                if (it == indexOf.end())
                    continue;
                const double height = heights[size_t(line.start + k)];
                const double scale = scaleOf(height);
                if (CachedShape* g = cachedGlyph(*e.font, it->second)) {
                    // Flash puts the baseline on a whole twip, rounded down (toward the
                    // field's top) like the advances.
                    RenderTransform gt{t.matrix * swf::Matrix{scale, 0, 0, scale, x, std::floor(y + ascent)}, t.color};
                    paintShape(*g, nullptr, gt, &colors[size_t(line.start + k)]);
                    target().setTransform(xf);
                }
                x += glyphAdvance(it->second, height);
            }
            y += ascent + descent + e.leading;
            if (y > e.bounds.yMax)
                break;
        }
        p.restore();
        return;
    }

    if (!qGuiApp) {
        // Device fonts need the font system, which exists only with a GUI application object.
        p.restore();
        return;
    }
    // One font per character height, made when first needed.
    struct DeviceFont {
        QFont font;
        QFontMetricsF metrics;
    };
    std::unordered_map<uint16_t, std::unique_ptr<DeviceFont>> fonts;
    auto fontFor = [&](uint16_t height) -> const DeviceFont& {
        std::unique_ptr<DeviceFont>& slot = fonts[height];
        if (!slot) {
            QFont font;
            font.setFamilies(familiesFor(e.fontName));
            font.setPixelSize(std::max(1, int(height)));
            font.setBold(e.bold);
            font.setItalic(e.italic);
            font.setHintingPreference(QFont::PreferNoHinting);
            // Without anti-aliasing Flash draws device text with hard edges too.
            if (!m_antialias)
                font.setStyleStrategy(QFont::NoAntialias);
            slot = std::make_unique<DeviceFont>(DeviceFont{font, QFontMetricsF(font)});
        }
        return *slot;
    };
    // The end of the stretch of characters as high as the one at `begin`, within `end`.
    auto sameHeightEnd = [&](int begin, int end) {
        int k = begin + 1;
        while (k < end && heights[size_t(k)] == heights[size_t(begin)])
            ++k;
        return k;
    };
    auto measure = [&](int begin, int end) {
        double w = 0;
        for (int k = begin; k < end;) {
            const int stretchEnd = sameHeightEnd(k, end);
            w += fontFor(heights[size_t(k)]).metrics.horizontalAdvance(text.mid(k, stretchEnd - k));
            k = stretchEnd;
        }
        return w;
    };
    auto lines = layoutLines(text, e.wordWrap && e.multiline, width, e.indent, measure);
    double y = e.bounds.yMin + GUTTER;
    for (size_t li = size_t(std::max(0, e.scrollLine)); li < lines.size(); ++li) {
        const Line& line = lines[li];
        const int count = int(line.text.size());
        // The line's characters share the baseline of its tallest ones.
        double ascent = 0, descent = 0;
        for (int k = 0; k < count; k = sameHeightEnd(line.start + k, line.start + count) - line.start) {
            const QFontMetricsF& fm = fontFor(heights[size_t(line.start + k)]).metrics;
            ascent = std::max(ascent, fm.ascent());
            descent = std::max(descent, fm.descent());
        }
        if (count == 0) {
            const QFontMetricsF& fm =
                fontFor(line.start < int(heights.size()) ? heights[size_t(line.start)] : e.height).metrics;
            ascent = fm.ascent();
            descent = fm.descent();
        }
        const double indent = line.firstOfParagraph ? e.indent : 0;
        double x = alignedX(e.align, left + indent, width - indent, measure(line.start, line.start + count)) - e.hscroll;
        // Each stretch of one colour and height is drawn on its own, after the ones before it.
        for (int k = 0; k < count;) {
            const size_t at = size_t(line.start + k);
            const swf::Rgba c = colors[at];
            int end = k + 1;
            while (end < count && colors[size_t(line.start + end)] == c && heights[size_t(line.start + end)] == heights[at])
                ++end;
            const DeviceFont& df = fontFor(heights[at]);
            const QString part = line.text.mid(k, end - k);
            p.setFont(df.font);
            p.setPen(drawingMask() ? QColor(Qt::black) : transformedColor(c, t.color));
            p.drawText(QPointF(x, y + ascent), part);
            x += df.metrics.horizontalAdvance(part);
            k = end;
        }
        y += ascent + descent + e.leading;
        if (y > e.bounds.yMax)
            break;
    }
    p.restore();
}

} // namespace zv::render
