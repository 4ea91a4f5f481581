// The word demonstrations data/WordDemo/wd000.dm and the next ones, one per
// chosen shipped layout: the removal planner's deal and order that empty the
// board, with the letters of the pairs chosen in removal order so that the
// replay, running the word game's own word logic, spells vocabulary words
// one after the other and earns their bonuses. Written with the game's own
// section and move writers; the same on every run.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/OClip.h"
#include "game/CMahJongCfg.h"
#include "game/CTokenStream.h"
#include "game/CVocabulary.h"
#include "game/CWordGame.h"
#include "game/DemoFiles.h"
#include "game/GameKinds.h"
#include "game/SLayout.h"
#include "tools/lib/RemovalPlanner.h"
#include "tools/mkdata/Maker.h"

#include <filesystem>

namespace {

using NMahJong::CWordGame;

// The shipped layouts the demonstrations play, by their place in the list.
constexpr int kLayoutPlaces[] = {0, 3, 6};
constexpr std::size_t kCandidates = 400;

// The words the demonstrations spell: words of 3 to 6 letters of the most
// frequent tier, taken at even steps through the alphabet.
std::vector<std::string> Candidates(const CVocabulary& vocabulary) {
    std::vector<CVocabulary::Entry> words;
    for (const CVocabulary::Entry& e : vocabulary.Entries())
        if (e.word.size() >= 3 && e.word.size() <= 6) words.push_back(e);
    std::stable_sort(words.begin(), words.end(), CVocabulary::CountGreater);
    std::size_t tier = 0;
    while (tier < words.size() && words[tier].count == words.front().count) ++tier;
    const std::size_t step = std::max<std::size_t>(1, tier / kCandidates);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < tier && out.size() < kCandidates; i += step) out.push_back(words[i].word);
    return out;
}

// Spells `word` after the word `current` with the game's word logic: true
// when its first letter starts a new word, every further letter continues
// it and the last earns its bonus. `current` becomes the word spelled.
bool Spells(const CVocabulary& vocabulary, std::string& current, const std::string& word, int& bonus) {
    std::string c = current;
    int earned = 0;
    for (std::size_t j = 0; j < word.size(); ++j) {
        const CWordGame::SWordStep step = CWordGame::StepWord(vocabulary, c, c + word[j]);
        if (step.word != word.substr(0, j + 1)) return false;
        earned = step.bonus;
        c = step.word;
    }
    if (earned == 0) return false;
    current = c;
    bonus = earned;
    return true;
}

// The letters of `pairs` pairs in removal order: words from the candidates,
// starting at `first`, as long as they fit; 'E' for a rest no word fits.
std::string ChooseLetters(const CVocabulary& vocabulary, const std::vector<std::string>& candidates,
                          std::size_t pairs, std::size_t first, int& bonuses) {
    std::string letters, current;
    std::size_t next = first;
    bonuses = 0;
    while (letters.size() < pairs) {
        const std::size_t left = pairs - letters.size();
        bool found = false;
        for (std::size_t t = 0; t < candidates.size() && !found; ++t) {
            const std::string& w = candidates[(next + t) % candidates.size()];
            int bonus = 0;
            if (w.size() > left || !Spells(vocabulary, current, w, bonus)) continue;
            letters += w;
            ++bonuses;
            next = (next + t + 1) % candidates.size();
            found = true;
        }
        if (!found) letters.append(left, 'E');
    }
    return letters;
}

// Gives every pair of the plan its letter: the tiles a move names are found
// as the replay finds them, on the tiles still on the board.
void SetFaces(planner::SPlannedBoard& plan, const std::string& letters) {
    std::vector<std::size_t> left(plan.field.tiles.size());
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = i;
    auto take = [&](int x, int y, int face) {
        for (auto it = left.begin(); it != left.end(); ++it) {
            STileRecord& t = plan.field.tiles[*it];
            if (t.x == x && t.y == y) {
                t.face = face;
                left.erase(it);
                return;
            }
        }
    };
    for (std::size_t m = 0; m < plan.moves.size(); ++m) {
        const int face = letters[m] - 'A';
        take(plan.moves[m].x1, plan.moves[m].y1, face);
        take(plan.moves[m].x2, plan.moves[m].y2, face);
    }
}

bool MakeWordDemos(const mkdata::Context& ctx) {
    CVocabulary vocabulary;
    vocabulary.Load(ctx.out + "/" + CWordGame::kVocabularyPath);
    const std::vector<std::string> candidates = Candidates(vocabulary);
    if (candidates.empty()) {
        std::fprintf(stderr, "word demos: no vocabulary in %s\n", CWordGame::kVocabularyPath);
        return false;
    }
    // The planner reads the settings and layer pictures of the game folder.
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(ctx.out);
    CMahJongCfg cfg;
    cfg.Load();
    OClip pictures;
    pictures.Load("clp/ld.clp");
    cfg.m_layer_pictures = &pictures;
    const std::vector<std::string> layouts = ListLayoutFiles(ctx.out);
    bool ok = true;
    int number = 0;
    for (int place : kLayoutPlaces) {
        if (place >= static_cast<int>(layouts.size())) {
            std::fprintf(stderr, "word demos: no shipped layout %d\n", place);
            ok = false;
            break;
        }
        planner::SPlannedBoard plan;
        if (!planner::PlanLayout(layouts[place], cfg, NMahJong::TileWord, 100 + number, plan)) {
            std::fprintf(stderr, "word demos: no plan for %s\n", layouts[place].c_str());
            ok = false;
            break;
        }
        int bonuses = 0;
        const std::string letters =
            ChooseLetters(vocabulary, candidates, plan.moves.size(), 37u * number, bonuses);
        SetFaces(plan, letters);
        plan.field.score = 0;
        CTokenWriter w;
        plan.field.Write(w);
        w.WriteInt(NMahJong::CWordGameField::kReshuffles).WriteChar(' ');
        w.WriteString(NMahJong::CWordGameField::WordToken("")).WriteChar(' ');
        for (const NMahJong::SDemoMove& m : plan.moves) NMahJong::WriteDemoMove(w, m);
        char name[40];
        std::snprintf(name, sizeof name, "data/WordDemo/%s%03d.dm", NMahJong::kWordDemoFolder.prefix, number);
        if (bonuses == 0 || !ctx.Write(name, w.Text())) {
            std::fprintf(stderr, "word demos: cannot write %s\n", name);
            ok = false;
            break;
        }
        ++number;
    }
    cfg.m_layer_pictures = nullptr;
    TheGameCfg = nullptr;
    std::filesystem::current_path(old);
    return ok;
}

mkdata::MakerRegistration reg("word demos", 60, MakeWordDemos);

}  // namespace
