/*
 * Decides whether a filled-in craft bill can be built and reports the first obstacle as a message,
 * in some cases with the control to focus. ValidateCraftCx runs the check functions one after
 * another over the same input and stops at the first failure; an empty optional means a check has
 * no objection. The checks work from the bill's fields and row totals, while those for cycles and
 * for clip and cotton rows go through the parts object, which the input holds by non-const
 * reference. CheckCraftCxSize stands outside the anonymous namespace because it is also called on
 * its own.
 */
#include "flatmachine/craft/CraftCxValidation.h"

#include "flatmachine/commands/RoomMessages.h"
#include "flatmachine/craft/draw/RibbingTable.h"

#include <algorithm>
#include <cstdlib>

namespace velmar {
namespace {

using Failure = std::optional<CraftCxCheckFailure>;

// The space left and right of the middle of `width` needles holds `offset`.
bool OffsetFits(int width, int offset) {
    // Half rounds up, so an odd width allows one step more on the negative side: 7 needles give a
    // half of 4 and accept -4 to 3, while 8 needles accept -4 to 4.
    const int half = (width + 1) / 2;
    return offset >= 0 ? offset <= width - half : std::abs(offset) <= half;
}

Failure Fail(const char16_t* message, CraftCxFocus focus = CraftCxFocus::None) {
    return CraftCxCheckFailure{QString::fromUtf16(message), focus};
}

Failure CheckRibbing(const CraftCxValidationInput& in) {
    const tagCraftCxFields& f = in.fields;
    if (GetRibbingMode(f.RibbingKind, in.ribbingModeSetting) != 0) {
        int left = 0;
        int cycle = 0;
        int right = 0;
        GetRibbingCycle(f.RibbingKind, f.RibbingSide, left, cycle, right);
        // What remains between the two edges must be whole cycles. With edges of 1 and 1 and a
        // cycle of 4, 42 start needles pass (40 % 4 is 0) and 43 fail.
        if ((f.StartNeedles - left - right) % cycle != 0) {
            return Fail(u"start needles is conflict with ribbing", CraftCxFocus::StartNeedles);
        }
    }
    if (f.RibbingKind < 0) {
        return Fail(u"please select ribbing", CraftCxFocus::RibbingKind);
    }
    return std::nullopt;
}

struct PartRows {
    int leftBody = 0;
    int rightBody = 0;
    int leftNeck = 0;
    int rightNeck = 0;
};

PartRows PartRowsOf(const CraftCxTotals& totals) {
    return {totals.GetPartRows(PartLeftBody, 0), totals.GetPartRows(PartRightBody, 0),
            totals.GetPartRows(PartLeftNeck, 0), totals.GetPartRows(PartRightNeck, 0)};
}

Failure CheckRows(const CraftCxValidationInput& in) {
    const tagCraftCxFields& f = in.fields;
    const PartRows rows = PartRowsOf(in.totals);
    if (f.SymmetryBody == 0 && rows.leftBody != rows.rightBody) {
        return Fail(u"body rows does not equal");
    }
    // Unlike the comparison of the halves, the parity rule holds for both bodies whatever the
    // symmetry flag says.
    if (rows.leftBody % 2 != 0 || rows.rightBody % 2 != 0) {
        return Fail(u"body rows is odd");
    }
    if (f.SymmetryNeck == 0 && rows.leftNeck != rows.rightNeck) {
        return Fail(u"neck rows does not equal");
    }
    if (rows.leftNeck > rows.leftBody || rows.rightNeck > rows.rightBody) {
        return Fail(u"neck rows out of range");
    }
    return std::nullopt;
}

Failure CheckSpecialRows(const CraftCxValidationInput& in) {
    const auto bodies = in.fields.SymmetryBody != 0
                            ? std::vector<CraftCxPart>{PartLeftBody}
                            : std::vector<CraftCxPart>{PartLeftBody, PartRightBody};
    CraftCxCycles& cycles = in.parts.Cycles();
    // Two separate loops fix the priority: a clip error in the right body is reported ahead of a
    // cotton error in the left one.
    for (const CraftCxPart part : bodies) {
        if (!in.parts.Order(part).CheckClipRows(cycles)) {
            return Fail(u"clip data error");
        }
    }
    for (const CraftCxPart part : bodies) {
        if (!in.parts.Order(part).CheckCottonRows(cycles)) {
            return Fail(u"cotton data error");
        }
    }
    return std::nullopt;
}

Failure CheckNeckNeedles(const CraftCxValidationInput& in) {
    const tagCraftCxFields& f = in.fields;
    if (f.IsNoNeck()) {
        return std::nullopt;
    }
    int leftHalf = 0;
    int rightHalf = 0;
    const tagCraftCxCheckFigures figures = in.totals.GetCheckFigures(leftHalf, rightHalf);
    // Just the sums are compared, so needles moved from the left half to the right one still
    // match.
    if (f.LeftNeedles + f.RightNeedles != figures.LeftArmNeedles + figures.RightArmNeedles) {
        return Fail(u"middle needles not match", CraftCxFocus::MiddleNeedles);
    }
    return std::nullopt;
}

Failure CheckCycles(const CraftCxValidationInput& in) {
    struct Part {
        CraftCxPart grid;
        bool inUse;
    };
    const tagCraftCxFields& f = in.fields;
    // The left parts are checked in every case; a right part joins when its symmetry flag is 0.
    const Part parts[] = {{PartLeftBody, true},
                          {PartLeftNeck, true},
                          {PartRightBody, f.SymmetryBody == 0},
                          {PartRightNeck, f.SymmetryNeck == 0}};
    for (const Part& part : parts) {
        const CraftCxRows& rows = in.parts.Rows(part.grid);
        if (part.inUse &&
            !in.parts.Cycles().CheckCycles(rows.IsBody(), rows.IsLeft(), rows.RowCount())) {
            return Fail(u"cycle data error");
        }
    }
    return std::nullopt;
}

}  // namespace

Failure CheckCraftCxSize(const CraftCxValidationInput& in) {
    const tagCraftCxFields& f = in.fields;
    if (!OffsetFits(f.StartNeedles, f.NeedlesOffset)) {
        return Fail(u"offset out of range", CraftCxFocus::NeedlesOffset);
    }
    if (!OffsetFits(f.MiddleNeedles, f.NeckOffset)) {
        return Fail(u"offset out of range", CraftCxFocus::NeckOffset);
    }
    const QSize canvas(in.canvasColumns, in.canvasRows);
    const int widest = in.totals.GetPartNeedles(PartLeftBody, true, false) +
                       in.totals.GetPartNeedles(PartRightBody, true, false);
    // Both bodies' widest needles count together: 40 and 35 beside 120 start needles need 196
    // columns.
    if (const int columns = widest + f.StartNeedles + 1; columns > in.canvasColumns) {
        return CraftCxCheckFailure{ColsOutOfRangeMessage(columns, canvas)};
    }
    const PartRows rows = PartRowsOf(in.totals);
    const int neck = f.VNeckSplit != 0 ? std::max(rows.leftNeck, rows.rightNeck) : 0;
    constexpr int kSpareRows = 100;
    // The taller body counts once, ribbing and rubbish rows twice. Bodies of 300 and 280 rows with
    // 20 ribbings, 10 rubbish rows and no split neck need 300 + 60 + 100 = 460 rows.
    const int height = std::max(rows.leftBody, rows.rightBody) +
                       2 * (f.Ribbings + in.totals.GetRubbishRows()) + kSpareRows + neck;
    if (height > in.canvasRows) {
        return CraftCxCheckFailure{RowsOutOfRangeMessage(height, canvas)};
    }
    return std::nullopt;
}

Failure ValidateCraftCx(const CraftCxValidationInput& in) {
    // The order of this list decides which message the user sees when several checks would fail.
    for (const auto check : {CheckRibbing, CheckCraftCxSize, CheckRows, CheckSpecialRows,
                             CheckNeckNeedles, CheckCycles}) {
        if (Failure failure = check(in)) {
            return failure;
        }
    }
    return std::nullopt;
}

}  // namespace velmar
