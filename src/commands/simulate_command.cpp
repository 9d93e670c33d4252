/*
 * Plays whole runs of the game without a display and prints one JSON line per run, then a summary.
 * SimulateCommand checks its options while they are parsed; Run then settles the environment and
 * the report folder and either simulates one seed in this process or hands a range to RunSeeds,
 * whose children are started with the arguments SeedArguments builds. RunSimulation drives the
 * game through a SimulatedPlayer and listens to the game's events to learn when a run ends and
 * what it earned. With a report wanted, a BalanceRecorder follows along; under --seeds the
 * children write tables, which the parent reads back and turns into one report.
 */
#include "commands/simulate_command.h"

#include <CLI/CLI.hpp>

#include <stdlib.h>

#include <cassert>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "commands/exit_status.h"
#include "commands/headless_game.h"
#include "commands/interrupt_signals.h"
#include "commands/option_values.h"
#include "commands/report/balance_recorder.h"
#include "commands/services_settings.h"
#include "commands/simulated_player.h"
#include "commands/stuck_run_report.h"
#include "game/game_manager.h"
#include "game/levels_controller.h"
#include "game/monster_spawner.h"
#include "platform/io/json_value.h"
#include "platform/io/json_write.h"
#include "platform/log/log.h"
#include "platform/log/log_capture.h"
#include "platform/random/random.h"
#include "platform/time/headless_driver.h"
#include "platform/time/time.h"
#include "units/monster_controller.h"

namespace {

// Tallies of one run, made afresh for each pass of the loop. Kills, experience and purchases grow
// during play; level, time and frames are filled in once the run is over.
struct RunRecord {
    int levelReached = 0;
    double expEarned = 0.0;
    double gameSeconds = 0.0;
    std::int64_t frames = 0;
    int kills = 0;
    int runPurchases = 0;
    int permanentPurchases = 0;
    bool timedOut = false;
};

// A signal stopped the simulation: the run in play is given up unsaved.
int Interrupted(int run, std::ostream& errors) {
    errors << "zuva simulate: stopped by a signal during run " << run
           << "; its results are not saved\n";
    // The shell's convention for a process ended by a signal: SIGINT, number 2, gives 130.
    return 128 + InterruptSignals::Caught();
}

// Leaves the end-of-run window the game's own way (save, then rebuild).
// False, with the log's reason, when the save failed.
bool LeaveRun(std::string& reason) {
    // Has to be in place before LoadMenu, so that the lines logged during the save can be searched
    // for the reason.
    const platform::LogCapture log;
    if (LevelsController::instance->LoadMenu()) return true;
    for (const platform::LogRecord& line : log.Lines()) {
        // Later errors overwrite earlier ones, so the last one logged is reported.
        if (line.level == platform::LogLevel::Error) reason = line.text;
    }
    if (reason.empty()) reason = "the save failed";
    return false;
}

// Not an exit status: the simulation goes on.
constexpr int kContinue = -1;

int NotSaved(int run, const std::string& reason, std::ostream& errors) {
    errors << "zuva simulate: run " << run << "'s results were not saved: " << reason << '\n';
    return kExitNotSaved;
}

}  // namespace

