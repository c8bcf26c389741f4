/*
 * Turns a registry entry into an AudioClip and reads the WAV header when the entry names a file.
 * LoadAudioClip checks the keys first, then resolves the path; ReadWavInfo passes the head of the
 * file to ParseWavHeader, which walks the chunks until it reaches the data. A failure gives an
 * empty result, with its reason in an error string or sent to the callback.
 */
#include "platform/audio/audio_clip.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/content/content_path.hpp"
#include "platform/core/assets.hpp"

namespace engine {

namespace {

// Putting the number together byte by byte works for any host byte order and alignment. The caller
// must have checked that four bytes are there. Bytes 44 AC 00 00 give 44100.
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

constexpr size_t kMaxHeaderBytes = 1 << 16;  // chunks before "data" are small

// The initializer runs at static initialization and adds the loader to the asset kinds. The first
// form has no content folder and passes an empty one, so there an entry that names a file is
// refused.
[[maybe_unused]] const bool kRegistered = [] {
    AssetKinds::Instance().Add(
        {"audioClip", typeid(AudioClip),
         [](const nlohmann::json& entry, const std::function<void(std::string)>& error)
             -> std::shared_ptr<void> { return LoadAudioClip(entry, {}, error); },
         [](const nlohmann::json& entry, const std::filesystem::path& contentDir,
            const std::function<void(std::string)>& error) -> std::shared_ptr<void> {
             return LoadAudioClip(entry, contentDir, error);
         }});
    return true;
}();

}  // namespace

std::optional<WavInfo> ParseWavHeader(const uint8_t* data, size_t size, std::string& error) {
    // The size test comes first because the two tags are read at offsets 0 and 8.
    if (size < 12 || std::string_view(reinterpret_cast<const char*>(data), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<const char*>(data + 8), 4) != "WAVE") {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    WavInfo info;
    bool haveFormat = false;
    size_t at = 12;
    // Each chunk starts with a 4-byte id and a 4-byte size, and the condition makes sure both can
    // be read. Unknown chunks are skipped.
    while (at + 8 <= size) {
        const std::string_view id(reinterpret_cast<const char*>(data + at), 4);
        const uint32_t bytes = Le32(data + at + 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            // Both the declared size and the bytes really held must cover the 16 bytes read below;
            // a longer chunk is accepted.
            if (bytes < 16 || body + 16 > size) {
                error = "the format chunk is too short";
                return std::nullopt;
            }
            const uint16_t format = Le16(data + body);
            info.channels = Le16(data + body + 2);
            info.sampleRate = static_cast<int>(Le32(data + body + 4));
            info.bitsPerSample = Le16(data + body + 14);
            // 1 is PCM, 3 is float and 0xFFFE is the extensible form.
            if (format != 1 && format != 3 && format != 0xFFFE) {
                error = fmt::format("unsupported sample format {} (PCM or float only)", format);
                return std::nullopt;
            }
            // These values become divisors for the length below, so none may be 0.
            if (info.channels <= 0 || info.sampleRate <= 0 || info.bitsPerSample <= 0 ||
                info.bitsPerSample % 8 != 0) {
                error = "the format chunk has no channels, rate or sample size";
                return std::nullopt;
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                error = "the data chunk comes before the format chunk";
                return std::nullopt;
            }
            // This is the declared size and is not compared with `size`, since the caller may hold
            // only the head of the file.
            info.dataBytes = bytes;
            info.dataOffset = body;
            // With 2 channels of 16 bits a frame is 4 bytes, so 176400 bytes at 44100 Hz last 1
            // second.
            const double frameBytes = double(info.channels) * (info.bitsPerSample / 8);
            info.length = static_cast<float>(bytes / frameBytes / info.sampleRate);
            return info;
        }
        // A 5-byte chunk whose body starts at 44 is followed by the next one at 50.
        const size_t next = body + size_t(bytes) + (bytes & 1);  // chunks are padded to even sizes
        // Stops the walk if the sum wrapped around, which would otherwise send it backwards.
        if (next <= at) break;
        at = next;
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return std::nullopt;
}

std::optional<WavInfo> ReadWavInfo(const std::filesystem::path& file, std::string& error) {
    std::string head;
    // Only the head is asked for, so the data chunk must begin within the first 65536 bytes to be
    // found.
    if (!content::ReadRegularFileHead(file, kMaxHeaderBytes, head, error)) return std::nullopt;
    return ParseWavHeader(reinterpret_cast<const uint8_t*>(head.data()), head.size(), error);
}

std::shared_ptr<AudioClip> LoadAudioClip(const nlohmann::json& entry,
                                         const std::filesystem::path& contentDir,
                                         const std::function<void(std::string)>& error) {
    if (!entry.is_object()) {
        error("expected an object");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    bool ok = true;
    bool haveLength = false;
    // Goes through all the keys before giving up, so one run reports every bad key.
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        if (key == "kind") continue;
        if (key == "name") {
            if (v.is_string()) clip->name = v.get<std::string>();
        } else if (key == "length") {
            if (!v.is_number() || v.get<double>() < 0) {
                error("'length' must be a number of seconds, 0 or more");
                ok = false;
            } else {
                clip->length = v.get<float>();
                haveLength = true;
            }
        } else if (key == "file") {
            if (!v.is_string()) {
                error("'file' must be a string (a WAV file)");
                ok = false;
            } else {
                clip->file = v.get<std::string>();
            }
        } else {
            error(fmt::format("unknown key '{}' (an audio clip has length and file)", key));
            ok = false;
        }
    }
    if (!ok) return nullptr;
    if (clip->file.empty()) {
        // A length of 0 is allowed, so haveLength, not the value, tells whether one was given.
        if (haveLength) return clip;
        error("needs a 'length' in seconds or a WAV 'file' to read it from");
        return nullptr;
    }
    // The file is checked whether or not it gives the length: the mixer plays it later.
    const std::string written = clip->file;
    if (contentDir.empty()) {
        error(
            fmt::format("the file '{}' cannot be found: this registry was read without its "
                        "content folder",
                        written));
        return nullptr;
    }
    std::string why;
    const auto resolved = content::ResolveInside(contentDir, contentDir, written, why);
    std::optional<WavInfo> info;
    // `why` is shared by both steps, so the message below gives the reason of the one that failed.
    if (resolved) info = ReadWavInfo(*resolved, why);
    if (!info) {
        error(fmt::format("the file '{}': {}", written, why));
        return nullptr;
    }
    // The resolved path replaces the written one, so a reader of the clip does not need the
    // content folder.
    clip->file = resolved->generic_string();
    // A length written in the entry wins over the one from the header.
    if (!haveLength) clip->length = info->length;
    return ok ? clip : nullptr;
}

}  // namespace engine
