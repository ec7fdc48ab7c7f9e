// The checks that refuse to compile a pattern the machine cannot knit:
// actions that one row cannot combine, colours without an action and
// stitches beyond the needle bed.

#include "flatmachine/VelmarType.h"

#include "compiler/assist/CompileAssist.h"
#include "flatmachine/canvases/ActionBits.h"
#include "flatmachine/compile/KnitRows.h"
#include "flatmachine/compile/RowActions.h"
#include "flatmachine/funclines/FuncLineFind.h"
#include "language/LanguageHelper.h"
#include "settings/boxes/Message.h"
#include "settings/groups/VelmarSettings.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace velmar {
namespace {

using compile::CCompileAssist;
using stitchbed::CanvasInfoTag;

// Shows the faults of the row numbered `rowNumber` from the first knitted
// row (1); false when there are any.
bool RowPasses(int rowNumber, const QStringList& faults) {
    if (faults.isEmpty()) {
        return true;
    }
    QString text = CLanguageHelper::GetLangString(u"%dRow"_qs);
    text.replace(u"%d"_qs, QString::number(rowNumber));
    for (const QString& fault : faults) {
        text += u'\n' + CLanguageHelper::GetLangString(fault);
    }
    prefsmith::Message(text, u"Check Error"_qs, prefsmith::MB_OK | prefsmith::MB_ICONINFORMATION);
    return false;
}

// The rows of the knit canvas with what their function lines say of them.
struct CheckedRows {
    const QImage& knit;
    const std::vector<RowControl>& controls;
    std::span<const std::uint8_t> userMicros;
};

// Sub-rows 1 and on of a row's user-micro cells, whose colours are
// `microColours` from the left.
bool MicroSubRowsPass(const CheckedRows& rows, int rowNumber, int group,
                      std::span<const std::uint8_t> microColours, bool bothWays) {
    const int height = CCompileAssist::GetUwdHeight(group, rows.userMicros);
    for (int k = 1; k < height; ++k) {
        RowActions actions;
        for (const std::uint8_t micro : microColours) {
            const std::uint8_t colour =
                CCompileAssist::GetUwdColor(group, micro, rows.userMicros, k);
            actions.AddCell(CVelmarType::GetActionType(colour));
            actions.AddConnection(
                colour, CCompileAssist::GetUwdColor(group, micro, rows.userMicros, k + 1));
        }
        if (!RowPasses(rowNumber, actions.Faults(bothWays))) {
            return false;
        }
    }
    return true;
}

// Row `y`, in which a user-micro cell knits its sub-row 0 and goes on to
// its sub-row 1, and then the further sub-rows of its user-micro cells.
bool RowCombinationsPass(const CheckedRows& rows, int y, bool bothWays) {
    const int rowNumber = rows.knit.height() - y;
    const std::span<const std::uint8_t> row = CellRow(rows.knit, y);
    const std::span<const std::uint8_t> nextRow = CellRow(rows.knit, y - 1);
    const int group = rows.controls[static_cast<std::size_t>(y)].microGroup;
    std::vector<std::uint8_t> microColours;
    RowActions actions;
    for (std::size_t x = 0; x < row.size(); ++x) {
        std::uint8_t colour = row[x];
        std::optional<std::uint8_t> next;
        if (x < nextRow.size()) {
            next = nextRow[x];
        }
        if (CCompileAssist::IsUserMicroColor(colour)) {
            microColours.push_back(colour);
            next = CCompileAssist::GetUwdColor(group, colour, rows.userMicros, 1);
            colour = CCompileAssist::GetUwdColor(group, colour, rows.userMicros, 0);
        }
        actions.AddCell(CVelmarType::GetActionType(colour));
        if (next) {
            actions.AddConnection(colour, *next);
        }
    }
    return RowPasses(rowNumber, actions.Faults(bothWays)) &&
           (microColours.empty() ||
            MicroSubRowsPass(rows, rowNumber, group, microColours, bothWays));
}

// A row holding no stitch is never beyond the needles, however few the
// machine has.
bool RowNeedlesPass(const CheckedRows& rows, int y, std::int64_t needles) {
    bool undefined = false;
    std::optional<std::size_t> lastUsed;
    const std::span<const std::uint8_t> row = CellRow(rows.knit, y);
    for (std::size_t x = 0; x < row.size(); ++x) {
        const std::uint32_t actionWord = CVelmarType::GetActionType(row[x]);
        if (action::IsUndefined(actionWord)) {
            undefined = true;
        } else if (actionWord != 0) {
            lastUsed = x;
        }
    }
    QStringList faults;
    if (undefined) {
        faults << QString::fromUtf16(kUndefinedColourFault);
    }
    if (lastUsed && needles >= 0 && static_cast<std::int64_t>(*lastUsed) >= needles) {
        faults << u"out of flat machine's needles"_qs;
    }
    return RowPasses(rows.knit.height() - y, faults);
}

// Visits the rows from the first knitted one up to the one with the end
// mark, that one included, until a row fails.
template <typename RowCheck>
bool RowsPass(const CheckedRows& rows, RowCheck rowPasses) {
    for (int y = rows.knit.height() - 1; y >= 0; --y) {
        if (!rowPasses(y)) {
            return false;
        }
        if (rows.controls[static_cast<std::size_t>(y)].endMark) {
            break;
        }
    }
    return true;
}

}  // namespace

