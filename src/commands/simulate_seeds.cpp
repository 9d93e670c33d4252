#include "commands/simulate_seeds.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <ostream>
#include <thread>

#include <fmt/format.h>

#include "commands/child_process.h"
#include "commands/exit_status.h"
#include "commands/interrupt_signals.h"
#include "commands/option_values.h"
#include "platform/io/json_error.h"
#include "platform/io/json_parse.h"
#include "platform/io/json_value.h"
#include "platform/io/json_write.h"

namespace {

// One seed, from the start of its program until its lines are printed.
struct SeedRun {
    std::uint64_t seed = 0;
    std::unique_ptr<ChildProcess> child;
    // Set when its program could not be started.
    std::string startError;
    // Set when a pipe could not be read.
    std::string readError;
    // Stdout read but not yet written, because an earlier seed is not done.
    std::string unprinted;
    // The last whole stdout line (the summary, when all went well) and what
    // came after it.
    std::string lastLine;
    std::string openLine;
    // Stderr after its last line break, held until the line is whole.
    std::string errorLine;
    bool done = false;
    ChildEnd end;
};

void NoteOutput(SeedRun& run, std::string_view chunk) {
    run.unprinted.append(chunk);
    const std::size_t lastBreak = chunk.rfind('\n');
    if (lastBreak == std::string_view::npos) {
        run.openLine.append(chunk);
        return;
    }
    const std::size_t before =
        lastBreak == 0 ? std::string_view::npos : chunk.rfind('\n', lastBreak - 1);
    if (before == std::string_view::npos) {
        run.lastLine = run.openLine;
        run.lastLine.append(chunk.substr(0, lastBreak));
    } else {
        run.lastLine.assign(chunk.substr(before + 1, lastBreak - before - 1));
    }
    run.openLine.assign(chunk.substr(lastBreak + 1));
}

// Whole lines only, so that lines of seeds running side by side never mix.
void PassErrors(SeedRun& run, std::string_view chunk, std::ostream& errors) {
    run.errorLine.append(chunk);
    std::size_t start = 0;
    for (std::size_t end = run.errorLine.find('\n'); end != std::string::npos;
         end = run.errorLine.find('\n', start)) {
        errors << "seed " << run.seed << ": "
               << std::string_view(run.errorLine).substr(start, end + 1 - start);
        start = end + 1;
    }
    run.errorLine.erase(0, start);
    errors.flush();
}

struct SeedSummary {
    std::int64_t runs = 0;
    double gameSeconds = 0.0;
};

// The summary line a successful `zuva simulate` ends with.
bool ReadSummary(const std::string& line, SeedSummary& summary) {
    try {
        const platform::JsonValue value = platform::json::Parse(line, "summary line");
        if (!value.is_object()) return false;
        const auto runs = value.find("runs");
        const auto gameSeconds = value.find("gameSeconds");
        if (runs == value.end() || !runs->is_number_integer() || gameSeconds == value.end() ||
            !gameSeconds->is_number())
            return false;
        summary.runs = runs->get<std::int64_t>();
        summary.gameSeconds = gameSeconds->get<double>();
        return true;
    } catch (const platform::JsonError&) {
        return false;
    }
}

// Blocks SIGINT and SIGTERM while alive, so that a stop can only arrive in
// the wait for output (ppoll) and is never missed between check and wait.
class StopSignalsHeld {
public:
    StopSignalsHeld() {
        sigset_t stops;
        sigemptyset(&stops);
        sigaddset(&stops, SIGINT);
        sigaddset(&stops, SIGTERM);
        sigprocmask(SIG_BLOCK, &stops, &_before);
    }
    ~StopSignalsHeld() { sigprocmask(SIG_SETMASK, &_before, nullptr); }
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

    // The mask from before: the wait's, and every child's.
    const sigset_t& before() const { return _before; }

private:
    sigset_t _before{};
};

// What the seeds' programs added up to, and how the first failure ended.
struct Totals {
    std::int64_t runs = 0;
    double gameSeconds = 0.0;
    std::uint64_t failed = 0;
    int status = kExitOk;
};

// A done seed whose lines have all been written: checks how it ended.
void Settle(const SeedRun& run, Totals& totals, std::ostream& errors) {
    std::string failure;
    int status = kExitSeedFailed;
    SeedSummary summary;
    if (!run.startError.empty()) {
        failure = run.startError;
    } else if (!run.end.Succeeded()) {
        failure = run.end.Describe();
        if (run.end.signal == 0 && run.end.status >= kExitUsage && run.end.status <= kExitNotSaved)
            status = run.end.status;
    } else if (!run.readError.empty()) {
        failure = "its output could not be read: " + run.readError;
    } else if (!run.openLine.empty() || !ReadSummary(run.lastLine, summary)) {
        failure = "its output did not end with a summary line";
    }
    if (failure.empty()) {
        totals.runs += summary.runs;
        totals.gameSeconds += summary.gameSeconds;
        return;
    }
    errors << "zuva simulate: seed " << run.seed << " failed: " << failure << '\n';
    if (totals.failed++ == 0) totals.status = status;
}

// Reads what one pipe holds; false once it is closed.
bool ReadPipe(int fd, std::vector<char>& buffer, std::string& error, std::string_view& chunk) {
    ssize_t got = 0;
    do {
        got = ::read(fd, buffer.data(), buffer.size());
    } while (got < 0 && errno == EINTR);
    if (got < 0 && errno == EAGAIN) {
        chunk = {};
        return true;
    }
    if (got < 0) error = std::strerror(errno);
    if (got <= 0) return false;
    chunk = std::string_view(buffer.data(), static_cast<std::size_t>(got));
    return true;
}

}  // namespace

