/*
 * Feeds short scripts to a ScenarioRunner and checks the exit code, the error text and the state
 * left behind in the Runtime. The table tests give each RunCase row a fresh Runtime and runner,
 * with buildTestScene registered as "Test" so that a script's load command can build it. The other
 * tests keep one runner over several scripts, or hand it bindings and replaced file calls, to
 * watch effects a table cannot show. Throughout, 0 means the script ran to its end, 1 that an
 * expectation or a pref save failed, and 2 that a line could not be carried out.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <variant>

#include "app/scenario_runner.hpp"
#include "platform/behaviour.hpp"
#include "platform/files.hpp"
#include "platform/game_object.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/widgets.hpp"
#include "state/game_data.hpp"
#include "state/state_fixture.hpp"

namespace hg {
namespace {

// Counts taps on its buttons and "bump" messages; shows the count on a label.
class Counter : public Cloneable<Counter, Behaviour> {
public:
    // Also changed by bump, so it counts clicks only as long as no script sends that message.
    int taps = 0;
    // All buttons made by addButton for this panel report here, so the name decides. A click on a
    // button other than btnPlus would leave the count alone and only rewrite the label.
    void OnClick(const std::string& name) {
        if (name == "btnPlus") ++taps;
        refresh();
    }
    // Reached from a script through the message table: "send Panel bump 5" on a fresh scene turns
    // 0 into 5, and the label then reads "5".
    void bump(int by) {
        taps += by;
        refresh();
    }
    // Looks the label up on each call instead of keeping a pointer, because buildTestScene adds
    // this component to the panel before TextCount exists. Without such a child the count still
    // changes, but nothing shows it.
    void refresh() {
        if (GameObject* label = gameObject()->child("TextCount"))
            label->getComponent<Text>()->text = std::to_string(taps);
    }
    // Messages are matched by these strings, so a method left out of the table cannot be reached
    // by a button or a send command.
    const MessageTable& messages() const override {
        // Static because the function returns a reference, which must stay valid after the call;
        // all Counters share the one table.
        static const MessageTable table = {{"OnClick", &Counter::OnClick},
                                           {"bump", &Counter::bump}};
        return table;
    }
};

// The target is the object whose components get the click, here the panel with the Counter. The
// button is returned so that the caller can switch it off or hide it afterwards.
GameObject* addButton(Runtime& rt, GameObject* parent, const std::string& name,
                      GameObject* target) {
    GameObject* b = rt.createObject(name, parent);
    b->addComponent<UiRect>();
    b->addComponent<Image>();
    auto* button = b->addComponent<Button>();
    button->target = target;
    GameObject* label = rt.createObject("Label", b);
    // The command click Panel "+" picks its button by this text. A second active button showing
    // "+" under the panel would make that choice ambiguous.
    label->addComponent<Text>()->text = name == "btnPlus" ? "+" : "off";
    return b;
}

// The numbers in the case tables rest on this scene: one live enemy at x 2.5, one usable button,
// one that is not interactable and one that is inactive. Adding an object with the tag "enemy" or
// the name "zombie1" changes what the count and named probes give.
void buildTestScene(Runtime& rt) {
    GameObject* canvas = rt.createObject("Canvas");
    canvas->addComponent<Canvas>();
    GameObject* panel = rt.createObject("Panel", canvas);
    panel->addComponent<Counter>();
    // The Counter writes its label only after a message, so the starting text has to be set here.
    rt.createObject("TextCount", panel)->addComponent<Text>()->text = std::to_string(0);
    addButton(rt, panel, "btnPlus", panel);
    addButton(rt, panel, "btnOff", panel)->getComponent<Button>()->interactable = false;
    GameObject* hidden = addButton(rt, panel, "btnHidden", panel);
    // Hidden only after it is fully built. Scripts can still probe its active state, while click
    // and send refuse it.
    hidden->setActive(false);
    GameObject* unit = rt.createObject("zombie1");
    unit->setTag("enemy");
    // 2.5 has an exact binary form, so the script can compare x:zombie1 with == and needs no
    // tolerance.
    unit->transform.setLocalPosition({2.5f, 0, 0});
    // This copy has the same name and tag as the live unit, so a probe that looked under
    // "templates" would find 2 where the scripts expect 1.
    GameObject* templates = rt.createObject("templates");
    rt.createObject("zombie1", templates)->setTag("enemy");
}

// One row type serves all three tables. The errorPart is searched for anywhere in the error
// output, so a row can give just the telling part of a message.
struct RunCase {
    const char* name;
    const char* script;
    int exitCode;
    const char* errorPart;  // expected in the error output
};

// Each script starts from nothing and has to load "Test" itself if it needs objects. Blank lines
// count in the reported position: in "failed expectation" the expect stands after an empty second
// line and is reported as script:3. A message without a handler logs an error but does not stop
// the script, so that row reads the error count and still ends with 0.
const RunCase runCases[] = {
    {"taps and probes",
     "load Test\nclick btnPlus\nclick Panel/btnPlus\nexpect text:TextCount == \"2\"\n"
     "expect count:enemy == 1\nexpect named:zombie1 == 1\nexpect x:zombie1 == 2.5\n"
     "expect active:btnHidden == false\nexpect scene == \"Test\"\n",
     0, ""},
    {"label pick", "load Test\nclick Panel \"+\"\nexpect text:TextCount == \"1\"\n", 0, ""},
    {"send with argument", "load Test\nsend Panel bump 5\nexpect text:Panel/TextCount == \"5\"\n",
     0, ""},
    {"frames and time",
     "load Test\nframes 60\nwait 1\ntimescale 2\nsteps 10\nexpect timescale == 2\n", 0, ""},
    {"pref round trip",
     "pref levelPassed int 4\npref name string \"Ann\"\nexpect pref:levelPassed == 4\n"
     "expect pref:name == \"Ann\"\nexpect pref:missing == \"\"\n",
     0, ""},
    {"failed expectation", "load Test\n\nexpect count:enemy > 3\n", 1,
     "script:3: expected count:enemy > 3, got 1"},
    {"unknown command", "load Test\njump 3\n", 2, "script:2: unknown command"},
    {"unknown probe", "expect wobble == 1\n", 2, "unknown probe"},
    {"path matching nothing", "load Test\nclick btnNowhere\n", 2, "nothing matches"},
    {"inactive button", "load Test\nclick btnHidden\n", 2, "not active"},
    {"non-interactable", "load Test\nclick btnOff\n", 2, "not an interactable"},
    {"bad argument", "frames many\n", 2, "whole number"},
    {"steps at scale 0", "timescale 0\nsteps 3\n", 2, "time scale is 0"},
    {"required message without handler", "load Test\nsend zombie1 startMove\nexpect errors == 1\n",
     0, ""},
    {"templates are invisible", "load Test\nexpect named:zombie1 == 1\nexpect count:enemy == 1\n",
     0, ""},
};

// Runs the first table, the only one whose rows may store prefs on disk and are expected to
// succeed in part.
TEST(ScenarioRunner, CommandsProbesAndExitCodes) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("hg-runner-" + std::to_string(::getpid()));
    for (const RunCase& c : runCases) {
        // The row that expects errors == 1 needs a count from zero, so errors logged by an earlier
        // row must not carry over.
        log::resetCounts();
        Runtime rt;
        // The rows share this folder, so a new row should not count on a key being absent when
        // another row writes it.
        rt.prefs().open(folder.string());  // the pref command saves
        rt.registerScene("Test", buildTestScene);
        // New streams for each row, or an error text from an earlier row could satisfy the search
        // below.
        std::ostringstream out, err;
        ScenarioRunner runner(rt, {}, out, err);
        int code = runner.runText(c.script, "script");
        EXPECT_EQ(code, c.exitCode) << c.name << ": " << err.str();
        EXPECT_NE(err.str().find(c.errorPart), std::string::npos) << c.name << ": " << err.str();
    }
    // Done after the loop, when the last row's Runtime has been destroyed and no longer uses the
    // folder.
    std::filesystem::remove_all(folder);
    log::resetCounts();
}

// Values a command cannot carry out as written are script errors: before, they wrapped around
// (frames, pref int, send), overflowed (steps, lasttime), or ran away (a time scale of 1e300).
const RunCase outOfRangeCases[] = {
    {"frames beyond int", "frames 4294967296\n", 2,
     "frames takes a whole number from 0 to 2147483647"},
    {"steps beyond int", "steps 9223372036854775807\n", 2,
     "steps takes a whole number from 0 to 2147483647"},
    {"wait beyond int frames", "wait 1e300\n", 2, "wait takes seconds from 0 to"},
    {"seed beyond 64 bits", "seed 99999999999999999999\n", 2, "seed takes one whole number"},
    {"time scale too large", "timescale 1e300\n", 2, "timescale takes a number from 0 to 100"},
    {"pref int beyond int", "pref cystalnum int 99999999999\n", 2, "is not a valid int"},
    {"pref float beyond float", "pref totalTime float 1e300\n", 2, "is not a valid float"},
    {"pref lasttime beyond the time stamps", "pref LastTime lasttime 1e15\n", 2,
     "is not a valid lasttime"},
    {"message argument beyond int", "load Test\nsend Panel bump 4294967297\n", 2,
     "a message argument is a whole number"},
};

// The values sit just past a limit or far beyond it. 4294967296 is 2^32 and would become 0 if cut
// to 32 bits, and the send argument 4294967297 would become 1, so both could pass unnoticed as
// small valid numbers. Besides the error, the test checks that the refused line left no trace.
TEST(ScenarioRunner, OutOfRangeValuesAreScriptErrorsAndChangeNothing) {
    for (const RunCase& c : outOfRangeCases) {
        Runtime rt;
        rt.registerScene("Test", buildTestScene);
        std::ostringstream out, err;
        ScenarioRunner runner(rt, {}, out, err);
        EXPECT_EQ(runner.runText(c.script, "script"), c.exitCode) << c.name << ": " << err.str();
        EXPECT_NE(err.str().find(c.errorPart), std::string::npos) << c.name << ": " << err.str();
        // 1 is the scale of a fresh Runtime, so a clamped value such as 100 would fail here just
        // as 1e300 would.
        EXPECT_EQ(rt.timeScale(), 1.0f) << c.name;
        // Shows that the number was refused before the first step ran, not after part of the work
        // was done.
        EXPECT_EQ(rt.fixedStepCount(), 0) << c.name;
        EXPECT_FALSE(rt.prefs().hasKey("cystalnum") || rt.prefs().hasKey("totalTime") ||
                     rt.prefs().hasKey("LastTime"))
            << c.name;
    }
}

// Every command refuses a malformed line with its own usage text, as a script error.
const RunCase usageCases[] = {
    {"seed", "seed\n", 2, "script:1: seed takes one whole number"},
    {"load", "load\n", 2, "script:1: load takes a scene name"},
    {"load unknown", "load Nowhere\n", 2, "script:1: no scene named \"Nowhere\""},
    {"level", "level 60\n", 2, "script:1: level takes a level from -1 to 59"},
    {"level unbound", "level 3\n", 2, "script:1: this build cannot enter a battle"},
    {"frames", "frames\n", 2, "script:1: frames takes one number"},
    {"steps", "steps 1 2\n", 2, "script:1: steps takes one number"},
    {"wait", "wait\n", 2, "script:1: wait takes one number"},
    {"wait negative", "wait -1\n", 2, "script:1: wait takes seconds from 0 to 35791394"},
    {"click", "click\n", 2, "script:1: click takes a path and an optional \"label\""},
    {"click label", "load Test\nclick Panel \"x\"\n", 2,
     "script:2: no active button under \"Panel\" shows \"x\""},
    {"key", "key enter\n", 2, "script:1: key knows only: escape"},
    {"send", "send Panel\n", 2, "script:1: send takes a path, a message and an optional"},
    {"send inactive", "load Test\nsend btnHidden bump\n", 2,
     "script:2: no active object matches \"btnHidden\""},
    {"pref", "pref a int\n", 2, "script:1: pref takes a key, a kind"},
    {"pref kind", "pref a bool 1\n", 2, "script:1: pref: \"1\" is not a valid bool"},
    {"set", "set coin\n", 2, "script:1: set takes a field and a value"},
    {"set unknown", "set coin 1\n", 2, "script:1: unknown field \"coin\""},
    {"timescale", "timescale fast\n", 2, "script:1: timescale takes a number from 0 to 100"},
    {"spawn", "spawn hero 1 2\n", 2, "script:1: spawn takes hero TYPE or zombie TYPE [X]"},
    {"spawn kind", "spawn ghost 1\n", 2, "script:1: spawn takes hero TYPE or zombie TYPE [X]"},
    {"spawn unbound", "spawn zombie 1\n", 2, "script:1: no battle to spawn zombies in"},
    {"autoplay", "autoplay maybe\n", 2, "script:1: autoplay takes on or off"},
    {"autoplay unbound", "autoplay on\n", 2, "script:1: this build has no built-in player"},
    {"expect", "expect scene ==\n", 2, "script:1: expect takes PROBE OP VALUE"},
    {"expect op", "expect scene =~ 1\n", 2, "script:1: unknown comparison \"=~\""},
    {"expect kinds", "expect scene < 1\n", 2, "cannot be compared with 1"},
    {"print", "print scene wobble\n", 2, "script:1: unknown probe \"wobble\""},
    {"object probe", "expect shade:Panel == 1\n", 2, "unknown probe \"shade:Panel\""},
    {"text of nothing", "load Test\nexpect text:btnNowhere == \"\"\n", 2,
     "script:2: nothing matches \"btnNowhere\""},
    {"image of a label", "load Test\nexpect fill:TextCount == 1\n", 2,
     "script:2: \"TextCount\" has no image"},
    {"quote", "print \"scene\n", 2, "script:1: a quoted text is not closed"},
};

// The canvas probes give the point a player taps to reach an object: inside a moved panel, a
// tap there presses the button and no other.
TEST(ScenarioRunner, ATapAtAnObjectsCanvasProbesPressesIt) {
    // The load runs as a script of its own, so the objects exist and can be moved before anything
    // is probed.
    Runtime rt;
    rt.registerScene("Test", buildTestScene);
    std::ostringstream out, err;
    ScenarioRunner runner(rt, {}, out, err);
    ASSERT_EQ(runner.runText("load Test\n", "script"), 0) << err.str();
    GameObject* panel = rt.find("Panel");
    // buildTestScene gives the panel no UiRect. Adding one with an offset makes the buttons'
    // canvas points differ from their local positions, so a probe that ignored the parent would
    // miss.
    auto* panelRect = panel->addComponent<UiRect>();
    panelRect->position = {-200, 150};
    panelRect->size = {400, 200};
    // Positions relative to the panel. In x the buttons are 30 - (-90) = 120 apart, more than
    // their width of 80, so their rectangles do not overlap.
    const Vec2 buttonAt[] = {{30, -40}, {-90, 60}};
    const char* buttons[] = {"btnPlus", "btnOff"};
    for (int i = 0; i < 2; ++i) {
        auto* rect = panel->child(buttons[i])->getComponent<UiRect>();
        rect->position = buttonAt[i];
        rect->size = {80, 40};
    }
    ScenarioValue x, y;
    std::string error;
    // The two probes name the same button in different ways, by its bare name and by a path, and
    // both must resolve to it.
    ASSERT_TRUE(runner.probe("canvasx:btnPlus", x, error)) << error;
    ASSERT_TRUE(runner.probe("canvasy:Panel/btnPlus", y, error)) << error;
    // The probes give doubles; std::get throws if the variant holds another kind, which also fails
    // the test.
    const Vec2 point{static_cast<float>(std::get<double>(x)),
                     static_cast<float>(std::get<double>(y))};
    // hitTest only tells what lies under the point. The tap after it does the pressing, so the
    // count of 1 below comes from that single call.
    EXPECT_EQ(UiEvents::hitTest(point), panel->child("btnPlus"));
    EXPECT_TRUE(UiEvents::tap(point));
    EXPECT_EQ(panel->getComponent<Counter>()->taps, 1);
    // Its neighbour's point is not the button's.
    ASSERT_TRUE(runner.probe("canvasx:btnOff", x, error)) << error;
    ASSERT_TRUE(runner.probe("canvasy:btnOff", y, error)) << error;
    const Vec2 other{static_cast<float>(std::get<double>(x)),
                     static_cast<float>(std::get<double>(y))};
    EXPECT_EQ(UiEvents::hitTest(other), nullptr);  // not interactable
    // Guards against both probes returning the same point, for example the panel's, since the
    // expected distance is 120.
    EXPECT_GT(std::abs(other.x - point.x), 100.0f);
    // A failed probe returns false and fills the error text; x is not read again after this.
    EXPECT_FALSE(runner.probe("canvasx:btnNowhere", x, error));
    EXPECT_NE(error.find("nothing matches"), std::string::npos) << error;
}

// The runner gets empty bindings, which is why even well-formed level, spawn and autoplay lines
// are refused in this table. Rows that load the scene first report script:2, the others script:1.
TEST(ScenarioRunner, EachCommandExplainsAMalformedLine) {
    for (const RunCase& c : usageCases) {
        Runtime rt;
        rt.registerScene("Test", buildTestScene);
        std::ostringstream out, err;
        ScenarioRunner runner(rt, {}, out, err);
        EXPECT_EQ(runner.runText(c.script, "script"), c.exitCode) << c.name << ": " << err.str();
        EXPECT_NE(err.str().find(c.errorPart), std::string::npos) << c.name << ": " << err.str();
    }
}

// The number token here is the character 1, a NUL and the character 9. Code that parsed it as a C
// string would stop at the NUL and run one frame.
TEST(ScenarioRunner, ANumberEndsAtTheEndOfItsTokenNotAtANulByte) {
    Runtime rt;
    std::ostringstream out, err;
    ScenarioRunner runner(rt, {}, out, err);
    // The explicit length of 11 is 9 characters up to and including the NUL plus "9" and the
    // newline. Without it std::string would end at the NUL and the script would be the valid
    // "frames 1".
    EXPECT_EQ(runner.runText(std::string("frames 1\0"
                                         "9\n",
                                         11),
                             "script"),
              2)
        << err.str();
    EXPECT_NE(err.str().find("whole number"), std::string::npos) << err.str();
}

// Bindings connect script names to the program: a probe reads a value, a field takes one and may
// refuse it.
TEST(ScenarioRunner, PrintAndBoundFields) {
    Runtime rt;
    // Both lambdas hold this variable by reference, so it has to outlive the runner that calls
    // them.
    long long coin = 200;
    ScenarioBindings b;
    b.probes["coin"] = [&] { return ScenarioValue(coin); };
    // Returning false is how a field refuses a value; the runner turns that into exit code 2.
    b.fields["coin"] = [&](const ScenarioValue& v) {
        // Tests the kind before std::get, which would throw for a text or a decimal.
        if (!std::holds_alternative<long long>(v)) return false;
        coin = std::get<long long>(v);
        return true;
    };
    std::ostringstream out, err;
    ScenarioRunner runner(rt, b, out, err);
    // Set, print and expect run in one script, so the later lines must see the value the first one
    // stored. What print writes goes to out, apart from the errors.
    EXPECT_EQ(runner.runText("set coin 350\nprint coin\nexpect coin >= 350\n", "s"), 0)
        << err.str();
    EXPECT_EQ(out.str(), "coin = 350\n");
    EXPECT_EQ(runner.runText("set coin \"lots\"\n", "s"), 2);
    // No field of this name is bound, so the line fails before any setter is called.
    EXPECT_EQ(runner.runText("set nothing 1\n", "s"), 2);
    // Beyond 64 bits a number reads as a decimal, which this field refuses, not as the largest one.
    EXPECT_EQ(runner.runText("set coin 99999999999999999999\n", "s"), 2);
    // Still the value from the first script: none of the three refused lines reached the
    // assignment.
    EXPECT_EQ(coin, 350);
}

// Uses the real game record, where the fields are narrower than the script's 64-bit whole numbers.
TEST(ScenarioRunner, GameRecordFieldsRefuseValuesTheyCannotHold) {
    // The record is reached through a process-wide getInstance, so it is dropped before and after
    // the test to keep values from passing between tests.
    test::StateTest::forgetSingletons();
    Runtime rt;
    ScenarioBindings b;
    addGameBindings(b);
    std::ostringstream out, err;
    ScenarioRunner runner(rt, b, out, err);
    // Sets values that differ from each refused one, so the checks at the end can tell whether a
    // refusal left them alone.
    ASSERT_EQ(runner.runText("set coin 120\nset timeScale 2\n", "s"), 0) << err.str();
    // 99999999999 fits 64 bits but not an int, and -2147483649 is one below the smallest int. The
    // two time scales fall outside the range on either side.
    const char* refused[] = {"set coin 99999999999\n", "set coin -2147483649\n",
                             "set timeScale 1e300\n", "set timeScale -1\n"};
    for (const char* script : refused) {
        EXPECT_EQ(runner.runText(script, "s"), 2) << script;
    }
    EXPECT_EQ(GameData::getInstance().coin, 120);
    EXPECT_EQ(GameData::getInstance().timeScale, 2.0f);
    test::StateTest::forgetSingletons();
}

// A pref the script writes and the store cannot save fails the script (before, the failed save
// went unnoticed and the script went on as if the value were stored); a text the store refuses
// is a script error.
TEST(ScenarioRunner, APrefWhoseSaveFailsFailsTheScript) {
    // A folder name different from that of the table test, so the two cannot remove each other's
    // files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("hg-runner-save-" + std::to_string(::getpid()));
    Runtime rt;
    rt.prefs().open(folder.string());
    std::ostringstream out, err;
    ScenarioRunner runner(rt, {}, out, err);
    {
        // Only write is replaced here; the other calls keep what a default FileCalls holds.
        FileCalls diskFull;
        // Behaves like the POSIX call on a full disk: it returns -1 and leaves the reason in
        // errno.
        diskFull.write = [](int, const void*, std::size_t) -> long {
            errno = ENOSPC;
            return -1;
        };
        // The replacement lasts until the end of this block, so the later saves in this test use
        // the normal calls again.
        ScopedFileCalls calls(diskFull);
        // The line is well formed and the store is what failed, hence 1 and not the 2 of a script
        // error.
        EXPECT_EQ(runner.runText("pref cystalnum int 5\nexpect pref:cystalnum == 5\n", "s"), 1);
    }
    EXPECT_NE(err.str().find("s:1: pref cystalnum: the store could not be saved"),
              std::string::npos)
        << err.str();
    // The byte 0xFF can never occur in UTF-8, so this text is refused whatever stands around it.
    EXPECT_EQ(runner.runText("pref name string \"\xff\"\n", "s"), 2);
    EXPECT_NE(err.str().find("not UTF-8"), std::string::npos) << err.str();
    // The same runner and store work again once writing succeeds, so one failed save does not
    // block later ones.
    EXPECT_EQ(runner.runText("pref cystalnum int 6\n", "s"), 0) << err.str();
    std::filesystem::remove_all(folder);
    log::resetCounts();
}

// Records the number keys down in each frame.
class KeyLog : public Cloneable<KeyLog, Behaviour> {
public:
    // Grows over the whole test, so its order shows the order in which keys arrived and a repeated
    // character shows a key that lasted too long.
    std::string seen;
    // Appends during the frame in which a key goes down. Two number keys in one frame would come
    // out in rising order, whatever order they were pressed in.
    void update() override {
        for (int n = 1; n <= 6; ++n) {
            if (Input::getKeyDown(digitKey(n))) seen += std::to_string(n);
        }
        if (Input::getKeyDown(Key::Escape)) seen += "E";
    }
};

TEST(ScenarioRunner, KeyPressesTheBackKeyOrANumberKeyForOneFrame) {
    Runtime rt;
    auto* keys = rt.createObject("keys")->addComponent<KeyLog>();
    std::ostringstream out, err;
    ScenarioRunner runner(rt, {}, out, err);
    // The 3 is recorded once although two more frames follow it. No frames command comes after the
    // last three keys, so they are recorded only if the key command runs a frame itself.
    ASSERT_EQ(runner.runText("key 3\nframes 2\nkey 1\nkey 6\nkey escape\n", "s"), 0) << err.str();
    EXPECT_EQ(keys->seen, "316E");
    for (const char* bad : {"key 0\n", "key 7\n", "key f1\n", "key 12\n", "key\n", "key 1 2\n"}) {
        // A stream for each bad line, so that a message from an earlier one cannot satisfy the
        // search.
        std::ostringstream e;
        ScenarioRunner r(rt, {}, out, e);
        EXPECT_EQ(r.runText(bad, "s"), 2) << bad;
        EXPECT_NE(e.str().find("key"), std::string::npos) << bad << e.str();
    }
    // Unchanged, so no refused line pressed a key; "key 12" in particular was not read as 1
    // followed by 2.
    EXPECT_EQ(keys->seen, "316E");
}

// Drawing is left to the binding: the runner passes on the path and turns a false result into a
// script error carrying the binding's own text.
TEST(ScenarioRunner, ScreenshotHandsItsFileToTheBindingAndReportsWhatWentWrong) {
    Runtime rt;
    std::ostringstream out, err;
    // Without a screenshot binding the command itself is refused.
    EXPECT_EQ(ScenarioRunner(rt, {}, out, err).runText("screenshot a.png\n", "s"), 2);
    EXPECT_NE(err.str().find("cannot draw screenshots"), std::string::npos) << err.str();

    std::vector<std::string> shots;
    ScenarioBindings b;
    b.screenshot = [&](const std::string& path, std::string& error) {
        // Records the path before deciding on the result, so a failed attempt is in the list too.
        // The check that the script stopped at "locked.png" needs this.
        shots.push_back(path);
        if (path == "locked.png") error = "cannot write locked.png";
        return path != "locked.png";
    };
    std::ostringstream err2;
    ScenarioRunner runner(rt, b, out, err2);
    // The quotes keep a path with a space together as one argument and are not part of what the
    // binding receives.
    EXPECT_EQ(runner.runText("screenshot out/title.png\nscreenshot \"with space.png\"\n", "s"), 0)
        << err2.str();
    EXPECT_EQ(shots, (std::vector<std::string>{"out/title.png", "with space.png"}));
    EXPECT_EQ(runner.runText("screenshot locked.png\nscreenshot never.png\n", "s"), 2);
    EXPECT_NE(err2.str().find("s:1: screenshot: cannot write locked.png"), std::string::npos)
        << err2.str();
    EXPECT_EQ(shots.back(), "locked.png");  // the script stopped at the failed shot
    EXPECT_EQ(runner.runText("screenshot\n", "s"), 2);
}

}  // namespace
}  // namespace hg