int RunSimulation(const GameAssets& assets, const SimulationOptions& options, std::ostream& out,
                  std::ostream& errors, BalanceRecorder* recorder) {
    assert(options.runs >= 1 && options.maxGameSeconds > 0.0 &&
           std::isfinite(options.maxGameSeconds) && "the command line checks its options");
    // Made before the temporary folder, so a signal's handler stays in place
    // until the folder is gone.
    const InterruptSignals interrupts;
    std::string error;
    const std::unique_ptr<HeadlessGame> headless =
        HeadlessGame::Start(assets,
                            HeadlessGameOptions{.dataDir = options.dataDir,
                                                .tempPrefix = "zuva-simulate",
                                                .seed = options.seed,
                                                .services = options.services},
                            error);
    if (!headless) {
        errors << "zuva: " << error << '\n';
        return kExitUsage;
    }
    platform::HeadlessDriver& driver = headless->driver();
    driver.StepFrames(1);  // the menu's first frame

    // Taken after the game has started up, so loading does not weigh on the speedup in the
    // summary.
    const auto wallStart = std::chrono::steady_clock::now();
    double totalGameSeconds = 0.0;
    const bool greedy = options.policy == SimulationPolicy::Greedy;

    SimulatedPlayer player(headless->engine(), driver, errors);
    // The exit status a step of the player ends the simulation with, or kContinue.
    const auto stop = [&player, &errors](PlayStep step, int run) {
        // Turns a step's outcome into an exit status and prints the matching message. Done leaves
        // the switch and yields kContinue, which callers compare against before going on.
        switch (step) {
            case PlayStep::Done: break;
            case PlayStep::Interrupted: return Interrupted(run, errors);
            // A click the player could not make: a fault of the game or the policy.
            case PlayStep::Fault:
                errors << "zuva simulate: run " << run << ": " << player.fault() << '\n';
                return kExitBadData;
            case PlayStep::NotSaved: return NotSaved(run, player.fault(), errors);
        }
        return kContinue;
    };

    for (int run = 1; run <= options.runs; ++run) {
        // Catches a signal that arrived between two runs, before the next one touches the game.
        if (InterruptSignals::Caught() != 0) return Interrupted(run, errors);
        RunRecord record;
        // Looked up again for each run: leaving a run rebuilds the game, so a reference kept from
        // the run before could dangle.
        GameManager& game = *GameManager::instance;
        bool ended = false;
        double lastExp = 0.0;
        // Takes the experience held at the start as the baseline, so that what the player already
        // had is not counted as earned.
        platform::Subscription onStart = platform::Subscribe(game.gameStarted, [&lastExp] {
            lastExp = GameManager::instance->GetCurrencyAmount(CurrencyType::Exp);
        });
        platform::Subscription onEnd =
            platform::Subscribe(game.gameEnded, [&ended] { ended = true; });
        if (recorder) recorder->BeginRun(run);
        platform::Subscription onCurrency =
            platform::Subscribe(game.currencyEarned, [&record, &lastExp](CurrencyType type, bool) {
                if (type != CurrencyType::Exp) return;
                const double now = GameManager::instance->GetCurrencyAmount(CurrencyType::Exp);
                // A drop adds nothing but becomes the new baseline: going from 10 to 25 adds 15,
                // from 25 to 5 adds nothing, and from 5 to 12 adds 7.
                if (now > lastExp) record.expEarned += now - lastExp;
                lastExp = now;
            });

        if (const int status = stop(player.PlayMenu(run, greedy, record.permanentPurchases), run);
            status != kContinue)
            return status;
        // The run starts in the frame of the click on play.
        const double start = platform::Time::time();
        // Read before the click, like the start time, so the frame in which play is pressed
        // belongs to the run.
        const std::int64_t startFrame = platform::Time::frameCount();
        if (const int status = stop(player.PressPlay(), run); status != kContinue) return status;
        if (recorder) recorder->RunStarted(start);
        std::vector<platform::Ref<MonsterController>> alive;
        // One policy object serves the whole run. An idle run passes null in its place, and
        // nothing is bought.
        GreedyPolicy runSide(false);
        // The flag is raised by the gameEnded subscription above, while RunFrame is stepping the
        // game.
        while (!ended) {
            bool bought = false;
            if (const int status = stop(player.RunFrame(greedy ? &runSide : nullptr, bought), run);
                status != kContinue)
                return status;
            // Counts at most one purchase per pass, as bought is a flag and not a number.
            if (bought) ++record.runPurchases;
            // Kills: monsters that were alive last frame and are not now.
            for (const auto& monster : alive) {
                // A reference that has become empty counts like a dead monster. The list is a
                // sample taken after the previous frame, so a monster that appears and dies
                // between two samples is not counted.
                if (!monster || !monster->IsAlive()) ++record.kills;
            }
            // Rebuilt only after the count above; a monster that died drops out here and so is
            // counted once.
            alive.clear();
            for (const auto& monster : MonsterSpawner::instance->monsters) {
                if (monster && monster->IsAlive()) alive.push_back(monster);
            }
            // Passes the running total of kills, not the kills of this frame.
            if (recorder) recorder->AfterFrame(record.kills);
            // Checked after a frame has been played, so a run goes slightly past the limit: with
            // 600 seconds allowed, the first frame beyond 600 stops it. A run that ends in that
            // same frame counts as ended, not as timed out.
            if (!ended && platform::Time::time() - start > options.maxGameSeconds) {
                record.timedOut = true;
                ReportStuckRun(run, errors);
                // Ended as a death ends it (the best level raised, the
                // monsters frozen), so the save, and every later line, keep
                // the level this run reached. The end-of-run window is not
                // waited for: the hero must not die in it a second time.
                LevelsController& levels = *LevelsController::instance;
                levels.StartRoutine(levels.EndLevels());
                break;
            }
        }
        // Read while this run's controller is still there; leaving the run rebuilds it.
        record.levelReached = LevelsController::instance->currLevel;
        // Starting EndLevels for a stuck run may itself raise gameEnded, so ended alone does not
        // tell whether there is a window to wait for.
        if (ended && !record.timedOut) {
            if (const int status = stop(player.WaitForEndWindow(), run); status != kContinue)
                return status;
        }
        // Measured after the wait for the end-of-run window, so an ordinary run's time and frames
        // include that wait.
        record.gameSeconds = platform::Time::time() - start;
        record.frames = platform::Time::frameCount() - startFrame;
        totalGameSeconds += record.gameSeconds;

        platform::JsonValue line = platform::JsonValue::object();
        line["run"] = run;
        line["levelReached"] = record.levelReached;
        line["maxLevel"] = game.coreValues->maxLevel;
        line["goldEarned"] = platform::json::Number(game.coreValues->goldEarnedOnLvl);
        line["gold"] = platform::json::Number(game.GetCurrencyAmount(CurrencyType::Gold));
        line["expEarned"] = platform::json::Number(record.expEarned);
        line["gameSeconds"] = platform::json::Number(record.gameSeconds);
        line["frames"] = record.frames;
        line["kills"] = record.kills;
        line["runPurchases"] = record.runPurchases;
        line["permanentPurchases"] = record.permanentPurchases;
        line["timedOut"] = record.timedOut;
        // Printed before the run is left and saved, so a run whose save fails still has its line;
        // the exit status then tells that it was not kept.
        out << platform::json::Dump(line) << '\n';
        // Lets a reader follow the runs as they finish, and keeps the finished lines in the output
        // if a later run stops the program.
        out.flush();
        // The recorder gets the very object that was printed, so the report and the line cannot
        // disagree on these values.
        if (recorder) recorder->EndRun(line);

        // The handlers hold references to this pass's locals and are dropped before the game is
        // rebuilt. On an early return the order of declaration does the same job: the
        // subscriptions are destroyed before the variables they write to.
        onStart.Reset();
        onEnd.Reset();
        onCurrency.Reset();
        // A run after a failed save would start from the old file, so stop.
        if (record.timedOut) {
            // No window to leave: the game's own way out, as its return button takes.
            if (std::string reason; !LeaveRun(reason)) return NotSaved(run, reason, errors);
            driver.StepFrames(1);
            driver.StepFrames(1);  // the new menu's first frame
            continue;
        }
        // An ordinary run is saved by this step, and a failed save comes back as
        // PlayStep::NotSaved and ends the simulation.
        if (const int status = stop(player.PressReturn(), run); status != kContinue) return status;
    }

    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    platform::JsonValue summary = platform::JsonValue::object();
    summary["runs"] = options.runs;
    summary["wallSeconds"] = platform::json::Number(wallSeconds);
    summary["gameSeconds"] = platform::json::Number(totalGameSeconds);
    // The test avoids a division by zero. For example, 1200 game seconds played in 4 seconds of
    // wall time give a speedup of 300.
    summary["speedup"] =
        platform::json::Number(wallSeconds > 0.0 ? totalGameSeconds / wallSeconds : 0.0);
    out << platform::json::Dump(summary) << '\n';
    return kExitOk;
}

