#pragma once
// Reading content files: a file of bounded size (never a device or a folder), parsed as JSON with
// a bound on nesting, so that no input can exhaust the stack or the memory of the loader.
// Problems go to an ErrorList with the file and the line and column. Plain functions.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/content/content_error.hpp"
#include "platform/content/content_path.hpp"

namespace engine::content {

// Reads a regular file of at most `maxBytes`; on failure returns false and says why in `error`.
// `stamp`, when given, receives the size and modification time of what was read.
bool ReadTextFile(const std::filesystem::path& file, size_t maxBytes, std::string& text,
                  std::string& error, FileStamp* stamp = nullptr);

// Parses `text`; nesting of arrays and objects deeper than `maxDepth` is refused before parsing.
// On failure adds an error for `file` with its line and column and returns false.
bool ParseJson(std::string_view text, const std::string& file, int maxDepth, ErrorList& errors,
               nlohmann::json& out);

// What a JSON value is, for messages: "null", "an object", "an array", "a string", "a bool",
// "an integer" or "a number".
const char* JsonTypeName(const nlohmann::json& j);

// "line 3, column 7" for a byte offset of `text`.
std::string LineAndColumn(std::string_view text, size_t offset);

}  // namespace engine::content
