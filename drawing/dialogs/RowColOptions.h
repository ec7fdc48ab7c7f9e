#pragma once

#include "drawing/dialogs/Refusal.h"
#include "platform/support/Export.h"

#include <QString>

#include <optional>
#include <vector>

namespace sketchkit {

// The options of a row or column insertion or deletion as their dialogs show
// and store them in the InsertRowCol group; the tool then builds its
// SplitParamTag from the group.
struct VEK_EXPORT RowColOptions {
    enum class Field { RowEnd, ColEnd, InsertNumber, PassNumber, DeleteColor };

    // The pattern radio whose numbers come from the custom edits.
    static constexpr int kCustomMode = 6;

    // The selected range, from the caller.
    int colStart = 0;
    int rowStart = 0;
    int colEnd = 0;
    int rowEnd = 0;
    int mode = 0;
    int insertNumber = 0;
    int passNumber = 0;
    int incrementInsert = 0;
    int incrementPass = 0;
    int localSplit = 0;
    int splitFuncLine = 0;

protected:
    void LoadCommon(int colStartAt, int rowStartAt, int colEndAt, int rowEndAt);
    // Each start must lie before its end (rows first), and the custom
    // pattern needs both its numbers.
    std::optional<Refusal<Field>> CheckCommon() const;
    void SaveCommon() const;
};

struct VEK_EXPORT InsertRowColOptions : RowColOptions {
    int useClipData = 0;
    int fillAvailable = 0;
    int insertColorId = 0;
    // The colours inserted by colour, in list order.
    std::vector<int> colors;

    static InsertRowColOptions Load(int colStart, int rowStart, int colEnd, int rowEnd);
    std::optional<Refusal<Field>> Check() const;
    void Save() const;
};

struct VEK_EXPORT DeleteRowColOptions : RowColOptions {
    int deleteColorId = 0;
    int deleteColor = 0;

    static DeleteRowColOptions Load(int colStart, int rowStart, int colEnd, int rowEnd);
    // After the common checks, the colour must be a colour index.
    std::optional<Refusal<Field>> Check() const;
    void Save() const;
};

// The stored list of insert colours: decimal numbers separated by commas, up
// to the first empty entry. Entries that are not a colour from 1 to 255 are
// dropped, and at most 256 are taken.
VEK_EXPORT std::vector<int> ParseInsertColors(const QString& text);
VEK_EXPORT QString FormatInsertColors(const std::vector<int>& colors);
// Appends `color` unless the list holds it already; false then.
VEK_EXPORT bool AddInsertColor(std::vector<int>& colors, int color);
// Removes the entries at `rows`, given in any order.
VEK_EXPORT void RemoveInsertColors(std::vector<int>& colors, std::vector<int> rows);

}  // namespace sketchkit
