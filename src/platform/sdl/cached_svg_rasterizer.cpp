/*
 * Serves rasterised SVGs from files and falls back on the inner rasteriser when no usable file is
 * there. rasterize builds a key, hashes it into a file name and tries that entry; on a miss it has
 * the picture drawn and writes the entry for the next start. An entry is the magic, the key's
 * length, the key, the Header and the pixels, so readEntryFrom and writeEntry must keep to the
 * same order.
 */
#include "platform/sdl/cached_svg_rasterizer.hpp"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/files.hpp"
#include "platform/log.hpp"

namespace hg {
namespace {

// Compared by size, as it has no terminating null. A change to the entry's layout needs a new
// value here, or old files would be read with the wrong layout.
constexpr char kMagic[8] = {'H', 'G', 'S', 'P', 'R', 'I', 'T', '1'};

std::uint64_t fnv1a(const void* data, std::size_t size, std::uint64_t h = 14695981039346656037ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// A checksum of the pixels eight bytes at a time: an entry's pixels run to megabytes.
std::uint64_t pixelSum(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    std::size_t words = bytes.size() / 8;
    for (std::size_t i = 0; i < words; ++i) {
        std::uint64_t w;
        std::memcpy(&w, bytes.data() + i * 8, 8);
        h = (h ^ w) * 1099511628211ull;
        // The multiplication carries a change only towards the high bits; the shift brings it back
        // down, so a difference in a word's top byte reaches the low bits too.
        h ^= h >> 29;
    }
    // The bytes that fill no whole word: 20 bytes make two words and leave 4 for here.
    return fnv1a(bytes.data() + words * 8, bytes.size() - words * 8, h);
}

std::string hex(std::uint64_t v) {
    char s[17];
    std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(v));
    return s;
}

// What an entry holds before its pixels, after the magic and the key.
struct Header {
    // Written and read as raw memory, so the order and sizes of these fields are part of the file
    // format.
    std::int32_t width = 0, height = 0;
    float baseWidth = 0, baseHeight = 0;
    std::uint64_t pixelBytes = 0;
    std::uint64_t pixelSum = 0;
};

template <class T>
void append(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

bool readAll(std::FILE* f, void* into, std::size_t size) {
    return std::fread(into, 1, size, f) == size;
}

}  // namespace

CachedSvgRasterizer::CachedSvgRasterizer(std::unique_ptr<SvgRasterizer> inner, std::string folder)
    : inner_(std::move(inner)), folder_(std::move(folder)) {}

std::string CachedSvgRasterizer::defaultFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // An empty variable counts as unset; without HOME too, the folder lies under the current
    // directory.
    if (xdg && *xdg) return std::string(xdg) + "/houseguard";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.cache/houseguard";
}

std::string CachedSvgRasterizer::keyOf(const std::string& svg, const RasterSize& size) const {
    char sizeText[64];
    // %a writes the scale exactly, so two scales that differ in their last bit get different keys.
    std::snprintf(sizeText, sizeof sizeText, "scale %a, %d x %d", static_cast<double>(size.scale),
                  size.width, size.height);
    return "svg " + hex(fnv1a(svg.data(), svg.size())) + " " + std::to_string(svg.size()) + ", " +
           sizeText + ", " + inner_->version();
}

// Two keys can share a hash and so a file; the later write then replaces the earlier, and the key
// stored inside tells them apart.
std::string CachedSvgRasterizer::entryPath(const std::string& key) const {
    return folder_ + "/" + hex(fnv1a(key.data(), key.size())) + ".pixels";
}

bool CachedSvgRasterizer::rasterize(const std::string& path, const RasterSize& size,
                                    RasterImage& out, std::string& error) {
    std::string svg;
    if (!readTextFile(path, svg)) return inner_->rasterize(path, size, out, error);
    std::string key = keyOf(svg, size);
    if (readEntry(key, out)) {
        ++read_;
        return true;
    }
    if (!inner_->rasterize(path, size, out, error)) return false;
    ++made_;
    writeEntry(key, out);
    return true;
}

// Read straight into the picture: entries run to megabytes.
bool CachedSvgRasterizer::readEntry(const std::string& key, RasterImage& out) const {
    std::FILE* f = std::fopen(entryPath(key).c_str(), "rb");
    if (!f) return false;
    bool ok = readEntryFrom(f, key, out);
    std::fclose(f);
    return ok;
}

bool CachedSvgRasterizer::readEntryFrom(std::FILE* f, const std::string& key,
                                        RasterImage& out) const {
    char magic[sizeof kMagic];
    std::uint32_t keyLength = 0;
    // The length is compared before `stored` is made, so a damaged length cannot ask for a huge
    // string.
    if (!readAll(f, magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0 ||
        !readAll(f, &keyLength, sizeof keyLength) || keyLength != key.size())
        return false;  // not an entry, or another picture's under the same name
    std::string stored(keyLength, '\0');
    Header h;
    if (!readAll(f, stored.data(), keyLength) || stored != key || !readAll(f, &h, sizeof h) ||
        h.width <= 0 || h.height <= 0 ||
        h.pixelBytes != static_cast<std::uint64_t>(h.width) * h.height * 4)
        return false;
    // From here on `out` is overwritten even if the entry turns out bad; rasterize then has the
    // inner rasteriser draw into it.
    out.rgba.resize(h.pixelBytes);
    char more;
    if (!readAll(f, out.rgba.data(), out.rgba.size()) || std::fread(&more, 1, 1, f) != 0)
        return false;  // cut short, or grown
    out.width = h.width;
    out.height = h.height;
    out.baseWidth = h.baseWidth;
    out.baseHeight = h.baseHeight;
    return pixelSum(out.rgba) == h.pixelSum;
}

// Through a file of this process's own, renamed into place: two games starting at once never
// write into one file, and a reader sees a whole entry or none.
void CachedSvgRasterizer::writeEntry(const std::string& key, const RasterImage& image) {
    Header h;
    h.width = image.width;
    h.height = image.height;
    h.baseWidth = image.baseWidth;
    h.baseHeight = image.baseHeight;
    h.pixelBytes = image.rgba.size();
    h.pixelSum = pixelSum(image.rgba);
    std::string data(kMagic, sizeof kMagic);
    append(data, static_cast<std::uint32_t>(key.size()));
    data += key;
    append(data, h);
    data.append(reinterpret_cast<const char*>(image.rgba.data()), image.rgba.size());

    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    std::string target = entryPath(key);
    std::string tmp = target + ".tmp-" + std::to_string(getpid());
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    bool ok = f && std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose writes out what is still buffered, so its failure counts too. It stands before `ok`
    // in the test so that the file is closed in either case.
    if (f) ok = std::fclose(f) == 0 && ok;
    if (ok) fs::rename(tmp, target, ec);
    if (ok && !ec) return;
    fs::remove(tmp, ec);
    if (!warned_) log::warn("cannot keep rasterised sprites in " + folder_);
    warned_ = true;
}

}  // namespace hg
