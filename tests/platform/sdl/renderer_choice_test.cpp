/*
 * Checks two decisions that depend on each other: whether a devices folder holds a graphics
 * device, and which renderer follows from that answer and the player's own driver setting. The
 * folder cases build a throwaway tree of small files under the temporary directory, so their
 * result does not depend on the machine's real devices.
 */
#include "platform/sdl/renderer_choice.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace hg {
namespace {

namespace fs = std::filesystem;

struct DeviceCase {
    const char* what;
    std::vector<const char*> files;  // made under the devices folder
    bool expected;
};

class GraphicsDevice : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(GraphicsDevice, IsFoundFromTheDeviceFiles) {
    // Hashing the label gives each case its own folder, so cases run side by side do not disturb
    // one another.
    fs::path root =
        fs::temp_directory_path() /
        ("houseguard-devices-" + std::to_string(std::hash<std::string>{}(GetParam().what)));
    // Files left by an aborted run could turn a "none" case into a hit.
    fs::remove_all(root);
    fs::create_directories(root);
    for (const char* file : GetParam().files) {
        fs::path path = root / file;
        // A stream creates the file but not its folders, so dri/ or snd/ must exist first.
        fs::create_directories(path.parent_path());
        std::ofstream(path).put('\n');
    }
    EXPECT_EQ(hasGraphicsDevice(root), GetParam().expected) << GetParam().what;
    fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, GraphicsDevice,
    ::testing::Values(DeviceCase{"no devices at all", {}, false},
                      DeviceCase{"a dri folder without devices", {"dri/by-path/x"}, false},
                      DeviceCase{"a render node", {"dri/renderD128"}, true},
                      DeviceCase{"a card only", {"dri/card0"}, true},
                      DeviceCase{"a proprietary driver's device", {"nvidia0"}, true},
                      DeviceCase{"other devices only", {"null", "tty0", "snd/pcmC0D0p"}, false}));

TEST(GraphicsDevice, AMissingDeviceFolderMeansNone) {
    EXPECT_FALSE(hasGraphicsDevice(fs::temp_directory_path() / "houseguard-no-such-devices"));
}

TEST(RendererChoice, PlayersDriverFirstThenTheDevice) {
    EXPECT_EQ(chooseRenderer(true, false), RendererChoice::SdlDecides);
    EXPECT_EQ(chooseRenderer(true, true), RendererChoice::SdlDecides);
    EXPECT_EQ(chooseRenderer(false, true), RendererChoice::Accelerated);
    EXPECT_EQ(chooseRenderer(false, false), RendererChoice::Software);
}

}  // namespace
}  // namespace hg
