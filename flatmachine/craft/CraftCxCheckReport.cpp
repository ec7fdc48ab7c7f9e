/*
 * Turns the computed check figures into labelled lines in the order in which the report prints
 * them, with texts left untranslated for the window that shows them.
 */
#include "flatmachine/craft/CraftCxCheckReport.h"

namespace velmar {

std::vector<CraftCxReportLine> CraftCxCheckReport(const tagCraftCxCheckFigures& figures,
                                                  const tagCraftCxFields& fields) {
    // Drops the right figure when both sides are alike: left 200 and right 180 give {200, 180},
    // but with symmetry set just {200}. The window chooses its layout by this count.
    const auto sides = [](bool symmetric, int left, int right) {
        return symmetric ? std::vector<int>{left} : std::vector<int>{left, right};
    };
    // One flag governs the three row lines of the body; the neck line asks its own.
    const bool body = fields.SymmetryBody != 0;
    return {
        {u"Total Rows:"_qs, sides(body, figures.LeftBodyRows, figures.RightBodyRows), {}},
        {u"Below Clip Rows:"_qs, sides(body, figures.LeftRowsToClip, figures.RightRowsToClip), {}},
        {u"Above Clip Rows:"_qs,
         sides(body, figures.LeftRowsAboveClip, figures.RightRowsAboveClip),
         {}},
        {u"Left Arm Needles:"_qs, {figures.LeftArmNeedles}, {}},
        {u"Right Arm Needles:"_qs, {figures.RightArmNeedles}, {}},
        {u"Clip Needles:"_qs, {figures.ClipNeedles}, {}},
        {u"Top Needles:"_qs, {figures.TopNeedles}, {}},
        {u"Neck Rows:"_qs,
         sides(fields.SymmetryNeck != 0, figures.LeftNeckRows, figures.RightNeckRows),
         {}},
        {u"Ribbing and Start Needles:"_qs, {}, figures.RibbingFits != 0 ? u"Yes"_qs : u"No"_qs},
        {u"Left Body Offsets:"_qs, {figures.LeftBodyOffset}, {}},
        {u"Right Body Offsets:"_qs, {figures.RightBodyOffset}, {}},
    };
}

}  // namespace velmar
