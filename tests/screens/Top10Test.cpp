// The high-score screen on the real program: the rows of a group, the
// placeholders, the kind button, clearing and sending.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/OPropertyFile.h"
#include "interface/CBubleButton.h"
#include "platform/Keys.h"
#include "screens/AConfirmDialogs.h"
#include "screens/AMenuWnd.h"
#include "screens/ATop10Wnd.h"
#include "screens/BattleField.h"
#include "screens/Installation.h"
#include "support/ScoreDigits.h"
#include "support/SessionSupport.h"

namespace {

// Fills the running program's score table, shows the high-score screen over it and compares what
// appears with what the table, the log and the options file hold. The helpers work on the live
// objects: records go straight into the game screen's table, the screen is opened by a click in
// the menu, and its labels are read back as text. Records have to be added and the level or kind
// set before the screen opens, since the tests expect the showing to pick its group from them.
class Top10Test : public session::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // A skip or a failed ASSERT inside the base SetUp only returns from that function, so this
        // one has to stop by itself before it touches the screens.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(TheActiveScreen, TheMenuScreen);
    }
    ATop10Wnd* Screen() { return static_cast<ATop10Wnd*>(TheTop10Screen); }
    CScoreTable& Table() { return TheGameScreen->Scores; }
    void Add(const std::string& name, const std::string& group, int score) {
        // The fields are date, name, group and score, parted by TABs; a TAB inside the name would
        // shift the ones after it.
        Table().AddRecord("1-2-120\t" + name + "\t" + group + "\t" + std::to_string(score));
    }
    // Opened from the menu's "Highscore".
    void Open() {
        ClickWidget(static_cast<AMenuWnd*>(TheMenuScreen)->Top10Button());
        ASSERT_EQ(TheActiveScreen, TheTop10Screen);
    }
    // Records of the group, best first, as "date|name|score".
    std::vector<std::string> Group(const std::string& group) {
        std::vector<std::string> out;
        // The records are ordered by ascending score, so walking backwards gives the best first;
        // equal scores all stay in the list.
        for (auto it = Table().GetRecords().rbegin(); it != Table().GetRecords().rend(); ++it)
            if (it->second.group == group)
                out.push_back(it->second.date + "|" + it->second.name + "|" + std::to_string(it->first));
        return out;
    }
    // Reads the labels rather than the table, so cut names and placeholder rows appear as the
    // player sees them.
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        for (int r = 0; r < ATop10Wnd::Rows; ++r)
            out.push_back(std::string(Screen()->NameLabel(r)->GetText()) + ":" + Screen()->ScoreLabel(r)->GetText());
        return out;
    }
    std::vector<std::string> Opened() {
        std::vector<std::string> out;
        for (const std::string& l : run->hb.Log())
            if (l.rfind("open ", 0) == 0) out.push_back(l.substr(5));
        return out;
    }
};

// Pads the expected rows to the full screen, so a comparison also proves that nothing else is
// shown below the given ones.
std::vector<std::string> Filled(std::vector<std::string> first) {
    while (first.size() < ATop10Wnd::Rows) first.push_back("LEER:0");
    return first;
}

TEST_F(Top10Test, FirstShowingLeavesPlaceholders) {
    TheGameScreen->Level = 1;
    // Cleared before opening so that the sound found in the log belongs to this showing.
    run->hb.ClearLog();
    Open();
    EXPECT_TRUE(run->hb.LogContains("sound play 9"));
    EXPECT_EQ(Screen()->ShownGroup(), "1");
    EXPECT_EQ(Rows(), Filled({}));
    EXPECT_FALSE(Screen()->ClearButton()->IsShown());
    EXPECT_FALSE(Screen()->SendButton()->IsShown());
    std::vector<std::string> group = Group("1");
    ASSERT_EQ(group.size(), 11u);
    for (const std::string& r : group) EXPECT_EQ(r, "00-00-00|LEER|0");
    EXPECT_EQ(Table().Size(), 11u) << "no other group touched";

    Key(plat::VK_RETURN);
    ASSERT_EQ(TheActiveScreen, TheMenuScreen);
    Open();
    EXPECT_EQ(Group("1").size(), 22u) << "every showing adds eleven";
}

