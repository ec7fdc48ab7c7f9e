/*
 * Carries the insertion and deletion options between their dialogs and the InsertRowCol settings
 * group. Load fills a struct from the group and the caller's range, Check names the first entry to
 * refuse, and Save writes the fields back. Save does not check anything itself, so Check has to
 * come before it. The free functions at the end keep the list of insert colours, which is stored
 * as one text and edited as a vector.
 */
#include "drawing/dialogs/RowColOptions.h"

#include "drawing/objects/InsertRowColKeys.h"
#include "settings/groups/DrawingToolSettings.h"

#include <QList>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <functional>

namespace sketchkit {
namespace {

using namespace insertrowcol;

constexpr int kFirstColor = 1;
constexpr int kLastColor = 255;
// Limits only what is parsed from the stored text; AddInsertColor has no limit of its own.
constexpr std::size_t kMostColors = 256;

const QString kStartNotBeforeEnd = u"The begin position must be less than the end position"_qs;

}  // namespace

// The range comes from the arguments although SaveCommon stores one too, so a range left by an
// earlier command never shows up in the dialog.
void RowColOptions::LoadCommon(int colStartAt, int rowStartAt, int colEndAt, int rowEndAt) {
    colStart = colStartAt;
    rowStart = rowStartAt;
    colEnd = colEndAt;
    rowEnd = rowEndAt;
    mode = GetInsertRowColParameters(kMode);
    insertNumber = GetInsertRowColParameters(kInsertNumber);
    passNumber = GetInsertRowColParameters(kPassNumber);
    incrementInsert = GetInsertRowColParameters(kIncrementInsert);
    incrementPass = GetInsertRowColParameters(kIncrementPass);
    localSplit = GetInsertRowColParameters(kLocalSplit);
    splitFuncLine = GetInsertRowColParameters(kSplitFuncLine);
}

// Returns the first refusal only: with rows and columns both reversed, the row end is reported.
// Equal positions are refused as well, so 5 to 5 fails and 5 to 6 passes. The two numbers matter
// only for the custom pattern; for the others a zero in them is let through.
std::optional<Refusal<RowColOptions::Field>> RowColOptions::CheckCommon() const {
    if (rowStart >= rowEnd) {
        return Refusal<Field>{Field::RowEnd, kStartNotBeforeEnd};
    }
    if (colStart >= colEnd) {
        return Refusal<Field>{Field::ColEnd, kStartNotBeforeEnd};
    }
    if (mode == kCustomMode && insertNumber == 0) {
        return Refusal<Field>{Field::InsertNumber, u"please input number"_qs};
    }
    if (mode == kCustomMode && passNumber == 0) {
        return Refusal<Field>{Field::PassNumber, u"please input interval"_qs};
    }
    return std::nullopt;
}

void RowColOptions::SaveCommon() const {
    SetInsertRowColParameters(kRowStart, rowStart);
    SetInsertRowColParameters(kRowEnd, rowEnd);
    SetInsertRowColParameters(kColStart, colStart);
    SetInsertRowColParameters(kColEnd, colEnd);
    SetInsertRowColParameters(kMode, mode);
    SetInsertRowColParameters(kInsertNumber, insertNumber);
    SetInsertRowColParameters(kPassNumber, passNumber);
    SetInsertRowColParameters(kIncrementInsert, incrementInsert);
    SetInsertRowColParameters(kIncrementPass, incrementPass);
    SetInsertRowColParameters(kLocalSplit, localSplit);
    SetInsertRowColParameters(kSplitFuncLine, splitFuncLine);
}

// Starts from a struct of zeros, then adds the shared fields and its own. The colours arrive as
// text, and parsing drops entries that are not usable, so the list may be shorter than the one
// stored.
InsertRowColOptions InsertRowColOptions::Load(int colStart, int rowStart, int colEnd, int rowEnd) {
    InsertRowColOptions options;
    options.LoadCommon(colStart, rowStart, colEnd, rowEnd);
    options.useClipData = GetInsertRowColParameters(kUseClip);
    options.fillAvailable = GetInsertRowColParameters(kFillAvailable);
    options.insertColorId = GetInsertRowColParameters(kInsertColorId);
    QString colors;
    GetInsertRowColStringParameters(kInsertColors, colors);
    options.colors = ParseInsertColors(colors);
    return options;
}

std::optional<Refusal<RowColOptions::Field>> InsertRowColOptions::Check() const {
    return CheckCommon();
}

void InsertRowColOptions::Save() const {
    SaveCommon();
    SetInsertRowColParameters(kUseClip, useClipData);
    SetInsertRowColParameters(kFillAvailable, fillAvailable);
    SetInsertRowColParameters(kInsertColorId, insertColorId);
    SetInsertRowColStringParameters(kInsertColors, FormatInsertColors(colors));
}

DeleteRowColOptions DeleteRowColOptions::Load(int colStart, int rowStart, int colEnd, int rowEnd) {
    DeleteRowColOptions options;
    options.LoadCommon(colStart, rowStart, colEnd, rowEnd);
    // The key names mislead: kDeleteColorId holds the switch for deleting by colour, and
    // kDeleteUseColorId holds the colour number. Save uses the same pairing, and the two must
    // change together.
    options.deleteColorId = GetInsertRowColParameters(kDeleteColorId);
    options.deleteColor = GetInsertRowColParameters(kDeleteUseColorId);
    return options;
}

// A refusal of the shared fields goes first. Then 255 still passes and 256 is refused.
std::optional<Refusal<RowColOptions::Field>> DeleteRowColOptions::Check() const {
    if (auto refusal = CheckCommon()) {
        return refusal;
    }
    if (deleteColor > kLastColor) {
        return Refusal<Field>{Field::DeleteColor, u"Number is Too Bigger"_qs};
    }
    return std::nullopt;
}

void DeleteRowColOptions::Save() const {
    SaveCommon();
    SetInsertRowColParameters(kDeleteColorId, deleteColorId);
    SetInsertRowColParameters(kDeleteUseColorId, deleteColor);
}

// "7,300,+5,12,,9" gives 7 and 12: 300 is too large, +5 is not plain digits, and the empty entry
// ends the list before 9. Repeated colours are kept, as only AddInsertColor looks for them.
std::vector<int> ParseInsertColors(const QString& text) {
    std::vector<int> colors;
    for (const QStringView piece : QStringView(text).split(u',')) {
        if (piece.isEmpty() || colors.size() == kMostColors) {
            break;
        }
        bool isNumber = false;
        const int color = piece.toInt(&isNumber);
        // toInt also takes a sign and surrounding spaces, so the digits are tested separately.
        const bool plainDigits = std::all_of(
            piece.begin(), piece.end(), [](QChar digit) { return digit >= u'0' && digit <= u'9'; });
        if (isNumber && plainDigits && color >= kFirstColor && color <= kLastColor) {
            colors.push_back(color);
        }
    }
    return colors;
}

// The mask keeps the low eight bits: colours from 1 to 255 stay as they are, while 300 would be
// written as 44.
QString FormatInsertColors(const std::vector<int>& colors) {
    QStringList pieces;
    for (const int color : colors) {
        pieces.push_back(QString::number(color & 0xFF));
    }
    return pieces.join(u',');
}

bool AddInsertColor(std::vector<int>& colors, int color) {
    if (std::find(colors.begin(), colors.end(), color) != colors.end()) {
        return false;
    }
    colors.push_back(color);
    return true;
}

// `rows` is a copy, so sorting it does not disturb the caller. Colours 10, 20, 30, 40 with rows 1,
// 3, 1 lose 40 and then 20, leaving 10 and 30.
void RemoveInsertColors(std::vector<int>& colors, std::vector<int> rows) {
    // From the last row down, so the rows still to go keep their places.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    // unique only drops neighbours, so it relies on the sort above. A row left in twice would also
    // remove the colour that moved into its place.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int row : rows) {
        if (row >= 0 && static_cast<std::size_t>(row) < colors.size()) {
            colors.erase(colors.begin() + row);
        }
    }
}

}  // namespace sketchkit
