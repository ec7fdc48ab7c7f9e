#pragma once

#include "flatmachine/craft/draw/LockedCanvas.h"
#include "flatmachine/funclines/FuncLineFind.h"

#include <cstdint>
#include <span>

namespace stitchbed {
struct CanvasInfoTag;
}

namespace velmar {

// The values of the section writers, each written only when not 0, so that a
// caller can change some columns of a line and keep the others.
struct FuncLineSections {
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    std::uint8_t c = 0;
    std::uint8_t d = 0;
    std::uint8_t e = 0;
    std::uint8_t f = 0;
};

// Writes values into the columns of a function-line canvas, each column named
// by (type id, item number) through the canvas record's function-line items.
// Lines are those of the canvas from the top; lines off the canvas and an item
// the machine lacks are not written. While switched off (the craft setting
// SectionBuildFuncLine is 0) it writes nothing at all.
class FuncLineWriter {
public:
    FuncLineWriter(const stitchbed::CanvasInfoTag& record, const LockedCanvas& canvas,
                   bool switchedOn);

    // Lines first .. first + count - 1 of the item's column take `value`.
    void SetFuncLineValue(int first, int count, funcline::ItemId item, std::uint8_t value) const;
    // The same lines, where they hold `oldValue`.
    void ReplaceFuncLineValue(int first, int count, funcline::ItemId item, std::uint8_t newValue,
                              std::uint8_t oldValue) const;
    // a into items (7, 1) and (9, 1) to (12, 1); b into (7, 2) and (9, 2) to
    // (12, 2); c into (15, 1); d into (13, 1); e into (19, 1); f into (22, 1).
    void SetFuncLineSections(int first, int count, const FuncLineSections& values) const;
    // a into (7, 1); b into (7, 2); c into (9, 1); d into (9, 2); e into
    // (10, 1) to (12, 1); f into (10, 2) to (12, 2).
    void SetFuncLineSections2(int first, int count, const FuncLineSections& values) const;
    // c into (8, 1), a into (8, 2), b into (8, 3).
    void SetFuncLineType8(int first, int count, std::uint8_t a, std::uint8_t b,
                          std::uint8_t c) const;

private:
    struct ItemValue {
        funcline::ItemId item;
        std::uint8_t value;
    };

    // Calls write(cell) for the cells of the item's column on the lines.
    template <typename Write>
    void ForEachCell(int first, int count, funcline::ItemId item, Write write) const;
    // Each item with a value that is not 0, in the order given.
    void WriteItems(int first, int count, std::span<const ItemValue> items) const;

    const stitchbed::CanvasInfoTag& m_record;
    LockedCanvas m_canvas;
    bool m_switchedOn;
};

}  // namespace velmar
