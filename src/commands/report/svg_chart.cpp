/*
 * Draws one line chart with PLplot into an SVG file and returns the text of that file.
 * DrawSvgChart first walks the series to find both axis ranges and widens them, then opens the
 * file, sets up PLplot, draws grid, axes, texts and series, and adds the legend before it reads
 * the file back. On a log axis the y range and the plotted y values are in log10 units. PLplot
 * keeps pen, colour and character size between calls, so the order of the setting calls matters.
 */
#include "commands/report/svg_chart.h"

#include <plplot.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/io/read_whole_file.h"

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 600;
// The plot's box across the page; the legend takes the right.
constexpr double kLeft = 0.08;
constexpr double kRight = 0.65;
// The page's middle, as a fraction of the box's width.
constexpr double kPageMiddle = (0.5 - kLeft) / (kRight - kLeft);
// Subtitle lines wrap at about this many characters.
constexpr std::size_t kSubtitleWidth = 130;

// Palette 0: background, ink, grid, then the series' colours (colour-blind
// friendly, in the order lines are told apart best).
constexpr int kSeriesBase = 3;
constexpr int kPalette[][3] = {
    {255, 255, 255}, {30, 30, 30},   {215, 215, 215}, {0, 114, 178},   {230, 159, 0}, {0, 158, 115},
    {204, 121, 167}, {86, 180, 233}, {213, 94, 0},    {120, 120, 120}, {150, 20, 40}, {0, 0, 0},
    {150, 75, 150},  {60, 140, 60},  {170, 110, 40},  {90, 90, 200},
};
constexpr int kPaletteSize = static_cast<int>(sizeof kPalette / sizeof kPalette[0]);

// Skips the first three entries and wraps round: the palette has 16, so 0 gives 3, 12 gives 15 and
// 13 gives 3 again. A negative color would land below the series' colours.
int SeriesColor(int color) { return kSeriesBase + color % (kPaletteSize - kSeriesBase); }

struct Range {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    void Add(double v) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    bool Empty() const { return !(low <= high); }
};

// A little room around the data; a flat range gets a span of its own.
void Pad(Range& r, bool fromZero) {
    if (r.Empty()) r = {0.0, 1.0};
    // Done before the flat check, so a lone 5 on an axis from zero becomes 0 to 5 and then 0 to
    // 5.2, while without fromZero it becomes 4.5 to 5.5 and then 4.46 to 5.54.
    if (fromZero && r.low > 0.0) r.low = 0.0;
    if (r.high - r.low <= 0.0) {
        r.low -= 0.5;
        r.high += 0.5;
    }
    const double margin = (r.high - r.low) * 0.04;
    if (!fromZero || r.low < 0.0) r.low -= margin;
    r.high += margin;
}

// Breaks at spaces only. A word longer than the limit stays whole on a line of its own, and empty
// text still gives one empty line, which keeps its room under the title.
std::vector<std::string> Wrapped(const std::string& text) {
    std::vector<std::string> lines(1);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > kSubtitleWidth)
            lines.emplace_back();
        if (!lines.back().empty()) lines.back() += ' ';
        lines.back() += word;
        start = end + 1;
    }
    return lines;
}

// Values a log axis cannot show become infinite or NaN here, but stay in the list so that its
// indexes match those of s.y; the drawing loop skips them by the original value.
std::vector<double> Shown(const std::vector<double>& values, bool logY) {
    std::vector<double> out;
    out.reserve(values.size());
    for (const double v : values) out.push_back(logY ? std::log10(v) : v);
    return out;
}

// pllegend takes one array per property, so the vectors grow in step, one entry per labelled
// series; a series without a label is drawn but not listed. Colour, line style, width and symbol
// repeat those of the drawing loop in DrawSvgChart and have to change with it.
void DrawLegend(const ChartPlan& plan) {
    std::vector<PLINT> opts;
    std::vector<const char*> texts;
    std::vector<PLINT> colors;
    std::vector<PLINT> styles;
    std::vector<PLFLT> widths;
    std::vector<PLINT> symbolColors;
    std::vector<PLFLT> symbolScales;
    std::vector<PLINT> symbolNumbers;
    std::vector<const char*> symbols;
    for (const ChartSeries& s : plan.series) {
        if (s.label.empty()) continue;
        opts.push_back(PL_LEGEND_LINE | (s.markers ? PL_LEGEND_SYMBOL : 0));
        texts.push_back(s.label.c_str());
        colors.push_back(SeriesColor(s.color));
        styles.push_back(s.dashed ? 2 : 1);
        widths.push_back(s.thick ? 3.0 : 1.5);
        symbolColors.push_back(SeriesColor(s.color));
        symbolScales.push_back(0.8);
        symbolNumbers.push_back(1);
        symbols.push_back("#(728)");
    }
    if (opts.empty()) return;
    const std::vector<PLINT> textColors(opts.size(), 1);
    PLFLT legendWidth = 0.0;
    PLFLT legendHeight = 0.0;
    plschr(0.0, 0.7);
    pllegend(&legendWidth, &legendHeight, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX,
             PL_POSITION_RIGHT | PL_POSITION_OUTSIDE, 0.015, 0.0, 0.05, 0, 1, 1, 0, 0,
             static_cast<PLINT>(opts.size()), opts.data(), 0.8, 0.7, 1.8, 0.0, textColors.data(),
             texts.data(), nullptr, nullptr, nullptr, nullptr, colors.data(), styles.data(),
             widths.data(), symbolColors.data(), symbolScales.data(), symbolNumbers.data(),
             symbols.data());
}

}  // namespace

