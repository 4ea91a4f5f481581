// What the demonstrations are built of. TDemoBoard, the board of a
// demonstration that plays by itself: on a board of any kind, every 21st
// update after a removal it picks the front-most free tile that has a free
// partner (as the hint does), lets the pair blink for 40 updates and removes
// it for 100 points; none of the player's board updates run. TDemoGame, the
// game side of every demonstration: it ignores the player and saves nothing.
#pragma once

#include "engine/OSound.h"
#include "game/CAGame.h"
#include "game/CDie.h"
#include "game/CMahJongCfg.h"
#include "interface/SoundIds.h"

namespace NMahJong {

template <class Board>
class TDemoBoard : public Board {
public:
    static constexpr int kBlinkUpdates = 40;
    static constexpr int kChooseUpdates = 20;
    static constexpr int kPairPoints = 100;

    using Board::Board;

    void Update(int) override {
        if (m_chosenFirst) {
            if (m_blinkCountdown > 0) {
                --m_blinkCountdown;
                m_chosenFirst->BlinkHint(0);
                m_chosenSecond->BlinkHint(0);
                return;
            }
            RemoveChosen();
        }
        if (this->m_removingFlag == 0) {
            if (m_chooseCountdown > 0) {
                --m_chooseCountdown;
                return;
            }
            m_chooseCountdown = kChooseUpdates;
            Choose();
            return;
        }
        this->RemovalStep();
    }

    CDie* ChosenFirst() const { return m_chosenFirst; }
    CDie* ChosenSecond() const { return m_chosenSecond; }
    // The pairs removed since the demonstration started.
    int PairsRemoved() const { return m_pairsRemoved; }

private:
    void Choose() {
        const auto& tiles = this->m_board;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            CDie* a = tiles[i];
            if (!a->IsFree()) continue;
            for (std::size_t j = i + 1; j < tiles.size(); ++j) {
                CDie* b = tiles[j];
                if (!b->IsFree() || !b->Matches(a->GetFace())) continue;
                m_chosenFirst = a;
                m_chosenSecond = b;
                TheSound.Play(SoundTileSelected, false);
                for (CDie* d : {a, b}) {
                    d->Select(false);
                    if (this->m_cfg) d->SetLevelStep(this->m_cfg->m_d_demo);
                }
                return;
            }
            a->Select(false);
        }
    }

    void RemoveChosen() {
        m_blinkCountdown = kBlinkUpdates;
        ++m_pairsRemoved;
        this->TakeOffPair(m_chosenFirst, m_chosenSecond, kPairPoints);
    }

    int m_blinkCountdown = kBlinkUpdates;
    int m_chooseCountdown = kChooseUpdates;
    CDie* m_chosenFirst = nullptr;
    CDie* m_chosenSecond = nullptr;
    int m_pairsRemoved = 0;
};

// What every demonstration answers to the game screen: nothing of the
// player's input, no saving, no deal-in.
template <class Game>
class TDemoGame : public Game {
public:
    using Game::Game;

    bool OnLeftClick(int, int) override { return false; }
    bool OnRightClick(int, int) override { return false; }
    void OnKeyDown(int, int) override {}
    void OnCommand(CLabel*) override {}
    void Undo() override {}
    void Hint() override {}
    int GetState() override { return StateRunning; }
    void SetTileSet(int) override {}
    // The tiles show at once: there is no deal-in.
    void Show(bool) override {}
    // The game screen keeps the player's game around a demonstration.
    void WriteSection(CTokenWriter&) override {}
    void ReadSection(CTokenReader&) override {}
    void SaveFile() override {}
    void SaveToStore(OPropertyFile&) override {}
    void LoadFromStore(OPropertyFile&) override {}
    bool IsDealing() override { return false; }
};

}  // namespace NMahJong
