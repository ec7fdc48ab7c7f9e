#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace stitchbed {

// The options of a row or column insertion or deletion, filled by the drawing
// library's insert/delete tool from its InsertRowCol settings and lent to the
// machine type's split edit for one call. The field order and widths are shared
// with the drawing library; the flags are ints as it stores them.
struct SplitParamTag {
    std::int32_t mode = 0;             // key 0 "Mode"
    std::int32_t insertNumber = 0;     // key 2, or the mode's insert number
    std::int32_t passNumber = 0;       // key 1, or the mode's pass number
    std::int32_t incrementInsert = 0;  // key 3
    std::int32_t incrementPass = 0;    // key 4
    std::int32_t rowFlag = 0;          // set by the pattern view
    std::int32_t blankFlag = 0;        // set by the pattern view
    std::int32_t localSplit = 0;       // key 9
    std::int32_t splitFuncLine = 0;    // key 10
    std::int32_t useClip = 0;          // key 11
    std::int32_t fillAvailable = 0;    // key 12
    // The view's clipboard pattern, 8-bit indexed; not owned.
    const QImage* clipBitmap = nullptr;
    std::int32_t shape = 32;         // 32 to 35 insert, 36 and 37 delete
    std::int32_t deleteByColor = 0;  // key 13
    std::int32_t deleteColor = 0;    // key 14
    std::int32_t insertByColor = 0;  // key 15
    QString viewType = QStringLiteral("VIEW_TYPE_INVALID");
    std::vector<std::uint32_t> insertColors;  // string key 16 "InsertColors"
    // Filled by the split edit: the rows or columns that hold an insert colour.
    std::vector<std::uint32_t> positions;
};

}  // namespace stitchbed
