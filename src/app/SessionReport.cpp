/*
 * Writes a session's outcome to a stream in two separate ways. SessionReport prints a line as each
 * level arrives and keeps the result, so that Summary can total them at the end. LiveView redraws
 * a small block of terminal lines in place: Draw erases the block it drew before, then records the
 * height of the new one for the next Clear.
 */
#include "app/SessionReport.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "game/zoo/ZooManager.h"

namespace App {

// JSON gets no header, since its lines name their own fields. The widths must match the text row
// in Level, or the columns drift apart.
void SessionReport::Header() {
    if (_format == ReportFormat::Text)
        std::fprintf(_out, "%-6s %-4s %-4s %9s %8s %12s %12s %4s %5s %6s\n", "level", "map", "rank",
                     "time(s)", "switches", "coins-before", "coins-after", "zoo", "feeds", "bought");
}

void SessionReport::Level(const LevelResult& r) {
    _results.push_back(r);
    if (_format == ReportFormat::Json) {
        // ordered_json keeps the keys in the order given here, where plain json would sort them.
        // Time is rounded to hundredths: 41.237 becomes 41.24.
        nlohmann::ordered_json line = {{"level", r.level},
                                       {"map", r.mapId},
                                       {"rank", r.rank},
                                       {"time", std::round(r.raceTime * 100.0) / 100.0},
                                       {"switches", r.switches},
                                       {"coins_before", r.coinsBefore},
                                       {"coins_after", r.coinsAfter},
                                       {"zoo_visits", r.zooVisits},
                                       {"zoo_feeds", r.zooFeeds},
                                       {"zoo_levels", r.zooLevels}};
        std::fprintf(_out, "%s\n", line.dump().c_str());
    } else {
        std::fprintf(_out, "%-6d %-4s %-4d %9.2f %8d %12d %12d %4d %5d %6d\n", r.level, r.mapId.c_str(),
                     r.rank, r.raceTime, r.switches, r.coinsBefore, r.coinsAfter, r.zooVisits, r.zooFeeds,
                     r.zooLevels);
    }
    std::fflush(_out);
}

void SessionReport::Summary(double cpuSeconds, bool printTiming) {
    int wins = 0, finished = 0, switches = 0, visits = 0, feeds = 0, bought = 0;
    double totalTime = 0.0;
    for (const auto& r : _results) {
        wins += r.rank == 1;
        // Rank 0 stays out of the mean: ranks 1, 3 and 0 with times 40, 50 and 90 give 2 finished
        // and a mean of 45.
        if (r.rank > 0) {
            ++finished;
            totalTime += r.raceTime;
        }
        switches += r.switches;
        visits += r.zooVisits;
        feeds += r.zooFeeds;
        bought += r.zooLevels;
    }
    const int levels = static_cast<int>(_results.size());
    // Spans the whole session, so coins that change between levels count too: 100 to 150, then 120
    // to 200, gives 100 and not 130.
    const int coinsGained = levels ? _results.back().coinsAfter - _results.front().coinsBefore : 0;
    const double meanTime = finished ? totalTime / finished : 0.0;
    if (_format == ReportFormat::Json) {
        nlohmann::ordered_json summary = {{"summary",
                                           {{"levels", levels},
                                            {"finished", finished},
                                            {"wins", wins},
                                            {"mean_time", std::round(meanTime * 100.0) / 100.0},
                                            {"switches", switches},
                                            {"coins_gained", coinsGained},
                                            {"zoo_visits", visits},
                                            {"zoo_feeds", feeds},
                                            {"zoo_levels", bought},
                                            {"zoo_coins", feeds * ZooManager::COST}}}};
        std::fprintf(_out, "%s\n", summary.dump().c_str());
    } else {
        std::fprintf(_out,
                     "summary: %d levels, %d finished, %d won, mean race %.2f s, %d switches, %+d coins\n",
                     levels, finished, wins, meanTime, switches, coinsGained);
        std::fprintf(_out, "zoo: %d visits, %d feeds (%d coins), %d animal levels bought\n", visits, feeds,
                     feeds * ZooManager::COST, bought);
    }
    // Timing changes from run to run; it goes to stderr so the report stays repeatable.
    if (printTiming) std::fprintf(stderr, "cpu time: %.2f s\n", cpuSeconds);
    std::fflush(_out);
}

void LiveView::Draw(int levelIndex, int levelCount, int level, const std::vector<Lane>& lanes,
                    double raceTime) {
    Clear();
    constexpr int kTrack = 40;
    constexpr int kBar = 30;
    // Integer division rounds down: 3 of 12 levels fill 7 of the 30 cells. levelIndex must lie
    // within 0 to levelCount, or one of the two string lengths goes negative.
    const int done = levelCount ? levelIndex * kBar / levelCount : 0;
    std::fprintf(_out, "levels [%s%s] %d/%d   level %d  %6.1f s\n", std::string(done, '#').c_str(),
                 std::string(kBar - done, '.').c_str(), levelIndex, levelCount, level, raceTime);
    for (const auto& lane : lanes) {
        // The track has 41 cells, so progress 0.5 lands on cell 20 and 1.0 on cell 40, the last;
        // the clamp keeps the write inside the string.
        const int at = std::clamp(static_cast<int>(lane.progress * kTrack), 0, kTrack);
        std::string track(kTrack + 1, '-');
        track[at] = lane.finished ? '*' : '>';
        std::fprintf(_out, "  %-12.12s |%s| %-9.9s %3d%%\n", lane.name.c_str(), track.c_str(),
                     lane.form.c_str(), static_cast<int>(lane.progress * 100.0f + 0.5f));
    }
    // Must equal the number of newlines printed above, because Clear moves up by this count.
    _linesDrawn = 1 + static_cast<int>(lanes.size());
    std::fflush(_out);
}

void LiveView::Clear() {
    // Each step moves the cursor up one line and erases it, so other output printed after Draw
    // would be erased in place of the view's top lines.
    for (int i = 0; i < _linesDrawn; ++i) std::fprintf(_out, "\x1b[1A\x1b[2K");
    _linesDrawn = 0;
}

}  // namespace App
