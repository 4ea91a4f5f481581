// Signals that end the program from outside: a hang-up (the terminal or the
// session went away) and a terminate request become a close request of the
// window, so that the options are saved and everything ends in order.
#include <csignal>

#include "platform/Platform.h"

namespace plat {

namespace {

volatile std::sig_atomic_t g_terminationRequested = 0;

extern "C" void NoteTermination(int) { g_terminationRequested = 1; }

}  // namespace

void InstallTerminationSignals() {
    IgnoreFileSizeSignal();
    struct sigaction sa {};
    sa.sa_handler = NoteTermination;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGHUP, SIGTERM, SIGINT}) sigaction(sig, &sa, nullptr);
}

void EndOnTerminationSignals() {
    for (int sig : {SIGHUP, SIGTERM, SIGINT}) std::signal(sig, SIG_DFL);
    if (g_terminationRequested) std::raise(SIGTERM);
}

bool TakeTerminationRequest() {
    if (!g_terminationRequested) return false;
    g_terminationRequested = 0;
    return true;
}

}  // namespace plat
