// The package definitions of a compile: the user packages drawn on the
// knit canvas above the end row, and the built-in package of the fixed
// package colours.
//
// A user package is a run of canvas rows with function line 1 item 3 set.
// Its first row holds the package's colours, one cell per column; the body
// rows from the fourth row on hold what each column knits; above them, two
// empty rows, the marker row (marker value = mode digit x 100 + colour
// count), the cycle row and the row-step row.

#include "compiler/assist/CompileAssist.h"
#include "compiler/core/CompileCore.h"
#include "compiler/core/ConvertingRows.h"
#include "compiler/core/ConvertingStage.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"

#include <map>
#include <optional>

namespace compile {
namespace {

constexpr std::uint32_t kErrorPackageOutOfRange = 33;
constexpr std::uint32_t kErrorPackageCycle = 39;

constexpr std::uint32_t kShortestDefinition = 7;
// Body rows are numbered from the first row in 16 bits.
constexpr std::uint32_t kLongestDefinition = 0xFFFF;
constexpr std::uint32_t kFirstBodyRow = 3;
constexpr std::uint8_t kLargestCycle = 3;
constexpr std::uint8_t kSideMark = 254;

// The built-in package: colours 191 to 198, each knitting three rows.
constexpr std::uint8_t kFixedMarker = 8;
constexpr std::uint8_t kFixedKind = 2;
constexpr std::uint8_t kLastFrontPackage = 194;
constexpr std::uint32_t kFixedRowSpan = 6;

int At(std::uint32_t value) {
    return static_cast<int>(value);
}

// The first row of the built-in package knits what compile option 21 names.
std::uint8_t FixedPackageFirstColour(std::int32_t option) {
    switch (option) {
        case 0:
            return 8;
        case 1:
            return 10;
        case 2:
            return 9;
        case 4:
            return 3;
        case 5:
            return 2;
        case 6:
            return 0;
        default:
            return 1;
    }
}

// The knit canvas of a definition, read by row and column; nothing outside
// the canvas is read.
class DefinitionCanvas {
public:
    explicit DefinitionCanvas(const tagDataBufferInfo& knit) : m_knit(knit) {}

    std::uint32_t Width() const { return m_knit.width; }
    std::uint8_t Cell(std::int64_t row, std::int64_t column) const {
        if (row < 0 || column < 0 || row >= m_knit.height || column >= m_knit.width) {
            return 0;
        }
        return m_knit.GetAt(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column));
    }

