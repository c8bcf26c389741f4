// libFuzzer target for the build list (content/build.json): any input is read as a build list.
// It must never crash, hang or leak, and every name it accepts must be usable as a scene file
// name: non-empty, one path part, and listed once (ignoring case).
#include <cctype>
#include <cstdint>
#include <set>
#include <string>

#include "platform/content/content_error.hpp"
#include "platform/content/content_library.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::content::ErrorList errors;
    const auto names = engine::content::ParseBuildList(text, "<fuzz>", errors);
    std::set<std::string> seen;
    for (const std::string& name : names) {
        if (name.empty() || name == "." || name == ".." ||
            name.find_first_of("/\\") != std::string::npos)
            __builtin_trap();
        std::string lower = name;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!seen.insert(lower).second) __builtin_trap();
    }
    return 0;
}
