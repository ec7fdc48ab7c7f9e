#pragma once

#include "flatmachine/craft/QPData.h"
#include "flatmachine/craft/rows/CraftCxPartRows.h"
#include "flatmachine/craft/rows/CraftCxRow.h"

#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QRgb>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace velmar {

struct tagCraftCxFields;

// A ".ZDF" craft file is read whole; larger ones are refused.
inline constexpr qint64 kZdfFileMostBytes = 4 * 1024 * 1024;

// The piece record of a ".ZDF" file; nothing when the archive ends early.
std::optional<CQPData> ReadZdfRecord(QByteArrayView file);

// The record's numbers in the fields of a new craft bill.
void ApplyZdfFields(const CQPData& record, tagCraftCxFields& fields);

// Appends the rows of `part` to `rows`. True when some mark or clip could not
// be placed as the file means it: the rows are still added, but a row that no
// canvas could knit is left out.
bool BuildZdfRows(const CQPData& record, CraftCxPart part, std::vector<tagCraftCx10DataRow>& rows);

// The knit and intarsia pictures beside a ".ZDF" file, held by the craft-bill
// dialog until OK hands them to the pattern; an intarsia picture without a
// knit one is dropped.
struct ZdfPictures {
    std::optional<QImage> knit;
    std::optional<QImage> intarsia;

    bool Empty() const { return !knit; }
    // "Keep Knit" and "Keep Intarsia" ticked for them, the knit centre on the
    // picture's middle and no margins.
    void ApplyTo(tagCraftCxFields& fields) const;
};

// Where the pictures are looked for and what they must fit.
struct ZdfPictureCanvas {
    // The knit canvas's palette.
    QList<QRgb> colorTable;
    // The knit canvas's size: a larger picture is refused.
    QSize size;
};

// The pictures of the ".ZDF" file `path`: the file of the same name with
// ".ZDB" (knit) and ".ZDI" (intarsia). An 8-bit indexed picture keeps its
// indices; another one takes the palette's nearest colours. Pictures that
// are missing, unreadable or larger than the canvas are left out.
ZdfPictures LoadZdfPictures(const QString& path, const ZdfPictureCanvas& canvas);

// One picture beside `path` with `extension` (".ZDB"), or nothing.
std::optional<QImage> LoadZdfPicture(const QString& path, const QString& extension,
                                     const ZdfPictureCanvas& canvas);

}  // namespace velmar
