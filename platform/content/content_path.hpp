#pragma once
// Content paths: the files that content names (includes, sound files, scene files) are resolved
// inside a folder, and only regular files are opened.
//
// A path written in content is relative; it is joined to the folder it is relative to and then
// resolved with every symbolic link followed. The resolved file must lie inside the resolved
// root folder, so neither "../" nor a link that points elsewhere leads out of the content. A
// file is opened without blocking and checked to be a regular file on the open descriptor, so a
// FIFO, a device or a folder is refused at once instead of hanging or streaming forever.
// Plain functions; nothing is kept between calls.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/content_error.hpp"

namespace engine::content {

// Resolves `written` (as written in content) against `base`, a folder inside `root`. Returns
// the resolved path, or nothing with the reason in `error`: an empty or absolute path, a path
// that leaves `root`, or a file that does not exist.
std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& root,
                                                   const std::filesystem::path& base,
                                                   std::string_view written, std::string& error);

// True when `file`, with its links followed, lies inside `root` (also resolved).
bool LiesInside(const std::filesystem::path& root, const std::filesystem::path& file);

// Whether a file or folder is hidden (its name starts with a dot: an editor's lock or swap file
// such as ".#art.json"). Hidden files are no content: never read, never an error.
bool IsHidden(const std::filesystem::path& file);

// The *.json files of `dir` (not of its subfolders), sorted by name, hidden ones left out. A
// missing folder has none. An entry that is not a regular file, or a link that leads out of
// `dir`, is left out with an error.
std::vector<std::filesystem::path> JsonFilesIn(const std::filesystem::path& dir, ErrorList& errors);

// What a file was when it was read: its size and modification time (to the nanosecond). A file
// whose stamp differs has changed since.
struct FileStamp {
    uintmax_t size = 0;
    int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of `file` now, links followed; nothing when it is not there or not a regular file.
std::optional<FileStamp> StampOf(const std::filesystem::path& file);

// Reads a whole regular file of at most `maxBytes`; false with the reason in `error` otherwise.
// `stamp`, when given, receives the stamp of what was read (taken from the open file).
bool ReadRegularFile(const std::filesystem::path& file, size_t maxBytes, std::string& text,
                     std::string& error, FileStamp* stamp = nullptr);

// Reads at most the first `maxBytes` of a regular file (of any size).
bool ReadRegularFileHead(const std::filesystem::path& file, size_t maxBytes, std::string& text,
                         std::string& error);

}  // namespace engine::content
