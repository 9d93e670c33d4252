// Posing cost of a monster-sized model: 20 joints in a chain-and-limbs tree,
// a part on each (every fourth a capsule, so 30 posed parts), two clips
// keying every joint's rotation and half of their offsets. A frame poses
// hundreds of these, so the figure to watch is ns per call.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "callgrind_marks.h"
#include "common/alloc_counter.h"
#include "platform/io/json_parse.h"
#include "platform/models/model_loader.h"

using namespace platform;

namespace {

constexpr int kJoints = 20;

// Builds one track as JSON text, with keys at 0, 0.25, 0.5, 0.75 and 1. The first and last keys
// are both zero, so the looping clip wraps without a jump.
std::string Track(int joint, const char* property, float amount) {
    const std::string a = std::to_string(amount);
    return R"({"joint": "j)" + std::to_string(joint) + R"(", "property": ")" + property +
           R"(", "keys": [[0, [0, 0, 0]], [0.25, [)" + a + ", 0, " + a + R"(]], [0.5, [0, )" + a +
           R"(, 0]], [0.75, [)" + a + R"(, 0, 0]], [1, [0, 0, 0]]]})";
}

std::string MonsterLike() {
    std::string joints;
    for (int j = 0; j < kJoints; ++j) {
        if (j > 0) joints += ", ";
        // Joint 0 is the root and 1 to 4 form a chain. Later joints hang from 1 + j % 4, so 5 goes
        // under 2 and 8 under 1. A parent's number is always lower than its child's, so parents
        // are listed first.
        const int parent = j == 0 ? -1 : (j < 5 ? j - 1 : 1 + j % 4);
        joints += R"({"name": "j)" + std::to_string(j) + '"';
        if (parent >= 0) joints += R"(, "parent": "j)" + std::to_string(parent) + '"';
        joints += R"(, "offset": [0.1, 0.2, 0], "rotation": [5, 10, 15], "parts": [{"shape": ")";
        joints += j % 4 == 0 ? "capsule" : "box";
        joints += R"(", "size": [0.2, 0.5, 0.2], "offset": [0, 0.25, 0], "color": "#6cbf4a"}]})";
    }
    std::string clips;
    for (const char* name : {"run", "attack"}) {
        std::string tracks;
        for (int j = 0; j < kJoints; ++j) {
            if (!tracks.empty()) tracks += ", ";
            tracks += Track(j, "rotation", 20.0f);
            // Even joints get a second track, which makes 20 rotation and 10 offset tracks in each
            // clip.
            if (j % 2 == 0) tracks += ", " + Track(j, "offset", 0.05f);
        }
        if (!clips.empty()) clips += ", ";
        clips += R"({"name": ")" + std::string(name) +
                 R"(", "length": 1, "loop": true, "tracks": [)" + tracks + "]}";
    }
    return R"({"joints": [)" + joints + R"(], "clips": [)" + clips + "]}";
}

// Parsing and model building happen once, before the timed loop. The output vector is reserved up
// front and clear() keeps its capacity, so refilling it need not allocate on each call.
void PoseLoop(benchmark::State& state, const PoseRequest& first) {
    const Model model = ReadModel(json::Parse(MonsterLike(), "bench"), "bench", "monster");
    std::vector<PosedPart> out;
    out.reserve(model.PartCount());
    PoseRequest request = first;
    const std::uint64_t allocationsBefore = alloc_counter::AllocationCount();
    std::uint64_t calls = 0;
    ZUVA_CALLGRIND_START();
    for (auto _ : state) {
        out.clear();
        model.Pose(request, out);
        benchmark::DoNotOptimize(out.data());
        // Walk the clip so key lookups move as they do in play.
        request.time += 0.013f;
        // Both times move by the same step, so the gap between the blended clips stays fixed. At
        // 0.013 a call, a clip of length 1 is crossed in about 77 calls.
        request.fromTime += 0.013f;
        ++calls;
    }
    ZUVA_CALLGRIND_STOP();
    state.counters["parts"] = static_cast<double>(model.PartCount());
    state.counters["allocs_per_call"] = benchmark::Counter(
        static_cast<double>(alloc_counter::AllocationCount() - allocationsBefore) /
        static_cast<double>(calls));
}

void BM_PoseOneClip(benchmark::State& state) { PoseLoop(state, {.clip = 0}); }
BENCHMARK(BM_PoseOneClip)->Unit(benchmark::kNanosecond);

// Blends at half weight from the first clip listed in MonsterLike to the second, so two sets of
// tracks are in play.
void BM_PoseBlend(benchmark::State& state) {
    PoseLoop(state, {.clip = 1, .fromClip = 0, .fromTime = 0.4f, .weight = 0.5f});
}
BENCHMARK(BM_PoseBlend)->Unit(benchmark::kNanosecond);

// The empty request leaves every field at its default and names no clip, a baseline for the two
// cases above.
void BM_PoseRest(benchmark::State& state) { PoseLoop(state, {}); }
BENCHMARK(BM_PoseRest)->Unit(benchmark::kNanosecond);

}  // namespace
