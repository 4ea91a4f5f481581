// The options file's name and key, the start and fallback values of the
// stored options, and the checks every value read from the file passes
// before it is used. A value that fails its check takes its default.
#pragma once

#include <string>
#include <string_view>

namespace NOptions {

inline constexpr const char* FileName = "mahjong.dat";

inline constexpr int DefaultSoundVolume = 32767;
inline constexpr int DefaultMusicVolume = 65535;
inline constexpr int DefaultGameSpeed = 2;
inline constexpr int DefaultChattyLevel = 2;
inline constexpr int SkinCount = 9;
inline constexpr const char* DefaultLayout = "/data/mj/001.mj";
// Names are kept as long as the game-over screen's name field.
inline constexpr size_t MaxPlayerName = 25;

// EGameKind values that a stored game kind may take: the editor is never
// stored as the running kind.
bool IsGameKind(int kind);
bool IsLevel(int level);
// EPlayingGame values of a stored running game: every game class but the
// editor (which is stored as the game that ran before it).
bool IsPlayingGame(int game);
// The game that ran before: an EPlayingGame value, or -1 for none.
bool IsLastGame(int game);
bool IsVolume(int v);
// A running score that the labels can show (0 .. CGameField::kMaxScore).
bool IsScore(int v);
// v when it lies within 0..65535, else def.
int Volume(int v, int def);
// index when it selects one of count entries, else 0.
int ListIndex(int index, size_t count);
// A layout path relative to the working directory: "/data/mj/" or
// "/data/custom/" followed by a plain file name ending in ".mj".
bool IsLayoutPath(std::string_view relative);
std::string Cut(std::string text, size_t max);

}  // namespace NOptions
