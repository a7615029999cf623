#include "platform/sdl/blend_picture.hpp"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace hg {
namespace {

// The colour term of a partly clear pixel: each channel times alpha / 256, the alpha kept.
std::uint32_t multiplied(std::uint32_t argb) {
    std::uint32_t a = argb >> 24;
    if (a == 0) return 0;
    if (a == 255) return argb;
    std::uint32_t out = a << 24;
    for (int shift = 0; shift < 24; shift += 8) out |= ((argb >> shift & 0xffu) * a >> 8) << shift;
    return out;
}

void blendRowPortable(std::uint32_t* to, const std::uint32_t* from, int count) {
    for (int i = 0; i < count; ++i) to[i] = blendPixel(from[i], to[i]);
}

#if defined(__x86_64__)
#define HG_BLEND_X86 1
// Four pixels at a time: the pixels under (d) kept by 255 − alpha, each channel's product
// rounded down by 256, then the picture's colour term added (its alpha term is alpha·255/256,
// one below alpha for a partly clear pixel); wholly clear pixels keep d, opaque ones take s.
// Even and odd bytes are multiplied in 16-bit lanes of their own, so nothing is unpacked.
void blendRowSse2(std::uint32_t* to, const std::uint32_t* from, int count) {
    const __m128i zero = _mm_setzero_si128(), alphaMask = _mm_set1_epi32(-0x1000000);
    const __m128i alphaOne = _mm_set1_epi32(0x01000000), full = _mm_set1_epi32(255);
    const __m128i lowBytes = _mm_set1_epi32(0x00ff00ff), highBytes = _mm_set1_epi32(-0xff0100);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        auto* out = reinterpret_cast<__m128i*>(to + i);
        __m128i alpha = _mm_and_si128(s, alphaMask);
        __m128i clear = _mm_cmpeq_epi32(alpha, zero), solid = _mm_cmpeq_epi32(alpha, alphaMask);
        if (_mm_movemask_epi8(clear) == 0xffff) continue;
        if (_mm_movemask_epi8(solid) == 0xffff) {
            _mm_storeu_si128(out, s);
            continue;
        }
        __m128i d = _mm_loadu_si128(out);
        __m128i keep = _mm_sub_epi32(full, _mm_srli_epi32(s, 24));
        keep = _mm_or_si128(keep, _mm_slli_epi32(keep, 16));
        __m128i even = _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(d, lowBytes), keep), 8);
        __m128i odd = _mm_and_si128(_mm_mullo_epi16(_mm_srli_epi16(d, 8), keep), highBytes);
        __m128i blended = _mm_add_epi8(_mm_or_si128(even, odd), _mm_sub_epi32(s, alphaOne));
        blended = _mm_or_si128(_mm_andnot_si128(solid, blended), _mm_and_si128(solid, s));
        blended = _mm_or_si128(_mm_andnot_si128(clear, blended), _mm_and_si128(clear, d));
        _mm_storeu_si128(out, blended);
    }
    blendRowPortable(to + i, from + i, count - i);
}

// Eight pixels of an AVX2 row step; `lanes` picks the pixels to touch (all of them but in a
// row's last step).
__attribute__((target("avx2"))) inline void blendEightAvx2(std::uint32_t* to,
                                                           const std::uint32_t* from, __m256i lanes,
                                                           bool whole) {
    const __m256i zero = _mm256_setzero_si256(), alphaMask = _mm256_set1_epi32(-0x1000000);
    const __m256i alphaOne = _mm256_set1_epi32(0x01000000), full = _mm256_set1_epi32(255);
    const __m256i lowBytes = _mm256_set1_epi32(0x00ff00ff);
    const __m256i highBytes = _mm256_set1_epi32(-0xff0100);
    auto* out = reinterpret_cast<__m256i*>(to);
    __m256i s = whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from))
                      : _mm256_maskload_epi32(reinterpret_cast<const int*>(from), lanes);
    __m256i alpha = _mm256_and_si256(s, alphaMask);
    __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
    __m256i solid = _mm256_cmpeq_epi32(alpha, alphaMask);
    if (_mm256_movemask_epi8(clear) == -1) return;
    __m256i blended = s;
    if (_mm256_movemask_epi8(solid) != -1) {
        __m256i d = whole ? _mm256_loadu_si256(out)
                          : _mm256_maskload_epi32(reinterpret_cast<const int*>(to), lanes);
        __m256i keep = _mm256_sub_epi32(full, _mm256_srli_epi32(s, 24));
        keep = _mm256_or_si256(keep, _mm256_slli_epi32(keep, 16));
        __m256i even =
            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(d, lowBytes), keep), 8);
        __m256i odd =
            _mm256_and_si256(_mm256_mullo_epi16(_mm256_srli_epi16(d, 8), keep), highBytes);
        blended = _mm256_add_epi8(_mm256_or_si256(even, odd), _mm256_sub_epi32(s, alphaOne));
        blended = _mm256_blendv_epi8(blended, s, solid);
        blended = _mm256_blendv_epi8(blended, d, clear);
    }
    if (whole)
        _mm256_storeu_si256(out, blended);
    else
        _mm256_maskstore_epi32(reinterpret_cast<int*>(to), lanes, blended);
}

