// The package expansion of the Converting stage: a row's runs of package
// colours replaced by the rows of their packages.

#include "compiler/assist/CompileAssist.h"
#include "compiler/core/CompileCore.h"
#include "compiler/core/ConvertingRows.h"
#include "compiler/core/ConvertingStage.h"
#include "compiler/core/ExpandedCanvases.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"
#include "compiler/packages/PackageRows.h"
#include "compiler/packages/PackageRunLayout.h"

#include <optional>

namespace compile {
namespace {

// Thrown when a colour has no one-colour package of its own, and when the package matched to the
// row has no property for the row's key.
constexpr std::uint32_t kErrorPackageNotFound = 34;
// Thrown for a package marked fixed when its run is not exactly the left, right and repeat columns
// long.
constexpr std::uint32_t kErrorPackageFixed = 40;
// No expanded pattern holds more package rows than a machine file can
// number, however many passes expand it.
constexpr std::uint64_t kMostPackageRows = 0xFFFF;

// Cleared on package rows other than row 0, so these values of the source row are carried by the
// first row and not repeated on the rows inserted after it.
constexpr std::array<funcline::ItemId, 6> kItems17{funcline::kTakeOutSide, funcline::kExpansion,
                                                   funcline::kCarrierMark, funcline::kCarrierOut2,
                                                   funcline::kCarrierOut3, funcline::kCarrierOut4};
// Cleared on each function line a package writes, row 0 included. The definition, step and shift
// items are read from the rows where a package is drawn, and left in place they would pass for
// such a drawing.
constexpr std::array<funcline::ItemId, 4> kPackageMarkItems{
    funcline::kPackageDefinition, funcline::kPackageStep, funcline::kPackageShift,
    funcline::kEndMark};

// The macro colours that act as packages in a row: its user micro colours
// when it holds any, else its fixed package colours.
bool IsActiveMacro(std::uint8_t colour, bool userMicro) {
    return userMicro ? CCompileAssist::IsUserMicroColor(colour)
                     : CCompileAssist::IsFixedPackageColor(colour);
}

// Colours come out in the order met from the left, and ExpandSingleColourPackages expands them in
// that order, so it also decides which package supplies the row's key. Cells A A 0 B A give A, B.
std::vector<std::uint8_t> DistinctMacroColours(std::span<const std::uint8_t> knit, bool userMicro) {
    std::vector<std::uint8_t> colours;
    for (const std::uint8_t cell : knit) {
        if (IsActiveMacro(cell, userMicro) &&
            std::find(colours.begin(), colours.end(), cell) == colours.end()) {
            colours.push_back(cell);
        }
    }
    return colours;
}

// Calls `expand` (first column, length) for every run of `colour`, from
// the left.
template <typename Expand>
void ForEachRun(std::span<const std::uint8_t> knit, std::uint8_t colour, Expand&& expand) {
    // The loop header does not advance the column: either the skip or the inner loop does. Cells 5
    // 5 0 5 give the runs (0, 2) and (3, 1) for colour 5.
    for (std::uint32_t column = 0; column < knit.size();) {
        if (knit[column] != colour) {
            ++column;
            continue;
        }
        const std::uint32_t first = column;
        while (column < knit.size() && knit[column] == colour) {
            ++column;
        }
        expand(first, column - first);
    }
}

// Counts the runs of all active colours together. A run begins where a cell differs from its left
// neighbour, so two package colours side by side are two runs: 0 A A B 0 A counts 3.
std::uint64_t CountMacroRuns(std::span<const std::uint8_t> knit, bool userMicro) {
    std::uint64_t runs = 0;
    for (std::size_t column = 0; column < knit.size(); ++column) {
        if (IsActiveMacro(knit[column], userMicro) &&
            (column == 0 || knit[column - 1] != knit[column])) {
            ++runs;
        }
    }
    return runs;
}

// The rows one run of a package can reach: its fixed columns' rows, the
// delayed rows of its stepped middle and the rows after those, each no more
// than the package's own rows, and one row step for each cell of the row.
std::uint64_t RowsOfOneRun(const tagPackageDefinition& definition, std::uint32_t width) {
    // With a row span of 7, a largest row step of 2 and a width of 10 this is 3 * 7 + 2 * 11 = 43.
    // The sum is taken in 64 bits because a row span may reach 0xFFFF and is multiplied by the run
    // count afterwards.
    return 3 * std::uint64_t{definition.rowSpan} +
           std::uint64_t{definition.LargestRowStep()} * (std::uint64_t{width} + 1);
}

}  // namespace

// The row number put into error messages, counted from 1 with the skipped rows left out: m_nRow 12
// with 3 skipped rows gives 10.
int ConvertingStage::ConvertingUserRow() const {
    return static_cast<int>(m_state.m_nRow - m_state.m_nSkippedRows + 1);
}

// However malformed its packages, a row asks for no more rows than its runs
// of the tallest package can fill, nor for more than the expanded pattern
// has left.
std::uint32_t ConvertingStage::PackageRowCap(std::span<const std::uint8_t> knit, bool userMicro,
                                             std::uint32_t rowsWritten) const {
    // All packages are measured, not just those the row uses, because the cap is needed to
    // construct the rows before a package is looked up.
    std::uint64_t tallest = 0;
    for (const tagPackageDefinition& definition : m_packages) {
        tallest = std::max(tallest, RowsOfOneRun(definition, m_state.m_nWidth));
    }
    // The inner minimum keeps the unsigned subtraction from wrapping once more than
    // kMostPackageRows rows are written; the room left is then 0.
    const std::uint64_t left =
        kMostPackageRows - std::min<std::uint64_t>(rowsWritten, kMostPackageRows);
    // The result is at most 0xFFFF through `left`, so narrowing it to 32 bits loses nothing. A row
    // without active macro colours gets a cap of 0.
    return static_cast<std::uint32_t>(std::min(CountMacroRuns(knit, userMicro) * tallest, left));
}

// Expands one source row into a scratch set of rows and appends the result to `output`. The
// package that matches the row's colours and key as a whole is preferred; without one, each colour
// is expanded by its own one-colour package. Function lines are tidied after all runs are placed,
// since only then is it known what each row knits.
void ConvertingStage::ExpandPackageRow(std::uint32_t row, const MacroColours& macros,
                                       ExpandedCanvases& output) {
    const bool userMicro = macros.userMicro;
    const std::span<const std::uint8_t> knit =
        RowCells(m_state.Slot(KnitImageSlot), row, m_state.m_nWidth);
    PackageRows rows({knit, RowCells(m_state.Slot(IntarsiaImageSlot), row, m_state.m_nWidth),
                      RowCells(m_state.Slot(JacquardImageSlot), row, m_state.m_nWidth),
                      RowCells(m_state.Slot(FuncLineImageSlot), row, m_state.m_nFuncWidth)},
                     PackageRowCap(knit, userMicro, output.RowsWritten()));
    // Collected from the source row with the same userMicro choice as the cap above, so that the
    // runs counted there are those of the colours expanded here.
    const std::vector<std::uint8_t> colours = DistinctMacroColours(knit, userMicro);
    const std::uint8_t key = m_state.GetFuncLineRaw(funcline::kPackageKey, row);
    tagPackageDefinition* definition = FindMatchingPackage(colours, key);
    if (definition == nullptr) {
        // No package covers the row's colours together, so each colour must have a one-colour
        // package, or the lookup throws.
        ExpandSingleColourPackages(key, rows, colours);
    } else if (!definition->sideMarks.empty()) {
        // The package reader collects side marks for one-colour definitions. Such a package takes
        // the route that can walk the row from its marked side, which ExpandPackage does not do.
        ExpandSingleColourPackages(key, rows, definition->colours);
    } else {
        ExpandPackage(*definition, key, rows);
    }
    for (std::uint32_t expanded = 0; expanded < rows.Rows(); ++expanded) {
        const std::span<const std::uint8_t> cells = rows.Row(PackageRows::Knit, expanded);
        FuncLineRow funcLine(rows.Row(PackageRows::FuncLine, expanded));
        // A package may itself knit package colours. A row that still holds one keeps its key,
        // which a further expansion needs to choose the package; the other rows drop it.
        if (std::none_of(cells.begin(), cells.end(), [userMicro](std::uint8_t cell) {
                return IsActiveMacro(cell, userMicro);
            })) {
            funcLine.Set(funcline::kPackageKey, 0);
        }
        if (IsPlainCells(cells)) {
            funcLine.Clear(kYarnItems);
            funcLine.Clear(kYarnSpeedItems);
            funcLine.Clear(kWeaveItems);
        }
    }
    CopyPackageRows(rows, m_state.GetFuncLineRaw(funcline::kInsertedRow, row), output);
}

// The rows up to the last one a package wrote; the first stands for the
// source row, the others are inserted.
void ConvertingStage::CopyPackageRows(const PackageRows& rows, std::uint8_t insertedMark,
                                      ExpandedCanvases& output) const {
    // No package wrote a row, as when the colours have no property for the key. The source row
    // then goes through unchanged, with its package colours and key.
    const std::optional<std::uint32_t> last = rows.LastWritten();
    if (!last) {
        output.AppendRow(rows.Source(PackageRows::Knit), rows.Source(PackageRows::Intarsia),
                         rows.Source(PackageRows::Jacquard), rows.Source(PackageRows::FuncLine));
        return;
    }
    bool first = true;
    std::vector<std::uint8_t> funcLine;
    for (std::uint32_t row = 0; row <= *last; ++row) {
        // With this option a blank row is dropped wherever it stands, even row 0; if all rows up
        // to the last are blank, nothing is appended for the source row.
        if (m_state.IsOptionSet(OptionDeleteExpandEmpty) &&
            IsBlankCells(rows.Row(PackageRows::Knit, row))) {
            continue;
        }
        const std::span<const std::uint8_t> cells = rows.Row(PackageRows::FuncLine, row);
        // A copy, because the mark may have to change while `rows` is const here.
        funcLine.assign(cells.begin(), cells.end());
        // The flag falls with the first row appended, which need not be row 0. If row 0 was
        // dropped as blank, row 1 carries the inserted mark 1 from WritePackageFunctionLine and is
        // set back to 0 here, so one row still stands for the source row. A source row that was
        // itself inserted keeps its mark. The exchange must come first in the condition, or the
        // flag would stay up when insertedMark is not 0.
        if (std::exchange(first, false) && insertedMark == 0) {
            FuncLineRow(funcLine).Set(funcline::kInsertedRow, 0);
        }
        output.AppendRow(rows.Row(PackageRows::Knit, row), rows.Row(PackageRows::Intarsia, row),
                         rows.Row(PackageRows::Jacquard, row), funcLine);
    }
}

// Where several packages match, the earliest in m_packages wins. The pointer refers into that
// vector, so no package may be added while it is in use.
tagPackageDefinition* ConvertingStage::FindMatchingPackage(std::span<const std::uint8_t> colours,
                                                           std::uint8_t key) {
    const bool partial = m_state.IsOptionSet(OptionEnablePartialPackage);
    const auto found = std::find_if(m_packages.begin(), m_packages.end(), [&](const auto& d) {
        return d.MatchesRow(colours, key, partial);
    });
    return found == m_packages.end() ? nullptr : &*found;
}

// Packages of several colours are passed over even when they contain the colour. The reference
// points into m_packages and is not const, because taking the next key needs a definition that can
// be changed.
tagPackageDefinition& ConvertingStage::FindSingleColourPackage(std::uint8_t colour) {
    const auto found = std::find_if(m_packages.begin(), m_packages.end(), [colour](const auto& d) {
        return d.colourCount == 1 && d.HasColour(colour);
    });
    if (found == m_packages.end()) {
        throw CCompileException(kErrorPackageNotFound, {ConvertingUserRow()});
    }
    return *found;
}

// Works in two passes. The first sorts the colours into plain and sided ones and finds the row's
// side; the second expands them with one key for the whole row.
void ConvertingStage::ExpandSingleColourPackages(std::uint8_t key, PackageRows& rows,
                                                 std::span<const std::uint8_t> colours) {
    // Keys rotate when the row names none and the option is on; a key given in the row is used as
    // it stands.
    const bool rotating = key == 0 && m_state.IsOptionSet(OptionAutoPackagePage);
    std::vector<std::uint8_t> plain;
    std::vector<std::uint8_t> sided;
    std::uint8_t side = 0;
    for (const std::uint8_t colour : colours) {
        tagPackageDefinition& definition = FindSingleColourPackage(colour);
        // While rotating, the key is peeked at here and taken later through keyFor, so sorting the
        // colours does not itself take a key.
        const tagPackageProperty* property =
            definition.FindProperty(colour, rotating ? definition.PeekKey() : key);
        // A colour without a property for this key is left out of both lists and is not expanded.
        if (property == nullptr) {
            continue;
        }
        if (property->side == 0) {
            plain.push_back(colour);
            continue;
        }
        // The row is walked in one direction, so colours marked for opposite sides cannot share
        // it.
        if (side != 0 && side != property->side) {
            throw CCompileException(kErrorPackageDirection, {ConvertingUserRow()});
        }
        side = property->side;
        sided.push_back(colour);
    }
    // Rotating keys, the whole row takes the key of the first package it
    // expands.
    std::optional<std::uint8_t> rowKey;
    if (!rotating) {
        rowKey = key;
    }
    // The first call fixes the key for the row. If the first package gives 2, the next one is also
    // looked up with 2, even if its own turn would have been 1.
    const auto keyFor = [&rowKey](tagPackageDefinition& definition) {
        if (!rowKey) {
            rowKey = definition.NextKey();
        }
        return *rowKey;
    };
    // One sided colour makes the whole row a sided one. Its plain package colours are then not
    // expanded but copied like ordinary stitches, and a row that holds them keeps its key.
    if (side != 0) {
        ExpandSidedRow(side, sided, keyFor, rows);
        return;
    }
    for (const std::uint8_t colour : plain) {
        tagPackageDefinition& definition = FindSingleColourPackage(colour);
        // Looked up again because, while rotating, this colour was sorted by its own peeked key
        // and is expanded with the row's key. The property may therefore be missing now or have a
        // side, hence the two checks that follow.
        const tagPackageProperty* property = definition.FindProperty(colour, keyFor(definition));
        if (property == nullptr) {
            continue;
        }
        if (property->side != 0) {
            throw CCompileException(kErrorPackageDirection, {ConvertingUserRow()});
        }
        ForEachRun(rows.Source(PackageRows::Knit), colour,
                   [&](std::uint32_t first, std::uint32_t length) {
                       // LastRow is asked anew for each run, so the delayed rows of a run are
                       // based on what the runs before it have reached.
                       ExpandPackageRun({.definition = definition,
                                         .property = *property,
                                         .delayedBaseRow = rows.LastRow(),
                                         .firstColumn = first,
                                         .length = length},
                                        rows);
                   });
    }
}

// The row walked from its marked side: each run of a sided colour starts
// on the last row the run before it wrote, so the runs climb in a
// staircase; every other stitch stays on the row the walk has reached.
void ConvertingStage::ExpandSidedRow(
    std::uint8_t side, std::span<const std::uint8_t> sidedColours,
    const std::function<std::uint8_t(tagPackageDefinition&)>& keyFor, PackageRows& rows) {
    // `first` and `last` are the leftmost and rightmost column whichever way the row is walked, as
    // ExpandPackageRun wants a first column and a length.
    struct Run {
        std::uint8_t colour;
        std::uint32_t first;
        std::uint32_t last;
    };
    // The row is rebuilt from empty cells, because stitches beyond the first run may belong on a
    // later row than row 0.
    rows.ClearCells();
    std::uint32_t current = 0;
    std::optional<Run> run;
    const auto expand = [&] {
        tagPackageDefinition& definition = FindSingleColourPackage(run->colour);
        const tagPackageProperty* property =
            definition.FindProperty(run->colour, keyFor(definition));
        if (property != nullptr) {
            if (property->side != 0 && property->side != side) {
                throw CCompileException(kErrorPackageDirection, {ConvertingUserRow()});
            }
            // Puts back the intarsia and jacquard cells under the run, which were cleared above.
            // This comes before the expansion so that a package with its own intarsia or jacquard
            // can overwrite them.
            for (std::uint32_t column = run->first; column <= run->last; ++column) {
                rows.CopySourceCell(PackageRows::Intarsia, current, column);
                rows.CopySourceCell(PackageRows::Jacquard, current, column);
            }
            ExpandPackageRun({.definition = definition,
                              .property = *property,
                              .baseRow = current,
                              .delayedBaseRow = current,
                              .firstColumn = run->first,
                              .length = run->last - run->first + 1},
                             rows);
        }
        // The climb of the staircase: if this run ended on row 2, the stitches after it and the
        // next run start on row 2.
        current = rows.LastRow();
        // Without the reset the next sided cell would be joined to the run just expanded.
        run.reset();
    };
    const std::span<const std::uint8_t> knit = rows.Source(PackageRows::Knit);
    for (std::size_t step = 0; step < knit.size(); ++step) {
        // From the right, step 0 of a 10-cell row is column 9 and step 9 is column 0.
        const auto column =
            static_cast<std::uint32_t>(side == kLeftSide ? step : knit.size() - 1 - step);
        const std::uint8_t cell = knit[column];
        // The run must be expanded before the cell that ends it is placed, since the expansion
        // moves `current` to that cell's row.
        if (run && cell != run->colour) {
            expand();
        }
        if (std::find(sidedColours.begin(), sidedColours.end(), cell) != sidedColours.end()) {
            // A run still open here has the cell's colour, so it just grows. Walking from the
            // right, columns 7 and then 6 give first 6, last 7.
            run = run ? Run{cell, std::min(run->first, column), std::max(run->last, column)}
                      : Run{cell, column, column};
        } else if (cell != 0) {
            // Stitches that are not expanded take their three cells along to the row reached.
            // Empty cells are not copied and stay cleared.
            for (const PackageRows::Canvas canvas :
                 {PackageRows::Knit, PackageRows::Intarsia, PackageRows::Jacquard}) {
                rows.CopySourceCell(canvas, current, column);
            }
        }
    }
    // A run that touches the far edge has no following cell to end it.
    if (run) {
        expand();
    }
}

void ConvertingStage::ExpandPackage(tagPackageDefinition& definition, std::uint8_t key,
                                    PackageRows& rows) {
    // Taken once before the loop, so all colours of the package are expanded with the same key.
    if (key == 0 && m_state.IsOptionSet(OptionAutoPackagePage)) {
        key = definition.NextKey();
    }
    bool expanded = false;
    for (const tagPackageProperty& property : definition.properties) {
        if (property.key != key) {
            continue;
        }
        // Set for a property with the key even if its colour has no run in this row, so the error
        // below means that the package lacks the key, not that a colour is absent.
        expanded = true;
        // The runs of each colour are found in the source row, so what one colour has knitted does
        // not change where the next one's runs lie.
        ForEachRun(rows.Source(PackageRows::Knit), property.colour,
                   [&](std::uint32_t first, std::uint32_t length) {
                       ExpandPackageRun({.definition = definition,
                                         .property = property,
                                         .phase = m_nPhase,
                                         .firstColumn = first,
                                         .length = length},
                                        rows);
                   });
    }
    if (!expanded) {
        throw CCompileException(kErrorPackageNotFound, {ConvertingUserRow()});
    }
}

// Checks the run's length, clears its cells, lays it out and writes the placements. The checks
// come first, so a run that does not fit changes no cell.
void ConvertingStage::ExpandPackageRun(const PackageRun& run, PackageRows& rows) {
    const tagPackageProperty& property = run.property;
    const tagPackageDefinition& definition = run.definition;
    const std::uint32_t fixedColumns = std::uint32_t{property.leftCount} + property.rightCount;
    // The left and right columns are needed in full: with 2 left and 1 right, a run of 2 cells is
    // refused and one of 3 leaves no middle.
    if (run.length < fixedColumns) {
        throw CCompileException(kErrorPackage,
                                {ConvertingUserRow(), static_cast<int>(run.firstColumn)});
    }
    // With 2 left, 1 right and a repeat of 4, a fixed package accepts a run of exactly 7 cells.
    if (property.fixed && run.length != fixedColumns + property.repeatCount) {
        throw CCompileException(kErrorPackageFixed,
                                {ConvertingUserRow(), static_cast<int>(run.firstColumn)});
    }
    // Empty actions may write nothing below, and a package colour left in such a cell would make
    // the row look unexpanded. Clearing has to come before the placements, or it would wipe the
    // stitches they put on the base row.
    for (std::uint32_t column = run.firstColumn; column < run.firstColumn + run.length; ++column) {
        rows.Set(PackageRows::Knit, run.baseRow, column, 0);
    }
    const std::vector<PackagePlacement> placements =
        LayOutPackageRun(run, rows.Width(PackageRows::Knit));
    // The highest row is checked once for the whole run, before the first placement is written. A
    // run with no placements skips the check.
    const auto highest = std::max_element(
        placements.begin(), placements.end(),
        [](const PackagePlacement& a, const PackagePlacement& b) { return a.row < b.row; });
    if (highest != placements.end() && !rows.Reach(highest->row)) {
        throw CCompileException(kErrorPackage,
                                {ConvertingUserRow(), static_cast<int>(run.firstColumn)});
    }
    for (const PackagePlacement& placement : placements) {
        const auto row = static_cast<std::uint32_t>(placement.row);
        const tagPackageAction& action = *placement.action;
        // An empty stitch of a knit-only package leaves the cell as it is, so it does not erase
        // what another run put there, nor does it mark the row as written. With intarsia or
        // jacquard the 0 is written along with those cells.
        if (action.knit == 0 && !definition.HasIntarsiaOrJacquard()) {
            continue;
        }
        rows.Set(PackageRows::Knit, row, placement.column, action.knit);
        if (definition.hasIntarsia) {
            rows.Set(PackageRows::Intarsia, row, placement.column, action.intarsia);
        }
        if (definition.hasJacquard) {
            rows.Set(PackageRows::Jacquard, row, placement.column, action.jacquard);
        }
        // The first placement to reach a row decides its function line; later columns, colours and
        // runs on that row add cells only.
        if (!rows.IsWritten(row)) {
            WritePackageFunctionLine(definition, action, row, rows);
        }
    }
}

// The source row's function line under the package row's own values.
void ConvertingStage::WritePackageFunctionLine(const tagPackageDefinition& definition,
                                               const tagPackageAction& action, std::uint32_t row,
                                               PackageRows& rows) const {
    const std::span<const std::uint8_t> source = rows.Source(PackageRows::FuncLine);
    const std::span<std::uint8_t> cells = rows.Row(PackageRows::FuncLine, row);
    std::copy(source.begin(), source.end(), cells.begin());
    FuncLineRow funcLine(cells);
    // Row 0 stands for the source row and keeps these items; the merge below may still set them on
    // the other rows from the package's own line.
    if (row != 0) {
        funcLine.Clear(kItems17);
    }
    const std::span<const std::uint8_t> own = definition.FuncLineRowOf(action);
    // An entry of type 0 ends the table before its full length.
    for (const tagUwdTypeOrder& pair : CCompileAssist::GetPackageTypeOrder()) {
        if (pair.type == 0) {
            break;
        }
        const funcline::ItemId item = funcline::ItemOf(pair.type, pair.index);
        // A 0 in the package's line means no value of its own: a source value of 5 stays 5 under a
        // 0 and becomes 3 under a 3.
        if (const std::uint8_t value = FuncLineValue(own, item); value != 0) {
            funcLine.Set(item, value);
        }
    }
    // Asks the package's own line, not the merged one, since items inherited from the source row
    // must give way to what the package chose. A weave mode drops the yarn items, and otherwise a
    // carrier drops the weave items.
    if (IsWeaveModeValue(FuncLineValue(own, funcline::kWeaveMode))) {
        funcLine.Clear(kYarnItems);
    } else if (FuncLineValue(own, funcline::kCarrier) != 0) {
        funcLine.Clear(kWeaveItems);
        // A package that names a carrier but no split carrier must not inherit the source row's
        // split pair.
        if (FuncLineValue(own, funcline::kSplitCarrierA) == 0) {
            funcLine.Set(funcline::kSplitCarrierA, 0);
            funcLine.Set(funcline::kSplitCarrierB, 0);
        }
    }
    // Has to follow the merge, which can bring these marks in from the package's own line.
    funcLine.Clear(kPackageMarkItems);
    // Also after the merge, so that the row's place decides: row 0 repeats the source row's mark,
    // the others are inserted rows. CopyPackageRows relies on this when it picks the row that
    // stands for the source.
    funcLine.Set(funcline::kInsertedRow,
                 row == 0 ? FuncLineValue(source, funcline::kInsertedRow) : 1);
    // Read from the merged line, so a narrowing mark counts whether it came from the source row or
    // the package. It overrides the yarn and weave choice made above.
    if (funcLine.Get(funcline::kNarrowingMark) != 0) {
        funcLine.Clear(kYarnItems);
        funcLine.Clear(kYarnSpeedItems);
        funcLine.Clear(kWeaveItems);
    }
    // From here on ExpandPackageRun leaves this row's function line alone, and the row counts
    // towards the last written one.
    rows.MarkWritten(row);
}

}  // namespace compile