// The option callbacks capture this and write straight into the members, so the command must stay
// at its address for as long as the app can parse. A bad value is thrown as a ValidationError,
// which lets the parser report it before Run is reached.
SimulateCommand::SimulateCommand(CLI::App& app)
    : Subcommand(app, "simulate",
                 "Play runs headless with a buying policy; one JSON line per run, then a summary") {
    options()
        .add_option_function<std::string>(
            "--runs",
            [this](const std::string& text) {
                std::uint64_t runs = 0;
                const std::string error = ParseWholeNumber(text, 1, kMaxSimulationRuns, runs);
                // Tested before the cast below, so the number narrowed to int already lies within
                // the allowed range.
                if (!error.empty()) throw CLI::ValidationError("--runs", error);
                _options.runs = static_cast<int>(runs);
            },
            "Number of consecutive runs (1 to " + std::to_string(kMaxSimulationRuns) + ")")
        ->type_name("N");
    // The pointer is kept because --seeds has to name this option as one it cannot be combined
    // with.
    CLI::Option* seed = options().add_option_function<std::string>(
        "--seed",
        [this](const std::string& text) {
            const std::string error =
                ParseWholeNumber(text, 0, std::numeric_limits<std::uint64_t>::max(), _options.seed);
            if (!error.empty()) throw CLI::ValidationError("--seed", error);
        },
        "Seed of every random draw (0 to 2^64-1)");
    seed->type_name("S");
    CLI::Option* seeds = options().add_option_function<std::string>(
        "--seeds",
        [this](const std::string& text) {
            SeedRange range;
            const std::string error = ParseSeedRange(text, range);
            if (!error.empty()) throw CLI::ValidationError("--seeds", error);
            _seeds = range;
        },
        "Seeds A-B (or one seed), each simulated by a process of its own; lines in seed order");
    seeds->type_name("A-B")->excludes(seed);
    // Needs --seeds: a single seed is simulated in this process, where there is nothing to run
    // side by side.
    options()
        .add_option_function<std::string>(
            "--jobs",
            [this](const std::string& text) {
                std::uint64_t jobs = 0;
                const std::string error = ParseWholeNumber(text, 1, kMaxSimulationJobs, jobs);
                if (!error.empty()) throw CLI::ValidationError("--jobs", error);
                _jobs = static_cast<int>(jobs);
            },
            "Seeds simulated at once (1 to " + std::to_string(kMaxSimulationJobs) +
                "; default: the number of cores)")
        ->type_name("N")
        ->needs(seeds);
    // The membership check lets Run test for "idle" alone and take everything else as greedy.
    options()
        .add_option("--policy", _policy,
                    "greedy (buys whenever a button would allow) or idle (buys nothing)")
        ->check(CLI::IsMember({"greedy", "idle"}));
    options()
        .add_option_function<std::string>(
            "--max-game-seconds",
            [this](const std::string& text) {
                const std::string error = ParsePositiveNumber(text, _options.maxGameSeconds);
                if (!error.empty()) throw CLI::ValidationError("--max-game-seconds", error);
                // The typed text is kept beside the parsed number so that a seed's process gets
                // the same characters. Printing the double again could lose digits and give it
                // another limit.
                _maxGameSecondsText = text;
            },
            "Stop a run after this much game time and report it as timed out")
        ->type_name("T");
    options()
        .add_option("--report", _reportDir,
                    "Also write the balance report into DIR (made if missing): runs.csv, "
                    "levels.csv, purchases.csv, charts/ and report.html")
        ->type_name("DIR");
    // Each seed's process under --seeds; not for people.
    options().add_flag("--report-tables-only", _reportTablesOnly)->group("");
}

