/*
 * Turns file text into a JSON document in two passes: a scan that follows only strings and
 * brackets to bound the nesting, then the nlohmann parser. A failure in either pass yields a byte
 * offset, which LineAndColumn turns into the place stored in the ErrorList. Reading the bytes is a
 * separate step that hands its reason back as a string, leaving the caller to report it.
 */
#include "platform/content/json_file.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/content/content_path.hpp"

namespace engine::content {

namespace fs = std::filesystem;

bool ReadTextFile(const fs::path& file, size_t maxBytes, std::string& text, std::string& error,
                  FileStamp* stamp) {
    return ReadRegularFile(file, maxBytes, text, error, stamp);
}

// Columns count bytes, so a multi-byte UTF-8 character advances the column by more than one. An
// offset past the end gives the position just after the last byte.
std::string LineAndColumn(std::string_view text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

bool ParseJson(std::string_view text, const std::string& file, int maxDepth, ErrorList& errors,
               nlohmann::json& out) {
    // The parser itself copes with any depth, but everything that walks, copies or prints a
    // document recurses: refuse deep nesting up front.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skipping the byte after a backslash keeps an escaped quote from ending the string,
            // which would make brackets in later text count wrongly.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, the third bracket of [[[ is refused.
            if (++depth > maxDepth) {
                errors.Add({file, LineAndColumn(text, i), "", "", "",
                            fmt::format("nesting deeper than {} levels", maxDepth)});
                return false;
            }
        } else if (c == ']' || c == '}') {
            // Bracket kinds are not matched here; the parser rejects a mismatch.
            --depth;
        }
    }
    try {
        out = nlohmann::json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // what(): "[json.exception.parse_error.101] parse error at line 1, column 5: syntax ..."
        std::string message = e.what();
        const auto colon = message.find(": ");
        const auto at = message.find("parse error");
        if (at != std::string::npos && colon != std::string::npos && colon > at)
            message = message.substr(colon + 2);
        // The parser counts bytes from 1, with 0 for no position: byte 5 becomes offset 4, which
        // is column 5 on the first line.
        const size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        errors.Add({file, LineAndColumn(text, offset), "", "", "", "malformed JSON: " + message});
        return false;
    } catch (const nlohmann::json::exception& e) {
        errors.Add({file, "", "", "", "", std::string("malformed JSON: ") + e.what()});
        return false;
    }
}

const char* JsonTypeName(const nlohmann::json& j) {
    using json = nlohmann::json;
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "an array";
        case json::value_t::string:
            return "a string";
        case json::value_t::boolean:
            return "a bool";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "an integer";
        case json::value_t::number_float:
            return "a number";
        default:
            return "an unknown value";
    }
}

}  // namespace engine::content
