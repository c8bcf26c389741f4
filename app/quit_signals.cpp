#include "app/quit_signals.hpp"

#include <atomic>
#include <csignal>

namespace app {

namespace {

std::atomic<int> gSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler needs a lock-free flag");

extern "C" void OnQuitSignal(int signal) {
    if (gSignal.load() != 0) {
        // Asked twice: the way out is stuck somewhere, so the signal does what it would by default.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    gSignal.store(signal);
}

}  // namespace

void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // reads and writes under way go on; the loop sees the flag
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int QuitSignal() {
    return gSignal.load();
}

void ClearQuitSignal() {
    gSignal.store(0);
}

const char* QuitSignalName(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        default:
            return "a signal";
    }
}

}  // namespace app
