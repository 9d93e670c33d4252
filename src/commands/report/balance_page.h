#pragma once
// report.html: the summary a designer reads first, then every chart inline.

#include <string>
#include <vector>

#include "commands/report/balance_model.h"
#include "commands/report/balance_report.h"

struct PageChart {
    std::string title;
    std::string svg;  // as PLplot wrote it
};

std::string BalancePage(const BalanceModel& model, const ReportSettings& settings,
                        const std::vector<PageChart>& charts);

// The SVG element alone, fit for a page: no XML prolog or document type, no
// namespace addresses (HTML knows inline SVG), scaled to the page's width,
// and its ids (PLplot's clip paths) prefixed with idPrefix, since ids are
// shared by every chart of one page.
std::string InlineSvg(const std::string& svg, const std::string& idPrefix);
