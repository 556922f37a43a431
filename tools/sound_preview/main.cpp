// Renders sound recipes to WAV files so they can be heard while authoring:
//   sound_preview --out /tmp/sounds            every recipe
//   sound_preview --out /tmp/sounds win spin   just these
// Prints each clip's length, peak and RMS level; exits 1 if a recipe is broken.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClips.h"
#include "engine/core/Log.h"

namespace {

// Returns false if the file can't be opened or a write has failed. The two helpers below emit the
// lowest byte first, the order WAV needs, whatever the host's own byte order.
bool WriteWav(const Engine::AudioClip& clip, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    const auto u32 = [&](uint32_t v) {
        const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        out.write(b, 4);
    };
    const auto u16 = [&](uint16_t v) {
        const char b[2] = {char(v), char(v >> 8)};
        out.write(b, 2);
    };
    const auto channels = static_cast<uint16_t>(clip.channels());
    const auto rate = static_cast<uint32_t>(clip.frequency());
    const auto bytes = static_cast<uint32_t>(clip.pcm().size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8 leading bytes, so the 44-byte header counts as 36: 1000
    // samples take 2000 bytes and give 2036 here.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(channels);
    u32(rate);
    // Bytes per second, then bytes per frame across the channels: 44100 Hz stereo gives 176400 and
    // 4.
    u32(rate * channels * 2);
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (int16_t s : clip.pcm()) u16(static_cast<uint16_t>(s));
    // A failed write leaves the stream in a failed state, so one check covers them all.
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Renders Form Dash sound recipes (content/sounds) to WAV files."};
    std::filesystem::path outDir = ".";
    std::vector<std::string> names;
    cli.add_option("--out", outDir, "Folder for the WAV files");
    cli.add_option("names", names, "Recipes to render (default: all)");
    CLI11_PARSE(cli, argc, argv);

    if (names.empty()) names = Engine::AudioClips::Names();
    // With the error code this doesn't throw; if the folder is missing, WriteWav fails for each
    // clip and is counted there.
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    int failures = 0;
    for (const std::string& name : names) {
        Engine::AudioClipPtr clip = Engine::AudioClips::Get(name);  // logs what is wrong
        if (!clip) {
            ++failures;
            continue;
        }
        float peak = 0.0f;
        double sum = 0.0;
        for (size_t i = 0; i < clip->pcm().size(); ++i) {
            const float s = clip->sample(i);
            peak = std::max(peak, std::abs(s));
            sum += double(s) * s;
        }
        // An empty clip would divide zero by zero. Samples 0.5 and -0.5 sum to 0.5 squared, giving
        // an RMS of 0.5.
        const double rms = clip->pcm().empty() ? 0.0 : std::sqrt(sum / clip->pcm().size());
        const auto file = outDir / (name + ".wav");
        if (!WriteWav(*clip, file)) {
            Engine::Log::Error("cannot write " + file.string());
            ++failures;
            continue;
        }
        std::printf("%-20s %6.2f s  peak %.2f  rms %.3f  %s\n", name.c_str(), clip->length(), peak, rms,
                    file.string().c_str());
    }
    // Unwritable files count too. The count itself isn't returned, since exit statuses may keep
    // only 8 bits and 256 would read as success.
    return failures ? 1 : 0;
}
