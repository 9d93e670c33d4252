#pragma once
// `zuva simulate --seeds A-B --jobs N`: each seed simulated by a program of
// its own (the same binary with --seed S), at most N at a time. Their lines
// are printed in seed order exactly as each program printed them, a seed's
// as soon as every earlier seed is done, then one summary over all seeds.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// A balance study over more seeds than this would wait days; it keeps the
// count inside int and every seed's bookkeeping small.
constexpr std::uint64_t kMaxSimulationSeeds = 100000;
// More processes at once than any machine we run on has cores for.
constexpr int kMaxSimulationJobs = 256;

struct SeedRange {
    std::uint64_t first = 1;
    std::uint64_t last = 1;
};

// "A-B" (A <= B) or a single "A", both plain whole numbers as --seed takes,
// at most kMaxSimulationSeeds seeds. Empty on success, else what is wrong.
std::string ParseSeedRange(std::string_view text, SeedRange& out);

// The number of cores, at least 1 and at most kMaxSimulationJobs.
int DefaultSimulationJobs();

// The argument vector that simulates one seed; [0] is the program's path.
using SeedCommand = std::function<std::vector<std::string>(std::uint64_t seed)>;

// Runs the seeds of range, at most jobs (>= 1) at once. Each seed's stdout
// goes to out unchanged, in seed order; its stderr to errors as it comes,
// each line prefixed "seed S: ". A seed that fails (non-zero status, killed,
// or no summary as its last line) is reported by seed, the others still
// print, and no combined summary is printed; the status is then the first
// failed seed's own status when it is one of the program's (1 to 3), else
// kExitSeedFailed. SIGINT and SIGTERM stop every child, wait for them and
// return 128 + the signal, as RunSimulation does.
int RunSeeds(const SeedRange& range, int jobs, const SeedCommand& command, std::ostream& out,
             std::ostream& errors);