    // The highest row from `first` - 3 to `end` - 1 (and at least 2) whose
    // cell in `column` is set above two empty ones.
    std::optional<std::uint32_t> MarkerRow(std::uint32_t first, std::uint32_t end,
                                           std::uint32_t column) const {
        const std::int64_t lowest = std::max<std::int64_t>(std::int64_t{first} - 3, 2);
        for (std::int64_t row = std::int64_t{end} - 1; row >= lowest; --row) {
            if (Cell(row, column) != 0 && Cell(row - 1, column) == 0 &&
                Cell(row - 2, column) == 0) {
                return static_cast<std::uint32_t>(row);
            }
        }
        return std::nullopt;
    }

private:
    const tagDataBufferInfo& m_knit;
};

// The columns of a definition's first row that hold a user micro colour, and
// those colours once each in the order met.
struct DefinitionColours {
    std::vector<std::uint32_t> columns;
    std::vector<std::uint8_t> colours;
};

DefinitionColours ReadDefinitionColours(const DefinitionCanvas& canvas, std::uint32_t first) {
    DefinitionColours found;
    for (std::uint32_t column = 0; column < canvas.Width(); ++column) {
        const std::uint8_t colour = canvas.Cell(first, column);
        if (!CCompileAssist::IsUserMicroColor(colour)) {
            continue;
        }
        found.columns.push_back(column);
        if (std::find(found.colours.begin(), found.colours.end(), colour) == found.colours.end()) {
            found.colours.push_back(colour);
        }
    }
    return found;
}

// The rows of a definition drawn in canvas rows [first, end).
struct DefinitionRows {
    std::uint32_t first = 0;
    std::uint32_t end = 0;
    std::uint32_t marker = 0;
    // Body rows run from the fourth row up to two rows under the marker.
    std::uint32_t BodyEnd() const { return marker >= 2 ? marker - 2 : 0; }
};

// The marker row of the definition: the same marker in every colour column,
// its last two digits the colour count.
std::uint32_t ReadMarkerRow(const DefinitionCanvas& canvas, std::uint32_t first, std::uint32_t end,
                            const DefinitionColours& colours) {
    const std::uint32_t firstColumn = colours.columns.front();
    const std::optional<std::uint32_t> found = canvas.MarkerRow(first, end, firstColumn);
    if (!found) {
        throw CCompileException(kErrorPackage, {At(first), At(firstColumn)});
    }
    const std::uint32_t markerRow = *found;
    const std::uint8_t marker = canvas.Cell(markerRow, firstColumn);
    for (const std::uint32_t column : colours.columns) {
        if (canvas.Cell(markerRow, column) != marker) {
            throw CCompileException(kErrorPackage, {At(markerRow + 1), At(column)});
        }
    }
    if (marker % 100 != colours.colours.size()) {
        throw CCompileException(kErrorPackage, {At(markerRow + 1), At(firstColumn + 1)});
    }
    return markerRow;
}

// What `column` knits in body row `row`.
tagPackageAction ReadPackageAction(const CoreState& state, const DefinitionCanvas& canvas,
                                   std::uint32_t first, std::uint32_t row, std::uint32_t column) {
    const tagPackageAction action{
        .rowOffset = static_cast<std::uint16_t>(row - first),
        .knit = canvas.Cell(row, column),
        .intarsia = state.Slot(IntarsiaImageSlot).GetAt(row, column),
        .jacquard = state.Slot(JacquardImageSlot).GetAt(row, column),
        .key = state.GetFuncLineRaw(funcline::kPackageKey, row),
        .step = state.GetFuncLineRaw(funcline::kPackageStep, row),
        .shift = tagPackageAction::ShiftOf(state.GetFuncLineRaw(funcline::kPackageShift, row)),
    };
    // A step ending in 0 moves by nothing, and the rows that the stepped
    // middle takes could not be counted.
    if (action.HasStep() && action.StepValue() == 0) {
        throw CCompileException(kErrorPackage, {At(row + 1), At(column + 1)});
    }
    return action;
}

// One colour column: its cycle and row step from the two rows over the
// marker, and its body rows. One colour keeps one cycle over its columns,
// `cycles` holding those met.
tagPackageColor ReadPackageColumn(const CoreState& state, const DefinitionCanvas& canvas,
                                  const DefinitionRows& rows, std::uint32_t column,
                                  std::map<std::uint8_t, std::uint8_t>& cycles) {
    tagPackageColor packageColumn;
    packageColumn.colour = canvas.Cell(rows.first, column);
    if (rows.end > rows.marker + 1) {
        packageColumn.cycle = canvas.Cell(rows.marker + 1, column);
        const auto earlier = cycles.find(packageColumn.colour);
        if (packageColumn.cycle > kLargestCycle ||
            (packageColumn.cycle != 0 && earlier != cycles.end() &&
             earlier->second != packageColumn.cycle)) {
            throw CCompileException(kErrorPackageCycle, {At(rows.marker + 1), At(column + 1)});
        }
        if (packageColumn.cycle != 0) {
            cycles.emplace(packageColumn.colour, packageColumn.cycle);
        }
    }
    if (rows.end > rows.marker + 2) {
        packageColumn.rowStep = canvas.Cell(rows.marker + 2, column);
    }
    for (std::uint32_t row = rows.first + kFirstBodyRow; row < rows.BodyEnd(); ++row) {
        packageColumn.actions.push_back(ReadPackageAction(state, canvas, rows.first, row, column));
    }
    return packageColumn;
}

// A single-colour package may be marked to expand from one side: 254 beside
// its colour cells in a body row, for that row's key.
void ReadSideMarks(const CoreState& state, const DefinitionCanvas& canvas,
                   const DefinitionRows& rows, const DefinitionColours& colours,
                   tagPackageDefinition& definition) {
    const std::uint32_t firstColumn = colours.columns.front();
    const std::uint32_t lastColumn = colours.columns.back();
    for (std::uint32_t row = rows.first + kFirstBodyRow; row < rows.BodyEnd(); ++row) {
        const std::uint8_t side =
            canvas.Cell(row, std::int64_t{firstColumn} - 1) == kSideMark  ? kLeftSide
            : canvas.Cell(row, std::int64_t{lastColumn} + 1) == kSideMark ? kRightSide
                                                                          : 0;
        if (side == 0) {
            continue;
        }
        const auto [mark, added] =
            definition.sideMarks.emplace(state.GetFuncLineRaw(funcline::kPackageKey, row), side);
        if (!added && mark->second != side) {
            throw CCompileException(kErrorPackageDirection, {At(row + 1)});
        }
    }
}

}  // namespace

