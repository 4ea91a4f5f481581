#include "screens/GameSession.h"

#include "game/CAGame.h"
#include "game/DemoFiles.h"
#include "game/GameKinds.h"

namespace NMahJong {

CGameSession::~CGameSession() { DeleteGame(); }

void CGameSession::Attach(CMahJongCfg* cfg, OEngine* scene, OPropertyFile* options) {
    cfg_ = cfg;
    scene_ = scene;
    options_ = options;
}

void CGameSession::UseFactories(int playing, GameFactory makeGame, GameFactory makeDemo) {
    factories_[playing] = {makeGame, makeDemo};
}

GameFactory CGameSession::Factory(const SGameKind& kind, bool demo) const {
    auto it = factories_.find(kind.playing);
    GameFactory own = it == factories_.end() ? nullptr : demo ? it->second.makeDemo : it->second.makeGame;
    if (own) return own;
    return demo ? kind.makeDemo : kind.makeGame;
}

CAGame* CGameSession::Make(const SGameKind& kind, const std::string& layoutPath, bool demo) const {
    GameFactory make = Factory(kind, demo);
    if (!make) return nullptr;
    try {
        return make(layoutPath, cfg_, scene_, options_);
    } catch (const CNoDemoFiles&) {
        // A demonstration without its files is one that cannot be made.
        return nullptr;
    }
}

void CGameSession::DeleteGame() {
    delete game_;
    game_ = nullptr;
}

void CGameSession::MakeGame(const SGameKind& kind, const std::string& layoutPath) {
    // The old game goes before the new one is constructed, so the two never share the scene.
    DeleteGame();
    game_ = Make(kind, layoutPath, false);
    state_ = kind.editor ? EState::Editor : EState::Playing;
}

bool CGameSession::StartDemo(const SGameKind& kind, const std::string& layoutPath) {
    // Pushed before: the demonstration's construction zeroes the running score.
    DeleteGame();
    game_ = Make(kind, layoutPath, true);
    if (!game_) {
        // Never a demonstration state without a demonstration.
        MakeGame(kind, layoutPath);
        return false;
    }
    state_ = EState::Demo;
    return true;
}

void CGameSession::PushGame() {
    // Cleared even without a game, so that no older snapshot is left for PopGame.
    snapshotWriter_.Clear();
    if (!game_) return;
    game_->WriteSection(snapshotWriter_);
    game_->SaveToStore(settings_);
}

void CGameSession::PopGame() {
    snapshotReader_.Assign(snapshotWriter_);
    if (game_) game_->ReadSection(snapshotReader_);
    snapshotReader_.Reset();
    settings_.Clear();
}

void CGameSession::SaveGame(OPropertyFile& options) {
    if (game_) game_->SaveToStore(options);
    if (EditorRunning()) {
        options.SetInt("Undo", 1);
        options.SetString("UndoBuffer", settings_.Save());
    } else {
        // An old "UndoBuffer" may stay in the store; with "Undo" at 0 RestoreSaved does not read
        // it.
        options.SetInt("Undo", 0);
    }
}

void CGameSession::RestoreSaved(OPropertyFile& options) {
    if (!game_) return;
    // A missing "Undo" key counts as 0, an ordinary saved game.
    if (options.GetInt("Undo", 0) < 1) {
        game_->LoadFromStore(options);
    } else {
        OPropertyFile undo;
        undo.Parse(options.GetStdString("UndoBuffer", ""));
        game_->LoadFromStore(undo);
    }
}

}  // namespace NMahJong
