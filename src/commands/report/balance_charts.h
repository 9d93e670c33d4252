#pragma once
// The six charts of the balance report, as PLplot draws them (svg_chart.h),
// each with a file name of its own under the report's charts/ folder.

#include <string>
#include <vector>

#include "commands/report/balance_model.h"
#include "commands/report/svg_chart.h"

struct NamedChart {
    std::string fileName;  // "level_per_run.svg", ...
    ChartPlan plan;
};

std::vector<NamedChart> MakeBalanceCharts(const BalanceModel& model);
