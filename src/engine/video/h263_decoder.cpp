// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "video/h263_decoder.h"

#include "video/video_codec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string_view>

namespace zv::video {

namespace {

// Reads bits most significant first. Past the end it yields zeros and remembers that it ran
// over, so a truncated picture is noticed at the next check rather than read out of bounds.
class BitReader {
public:
    explicit BitReader(std::span<const uint8_t> data) : m_data(data), m_size(data.size() * 8) {}

    // The next n bits (1 to 24).
    uint32_t peek(int n) const
    {
        const size_t byte = m_pos / 8;
        uint32_t window = 0;
        for (size_t i = 0; i < 4; ++i)
            window = window << 8 | (byte + i < m_data.size() ? m_data[byte + i] : 0u);
        return (window << (m_pos % 8)) >> (32 - n);
    }
    void skip(int n) { m_pos += size_t(n); }
    uint32_t bits(int n)
    {
        const uint32_t v = peek(n);
        skip(n);
        return v;
    }
    int32_t signedBits(int n)
    {
        const uint32_t v = bits(n);
        return int32_t(v << (32 - n)) >> (32 - n);
    }
    bool overrun() const { return m_pos > m_size; }

private:
    std::span<const uint8_t> m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// A variable length code table, looked up by the next `maxBits` bits. Each entry of the table
// holds the value and the length of the code that starts with those bits; length 0 marks bits
// that start no code.
template <int MaxBits>
class VlcTable {
public:
    struct Code {
        std::string_view bits;
        int16_t value;
    };
    template <size_t N>
    explicit constexpr VlcTable(const std::array<Code, N>& codes)
    {
        for (const Code& code : codes) {
            uint32_t prefix = 0;
            for (char c : code.bits)
                prefix = prefix << 1 | uint32_t(c == '1');
            const int free = MaxBits - int(code.bits.size());
            for (uint32_t rest = 0; rest < (1u << free); ++rest) {
                Entry& e = m_entries[(prefix << free) | rest];
                e.value = code.value;
                e.length = uint8_t(code.bits.size());
            }
        }
    }
    // The value of the next code, or -1 (nothing consumed) when the bits start no code.
    int read(BitReader& bits) const
    {
        const Entry& e = m_entries[bits.peek(MaxBits)];
        if (!e.length)
            return -1;
        bits.skip(e.length);
        return e.value;
    }

private:
    struct Entry {
        int16_t value = 0;
        uint8_t length = 0;
    };
    std::array<Entry, (1u << MaxBits)> m_entries{};
};

// MCBPC of intra pictures (H.263 table 7): macroblock type (3 intra, 4 intra with quantiser
// change) * 4 + chroma coded block pattern; 255 is stuffing.
constexpr int STUFFING = 255;
constexpr std::array<VlcTable<9>::Code, 9> MCBPC_INTRA_CODES{{
    {"1", 3 * 4 + 0},      {"001", 3 * 4 + 1},    {"010", 3 * 4 + 2},    {"011", 3 * 4 + 3},
    {"0001", 4 * 4 + 0},   {"000001", 4 * 4 + 1}, {"000010", 4 * 4 + 2}, {"000011", 4 * 4 + 3},
    {"000000001", STUFFING},
}};

// MCBPC of inter pictures (H.263 table 8): types 0 inter, 1 inter with quantiser change,
// 2 inter with four vectors, 3 intra, 4 intra with quantiser change.
constexpr std::array<VlcTable<9>::Code, 21> MCBPC_INTER_CODES{{
    {"1", 0 * 4 + 0},          {"0011", 0 * 4 + 1},      {"0010", 0 * 4 + 2},      {"000101", 0 * 4 + 3},
    {"011", 1 * 4 + 0},        {"0000111", 1 * 4 + 1},   {"0000110", 1 * 4 + 2},   {"000000101", 1 * 4 + 3},
    {"010", 2 * 4 + 0},        {"0000101", 2 * 4 + 1},   {"0000100", 2 * 4 + 2},   {"00000101", 2 * 4 + 3},
    {"00011", 3 * 4 + 0},      {"00000100", 3 * 4 + 1},  {"00000011", 3 * 4 + 2},  {"0000011", 3 * 4 + 3},
    {"000100", 4 * 4 + 0},     {"000000100", 4 * 4 + 1}, {"000000011", 4 * 4 + 2}, {"000000010", 4 * 4 + 3},
    {"000000001", STUFFING},
}};

// CBPY (H.263 table 9) as intra macroblocks read it: bit 3 is the first luma block. Inter
// macroblocks use the complement.
constexpr std::array<VlcTable<6>::Code, 16> CBPY_CODES{{
    {"0011", 0},  {"00101", 1}, {"00100", 2}, {"1001", 3}, {"00011", 4}, {"0111", 5},
    {"000010", 6}, {"1011", 7}, {"00010", 8}, {"000011", 9}, {"0101", 10}, {"1010", 11},
    {"0100", 12}, {"1000", 13}, {"0110", 14}, {"11", 15},
}};

// Motion vector differences (H.263 table 14) in half pixels, without the sign bit that
// follows every code but the one for 0.
constexpr std::array<VlcTable<12>::Code, 33> MVD_CODES{{
    {"1", 0},             {"01", 1},            {"001", 2},           {"0001", 3},
    {"000011", 4},        {"0000101", 5},       {"0000100", 6},       {"0000011", 7},
    {"000001011", 8},     {"000001010", 9},     {"000001001", 10},    {"0000010001", 11},
    {"0000010000", 12},   {"0000001111", 13},   {"0000001110", 14},   {"0000001101", 15},
    {"0000001100", 16},   {"0000001011", 17},   {"0000001010", 18},   {"0000001001", 19},
    {"0000001000", 20},   {"0000000111", 21},   {"0000000110", 22},   {"0000000101", 23},
    {"0000000100", 24},   {"00000000111", 25},  {"00000000110", 26},  {"00000000101", 27},
    {"00000000100", 28},  {"00000000011", 29},  {"00000000010", 30},  {"000000000011", 31},
    {"000000000010", 32},
}};

// Transform coefficient events (H.263 table 13), without the sign bit that follows each:
// last * 4096 + run * 64 + level. ESCAPE introduces a fixed-length event.
constexpr int16_t event(int last, int run, int level) { return int16_t(last * 4096 + run * 64 + level); }
constexpr int ESCAPE = 0x7FFF;
constexpr std::array<VlcTable<12>::Code, 103> TCOEF_CODES{{
    {"10", event(0, 0, 1)},           {"1111", event(0, 0, 2)},         {"010101", event(0, 0, 3)},
    {"0010111", event(0, 0, 4)},      {"00011111", event(0, 0, 5)},     {"000100101", event(0, 0, 6)},
    {"000100100", event(0, 0, 7)},    {"0000100001", event(0, 0, 8)},   {"0000100000", event(0, 0, 9)},
    {"00000000111", event(0, 0, 10)}, {"00000000110", event(0, 0, 11)}, {"00000100000", event(0, 0, 12)},
    {"110", event(0, 1, 1)},          {"010100", event(0, 1, 2)},       {"00011110", event(0, 1, 3)},
    {"0000001111", event(0, 1, 4)},   {"00000100001", event(0, 1, 5)},  {"000001010000", event(0, 1, 6)},
    {"1110", event(0, 2, 1)},         {"00011101", event(0, 2, 2)},     {"0000001110", event(0, 2, 3)},
    {"000001010001", event(0, 2, 4)}, {"01101", event(0, 3, 1)},        {"000100011", event(0, 3, 2)},
    {"0000001101", event(0, 3, 3)},   {"01100", event(0, 4, 1)},        {"000100010", event(0, 4, 2)},
    {"000001010010", event(0, 4, 3)}, {"01011", event(0, 5, 1)},        {"0000001100", event(0, 5, 2)},
    {"000001010011", event(0, 5, 3)}, {"010011", event(0, 6, 1)},       {"0000001011", event(0, 6, 2)},
    {"000001010100", event(0, 6, 3)}, {"010010", event(0, 7, 1)},       {"0000001010", event(0, 7, 2)},
    {"010001", event(0, 8, 1)},       {"0000001001", event(0, 8, 2)},   {"010000", event(0, 9, 1)},
    {"0000001000", event(0, 9, 2)},   {"0010110", event(0, 10, 1)},     {"000001010101", event(0, 10, 2)},
    {"0010101", event(0, 11, 1)},     {"0010100", event(0, 12, 1)},     {"00011100", event(0, 13, 1)},
    {"00011011", event(0, 14, 1)},    {"000100001", event(0, 15, 1)},   {"000100000", event(0, 16, 1)},
    {"000011111", event(0, 17, 1)},   {"000011110", event(0, 18, 1)},   {"000011101", event(0, 19, 1)},
    {"000011100", event(0, 20, 1)},   {"000011011", event(0, 21, 1)},   {"000011010", event(0, 22, 1)},
    {"00000100010", event(0, 23, 1)}, {"00000100011", event(0, 24, 1)}, {"000001010110", event(0, 25, 1)},
    {"000001010111", event(0, 26, 1)},
    {"0111", event(1, 0, 1)},         {"000011001", event(1, 0, 2)},    {"00000000101", event(1, 0, 3)},
    {"001111", event(1, 1, 1)},       {"00000000100", event(1, 1, 2)},  {"001110", event(1, 2, 1)},
    {"001101", event(1, 3, 1)},       {"001100", event(1, 4, 1)},       {"0010011", event(1, 5, 1)},
    {"0010010", event(1, 6, 1)},      {"0010001", event(1, 7, 1)},      {"0010000", event(1, 8, 1)},
    {"00011010", event(1, 9, 1)},     {"00011001", event(1, 10, 1)},    {"00011000", event(1, 11, 1)},
    {"00010111", event(1, 12, 1)},    {"00010110", event(1, 13, 1)},    {"00010101", event(1, 14, 1)},
    {"00010100", event(1, 15, 1)},    {"00010011", event(1, 16, 1)},    {"000011000", event(1, 17, 1)},
    {"000010111", event(1, 18, 1)},   {"000010110", event(1, 19, 1)},   {"000010101", event(1, 20, 1)},
    {"000010100", event(1, 21, 1)},   {"000010011", event(1, 22, 1)},   {"000010010", event(1, 23, 1)},
    {"000010001", event(1, 24, 1)},   {"0000000111", event(1, 25, 1)},  {"0000000110", event(1, 26, 1)},
    {"0000000101", event(1, 27, 1)},  {"0000000100", event(1, 28, 1)},  {"00000100100", event(1, 29, 1)},
    {"00000100101", event(1, 30, 1)}, {"00000100110", event(1, 31, 1)}, {"00000100111", event(1, 32, 1)},
    {"000001011000", event(1, 33, 1)}, {"000001011001", event(1, 34, 1)}, {"000001011010", event(1, 35, 1)},
    {"000001011011", event(1, 36, 1)}, {"000001011100", event(1, 37, 1)}, {"000001011101", event(1, 38, 1)},
    {"000001011110", event(1, 39, 1)}, {"000001011111", event(1, 40, 1)},
    {"0000011", ESCAPE},
}};

const VlcTable<9>& mcbpcIntra()
{
    static const VlcTable<9> table(MCBPC_INTRA_CODES);
    return table;
}
const VlcTable<9>& mcbpcInter()
{
    static const VlcTable<9> table(MCBPC_INTER_CODES);
    return table;
}
const VlcTable<6>& cbpyTable()
{
    static const VlcTable<6> table(CBPY_CODES);
    return table;
}
const VlcTable<12>& mvdTable()
{
    static const VlcTable<12> table(MVD_CODES);
    return table;
}
const VlcTable<12>& tcoefTable()
{
    static const VlcTable<12> table(TCOEF_CODES);
    return table;
}

// Coefficient order of the block layer.
constexpr uint8_t ZIGZAG[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

inline uint8_t clamp8(int v) { return uint8_t(std::clamp(v, 0, 255)); }

struct Vector {
    int x = 0, y = 0; // half pixels
};

int median(int a, int b, int c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }

// Vectors stay within [-16, 15.5] pixels: the sum of predictor and difference wraps around.
int wrapVector(int v) { return ((v + 32) & 63) - 32; }

// A plane of the reference picture; reads outside it repeat the nearest edge sample.
struct RefPlane {
    const uint8_t* data;
    int stride, width, height;
    uint8_t at(int x, int y) const
    {
        return data[ptrdiff_t(std::clamp(y, 0, height - 1)) * stride + std::clamp(x, 0, width - 1)];
    }
};

// The motion compensated prediction of a size x size block at (x, y) moved by `v` half pixels:
// half positions average their two or four neighbours, rounding up.
void predict(const RefPlane& ref, int x, int y, int size, Vector v, uint8_t* dst, int dstStride)
{
    const int sx = x + (v.x >> 1), sy = y + (v.y >> 1);
    const bool hx = v.x & 1, hy = v.y & 1;
    const bool inside = sx >= 0 && sy >= 0 && sx + size + 1 <= ref.width && sy + size + 1 <= ref.height;
    for (int row = 0; row < size; ++row) {
        uint8_t* out = dst + ptrdiff_t(row) * dstStride;
        for (int col = 0; col < size; ++col) {
            const int px = sx + col, py = sy + row;
            int a, b, c, d;
            if (inside) {
                const uint8_t* p = ref.data + ptrdiff_t(py) * ref.stride + px;
                a = p[0], b = p[1], c = p[ref.stride], d = p[ref.stride + 1];
            } else {
                a = ref.at(px, py), b = ref.at(px + 1, py), c = ref.at(px, py + 1), d = ref.at(px + 1, py + 1);
            }
            if (hx && hy)
                out[col] = uint8_t((a + b + c + d + 2) >> 2);
            else if (hx)
                out[col] = uint8_t((a + b + 1) >> 1);
            else if (hy)
                out[col] = uint8_t((a + c + 1) >> 1);
            else
                out[col] = uint8_t(a);
        }
    }
}

// The chroma vector of a macroblock with one vector: quarter pixel positions count as half.
int chromaOf(int v) { return (v >> 1) | (v & 1); }

// The chroma vector of a macroblock with four: their sum (in sixteenths of a chroma pixel)
// to the nearest half pixel.
int chromaOfSum(int sum)
{
    static constexpr int ROUND[16] = {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2};
    return (sum >> 4) * 2 + ROUND[sum & 15];
}

class PictureDecoder {
public:
    PictureDecoder(BitReader& bits, H263Image& out, const H263Image* ref, int version, int quant, H263Idct idct)
        : m_bits(bits), m_out(out), m_ref(ref), m_version(version), m_quant(quant), m_idct(idct)
    {
        m_vectors.assign(size_t(out.mbWidth) * 2 * size_t(out.mbHeight) * 2, Vector{});
    }

    bool run()
    {
        for (int mby = 0; mby < m_out.mbHeight; ++mby) {
            for (int mbx = 0; mbx < m_out.mbWidth; ++mbx) {
                if (!macroblock(mbx, mby) || m_bits.overrun())
                    return false;
                m_out.quant[size_t(mby) * size_t(m_out.mbWidth) + size_t(mbx)] = uint8_t(m_quant);
            }
        }
        return true;
    }

private:
    Vector& vectorAt(int bx, int by) { return m_vectors[size_t(by) * size_t(m_out.mbWidth) * 2 + size_t(bx)]; }

    // The predictor of a block's vector: the median of the candidates left of it (a), above it
    // (b) and above right (c), given as 8x8 block positions. At the picture's edges H.263
    // counts nothing to the left as zero, nothing above as the left one and nothing to the
    // right as zero.
    Vector predictor(int ax, int ay, int bbx, int bby, int cx, int cy)
    {
        const Vector a = ax >= 0 ? vectorAt(ax, ay) : Vector{};
        Vector b = a, c = a;
        if (bby >= 0)
            b = vectorAt(bbx, bby);
        if (cy >= 0)
            c = cx < m_out.mbWidth * 2 ? vectorAt(cx, cy) : Vector{};
        return {median(a.x, b.x, c.x), median(a.y, b.y, c.y)};
    }

    bool readVector(Vector pred, Vector& v)
    {
        int component[2];
        for (int i = 0; i < 2; ++i) {
            const int magnitude = mvdTable().read(m_bits);
            if (magnitude < 0)
                return false;
            const int diff = magnitude && m_bits.bits(1) ? -magnitude : magnitude;
            component[i] = wrapVector((i ? pred.y : pred.x) + diff);
        }
        v = {component[0], component[1]};
        return true;
    }

    // One block's coefficients, dequantised, in natural order.
    bool readBlock(bool intra, bool coded, int32_t* coef)
    {
        std::fill_n(coef, 64, 0);
        int i = 0;
        if (intra) {
            // The intra DC level is 8 bits with 255 standing for 128.
            int dc = int(m_bits.bits(8));
            if (dc == 255)
                dc = 128;
            coef[0] = dc * 8;
            i = 1;
        }
        if (!coded)
            return true;
        const int mul = 2 * m_quant, add = (m_quant - 1) | 1;
        for (;;) {
            const int code = tcoefTable().read(m_bits);
            if (code < 0)
                return false;
            int last, run, level;
            if (code == ESCAPE) {
                if (m_version == 0) {
                    last = int(m_bits.bits(1));
                    run = int(m_bits.bits(6));
                    level = m_bits.signedBits(8);
                    if (level == 0 || level == -128)
                        return false;
                } else {
                    // Sorenson's second format escapes with a 7 or an 11 bit level.
                    const bool wide = m_bits.bits(1);
                    last = int(m_bits.bits(1));
                    run = int(m_bits.bits(6));
                    level = m_bits.signedBits(wide ? 11 : 7);
                    if (level == 0)
                        return false;
                }
            } else {
                last = code >> 12;
                run = code >> 6 & 63;
                level = code & 63;
                if (m_bits.bits(1))
                    level = -level;
            }
            i += run;
            if (i >= 64)
                return false;
            const int magnitude = std::abs(level) * mul + add;
            coef[ZIGZAG[i]] = std::clamp(level < 0 ? -magnitude : magnitude, -2048, 2047);
            ++i;
            if (last)
                return true;
            if (m_bits.overrun())
                return false;
        }
    }

    // Writes one 8x8 block: the transform of `coef` alone (intra) or added to the prediction
    // already in place.
    void putBlock(const int32_t* coef, bool intra, bool coded, uint8_t* dst, int stride)
    {
        if (!intra && !coded)
            return;
        int32_t samples[64];
        m_idct(coef, samples);
        for (int row = 0; row < 8; ++row) {
            uint8_t* p = dst + ptrdiff_t(row) * stride;
            for (int col = 0; col < 8; ++col)
                p[col] = clamp8((intra ? 0 : p[col]) + samples[row * 8 + col]);
        }
    }

    bool macroblock(int mbx, int mby)
    {
        const bool interPicture = m_ref != nullptr;
        int type = 0, cbpc = 0;
        for (;;) {
            if (interPicture && m_bits.bits(1)) {
                skipped(mbx, mby);
                return true;
            }
            const int code = (interPicture ? mcbpcInter() : mcbpcIntra()).read(m_bits);
            if (code < 0)
                return false;
            if (code == STUFFING) {
                if (m_bits.overrun())
                    return false;
                continue;
            }
            type = code >> 2;
            cbpc = code & 3;
            break;
        }
        const bool intra = type >= 3;
        const bool fourVectors = type == 2;
        int cbpy = cbpyTable().read(m_bits);
        if (cbpy < 0)
            return false;
        if (!intra)
            cbpy ^= 15;
        if (type == 1 || type == 4) {
            static constexpr int DQUANT[4] = {-1, -2, 1, 2};
            m_quant = std::clamp(m_quant + DQUANT[m_bits.bits(2)], 1, 31);
        }
        const int bx = mbx * 2, by = mby * 2;
        Vector blockVectors[4];
        if (intra) {
            for (int k = 0; k < 4; ++k)
                vectorAt(bx + (k & 1), by + (k >> 1)) = {};
        } else if (!fourVectors) {
            Vector v;
            if (!readVector(predictor(bx - 1, by, bx, by - 1, bx + 2, by - 1), v))
                return false;
            for (int k = 0; k < 4; ++k)
                vectorAt(bx + (k & 1), by + (k >> 1)) = blockVectors[k] = v;
        } else {
            // Each block's candidates: left, above, above right, some inside this macroblock.
            static constexpr int CAND[4][6] = {
                {-1, 0, 0, -1, 2, -1}, {0, 0, 1, -1, 2, -1}, {-1, 1, 0, 0, 1, 0}, {0, 1, 0, 0, 1, 0}};
            for (int k = 0; k < 4; ++k) {
                const int* c = CAND[k];
                Vector v;
                if (!readVector(predictor(bx + c[0], by + c[1], bx + c[2], by + c[3], bx + c[4], by + c[5]), v))
                    return false;
                vectorAt(bx + (k & 1), by + (k >> 1)) = blockVectors[k] = v;
            }
        }
        if (m_bits.overrun())
            return false;

        const int ls = m_out.lumaStride(), cs = m_out.chromaStride();
        uint8_t* luma = m_out.y.data() + ptrdiff_t(mby) * 16 * ls + mbx * 16;
        uint8_t* cb = m_out.u.data() + ptrdiff_t(mby) * 8 * cs + mbx * 8;
        uint8_t* cr = m_out.v.data() + ptrdiff_t(mby) * 8 * cs + mbx * 8;
        if (!intra) {
            const RefPlane ry{m_ref->y.data(), ls, ls, m_out.mbHeight * 16};
            const RefPlane ru{m_ref->u.data(), cs, cs, m_out.mbHeight * 8};
            const RefPlane rv{m_ref->v.data(), cs, cs, m_out.mbHeight * 8};
            for (int k = 0; k < 4; ++k)
                predict(ry, mbx * 16 + (k & 1) * 8, mby * 16 + (k >> 1) * 8, 8, blockVectors[k],
                        luma + ptrdiff_t(k >> 1) * 8 * ls + (k & 1) * 8, ls);
            Vector c;
            if (fourVectors) {
                int sx = 0, sy = 0;
                for (const Vector& v : blockVectors)
                    sx += v.x, sy += v.y;
                c = {chromaOfSum(sx), chromaOfSum(sy)};
            } else {
                c = {chromaOf(blockVectors[0].x), chromaOf(blockVectors[0].y)};
            }
            predict(ru, mbx * 8, mby * 8, 8, c, cb, cs);
            predict(rv, mbx * 8, mby * 8, 8, c, cr, cs);
        }
        const int cbp = cbpy << 2 | cbpc; // bit 5 first luma block ... bit 0 second chroma block
        int32_t coef[64];
        for (int k = 0; k < 6; ++k) {
            const bool coded = cbp >> (5 - k) & 1;
            if (!readBlock(intra, coded, coef))
                return false;
            if (k < 4)
                putBlock(coef, intra, coded, luma + ptrdiff_t(k >> 1) * 8 * ls + (k & 1) * 8, ls);
            else
                putBlock(coef, intra, coded, k == 4 ? cb : cr, cs);
        }
        return true;
    }

    // A macroblock that is not coded repeats the reference picture in place.
    void skipped(int mbx, int mby)
    {
        const int bx = mbx * 2, by = mby * 2;
        for (int k = 0; k < 4; ++k)
            vectorAt(bx + (k & 1), by + (k >> 1)) = {};
        const int ls = m_out.lumaStride(), cs = m_out.chromaStride();
        for (int row = 0; row < 16; ++row) {
            const size_t at = size_t(mby * 16 + row) * size_t(ls) + size_t(mbx) * 16;
            std::copy_n(m_ref->y.data() + at, 16, m_out.y.data() + at);
        }
        for (int row = 0; row < 8; ++row) {
            const size_t at = size_t(mby * 8 + row) * size_t(cs) + size_t(mbx) * 8;
            std::copy_n(m_ref->u.data() + at, 8, m_out.u.data() + at);
            std::copy_n(m_ref->v.data() + at, 8, m_out.v.data() + at);
        }
    }

    BitReader& m_bits;
    H263Image& m_out;
    const H263Image* m_ref;
    int m_version;
    int m_quant;
    H263Idct m_idct;
    std::vector<Vector> m_vectors; // one per 8x8 luma block
};

} // namespace

void h263Idct(const int32_t* coefficients, int32_t* samples)
{
    // basis[x][u] = C(u) / 2 * cos((2x + 1) u pi / 16), the angle and the cosine in single
    // precision.
    static const std::array<std::array<float, 8>, 8> basis = [] {
        std::array<std::array<float, 8>, 8> b{};
        const float step = float(std::numbers::pi / 16);
        for (int x = 0; x < 8; ++x)
            for (int u = 0; u < 8; ++u) {
                const float scale = float(u ? 0.5 : 0.5 / std::numbers::sqrt2);
                b[x][u] = scale * float(std::cos(double(float((2 * x + 1) * u) * step)));
            }
        return b;
    }();
    float rows[64];
    for (int v = 0; v < 8; ++v) {
        for (int x = 0; x < 8; ++x) {
            float sum = 0;
            for (int u = 0; u < 8; ++u)
                sum += basis[x][u] * float(coefficients[v * 8 + u]);
            rows[v * 8 + x] = sum;
        }
    }
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            float sum = 0;
            for (int v = 0; v < 8; ++v)
                sum += basis[y][v] * rows[v * 8 + x];
            samples[y * 8 + x] = int32_t(std::clamp(std::floor(double(sum) + 0.5), -256.0, 255.0));
        }
    }
}

void H263Decoder::reset()
{
    m_haveReference = false;
    m_reference = {};
}

bool H263Decoder::decode(std::span<const uint8_t> packet)
{
    BitReader bits(packet);
    if (bits.bits(17) != 1)
        return false;
    const int version = int(bits.bits(5));
    if (version > 1)
        return false;
    bits.bits(8); // temporal reference
    int width = 0, height = 0;
    switch (bits.bits(3)) {
    case 0:
        width = int(bits.bits(8));
        height = int(bits.bits(8));
        break;
    case 1:
        width = int(bits.bits(16));
        height = int(bits.bits(16));
        break;
    case 2: width = 352, height = 288; break;
    case 3: width = 176, height = 144; break;
    case 4: width = 128, height = 96; break;
    case 5: width = 320, height = 240; break;
    case 6: width = 160, height = 120; break;
    default: return false;
    }
    if (width <= 0 || height <= 0 || width > MAX_VIDEO_SIDE || height > MAX_VIDEO_SIDE ||
        int64_t(width) * height > MAX_VIDEO_PIXELS)
        return false;
    const int type = int(bits.bits(2)); // 0 intra, 1 inter, 2 disposable inter
    if (type == 3)
        return false;
    const bool deblocking = bits.bits(1);
    const int quant = int(bits.bits(5));
    if (quant == 0)
        return false;
    // Extra information bytes, each announced by a set bit.
    while (bits.bits(1)) {
        bits.bits(8);
        if (bits.overrun())
            return false;
    }
    if (bits.overrun())
        return false;
    const bool intra = type == 0;
    if (!intra && (!m_haveReference || m_reference.width != width || m_reference.height != height))
        return false;

    // Every macroblock takes at least one bit (a skipped one), an intra one at least 51 (the
    // shortest MCBPC and CBPY and six DC levels): data too short for the size is refused
    // before the planes are allocated.
    const int mbWidth = (width + 15) / 16, mbHeight = (height + 15) / 16;
    if (uint64_t(packet.size()) * 8 < uint64_t(mbWidth) * uint64_t(mbHeight) * (intra ? 51u : 1u))
        return false;
    H263Image picture;
    picture.width = width;
    picture.height = height;
    picture.mbWidth = mbWidth;
    picture.mbHeight = mbHeight;
    picture.keyframe = intra;
    picture.deblocking = deblocking;
    const size_t lumaSize = size_t(picture.mbWidth) * 16 * size_t(picture.mbHeight) * 16;
    picture.y.assign(lumaSize, 0);
    picture.u.assign(lumaSize / 4, 0);
    picture.v.assign(lumaSize / 4, 0);
    picture.quant.assign(size_t(picture.mbWidth) * size_t(picture.mbHeight), uint8_t(quant));
    PictureDecoder decoder(bits, picture, intra ? nullptr : &m_reference, version, quant, m_idct);
    if (!decoder.run())
        return false;
    // Disposable pictures are shown but never predicted from.
    if (type != 2) {
        m_reference = picture;
        m_haveReference = true;
    }
    m_shown = std::move(picture);
    return true;
}

} // namespace zv::video
