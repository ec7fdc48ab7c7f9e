#pragma once

#include "flatmachine/craft/draw/LockedCanvas.h"
#include "flatmachine/craft/gloves/CraftGlovesData.h"
#include "flatmachine/craft/gloves/CraftGlovesSettings.h"
#include "flatmachine/craft/gloves/GlovesCarriers.h"
#include "flatmachine/funclines/FuncLineFind.h"

#include <cstdint>
#include <span>

// Writes a glove row by row, from row 0 at the bottom of the canvases
// upwards: the stitch codes of the current row into the knit canvas, its
// machine values into the function-line canvas, whose columns are the
// compiler's fixed function-line offsets. Cells off either canvas are
// skipped; the stages ask CheckRows before they write rows.
namespace velmar {

// A row's stitch, speed and sinker values, each named by its CraftGloves key.
struct GlovesValues {
    int stitch = 0;
    int speed = 0;
    int sink = 0;
};

class GlovesRowWriter {
public:
    GlovesRowWriter(const tagCraftGlovesData& data, const tagCraftGlovesSettings& settings,
                    const LockedCanvas& knit, const LockedCanvas& funcLine);
    // A writer without canvases and without a row limit, which only counts
    // the rows that the stages take.
    static GlovesRowWriter Counting(const tagCraftGlovesData& data,
                                    const tagCraftGlovesSettings& settings);

    const tagCraftGlovesData& Data() const { return m_data; }
    GlovesCarriers& Carriers() { return m_carriers; }
    // The row being written: the number of rows finished.
    int Row() const { return m_row; }

    // True when `rows` more rows fit on the knit canvas.
    bool CheckRows(int rows) const { return m_counting || m_row + rows <= m_knit.height; }

    // `count` cells of `code` at x, x + step, ...
    void PutCells(int x, std::uint8_t code, int count, int step = 2);
    // `count` cells of `code` at x, x - step, ...
    void PutCellsLeft(int x, std::uint8_t code, int count, int step);
    // `count` cells in adjacent pairs, `gap` empty columns after each pair.
    void PutPairs(int x, std::uint8_t code, int count, int gap);
    // `count` cells on every second column from x, cell i taking element
    // i mod the pattern's length.
    void PutPattern(int x, std::span<const std::uint8_t> pattern, int count);

    // The machine values of the row; a yarn (1 to 8) is also written with
    // its carrier's direction, which moves the carriers of `groups` to the
    // row's stitches, so the row's cells must be drawn first. The mark sets
    // the mark column.
    void WriteRowFunctions(std::uint8_t yarn, int groups, GlovesValues values, bool mark = false);
    // The same for a row without a yarn.
    void WriteMachineFunctions(GlovesValues values, bool mark = false) {
        WriteRowFunctions(0, NoGroup, values, mark);
    }
    // One function-line value on the row: the column of the item.
    void SetFuncValue(funcline::ItemId item, std::uint8_t value);
    void SetStep(std::uint8_t code) { SetFuncValue(funcline::kRollerDelay, code); }
    void NextRow() { ++m_row; }
    // Flags the last finished row as the pattern's last.
    void MarkLastRow();

    // A yarn's parking column on the left side or on the right side.
    int YarnPlace(std::uint8_t yarn, bool left) const;

private:
    std::uint8_t MoveCarrier(std::uint8_t yarn, int groups);
    void SetFuncValueAt(int row, funcline::ItemId item, std::uint8_t value);
    std::uint8_t* KnitCell(int x) const;

    const tagCraftGlovesData& m_data;
    const tagCraftGlovesSettings& m_settings;
    LockedCanvas m_knit;
    LockedCanvas m_funcLine;
    GlovesCarriers m_carriers;
    int m_row = 0;
    bool m_counting = false;
};

}  // namespace velmar
