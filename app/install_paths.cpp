/*
 * Locates the content folder and the UI font by building paths from the executable's path and
 * testing them for regular files. An empty executable path, which ExecutablePath returns on
 * failure, rules out the places derived from it. The first hit wins, and `error` is written only
 * when a search finds nothing. Fontconfig loads its configuration only after the shipped font was
 * not found.
 */
#include "app/install_paths.hpp"

#include <system_error>

#include <fmt/format.h>
#include <fontconfig/fontconfig.h>

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFontFile = "DejaVuSans.ttf";
constexpr const char* kFontFamily = "DejaVu Sans";

// Goes up from the file to its folder and then to the prefix: /usr/bin/hearthwick gives
// /usr/share/hearthwick. An empty `exe` gives a relative path, so callers must test for that
// before using the result.
fs::path DataDir(const fs::path& exe) {
    return exe.parent_path().parent_path() / "share" / "hearthwick";
}

bool IsFile(const fs::path& p) {
    // With the error code overload a missing or unreadable path counts as no file instead of
    // throwing.
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::string Joined(const std::vector<fs::path>& places) {
    std::string out;
    for (const fs::path& p : places)
        out += (out.empty() ? "" : ", ") + p.lexically_normal().string();
    return out;
}

// The file of the TrueType font that fontconfig matches to `family`; empty when there is none.
fs::path FontconfigMatch(const char* family) {
    fs::path found;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (pattern) {
        // The format is a preference for the match, not a filter, so the result's format is
        // checked again below.
        FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* file = nullptr;
            FcChar8* format = nullptr;
            // Only a TrueType file can be read by the UI's font rasteriser.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                FcPatternGetString(match, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
                std::string(reinterpret_cast<const char*>(format)) == "TrueType")
                found = reinterpret_cast<const char*>(file);
            // `file` and `format` point into `match`, so the path must be copied into `found`
            // before this call.
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return found;
}

}  // namespace

fs::path ExecutablePath() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe;
}

std::vector<fs::path> ContentCandidates(const fs::path& exe) {
    if (exe.empty()) return {};
    return {DataDir(exe) / "content", exe.parent_path() / "content"};
}

std::optional<fs::path> FindContentDir(const fs::path& exe, std::string& error) {
    const std::vector<fs::path> places = ContentCandidates(exe);
    for (const fs::path& p : places)
        if (IsFile(p / "build.json")) return p.lexically_normal();
    // The list is empty only for an empty `exe`, which is what tells the two messages apart.
    error = places.empty()
                ? "the executable's own folder is unknown"
                : fmt::format("no content folder (with a build.json) in {}", Joined(places));
    return std::nullopt;
}

std::optional<fs::path> FindFont(const fs::path& exe, std::string& error) {
    const fs::path shipped = DataDir(exe) / "fonts" / kFontFile;
    if (!exe.empty() && IsFile(shipped)) return shipped.lexically_normal();
    const fs::path matched = FontconfigMatch(kFontFamily);
    if (!matched.empty() && IsFile(matched)) return matched;
    error = fmt::format(
        "no font: {} is not at {} and fontconfig has no TrueType font for '{}' "
        "(install fonts-dejavu-core)",
        kFontFile, shipped.lexically_normal().string(), kFontFamily);
    return std::nullopt;
}

}  // namespace app
