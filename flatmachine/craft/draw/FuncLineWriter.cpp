/*
 * Writes values into the function columns of a canvas, one column for each item of the canvas
 * record. Everything ends in one walk that looks up the item's column and writes the wanted lines
 * of it. The section methods spread a few values over fixed tables of items and skip zeros, while
 * the single-item methods write any value, 0 included.
 */
#include "flatmachine/craft/draw/FuncLineWriter.h"

#include "machinebase/MachineRecords.h"

#include <array>

namespace velmar {

FuncLineWriter::FuncLineWriter(const stitchbed::CanvasInfoTag& record, const LockedCanvas& canvas,
                               bool switchedOn)
    : m_record(record), m_canvas(canvas), m_switchedOn(switchedOn) {}

// Does nothing while the writer is switched off, when the record lacks the item or when its column
// is off the canvas, so callers need no test of their own. Only the left column of the item's
// rectangle is written, and lines beyond the canvas are left out.
template <typename Write>
void FuncLineWriter::ForEachCell(int first, int count, funcline::ItemId item, Write write) const {
    if (!m_switchedOn) {
        return;
    }
    // Looked up anew for each item and call, so no column is remembered between calls.
    const stitchbed::FuncLineItem* found = funcline::FindItem(m_record, item);
    if (found == nullptr) {
        return;
    }
    const int column = found->rcColumn.left;
    if (column < 0 || column >= m_canvas.width) {
        return;
    }
    const CellRun lines = ClipLines(m_canvas, first, count);
    for (int line = lines.begin; line < lines.end; ++line) {
        write(m_canvas.Line(line)[column]);
    }
}

void FuncLineWriter::SetFuncLineValue(int first, int count, funcline::ItemId item,
                                      std::uint8_t value) const {
    ForEachCell(first, count, item, [value](std::uint8_t& cell) { cell = value; });
}

// Cells holding something other than `oldValue` keep it, so the result depends on what was written
// to the column before.
void FuncLineWriter::ReplaceFuncLineValue(int first, int count, funcline::ItemId item,
                                          std::uint8_t newValue, std::uint8_t oldValue) const {
    ForEachCell(first, count, item, [=](std::uint8_t& cell) {
        if (cell == oldValue) {
            cell = newValue;
        }
    });
}

void FuncLineWriter::WriteItems(int first, int count, std::span<const ItemValue> items) const {
    for (const ItemValue& item : items) {
        // A 0 means leave the column alone. To clear a column, call SetFuncLineValue with 0.
        if (item.value != 0) {
            SetFuncLineValue(first, count, item.item, item.value);
        }
    }
}

void FuncLineWriter::SetFuncLineSections(int first, int count,
                                         const FuncLineSections& values) const {
    // The first two values cover the same five items, `a` with second number 1 and `b` with 2; the
    // other four go to one item each.
    const std::array<ItemValue, 14> items{{{{7, 1}, values.a},
                                           {{9, 1}, values.a},
                                           {{10, 1}, values.a},
                                           {{11, 1}, values.a},
                                           {{12, 1}, values.a},
                                           {{7, 2}, values.b},
                                           {{9, 2}, values.b},
                                           {{10, 2}, values.b},
                                           {{11, 2}, values.b},
                                           {{12, 2}, values.b},
                                           {{15, 1}, values.c},
                                           {{13, 1}, values.d},
                                           {{19, 1}, values.e},
                                           {{22, 1}, values.f}}};
    WriteItems(first, count, items);
}

// Takes the same struct as SetFuncLineSections but gives its fields other places: `c` goes to {9,
// 1} here and to {15, 1} there, so values made for one method do not suit the other.
void FuncLineWriter::SetFuncLineSections2(int first, int count,
                                          const FuncLineSections& values) const {
    const std::array<ItemValue, 10> items{{{{7, 1}, values.a},
                                           {{7, 2}, values.b},
                                           {{9, 1}, values.c},
                                           {{9, 2}, values.d},
                                           {{10, 1}, values.e},
                                           {{11, 1}, values.e},
                                           {{12, 1}, values.e},
                                           {{10, 2}, values.f},
                                           {{11, 2}, values.f},
                                           {{12, 2}, values.f}}};
    WriteItems(first, count, items);
}

void FuncLineWriter::SetFuncLineType8(int first, int count, std::uint8_t a, std::uint8_t b,
                                      std::uint8_t c) const {
    // The arguments are not in item order: `c` goes to the first of the three, `a` to the second
    // and `b` to the third.
    const std::array<ItemValue, 3> items{{{{8, 1}, c}, {{8, 2}, a}, {{8, 3}, b}}};
    WriteItems(first, count, items);
}

}  // namespace velmar
