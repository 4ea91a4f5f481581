// Plays sound effect 1 and a few seconds of a tune through the SDL backend
// with SDL's disk audio driver, then checks that the written samples hold
// sound: the effect at the start, the music after the effect has died away.
// Then, on the dummy driver: the device closes once nothing has played for a
// few seconds, and the next sound opens it again.
// Usage: audio_e2e <output file>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/OMusic.h"
#include "engine/OSound.h"
#include "platform/sdl/SdlBackend.h"

namespace {

constexpr int kRate = 44100;  // the rate and channels the backend opens with
constexpr int kChannels = 2;

double Rms(const std::vector<int16_t>& s, double from, double to) {
    size_t a = static_cast<size_t>(from * kRate) * kChannels;
    size_t b = std::min(s.size(), static_cast<size_t>(to * kRate) * kChannels);
    if (b <= a) return 0;
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(b - a));
}

int Fail(const char* what) {
    std::fprintf(stderr, "audio_e2e: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Fail("usage: audio_e2e <output file>");
    const std::string out = argv[1];
    std::remove(out.c_str());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    const std::string game = TAMAREL_GAME_DIR;

    {
        plat::SdlBackend backend;
        plat::SetBackend(&backend);
        OSound sound;
        OMusic music;
        if (!sound.SetMode(nullptr, 1)) return Fail("no sound mode 1");
        if (!sound.Load(1, (game + "/wav/i1.wav").c_str())) return Fail("cannot load wav/i1.wav");
        sound.SetVolume(65535);
        music.Start();
        if (!music.AddTrack(0, (game + "/music/garden.mid").c_str())) return Fail("cannot add the tune");
        music.SetVolume(65535);

        sound.Play(1, true);
        music.Play(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(3500));
        bool playing = backend.MusicStatus() == plat::MusicMode::Playing;
        if (!music.Shutdown()) return Fail("the music thread did not end");
        sound.Shutdown();
        plat::SetBackend(nullptr);
        if (!playing) return Fail("the tune was not playing");
    }  // the backend closes the device, which flushes the file

    std::ifstream f(out, std::ios::binary);
    std::vector<int16_t> s;
    int16_t v;
    while (f.read(reinterpret_cast<char*>(&v), sizeof v)) s.push_back(v);
    double seconds = static_cast<double>(s.size()) / kChannels / kRate;
    double effect = Rms(s, 0.0, 0.5);
    double tune = Rms(s, 1.5, std::min(seconds, 3.5));
    std::printf("audio_e2e: %.2f s written, effect rms %.0f, tune rms %.0f\n", seconds, effect, tune);
    if (seconds < 2.5) return Fail("too little audio written");
    if (effect < 100) return Fail("the effect is silent");
    if (tune < 50) return Fail("the tune is silent");

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        plat::SdlBackend backend;
        std::ifstream w(game + "/wav/i1.wav", std::ios::binary);
        std::vector<uint8_t> wav((std::istreambuf_iterator<char>(w)), std::istreambuf_iterator<char>());
        if (!backend.SoundLoad(1, wav.data(), wav.size())) return Fail("cannot load the effect on the dummy driver");
        backend.SoundPlay(1, true);
        if (!backend.AudioOpen()) return Fail("the device is not open while a sound plays");
        const auto start = std::chrono::steady_clock::now();
        while (backend.AudioOpen() && std::chrono::steady_clock::now() - start < std::chrono::seconds(8))
            backend.WaitEvent(100);
        if (backend.AudioOpen()) return Fail("the device stayed open in silence");
        const double closed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (closed < 2.5) return Fail("the device closed too soon");
        backend.SoundPlay(1, true);
        if (!backend.AudioOpen() || !backend.SoundPlaying(1)) return Fail("the next sound did not open the device");
        std::printf("audio_e2e: the device closed %.1f s after the effect began\n", closed);
    }
    std::printf("2 passed, 0 failed\n");
    return 0;
}
