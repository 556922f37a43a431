/*
 * Races one level twice on a single RaceKit and gathers whatever goes wrong as text; an empty
 * failure list is a pass. CheckRules judges the level on paper first, and a broken rule ends the
 * check before any race. In the first race the schedule steers the player's lane while the bots
 * choose for themselves, and a Watch for each racer turns its z and the clock into finished or
 * stuck. The ideal time from that race sets the limit for the second, where each form runs alone,
 * so the two races can't change places.
 */
#include "LevelCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "RaceKit.h"
#include "engine/core/GameObject.h"
#include "game/control/BotInputController.h"
#include "game/control/RaceManager.h"
#include "game/race/FormSchedule.h"
#include "game/race/LevelData.h"
#include "game/race/ModelBase.h"
#include "game/race/PlayerController.h"
#include "game/race/RaceContent.h"
#include "game/race/TerrainInfo.h"

using Configs::ANIMAL_TYPE;
using Configs::SPEED_TYPE;

namespace {

// Messages number segments from 1, so index 0 reads "segment 1"; the segment's `where` text
// follows in brackets when it has one.
std::string Describe(const LevelTemplate& level, size_t index) {
    const SegmentTemplate& s = level.segments[index];
    char buf[96];
    std::snprintf(buf, sizeof buf, "segment %zu %s", index + 1, Configs::ToString(s.surface).c_str());
    return s.where.empty() ? buf : std::string(buf) + " (" + s.where + ")";
}

// Collects every broken rule instead of stopping at the first, so one run shows them all. `forms`
// must hold at least one entry, since slot 0 is read when no form has speed.
std::vector<std::string> CheckRules(const LevelTemplate& level, const std::vector<ScheduleForm>& forms) {
    std::vector<std::string> problems;
    for (size_t i = 0; i < level.segments.size(); ++i) {
        const SegmentTemplate& s = level.segments[i];
        bool anySpeed = false;
        for (const ScheduleForm& f : forms) anySpeed = anySpeed || f.stats->GetGroundSpeed(s.surface) > 0.0f;
        // With no form faster than 0 the bots keep slot 0: it has to be a glider.
        if (!anySpeed && !(forms[0].glides && s.surface != SPEED_TYPE::WOOD))
            problems.push_back(Describe(level, i) + ": no offered form can move on it");
        for (const ObstacleTemplate& o : s.obstacles)
            if (PassSlot(forms, o) < 0)
                problems.push_back(Describe(level, i) + ": obstacle at " +
                                   std::to_string(static_cast<int>(o.at)) +
                                   " lists no offered form that breaks or flies over it");
    }
    return problems;
}

float Z(const PlayerController& p) { return p.transform()->position().z; }

// Headway and finish bookkeeping of one racer.
struct Watch {
    // Minus infinity makes the first Update short of the finish count as headway, which sets
    // bestTime before a stall can be measured.
    float bestZ = -std::numeric_limits<float>::infinity();
    double bestTime = 0.0;
    bool finished = false;
    bool stuck = false;
    double time = 0.0;

    // Settles once: after finished or stuck, later calls change nothing, so `time` keeps that
    // moment. The finish is tested first, so crossing the line wins over a stall in the same call.
    void Update(const PlayerController& p, double now, float finishZ, const LevelCheckOptions& o) {
        if (finished || stuck) return;
        const float z = Z(p);
        if (z >= finishZ) {
            finished = true;
            time = now;
            return;
        }
        // Headway is measured from the last accepted bestZ, not from the previous call, so slow
        // progress adds up. With the default 0.5 and bestZ 10, a racer at 10.4 leaves the stall
        // clock running and one at 10.6 restarts it.
        if (z > bestZ + static_cast<float>(o.stuckDistance)) {
            bestZ = z;
            bestTime = now;
        } else if (now - bestTime > o.stuckSeconds) {
            stuck = true;
            // The time includes the wait: with the default 6 seconds, a racer that halts at 20 s
            // is marked just after 26 s.
            time = now;
        }
    }
    bool Done() const { return finished || stuck; }
};

// Adds up segment lengths from level.start until one ends beyond z; a z before the start falls in
// the first segment.
std::string Where(const LevelTemplate& level, float z) {
    float start = level.start;
    for (size_t i = 0; i < level.segments.size(); ++i) {
        const float end = start + level.segments[i].length;
        // A racer held at a wall's foot stands just short of it.
        const bool atWall = i + 1 < level.segments.size() &&
                            level.segments[i + 1].surface == SPEED_TYPE::CLIMB && z > end - 1.0f;
        // If a segment ends at 50 and a wall follows, z 49.4 names the wall, because that is what
        // holds the racer; z 48 still names the segment.
        if (atWall) return Describe(level, i + 1);
        if (z < end) return Describe(level, i);
        start = end;
    }
    return "the finish";
}

std::string Fmt(const char* format, double a) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a);
    return buf;
}