TEST_F(Top10Test, RowsPlacesAndButtons) {
    Add("Anna", "0", 900);
    Add("Bert", "0", 0);                 // behind the placeholders added later
    Add(std::string(25, 'z'), "0", 50);  // shown cut to 22
    Add("Other", "1", 5000);             // level 1: not shown at level 0
    Open();
    EXPECT_EQ(Rows(), Filled({"Anna:900", std::string(22, 'z') + ":50"}));
    EXPECT_TRUE(Screen()->ClearButton()->IsShown());
    EXPECT_TRUE(Screen()->SendButton()->IsShown());

    // The built-in places (the shipped settings leave every key at -1).
    const int w = 800, h = 600, hg = TheGlyphFonts[1]->height;
    ATop10Wnd* s = Screen();
    EXPECT_STREQ(s->Title()->GetText(), "Highscore");
    EXPECT_STREQ(s->Caption()->GetText(), "Mah Jong");
    EXPECT_EQ(s->Caption()->GetPos().x, (w - s->Caption()->GetWidth()) / 2);
    EXPECT_EQ(s->Caption()->GetPos().y, 70);
    EXPECT_EQ(s->ClearButton()->GetPos().x, w - s->ClearButton()->GetWidth() - 60);
    // The cast cuts the fraction after the whole sum: with a font height of 25, 600 - 32.5 - 20 =
    // 547.5 gives 547.
    EXPECT_EQ(s->ClearButton()->GetPos().y, static_cast<int>(h - 1.3 * hg - 20));
    EXPECT_EQ(s->SendButton()->GetPos().x, 60);
    const int right = 60 + s->SendButton()->GetWidth();
    // OK is centred in the gap between the two outer buttons, not on the screen. With both 100
    // wide and OK 80 wide, the gap runs from 160 to 640 and OK starts at 160 + (640 - 80 - 160) /
    // 2 = 360.
    EXPECT_EQ(s->OkButton()->GetPos().x,
              right + (static_cast<int>(s->ClearButton()->GetPos().x) - s->OkButton()->GetWidth() - right) / 2);
    EXPECT_EQ(s->OkButton()->GetPos().y, h - hg - 15);
    for (int r = 0; r < ATop10Wnd::Rows; ++r) {
        EXPECT_EQ(s->NameLabel(r)->GetPos().x, 50);
        EXPECT_EQ(s->NameLabel(r)->GetPos().y, 120 + r * (hg + 12));
        // Scores are aligned by their right edge, so the left position depends on each text's
        // width.
        EXPECT_EQ(s->ScoreLabel(r)->GetPos().x, w - s->ScoreLabel(r)->GetWidth() - 52);
        EXPECT_EQ(s->NameLabel(r)->PieceCount(), 30u);
        EXPECT_EQ(s->ScoreLabel(r)->PieceCount(), 5u);
    }
    EXPECT_EQ(s->KindButton()->GetPos().x, (w - s->KindButton()->GetWidth()) / 2);
    EXPECT_EQ(s->KindButton()->GetPos().y, s->Title()->GetEndPos().y - 10);
    Frames(3);
    EXPECT_EQ(s->KindButton()->GetPos().y, s->Title()->GetEndPos().y - 10) << "kept by every tick";

    Key(plat::VK_ESCAPE);
    EXPECT_EQ(TheActiveScreen, TheMenuScreen);
}

TEST_F(Top10Test, KindButtonCyclesThroughTheGames) {
    Add("Klass", "0", 10);
    Add("Shuf", "100", 20);
    Add("Wort", "200", 30);
    Add("Edit", "300", 40);
    Add("Rech", "400", 50);
    TheGameScreen->OldKind = 1;  // the last played kind comes first
    Open();
    struct Step {
        const char* kind;
        const char* first;
    } steps[] = {{"Shuffle", "Shuf"}, {"Wort", "Wort"}, {"Rechen", "Rech"}, {"Klassisch", "Klass"}, {"Shuffle", "Shuf"}};
    // Each step checks first and clicks last, so the first one sees the kind chosen on opening.
    // The cycle passes over group 300, whose record "Edit" never shows, and the repeated Shuffle
    // proves that it wraps round.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.kind);
        EXPECT_STREQ(Screen()->KindButton()->GetText(), s.kind);
        EXPECT_STREQ(Screen()->NameLabel(0)->GetText(), s.first);
        // The texts differ in width, so the button has to be centred anew after each change.
        EXPECT_EQ(Screen()->KindButton()->GetPos().x, (800 - Screen()->KindButton()->GetWidth()) / 2);
        ClickWidget(Screen()->KindButton());
        ASSERT_EQ(TheActiveScreen, TheTop10Screen);
    }
    Key(plat::VK_ESCAPE);
    TheGameScreen->OldKind = 4;
    Open();
    // The five clicks had left the screen on "Wort"; a new showing starts from OldKind again.
    EXPECT_STREQ(Screen()->KindButton()->GetText(), "Rechen");
}

