#include <iostream>
#include <string>
#include <vector>

#include "app/game_app.hpp"

// In sanitizer builds: Mesa's GL driver leaves small allocations behind when it unloads, which
// the leak checker would report at every exit from the window; the other checks stay on.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return app::Main(args, std::cout, std::cerr);
}
