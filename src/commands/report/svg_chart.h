#pragma once
// SvgChart: one line chart of the balance report, drawn by PLplot's SVG
// driver into a file and read back as text, so the report can both keep the
// picture and inline it into its page. A chart has a title, a subtitle
// saying exactly what is plotted, labelled axes (with units) and a legend.
//
// PLplot keeps one drawing state per process; charts are drawn one at a
// time, on one thread.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct ChartSeries {
    std::string label;
    std::vector<double> x;
    std::vector<double> y;
    // An index into the chart palette, from 0.
    int color = 0;
    bool dashed = false;
    bool thick = false;
    bool markers = false;
};

struct ChartPlan {
    std::string title;
    std::string subtitle;
    std::string xLabel;
    std::string yLabel;
    // Values at or below 0 are left out of a log axis.
    bool logY = false;
    // Whole numbers only on the x axis (runs, levels).
    bool wholeX = true;
    std::vector<ChartSeries> series;
};

// Draws plan into file (replaced) and returns its SVG text, or nothing with
// error set. A chart without a single point still draws its frame, saying so.
std::optional<std::string> DrawSvgChart(const ChartPlan& plan, const std::filesystem::path& file,
                                        std::string& error);
