/*
 * Moves a flat machine's further canvases between a template's database row, picture files and
 * template files, and copies function-line rows into a bitmap. The public overloads settle which
 * views take part and in what order, then hand one view type and column at a time to the per-view
 * overload of the same name. Saving, selecting and exporting walk the whole view table. The two
 * archive readers filter it by file version first, because an archive is read in sequence and one
 * block too many or too few would shift all that follows.
 */
#include "compiler/assist/CompileAssist.h"
#include "flatmachine/VelmarType.h"
#include "machinebase/templates/TemplateFile.h"
#include "platform/archive/Archive.h"

#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace velmar {
namespace {

using compile::CCompileAssist;
using compile::tagFuncMap;
using stitchbed::BitmapInfoTag;

// A further canvas of a template and the Template column that holds it.
struct TemplateView {
    QStringView viewType;
    QStringView column;
};

// In the order templates store them.
constexpr std::array<TemplateView, 5> kTemplateViews{{
    {u"VIEW_TYPE_INTARSIA", u"InaData"},
    {u"VIEW_TYPE_JACQUARD", u"JqdData"},
    {u"VIEW_TYPE_REGION", u"RgnData"},
    {u"VIEW_TYPE_YARN", u"YrnData"},
    {u"VIEW_TYPE_STITCH", u"StiData"},
}};
// Position of the yarn entry in kTemplateViews; it has to move along when the table is reordered.
constexpr std::size_t kYarnView = 3;

// The versions from which a file carries the further canvases, and the yarn
// canvas among them.
struct ViewVersions {
    int first;
    int yarn;
};
// Version 0x203 yields no further canvas, 0x204 four of them and 0x205 all five.
constexpr ViewVersions kPictureFileViews{.first = 0x204, .yarn = 0x205};
// Template files count their versions separately: 0x403 carries none of these canvases, yet it
// would pass both picture-file thresholds.
constexpr ViewVersions kTemplateFileViews{.first = 0x404, .yarn = 0x405};

// Calls `each` with every further canvas that a file of `version` carries.
template <typename Each>
void forViewsOfVersion(int version, ViewVersions versions, Each each) {
    if (version < versions.first) {
        return;
    }
    for (std::size_t index = 0; index < kTemplateViews.size(); ++index) {
        // A file from before the yarn version has no block for that canvas, so the callback must
        // not run for it: it would consume the stitch block instead.
        if (index != kYarnView || version >= versions.yarn) {
            each(kTemplateViews[index].viewType.toString(),
                 kTemplateViews[index].column.toString());
        }
    }
}

template <typename Each>
void forEachView(Each each) {
    for (const TemplateView& view : kTemplateViews) {
        each(view.viewType.toString(), view.column.toString());
    }
}

// Copies the ranges of `ranges` from each source row into the rows of
// `bitmap`; a range is cut to the bitmap's width.
void copyFuncRanges(QImage& bitmap, std::span<const std::uint8_t> data, std::uint32_t width,
                    std::span<const tagFuncMap> ranges) {
    const auto columns = static_cast<std::uint32_t>(bitmap.width());
    for (int row = 0; row < bitmap.height(); ++row) {
        const std::size_t start = static_cast<std::size_t>(row) * width;
        // Stops at the first incomplete row and leaves it and the rows below as they were. With
        // 150 bytes at width 106, row 0 is copied and row 1, which would end at 212, is not.
        if (start + width > data.size()) {
            return;
        }
        std::uint8_t* target = bitmap.scanLine(row);
        for (const tagFuncMap& range : ranges) {
            // sourceEnd is exclusive and must not lie below sourceStart, since the length below is
            // an unsigned difference.
            if (range.targetStart >= columns || range.sourceEnd > width) {
                continue;
            }
            // A range of 10 cells aimed at column 100 of a 106-column bitmap is cut to 6.
            const std::uint32_t count =
                std::min(range.sourceEnd - range.sourceStart, columns - range.targetStart);
            std::memcpy(target + range.targetStart, data.data() + start + range.sourceStart, count);
        }
    }
}

}  // namespace

bool CVelmarType::TemplateSaveView(const platform::Rect& rect, platform::db::Recordset& row,
                                   platform::ArchiveWriter* file) {
    // A picture file carries a block for every view, an empty one for a
    // canvas this machine lacks, so that its reader stays in step.
    const QByteArray empty(static_cast<qsizetype>(rect.width() * rect.height()), '\0');
    forEachView([&](const QString& viewType, const QString& column) {
        // False from the per-view overload means nothing was written for that view. The filler
        // takes one zero byte per cell of `rect`; without a file there is no sequence to keep, so
        // nothing is added.
        if (!TemplateSaveView(rect, row, file, viewType, column) && file != nullptr) {
            file->writeBytes(empty);
        }
    });
    return true;
}

// Results of the single views are not looked at, so one that yields nothing does not stop the
// rest. Bitmaps arrive in table order.
bool CVelmarType::TemplateSelectView(const platform::db::Recordset& row,
                                     std::list<BitmapInfoTag>& bitmaps, int width, int height) {
    forEachView([&](const QString& viewType, const QString& column) {
        TemplateSelectView(row, bitmaps, width, height, viewType, column);
    });
    return true;
}

// The archive must already stand at the first further canvas; a version below 0x204 leaves it
// unread.
bool CVelmarType::GetBitmapViewFromTPF(int version, platform::ArchiveReader& archive,
                                       std::list<BitmapInfoTag>& bitmaps, int width, int height) {
    forViewsOfVersion(version, kPictureFileViews,
                      [&](const QString& viewType, const QString& column) {
                          GetBitmapViewFromTPF(archive, bitmaps, width, height, viewType, column);
                      });
    return true;
}

bool CVelmarType::TemplateExportView(const platform::db::Recordset& row,
                                     stitchbed::TemplateRecord& record) {
    forEachView([&](const QString& viewType, const QString& column) {
        TemplateExportView(row, record, viewType, column);
    });
    return true;
}

bool CVelmarType::TemplateImportView(int version, platform::ArchiveReader& archive,
                                     stitchbed::TemplateRecord& record) {
    forViewsOfVersion(version, kTemplateFileViews,
                      [&](const QString& viewType, const QString& column) {
                          TemplateImportView(archive, record, viewType, column);
                      });
    return true;
}

void CVelmarType::TemplateSelectFunc(QImage* funcBitmap, std::span<const std::uint8_t> data,
                                     std::uint32_t width) {
    // The copy writes one byte per cell straight into the scan lines, which fits an indexed 8-bit
    // image.
    if (funcBitmap == nullptr || funcBitmap->format() != QImage::Format_Indexed8) {
        return;
    }
    constexpr std::uint32_t kColumns = compile::FuncLineColumns;
    if (width == kColumns) {
        const std::array<tagFuncMap, 1> whole{{{kColumns, kColumns, 0, kColumns, 0}}};
        copyFuncRanges(*funcBitmap, data, width, whole);
        return;
    }
    std::vector<tagFuncMap> ranges;
    // An entry with a zero width ends the map, so entries placed behind it would not be reached.
    for (const tagFuncMap& range : CCompileAssist::GetFuncMap()) {
        if (range.sourceWidth == 0 || range.targetWidth == 0) {
            break;
        }
        if (range.sourceWidth == width && range.targetWidth == kColumns) {
            ranges.push_back(range);
        }
    }
    // A width the map does not know collects no ranges, and the bitmap keeps its contents.
    copyFuncRanges(*funcBitmap, data, width, ranges);
}

}  // namespace velmar
