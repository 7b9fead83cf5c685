// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "types.h"

#include "reader.h"

#include <algorithm>
#include <cmath>

namespace zv::swf {

Matrix Matrix::operator*(const Matrix& o) const
{
    Matrix m;
    m.a = a * o.a + c * o.b;
    m.b = b * o.a + d * o.b;
    m.c = a * o.c + c * o.d;
    m.d = b * o.c + d * o.d;
    m.tx = a * o.tx + c * o.ty + tx;
    m.ty = b * o.tx + d * o.ty + ty;
    return m;
}

Matrix Matrix::inverted() const
{
    double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det))
        return {};
    Matrix m;
    m.a = d / det;
    m.b = -b / det;
    m.c = -c / det;
    m.d = a / det;
    m.tx = -(m.a * tx + m.c * ty);
    m.ty = -(m.b * tx + m.d * ty);
    return m;
}

ColorTransform ColorTransform::operator*(const ColorTransform& o) const
{
    ColorTransform t;
    t.rMult = rMult * o.rMult;
    t.gMult = gMult * o.gMult;
    t.bMult = bMult * o.bMult;
    t.aMult = aMult * o.aMult;
    t.rAdd = rMult * o.rAdd + rAdd;
    t.gAdd = gMult * o.gAdd + gAdd;
    t.bAdd = bMult * o.bAdd + bAdd;
    t.aAdd = aMult * o.aAdd + aAdd;
    return t;
}

static uint8_t clampChannel(double v)
{
    if (!(v > 0))
        return 0;
    if (v >= 255)
        return 255;
    return uint8_t(v);
}

Rgba ColorTransform::apply(Rgba c) const
{
    return {clampChannel(c.r * rMult + rAdd), clampChannel(c.g * gMult + gAdd), clampChannel(c.b * bMult + bAdd),
            clampChannel(c.a * aMult + aAdd)};
}

Rgba readRgb(Reader& r)
{
    Rgba c;
    c.r = r.u8();
    c.g = r.u8();
    c.b = r.u8();
    return c;
}

Rgba readRgba(Reader& r)
{
    Rgba c = readRgb(r);
    c.a = r.u8();
    return c;
}

Rgba readArgb(Reader& r)
{
    Rgba c;
    c.a = r.u8();
    c.r = r.u8();
    c.g = r.u8();
    c.b = r.u8();
    return c;
}

Rect readRect(Reader& r)
{
    r.alignBits();
    int n = int(r.ubits(5));
    Rect rc;
    rc.xMin = r.sbits(n);
    rc.xMax = r.sbits(n);
    rc.yMin = r.sbits(n);
    rc.yMax = r.sbits(n);
    r.alignBits();
    return rc;
}

Matrix readMatrix(Reader& r)
{
    r.alignBits();
    Matrix m;
    if (r.bit()) {
        int n = int(r.ubits(5));
        m.a = r.fbits(n);
        m.d = r.fbits(n);
    }
    if (r.bit()) {
        int n = int(r.ubits(5));
        m.b = r.fbits(n);
        m.c = r.fbits(n);
    }
    int n = int(r.ubits(5));
    m.tx = r.sbits(n);
    m.ty = r.sbits(n);
    r.alignBits();
    return m;
}

static ColorTransform readCxformImpl(Reader& r, bool alpha)
{
    r.alignBits();
    ColorTransform t;
    bool hasAdd = r.bit();
    bool hasMult = r.bit();
    int n = int(r.ubits(4));
    if (hasMult) {
        t.rMult = r.sbits(n) / 256.0;
        t.gMult = r.sbits(n) / 256.0;
        t.bMult = r.sbits(n) / 256.0;
        if (alpha)
            t.aMult = r.sbits(n) / 256.0;
    }
    if (hasAdd) {
        t.rAdd = r.sbits(n);
        t.gAdd = r.sbits(n);
        t.bAdd = r.sbits(n);
        if (alpha)
            t.aAdd = r.sbits(n);
    }
    r.alignBits();
    return t;
}

ColorTransform readCxform(Reader& r)
{
    return readCxformImpl(r, false);
}

ColorTransform readCxformWithAlpha(Reader& r)
{
    return readCxformImpl(r, true);
}

} // namespace zv::swf
