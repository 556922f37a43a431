// Runs the real game binary: without a display it says so in one line and
// plays headless; under Xvfb it opens its window, writes screenshots at the
// asked game times, and the autopilot plays level 1 through the roll, the
// race and the results while the pictures show what a player sees there.
//
// Set FORMDASH_TEST_SHOTS to a folder to keep the level's pictures.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <glm/glm.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <vector>

#include "support/TempDir.h"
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

    glm::vec3 At(int x, int y) const {
        const unsigned char* p = &rgb[3 * (static_cast<size_t>(y) * width + x)];
        return {p[0], p[1], p[2]};
    }
};

bool LoadPng(const fs::path& file, Picture& out) {
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &out.width, &out.height, &channels, 3);
    if (!data) return false;
    out.rgb.assign(data, data + static_cast<size_t>(out.width) * out.height * 3);
    stbi_image_free(data);
    return true;
}

// A box of pixels, top row first.
struct Box {
    int x0, y0, x1, y1;
};

// The share of the box's pixels (0..1) that pass the test.
double Share(const Picture& picture, Box box, const std::function<bool(glm::vec3)>& test) {
    int hits = 0, all = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x, ++all) hits += test(picture.At(x, y));
    return all ? static_cast<double>(hits) / all : 0.0;
}

// A lit or shaded pixel of this colour: the same proportions of red, green
// and blue, at any brightness above the dark.
std::function<bool(glm::vec3)> Shade(glm::vec3 rgb, float tolerance = 0.12f) {
    const glm::vec3 tone = rgb / std::max(rgb.r, std::max(rgb.g, rgb.b));
    return [tone, tolerance](glm::vec3 c) {
        const float top = std::max(c.r, std::max(c.g, c.b));
        return top > 40.0f && glm::distance(c / top, tone) < tolerance;
    };
}

// A picture with something drawn on it: many colours, none covering
// nearly all of it.
bool NotBlank(const Picture& picture) {
    std::vector<int> counts(4096, 0);
    for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
        ++counts[(picture.rgb[i] >> 4) << 8 | (picture.rgb[i + 1] >> 4) << 4 | picture.rgb[i + 2] >> 4];
    int colours = 0, largest = 0;
    for (int n : counts) {
        colours += n > 0;
        largest = std::max(largest, n);
    }
    return colours >= 40 && largest < 0.9 * picture.width * picture.height;
}

}  // namespace

TEST(BinaryWindow, WithoutADisplaySaysSoInOneLineAndPlaysHeadless) {
    ASSERT_FALSE(Binary().empty()) << "FORMDASH_BINARY is set by ctest";
    TempDir dir;
    const fs::path log = dir / "stderr.txt";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + Binary() + " --data-dir " +
                                (dir.path / "data").string() + " --quit-after 0.5 2>" + log.string() +
                                " >/dev/null";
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
    const int status =
        XvfbRun::Run(Binary() + " --data-dir " + (dir.path / "data").string() + " --screenshot " +
                     shot.string() + " --screenshot-at 0.5 --quit-after 1 2>/dev/null");
    ASSERT_EQ(status, 0);
    Picture picture;
    ASSERT_TRUE(LoadPng(shot, picture)) << "a PNG at " << shot;
    EXPECT_EQ(picture.width, 540);
    EXPECT_EQ(picture.height, 960);
}