bool GoesOnUnread(CanvasLookup lookup) {
    if (lookup == CanvasLookup::Unreadable) {
        prefsmith::Message(
            u"The cells of the knit canvas or of the function-line canvas cannot be read."_qs);
    }
    return lookup == CanvasLookup::Missing;
}

KnitRows CVelmarType::ReadKnitRows() {
    std::array<const CanvasInfoTag*, 2> canvases{};
    KnitRows rows;
    rows.lookup =
        FindReadableCanvases(*this, {kViewTypeKnit, stitchbed::kViewTypeFuncLine}, canvases);
    if (rows.lookup != CanvasLookup::Readable) {
        return rows;
    }
    rows.knit = canvases[0]->pBitmap.get();
    rows.controls.resize(static_cast<std::size_t>(rows.knit->height()));
    for (int y = 0; y < rows.knit->height(); ++y) {
        RowControl& control = rows.controls[static_cast<std::size_t>(y)];
        control.microGroup = GetFuncLineValue(*canvases[1], y, funcline::kUserMicroGroup);
        control.endMark = GetFuncLineValue(*canvases[1], y, funcline::kEndMark) != 0;
    }
    return rows;
}

// Which actions one row may combine is checked only for a simple machine
// of one knitting system; every machine checks its colours and needles.
bool CVelmarType::PreCheck() {
    if (GetVelmarParameters(VelmarPreCheck) == 0) {
        return true;
    }
    const KnitRows knitRows = ReadKnitRows();
    if (knitRows.lookup != CanvasLookup::Readable) {
        return GoesOnUnread(knitRows.lookup);
    }
    const bool bothWays = GetVelmarParameters(VelmarFBTransfer) != 0;
    const CheckedRows rows{*knitRows.knit, knitRows.controls, m_pattern.m_uwdData};
    using Field = tagFlatMachineInfo;
    const bool simpleOneSystem =
        m_flatInfo[Field::SystemKind] == 1 && m_flatInfo[Field::MachineKind] == 1;
    if (simpleOneSystem &&
        !RowsPass(rows, [&](int y) { return RowCombinationsPass(rows, y, bothWays); })) {
        return false;
    }
    const std::int64_t needles =
        std::int64_t{m_flatInfo[Field::BedWidth]} * m_flatInfo[Field::NeedlesPerInch];
    return RowsPass(rows, [&](int y) { return RowNeedlesPass(rows, y, needles); });
}

}  // namespace velmar
