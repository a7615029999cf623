#pragma once
#include <cstdint>
#include <vector>

namespace hg {

// A picture kept ready for blending onto 32-bit ARGB pixels, as the software renderer blends
// with per-pixel alpha: out = c·a/256 + d·(255 − a)/256 per channel (each term rounded down),
// a wholly opaque pixel copied, a wholly clear one skipped. Each stored pixel holds its alpha
// and, for a partly clear pixel, its colour already multiplied by that alpha (the first term),
// so a blend costs one multiplication per channel and gives the renderer's own result exactly.
// Each row is kept as spans: opaque runs are copied, wholly clear ones skipped, the rest
// blended.
struct BlendPicture {
    struct Span {
        std::int32_t start = 0, count = 0;
        bool copy = false;  // every pixel opaque
    };
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;    // width × height, row after row
    std::vector<Span> spans;              // row after row, left to right
    std::vector<std::uint32_t> rowSpans;  // row y's spans: [rowSpans[y], rowSpans[y + 1])
    bool opaque = false;                  // no pixel with alpha below 255

    bool empty() const { return width <= 0 || height <= 0; }
    // Bytes the picture takes.
    std::size_t bytes() const {
        return pixels.size() * sizeof(std::uint32_t) + spans.size() * sizeof(Span) +
               rowSpans.size() * sizeof(std::uint32_t);
    }
};

// A picture from straight (not multiplied) ARGB pixels, `pitch` pixels from row to row.
BlendPicture blendPictureFromArgb(const std::uint32_t* argb, int width, int height, int pitch);
// A picture from pixels already in BlendPicture's form.
BlendPicture blendPictureFromPixels(std::vector<std::uint32_t> pixels, int width, int height);

// One pixel of a BlendPicture blended over `under`.
std::uint32_t blendPixel(std::uint32_t picture, std::uint32_t under);

// Where a picture goes on a pixel buffer.
struct PixelTarget {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int pitch = 0;  // in pixels
};

// Blends `picture` with its top left corner at (x, y) of the target; what falls outside the
// target is left out.
void blendOnto(const PixelTarget& target, const BlendPicture& picture, int x, int y);

// The ways rows can be blended here, the fastest last; all give the same pixels. The fastest
// is used unless a test asks for another, to compare them.
enum class BlendKernel { Portable, Sse2, Avx2 };
std::vector<BlendKernel> availableBlendKernels();
void useBlendKernel(BlendKernel kernel);

}  // namespace hg
