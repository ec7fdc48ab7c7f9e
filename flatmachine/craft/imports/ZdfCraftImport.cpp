/*
 * Imports a craft file into the fields, rows and pictures of a craft bill. The file's bytes become
 * one record, from which the fields are copied and the rows of a part are picked item by item.
 * Trouble with single items does not stop the import: what can be added is added, and a flag tells
 * the caller. The pictures come from files beside the craft file and touch the fields only through
 * ApplyTo.
 */
#include "flatmachine/craft/imports/ZdfCraftImport.h"

#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/imports/ImportedRow.h"
#include "platform/archive/Archive.h"

#include <QFileInfo>
#include <QImageReader>

namespace velmar {
namespace {

// Direction 0 puts an item on both sides, 1 on the left and 2 on the right. An item with another
// direction, or with a collar value other than 0 or 1, belongs to no part.
bool belongsTo(const CQPItem& item, CraftCxPart part) {
    const bool neck = part == PartLeftNeck || part == PartRightNeck;
    const bool left = part == PartLeftBody || part == PartLeftNeck;
    if (item.m_collar != (neck ? 1 : 0)) {
        return false;
    }
    return item.m_direction == 0 || item.m_direction == (left ? 1 : 2);
}

// The rows of one item collected for a part; a row no canvas could knit, or
// one past the grid's room, is not added and counts as a problem.
class ItemRows {
public:
    explicit ItemRows(std::vector<tagCraftCx10DataRow>& rows) : m_rows(rows) {}

