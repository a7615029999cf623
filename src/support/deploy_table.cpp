/*
 * Keeps the button data in one constant array that lasts as long as the program, so the pointers
 * handed out stay valid and may be kept by the caller.
 */
#include "support/deploy_table.hpp"

#include "state/scene_names.hpp"

namespace hg {
namespace {

using A = DeployAction;
using C = DeployCurrency;

// The cool-downs are single-precision steps: taken off a fill of 1 and clamped at 0, they
// reach exactly 0 after 51, 101, 501, 401, 2000, 2201, 2101, 1800 and 51 physics steps.
const DeployButton kButtons[] = {
    {objname::h1, A::Hero, 1, C::Coin, 20, kNeverLocked, 0.02f, 100},
    {objname::h2, A::Hero, 2, C::Coin, 40, kNeverLocked, 0.01f, 200},
    {objname::h3, A::Hero, 3, C::Coin, 100, 1, 0.002f, 500},
    {objname::h4, A::Hero, 4, C::Coin, 80, 2, 0.0025f, 400},
    {objname::h5, A::Hero, 5, C::Coin, 200, 3, 0.0005f, 1000},
    {objname::s1, A::Squad, 0, C::Rage, 1500, 1, 1.0f / 2200.0f, 1500},
    {objname::s2, A::Tank, 0, C::Rage, 2000, 2, 1.0f / 2100.0f, 2000},
    {objname::s3, A::Plane, 0, C::Rage, 1000, 3, 1.0f / 1800.0f, 1000},
    {objname::superBox, A::SuperBox, 0, C::None, 0, 1, 0.02f, 1000},
};

}  // namespace

const DeployButton* deployButton(const std::string& name) {
    for (const DeployButton& b : kButtons) {
        // name is a std::string, so this compares the text and not the addresses.
        if (name == b.name) return &b;
    }
    return nullptr;
}

// Points at the first row; valid indexes run from 0 to deployButtonCount() - 1.
const DeployButton* deployButtons() { return kButtons; }

// Taken from the array itself, so an added row is counted without a change here.
int deployButtonCount() { return static_cast<int>(sizeof(kButtons) / sizeof(kButtons[0])); }

}  // namespace hg