TEST_F(Top10Test, ClearingLeavesElevenPlaceholdersAndWritesTheFile) {
    Add("Anna", "0", 900);
    Add("Bert", "0", 800);
    Add("Lev1", "1", 700);
    Add("Shuf", "101", 600);
    Open();
    ClickWidget(Screen()->ClearButton());
    ASSERT_EQ(TheActiveScreen, TheClearTop10Dialog);
    Key(plat::VK_ESCAPE);
    ASSERT_EQ(TheActiveScreen, TheTop10Screen);
    // Two added records and the eleven placeholders of the showing make 13.
    EXPECT_EQ(Group("0").size(), 13u) << "cancelled: nothing cleared";
    EXPECT_FALSE(folder.Has("mahjong.dat")) << "and nothing written";

    ClickWidget(Screen()->ClearButton());
    Key(plat::VK_RETURN);
    ASSERT_EQ(TheActiveScreen, TheTop10Screen);
    std::vector<std::string> group = Group("0");
    ASSERT_EQ(group.size(), 11u);
    // Clearing dates its placeholders "USD" while a showing uses "00-00-00", so these eleven can
    // only come from the clearing.
    for (const std::string& r : group) EXPECT_EQ(r, "USD|LEER|0");
    EXPECT_EQ(Group("1"), std::vector<std::string>{"1-2-120|Lev1|700"});
    EXPECT_EQ(Group("101"), std::vector<std::string>{"1-2-120|Shuf|600"});
    EXPECT_EQ(Rows(), Filled({}));
    EXPECT_FALSE(Screen()->ClearButton()->IsShown());

    OPropertyFile stored;
    ASSERT_TRUE(folder.ReadOptions(stored)) << "the options file is written at once";
    // A table of its own, filled from the file alone, so the live one can't hide a missing write.
    CScoreTable read;
    read.Parse(stored.GetStdString("Game.Scores.Table", ""));
    int usd = 0, anna = 0;
    for (const auto& [score, r] : read.GetRecords()) {
        if (r.group == "0" && r.date == "USD") ++usd;
        if (r.name == "Anna") ++anna;
    }
    // The table in memory holds eleven equal placeholders, but the file takes at most ten of one
    // name in one group.
    EXPECT_EQ(usd, 10) << "ten per name and group are written";
    EXPECT_EQ(anna, 0);
    EXPECT_NE(read.GetRecords().size(), 0u);
}

TEST_F(Top10Test, SendingOpensTheAddressWithTheBestRecordInDigits) {
    Add("Anna", "2", 500);
    Add("Bert", "2", 900);
    Add("Cara", "0", 5000);  // another level
    TheGameScreen->Level = 2;
    run->hb.ClearLog();
    Open();
    ClickWidget(Screen()->SendButton());
    EXPECT_EQ(TheActiveScreen, TheMenuScreen) << "the screen closes after sending";
    std::vector<std::string> opened = Opened();
    // Must stop here on failure, as the next line indexes the first entry.
    ASSERT_EQ(opened.size(), 1u);
    const std::string& address = opened[0];
    ASSERT_EQ(address.compare(0, TheScoreSubmitAddress.size(), TheScoreSubmitAddress), 0);
    const std::string digits = address.substr(TheScoreSubmitAddress.size());
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << "the address ends in digits only";
    std::string plain;
    ASSERT_TRUE(scoredigits::Decode(digits, plain));
    // Bert's 900 beats Anna's 500 in group 2, and Cara's higher 5000 stays out because it belongs
    // to group 0.
    EXPECT_EQ(plain, std::string("900\t3\tBert") + NScores::Submission::Tail);  // classic, level 2: id 3
}

TEST_F(Top10Test, SentNamesNeverReachTheAddressUnencoded) {
    // A name from an options file may hold anything but TABs and line ends.
    Add("a&b=c d\"<x>'; rm -rf", "400", 77);
    TheGameScreen->OldKind = 4;
    Open();
    run->hb.ClearLog();
    // Calls the screen's own sending directly instead of clicking the button.
    Screen()->SendBest();
    std::vector<std::string> opened = Opened();
    ASSERT_EQ(opened.size(), 1u);
    const std::string digits = opened[0].substr(TheScoreSubmitAddress.size());
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos);
    std::string plain;
    ASSERT_TRUE(scoredigits::Decode(digits, plain));
    // The name has to come back unchanged after decoding, so nothing was dropped or replaced on
    // the way.
    EXPECT_EQ(plain, std::string("77\t7\ta&b=c d\"<x>'; rm -rf") + NScores::Submission::Tail);  // arithmetic: 2 x 3 + 1
}

TEST_F(Top10Test, AGroupWithoutRecordsSendsNothing) {
    Open();
    // Opening adds placeholders to the group, so it can only be emptied afterwards. With
    // placeholders alone the send button is hidden, hence the direct call below.
    Table().EraseGroup("0");
    run->hb.ClearLog();
    Screen()->SendBest();
    EXPECT_TRUE(Opened().empty());
    EXPECT_EQ(TheActiveScreen, TheMenuScreen) << "closed all the same";
}

}  // namespace
