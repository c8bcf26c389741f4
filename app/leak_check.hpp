#pragma once
// Leak checking in the sanitizer builds. LeakSanitizer looks for leaks in the whole process when
// it exits. The graphics driver (Mesa's OpenGL, loaded with the window) leaves allocations behind
// when it is unloaded, which it would report at every exit from the window. So just before the
// window loads its libraries, the leaks made so far are checked once, and that ends leak checking
// for the process (LeakSanitizer's own rule: after a check on request, none runs at exit).
// Headless runs, content checks and the tests that open no window keep the full check at exit.
namespace app {

// With LeakSanitizer: checks for leaks now (a leak ends the process with the sanitizer's report)
// and leaves none to check at exit. Without it, nothing. Later calls do nothing.
void CheckLeaksBeforeGraphicsDriver();

}  // namespace app
