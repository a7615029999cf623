/*
 * Checks that CachedSvgRasterizer keeps drawn pixels in a folder and calls the rasterizer it wraps
 * only when no usable entry exists. The fixture gives each test its own folder with one small
 * picture file and builds caches around CountingRasterizer, whose call count shows whether pixels
 * were drawn or read back. All caches of one test share that counter and the folder, so a second
 * cache stands for a later start of the program.
 */
#include "platform/sdl/cached_svg_rasterizer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace hg {
namespace {

namespace fs = std::filesystem;

// Draws a picture from the file's first byte and the size asked; counts its calls.
class CountingRasterizer : public SvgRasterizer {
public:
    // The counter belongs to the caller and must outlive this object; being a reference, it goes
    // on counting across several rasterizers.
    explicit CountingRasterizer(int& calls, std::string version = "counting 1")
        : calls_(calls), version_(std::move(version)) {}
    bool rasterize(const std::string& path, const RasterSize& size, RasterImage& out,
                   std::string& error) override {
        ++calls_;
        std::ifstream in(path);
        char first = 0;
        if (!in.get(first)) {
            error = "cannot read";
            return false;
        }
        // An exact size wins over the scale, side by side: scale 1.5 with no size gives 15 by 7,
        // as the 7.5 is cut down.
        out.width = size.width > 0 ? size.width : static_cast<int>(10 * size.scale);
        out.height = size.height > 0 ? size.height : static_cast<int>(5 * size.scale);
        out.baseWidth = 10;
        out.baseHeight = 5;
        out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
        // The sum wraps at 256, and byte 0 is exactly the file's first character, which lets a
        // test tell which picture was drawn.
        for (std::size_t i = 0; i < out.rgba.size(); ++i)
            out.rgba[i] = static_cast<std::uint8_t>(first + i * 7);
        return true;
    }
    std::string version() const override { return version_; }

private:
    int& calls_;
    std::string version_;
};

class CachedSvgRasterizerTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // Named after the running test so that tests don't share a folder; clearing it first
        // removes what an aborted run left.
        root = fs::path(testing::TempDir()) / (std::string("hg_svgcache_") + info->name());
        fs::remove_all(root);
        fs::create_directories(root);
        svg = (root / "house.svg").string();
        writeSvg("A picture");
    }
    void TearDown() override { fs::remove_all(root); }
    void writeSvg(const std::string& text) { std::ofstream(svg, std::ios::trunc) << text; }
    CachedSvgRasterizer cache(const std::string& version = "counting 1") {
        return CachedSvgRasterizer(std::make_unique<CountingRasterizer>(calls, version),
                                   (root / "cache").string());
    }
    RasterImage draw(CachedSvgRasterizer& r, RasterSize size = {}) {
        RasterImage out;
        std::string error;
        EXPECT_TRUE(r.rasterize(svg, size, out, error)) << error;
        return out;
    }
    // Meaningful only while the cache folder holds one entry: with several it returns whichever is
    // listed last, with none an empty string.
    std::string onlyEntry() {
        std::string found;
        for (const auto& e : fs::directory_iterator(root / "cache")) found = e.path().string();
        return found;
    }

    fs::path root;
    std::string svg;
    int calls = 0;
};

TEST_F(CachedSvgRasterizerTest, ASecondStartReadsThePixelsBack) {
    RasterSize size;
    size.scale = 2;
    CachedSvgRasterizer first = cache();
    RasterImage made = draw(first, size);
    // A new object over the same folder has nothing in memory from the first, so the count staying
    // at 1 proves the pixels came from disk.
    CachedSvgRasterizer second = cache();
    RasterImage read = draw(second, size);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(second.read(), 1);
    EXPECT_EQ(read.width, made.width);
    EXPECT_EQ(read.height, made.height);
    EXPECT_EQ(read.baseWidth, made.baseWidth);
    EXPECT_EQ(read.rgba, made.rgba);
    EXPECT_EQ(fs::file_size(onlyEntry()) > made.rgba.size(), true);
}