// Builds the command line of one seed's process. The assets folder stands before the word simulate
// because it is the app's own option, not the subcommand's. Seed 7 with 3 greedy runs gives
// "simulate --seed 7 --runs 3 --policy greedy", and the optional parts follow. A new option that
// affects the simulation has to be added here as well, or the seeds under --seeds would run
// without it.
std::vector<std::string> SimulateCommand::SeedArguments(
    std::uint64_t seed, const std::filesystem::path& assetsFolder,
    const std::optional<std::string>& dataDir,
    const std::optional<std::filesystem::path>& tablesFolder) const {
    // This very program, whatever PATH or the working folder say.
    std::vector<std::string> args = {
        "/proc/self/exe",     "--assets-dir", assetsFolder.string(),         "simulate", "--seed",
        std::to_string(seed), "--runs",       std::to_string(_options.runs), "--policy", _policy};
    // Left out when not given, so the child falls back on the same default as this process.
    if (_maxGameSecondsText) {
        args.emplace_back("--max-game-seconds");
        args.push_back(*_maxGameSecondsText);
    }
    if (dataDir) {
        args.emplace_back("--data-dir");
        args.push_back(*dataDir);
    }
    if (tablesFolder) {
        args.emplace_back("--report");
        // The folder is named after the seed alone, and RunSeedsWithReport looks for the tables
        // under that same name.
        args.push_back((*tablesFolder / std::to_string(seed)).string());
        args.emplace_back("--report-tables-only");
    }
    return args;
}

