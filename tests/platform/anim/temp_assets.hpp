#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace hg::test {

// Points the asset folder at a fresh temporary folder for one test and puts it back after.
class TempAssets {
public:
    TempAssets() {
        const char* old = std::getenv("HOUSEGUARD_ASSETS");
        hadOld_ = old != nullptr;
        if (old) old_ = old;
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        root_ =
            std::filesystem::path(testing::TempDir()) / (std::string("hg_assets_") + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        setenv("HOUSEGUARD_ASSETS", root_.string().c_str(), 1);
    }
    ~TempAssets() {
        if (hadOld_)
            setenv("HOUSEGUARD_ASSETS", old_.c_str(), 1);
        else
            unsetenv("HOUSEGUARD_ASSETS");
        std::filesystem::remove_all(root_);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // Writes a file under the folder, creating its directories; returns its full path.
    std::string write(const std::string& relative, const std::string& bytes) const {
        std::filesystem::path p = root_ / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    std::string path(const std::string& relative) const { return (root_ / relative).string(); }

private:
    std::filesystem::path root_;
    std::string old_;
    bool hadOld_ = false;
};

}  // namespace hg::test
