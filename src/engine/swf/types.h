// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <cstdint>

namespace zv::swf {

class Reader;

/// A colour with straight (not premultiplied) alpha.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
    /// 0xRRGGBB without alpha.
    uint32_t rgb() const { return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b; }
};

/// Rectangle in twips (RECT); xMin may exceed xMax in hostile files.
struct Rect {
    int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    bool operator==(const Rect&) const = default;
    int32_t width() const { return xMax - xMin; }
    int32_t height() const { return yMax - yMin; }
};

/// 2D affine transform (MATRIX): x' = a*x + c*y + tx, y' = b*x + d*y + ty, translation in twips.
/// a = ScaleX, b = RotateSkew0, c = RotateSkew1, d = ScaleY; the same order as QTransform.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1;
    double tx = 0, ty = 0;
    bool operator==(const Matrix&) const = default;
    /// this * other: applies `other` first, then this (parent * child).
    Matrix operator*(const Matrix& other) const;
    /// Maps a point.
    void map(double x, double y, double& outX, double& outY) const
    {
        outX = a * x + c * y + tx;
        outY = b * x + d * y + ty;
    }
    /// The inverse, or identity when the matrix is singular.
    Matrix inverted() const;
    static Matrix translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
};

/// Colour transform (CXFORM / CXFORMWITHALPHA): c' = clamp(c * mult + add), per channel.
/// Multipliers are 1.0-based (the file stores 8.8 fixed, 256 = 1.0); adds are in 0..255 units.
struct ColorTransform {
    double rMult = 1, gMult = 1, bMult = 1, aMult = 1;
    double rAdd = 0, gAdd = 0, bAdd = 0, aAdd = 0;
    bool operator==(const ColorTransform&) const = default;
    /// this * other: applies `other` first, then this (parent * child).
    ColorTransform operator*(const ColorTransform& other) const;
    bool isIdentity() const { return *this == ColorTransform{}; }
    /// Transforms a straight-alpha colour.
    Rgba apply(Rgba c) const;
};

/// Reads RGB (three bytes, alpha 255).
Rgba readRgb(Reader& r);
/// Reads RGBA.
Rgba readRgba(Reader& r);
/// Reads ARGB (alpha first, as SetBackgroundColor's relatives in some tags use).
Rgba readArgb(Reader& r);
/// Reads a byte-aligned RECT.
Rect readRect(Reader& r);
/// Reads a byte-aligned MATRIX.
Matrix readMatrix(Reader& r);
/// Reads a byte-aligned CXFORM (no alpha).
ColorTransform readCxform(Reader& r);
/// Reads a byte-aligned CXFORMWITHALPHA.
ColorTransform readCxformWithAlpha(Reader& r);

} // namespace zv::swf
