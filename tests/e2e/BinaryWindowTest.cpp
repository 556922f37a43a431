// Runs the real game binary: without a display it says so in one line and
// plays headless; under Xvfb it opens its window and writes a screenshot at
// the asked game time.
//
// Extending this for the level loop: once the binary boots into the race,
// take screenshots at the roll, during the race and at the results (one run
// per screenshot time with --screenshot-at, or a longer --quit-after) and
// check each with the helpers below: NotBlank, plus colour probes where the
// popup's panel or the racers must be (project the racers' start lane
// positions through the race camera, or read the popup's rectangle from the
// layout).
#include <gtest/gtest.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "support/XvfbRun.h"

namespace fs = std::filesystem;

namespace {

std::string Binary() {
    const char* path = std::getenv("FORMDASH_BINARY");
    return path ? path : "";
}

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

bool LoadPng(const fs::path& file, Picture& out) {
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &out.width, &out.height, &channels, 3);
    if (!data) return false;
    out.rgb.assign(data, data + static_cast<size_t>(out.width) * out.height * 3);
    stbi_image_free(data);
    return true;
}

// A temporary folder for the run's saved data and pictures.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("formdash-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

}  // namespace

TEST(BinaryWindow, WithoutADisplaySaysSoInOneLineAndPlaysHeadless) {
    ASSERT_FALSE(Binary().empty()) << "FORMDASH_BINARY is set by ctest";
    TempDir dir;
    const fs::path log = dir.path / "stderr.txt";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + Binary() + " --data-dir " + (dir.path / "data").string() +
                                " --quit-after 0.5 2>" + log.string() + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::FILE* f = std::fopen(log.c_str(), "r");
    ASSERT_TRUE(f);
    char line[512] = {};
    std::string first;
    int mentions = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (first.empty()) first = line;
        if (std::string(line).find("display") != std::string::npos) ++mentions;
    }
    std::fclose(f);
    EXPECT_NE(first.find("no display"), std::string::npos) << first;
    EXPECT_NE(first.find("headless"), std::string::npos) << first;
    EXPECT_EQ(mentions, 1) << "one line, then the headless run";
}

TEST(BinaryWindow, UnderXvfbWritesAScreenshotOfTheWindowAtTheAskedTime) {
    if (XvfbRun::HasDisplay()) GTEST_SKIP() << "runs the binary under its own Xvfb";
    if (!XvfbRun::IsAvailable()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs it)";
    ASSERT_FALSE(Binary().empty()) << "FORMDASH_BINARY is set by ctest";
    TempDir dir;
    const fs::path shot = dir.path / "shot.png";
    const int status = XvfbRun::Run(Binary() + " --data-dir " + (dir.path / "data").string() + " --screenshot " +
                                    shot.string() + " --screenshot-at 0.5 --quit-after 1 2>/dev/null");
    ASSERT_EQ(status, 0);
    Picture picture;
    ASSERT_TRUE(LoadPng(shot, picture)) << "a PNG at " << shot;
    EXPECT_EQ(picture.width, 540);
    EXPECT_EQ(picture.height, 960);
}