std::optional<std::string> DrawSvgChart(const ChartPlan& plan, const std::filesystem::path& file,
                                        std::string& error) {
    Range xs;
    Range ys;
    bool any = false;
    for (const ChartSeries& s : plan.series) {
        for (std::size_t i = 0; i < s.x.size() && i < s.y.size(); ++i) {
            if (!std::isfinite(s.x[i]) || !std::isfinite(s.y[i])) continue;
            if (plan.logY && s.y[i] <= 0.0) continue;
            xs.Add(s.x[i]);
            ys.Add(plan.logY ? std::log10(s.y[i]) : s.y[i]);
            any = true;
        }
    }
    Pad(xs, false);
    if (plan.logY) {
        if (ys.Empty()) ys = {0.0, 1.0};
        // Whole powers of ten, at least one decade: values from 20 to 3000 are 1.30 to 3.48 in
        // log10 and give 1 to 4; a lone 100 gives 2 to 3.
        ys.low = std::floor(ys.low);
        ys.high = std::max(std::ceil(ys.high), ys.low + 1.0);
    } else {
        Pad(ys, true);
    }
    // Comes after the padding, so runs 1 to 10, padded to 0.64 and 10.36, give an axis from 0 to
    // 11.
    if (plan.wholeX) {
        xs.low = std::floor(xs.low);
        xs.high = std::ceil(xs.high);
    }

    // Opened here, not by PLplot, which would end the program on a failure
    // to open; PLplot closes it at the end of the page.
    std::FILE* out = std::fopen(file.c_str(), "w");
    if (!out) {
        error = fmt::format("cannot write '{}': {}", file.string(), std::strerror(errno));
        return std::nullopt;
    }
    // Device, file, page size and colours have to be set before plinit, which starts the output
    // with them.
    plsstrm(0);
    plsdev("svg");
    plsfile(out);
    plspage(0.0, 0.0, kWidth, kHeight, 0, 0);
    PLINT r[kPaletteSize];
    PLINT g[kPaletteSize];
    PLINT b[kPaletteSize];
    for (int i = 0; i < kPaletteSize; ++i) {
        r[i] = kPalette[i][0];
        g[i] = kPalette[i][1];
        b[i] = kPalette[i][2];
    }
    plscmap0(r, g, b, kPaletteSize);
    plinit();
    plfontld(1);
    pladv(0);
    // Room on the right for the legend, above for title and subtitle.
    plvpor(kLeft, kRight, 0.11, 0.80);
    plwind(xs.low, xs.high, ys.low, ys.high);

    // The grid goes first so that axes and series lie on top of it.
    plcol0(2);
    plwidth(0.5);
    plbox(plan.wholeX ? "g" : "g", 0.0, 0, plan.logY ? "gl" : "g", 0.0, 0);
    plcol0(1);
    plwidth(1.0);
    plschr(0.0, 0.75);
    plbox("bcnst", 0.0, 0, plan.logY ? "bcnstvl" : "bcnstv", 0.0, 0);
    plmtex("b", 3.0, 0.5, 0.5, plan.xLabel.c_str());
    plmtex("l", 4.6, 0.5, 0.5, plan.yLabel.c_str());
    // Title and subtitle centred over the whole picture, legend included.
    const std::vector<std::string> subtitle = Wrapped(plan.subtitle);
    plschr(0.0, 0.65);
    // Distances count upwards from the box's top edge, so the last subtitle line is drawn first,
    // nearest to it.
    double line = 1.6;
    for (auto it = subtitle.rbegin(); it != subtitle.rend(); ++it, line += 1.5)
        plmtex("t", line, kPageMiddle, 0.5, it->c_str());
    // Displacements count in the current character height.
    plschr(0.0, 1.1);
    // line was counted at size 0.65 and is rescaled to the title's 1.1: two subtitle lines leave
    // it at 4.6, which gives about 3.1 title heights.
    plmtex("t", line * 0.65 / 1.1 + 0.4, kPageMiddle, 0.5, plan.title.c_str());
    if (!any) {
        plschr(0.0, 1.0);
        plmtex("t", -5.0, 0.5, 0.5, "no data");
    }

    for (const ChartSeries& s : plan.series) {
        // Points a log axis cannot show break the line there.
        std::vector<PLFLT> x;
        std::vector<PLFLT> y;
        // Draws the stretch gathered so far and empties it. With 5, 0, 7, 8 on a log axis the 5
        // stands alone and shows only if the series has markers, while a line joins 7 and 8.
        const auto flush = [&x, &y, &s] {
            if (x.size() > 1) plline(static_cast<PLINT>(x.size()), x.data(), y.data());
            if (s.markers && !x.empty())
                plstring(static_cast<PLINT>(x.size()), x.data(), y.data(), "#(728)");
            x.clear();
            y.clear();
        };
        plcol0(SeriesColor(s.color));
        pllsty(s.dashed ? 2 : 1);
        plwidth(s.thick ? 3.0 : 1.5);
        plschr(0.0, 0.6);
        const std::vector<double> shown = Shown(s.y, plan.logY);
        for (std::size_t i = 0; i < s.x.size() && i < s.y.size(); ++i) {
            if (!std::isfinite(s.x[i]) || !std::isfinite(s.y[i]) || (plan.logY && s.y[i] <= 0.0)) {
                flush();
                continue;
            }
            x.push_back(s.x[i]);
            y.push_back(shown[i]);
        }
        flush();
    }
    pllsty(1);
    plwidth(1.0);
    DrawLegend(plan);
    // Finishes and closes the file, so it has to come before the text is read back.
    plend1();

    std::optional<std::string> text = platform::ReadWholeFile(file, &error);
    // PLplot does not say when a write failed (a full disk): the end tells.
    if (text && text->find("</svg>") == std::string::npos) {
        error = fmt::format("'{}' was not written whole", file.string());
        return std::nullopt;
    }
    return text;
}
