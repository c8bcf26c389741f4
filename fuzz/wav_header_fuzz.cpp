// Fuzzes the WAV header reader, which reads sound files named by content. The reader is given
// the first 64 KiB of a file, as the loader reads it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/audio/audio_clip.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Only the head of a file is read, so the data chunk may run past `size`; what must hold is
    // that the reader stays inside the bytes it was given and never crashes or hangs.
    std::string error;
    if (auto info = engine::ParseWavHeader(data, size, error)) {
        if (info->dataOffset > size || !(info->length >= 0.0f)) __builtin_trap();
    }
    return 0;
}
