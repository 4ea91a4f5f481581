#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/OClipControl.h"
#include "interface/AMyEngine.h"
#include "interface/CBubleButton.h"
#include "interface/CLabel.h"
#include "support/KitFixtures.h"

using kit::KitTest;
using kit::RecordingScreen;

namespace {

// A widget that logs what reaches it and answers as told.
struct Probe : CLabel {
    std::string name;
    std::vector<std::string>* log;
    bool answer = false;
    bool* deleted = nullptr;
    std::function<void()> onUp;    // run inside OnLButtonUp
    std::function<void()> onTick;  // run inside Tick
    Probe(OEngine* owner, std::string n, std::vector<std::string>* l, bool a = false)
        : CLabel(owner, nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0), name(std::move(n)),
          log(l), answer(a) {}
    ~Probe() override {
        if (deleted) *deleted = true;
    }
    void Tick(int ms) override {
        log->push_back("tick " + name);
        if (onTick) onTick();
    }
    bool OnLButtonUp(int x, int y) override {
        log->push_back("up " + name + " " + std::to_string(x) + "," + std::to_string(y));
        if (onUp) onUp();
        return answer;
    }
    bool OnLButtonDown(int x, int y) override {
        log->push_back("down " + name + " " + std::to_string(x) + "," + std::to_string(y));
        return answer;
    }
    bool OnMouseMove(int x, int y, bool buttonDown) override {
        log->push_back("move " + name + " " + std::to_string(x) + "," + std::to_string(y) +
                       (buttonDown ? " held" : ""));
        return answer;
    }
};

struct AMyEngineTest : KitTest {
    std::vector<std::string> log;
};

TEST_F(AMyEngineTest, EveryWidgetGetsEveryEventInOrderWithLocalCoordinates) {
    RecordingScreen s(&win, 30, 40, 200, 100);
    auto* a = new Probe(&s, "a", &log, true);
    auto* b = new Probe(&s, "b", &log, false);
    auto* c = new Probe(&s, "c", &log, true);
    s.AddWidget(a);
    s.AddWidget(b);
    s.AddWidget(c);
    s.AddWidget(a);  // already listed: ignored

    s.OnLButtonDown(50, 60);
    s.OnMouseMove(51, 61);  // the button is held: widgets still get false
    s.OnLButtonUp(52, 62);
    s.Tick(30);
    std::vector<std::string> want = {
        "down a 20,20", "down b 20,20", "down c 20,20", "move a 21,21", "move b 21,21",
        "move c 21,21", "up a 22,22",   "up b 22,22",   "up c 22,22",   "tick a",
        "tick b",       "tick c"};
    EXPECT_EQ(log, want);
    // One click sound per widget that took the press, and per release.
    EXPECT_EQ(Clicks(), 4);
}

TEST_F(AMyEngineTest, RemoveWidgetWithoutDeleteKeepsItAlive) {
    RecordingScreen s(&win, 0, 0, 200, 100);
    auto* label = new CLabel(&s, nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
    OClip* font = kit::GlyphFont(8, 10);
    CLabel keep(&s, font, 0, nullptr, nullptr, nullptr, nullptr, 0);
    s.AddWidget(label);
    s.AddWidget(&keep);
    keep.SetText("AB", 0, 0, 0, 0);
    size_t sprites = s.Clips().size();

    s.RemoveWidget(&keep, false);
    EXPECT_FALSE(s.HasWidget(&keep));
    EXPECT_EQ(s.Clips().size(), sprites);  // its glyphs stay on the screen
    s.RemoveWidget(&keep, false);          // not listed: nothing happens
    s.RemoveWidget(nullptr, true);
    EXPECT_EQ(s.Widgets().size(), 1u);
    EXPECT_EQ(s.Widgets()[0], label);

    s.RemoveWidget(label, true);
    EXPECT_TRUE(s.Widgets().empty());
    keep.SetText("", 0, 0, 0, 0);  // the kept label still works on its screen
    EXPECT_EQ(s.Clips().size(), 0u);
    delete font;
}

TEST_F(AMyEngineTest, HandlerChangingTheListNeitherSkipsNorRepeatsNorTouchesDeleted) {
    RecordingScreen s(&win, 0, 0, 200, 100);
    auto* a = new Probe(&s, "a", &log, true);
    auto* b = new Probe(&s, "b", &log, true);
    auto* c = new Probe(&s, "c", &log, true);
    bool bDeleted = false;
    b->deleted = &bDeleted;
    s.AddWidget(a);
    s.AddWidget(b);
    s.AddWidget(c);
    Probe* d = nullptr;
    // a's handler deletes b and adds d; the walk goes on with c only.
    a->onUp = [&] {
        s.RemoveWidget(b, true);
        d = new Probe(&s, "d", &log, true);
        s.AddWidget(d);
    };
    s.OnLButtonUp(5, 5);
    EXPECT_TRUE(bDeleted);
    EXPECT_EQ(log, (std::vector<std::string>{"up a 5,5", "up c 5,5"}));
    EXPECT_EQ(Clicks(), 2);

    // The next walk sees the new list; a widget deleting itself mid-walk
    // leaves the others alone.
    log.clear();
    a->onUp = nullptr;
    c->onTick = [&] { s.RemoveWidget(c, true); };
    d->onTick = [&] { s.AddWidget(new Probe(&s, "e", &log)); };
    s.Tick(30);
    EXPECT_EQ(log, (std::vector<std::string>{"tick a", "tick c", "tick d"}));
    log.clear();
    s.Tick(30);
    EXPECT_EQ(log, (std::vector<std::string>{"tick a", "tick d", "tick e"}));
}

TEST_F(AMyEngineTest, RemovedAndReaddedDuringWalkWaitsForTheNextWalk) {
    RecordingScreen s(&win, 0, 0, 200, 100);
    auto* a = new Probe(&s, "a", &log);
    auto* b = new Probe(&s, "b", &log);
    s.AddWidget(a);
    s.AddWidget(b);
    a->onUp = [&] {
        s.RemoveWidget(b, false);
        s.AddWidget(b);  // a new entry at the end of the list
    };
    s.OnLButtonUp(1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"up a 1,1"}));
    log.clear();
    a->onUp = nullptr;
    s.OnLButtonUp(1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"up a 1,1", "up b 1,1"}));
}

TEST_F(AMyEngineTest, ReleaseReachesWidgetAndControlAndBothReport) {
    kit::Bubble bubble;
    OClip* font = kit::GlyphFont(8, 10);
    RecordingScreen s(&win, 0, 0, 300, 200);
    auto* button = new CBubleButton(&s, font, 0, nullptr, bubble.left, bubble.right, bubble.piece,
                                    2, false);
    button->SetText("Ok", 20, 20, 0, 0);
    s.AddWidget(button);
    auto* control = new OClipButton();
    testclips::AddSubClips(control, {1, 1, 1}, 100, 60);
    control->SetPos(0, 0, 5);
    s.AddControl(control);

    s.OnLButtonDown(40, 30);
    EXPECT_EQ(Clicks(), 0);  // widgets take no press
    s.OnLButtonUp(40, 30);
    EXPECT_EQ(s.controlCommands, (std::vector<OClip*>{control}));
    EXPECT_TRUE(s.widgetCommands.empty());  // reported on the next tick
    EXPECT_EQ(Clicks(), 1);                 // the widget's; controls are the dialogs' business
    s.Tick(30);
    EXPECT_EQ(s.widgetCommands, (std::vector<CLabel*>{button}));
    delete font;
}

}  // namespace
