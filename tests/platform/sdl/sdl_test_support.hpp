#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "platform/sdl/image_file.hpp"

namespace hg::test {

// A fresh folder under the test temp dir, removed afterwards. The process id in its name keeps
// the runs of other checkouts on the same machine out of it.
class TempFolder {
public:
    explicit TempFolder(const std::string& tag) {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::path(testing::TempDir()) /
                ("hg_sdl_" + tag + "_" + info->name() + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string path(const std::string& name = "") const { return (root_ / name).string(); }

private:
    std::filesystem::path root_;
};

struct Rgba {
    int r, g, b, a;
};

inline Rgba pixelAt(const RasterImage& img, int x, int y) {
    const std::uint8_t* p = img.rgba.data() + (static_cast<std::size_t>(y) * img.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

inline std::size_t distinctColours(const RasterImage& img) {
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
        seen.insert(static_cast<std::uint32_t>(img.rgba[i]) << 16 | img.rgba[i + 1] << 8 |
                    img.rgba[i + 2]);
    }
    return seen.size();
}

// Share of the pixels of a window rectangle for which `pred` holds.
template <class Pred>
double shareOf(const RasterImage& img, int x0, int y0, int x1, int y1, Pred pred) {
    int hits = 0, total = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            hits += pred(pixelAt(img, x, y)) ? 1 : 0;
            ++total;
        }
    }
    return total ? static_cast<double>(hits) / total : 0.0;
}

}  // namespace hg::test