TEST(BinaryWindow, AutopilotPlaysLevelOneThroughTheRollTheRaceAndTheResults) {
    if (XvfbRun::HasDisplay()) GTEST_SKIP() << "runs the binary under its own Xvfb";
    if (!XvfbRun::IsAvailable()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs it)";
    ASSERT_FALSE(Binary().empty()) << "FORMDASH_BINARY is set by ctest";
    // A fresh player: the consent card, the boot, level 1's roll (two forms),
    // its race and its results. On the stepped clock a loaded machine shows
    // the same moments, and the times sit well inside each phase of the
    // seeded run: the roll is up from about 3.3 s to 4.3 s, the race runs
    // from about 5.5 s to 22.5 s, the results come at 23 s and show the
    // unlock progress complete from about 27 s to 29 s.
    TempDir dir;
    const fs::path shot = dir / "level1.png";
    const int status = XvfbRun::Run(
        Binary() + " --data-dir " + (dir / "data").string() + " --seed 7 --autoplay --stepped-clock" +
        " --screenshot " + shot.string() + " --screenshot-at 3.75,8,28 --quit-after 28" + " --frame-stats " +
        (dir / "frames.txt").string() + " 2>" + (dir / "stderr.txt").string());
    ASSERT_EQ(status, 0);
    Picture roll, race, results;
    ASSERT_TRUE(LoadPng(dir / "level1-3.75s.png", roll));
    ASSERT_TRUE(LoadPng(dir / "level1-8s.png", race));
    ASSERT_TRUE(LoadPng(dir / "level1-28s.png", results));
    if (const char* keep = std::getenv("FORMDASH_TEST_SHOTS"))
        for (const char* name : {"level1-3.75s.png", "level1-8s.png", "level1-28s.png"})
            fs::copy_file(dir / name, fs::path(keep) / name, fs::copy_options::overwrite_existing);
    // The frame statistics: a line per frame with what the screen shows, the
    // first frame's time and the peak memory.
    {
        std::ifstream stats(dir / "frames.txt");
        int frames = 0;
        bool firstFrame = false, peak = false;
        std::string screenAt8, screenAt28;
        for (std::string line; std::getline(stats, line);) {
            firstFrame |= line.rfind("# first_frame_ms ", 0) == 0;
            peak |= line.rfind("# peak_rss_kb ", 0) == 0 && std::stol(line.substr(14)) > 0;
            if (line.empty() || line[0] == '#') continue;
            ++frames;
            std::istringstream fields(line);
            double number = 0.0, game = 0.0, tick = 0.0, draw = 0.0, present = 0.0;
            std::string screen;
            fields >> number >> game >> tick >> draw >> present >> screen;
            if (game <= 8.0) screenAt8 = screen;
            screenAt28 = screen;
        }
        EXPECT_GT(frames, 28 * 10) << "a line per frame";
        EXPECT_TRUE(firstFrame);
        EXPECT_TRUE(peak);
        EXPECT_EQ(screenAt8, "race");
        EXPECT_EQ(screenAt28, "results");
    }
    for (const Picture* picture : {&roll, &race, &results}) {
        ASSERT_EQ(picture->width, 540);
        ASSERT_EQ(picture->height, 960);
        EXPECT_TRUE(NotBlank(*picture));
    }

    // The roll: a reel in a gold frame for each of the two offered forms, the
    // third reel's place left empty, under the gold title.
    auto gold = [](glm::vec3 c) { return c.r > 150.0f && c.g > 0.75f * c.r && c.b < 0.6f * c.r; };
    EXPECT_GT(Share(roll, {35, 410, 185, 560}, gold), 0.05) << "first reel";
    EXPECT_GT(Share(roll, {195, 410, 345, 560}, gold), 0.05) << "second reel";
    EXPECT_LT(Share(roll, {355, 410, 505, 560}, gold), 0.01) << "no third reel on a two-form level";
    EXPECT_GT(Share(roll, {170, 330, 370, 370}, gold), 0.1) << "the title";

    // The race: the player in the middle of the screen under its green
    // pointer, a bot on either side; each racer is a horse or a fish.
    auto racer = [isHorse = Shade({0x9B, 0x6B, 0x3D}), isFish = Shade({0xFF, 0x7A, 0x2A}),
                  isFin = Shade({0xFF, 0xB0, 0x3A})](glm::vec3 c) {
        return isHorse(c) || isFish(c) || isFin(c);
    };
    EXPECT_GT(Share(race, {200, 450, 340, 650}, racer), 0.03) << "the player in the middle";
    EXPECT_GT(Share(race, {200, 450, 340, 650}, Shade({51, 217, 77})), 0.001) << "its pointer";
    // Above the form buttons, whose previews show the same forms.
    EXPECT_GT(Share(race, {0, 560, 180, 725}, racer), 0.03) << "a bot on the left";
    EXPECT_GT(Share(race, {360, 560, 540, 725}, racer), 0.03) << "a bot on the right";

    // The results: the cream panel over the middle of the screen, the title
    // banner in its colours across the top, and the monkey, unlocked by level
    // 1, drawn from its model in its colour.
    auto cream = [](glm::vec3 c) { return c.r > 120.0f && c.r >= c.g && c.g >= c.b && c.r - c.b > 20.0f; };
    EXPECT_GT(Share(results, {60, 300, 480, 820}, cream), 0.7) << "the panel";
    EXPECT_GT(Share(results, {50, 125, 110, 165}, Shade({255, 94, 91})), 0.5) << "banner: red";
    EXPECT_GT(Share(results, {240, 125, 300, 165}, Shade({76, 195, 90})), 0.3) << "banner: green";
    EXPECT_GT(Share(results, {335, 125, 395, 165}, Shade({95, 184, 232})), 0.3) << "banner: blue";
    EXPECT_GT(Share(results, {215, 330, 325, 440}, Shade({0x8A, 0x5A, 0x30}, 0.2f)), 0.12)
        << "the unlocked monkey";
}

