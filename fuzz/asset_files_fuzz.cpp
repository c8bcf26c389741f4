// libFuzzer target for asset registry files (content/assets/*.json): any input is read as a
// registry into a fresh World, with every asset kind of the engine and the game registered. It
// must never crash, hang or leak. Files that entries name resolve in a scratch content folder
// that holds a valid WAV file, a FIFO, a folder, a link that leads out of the folder and a file
// outside it, so that sound files are opened for real and the refusals are reached too.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/asset_registry.hpp"
#include "platform/core/world.hpp"

namespace {

namespace fs = std::filesystem;

fs::path gScratch;  // holds content/ and a file beside it
fs::path gContent;

// 16 frames of 16-bit mono at 8000 Hz.
std::string Wav() {
    auto le = [](uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i)
            s.push_back(static_cast<char>(v >> (8 * i)));
        return s;
    };
    const std::string samples(32, '\0');
    const std::string body = "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) +
                             le(16000, 4) + le(2, 2) + le(16, 2) + "data" +
                             le(static_cast<uint32_t>(samples.size()), 4) + samples;
    return "RIFF" + le(static_cast<uint32_t>(body.size()), 4) + body;
}

void Setup() {
    gScratch = fs::temp_directory_path() / ("hearthwick-fuzz-assets-" + std::to_string(::getpid()));
    gContent = gScratch / "content";
    fs::create_directories(gContent / "audio" / "folder.wav");
    fs::create_directories(gContent / "textures");
    std::ofstream(gContent / "audio" / "beep.wav", std::ios::binary) << Wav();
    std::ofstream(gContent / "audio" / "junk.wav", std::ios::binary) << "RIFF....WAVEjunk";
    std::ofstream(gScratch / "outside.wav", std::ios::binary) << Wav();
    ::mkfifo((gContent / "audio" / "pipe.wav").c_str(), 0600);
    std::error_code ec;
    fs::create_symlink(gScratch / "outside.wav", gContent / "audio" / "away.wav", ec);
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(gScratch, ignored);
    });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::WorldOptions options;
    options.logToStderr = false;
    engine::World world(options);
    world.GetLog().SetEnabled(false);
    engine::content::LoadAssetText(world, text, "<fuzz>", gContent);
    return 0;
}
