#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace App {

// What one level of a headless session produced.
struct LevelResult {
    int level = 0;
    std::string mapId;
    int rank = 0;  // 1..3; 0 when the race never finished
    double raceTime = 0.0;
    int switches = 0;
    int coinsBefore = 0;
    int coinsAfter = 0;
    // The zoo visit before the level's race: visits, feeds, animal levels bought.
    int zooVisits = 0;
    int zooFeeds = 0;
    int zooLevels = 0;
};

enum class ReportFormat { Text, Json };

// Prints a session's result lines and its summary, as text columns or as
// JSON lines. Output depends only on the results, so a seeded run prints the
// same bytes every time.
class SessionReport {
public:
    SessionReport(ReportFormat format, std::FILE* out) : _format(format), _out(out) {}

    void Header();
    void Level(const LevelResult& result);
    void Summary(double cpuSeconds, bool printTiming);

    const std::vector<LevelResult>& results() const { return _results; }

private:
    ReportFormat _format;
    std::FILE* _out;
    std::vector<LevelResult> _results;
};

// One-line race view for a terminal: three lanes with each racer's form and
// progress, redrawn in place; and a bar over the session's levels.
class LiveView {
public:
    struct Lane {
        std::string name;
        std::string form;
        float progress = 0.0f;  // 0..1
        bool finished = false;
    };
    explicit LiveView(std::FILE* out) : _out(out) {}
    void Draw(int levelIndex, int levelCount, int level, const std::vector<Lane>& lanes, double raceTime);
    void Clear();

private:
    std::FILE* _out;
    int _linesDrawn = 0;
};

}  // namespace App