// The same as blendRowSse2, eight pixels at a time; the last few pixels of a row are read and
// written through a mask.
__attribute__((target("avx2"))) void blendRowAvx2(std::uint32_t* to, const std::uint32_t* from,
                                                  int count) {
    const __m256i all = _mm256_set1_epi32(-1);
    int i = 0;
    for (; i + 8 <= count; i += 8) blendEightAvx2(to + i, from + i, all, true);
    if (i == count) return;
    const __m256i index = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), index);
    blendEightAvx2(to + i, from + i, lanes, false);
}
#endif

using RowBlender = void (*)(std::uint32_t*, const std::uint32_t*, int);

RowBlender fastestBlender() {
#if defined(HG_BLEND_X86)
    if (__builtin_cpu_supports("avx2")) return blendRowAvx2;
    return blendRowSse2;
#else
    return blendRowPortable;
#endif
}

RowBlender blendRow = fastestBlender();

}  // namespace

namespace {

constexpr int kShortRun = 16;  // clear or opaque runs shorter than this are blended with the rest

enum class Kind { Clear, Solid, Partly };
Kind kindOf(std::uint32_t pixel) {
    std::uint32_t a = pixel >> 24;
    return a == 0 ? Kind::Clear : a == 255 ? Kind::Solid : Kind::Partly;
}

// Appends a span, joining it to the previous one when both blend and they touch.
void addSpan(std::vector<BlendPicture::Span>& spans, std::size_t rowFirst, int start, int count,
             bool copy) {
    if (!copy && spans.size() > rowFirst) {
        BlendPicture::Span& last = spans.back();
        if (!last.copy && last.start + last.count == start) {
            last.count += count;
            return;
        }
    }
    spans.push_back({start, count, copy});
}

// Long opaque runs become copies, long clear runs gaps, everything else (including short runs
// between others) blends.
void spanRow(const BlendPicture& picture, int y, std::vector<BlendPicture::Span>& spans) {
    const std::uint32_t* row = &picture.pixels[static_cast<std::size_t>(y) * picture.width];
    const std::size_t first = spans.size();
    int x = 0;
    while (x < picture.width) {
        Kind kind = kindOf(row[x]);
        int end = x + 1;
        while (end < picture.width && kindOf(row[end]) == kind) ++end;
        const int count = end - x;
        bool edge = x == 0 || end == picture.width;
        if (kind == Kind::Solid && count >= kShortRun)
            addSpan(spans, first, x, count, true);
        else if (kind != Kind::Clear || (count < kShortRun && !edge))
            addSpan(spans, first, x, count, false);
        x = end;
    }
}

}  // namespace

BlendPicture blendPictureFromPixels(std::vector<std::uint32_t> pixels, int width, int height) {
    BlendPicture out;
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height)
        return out;
    out.width = width;
    out.height = height;
    out.pixels = std::move(pixels);
    out.opaque = std::all_of(out.pixels.begin(), out.pixels.end(),
                             [](std::uint32_t p) { return p >> 24 == 255; });
    // The spans are found in a buffer kept from picture to picture and then copied at their
    // size: a picture holds no spare room, and making one does not grow a vector step by step.
    thread_local std::vector<BlendPicture::Span> spans;
    spans.clear();
    out.rowSpans.reserve(static_cast<std::size_t>(height) + 1);
    for (int y = 0; y < height; ++y) {
        out.rowSpans.push_back(static_cast<std::uint32_t>(spans.size()));
        spanRow(out, y, spans);
    }
    out.rowSpans.push_back(static_cast<std::uint32_t>(spans.size()));
    out.spans.assign(spans.begin(), spans.end());
    return out;
}

BlendPicture blendPictureFromArgb(const std::uint32_t* argb, int width, int height, int pitch) {
    if (width <= 0 || height <= 0) return {};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = argb + static_cast<std::size_t>(y) * pitch;
        std::uint32_t* to = &pixels[static_cast<std::size_t>(y) * width];
        for (int x = 0; x < width; ++x) to[x] = multiplied(row[x]);
    }
    return blendPictureFromPixels(std::move(pixels), width, height);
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
    for (int row = top; row < bottom; ++row) {
        std::uint32_t* to = target.pixels + static_cast<std::ptrdiff_t>(y + row) * target.pitch + x;
        const std::uint32_t* from = &picture.pixels[static_cast<std::size_t>(row) * picture.width];
        for (std::uint32_t i = picture.rowSpans[row]; i < picture.rowSpans[row + 1]; ++i) {
            const BlendPicture::Span& span = picture.spans[i];
            int start = std::max(left, span.start), end = std::min(right, span.start + span.count);
            if (start >= end) continue;
            if (span.copy)
                std::memcpy(to + start, from + start,
                            static_cast<std::size_t>(end - start) * sizeof(std::uint32_t));
            else
                blendRow(to + start, from + start, end - start);
        }
    }
}

}  // namespace hg

namespace hg {

std::vector<BlendKernel> availableBlendKernels() {
    std::vector<BlendKernel> kernels{BlendKernel::Portable};
#if defined(HG_BLEND_X86)
    kernels.push_back(BlendKernel::Sse2);
    if (__builtin_cpu_supports("avx2")) kernels.push_back(BlendKernel::Avx2);
#endif
    return kernels;
}

void useBlendKernel(BlendKernel kernel) {
    blendRow = blendRowPortable;
#if defined(HG_BLEND_X86)
    if (kernel == BlendKernel::Sse2) blendRow = blendRowSse2;
    if (kernel == BlendKernel::Avx2 && __builtin_cpu_supports("avx2")) blendRow = blendRowAvx2;
#endif
}

}  // namespace hg
