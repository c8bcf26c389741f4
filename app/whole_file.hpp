#pragma once
// WriteWholeFile: a file written in full or not at all. Every write and the close are checked
// (and a regular file is synced before it is closed, so a full disk is seen here rather than
// later); when one fails, what was written of a regular file is removed, so no truncated file
// is left behind looking like a good one. A device or a pipe (/dev/full, /dev/stdout) is written
// to as it is and never removed.
#include <filesystem>
#include <span>
#include <string>

namespace app {

// False, with the system's reason in `error` ("No space left on device"), when `bytes` could
// not all be written to `file`.
bool WriteWholeFile(const std::filesystem::path& file, std::span<const unsigned char> bytes,
                    std::string* error);

}  // namespace app
