#pragma once

#include <array>
#include <cstdint>

// The records through which the stages of one generation hand rows to each
// other: a body side's state and the rows the final stages add.
namespace velmar {

// Where one body side left off, written by the body stage and read and
// updated by the neck, top and final stages. Rows count from the canvas's
// bottom; widths are needles from the centre line. Every field is 0 until the
// body stage fills the record.
struct tagCraftCxSideState {
    // The first row above the side's body.
    std::int32_t EndRow = 0;
    // The side's width at the top of the body.
    std::int32_t Width = 0;
    // The knit kind of the last craft row that knits.
    std::int32_t LastKnit = 0;
    // At the first Cotton Yarn row: its start row, the width and the
    // direction bit; without one, those of the top of the body.
    std::int32_t CottonRow = 0;
    std::int32_t CottonWidth = 0;
    std::int32_t CottonDir = 0;
    // At a clip row that binds off more needles than it may narrow: the row
    // at which it starts (0 without one), the width before it, the carrier,
    // the direction bit, its knit kind and the needles bound off.
    std::int32_t ClipRow = 0;
    std::int32_t ClipWidth = 0;
    std::int32_t ClipYarn = 0;
    std::int32_t ClipDir = 0;
    std::int32_t ClipKnit = 0;
    std::int32_t ClipNeedles = 0;
    // The last row knitted with the main yarn 2 (Yarn3), and the width then.
    std::int32_t Yarn3Row = 0;
    std::int32_t Yarn3Width = 0;
    // The width when the body reaches its first neck row.
    std::int32_t NeckWidth = 0;
    // Side pieces only: the row where the neck begins, with the carrier, the
    // direction bit and the knit kind there.
    std::int32_t NeckRow = 0;
    std::int32_t NeckYarn = 0;
    std::int32_t NeckDir = 0;
    std::int32_t NeckKnit = 0;
};

// Ten words in which the final stages tell the rows they add and where.
struct tagCraftCxRowMarks {
    enum Word {
        NeckPartRows = 0,   // rows added above the piece by the neck parts
        NeckPartFirst = 1,  // two row positions of the neck parts
        NeckPartSecond = 2,
        SplitRows = 3,       // rows the c-neck split inserts
        SplitRow = 4,        // the row above which they go
        ConvensionRows = 5,  // rows the clip convension inserts
        ConvensionClipRow = 6,
        VNeckIntarsiaRows = 9,  // always 2 when drawn
        WordCount = 10
    };

    std::array<std::int32_t, WordCount> words{};

    std::int32_t& operator[](Word word) { return words[word]; }
    std::int32_t operator[](Word word) const { return words[word]; }

    void Clear() { words.fill(0); }
    // Rows inserted at `row`: every position word above it moves up by
    // `count`; a position on the row itself stays.
    void Shift(int row, int count) {
        for (const int word : {1, 2, 4, 6, 8}) {
            if (words[static_cast<std::size_t>(word)] > row) {
                words[static_cast<std::size_t>(word)] += count;
            }
        }
    }
};

}  // namespace velmar
