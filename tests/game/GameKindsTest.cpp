// The table of game kinds: the numbers that stored files and the score page
// hold, one row per class, and the lookups built on it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/CAGame.h"
#include "game/CDealer.h"
#include "game/CMahJongCfg.h"
#include "game/GameKinds.h"

using namespace NMahJong;

// Each row is found by its playing number, and FindKind must then return the same pointer, so both
// lookups have to lead to one row and not to equal copies. The two numberings are not
// interchangeable: playing 5 is kind 3, while playing 4 is kind 4.
TEST(GameKinds, OneRowPerClassWithItsStoredNumbers) {
    // Options files, score groups and saved games hold these numbers.
    struct Want {
        int playing, kind, tile;
        const char* title;
        const char* prefix;
        int largestFace, sendIndex;
        bool editor;
    } want[] = {
        {1, 0, 1, "Klassisch", "Game", 41, 0, false},
        {2, 1, 4, "Shuffle", "ShufGame", 41, 1, false},
        {3, 2, 2, "Wort", "WordGameField", 25, 3, false},
        {4, 4, 3, "Rechen", "MathGameField", 14, 2, false},
        {5, 3, 1, "Editor", nullptr, 41, -1, true},
    };
    // A row added to the table without an entry here fails at once instead of going unchecked.
    ASSERT_EQ(GameKinds().size(), std::size(want));
    std::set<std::string> markers;
    for (const Want& w : want) {
        SCOPED_TRACE(w.title);
        const SGameKind* k = FindPlaying(w.playing);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(FindKind(w.kind), k);
        EXPECT_EQ(k->tileKind, w.tile);
        EXPECT_STREQ(k->title, w.title);
        EXPECT_STREQ(KindTitle(w.kind), w.title);
        if (w.prefix) EXPECT_STREQ(k->storePrefix, w.prefix);
        else EXPECT_EQ(k->storePrefix, nullptr);
        EXPECT_EQ(k->largestFace, w.largestFace);
        EXPECT_EQ(k->sendIndex, w.sendIndex);
        EXPECT_EQ(k->editor, w.editor);
        EXPECT_EQ(IsEditorKind(w.kind), w.editor);
        EXPECT_EQ(IsStoredKind(w.kind), !w.editor);
        EXPECT_EQ(IsStoredPlaying(w.playing), !w.editor);
        // A row may have no marker. Those that have one must differ, since insert().second is
        // false for a repeat.
        if (k->sectionMarker) {
            EXPECT_TRUE(markers.insert(k->sectionMarker).second) << "markers differ";
        }
        // Faces count from 0, so a largest face of 41 needs at least 42 frames.
        if (k->tileSets) {
            EXPECT_GE(k->tileSets->faces, k->largestFace + 1) << "a set has a frame per face";
        }
        EXPECT_NE(FindTileKind(k->tileKind), nullptr);
    }
    EXPECT_EQ(ClassicKind().playing, PlayingClassic);
    ASSERT_NE(ClassicKind().makeGame, nullptr) << "every other kind falls back to it";
    for (int unknown : {-1, 6, 99}) {
        EXPECT_EQ(FindPlaying(unknown), nullptr);
        EXPECT_STREQ(KindTitle(unknown), "");
    }
    // Kinds end at 4, so 5 is a valid playing number but not a kind.
    EXPECT_EQ(FindKind(5), nullptr);
}

TEST(GameKinds, TheScoredKindsCycleInKindOrderPastTheEditor) {
    EXPECT_EQ(NextScoredKind(0), 1);
    EXPECT_EQ(NextScoredKind(1), 2);
    EXPECT_EQ(NextScoredKind(2), 4) << "the editor keeps no scores";
    EXPECT_EQ(NextScoredKind(4), 0);
}

TEST(GameKinds, ListsOfOneFolderShareTheFirstListsClips) {
    const std::vector<STileSetList>& lists = TileSetLists();
    ASSERT_EQ(lists.size(), 4u);
    // Addresses are compared here, because an equal copy of the list would not share its clips.
    EXPECT_EQ(&OwnerOf(lists[0]), &lists[0]);
    EXPECT_EQ(&OwnerOf(lists[3]), &lists[0]) << "the shuffle tiles use the classic sets";
    EXPECT_EQ(lists[3].index, lists[0].index);
    EXPECT_EQ(FindPlaying(PlayingShuffle)->tileSets->list, &CMahJongCfg::m_reshuffle_skins);
}
