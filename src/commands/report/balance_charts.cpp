/*
 * Turns the balance model into chart plans: titles, axis labels and series of points, with no
 * drawing done here. The per-run tables hold one value per seed and are reduced to medians here,
 * while the upgrade, difficulty and economy figures arrive already reduced and are only copied. A
 * missing value stays in its series as NaN, so x and y keep the same length.
 */
#include "commands/report/balance_charts.h"

#include <fmt/format.h>

#include <cmath>
#include <iterator>

namespace {

// Palette entries of svg_chart.cpp's series colours.
constexpr int kBlack = 8;
constexpr int kGrey = 6;
// Every series colour but the grey and the black of the median.
constexpr int kSeedColors[] = {0, 1, 2, 3, 4, 5, 9, 10, 11, 12};
// Past this many seeds a legend entry per seed says nothing.
constexpr std::size_t kMaxSeedLegend = 10;

// The defaults describe a plain thin line, so a caller names only what differs, as in {.color = 1,
// .dashed = true}.
struct Style {
    int color = 0;
    bool dashed = false;
    bool thick = false;
    bool markers = false;
};

// Returns a styled series without points; the caller appends x and y in pairs.
ChartSeries Line(std::string label, Style style) {
    ChartSeries line;
    line.label = std::move(label);
    line.color = style.color;
    line.dashed = style.dashed;
    line.thick = style.thick;
    line.markers = style.markers;
    return line;
}

// Needs at least one seed. The range shows the first and last seeds in recorded order, which are
// the smallest and largest only if the seeds were recorded ascending.
std::string SeedsText(const BalanceModel& model) {
    if (model.seeds.size() == 1) return fmt::format("seed {}", model.seeds.front());
    return fmt::format("{} seeds ({} to {})", model.seeds.size(), model.seeds.front(),
                       model.seeds.back());
}

// One thin line per seed and the median over the seeds, thick, with markers.
ChartPlan PerSeedChart(const BalanceModel& model, const std::vector<PerRun>& table,
                       std::string title, std::string yLabel) {
    ChartPlan plan;
    plan.title = std::move(title);
    plan.xLabel = "run";
    plan.yLabel = std::move(yLabel);
    // Ten seeds still get a colour and a legend entry each; from eleven on they all turn grey and
    // share one entry.
    const bool many = model.seeds.size() > kMaxSeedLegend;
    // A single seed gets no line of its own, since its median is the same line and would cover it.
    for (std::size_t s = 0; s < model.seeds.size() && model.seeds.size() > 1; ++s) {
        ChartSeries line;
        line.label =
            many ? (s == 0 ? "one line per seed" : "") : fmt::format("seed {}", model.seeds[s]);
        // The palette has as many entries as kMaxSeedLegend, so coloured seeds never share one;
        // the modulo keeps the index in range should that limit be raised.
        line.color = many ? kGrey : kSeedColors[s % std::size(kSeedColors)];
        for (const PerRun& r : table) {
            line.x.push_back(r.run);
            // Index s means the same seed here as in model.seeds, because the model fills every
            // row in that order, with NaN for a seed that lacks the run.
            line.y.push_back(r.bySeed[s]);
        }
        plan.series.push_back(std::move(line));
    }
    ChartSeries median;
    median.label = model.seeds.size() > 1 ? "median over the seeds" : SeedsText(model);
    median.color = kBlack;
    median.thick = true;
    median.markers = true;
    for (const PerRun& r : table) {
        median.x.push_back(r.run);
        // Median skips seeds without a value. NAN stands in when none has one, so the run still
        // takes up its place.
        median.y.push_back(Median(r.bySeed).value_or(NAN));
    }
    plan.series.push_back(std::move(median));
    plan.subtitle = model.seeds.size() > 1
                        ? fmt::format(
                              "{}, {} runs each; median: the middle seed of each run "
                              "(the lower of the two middle ones)",
                              SeedsText(model), model.runs)
                        : fmt::format("{}, {} runs", SeedsText(model), model.runs);
    return plan;
}

ChartPlan GoldChart(const BalanceModel& model) {
    ChartPlan plan;
    plan.title = "Gold earned per run, and gold left after permanent upgrades";
    plan.subtitle = fmt::format(
        "{}, median over the seeds; left: the balance after the menu's purchases that follow "
        "the run",
        SeedsText(model));
    plan.xLabel = "run";
    plan.yLabel = "gold";
    ChartSeries earned = Line("gold earned in the run", {.color = 0, .markers = true});
    for (const PerRun& r : model.goldEarned) {
        earned.x.push_back(r.run);
        earned.y.push_back(Median(r.bySeed).value_or(NAN));
    }
    ChartSeries left =
        Line("gold left after buying", {.color = 1, .dashed = true, .markers = true});
    // This table has no row for the last run, as no menu purchases follow it, so the line ends one
    // run before the earned one. With a single run it has no points.
    for (const PerRun& r : model.goldLeft) {
        left.x.push_back(r.run);
        left.y.push_back(Median(r.bySeed).value_or(NAN));
    }
    plan.series = {std::move(earned), std::move(left)};
    return plan;
}

ChartPlan PermanentChart(const BalanceModel& model) {
    ChartPlan plan;
    plan.title = "Permanent upgrades: the run each level was bought in";
    plan.subtitle = fmt::format(
        "{}; per level bought, the median run over the seeds that bought it (bought in the "
        "menu before that run)",
        SeedsText(model));
    plan.xLabel = "run";
    plan.yLabel = "permanent level bought";
    // Median picks one of the recorded runs and never averages two, so each x is a whole run
    // number.
    plan.wholeX = true;
    // Counts the upgrades that were bought, not the catalogue's entries, so an upgrade's colour
    // can differ between reports.
    int color = 0;
    for (const BalanceModel::UpgradeRuns& upgrade : model.permanentLevels) {
        // Upgrades bought on the same schedule lie on one another: every
        // other one dashed, so both show.
        ChartSeries line = Line(ToString(upgrade.upgrade),
                                {.color = color, .dashed = color % 2 == 1, .markers = true});
        ++color;
        for (std::size_t i = 0; i < upgrade.levels.size(); ++i) {
            // The two lists run in parallel: level 3 with median run 5 becomes the point (5, 3).
            line.x.push_back(upgrade.medianRun[i]);
            line.y.push_back(upgrade.levels[i]);
        }
        plan.series.push_back(std::move(line));
    }
    return plan;
}

ChartPlan DifficultyChart(const BalanceModel& model) {
    ChartPlan plan;
    plan.title = "Difficulty: seconds the hero needs per monster, by kind";
    plan.subtitle =
        "Bolts needed (health / whole damage, rounded up) x seconds between bolts, at the "
        "upgrade levels of the median seed by damage per second the first time it reached the "
        "level; no distance bonus, no flight time; dashed: past the highest level reached, "
        "its upgrades kept";
    plan.xLabel = "level";
    plan.yLabel = "seconds per kill (log scale)";
    // A logarithmic axis needs values above 0. The model guarantees that here, since it divides at
    // least one bolt by a positive speed, or gives NaN.
    plan.logY = true;
    int color = 0;
    for (std::size_t kind = 0; kind < model.monsterKinds.size(); ++kind, ++color) {
        ChartSeries reached =
            Line(ToString(model.monsterKinds[kind]), {.color = color, .thick = true});
        // Shares the colour of the solid line and has no label, so the kind is named once.
        ChartSeries beyond = Line("", {.color = color, .dashed = true});
        for (const KillTimes& t : model.killTimes) {
            ChartSeries& line = t.extrapolated ? beyond : reached;
            // The dashed part starts where the solid one ends.
            if (t.extrapolated && beyond.x.empty() && !reached.x.empty()) {
                beyond.x.push_back(reached.x.back());
                beyond.y.push_back(reached.y.back());
            }
            line.x.push_back(t.level);
            // The seconds are stored in the order of monsterKinds, so kind indexes both.
            line.y.push_back(t.seconds[kind]);
        }
        plan.series.push_back(std::move(reached));
        plan.series.push_back(std::move(beyond));
    }
    return plan;
}

ChartPlan EconomyChart(const BalanceModel& model) {
    ChartPlan plan;
    plan.title = "Experience per level against the next run upgrade's price";
    plan.subtitle = fmt::format(
        "{}, median over the seeds that played the level in that run; price: the cheapest run "
        "upgrade's shown price at the level's end (what the greedy player buys next)",
        SeedsText(model));
    plan.xLabel = "level";
    plan.yLabel = "experience (log scale)";
    plan.logY = true;
    for (std::size_t i = 0; i < model.economyRuns.size(); ++i) {
        // Both lines of a run share its colour: solid for what was earned, dashed for what the
        // next upgrade costs. They can be compared level by level because they get the same x
        // values.
        const int color = static_cast<int>(i);
        ChartSeries exp = Line(fmt::format("run {}: experience earned", model.economyRuns[i]),
                               {.color = color, .thick = true});
        ChartSeries price = Line(fmt::format("run {}: next upgrade's price", model.economyRuns[i]),
                                 {.color = color, .dashed = true});
        // economy has one entry per economyRuns entry, in the same order, so i must index both.
        for (const LevelEconomy& l : model.economy[i]) {
            exp.x.push_back(l.level);
            exp.y.push_back(l.expEarned);
            price.x.push_back(l.level);
            price.y.push_back(l.nextRunUpgradePrice);
        }
        plan.series.push_back(std::move(exp));
        plan.series.push_back(std::move(price));
    }
    return plan;
}

}  // namespace

// PerSeedChart serves two tables because both hold one value per run and seed; the other charts
// each need their own series and notes.
std::vector<NamedChart> MakeBalanceCharts(const BalanceModel& model) {
    std::vector<NamedChart> charts;
    charts.push_back({"level_per_run.svg",
                      PerSeedChart(model, model.levelReached, "Level reached per run", "level")});
    charts.push_back(
        {"minutes_per_run.svg",
         PerSeedChart(model, model.minutes, "Length of each run", "minutes of game time")});
    charts.push_back({"gold_per_run.svg", GoldChart(model)});
    charts.push_back({"permanent_upgrades.svg", PermanentChart(model)});
    charts.push_back({"difficulty.svg", DifficultyChart(model)});
    charts.push_back({"experience_and_prices.svg", EconomyChart(model)});
    return charts;
}
