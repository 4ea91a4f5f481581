// Sound effects and music on SDL2_mixer.
#include "platform/sdl/SdlBackend.h"

namespace plat {

struct SdlBackend::Audio {};

void SdlBackend::ShutdownAudio() {
    delete audio_;
    audio_ = nullptr;
}

bool SdlBackend::SoundLoad(int, const uint8_t*, size_t) { return false; }
void SdlBackend::SoundUnload(int) {}
void SdlBackend::SoundPlay(int, bool) {}
bool SdlBackend::SoundPlaying(int) { return false; }
void SdlBackend::SoundSetVolume(int, int) {}
bool SdlBackend::MusicOpen(const std::string&) { return false; }
void SdlBackend::MusicPlay() {}
void SdlBackend::MusicPause() {}
void SdlBackend::MusicResume() {}
void SdlBackend::MusicClose() {}
MusicMode SdlBackend::MusicStatus() { return MusicMode::NotOpen; }
int SdlBackend::LineGetVolume(int) { return -1; }
void SdlBackend::LineSetVolume(int, int) {}

}  // namespace plat
