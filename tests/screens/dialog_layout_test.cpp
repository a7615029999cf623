/*
 * Checks that the contents of a dialog stay inside the frame painted into its background sprite
 * and that titles sit in the painted band. At the steps of the screen walk, onScreen searches the
 * loaded scenes for that sprite and hands its object to checkPlate, which scales the sprite's
 * margins to the box on screen and measures the controls and labels against them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/game_object.hpp"
#include "platform/scene.hpp"
#include "platform/ui/ui_order.hpp"
#include "screens/screen_walk.hpp"

namespace hg {
namespace {

// The dialog plate sprite (480 x 320): a frame 16 wide round the inside, the title band from
// 16 to 68 down.
constexpr const char* kPlateSprite = "panel";
// Fractions of the sprite, so they fit a plate of another size: at 960 x 640 the sides are 32 wide
// and the inside runs from 32 to 596 down. The lower rim is deeper than the others, 22 of 320
// instead of 16.
constexpr float kFrame = 16.0f / 480.0f, kTop = 16.0f / 320.0f, kBottom = 298.0f / 320.0f;
constexpr float kBandBottom = 68.0f / 320.0f;

// Edges with y growing downwards, while a UiBox is given by its centre; hence the half sizes. The
// slack lets a box reach one unit past an edge.
struct Area {
    float left, top, right, bottom;
    bool holds(const UiBox& b) const {
        const float slack = 1.0f;
        return b.centreX - b.width / 2 >= left - slack &&
               b.centreX + b.width / 2 <= right + slack &&
               b.centreY - b.height / 2 >= top - slack &&
               b.centreY + b.height / 2 <= bottom + slack;
    }
};

bool isControl(const GameObject& o) { return o.getComponent<Button>() || o.getComponent<Toggle>(); }

// Calls `visit` for every active object under `root`, depth first.
template <class Visit>
void eachActiveBelow(GameObject& root, const Visit& visit) {
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        GameObject* child = root.childAt(i);
        // Leaves out the whole branch below an inactive child.
        if (!child->activeInHierarchy()) continue;
        visit(*child);
        eachActiveBelow(*child, visit);
    }
}

// Starts at the parent, so a button is not under itself. Captions inside a control are left to the
// control's own box.
bool underControl(const GameObject& o) {
    for (const GameObject* p = o.parent(); p; p = p->parent())
        if (isControl(*p)) return true;
    return false;
}

// Every dialog on every screen of the walk: the buttons and labels on it lie inside its frame,
// and a title (a wide label in the band) is centred in the band.
class DialogLayoutTest : public test::ScreenWalk {
protected:
    void onScreen(const std::string& step) override {
        for (const Scene* scene : runtime->loadedScenes()) {
            scene->visit(
                [&](GameObject& o) {
                    const Image* image = o.getComponent<Image>();
                    if (image && image->enabled() && image->sprite == kPlateSprite)
                        checkPlate(o, step);
                    return true;
                },
                true);
        }
    }

    void checkPlate(GameObject& plate, const std::string& step) {
        const UiBox p = uiBoxOf(plate);
        const float left = p.centreX - p.width / 2, top = p.centreY - p.height / 2;
        const Area inside{left + p.width * kFrame, top + p.height * kTop,
                          left + p.width * (1 - kFrame), top + p.height * kBottom};
        const float bandCentre = top + p.height * (kTop + kBandBottom) / 2;
        const float bandBottom = top + p.height * kBandBottom;
        // The contents may be siblings of the plate, so the search starts at its parent.
        GameObject* owner = plate.parent() ? plate.parent() : &plate;
        eachActiveBelow(*owner, [&](GameObject& o) {
            const Text* label = o.getComponent<Text>();
            const bool freeLabel = label && label->enabled() && !underControl(o) &&
                                   label->text.find_first_not_of(' ') != std::string::npos;
            if (!isControl(o) && !freeLabel) return;
            const UiBox b = uiBoxOf(o);
            const std::string what = step + ": " + o.name() + " on " + owner->name();
            EXPECT_TRUE(inside.holds(b)) << what << " reaches past the dialog's frame";
            // On a 480 x 320 plate a title is centred above 68 and wider than 240; a narrower
            // label there only has to stay inside the frame.
            const bool title = freeLabel && b.centreY < bandBottom && b.width > p.width / 2;
            if (!title) return;
            EXPECT_NEAR(b.centreY, bandCentre, 2.0f) << what << ": the title is off its band";
            EXPECT_NEAR(b.centreX, p.centreX, 1.0f) << what << ": the title is off centre";
        });
    }
};

TEST_F(DialogLayoutTest, ButtonsAndLabelsStayInsideTheirDialogAndTitlesSitInTheBand) {
    startRun(0);
    walkEverything();
}

}  // namespace
}  // namespace hg