// Every part of the key makes its own entry: the picture's bytes, the size, the version.
TEST_F(CachedSvgRasterizerTest, AChangedPictureSizeOrRasteriserIsDrawnAgain) {
    CachedSvgRasterizer r = cache();
    RasterSize exact;
    exact.width = 7;
    exact.height = 3;
    RasterSize scaled;
    scaled.scale = 1.5f;
    draw(r, exact);
    draw(r, scaled);
    EXPECT_EQ(calls, 2);
    writeSvg("B picture");
    RasterImage changed = draw(r, exact);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(changed.rgba[0], 'B');
    CachedSvgRasterizer newer = cache("counting 2");
    draw(newer, exact);
    EXPECT_EQ(calls, 4);
    draw(r, exact);  // the old version's entries are still there for it
    EXPECT_EQ(calls, 4);
}

struct Damage {
    const char* what;
    void (*apply)(const std::string& path);
};

const Damage damages[] = {
    {"cut short", [](const std::string& p) { fs::resize_file(p, fs::file_size(p) - 1); }},
    {"cut in the header", [](const std::string& p) { fs::resize_file(p, 12); }},
    {"empty", [](const std::string& p) { fs::resize_file(p, 0); }},
    {"grown", [](const std::string& p) { std::ofstream(p, std::ios::app) << "x"; }},
    {"a pixel changed",
     [](const std::string& p) {
         // Opening for reading as well as writing keeps the content; one byte is then overwritten
         // in place, so the file's length doesn't reveal the damage.
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(-3, std::ios::end);
         f.put('\x55');
     }},
    {"another file", [](const std::string& p) { std::ofstream(p, std::ios::trunc) << "hello"; }},
};

TEST_F(CachedSvgRasterizerTest, ADamagedEntryIsIgnoredAndMadeAgain) {
    for (const Damage& d : damages) {
        // Each kind of damage starts from an empty folder and a zero count: the first draw makes
        // it 1, the redraw after the damage 2, and the last must leave it at 2.
        fs::remove_all(root / "cache");
        calls = 0;
        CachedSvgRasterizer r = cache();
        RasterImage made = draw(r, {});
        d.apply(onlyEntry());
        RasterImage again = draw(r, {});
        EXPECT_EQ(calls, 2) << d.what;
        EXPECT_EQ(again.rgba, made.rgba) << d.what;
        draw(r, {});  // the entry was written anew
        EXPECT_EQ(calls, 2) << d.what;
    }
}

TEST_F(CachedSvgRasterizerTest, AFolderThatCannotBeWrittenOnlyCostsTime) {
    // A plain file at the folder's path keeps entries from being stored, so both draws reach the
    // wrapped rasterizer.
    std::ofstream(root / "cache") << "a file where the folder should be";
    CachedSvgRasterizer r = cache();
    RasterImage a = draw(r, {});
    RasterImage b = draw(r, {});
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(a.rgba, b.rgba);
    RasterImage none;
    std::string error;
    EXPECT_FALSE(r.rasterize((root / "missing.svg").string(), {}, none, error));
    EXPECT_EQ(error, "cannot read");
}

TEST(CachedSvgRasterizerFolder, FollowsXdgCacheHome) {
    const char* old = std::getenv("XDG_CACHE_HOME");
    // Copied because setenv may invalidate the pointer from getenv; afterwards old is only
    // compared with null, to tell an unset variable from an empty one.
    std::string saved = old ? old : "";
    setenv("XDG_CACHE_HOME", "/tmp/hg-cache-home", 1);
    EXPECT_EQ(CachedSvgRasterizer::defaultFolder(), "/tmp/hg-cache-home/houseguard");
    // An empty value counts as unset and falls back to the home folder.
    setenv("XDG_CACHE_HOME", "", 1);
    EXPECT_EQ(CachedSvgRasterizer::defaultFolder(),
              std::string(std::getenv("HOME")) + "/.cache/houseguard");
    if (old)
        setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
}

}  // namespace
}  // namespace hg