    void Add(const tagCraftCx10DataRow& row) {
        // The limit counts the rows the caller's list already held, because this works directly on
        // that list.
        if (!row.IsKnittable() || static_cast<int>(m_rows.size()) >= kCraftCxMaxRows) {
            m_problem = true;
            return;
        }
        m_rows.push_back(row);
    }
    void Problem() { m_problem = true; }
    bool HasProblem() const { return m_problem; }

private:
    std::vector<tagCraftCx10DataRow>& m_rows;
    bool m_problem = false;
};

tagCraftCx10DataRow wholeRow(const CQPItem& item, bool body) {
    tagCraftCx10DataRow row =
        ImportedRow(RevolutionsOf(item.m_nPart1), item.m_nPart2, item.m_nPart3, item.m_nBL);
    // A clip is done once, so it is set only on an item with a single repetition. BuildZdfRows
    // reports the items that lose their clip this way.
    if (body && item.m_bJB != 0 && item.m_nPart3 == 1) {
        row.Other = OtherClip;
    }
    return row;
}

// A body item with a mark row inside it: the repetitions before the mark's,
// the mark, the rest of its repetition and the repetitions after it. A mark
// outside the item's rows, or on the end of a repetition that changes the
// width or clips, keeps the item whole.
void addMarkedItem(const CQPItem& item, ItemRows& rows) {
    // Works in rows counted from the item's start, with the first row as 1. For 6 rows times 3 and
    // a mark at row 8, the result is 6 rows once, a mark row of 2, the remaining 4 and 6 rows
    // once, which keeps the total of 18.
    const std::int64_t perTime = item.m_nPart1;
    const std::int64_t mark = item.m_nJH;
    if (perTime <= 0 || mark <= 0 || mark > perTime * item.m_nPart3) {
        rows.Add(wholeRow(item, true));
        rows.Problem();
        return;
    }
    // Subtracting 1 keeps a mark on the last row of a repetition inside it: with 6 rows per time,
    // row 12 gives 11 / 6 = 1, the second repetition, and not the third.
    const std::int64_t time = (mark - 1) / perTime;
    const std::int64_t before = time * perTime;
    if (before + perTime == mark && (item.m_nPart2 != 0 || item.m_bJB != 0)) {
        rows.Add(wholeRow(item, true));
        rows.Problem();
        return;
    }
    const auto times = static_cast<std::int32_t>(time);
    if (times > 0) {
        rows.Add(ImportedRow(RevolutionsOf(perTime), item.m_nPart2, times, item.m_nBL));
    }
    // The mark row changes no needles. The change stays with the rest of the repetition, so the
    // width still alters at the same height.
    tagCraftCx10DataRow markRow = ImportedRow(RevolutionsOf(mark - before), 0, 1, 0);
    markRow.Other = OtherMark;
    rows.Add(markRow);
    rows.Add(ImportedRow(RevolutionsOf(perTime - (mark - before)), item.m_nPart2, 1, item.m_nBL));
    if (times < item.m_nPart3 - 1) {
        rows.Add(ImportedRow(RevolutionsOf(perTime), item.m_nPart2, item.m_nPart3 - times - 1,
                             item.m_nBL));
    }
}

int checkValue(std::int32_t value) {
    return value != 0 ? 1 : 0;
}

}  // namespace

// An archive error drops the whole record, so a caller never gets one that is half filled.
std::optional<CQPData> ReadZdfRecord(QByteArrayView file) {
    platform::ArchiveReader archive(file.toByteArray());
    CQPData record;
    try {
        record.Serialize(archive);
    } catch (const platform::ArchiveError&) {
        return std::nullopt;
    }
    return record;
}

// Fields that are not assigned here keep the values they had. A sleeve takes precedence over the
// middle needles, which otherwise decide the neck: up to 1 needle is a V neck, more a circle neck.
void ApplyZdfFields(const CQPData& record, tagCraftCxFields& fields) {
    fields.StartNeedles = record.m_startWidth;
    fields.RibbingKind = record.m_ribbingKind;
    fields.Ribbings = record.m_ribbingRows;
    fields.MiddleNeedles = record.m_middleNeedles;
    fields.LeftNeedles = record.m_leftNeedles;
    fields.RightNeedles = record.m_rightNeedles;
    fields.SymmetryBody = checkValue(record.m_bodySymmetry);
    fields.SymmetryNeck = checkValue(record.m_neckSymmetry);
    if (record.m_sleeve != 0) {
        fields.NeckKind = tagCraftCxFields::Sleeve;
    } else {
        fields.NeckKind =
            record.m_middleNeedles <= 1 ? tagCraftCxFields::VNeck : tagCraftCxFields::CircleNeck;
    }
}

bool BuildZdfRows(const CQPData& record, CraftCxPart part, std::vector<tagCraftCx10DataRow>& rows) {
    const bool body = part == PartLeftBody || part == PartRightBody;
    ItemRows added(rows);
    for (int index = 0; index < record.m_items.GetCount(); ++index) {
        const CQPItem& item = *record.m_items.GetItem(index);
        if (!belongsTo(item, part)) {
            continue;
        }
        // Two cases cannot be expressed in rows: a clip on a repeated item, and a clip or mark in
        // the neck. The item is still added below without it, and only the result tells.
        if ((item.m_bJB != 0 && item.m_nPart3 != 1) ||
            (!body && (item.m_bJB != 0 || item.m_nJH != 0))) {
            added.Problem();
        }
        // Neck items go in whole even with a mark. A body item with a negative mark takes the
        // other path, where it is refused as out of range and added whole.
        if (!body || item.m_nJH == 0) {
            added.Add(wholeRow(item, body));
        } else {
            addMarkedItem(item, added);
        }
    }
    return added.HasProblem();
}

void ZdfPictures::ApplyTo(tagCraftCxFields& fields) const {
    if (!knit) {
        return;
    }
    fields.KeepKnit = 1;
    // The middle column, rounded up for an odd width: 101 columns give 51 and 100 give 50.
    fields.KnitCenterCol = (knit->width() + 1) / 2;
    fields.KnitCenterRow = 1;
    fields.MarginHorzUp = 0;
    fields.MarginHorzDown = 0;
    fields.MarginVert = 0;
    if (intarsia) {
        fields.KeepIntarsia = 1;
    }
}

std::optional<QImage> LoadZdfPicture(const QString& path, const QString& extension,
                                     const ZdfPictureCanvas& canvas) {
    // Cuts a dot and three letters, so `path` must have at least 4 characters. "coat.ZDF" with
    // ".ZDB" becomes "coat.ZDB".
    const QString name = path.chopped(4) + extension;
    if (!QFileInfo(name).isFile()) {
        return std::nullopt;
    }
    QImageReader reader(name);
    const auto fits = [&](QSize size) {
        return size.width() <= canvas.size.width() && size.height() <= canvas.size.height();
    };
    // The size is asked for before decoding, so that a picture that is too large is refused
    // without being loaded. Not every format can tell it in advance, hence the second check after
    // reading.
    if (reader.size().isValid() && !fits(reader.size())) {
        return std::nullopt;
    }
    QImage picture = reader.read();
    if (picture.isNull() || !fits(picture.size())) {
        return std::nullopt;
    }
    // Only pictures in other formats are matched by colour. For an indexed one the indices
    // themselves are the knit codes, and a conversion could change them.
    if (picture.format() != QImage::Format_Indexed8) {
        picture = picture.convertToFormat(QImage::Format_Indexed8, canvas.colorTable,
                                          Qt::ThresholdDither | Qt::AvoidDither);
        if (picture.isNull()) {
            return std::nullopt;
        }
    }
    // An independent copy of the indices, shown with the knit palette.
    QImage copy = picture.copy();
    if (copy.isNull()) {
        return std::nullopt;
    }
    // Replaces the palette from the file without touching the indices.
    copy.setColorTable(canvas.colorTable);
    return copy;
}

ZdfPictures LoadZdfPictures(const QString& path, const ZdfPictureCanvas& canvas) {
    ZdfPictures pictures;
    pictures.knit = LoadZdfPicture(path, u".ZDB"_qs, canvas);
    // Without a knit picture the intarsia file is not even opened.
    if (pictures.knit) {
        pictures.intarsia = LoadZdfPicture(path, u".ZDI"_qs, canvas);
    }
    return pictures;
}

}  // namespace velmar
