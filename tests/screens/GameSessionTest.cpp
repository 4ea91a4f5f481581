// The session's own factories: handed to it for a kind, they take the place
// of the kind row's for that kind only, and a null one gives the row's back.
#include <gtest/gtest.h>

#include <string>

#include "game/GameKinds.h"
#include "screens/GameSession.h"
#include "support/BareGame.h"

namespace {

using namespace NMahJong;

int g_games = 0;
int g_demos = 0;

struct StandIn : gamefix::BareGame {
    using BareGame::BareGame;
};

CAGame* MakeStandIn(const std::string&, CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store) {
    ++g_games;
    return new StandIn(cfg, scene, store);
}

CAGame* MakeStandInDemo(const std::string&, CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store) {
    ++g_demos;
    return new StandIn(cfg, scene, store);
}

CAGame* MakeNoDemo(const std::string&, CMahJongCfg*, OEngine*, OPropertyFile*) {
    ++g_demos;
    return nullptr;
}

TEST(GameSession, FactoriesHandedToTheSessionReplaceTheRowsForTheirKindOnly) {
    g_games = g_demos = 0;
    const SGameKind& classic = *FindPlaying(PlayingClassic);
    const SGameKind& word = *FindPlaying(PlayingWord);
    CGameSession session;
    EXPECT_EQ(session.Factory(classic, false), classic.makeGame);
    EXPECT_EQ(session.Factory(classic, true), classic.makeDemo);

    session.UseFactories(PlayingClassic, MakeStandIn, MakeStandInDemo);
    EXPECT_EQ(session.Factory(classic, false), MakeStandIn);
    EXPECT_EQ(session.Factory(word, false), word.makeGame) << "another kind keeps its row's";
    EXPECT_EQ(session.Factory(word, true), word.makeDemo);
    EXPECT_EQ(classic.makeGame, FindPlaying(PlayingClassic)->makeGame) << "the table is untouched";

    session.MakeGame(classic, "layout");
    EXPECT_EQ(g_games, 1);
    ASSERT_NE(dynamic_cast<StandIn*>(session.Game()), nullptr);
    EXPECT_TRUE(session.StartDemo(classic, "layout"));
    EXPECT_EQ(g_demos, 1);
    EXPECT_TRUE(session.DemoRunning());

    // A demonstration that cannot be made gives the game back.
    session.UseFactories(PlayingClassic, MakeStandIn, MakeNoDemo);
    EXPECT_FALSE(session.StartDemo(classic, "layout"));
    EXPECT_EQ(g_demos, 2);
    EXPECT_EQ(g_games, 2);
    EXPECT_FALSE(session.DemoRunning());
    ASSERT_NE(dynamic_cast<StandIn*>(session.Game()), nullptr);

    // Null gives the row's factories back.
    session.DeleteGame();
    session.UseFactories(PlayingClassic, nullptr, nullptr);
    EXPECT_EQ(session.Factory(classic, false), classic.makeGame);
    EXPECT_EQ(session.Factory(classic, true), classic.makeDemo);
}

}  // namespace