// Sorts by z first, because neighbours are compared and the children need not come in track order.
// Land, water, land gives 2; two land segments in a row add nothing.
int CountSurfaceChanges(Engine::GameObject* root) {
    std::vector<TerrainInfo*> segments = root->GetComponentsInChildren<TerrainInfo>(true);
    std::stable_sort(segments.begin(), segments.end(), [](TerrainInfo* a, TerrainInfo* b) {
        return a->transform()->position().z < b->transform()->position().z;
    });
    int changes = 0;
    for (size_t i = 1; i < segments.size(); ++i)
        if (segments[i]->SpeedModifyer() != segments[i - 1]->SpeedModifyer()) ++changes;
    return changes;
}

}  // namespace

std::string LevelCheckResult::Line() const {
    std::string line = name;
    line += Fmt("  length %.1f", length);
    line += "  changes " + std::to_string(surfaceChanges);
    // A dash stands for a figure that was not reached: after a broken rule no race is run, so both
    // dashes show and the list of single forms is empty.
    line += idealFinished ? Fmt("  ideal %.2f s", idealTime) : std::string("  ideal -");
    line += "  switches " + std::to_string(idealSwitches);
    line +=
        botsFinished ? Fmt("  bots %.2f", botTime[0]) + Fmt("/%.2f s", botTime[1]) : std::string("  bots -");
    line += "  alone";
    for (const FormAloneRun& r : alone) {
        line.append(" ").append(Configs::ToString(r.form)).append(" ");
        // With ">" the form was still running when the race was stopped, so its time is a lower
        // bound.
        line += r.stuck ? "stuck" : r.finished ? Fmt("%.2f s", r.time) : Fmt(">%.2f s", r.time);
    }
    if (failures.empty()) return line + "  OK";
    line += "  FAIL";
    for (const std::string& f : failures) line += "\n    " + f;
    return line;
}

