#pragma once

#include <QImage>

#include <cstdint>
#include <span>
#include <vector>

// The user micros of a document written out as one block of knit and
// function-line rows, which the compile reads back as a user-micro package:
// a lead block of three rows, the rows of every defined item, and a closing
// block of three rows, from the bottom up.
namespace velmar {

struct tagUwdSizeInfo {
    std::int32_t item = 0;    // 1 to 64
    std::int32_t width = 0;   // micro-colour columns used: the highest used colour - 119
    std::int32_t height = 0;  // rows: up to the end row, else up to the highest coloured row
};

// The items of the user-micro data that have both a width and a height, in
// item order.
std::vector<tagUwdSizeInfo> FindUserMicroItems(std::span<const std::uint8_t> data);

// The rows of the block: 6 plus the items' heights; without items 6.
int UserMicroBlockHeight(std::span<const tagUwdSizeInfo> items);
// The block's knit width: the widest item; without items all 64 micro-colours.
int UserMicroBlockWidth(std::span<const tagUwdSizeInfo> items);

// Writes the rows of `item` into the blocks at `cursor` rows from their
// bottom, with the lead block before them when `first` and the closing block
// after them when `last`, and moves the cursor past what it wrote. `width`
// is the block's knit width. The bitmaps are 8-bit indexed and high enough.
void ImportUwdData(QImage& knit, QImage& funcLine, int& cursor, int width,
                   const tagUwdSizeInfo& item, bool first, bool last,
                   std::span<const std::uint8_t> data);

// The lead and closing blocks alone: the block of a document without items.
void ImportUwdFrame(QImage& knit, QImage& funcLine, int width);

}  // namespace velmar