void ConvertingStage::ReadPackageDefinitions() {
    const std::uint32_t height = m_state.Slot(FuncLineImageSlot).height;
    std::uint32_t row = m_state.m_nRows;
    while (row < height) {
        if (m_state.GetFuncLineRaw(funcline::kPackageDefinition, row) == 0) {
            ++row;
            continue;
        }
        const std::uint32_t first = row;
        while (row < height && m_state.GetFuncLineRaw(funcline::kPackageDefinition, row) != 0) {
            ++row;
        }
        ReadPackageDefinition(first, row);
    }
}

void ConvertingStage::ReadPackageDefinition(std::uint32_t first, std::uint32_t end) {
    // The last place of the table is the built-in package's.
    if (m_packages.size() >= PackageTableSize - 1) {
        throw CCompileException(kErrorPackageOutOfRange);
    }
    if (end - first < kShortestDefinition || end - first > kLongestDefinition) {
        throw CCompileException(kErrorPackage, {At(first), 0});
    }
    const DefinitionCanvas canvas(m_state.Slot(KnitImageSlot));
    const DefinitionColours colours = ReadDefinitionColours(canvas, first);
    if (colours.columns.empty()) {
        return;
    }
    const DefinitionRows rows{
        .first = first, .end = end, .marker = ReadMarkerRow(canvas, first, end, colours)};

    tagPackageDefinition definition;
    definition.Init(canvas.Cell(rows.marker, colours.columns.front()), first);
    definition.kind = m_state.GetFuncLineRaw(funcline::kPackageDefinition, first);
    definition.rowSpan = end - first;
    std::map<std::uint8_t, std::uint8_t> cycles;
    for (const std::uint32_t column : colours.columns) {
        definition.AddColor(ReadPackageColumn(m_state, canvas, rows, column, cycles));
    }
    for (std::uint32_t row = first + kFirstBodyRow; row < rows.BodyEnd(); ++row) {
        definition.AddFuncLineRow(
            RowCells(m_state.Slot(FuncLineImageSlot), row, m_state.m_nFuncWidth));
    }
    if (definition.colourCount == 1) {
        ReadSideMarks(m_state, canvas, rows, colours, definition);
    }
    definition.Analyse();
    m_packages.push_back(std::move(definition));
}

void ConvertingStage::DefineFixedPackage() {
    tagPackageDefinition definition;
    definition.Init(kFixedMarker, 0);
    definition.kind = kFixedKind;
    definition.rowSpan = kFixedRowSpan;
    const std::int32_t option = (*m_state.m_pParameter)[Option191To198];
    for (std::uint8_t colour = FirstFixedPackageColor; colour <= LastFixedPackageColor; ++colour) {
        const bool front = colour <= kLastFrontPackage;
        tagPackageColor column;
        column.colour = colour;
        for (const auto& [offset, knit] :
             {std::pair{3, FixedPackageFirstColour(option)},
              std::pair{4, static_cast<std::uint8_t>(front ? colour - 170 : colour - 144)},
              std::pair{5, static_cast<std::uint8_t>(front ? colour - 150 : colour - 164)}}) {
            column.actions.push_back(
                {.rowOffset = static_cast<std::uint16_t>(offset), .knit = knit});
        }
        definition.AddColor(std::move(column));
    }
    std::array<std::uint8_t, FuncLineColumns> cells{};
    definition.AddFuncLineRow(cells);
    FuncLineRow funcLine(cells);
    funcLine.Set(funcline::kNarrowingMark, 1);
    funcLine.Set(funcline::kSeparateTransition, 1);
    if (option >= 0 && option <= 2) {
        funcLine.Set(funcline::kMicroEndRow, 1);
    }
    definition.AddFuncLineRow(cells);
    definition.AddFuncLineRow(cells);
    definition.Analyse();
    m_packages.push_back(std::move(definition));
}

std::uint32_t ConvertingStage::FindFirstUsedColumn() const {
    if (m_packages.empty()) {
        return 0;
    }
    const tagDataBufferInfo& knit = m_state.Slot(KnitImageSlot);
    std::optional<std::uint32_t> first;
    for (std::uint32_t row = 0; row < m_state.m_nRows; ++row) {
        const std::span<const std::uint8_t> cells = RowCells(knit, row, m_state.m_nWidth);
        const auto used =
            std::find_if(cells.begin(), cells.end(), [](std::uint8_t cell) { return cell != 0; });
        if (used != cells.end()) {
            first = std::min(first.value_or(m_state.m_nWidth),
                             static_cast<std::uint32_t>(used - cells.begin()));
        }
    }
    return first.value_or(0);
}

}  // namespace compile