// A player with 1000 coins at level 3 (two levels played headless first):
// the autopilot takes the zoo button, walks the keeper into the horse's
// enclosure, feeds it with the panel and its progress showing, and returns to
// the race, where the horse wears the level bought.
TEST(BinaryWindow, AutopilotVisitsTheZooFeedsAndReturnsToTheRace) {
    if (XvfbRun::HasDisplay()) GTEST_SKIP() << "runs the binary under its own Xvfb";
    if (!XvfbRun::IsAvailable()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs it)";
    ASSERT_FALSE(Binary().empty()) << "FORMDASH_BINARY is set by ctest";
    TempDir dir;
    const std::string data = " --data-dir " + (dir / "data").string() + " --seed 7";
    ASSERT_EQ(std::system((Binary() + " --headless --levels 2" + data + " >/dev/null 2>&1").c_str()), 0);
    const fs::path shot = dir / "zoo.png";
    const int status =
        XvfbRun::Run(Binary() + data + " --autoplay --stepped-clock --screenshot " + shot.string() +
                     " --screenshot-at 10,16 --quit-after 16.5 2>" + (dir / "stderr.txt").string());
    ASSERT_EQ(status, 0);
    Picture zoo, race;
    ASSERT_TRUE(LoadPng(dir / "zoo-10s.png", zoo));
    ASSERT_TRUE(LoadPng(dir / "zoo-16s.png", race));
    if (const char* keep = std::getenv("FORMDASH_TEST_SHOTS"))
        for (const char* name : {"zoo-10s.png", "zoo-16s.png"})
            fs::copy_file(dir / name, fs::path(keep) / name, fs::copy_options::overwrite_existing);

    // The zoo: lawn and paths, the horse in its pen, the keeper on the path,
    // the open panel with a third of its bar filled, the feed button.
    const auto cream = Shade({255, 246, 230}, 0.04f);
    const auto banana = Shade({255, 217, 59});
    const auto lawn = Shade({124, 195, 90});
    EXPECT_GT(Share(zoo, {90, 190, 450, 370}, cream), 0.5) << "the info panel";
    EXPECT_GT(Share(zoo, {225, 300, 290, 312}, banana), 0.6) << "the progress of one feed";
    EXPECT_LT(Share(zoo, {320, 300, 450, 312}, banana), 0.1) << "the rest of the bar";
    EXPECT_GT(Share(zoo, {170, 765, 370, 830}, Shade({77, 194, 89})), 0.5) << "the feed button";
    EXPECT_GT(Share(zoo, {0, 380, 540, 760}, lawn), 0.15) << "the lawn";
    EXPECT_GT(Share(zoo, {345, 480, 470, 560}, Shade({150, 90, 45}, 0.2f)), 0.08) << "the horse in its pen";
    EXPECT_GT(Share(zoo, {250, 505, 290, 575},
                    [&](glm::vec3 c) {
                        return !Shade({233, 214, 168}, 0.08f)(c);
                    }),
              0.2)
        << "the keeper on the path";
    // Back in the race: no zoo panel, the race's track under the sky.
    EXPECT_LT(Share(race, {90, 190, 450, 370}, cream), 0.05);
    EXPECT_GT(Share(race, {0, 120, 540, 200}, Shade({158, 214, 250}, 0.1f)), 0.5) << "the race's sky";
}
