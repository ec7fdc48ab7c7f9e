/*
 * Turns the stages' drawing calls into bytes on two canvases that share one row counter. A stage
 * draws the row's cells, then writes its machine values, then calls NextRow; the values come
 * second because the carrier's direction is worked out from the cells already on the row. The
 * carrier state lives in the writer, so each yarn row starts from where earlier rows left it.
 */
#include "flatmachine/craft/gloves/GlovesRowWriter.h"

#include "compiler/assist/CompileAssist.h"

#include <algorithm>

namespace velmar {

using compile::CCompileAssist;

// The data and settings are held by reference, so both must outlive the writer.
GlovesRowWriter::GlovesRowWriter(const tagCraftGlovesData& data,
                                 const tagCraftGlovesSettings& settings, const LockedCanvas& knit,
                                 const LockedCanvas& funcLine)
    : m_data(data), m_settings(settings), m_knit(knit), m_funcLine(funcLine) {}

GlovesRowWriter GlovesRowWriter::Counting(const tagCraftGlovesData& data,
                                          const tagCraftGlovesSettings& settings) {
    // With empty canvases MoveCarrier returns before it moves a carrier, so counting changes only
    // the states that the stages set themselves.
    GlovesRowWriter counter(data, settings, {}, {});
    counter.m_counting = true;
    return counter;
}

std::uint8_t* GlovesRowWriter::KnitCell(int x) const {
    const int line = m_knit.LineOfRow(m_row);
    if (!m_knit.HasLine(line) || x < 0 || x >= m_knit.width) {
        return nullptr;
    }
    return m_knit.Line(line) + x;
}

void GlovesRowWriter::PutCells(int x, std::uint8_t code, int count, int step) {
    for (int i = 0; i < count; ++i) {
        // A cell off the canvas is skipped without ending the run, so a run that starts left of
        // column 0 still draws its visible part.
        if (std::uint8_t* cell = KnitCell(x + i * step)) {
            *cell = code;
        }
    }
}

void GlovesRowWriter::PutCellsLeft(int x, std::uint8_t code, int count, int step) {
    PutCells(x, code, count, -step);
}

// With x 10, count 5 and gap 2 the cells land on 10, 11, 14, 15 and 18; an odd count ends in half
// a pair.
void GlovesRowWriter::PutPairs(int x, std::uint8_t code, int count, int gap) {
    for (int i = 0; i < count; ++i) {
        if (std::uint8_t* cell = KnitCell(x + i + (i / 2) * gap)) {
            *cell = code;
        }
    }
}

void GlovesRowWriter::PutPattern(int x, std::span<const std::uint8_t> pattern, int count) {
    // The empty check also keeps the modulo below from dividing by zero.
    for (int i = 0; i < count && !pattern.empty(); ++i) {
        if (std::uint8_t* cell = KnitCell(x + 2 * i)) {
            *cell = pattern[static_cast<std::size_t>(i) % pattern.size()];
        }
    }
}

void GlovesRowWriter::SetFuncValue(funcline::ItemId item, std::uint8_t value) {
    SetFuncValueAt(m_row, item, value);
}

void GlovesRowWriter::MarkLastRow() {
    SetFuncValueAt(m_row - 1, funcline::kEndMark, 1);
}

void GlovesRowWriter::SetFuncValueAt(int row, funcline::ItemId item, std::uint8_t value) {
    const auto column = static_cast<int>(CCompileAssist::GetFuncOffset(item));
    const int line = m_funcLine.LineOfRow(row);
    // Offset 0 counts as no column, so such an item writes nothing.
    if (column == 0 || column >= m_funcLine.width || !m_funcLine.HasLine(line)) {
        return;
    }
    m_funcLine.Line(line)[column] = value;
}

void GlovesRowWriter::WriteRowFunctions(std::uint8_t yarn, int groups, GlovesValues values,
                                        bool mark) {
    if (mark) {
        SetFuncValue(funcline::kNarrowingMark, 1);
    }
    if (yarn != 0) {
        SetFuncValue(funcline::kCarrier, yarn);
        // This call also moves the carriers, so a second call on the same row would move them
        // again.
        SetFuncValue(funcline::kYarnDirection, MoveCarrier(yarn, groups));
    }
    SetFuncValue(funcline::kDensity, m_settings.Byte(values.stitch));
    // The second value of each pair comes from a fixed transfer key, whatever the caller passes.
    SetFuncValue(funcline::kSecondDensity, m_settings.Byte(CraftGlovesStitchTransfer));
    for (const int type : {9, 10, 11, 12}) {
        SetFuncValue(funcline::ItemOf(static_cast<std::uint32_t>(type), 1),
                     m_settings.Byte(values.speed));
        SetFuncValue(funcline::ItemOf(static_cast<std::uint32_t>(type), 2),
                     m_settings.Byte(CraftGlovesSpeedTransfer));
    }
    SetFuncValue(funcline::kMainRoller, m_settings.Byte(values.sink));
    SetFuncValue(funcline::kSubRoller, m_settings.Byte(CraftGlovesSinkTransfer));
}

std::uint8_t GlovesRowWriter::MoveCarrier(std::uint8_t yarn, int groups) {
    const int line = m_knit.LineOfRow(m_row);
    if (!m_knit.HasLine(line)) {
        return 0;
    }
    const std::uint8_t* cells = m_knit.Line(line);
    const int end = std::min<int>(m_data.PatternWidth, m_knit.width);
    int first = 0;
    while (first < end && cells[first] == 0) {
        ++first;
    }
    // A row without stitches leaves the carriers where they are.
    if (first == end) {
        return 0;
    }
    int last = end - 1;
    // Needs no lower bound, since the cell at first is known to be non-zero.
    while (cells[last] == 0) {
        --last;
    }
    return m_carriers.Move(yarn, groups, static_cast<std::uint16_t>(first),
                           static_cast<std::uint16_t>(last));
}

int GlovesRowWriter::YarnPlace(std::uint8_t yarn, bool left) const {
    const int place = CCompileAssist::GetGlovesYarnPlace(yarn);
    // The right side mirrors the left: with a pattern width of 200, place 5 becomes column 194.
    return left ? place : static_cast<std::uint16_t>(m_data.PatternWidth - 1 - place);
}

}  // namespace velmar