std::string ParseSeedRange(std::string_view text, SeedRange& out) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    const std::size_t dash = text.find('-');
    SeedRange range;
    // A leading dash is a negative seed, refused as --seed refuses it.
    if (dash == std::string_view::npos || dash == 0) {
        if (std::string error = ParseWholeNumber(text, 0, kMax, range.first); !error.empty())
            return error;
        range.last = range.first;
    } else if (!ParseWholeNumber(text.substr(0, dash), 0, kMax, range.first).empty() ||
               !ParseWholeNumber(text.substr(dash + 1), 0, kMax, range.last).empty()) {
        return fmt::format("expected A-B, two whole numbers from 0 to {}, got \"{}\"", kMax, text);
    }
    if (range.last < range.first)
        return fmt::format("the first seed must not be above the last, got {}", text);
    if (range.last - range.first >= kMaxSimulationSeeds)
        return fmt::format("at most {} seeds, got {}", kMaxSimulationSeeds, text);
    out = range;
    return {};
}

int DefaultSimulationJobs() {
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores, 1u, static_cast<unsigned>(kMaxSimulationJobs)));
}

int RunSeeds(const SeedRange& range, int jobs, const SeedCommand& command, std::ostream& out,
             std::ostream& errors) {
    assert(range.first <= range.last && range.last - range.first < kMaxSimulationSeeds &&
           jobs >= 1 && "the command line checks its options");
    const std::uint64_t count = range.last - range.first + 1;
    jobs = static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(jobs), count));
    // Made first and gone last: a signal is noted until every child is reaped.
    const InterruptSignals interrupts;
    const StopSignalsHeld held;
    const auto wallStart = std::chrono::steady_clock::now();

    // Started and not yet printed, in seed order; the front is printed live.
    std::deque<SeedRun> runs;
    std::uint64_t next = range.first;
    bool allStarted = false;
    int running = 0;
    bool stopping = false;
    Totals totals;
    std::vector<char> buffer(std::size_t{64} * 1024);
    std::vector<pollfd> waits;
    // Per entry of waits: the seed and whether it is the seed's stderr.
    std::vector<std::pair<SeedRun*, bool>> owners;

    while (true) {
        if (!stopping && InterruptSignals::Caught() != 0) {
            stopping = true;
            for (const SeedRun& run : runs) {
                if (run.child && !run.done) run.child->Signal(InterruptSignals::Caught());
            }
        }
        while (!stopping && !allStarted && running < jobs) {
            SeedRun& run = runs.emplace_back();
            run.seed = next;
            run.child = ChildProcess::Start(command(next), held.before(), run.startError);
            if (run.child) {
                ++running;
            } else {
                run.done = true;
            }
            allStarted = next == range.last;
            if (!allStarted) ++next;
        }
        // After a stop nothing more is printed: the seeds in play are cut short.
        while (!stopping && !runs.empty()) {
            SeedRun& head = runs.front();
            if (!head.unprinted.empty()) {
                out << head.unprinted;
                out.flush();
                head.unprinted.clear();
            }
            if (!head.done) break;
            Settle(head, totals, errors);
            runs.pop_front();
        }
        if (running == 0 && (stopping || allStarted)) break;

        waits.clear();
        owners.clear();
        for (SeedRun& run : runs) {
            if (!run.child || run.done) continue;
            for (const bool isErr : {false, true}) {
                const int fd = isErr ? run.child->errFd() : run.child->outFd();
                if (fd < 0) continue;
                waits.push_back(pollfd{.fd = fd, .events = POLLIN, .revents = 0});
                owners.emplace_back(&run, isErr);
            }
        }
        assert(!waits.empty() && "a running child has an open pipe");
        if (::ppoll(waits.data(), waits.size(), nullptr, &held.before()) < 0) {
            if (errno == EINTR) continue;
            errors << "zuva simulate: cannot wait for the seeds' output: " << std::strerror(errno)
                   << '\n';
            // Leaving kills and reaps the children still running.
            return kExitSeedFailed;
        }
        for (std::size_t i = 0; i < waits.size(); ++i) {
            if (waits[i].revents == 0) continue;
            SeedRun& run = *owners[i].first;
            const bool isErr = owners[i].second;
            std::string_view chunk;
            if (ReadPipe(waits[i].fd, buffer, run.readError, chunk)) {
                if (isErr) {
                    PassErrors(run, chunk, errors);
                } else {
                    NoteOutput(run, chunk);
                }
                continue;
            }
            if (isErr) {
                run.child->CloseErr();
            } else {
                run.child->CloseOut();
            }
            if (run.child->outFd() >= 0 || run.child->errFd() >= 0) continue;
            if (!run.errorLine.empty()) PassErrors(run, "\n", errors);
            run.end = run.child->Wait();
            run.done = true;
            --running;
        }
    }

    if (stopping) {
        errors << "zuva simulate: stopped by a signal";
        if (!runs.empty())
            errors << " in seed " << runs.front().seed << "; nothing of the later seeds is printed";
        errors << '\n';
        return 128 + InterruptSignals::Caught();
    }
    if (totals.failed > 0) {
        errors << "zuva simulate: " << totals.failed << " of " << count
               << (count == 1 ? " seed" : " seeds") << " failed; no summary over the seeds\n";
        return totals.status;
    }
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    platform::JsonValue summary = platform::JsonValue::object();
    summary["seeds"] = count;
    summary["jobs"] = jobs;
    summary["runs"] = totals.runs;
    summary["wallSeconds"] = platform::json::Number(wallSeconds);
    summary["gameSeconds"] = platform::json::Number(totals.gameSeconds);
    summary["speedup"] =
        platform::json::Number(wallSeconds > 0.0 ? totals.gameSeconds / wallSeconds : 0.0);
    out << platform::json::Dump(summary) << '\n';
    out.flush();
    return kExitOk;
}
