/*
 * Exercises OClip without a screen: tests call Tick and the setters directly, then look at the
 * frame, the life and the displayed bitmap. Frames collects the frame number after each tick,
 * Shown reads the displayed colour, and Probe logs the hooks a clip calls. A new clip has a delay
 * of 100 ms per frame, so a Tick(100) runs the action of the current frame once. For clips with
 * sub-clips, FrameId combines both positions as sub-clip * 1000 + frame, and StateColour gives the
 * colour expected there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/TestClips.h"
#include "engine/OBitmap.h"
#include "engine/OClip.h"

using testclips::SolidClip;
using testclips::StateColour;
using testclips::SubClipClip;

namespace {

// Records the hooks.
struct Probe : OClip {
    // Hooks are logged in call order, so comparing the complete vector also proves that a hook did
    // not run twice.
    std::vector<std::string> calls;
    void OnFinished() override { calls.push_back("finished"); }
    void OnFrameEvent(int p1, int p2) override { calls.push_back("event " + std::to_string(p1) + " " + std::to_string(p2)); }
};

// Frames shown after each of `ticks` ticks of `ms`.
std::vector<int> Frames(OClip& c, int ticks, int ms) {
    // The frame before the first tick is not recorded; a clip that starts at 0 and advances gives
    // a list beginning with 1.
    std::vector<int> shown;
    for (int i = 0; i < ticks; ++i) {
        c.Tick(ms);
        shown.push_back(c.GetFrame());
    }
    return shown;
}

// The colour of the picture the clip shows (display entry 0).
int Shown(const OClip& c) { return c.display[0] ? c.display[0]->GetPixel(0, 0) : -1; }

}  // namespace

TEST(OClipAnimation, AdvancesEveryDelayAndWraps) {
    std::unique_ptr<OClip> c(SolidClip(3, 4, 4));
    EXPECT_EQ(Frames(*c, 4, 100), (std::vector<int>{1, 2, 0, 1}));
    // With 30 ms frames the timer restarts from 0, so the frame changes at 120 ms.
    c->SetFrame(0);
    // Three ticks reach 90 ms, the fourth 120. The extra 20 ms are dropped, so the next change
    // comes on the eighth tick; carrying them over would already show frame 2 on the seventh.
    EXPECT_EQ(Frames(*c, 8, 30), (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2}));
    EXPECT_EQ(Shown(*c), 0x102032);
}

TEST(OClipAnimation, SingleFrameNeverAdvances) {
    std::unique_ptr<OClip> c(SolidClip(1, 4, 4));
    EXPECT_EQ(Frames(*c, 5, 100), (std::vector<int>(5, 0)));
}

TEST(OClipAnimation, StopOnTheLastFramePlaysOnce) {
    std::unique_ptr<OClip> c(SolidClip(3, 4, 4));
    // The arguments are action, p1, p2, frame and sub-clip. The action runs when the delay of its
    // frame has passed, not on arrival.
    c->SetFrameAction(OClip::Stop, 0, 0, 99, -1);  // out of range: the last frame
    EXPECT_EQ(Frames(*c, 5, 100), (std::vector<int>{1, 2, 2, 2, 2}));
    EXPECT_TRUE(c->stopped);
    // SetFrame from outside does not restart it.
    c->SetFrame(0);
    EXPECT_EQ(Frames(*c, 2, 100), (std::vector<int>{0, 0}));
}

TEST(OClipAnimation, FinishEndsTheLifeOfTheClipOrOfTheParent) {
    Probe p;
    testclips::AddSolidFrames(&p, 2, 4, 4, [](int i) { return i; });
    // The first tick merely moves to frame 1, which leaves life at -1, meaning no limit. The
    // second runs Finish there, sets life to 0 and calls the hook once.
    p.SetFrameAction(OClip::Finish, 0, 0, 1, -1);
    p.Tick(100);
    EXPECT_EQ(p.life, -1);
    p.Tick(100);
    EXPECT_EQ(p.life, 0);
    EXPECT_EQ(p.calls, (std::vector<std::string>{"finished"}));

    Probe parent;
    testclips::AddSubClips(&parent, {2}, 4, 4);
    // Frame 0 of sub-clip 0 gets the action, yet it is the parent whose life ends; the sub-clip
    // keeps -1.
    parent.SetFrameAction(OClip::Finish, 0, 0, 0, 0);
    parent.Tick(100);
    EXPECT_EQ(parent.life, 0);
    EXPECT_EQ(parent.calls, (std::vector<std::string>{"finished"}));
    EXPECT_EQ(parent.GetSubClip(0)->life, -1);
}

TEST(OClipAnimation, JumpLoopsWithoutTheWrapAndNotWhenStopped) {
    std::unique_ptr<OClip> c(SolidClip(3, 4, 4));
    // For Jump, p1 is the target frame and p2 the sub-clip, with -1 for none. Jumping from frame 1
    // back to 0 means frame 2 is never reached.
    c->SetFrameAction(OClip::Jump, 0, -1, 1, -1);
    EXPECT_EQ(Frames(*c, 4, 100), (std::vector<int>{1, 0, 1, 0}));
    c->SetFrame(1);
    c->stopped = true;
    EXPECT_EQ(Frames(*c, 2, 100), (std::vector<int>{1, 1}));
}

TEST(OClipAnimation, SubClipActionsSteerTheParent) {
    // Each case puts its action on frame 0 of sub-clip 0 and ticks once. With sub-clips of 3, 2
    // and 3 frames, a p2 of 7 is out of range and selects sub-clip 0, while the target frame p1
    // still applies. The stop flag is expected on the parent, not just on the sub-clip that ran
    // the action.
    struct Case {
        const char* name;
        int action, p1, p2;
        int subAfter, frameAfter;
        bool stoppedAfter;
    };
    const Case cases[] = {
        {"jump to sub-clip 2", OClip::Jump, 1, 2, 2, 1, false},
        {"jump inside the sub-clip", OClip::Jump, 2, -1, 0, 2, false},
        {"jump to a sub-clip out of range", OClip::Jump, 1, 7, 0, 1, false},
        {"jump and stop, -1: current sub-clip", OClip::JumpAndStop, 2, -1, 0, 2, true},
        {"jump and stop, 1000: the sub-clip itself", OClip::JumpAndStop, 1, 1000, 0, 1, true},
        {"jump and stop to sub-clip 1", OClip::JumpAndStop, 1, 1, 1, 1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<OClip> c(SubClipClip({3, 2, 3}, 4, 4));
        c->SetFrameAction(k.action, k.p1, k.p2, 0, 0);
        c->Tick(100);
        EXPECT_EQ(c->GetSubClipIndex(), k.subAfter);
        EXPECT_EQ(c->GetSubClip(k.subAfter)->GetFrame(), k.frameAfter);
        EXPECT_EQ(c->FrameId(), k.subAfter * 1000 + k.frameAfter);
        EXPECT_EQ(Shown(*c), StateColour(k.subAfter, k.frameAfter));
        EXPECT_EQ(c->stopped, k.stoppedAfter);  // handed back to the parent
    }
}

TEST(OClipAnimation, AStoppedParentStopsItsSubClips) {
    std::unique_ptr<OClip> c(SubClipClip({3}, 4, 4));
    c->stopped = true;
    c->Tick(100);
    EXPECT_EQ(c->FrameId(), 0);
    // Clearing the flag on the parent is enough; the sub-clip needs no restart of its own.
    c->stopped = false;
    c->Tick(100);
    EXPECT_EQ(c->FrameId(), 1);
}

TEST(OClipAnimation, EventCallsTheParentThenAdvances) {
    Probe p;
    testclips::AddSubClips(&p, {3}, 4, 4);
    // The action sits on a sub-clip's frame, but the hook is called on the parent, with p1 and p2
    // passed through. The animation then goes on to frame 1.
    p.SetFrameAction(OClip::Event, 7, 8, 0, 0);
    p.Tick(100);
    EXPECT_EQ(p.calls, (std::vector<std::string>{"event 7 8"}));
    EXPECT_EQ(p.FrameId(), 1);
}

TEST(OClipAnimation, UnknownActionKeepsTheFrame) {
    std::unique_ptr<OClip> c(SolidClip(3, 4, 4));
    // Even the normal advance is left out for an action number the clip does not know.
    c->SetFrameAction(42, 0, 0, 0, -1);
    EXPECT_EQ(Frames(*c, 3, 100), (std::vector<int>{0, 0, 0}));
}

TEST(OClipLife, CountsDownToZeroAndNoFurther) {
    std::unique_ptr<OClip> c(SolidClip(1, 4, 4));
    c->life = 100;
    std::vector<int> left;
    for (int i = 0; i < 5; ++i) {
        c->Tick(30);
        left.push_back(c->life);
    }
    // The fourth tick would take 10 to -20; the count is held at 0, because a negative life means
    // no limit.
    EXPECT_EQ(left, (std::vector<int>{70, 40, 10, 0, 0}));
    std::unique_ptr<OClip> forever(SolidClip(1, 4, 4));
    forever->Tick(1000000);
    EXPECT_EQ(forever->life, -1);
}

TEST(OClipLife, BoundsEndTheLifeOfAClipThatLeavesThem) {
    Probe p;
    testclips::AddSolidFrames(&p, 1, 10, 10, [](int) { return 1; });
    p.SetBounds(0, 0, 100, 100);
    // The clip is 10 wide, so at x = 90 its right edge is exactly 100 and still inside. At 91 the
    // edge is 101 and the life ends.
    p.SetXY(90, 50);
    p.Tick(10);
    EXPECT_EQ(p.life, -1);
    p.SetXY(91, 50);
    p.Tick(10);
    EXPECT_EQ(p.life, 0);
    EXPECT_EQ(p.calls, (std::vector<std::string>{"finished"}));
}

TEST(OClipFrames, SetFrameMapsOutOfRangeToZero) {
    std::unique_ptr<OClip> c(SolidClip(5, 4, 4));
    c->SetFrame(3);
    EXPECT_EQ(c->GetFrame(), 3);
    c->SetFrame(10, -1);
    EXPECT_EQ(c->GetFrame(), 0);
    c->SetFrame(-1);
    EXPECT_EQ(c->GetFrame(), 0);

    std::unique_ptr<OClip> s(SubClipClip({1, 4}, 4, 4));
    s->SetFrame(3, 1);
    EXPECT_EQ(s->FrameId(), 1003);
    EXPECT_EQ(s->GetFrameCount(), 4);
    EXPECT_EQ(Shown(*s), StateColour(1, 3));
    s->SetFrame(2, -1);  // keeps sub-clip 1
    EXPECT_EQ(s->FrameId(), 1002);
    s->SetFrame(0, 9);   // out of range: sub-clip 0
    EXPECT_EQ(s->FrameId(), 0);
    EXPECT_EQ(s->GetFrameCount(), 1);
    // An index past the end gives a sub-clip rather than null, whereas a clip without sub-clips
    // gives null.
    EXPECT_EQ(s->GetSubClip(9), s->GetSubClip(0));
    EXPECT_EQ(c->GetSubClip(0), nullptr);
}

TEST(OClipFrames, FilledSubClipsShowTheFirstOne) {
    std::unique_ptr<OClip> c(SubClipClip({2, 1, 3}, 6, 5));
    EXPECT_EQ(c->GetSubClipCount(), 3);
    EXPECT_EQ(c->GetSubClipIndex(), 0);
    EXPECT_EQ(c->GetFrameCount(), 2);
    EXPECT_EQ(Shown(*c), StateColour(0));
    EXPECT_EQ(c->width, 6);
    EXPECT_EQ(c->height, 5);
}

TEST(OClipFrames, SizeIsTheLargestFrameAndRaisesTheParent) {
    OClip c;
    c.AddFrame(testclips::SolidFrame(10, 3, 1));
    c.AddFrame(testclips::SolidFrame(4, 8, 2));
    // A null frame is ignored and not counted.
    c.AddFrame(nullptr);
    EXPECT_EQ(c.GetFrameCount(), 2);
    EXPECT_EQ(c.width, 10);
    EXPECT_EQ(c.height, 8);

    OClip p;
    // The frame is added after the sub-clip has joined its parent, so the parent's size has to
    // grow later. The sub-clip keeps its own size of 3.
    p.AddSubClip()->AddFrame(testclips::SolidFrame(3, 3, 1));
    p.AddSubClip()->AddFrame(testclips::SolidFrame(9, 2, 2));
    EXPECT_EQ(p.width, 9);
    EXPECT_EQ(p.height, 3);
    EXPECT_EQ(p.GetSubClip(0)->width, 3);
}

TEST(OClipFrames, FramesAndSubClipsExcludeEachOther) {
    std::unique_ptr<OClip> c(SolidClip(3, 4, 4));
    // Adding a sub-clip drops the clip's own frames, and adding a frame below drops the sub-clips,
    // so a clip holds one kind or the other. The pointer sub is not used after that.
    OClip* sub = c->AddSubClip();
    EXPECT_FALSE(c->HasFrames());
    EXPECT_EQ(c->GetSubClipCount(), 1);
    EXPECT_EQ(sub->Parent(), c.get());
    c->AddFrame(testclips::SolidFrame(2, 2, 5));
    EXPECT_FALSE(c->HasSubClips());
    EXPECT_EQ(c->GetFrameCount(), 1);
    EXPECT_EQ(Shown(*c), 5);
}

TEST(OClipFrames, EmptyClipTakesSettersQuietly) {
    OClip c;
    c.SetFrameAction(OClip::Finish, 1, 2, 0, 0);
    c.SetFrame(3, 2);
    c.Tick(1000);
    // An empty clip still has one display entry, holding null, so display[0] can be read without
    // checking the size.
    EXPECT_EQ(c.display.size(), 1u);
    EXPECT_EQ(c.display[0], nullptr);
    EXPECT_EQ(c.life, -1);
    EXPECT_TRUE(c.IsEmpty());
}

TEST(OClipFrames, DelaysPerSubClip) {
    std::unique_ptr<OClip> c(SubClipClip({2, 2, 2}, 4, 4));
    c->SetDelay(50, 1);
    EXPECT_EQ(c->GetDelay(1), 50);
    EXPECT_EQ(c->GetDelay(0), 100);
    EXPECT_EQ(c->GetDelay(9), 100);  // out of range: the current sub-clip's
    // A sub-clip index of -1 sets the delay everywhere, but in GetDelay it asks for the current
    // sub-clip.
    c->SetDelay(70, -1);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(c->GetDelay(s), 70);
    c->SetFrame(0, 1);
    c->SetDelay(20, 1);
    EXPECT_EQ(c->GetDelay(-1), 20);
    c->Tick(20);
    EXPECT_EQ(c->FrameId(), 1001);
}

TEST(OClipFrames, LevelAndKeyReachEveryFrame) {
    std::unique_ptr<OClip> c(SubClipClip({2, 1}, 4, 4));
    EXPECT_EQ(c->level, -1);
    c->SetLevel(128);
    c->SetColorKey(0x00FF00);
    EXPECT_EQ(c->level, 128);
    EXPECT_EQ(c->GetSubClip(1)->level, 128);
    for (int s = 0; s < 2; ++s)
        for (OBitmap* f : c->GetSubClip(s)->Frames()) {
            EXPECT_EQ(f->level, 128);
            EXPECT_EQ(f->GetColorKey(), 0x00FF00);
        }
    c->SetColorKey(-1);  // each frame's top-left pixel
    EXPECT_EQ(c->GetSubClip(1)->GetFrameBitmap(0)->GetColorKey(), StateColour(1));
}

TEST(OClipCopy, SharesPixelsAndOutlivesTheSource) {
    // A raw pointer, because the source is deleted halfway to prove that the copy's pixels do not
    // depend on it.
    auto* src = SubClipClip({2, 3}, 5, 4);
    src->GetSubClip(1)->GetFrameBitmap(2)->xOffset = 7;
    src->SetFrameAction(OClip::Jump, 1, 0, 2, 1);
    src->SetPos(10, 20, 3);
    src->vx = 2;
    src->SetLevel(40);
    src->visible = false;
    src->SetDelay(33, -1);
    src->SetFrame(1, 1);

    OClip copy(src);
    EXPECT_EQ(copy.GetSubClipCount(), 2);
    EXPECT_EQ(copy.GetSubClip(1)->GetFrameCount(), 3);
    EXPECT_EQ(copy.GetSubClip(1)->Parent(), &copy);
    EXPECT_EQ(copy.width, 5);
    EXPECT_EQ(copy.FrameId(), 0);
    EXPECT_EQ(copy.GetFrameCount(), 2);
    EXPECT_EQ(Shown(copy), StateColour(0));
    // Defaults, not the source's state.
    EXPECT_EQ(copy.x, 0);
    EXPECT_EQ(copy.vx, 0);
    // The level of 40 set on the source stays on the copied frames, while the copy as a whole
    // reports its default of -1.
    EXPECT_EQ(copy.level, -1);
    EXPECT_TRUE(copy.visible);
    EXPECT_EQ(copy.GetDelay(1), 100);
    // Same pixels, own bitmaps with the frame's offsets, level and action.
    const OBitmap* a = src->GetSubClip(1)->GetFrameBitmap(2);
    const OBitmap* b = copy.GetSubClip(1)->GetFrameBitmap(2);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetBits(), b->GetBits());
    EXPECT_EQ(b->xOffset, 7);
    EXPECT_EQ(b->level, 40);
    EXPECT_EQ(b->frameAction, OClip::Jump);
    EXPECT_EQ(b->p1, 1);

    delete src;
    EXPECT_EQ(copy.GetSubClip(1)->GetFrameBitmap(2)->GetPixel(1, 1), StateColour(1, 2));
    // Copying over a filled clip replaces its frames.
    std::unique_ptr<OClip> other(SolidClip(4, 2, 2));
    copy.CopyFrom(other.get());
    EXPECT_FALSE(copy.HasSubClips());
    EXPECT_EQ(copy.GetFrameCount(), 4);
    // Copying from null or from itself must change nothing. A self-copy that cleared the frames
    // first would have none left to read.
    copy.CopyFrom(nullptr);
    copy.CopyFrom(&copy);
    EXPECT_EQ(copy.GetFrameCount(), 4);
}

TEST(OClipStorage, FramesAsStripsOfOneSharedSection) {
    ODib* dib = new ODib(30, 10);
    auto clip = std::make_unique<OClip>();
    clip->SetSharedSection(dib);
    dib->Release();  // the clip holds it now
    OClip* sub = clip->AddSubClip();
    EXPECT_EQ(sub->SharedSection(), dib);
    for (int i = 0; i < 3; ++i) {
        // Each bitmap takes the next 10 columns of the 30-wide section, moving the strip cursor to
        // 10, 20 and 30.
        auto* f = new OBitmap(10, 10, clip->SharedSection());
        ASSERT_FALSE(f->Error());
        f->SetPixel(0, 0, 0x0000FF * (i + 1));
        sub->AddFrame(f);
    }
    sub->AddFrame(new OBitmap(sub->GetFrameBitmap(1)));  // a second use of frame 1
    // The fourth bitmap reuses the pixels of frame 1, so it takes no strip and does not raise the
    // number of users.
    EXPECT_EQ(dib->Users(), 3);
    EXPECT_EQ(dib->StripCursor(), 30);
    EXPECT_EQ(sub->GetFrameBitmap(3)->GetPixel(0, 0), 0x0000FF * 2);
    OClip copy(clip.get());
    clip.reset();  // the copy keeps the section alive through its frames
    EXPECT_EQ(copy.GetSubClip(0)->GetFrameBitmap(2)->GetPixel(0, 0), 0x0000FF * 3);
}
