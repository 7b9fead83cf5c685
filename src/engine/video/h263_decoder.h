// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zv::video {

/// One decoded Sorenson H.263 picture in 4:2:0 planes that cover whole macroblocks: luma is
/// mbWidth * 16 bytes a row, each chroma plane mbWidth * 8. Only width x height is shown.
struct H263Image {
    int width = 0;
    int height = 0;
    int mbWidth = 0;
    int mbHeight = 0;
    std::vector<uint8_t> y, u, v;
    /// The quantiser each macroblock ended with (skipped ones keep the running one), row by row.
    std::vector<uint8_t> quant;
    bool keyframe = false;
    /// The encoder asks for the deblocking filter on this picture.
    bool deblocking = false;

    int lumaStride() const { return mbWidth * 16; }
    int chromaStride() const { return mbWidth * 8; }
};

/// The inverse transform of one block: 64 dequantised coefficients in natural (row by row)
/// order in, 64 sample values or differences out, rounded to integers.
using H263Idct = void (*)(const int32_t* coefficients, int32_t* samples);

/// The inverse DCT as Flash Player's H.263 decoder computes it: the separable transform of the
/// definition, rows first, in single precision with a table of cosines that are themselves
/// single precision, each from a single-precision angle; rounded to nearest once at the end.
/// Within a hair of the exact transform, but not sign-symmetric: table entries that are equal
/// and opposite in exact arithmetic can differ in their last bit, so a block and its mirror
/// image can round apart where the exact value lies a hair above a half.
void h263Idct(const int32_t* coefficients, int32_t* samples);

/// Decodes Sorenson H.263 (the H.263 variant of Flash video: no GOB layer, picture header of
/// its own, arbitrary sizes, disposable inter pictures, vectors that may point outside the
/// reference picture). Pictures must be given in stream order; inter pictures predict from the
/// last intra or (non-disposable) inter picture.
class H263Decoder {
public:
    explicit H263Decoder(H263Idct idct = h263Idct) : m_idct(idct) {}

    /// Decodes one picture; false (and the previous picture kept) for corrupt, truncated,
    /// oversized or unsupported data or an inter picture with nothing to predict from.
    bool decode(std::span<const uint8_t> packet);
    /// The last picture decode() returned true for.
    const H263Image& picture() const { return m_shown; }
    /// Forgets the reference picture, as before decoding from another keyframe.
    void reset();

private:
    H263Idct m_idct;
    H263Image m_reference; // what the next inter picture predicts from
    H263Image m_shown;
    bool m_haveReference = false;
};

} // namespace zv::video
