#pragma once
// AudioClip: the data of one sound asset: its name, its length in seconds and, optionally, the
// WAV file that holds its samples. Clips are shared, read-only asset data (Asset<AudioClip>),
// owned by the Assets service and by every field that names them. The silent backend only needs
// the length; the window's mixer reads the file.
//
// Registry entry (content/assets/*.json), kind "audioClip":
//   {"kind": "audioClip", "name": "Click", "length": 0.25, "file": "audio/click.wav"}
// "file" is relative to the content folder and must stay inside it (links followed); it must be
// a regular file with a WAV header, whether or not "length" is given. "length" may be left out
// when "file" is there: it is then read from the file's header.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct AudioClip {
    std::string name;
    float length = 0.0f;  // seconds
    std::string file;     // the WAV file, resolved inside the content folder; empty for none
};

// The format of a PCM WAV file, read from its header.
struct WavInfo {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    uint32_t dataBytes = 0;
    size_t dataOffset = 0;  // where the samples begin in the file
    float length = 0.0f;    // seconds
};

// Reads the header of a RIFF/WAVE file held in memory. On failure returns nothing and says why.
std::optional<WavInfo> ParseWavHeader(const uint8_t* data, size_t size, std::string& error);
std::optional<WavInfo> ReadWavInfo(const std::filesystem::path& file, std::string& error);

// The loader of the "audioClip" asset kind; reports each problem through `error`. A "file"
// resolves inside `contentDir` (an entry read without a content folder can name none).
std::shared_ptr<AudioClip> LoadAudioClip(const nlohmann::json& entry,
                                         const std::filesystem::path& contentDir,
                                         const std::function<void(std::string)>& error);

}  // namespace engine