// For a single seed, first and last are equal, so the report treats it as a range of one.
ReportSettings SimulateCommand::Settings() const {
    return ReportSettings{.firstSeed = _seeds ? _seeds->first : _options.seed,
                          .lastSeed = _seeds ? _seeds->last : _options.seed,
                          .runs = _options.runs,
                          .policy = _policy,
                          .maxGameSeconds = _options.maxGameSeconds};
}

int SimulateCommand::RunOneSeed(const GameAssets& assets, std::ostream& out, std::ostream& errors) {
    if (!_reportDir) return RunSimulation(assets, _options, out, errors);
    BalanceRecorder recorder(_options.seed);
    const int status = RunSimulation(assets, _options, out, errors, &recorder);
    // The status is handed on unchanged, so a stop by a signal still shows as 128 plus its number.
    if (status != kExitOk) {
        errors << "zuva simulate: no report written to " << *_reportDir
               << ": the simulation did not finish\n";
        return status;
    }
    // The simulation's scene is gone by now: the report's formulas make their own.
    const std::string error =
        _reportTablesOnly ? WriteBalanceTables(*_reportDir, recorder.records())
                          : WriteBalanceReport(*_reportDir, recorder.records(), assets, Settings());
    if (!error.empty()) {
        errors << "zuva simulate: the report was not written: " << error << '\n';
        return kExitNotSaved;
    }
    return kExitOk;
}

