#pragma once

#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/rows/CraftCxTotals.h"

#include <QString>

#include <vector>

// The lines of the craft bill's "Check" report, which shows the piece's
// figures without judging them.
namespace velmar {

// A label followed by one number, by the left and the right number, or by a
// word. Label and word are base texts.
struct CraftCxReportLine {
    QString label;
    std::vector<int> numbers;
    QString word;  // in place of numbers

    friend bool operator==(const CraftCxReportLine&, const CraftCxReportLine&) = default;
};

// A body line has both sides unless the body is symmetric, the neck line
// both sides unless the neck is.
std::vector<CraftCxReportLine> CraftCxCheckReport(const tagCraftCxCheckFigures& figures,
                                                  const tagCraftCxFields& fields);

}  // namespace velmar
