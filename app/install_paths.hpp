#pragma once
// Where the game finds its files, so that it runs from wherever it was installed or built:
//
//   <prefix>/bin/hearthwick
//   <prefix>/share/hearthwick/content/          the game's content (build.json, scenes, ...)
//   <prefix>/share/hearthwick/fonts/DejaVuSans.ttf
//
// `cmake --install` makes that tree. The build tree has the same shape around its executable
// (build/<preset>/app/hearthwick, with build/<preset>/share/hearthwick/content a link to the
// source tree's content), so a build runs from anywhere too. A content/ folder beside the
// executable is also found. The font is looked for in the data folder, then through
// fontconfig. Plain functions; nothing is cached.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The running executable (from /proc/self/exe); empty when it cannot be told.
std::filesystem::path ExecutablePath();

// The places a content folder is looked for, in order, for the executable `exe`.
std::vector<std::filesystem::path> ContentCandidates(const std::filesystem::path& exe);

// The first candidate that is a folder with a build.json; otherwise nothing, and `error` says
// where it looked.
std::optional<std::filesystem::path> FindContentDir(const std::filesystem::path& exe,
                                                    std::string& error);

// The UI font: DejaVu Sans from the data folder of `exe`, else the TrueType font fontconfig
// gives for "DejaVu Sans"; otherwise nothing, and `error` says where it looked.
std::optional<std::filesystem::path> FindFont(const std::filesystem::path& exe, std::string& error);

}  // namespace app