// Runs the range with each process writing its tables into a shared temporary folder, then merges
// them into one report. DIR must exist already, which Run sees to through PrepareReportFolder.
int SimulateCommand::RunSeedsWithReport(const GameAssets& assets,
                                        const std::filesystem::path& assetsFolder,
                                        const std::optional<std::string>& dataDir, int jobs,
                                        std::ostream& out, std::ostream& errors) {
    // Inside DIR, so the seeds' tables land on the report's own disk; hidden,
    // and removed whatever happens.
    std::string made = (std::filesystem::path(*_reportDir) / ".seeds-XXXXXX").string();
    // mkdtemp replaces the six X characters in the string itself, so the name has to end with them
    // and made holds the real folder name afterwards.
    if (!::mkdtemp(made.data())) {
        errors << "zuva: --report: cannot make a folder in '" << *_reportDir
               << "': " << std::strerror(errno) << '\n';
        return kExitUsage;
    }
    const std::filesystem::path tables = made;
    // Declared once the folder exists, so it is removed on every return below, failed or not. The
    // error_code form keeps remove_all from throwing a filesystem error out of a destructor.
    struct Cleanup {
        std::filesystem::path folder;
        ~Cleanup() {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } cleanup{tables};

    const int status = RunSeeds(
        *_seeds, jobs,
        [this, &assetsFolder, &dataDir, &tables](std::uint64_t seed) {
            return SeedArguments(seed, assetsFolder, dataDir, tables);
        },
        out, errors);
    if (status != kExitOk) {
        errors << "zuva simulate: no report written to " << *_reportDir
               << ": not every seed finished\n";
        return status;
    }
    BalanceRecords records;
    // Ends from inside the loop, not with a seed <= last condition: for a last seed of 2^64-1 that
    // would stay true, as the increment wraps to 0.
    for (std::uint64_t seed = _seeds->first;; ++seed) {
        // Tables are read in seed order, whatever order the processes finished in, so the records
        // do not depend on timing.
        if (std::string error = ReadBalanceTables(tables / std::to_string(seed), records);
            !error.empty()) {
            errors << "zuva simulate: no report written: seed " << seed
                   << "'s tables cannot be read: " << error << '\n';
            return kExitSeedFailed;
        }
        if (seed == _seeds->last) break;
    }
    if (const std::string error = WriteBalanceReport(*_reportDir, records, assets, Settings());
        !error.empty()) {
        errors << "zuva simulate: the report was not written: " << error << '\n';
        return kExitNotSaved;
    }
    return kExitOk;
}

int SimulateCommand::Run(const GameAssets& assets, const std::filesystem::path& assetsFolder,
                         const std::optional<std::string>& dataDir, std::ostream& out,
                         std::ostream& errors) {
    // Set first, so that messages below Error from the game's start stay off the console as well.
    platform::Log::SetConsoleLevel(platform::LogLevel::Error);
    _options.dataDir = dataDir;
    _options.policy = _policy == "idle" ? SimulationPolicy::Idle : SimulationPolicy::Greedy;
    // SeedArguments does not pass these settings on; a seed's process reads them from its
    // environment here. Checking them in the parent too refuses a bad value once, before a process
    // is started.
    if (const std::string error = ReadServicesSettings(_options.services); !error.empty()) {
        errors << "zuva: " << error << '\n';
        return kExitUsage;
    }
    if (_reportDir) {
        if (_reportDir->empty()) {
            errors << "zuva: --report: the folder name is empty\n";
            return kExitUsage;
        }
        // Done before anything is played, so an unusable folder is reported at once and not after
        // a long simulation.
        if (const std::string error = PrepareReportFolder(*_reportDir); !error.empty()) {
            errors << "zuva: --report: " << error << '\n';
            return kExitUsage;
        }
    }
    if (!_seeds) return RunOneSeed(assets, out, errors);
    // Seeds side by side would overwrite one another's save, and each would
    // start from whatever the others had saved so far.
    if (dataDir && _seeds->last != _seeds->first) {
        errors << "zuva: --seeds: a range of seeds cannot share one --data-dir; without it each "
                  "seed plays as a new player\n";
        return kExitUsage;
    }
    // Zero or less stands for no --jobs given, as the option itself accepts nothing below 1.
    const int jobs = _jobs > 0 ? _jobs : DefaultSimulationJobs();
    if (_reportDir) return RunSeedsWithReport(assets, assetsFolder, dataDir, jobs, out, errors);
    return RunSeeds(
        *_seeds, jobs,
        [this, &assetsFolder, &dataDir](std::uint64_t seed) {
            return SeedArguments(seed, assetsFolder, dataDir, std::nullopt);
        },
        out, errors);
}
