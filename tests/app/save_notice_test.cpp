#include "app/save_notice.hpp"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "screens/panel_tip.hpp"
#include "screens/screens_fixture.hpp"

namespace hg::test {
namespace {

// The window shows why progress is not kept, once a run, on the tip plate of the scene. Before,
// a failed save said so only on the terminal, which a player of the window never sees.
class SaveNoticeTest : public ScreensTest {
protected:
    FileCalls diskFull() {
        FileCalls calls;
        calls.write = [](int, const void*, std::size_t) -> long {
            errno = ENOSPC;
            return -1;
        };
        return calls;
    }
    // A frame of the window: the frame, then the notice.
    void windowFrame() {
        runtime->frame(1.0f / 60.0f);
        showSaveNotice(*runtime);
    }
};

TEST_F(SaveNoticeTest, TheFirstFailedSaveShowsItsCauseOnTheTipOnce) {
    for (const bool inBattle : {true, false}) {
        SCOPED_TRACE(inBattle ? "battle" : "title");
        freshRun();
        inBattle ? loadBattle() : loadTitle();
        windowFrame();
        EXPECT_FALSE(active("PanelTip"));  // nothing failed, nothing shown
        testing::internal::CaptureStderr();
        {
            ScopedFileCalls calls(diskFull());
            prefs().requestSave();
            windowFrame();
            EXPECT_TRUE(active("PanelTip"));
            EXPECT_EQ(textOf("PanelTip"), "saveFailed: no space left on device");
            obj("PanelTip")->setActive(false);
            prefs().requestSave();
            windowFrame();
        }
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(prefs().failures().count(), 2);
        EXPECT_FALSE(active("PanelTip"));  // said once
    }
    log::resetCounts();
}

TEST_F(SaveNoticeTest, ANoticeWaitsForASceneWithATipAndStaysLongerThanATip) {
    prefs().failures().add("read-only file system");
    showSaveNotice(*runtime);  // no scene yet: nothing to show it on
    ASSERT_NE(prefs().failures().pendingNotice(), nullptr);
    loadBattle();
    windowFrame();
    ASSERT_TRUE(active("PanelTip"));
    EXPECT_EQ(textOf("PanelTip"), "saveFailed: read-only file system");
    for (int i = 0; i < PanelTip::kNoticeHoldFrames; ++i) windowFrame();
    EXPECT_FLOAT_EQ(battle.tip->getComponent<Image>()->color.a, 1.0f);
    for (int i = 0; i < 101; ++i) windowFrame();
    EXPECT_FALSE(active("PanelTip"));
}

TEST_F(SaveNoticeTest, AGameWithItsSavesTurnedOffSaysSoAtTheStart) {
    FolderLock otherGame;
    std::string why;
    ASSERT_EQ(otherGame.acquire(folder.string(), why), FolderLock::State::Held);
    testing::internal::CaptureStderr();
    prefs().open(folder.string(), Prefs::Lock::Hold);
    testing::internal::GetCapturedStderr();
    loadTitle();
    windowFrame();
    EXPECT_TRUE(active("PanelTip"));
    EXPECT_EQ(textOf("PanelTip"), "saveFailed: another game is using this data folder");
    log::resetCounts();
}

}  // namespace
}  // namespace hg::test