LevelCheckResult CheckLevel(const LevelTemplate& level, const LevelCheckOptions& options) {
    LevelCheckResult result;
    result.name = level.name;
    // The second race gives each form its own racer and there are three racers, so forms past the
    // third are left out.
    const int formCount = static_cast<int>(std::min<size_t>(level.forms.size(), 3));
    const std::vector<ANIMAL_TYPE> offered(level.forms.begin(), level.forms.begin() + formCount);

    RaceKit kit(level);
    kit.makeForm = MakeContentForm;
    // The bots' own rule with no reaction delay: level 0 has no instant-reaction
    // chance either, so every decision is applied on the next frame.
    kit.race->SetLoadedLevel(0);
    kit.SetForms(offered);
    result.length = kit.levelRoot->GetComponent<LevelData>()->MapLength();
    result.surfaceChanges = CountSurfaceChanges(kit.levelRoot);
    const float finishZ = level.FinishZ();

    std::vector<ScheduleForm> forms;
    for (int i = 0; i < formCount; ++i)
        forms.push_back(ScheduleForm::Of(offered[static_cast<size_t>(i)], *kit.Form(0, i)));
    result.failures = CheckRules(level, forms);
    if (!result.failures.empty()) return result;
    FormSchedule schedule(level, forms);

    // ---- The ideal schedule in the player's lane, the bots in theirs.
    for (int b = 1; b <= 2; ++b)
        kit.Racer(b).GetComponent<BotInputController>()->_reactionTimeRange = {0.0f, 0.0f};
    PlayerController& pilot = kit.Player();
    pilot.UpdateModelIndex(schedule.SlotAt(0.0f), true);
    kit.Start();
    Watch watch[3];
    // Read after the starting form is set, so that form does not count as a switch.
    int lastSlot = pilot.CurrentModelIndex();
    auto steer = [&] {
        const glm::vec3 at = pilot.transform()->position();
        const int slot = schedule.Steer(at, at, pilot.IsClimbing());
        if (slot != pilot.CurrentModelIndex()) pilot.UpdateModelIndex(slot, false);
        // Counts the slot the racer really has, not the one asked for. A request that has not
        // taken effect is made again on the next call.
        if (pilot.CurrentModelIndex() != lastSlot) {
            ++result.idealSwitches;
            lastSlot = pilot.CurrentModelIndex();
        }
    };
    kit.RunUntil(
        [&] {
            if (!watch[0].Done()) steer();
            for (int i = 0; i < 3; ++i) watch[i].Update(kit.Racer(i), kit.Elapsed(), finishZ, options);
            // The race goes on after the player's finish because the bots' times are needed too;
            // maxSeconds ends it if a racer neither finishes nor gets stuck.
            return watch[0].Done() && watch[1].Done() && watch[2].Done();
        },
        options.maxSeconds);
    result.idealFinished = watch[0].finished;
    result.idealTime = watch[0].time;
    if (!watch[0].finished)
        result.failures.push_back("the ideal schedule does not finish: stuck at z " + Fmt("%.1f", Z(pilot)) +
                                  " on " + Where(level, Z(pilot)) + " as " +
                                  Configs::ToString(offered[static_cast<size_t>(pilot.CurrentModelIndex())]));
    result.botsFinished = watch[1].finished && watch[2].finished;
    for (int b = 1; b <= 2; ++b) {
        // For a bot that did not finish this is the moment it got stuck, or 0 when the race time
        // ran out first.
        result.botTime[b - 1] = watch[b].time;
        if (watch[b].finished) continue;
        const PlayerController& bot = kit.Racer(b);
        result.failures.push_back("the bot in lane " + Fmt("%+.1f", bot.transform()->position().x) +
                                  " stalls at z " + Fmt("%.1f", Z(bot)) + " on " + Where(level, Z(bot)) +
                                  " as " +
                                  Configs::ToString(offered[static_cast<size_t>(bot.CurrentModelIndex())]));
    }
    // Without an ideal time there is no limit for the second race. A stalled bot does not stop the
    // check here.
    if (!result.idealFinished) return result;

    // ---- Each form alone: racer i keeps form i for the whole race. Past the
    // ideal time times the factor a form has shown it is clearly slower.
    kit.Reload(offered);
    // The controllers stay off for this whole race, or the bots would choose forms by their own
    // rule and the times would not belong to one form.
    for (int b = 1; b <= 2; ++b) kit.Racer(b).GetComponent<BotInputController>()->SetEnabled(false);
    for (int i = 0; i < formCount; ++i) kit.Racer(i).UpdateModelIndex(i, true);
    kit.Start();
    Watch alone[3];
    // An ideal time of 20 s with the default factor 1.25 gives 25 s: a form that finishes in 24 s
    // fails the map, one still running at 25 s is slow enough.
    const double limit = result.idealTime * options.slowerFactor;
    kit.RunUntil(
        [&] {
            bool done = true;
            for (int i = 0; i < formCount; ++i) {
                // Update comes before the `done` test, so each form's watch moves on even while an
                // earlier form is still racing.
                alone[i].Update(kit.Racer(i), kit.Elapsed(), finishZ, options);
                done = done && alone[i].Done();
            }
            return done || kit.Elapsed() > limit;
        },
        limit + 1.0);
    for (int i = 0; i < formCount; ++i) {
        FormAloneRun run{offered[static_cast<size_t>(i)], alone[i].finished, alone[i].stuck,
                         alone[i].Done() ? alone[i].time : kit.Elapsed()};
        if (run.finished && run.time < limit)
            result.failures.push_back(Configs::ToString(run.form) + " alone finishes in " +
                                      Fmt("%.2f s", run.time) + ", not clearly slower than the ideal " +
                                      Fmt("%.2f s", result.idealTime));
        result.alone.push_back(run);
    }
    for (int b = 1; b <= 2; ++b) kit.Racer(b).GetComponent<BotInputController>()->SetEnabled(true);
    return result;
}

std::string MapId(int number) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", number);
    return buf;
}

LevelTemplate LoadLevelMap(int number) { return RaceContent::ReadLevel(MapId(number)); }
