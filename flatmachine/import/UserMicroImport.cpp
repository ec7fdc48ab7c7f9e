/*
 * Turns the user micros of a UWD file into rows of two block bitmaps, one for the knit colours and
 * one for the function lines. FindUserMicroItems measures the items, and the block height and
 * width follow from its list, so that a caller can size both bitmaps before the first row is
 * written. ImportUwdData then writes one item a call and moves a shared cursor, counted from the
 * bottom row, while ImportUwdFrame writes a block without items. The same cursor row means the
 * same block row in both bitmaps.
 */
#include "flatmachine/import/UserMicroImport.h"

#include "compiler/assist/CompileAssist.h"
#include "flatmachine/funclines/FuncLineFind.h"

#include <algorithm>
#include <numeric>

namespace velmar {
namespace {

using compile::CCompileAssist;
using compile::FirstUserMicroColor;
using compile::LastUserMicroColor;

constexpr int kFrameRows = 3;
// The widest block possible: one column for each micro-colour.
constexpr int kMicroColours = LastUserMicroColor - FirstUserMicroColor + 1;
// The value byte of function line 20 item 1: the item's end row.
constexpr int kEndRowValue = 46;
constexpr std::uint8_t kBlockMark = 2;

// Row `fromBottom` of a block bitmap.
std::uint8_t* BlockRow(QImage& bitmap, int fromBottom) {
    return bitmap.scanLine(bitmap.height() - 1 - fromBottom);
}

// A function item whose column lies beyond the bitmap is dropped without notice, so a narrow
// function line bitmap loses values but is not written past its rows. The knit rows have no such
// test; their width must hold the block.
void SetFunc(std::uint8_t* row, const QImage& funcLine, funcline::ItemId item, std::uint8_t value) {
    const std::uint32_t column = CCompileAssist::GetFuncOffset(item);
    if (column < static_cast<std::uint32_t>(funcLine.width())) {
        row[column] = value;
    }
}

void MarkBlockRows(QImage& funcLine, int cursor, int rows) {
    for (int r = cursor; r < cursor + rows; ++r) {
        SetFunc(BlockRow(funcLine, r), funcLine, funcline::kPackageDefinition, kBlockMark);
    }
}

// The micro-colours of the block's columns in its first row.
void WriteLead(QImage& knit, QImage& funcLine, int& cursor, int width) {
    std::uint8_t* row = BlockRow(knit, cursor);
    for (int j = 0; j < width; ++j) {
        // Column j stands for colour FirstUserMicroColor + j, the same mapping by which ItemWidth
        // measures and ImportUwdData reads the cells.
        row[j] = static_cast<std::uint8_t>(FirstUserMicroColor + j);
    }
    MarkBlockRows(funcLine, cursor, kFrameRows);
    cursor += kFrameRows;
}

// The block's width in every column of its last row.
void WriteClosing(QImage& knit, QImage& funcLine, int& cursor, int width) {
    std::uint8_t* row = BlockRow(knit, cursor + kFrameRows - 1);
    std::fill(row, row + width, static_cast<std::uint8_t>(width));
    MarkBlockRows(funcLine, cursor, kFrameRows);
    cursor += kFrameRows;
}

// The first row with an end mark closes the item: a mark in row 4 gives a height of 5. Only an
// item without a mark in any row takes its height from GetUwdHeight.
int ItemHeight(int item, std::span<const std::uint8_t> data) {
    for (int r = 0; r < compile::UwdItemRows; ++r) {
        if (CCompileAssist::GetUwdValue(item, kEndRowValue, data, r) != 0) {
            return r + 1;
        }
    }
    return CCompileAssist::GetUwdHeight(item, data);
}

// Searches from the highest colour down, so the first one used in any row sets the width. Unused
// colours below it still count: an item with only the third colour is 3 wide. An empty item gives
// 0.
int ItemWidth(int item, std::span<const std::uint8_t> data) {
    for (int c = LastUserMicroColor; c >= FirstUserMicroColor; --c) {
        for (int r = 0; r < compile::UwdItemRows; ++r) {
            if (CCompileAssist::GetUwdColor(item, static_cast<std::uint8_t>(c), data, r) != 0) {
                return c - FirstUserMicroColor + 1;
            }
        }
    }
    return 0;
}

}  // namespace

std::vector<tagUwdSizeInfo> FindUserMicroItems(std::span<const std::uint8_t> data) {
    // Rounds up, so an item cut short at the end of the data is still looked at, and stops at
    // UwdItems however long the data is.
    const auto present = static_cast<int>(std::min<std::size_t>(
        (data.size() + compile::UwdItemBytes - 1) / compile::UwdItemBytes, compile::UwdItems));
    std::vector<tagUwdSizeInfo> items;
    for (int n = 1; n <= present; ++n) {
        const tagUwdSizeInfo item{
            .item = n, .width = ItemWidth(n, data), .height = ItemHeight(n, data)};
        // Items without cells or rows are left out, but the others keep their own numbers, so the
        // list may have gaps.
        if (item.width != 0 && item.height != 0) {
            items.push_back(item);
        }
    }
    return items;
}

int UserMicroBlockHeight(std::span<const tagUwdSizeInfo> items) {
    // The sum starts with the 3 lead and 3 closing rows: items of 10 and 5 rows give 21, and an
    // empty list gives the 6 rows that ImportUwdFrame writes.
    return std::accumulate(items.begin(), items.end(), 2 * kFrameRows,
                           [](int sum, const tagUwdSizeInfo& item) { return sum + item.height; });
}

int UserMicroBlockWidth(std::span<const tagUwdSizeInfo> items) {
    if (items.empty()) {
        // An empty list has no widest item to point at, so the full width is used.
        return kMicroColours;
    }
    return std::max_element(items.begin(), items.end(),
                            [](const auto& a, const auto& b) { return a.width < b.width; })
        ->width;
}

// The items of a block must come in sequence with the same cursor and width, `first` set on the
// first call and `last` on the final one. Both bitmaps need the rows that UserMicroBlockHeight
// counts above the starting cursor, and `width` must be no less than the widest item.
void ImportUwdData(QImage& knit, QImage& funcLine, int& cursor, int width,
                   const tagUwdSizeInfo& item, bool first, bool last,
                   std::span<const std::uint8_t> data) {
    if (first) {
        WriteLead(knit, funcLine, cursor, width);
    }
    const std::span<const compile::tagUwdTypeOrder> order = CCompileAssist::GetUwdTypeOrder();
    for (int r = 0; r < item.height; ++r) {
        std::uint8_t* cells = BlockRow(knit, cursor + r);
        // Only the item's own columns are written; in a wider block the columns to its right keep
        // what the bitmap held.
        for (int j = 0; j < item.width; ++j) {
            cells[j] = CCompileAssist::GetUwdColor(
                item.item, static_cast<std::uint8_t>(FirstUserMicroColor + j), data, r);
        }
        std::uint8_t* func = BlockRow(funcLine, cursor + r);
        // An entry of type 0 ends the order table. The position k in the table is also the index
        // of the value in the UWD row, so the two must stay in step.
        for (std::size_t k = 0; k < order.size() && order[k].type != 0; ++k) {
            const std::uint8_t value =
                CCompileAssist::GetUwdValue(item.item, static_cast<int>(k), data, r);
            if (order[k].type == 20 && order[k].index == 1) {
                if (r == item.height - 1 && value == 0) {
                    SetFunc(func, funcLine, funcline::kMicroEndRow, 1);
                }
            } else if (value != 0) {
                SetFunc(func, funcLine, funcline::ItemOf(order[k].type, order[k].index), value);
            }
        }
        SetFunc(func, funcLine, funcline::kPackageDefinition, kBlockMark);
        // Every row of the item carries its number, which tells items of one block apart; the lead
        // and closing rows get the block mark alone.
        SetFunc(func, funcLine, funcline::kPackageKey, static_cast<std::uint8_t>(item.item));
    }
    cursor += item.height;
    if (last) {
        WriteClosing(knit, funcLine, cursor, width);
    }
}

void ImportUwdFrame(QImage& knit, QImage& funcLine, int width) {
    int cursor = 0;
    WriteLead(knit, funcLine, cursor, width);
    WriteClosing(knit, funcLine, cursor, width);
}

}  // namespace velmar
