/*
 * Passes the command line, without the program name, to app::Main.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/game_app.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return app::Main(args, std::cout, std::cerr);
}
