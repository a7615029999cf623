#include "platform/sdl/blend_picture.hpp"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hg {
namespace {

constexpr std::uint32_t kAlpha = 0xff000000u;

// The colour term of a partly clear pixel: each channel times alpha / 256, the alpha kept.
std::uint32_t multiplied(std::uint32_t argb) {
    std::uint32_t a = argb >> 24;
    if (a == 0) return 0;
    if (a == 255) return argb;
    std::uint32_t out = a << 24;
    for (int shift = 0; shift < 24; shift += 8) out |= ((argb >> shift & 0xffu) * a >> 8) << shift;
    return out;
}

void blendRow(std::uint32_t* to, const std::uint32_t* from, int count) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(kAlpha));
    const __m128i alphaOne = _mm_set1_epi32(0x01000000);
    const __m128i full = _mm_set1_epi32(255);
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        __m128i alpha = _mm_and_si128(s, alphaMask);
        __m128i clear = _mm_cmpeq_epi32(alpha, zero);
        __m128i solid = _mm_cmpeq_epi32(alpha, alphaMask);
        int clearBits = _mm_movemask_epi8(clear), solidBits = _mm_movemask_epi8(solid);
        if (clearBits == 0xffff) continue;
        auto* out = reinterpret_cast<__m128i*>(to + i);
        if (solidBits == 0xffff) {
            _mm_storeu_si128(out, s);
            continue;
        }
        __m128i d = _mm_loadu_si128(out);
        // 255 − alpha in all four 16-bit lanes of each pixel's half.
        __m128i keep = _mm_sub_epi32(full, _mm_srli_epi32(s, 24));
        keep = _mm_or_si128(keep, _mm_slli_epi32(keep, 16));
        __m128i keepLo = _mm_unpacklo_epi32(keep, keep), keepHi = _mm_unpackhi_epi32(keep, keep);
        __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keepLo), 8);
        __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keepHi), 8);
        // The alpha channel's own term is alpha·255/256, one below alpha for a partly clear one.
        __m128i blended = _mm_add_epi8(_mm_packus_epi16(lo, hi), _mm_sub_epi32(s, alphaOne));
        blended = _mm_or_si128(_mm_andnot_si128(solid, blended), _mm_and_si128(solid, s));
        blended = _mm_or_si128(_mm_andnot_si128(clear, blended), _mm_and_si128(clear, d));
        _mm_storeu_si128(out, blended);
    }
#endif
    for (; i < count; ++i) to[i] = blendPixel(from[i], to[i]);
}

}  // namespace

BlendPicture blendPictureFromArgb(const std::uint32_t* argb, int width, int height, int pitch) {
    BlendPicture out;
    if (width <= 0 || height <= 0) return out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * height);
    out.opaque = true;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = argb + static_cast<std::size_t>(y) * pitch;
        std::uint32_t* to = &out.pixels[static_cast<std::size_t>(y) * width];
        for (int x = 0; x < width; ++x) {
            to[x] = multiplied(row[x]);
            out.opaque = out.opaque && (row[x] >> 24) == 255;
        }
    }
    return out;
}

std::uint32_t blendPixel(std::uint32_t picture, std::uint32_t under) {
    std::uint32_t a = picture >> 24;
    if (a == 0) return under;
    if (a == 255) return picture;
    std::uint32_t keep = 255 - a;
    std::uint32_t out = (a - 1 + ((under >> 24) * keep >> 8)) << 24;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((picture >> shift & 0xffu) + ((under >> shift & 0xffu) * keep >> 8)) << shift;
    return out;
}

void blendOnto(const PixelTarget& target, const BlendPicture& picture, int x, int y) {
    int left = std::max(0, -x), top = std::max(0, -y);
    int right = std::min(picture.width, target.width - x);
    int bottom = std::min(picture.height, target.height - y);
    if (left >= right || top >= bottom) return;
    const int count = right - left;
    for (int row = top; row < bottom; ++row) {
        std::uint32_t* to =
            target.pixels + static_cast<std::ptrdiff_t>(y + row) * target.pitch + x + left;
        const std::uint32_t* from =
            &picture.pixels[static_cast<std::size_t>(row) * picture.width + left];
        if (picture.opaque)
            std::memcpy(to, from, static_cast<std::size_t>(count) * sizeof(std::uint32_t));
        else
            blendRow(to, from, count);
    }
}

}  // namespace hg
