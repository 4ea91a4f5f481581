// The seams a kind's board builds on: the one place that makes tiles, the
// deal step, the kind's store keys, faces and tile sets, the swap-only
// reshuffle, and the pointer that the caller passes.
#include <gtest/gtest.h>

#include <set>

#include "engine/OPropertyFile.h"
#include "game/CDealer.h"
#include "game/CDie.h"
#include "game/CGameField.h"
#include "game/CMathGame.h"
#include "game/CWordGame.h"
#include "game/GameKinds.h"
#include "support/GameFixtures.h"

using namespace NMahJong;
using gamefix::GameTest;
using gamefix::Section;
using gamefix::TileAt;

namespace {

// A board of another kind's row that counts the tiles it makes and the
// deals it runs, and deals by random placement instead of the classic rule.
class KindBoard : public CGameField {
public:
    KindBoard(const SGameKind& kind, CMahJongCfg* cfg, OEngine* scene, const std::string& path, int* score)
        : CGameField(kind, cfg, scene, path, score) {}
    // Classic tiles whatever the kind's tile class.
    CDie* CreateDie(int face, int x, int y, CFieldLayer* layer, OEngine* scene, OClip* marker) override {
        ++made;
        return new CGameDie(face, x, y, layer, scene, marker);
    }
    bool Deal(CDealer& dealer) override {
        ++deals;
        dealer.DealOrReshuffle(m_board);
        return GetDieCount() == LayoutCount();
    }
    int made = 0;
    int deals = 0;
};

using BoardSeams = GameTest;

}  // namespace

TEST_F(BoardSeams, TheDealStepAndTheDealerTakeTheBoardsTiles) {
    KindBoard b(*FindPlaying(PlayingShuffle), &cfg, screen, gamefix::ShippedLayout(1), &score);
    b.StartNewGame();
    EXPECT_EQ(b.deals, 1);
    EXPECT_EQ(b.GetDieCount(), 144);
    EXPECT_EQ(b.made, 144) << "every dealt tile came from the board's CreateDie";

    // The classic board's own deal: the bottom-up rule fills the layout too.
    CGameField classic(&cfg, screen, gamefix::ShippedLayout(1), &score);
    classic.StartNewGame();
    EXPECT_EQ(classic.GetDieCount(), 144);
}

TEST_F(BoardSeams, StoreKeysCarryTheKindsPrefix) {
    for (int playing : {PlayingClassic, PlayingShuffle, PlayingWord, PlayingMath}) {
        const SGameKind& kind = *FindPlaying(playing);
        SCOPED_TRACE(kind.title);
        KindBoard b(kind, &cfg, screen, "", &score);
        ASSERT_TRUE(gamefix::Load(b, Section(32, 16, 1, {{0, 0, 0, 3}, {0, 4, 0, 3}}, 55)));
        OPropertyFile store;
        b.SaveToStore(store);
        const std::string p = kind.storePrefix;
        for (const std::string& key : {"m_" + p + "_name", "m_" + p + "_name_author", "m_" + p + "_field_width2",
                                       "m_" + p + "_field_height2", "m_" + p + "_layers_count",
                                       "m_" + p + "_score", p + "_line00", p + "_die0", p + "_die1", p + "_dies"})
            EXPECT_EQ(store.Values().count(key), 1u) << key;
        for (const auto& [key, value] : store.Values())
            EXPECT_TRUE(key.rfind(p + "_", 0) == 0 || key.rfind("m_" + p + "_", 0) == 0) << key;

        KindBoard back(kind, &cfg, screen, "", &score);
        back.LoadFromStore(store);
        EXPECT_EQ(back.GetDieCount(), 2);
        EXPECT_EQ(score, 55);
    }
}

TEST_F(BoardSeams, SectionsTakeOnlyTheKindsFaces) {
    // Face 25 is a letter but no symbol: a word section holds it, an arithmetic one does not.
    const SFieldSection field = Section(32, 16, 1, {{0, 0, 0, 25}, {0, 4, 0, 25}});
    for (int playing : {PlayingWord, PlayingMath}) {
        const SGameKind& kind = *FindPlaying(playing);
        SCOPED_TRACE(kind.title);
        KindBoard b(kind, &cfg, screen, "", &score);
        EXPECT_EQ(gamefix::Load(b, field), 25 <= kind.largestFace);
    }
}

