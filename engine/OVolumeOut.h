// One volume line of the program's audio output: the effects (wave output),
// the music (synthesizer) or the speakers, which govern both. The line is the
// process's own mixer line of the platform backend; volumes are 0..65535.
#pragma once

#include <cstdint>

class OVolumeOut {
public:
    enum Kind { WaveOut = 0, Synthesizer = 1, Speakers = 2 };
    // Called with the new volume and the user value whenever the line's volume
    // is set through any OVolumeOut of the same kind.
    using Callback = void (*)(int volume, intptr_t user);

    explicit OVolumeOut(int kind);
    virtual ~OVolumeOut();
    OVolumeOut(const OVolumeOut&) = delete;
    OVolumeOut& operator=(const OVolumeOut&) = delete;

    virtual bool HasVolume();
    virtual void Enable();
    virtual void Disable();
    virtual int GetSteps();
    virtual int GetMin();
    virtual int GetMax();
    // The line's present volume; -1 without control or when the line refuses.
    virtual int GetVolume();
    // Values outside GetMin()..GetMax() are ignored.
    virtual void SetVolume(int volume);
    virtual void SetCallback(Callback callback, intptr_t user);

private:
    bool Open();
    bool FindVolumeControl();
    void EnableLine(bool on);
    void Close();

    int kind_;
    bool open_ = false;
    bool lineFound_ = false;
    bool hasControl_ = false;
    int minimum_ = -1;
    int maximum_ = -1;
    int steps_ = -1;
    Callback callback_ = nullptr;
    intptr_t user_ = 0;
};
