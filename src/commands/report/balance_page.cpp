/*
 * Builds the report page as one string from a finished model, the run settings and the drawn
 * charts. BalancePage writes the head and style, then the table from SummaryRows, then a figure
 * per chart, whose SVG passes through InlineSvg so that two charts on the page can't share an id.
 * Figures that differ by seed are reduced to text by Spread, and NaN stands throughout for a seed
 * that has no value. No file is read or written here.
 */
#include "commands/report/balance_page.h"

#include <fmt/format.h>

#include <cmath>

namespace {

// Works on one character at a time, so the ampersand of an entity it has just written is not
// escaped again. An apostrophe passes unchanged, so the result fits element text and double-quoted
// attributes, not single-quoted ones.
std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// "12" or "12 (10 to 15)" over the seeds.
std::string Spread(const std::vector<double>& values, const char* format) {
    // NaN has to go before the search for the lowest and highest: it compares false with
    // everything, which breaks the ordering minmax_element relies on.
    std::vector<double> finite;
    for (const double v : values) {
        if (std::isfinite(v)) finite.push_back(v);
    }
    const std::optional<double> median = Median(finite);
    // Catches an empty list as well as one of nothing but NaN. Past this line finite has at least
    // one entry, so low and high can be dereferenced.
    if (!median) return "none";
    const auto [low, high] = std::minmax_element(finite.begin(), finite.end());
    std::string text = fmt::format(fmt::runtime(format), *median);
    // The format is used once for each end, so it must hold a single placeholder: "{:.0f}" becomes
    // " ({:.0f} to {:.0f})", and the values 10, 12 and 15 give "12 (10 to 15)". It is only checked
    // while running, where a malformed one throws.
    if (*low != *high)
        text += fmt::format(fmt::runtime(" (" + std::string(format) + " to " + format + ")"), *low,
                            *high);
    return text;
}

// The run in which each seed first reached level, or NaN.
std::vector<double> FirstRunReaching(const BalanceModel& model, int level) {
    // NaN means not reached so far, and the isnan test below lets only the first hit through. This
    // relies on levelReached being in run order. A seed without the run has NaN there, which is
    // never >= level. A seed that reaches levels 8, 12 and 11 in runs 1 to 3 gets run 2 for level
    // 10.
    std::vector<double> runs(model.seeds.size(), NAN);
    for (const PerRun& r : model.levelReached) {
        for (std::size_t s = 0; s < runs.size(); ++s) {
            if (std::isnan(runs[s]) && r.bySeed[s] >= level) runs[s] = r.run;
        }
    }
    return runs;
}

std::string SummaryRows(const BalanceModel& model, const ReportSettings& settings) {
    std::string rows;
    // Escapes both the name and the value, so callers hand over plain text; markup passed here
    // would show up as text.
    const auto row = [&rows](const std::string& name, const std::string& value,
                             bool warning = false) {
        rows += fmt::format("<tr{}><th>{}</th><td>{}</td></tr>\n",
                            warning ? " class=\"warning\"" : "", Escaped(name), Escaped(value));
    };
    const std::string seeds =
        settings.firstSeed == settings.lastSeed
            ? fmt::format("seed {}", settings.firstSeed)
            : fmt::format("seeds {} to {}", settings.firstSeed, settings.lastSeed);
    row("Simulated", fmt::format("{}, {} runs each, {} player, runs cut off after {} game seconds",
                                 seeds, settings.runs, settings.policy, settings.maxGameSeconds));
    const bool several = model.seeds.size() > 1;
    row("Values", several ? "median over the seeds (the middle seed; the lower of two), "
                            "then the lowest to the highest seed in brackets"
                          : "of the one seed");
    std::vector<double> firstLevel;
    std::vector<double> firstMinutes;
    for (const RunRow& r : model.firstRuns) {
        firstLevel.push_back(r.levelReached);
        firstMinutes.push_back(r.gameSeconds / 60.0);
    }
    row("First run: level reached", Spread(firstLevel, "{:.0f}"));
    row("First run: minutes of game time", Spread(firstMinutes, "{:.1f}"));
    for (const int level : {10, 20, 30}) {
        const std::vector<double> runs = FirstRunReaching(model, level);
        // Three cases follow. With 2 of 5 seeds missing, Spread covers the other 3 and the note
        // about the 2 is added; with all 5 missing, Spread's "none" is replaced by a sentence;
        // with none missing, the spread stands alone.
        const auto missing =
            std::count_if(runs.begin(), runs.end(), [](double v) { return std::isnan(v); });
        std::string text = Spread(runs, "{:.0f}");
        if (missing == static_cast<std::ptrdiff_t>(runs.size())) {
            text = fmt::format("not reached in {} runs", model.runs);
        } else if (missing > 0) {
            text += fmt::format("; {} of {} seeds never reached it", missing, runs.size());
        }
        row(fmt::format("Run that first reaches level {}", level), text);
    }
    std::string cut = "none";
    if (!model.timedOut.empty()) {
        cut = fmt::format("{} runs:", model.timedOut.size());
        std::size_t shown = 0;
        for (const RunRow& r : model.timedOut) {
            // Lists the first 20 runs and puts dots in place of the 21st, while the count in front
            // stays the full number.
            if (++shown > 20) {
                cut += " ...";
                break;
            }
            cut += fmt::format(" seed {} run {} (level {});", r.seed, r.run, r.levelReached);
        }
    }
    row("Runs cut off by the time limit", cut, !model.timedOut.empty());
    row("Every run ended by the hero's death",
        model.timedOut.empty()
            ? "yes"
            : fmt::format("NO: {} runs were cut off after {} game seconds; their levels and "
                          "lengths are lower bounds",
                          model.timedOut.size(), settings.maxGameSeconds),
        !model.timedOut.empty());
    return rows;
}

// Handed to fmt as an argument and not as part of the format string, so the braces of the rules
// need no doubling.
constexpr const char* kStyle =
    R"(body { font-family: sans-serif; margin: 2em auto; max-width: 1000px; color: #1e1e1e; }
h1 { font-size: 1.6em; } h2 { font-size: 1.2em; margin-top: 2em; }
table { border-collapse: collapse; } th, td { text-align: left; padding: 0.3em 0.8em; border-bottom: 1px solid #ddd; }
th { font-weight: 600; } .warning td { color: #b00000; font-weight: 600; }
figure { margin: 1em 0; } figure svg { width: 100%; height: auto; border: 1px solid #eee; }
p.note { color: #555; })";

}  // namespace

namespace {

// The search goes on behind the inserted text. That matters because the replacements used below
// contain the text searched for, and starting over would find it again without end. For the same
// reason from must not be empty.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::string InlineSvg(const std::string& svg, const std::string& idPrefix) {
    // Starting at the first "<svg" is what drops the prolog and document type. Without such a tag
    // the result is empty, and the page gets an empty figure.
    const std::size_t start = svg.find("<svg");
    if (start == std::string::npos) return {};
    // The first '>' counts as the end of the opening tag, so no attribute value in that tag may
    // contain one.
    const std::size_t tagEnd = svg.find('>', start);
    if (tagEnd == std::string::npos) return {};
    // Attributes of the opening tag only: the drawing is left as it is.
    std::string tag = "<svg";
    std::size_t at = start + 4;
    while (at < tagEnd) {
        const std::size_t nameStart = svg.find_first_not_of(" \t\r\n", at);
        if (nameStart == std::string::npos || nameStart >= tagEnd) break;
        const std::size_t equals = svg.find('=', nameStart);
        // A failed search hands npos on to the next, so the one test of close covers a missing
        // equals sign and either missing quote.
        const std::size_t open = equals == std::string::npos ? equals : svg.find('"', equals);
        const std::size_t close = open == std::string::npos ? open : svg.find('"', open + 1);
        if (close == std::string::npos || close > tagEnd) {
            tag += svg.substr(nameStart, tagEnd - nameStart);
            break;
        }
        const std::string name = svg.substr(nameStart, equals - nameStart);
        // The prefix test catches xmlns as well as forms such as xmlns:xlink. From width="800"
        // viewBox="0 0 8 6" only the viewBox is kept, and the page's style sets the size.
        if (!name.starts_with("xmlns") && name != "width" && name != "height")
            tag += ' ' + svg.substr(nameStart, close + 1 - nameStart);
        at = close + 1;
    }
    std::string element = tag + svg.substr(tagEnd);
    // An id and its uses must get the same prefix, or a clip path would point at nothing. The last
    // pattern also matches xlink:href, which ends the same way.
    ReplaceAll(element, "id=\"", "id=\"" + idPrefix);
    ReplaceAll(element, "url(#", "url(#" + idPrefix);
    ReplaceAll(element, "href=\"#", "href=\"#" + idPrefix);
    return element;
}

std::string BalancePage(const BalanceModel& model, const ReportSettings& settings,
                        const std::vector<PageChart>& charts) {
    std::string page = fmt::format(
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Zuva balance report</title>\n<style>\n{}\n</style>\n</head>\n<body>\n"
        "<h1>Zuva balance report</h1>\n",
        kStyle);
    page += "<table class=\"summary\">\n" + SummaryRows(model, settings) + "</table>\n";
    if (!model.timedOut.empty())
        page +=
            "<p class=\"note\"><strong>Some runs were cut off by the time limit</strong>: "
            "they did not end by the hero's death.</p>\n";
    page +=
        "<p class=\"note\">The tables beside this page: runs.csv (one row per seed and run), "
        "levels.csv (one row per level played), purchases.csv (one row per upgrade "
        "bought).</p>\n";
    // Counting from 1 gives the prefixes "chart1-", "chart2-" and so on, different for each chart.
    // The title is escaped, but the SVG goes in as markup.
    for (std::size_t i = 0; i < charts.size(); ++i) {
        page += fmt::format("<h2>{}</h2>\n<figure>\n{}\n</figure>\n", Escaped(charts[i].title),
                            InlineSvg(charts[i].svg, fmt::format("chart{}-", i + 1)));
    }
    page += "</body>\n</html>\n";
    return page;
}