TEST_F(BoardSeams, TheTileSetSwitchUsesTheKindsListAndIndex) {
    OClip* other = new OClip();
    testclips::AddSolidFrames(other, 42, gamefix::kTileW, gamefix::kTileH, [](int f) { return 0x112200 + f; });
    cfg.m_reshuffle_skins = {tileSet, other};
    cfg.m_skin = 0;
    KindBoard b(*FindPlaying(PlayingShuffle), &cfg, screen, "", &score);
    ASSERT_TRUE(gamefix::Load(b, Section(32, 16, 1, {{0, 0, 0, 3}, {0, 4, 0, 3}})));
    b.SetTileSet(1);
    EXPECT_EQ(cfg.m_skin, 1) << "the shuffle tiles take the classic index";
    EXPECT_EQ(b.Board().front()->GetPicture()->GetFrameBitmap(0)->GetPixel(0, 0), 0x112203);
    b.SetTileSet(2);  // beyond the shuffle list
    EXPECT_EQ(cfg.m_skin, 1);
    cfg.m_reshuffle_skins.clear();
    delete other;
}

TEST_F(BoardSeams, TheBoardMakesTilesOfItsKindsTileClass) {
    CGameField classic(&cfg, screen, "", &score);
    CDie* d = classic.CreateDie(5, 0, 0, nullptr, screen, nullptr);
    EXPECT_NE(dynamic_cast<CGameDie*>(d), nullptr);
    delete d;
    // Boards of the word and arithmetic kinds make their own tiles.
    struct KindBoard : CGameField {
        KindBoard(int playing, CMahJongCfg* cfg, OEngine* scene, int* score)
            : CGameField(*FindPlaying(playing), cfg, scene, "", score) {}
    } word(PlayingWord, &cfg, screen, &score), math(PlayingMath, &cfg, screen, &score);
    d = word.CreateDie(5, 0, 0, nullptr, screen, nullptr);
    EXPECT_NE(dynamic_cast<CWordDie*>(d), nullptr);
    delete d;
    d = math.CreateDie(5, 0, 0, nullptr, screen, nullptr);
    EXPECT_NE(dynamic_cast<CMathDie*>(d), nullptr);
    delete d;
}

TEST_F(BoardSeams, TheReshuffleOnlySwapsPlaces) {
    CGameField b(&cfg, screen, "", &score);
    // Nothing on the board: nothing is dealt.
    ASSERT_TRUE(gamefix::Load(b, Section(32, 16, 1, {})));
    b.Reshuffle();
    EXPECT_EQ(b.GetDieCount(), 0);
    // One tile: it stays where it lies.
    ASSERT_TRUE(gamefix::Load(b, Section(32, 16, 1, {{0, 4, 4, 7}})));
    b.Reshuffle();
    ASSERT_EQ(b.GetDieCount(), 1);
    EXPECT_EQ(b.Board().front()->GetX(), 4);
    // Many tiles: the same places and the same faces, in another order.
    std::vector<STileRecord> tiles;
    for (int i = 0; i < 8; ++i) tiles.push_back({0, i * 4, 0, i});
    ASSERT_TRUE(gamefix::Load(b, Section(32, 16, 1, tiles)));
    std::multiset<int> xs, faces;
    for (const CDie* d : b.Board()) {
        xs.insert(d->GetX());
        faces.insert(d->GetFace());
    }
    b.Reshuffle();
    std::multiset<int> xsAfter, facesAfter;
    bool moved = false;
    for (const CDie* d : b.Board()) {
        xsAfter.insert(d->GetX());
        facesAfter.insert(d->GetFace());
        moved = moved || d->GetX() != d->GetFace() * 4;
    }
    EXPECT_EQ(b.GetDieCount(), 8);
    EXPECT_EQ(xsAfter, xs);
    EXPECT_EQ(facesAfter, faces);
    EXPECT_TRUE(moved);
}

TEST_F(BoardSeams, TheHoverFollowsThePointerItIsGivenNotTheWindowsCursor) {
    CGameField b(&cfg, screen, "", &score);
    ASSERT_TRUE(gamefix::Load(b, Section(32, 16, 1, {{0, 0, 0, 3}, {0, 8, 0, 4}})));
    CDie* tile = TileAt(b, 0, 0, 0);
    hb.cursorX = CenterX(tile);
    hb.cursorY = CenterY(tile);
    b.Update(30);
    EXPECT_EQ(b.Hovered(), nullptr) << "the window's cursor is not the board's business";
    b.SetPointer(CenterX(tile), CenterY(tile));
    b.Update(30);
    EXPECT_EQ(b.Hovered(), tile);
}
