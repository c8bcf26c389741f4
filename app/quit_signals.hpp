#pragma once
// Quit signals: SIGTERM and SIGINT (a desktop's log-out, `kill`, Ctrl+C in the terminal) ask the
// running game to quit. The handler only notes the signal, which is all a handler may safely
// do; the frame loops read it after every frame, whatever the scene is doing (the splash
// screen's timed bar, a load), and end the run the usual way, so the World's end saves the
// preferences. A second signal while the game is still on its way out ends the process at once,
// as if no handler were there.
//
// Lifecycle: installed once per process by the run, before the window library starts (SDL is
// told to leave the two signals alone); the noted signal stays until ClearQuitSignal().
namespace app {

void InstallQuitSignals();
// The signal that asked the game to quit (SIGTERM or SIGINT), or 0 when none came.
int QuitSignal();
// Forgets a noted signal (a test that raised one).
void ClearQuitSignal();
// "SIGTERM", "SIGINT", else "a signal".
const char* QuitSignalName(int signal);

}  // namespace app
