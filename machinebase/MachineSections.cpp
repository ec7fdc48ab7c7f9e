#include "machinebase/CanvasLimits.h"
#include "machinebase/SectionReading.h"
#include "machinebase/StitchbedType.h"
#include "platform/archive/Archive.h"
#include "platform/memory/LargeBlocks.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <span>

namespace stitchbed {
namespace {

const QString kPaletteTag = QStringLiteral("PALETTE");
const QString kCanvasTag = QStringLiteral("CANVAS");
const QString kViewTag = QStringLiteral("VIEW");
const QString kBitmapTag = QStringLiteral("BITMAP");
constexpr std::int32_t kEndOfRuns = -1;
constexpr std::int32_t kRectBytes = 16;
constexpr std::uint8_t kFirstBlankFuncValue = 201;

const QString kSource = QStringLiteral("StitchbedType");

// A data rectangle lies inside its own canvas: canvases that borrow another
// one's data rectangle take their size from it, so a rectangle larger than
// its canvas would make them larger than anything the document holds.
bool dataInsideCanvas(const QSize& size, const platform::Rect& rect) {
    return rect.left >= 0 && rect.top >= 0 && rect.right <= size.width() &&
           rect.bottom <= size.height();
}

bool hasBody(const QImage* bitmap) {
    return bitmap && bitmap->width() > 0 && bitmap->height() > 0;
}

// A bitmap body is one byte per cell.
void requireIndexed8(const QImage& bitmap) {
    if (bitmap.format() != QImage::Format_Indexed8) {
        throw platform::ArchiveError(platform::ArchiveError::Cause::BadFormat,
                                     "the bitmap is not 8-bit indexed");
    }
}

// Whether the reader will expect a bitmap body for this stored canvas.
bool expectsBody(const QSize& size, const platform::Rect& data) {
    return !data.isEmpty() && size.width() > 0 && size.height() > 0;
}

bool sizeWithinLimit(std::int32_t width, std::int32_t height) {
    return width >= 0 && height >= 0 && std::int64_t{width} * height <= kMaxCanvasCells;
}

// A canvas is stored only as the reader will read it back: a body exactly when
// the reader expects one, of the stored size, and a data rectangle it accepts.
void checkStorable(const CanvasInfoTag* canvas) {
    if (!canvas) {
        throw CanvasSaveError("An empty canvas entry cannot be saved.");
    }
    const QImage* bitmap = canvas->pBitmap.get();
    const QSize size = canvas->szCanvas;
    const platform::Rect& data = canvas->rcData;
    // Checked first: the other tests take the rectangle's width and height.
    const bool dataInside = data.isEmpty() || dataInsideCanvas(size, data);
    const bool bodyAgrees =
        dataInside && (hasBody(bitmap) ? expectsBody(size, data) && bitmap->size() == size &&
                                             bitmap->format() == QImage::Format_Indexed8
                                       : !expectsBody(size, data));
    const bool funcCountValid =
        canvas->nFuncCount >= 0 && canvas->nFuncCount <= CanvasInfoTag::kMaxFuncItems;
    if (!bodyAgrees || !dataInside || !funcCountValid ||
        !sizeWithinLimit(size.width(), size.height())) {
        throw CanvasSaveError(QStringLiteral("The canvas %1 cannot be saved: its bitmap, size, "
                                             "data rectangle or function lines do not agree.")
                                  .arg(canvas->strViewType)
                                  .toStdString());
    }
}

// Room for a canvas record: its strings and rectangles, and the cells with
// one run header for each row.
qsizetype storedBytesAtMost(const CanvasInfoTag& canvas) {
    constexpr qsizetype kRecordBytes = 1024;
    constexpr qsizetype kRunHeaderBytes = 12;
    const QImage* bitmap = canvas.pBitmap.get();
    return kRecordBytes + qsizetype{canvas.nFuncCount} * kRectBytes +
           (hasBody(bitmap) ? bitmap->sizeInBytes() + bitmap->height() * kRunHeaderBytes : 0);
}

// The cells of a row from its first to its last one that is not blank; empty
// for a blank row.
using RowRun = std::span<const std::uint8_t>;

// Blank cells are 0: whole words of them are passed over at once, as most
// rows of most canvases are blank or start and end in cells that are not.
RowRun runOfCells(RowRun row) {
    constexpr std::size_t kWord = sizeof(std::uint64_t);
    const auto blankWordAt = [&row](std::size_t at) {
        std::uint64_t word = 0;
        std::memcpy(&word, row.data() + at, kWord);
        return word == 0;
    };
    std::size_t first = 0;
    while (first + kWord <= row.size() && blankWordAt(first)) {
        first += kWord;
    }
    while (first < row.size() && row[first] == 0) {
        ++first;
    }
    if (first == row.size()) {
        return {};
    }
    std::size_t end = row.size();
    while (end >= first + kWord && blankWordAt(end - kWord)) {
        end -= kWord;
    }
    while (row[end - 1] == 0) {
        --end;
    }
    return row.subspan(first, end - first);
}

// On the function-line canvas values from 201 on are blank too.
RowRun runOfFuncValues(RowRun row) {
    const auto blank = [](std::uint8_t cell) { return cell == 0 || cell >= kFirstBlankFuncValue; };
    const auto first = std::find_if_not(row.begin(), row.end(), blank);
    if (first == row.end()) {
        return {};
    }
    const auto last = std::find_if_not(row.rbegin(), row.rend(), blank).base();
    return {first, last};
}

void writeRuns(platform::ArchiveWriter& archive, const QImage& bitmap, bool funcLine) {
    const auto width = static_cast<std::size_t>(bitmap.width());
    for (int y = 0; y < bitmap.height(); ++y) {
        const RowRun row(bitmap.constScanLine(y), width);
        const RowRun run = funcLine ? runOfFuncValues(row) : runOfCells(row);
        if (run.empty()) {
            continue;
        }
        archive.writeI32(y);
        archive.writeI32(static_cast<std::int32_t>(run.data() - row.data()));
        archive.writeI32(static_cast<std::int32_t>(run.size()));
        archive.writeBytes(QByteArrayView(reinterpret_cast<const char*>(run.data()),
                                          static_cast<qsizetype>(run.size())));
    }
    archive.writeI32(kEndOfRuns);
}

void readRuns(platform::ArchiveReader& archive, QImage& bitmap) {
    for (;;) {
        const std::int32_t y = archive.readI32();
        if (y == kEndOfRuns) {
            return;
        }
        const std::int32_t x = archive.readI32();
        const std::int32_t count = archive.readI32();
        if (y < 0 || y >= bitmap.height() || x < 0 || count < 0 ||
            std::int64_t{x} + count > bitmap.width()) {
            failSectionRead(kSource, __LINE__, QStringLiteral("bitmap run err."));
        }
        const QByteArrayView cells = archive.viewBytes(count);
        std::memcpy(bitmap.scanLine(y) + x, cells.data(), static_cast<std::size_t>(count));
    }
}

}  // namespace

void CStitchbedType::Serialize(platform::ArchiveWriter& archive, std::uint32_t version,
                               const QString&, QObject*) {
    std::for_each(m_canvases.begin(), m_canvases.end(),
                  [](const auto& canvas) { checkStorable(canvas.get()); });
    // The cells are most of the sections: room for them at once, not by
    // growing, which copies what was written into fresh pages. Blank rows are
    // stored as nothing, so a large blank canvas reserves far more than it
    // writes; room never written takes no memory, only addresses. Past the
    // cap the archive grows.
    constexpr qsizetype kReserveCap = qsizetype{512} << 20;
    archive.reserve(
        std::min(kReserveCap, std::accumulate(m_canvases.begin(), m_canvases.end(), qsizetype{0},
                                              [](qsizetype bytes, const auto& canvas) {
                                                  return bytes + storedBytesAtMost(*canvas);
                                              })));

    if (hasPaletteSection(version)) {
        archive.writeString(kPaletteTag);
        archive.writeI32(m_pPalette ? CanvasPalette::kCount : 0);
        if (m_pPalette) {
            for (const QRgb entry : m_pPalette->Entries) {
                archive.writeU32(entry);
            }
        }
    }
    if (hasSectionTags(version)) {
        archive.writeString(kCanvasTag);
    }
    archive.writeI32(static_cast<std::int32_t>(m_canvases.size()));
    for (const auto& canvas : m_canvases) {
        if (hasSectionTags(version)) {
            archive.writeString(kViewTag);
        }
        archive.writeString(canvas->strViewType);
        archive.writeI32(canvas->szCanvas.width());
        archive.writeI32(canvas->szCanvas.height());
        archive.writeRect(canvas->rcData);
        const auto items = canvas->funcItemsInUse();
        archive.writeI32(static_cast<std::int32_t>(items.size()));
        for (const FuncLineItem& item : items) {
            archive.writeRect(item.rcColumn);
        }
        if (hasSectionTags(version)) {
            archive.writeString(kBitmapTag);
        }
        SerializeBitmap(archive, version, canvas->pBitmap.get(),
                        canvas->isViewType(kViewTypeFuncLine));
    }
}

void CStitchbedType::Serialize(platform::ArchiveReader& archive, std::uint32_t version,
                               const QString& mainView, QObject*) {
    if (hasPaletteSection(version)) {
        const QString error = QStringLiteral("palette section err.");
        expectSectionTag(archive, kPaletteTag, kSource, __LINE__, error);
        // The palette is always rebuilt from the colour items.
        const std::int32_t count = readSectionCount(archive, kSource, __LINE__, error);
        if (count > CanvasPalette::kCount) {
            failSectionRead(kSource, __LINE__, error);
        }
        archive.skip(qsizetype{count} * 4);
    }
    InitCanvasList();
    if (hasSectionTags(version)) {
        expectSectionTag(archive, kCanvasTag, kSource, __LINE__,
                         QStringLiteral("canvas section err."));
    }

    const auto newBitmap = [this](CanvasInfoTag& canvas) {
        canvas.pBitmap.reset();
        if (canvas.szCanvas.isEmpty()) {
            return;
        }
        // Sizes taken over from another canvas's rectangle are bounded here too.
        if (!sizeWithinLimit(canvas.szCanvas.width(), canvas.szCanvas.height())) {
            failSectionRead(kSource, __LINE__, QStringLiteral("bitmap new err."));
        }
        auto bitmap = std::make_unique<QImage>(
            platform::newZeroedImage(canvas.szCanvas, QImage::Format_Indexed8));
        if (bitmap->isNull()) {
            failSectionRead(kSource, __LINE__, QStringLiteral("bitmap new err."));
        }
        bitmap->setColorTable(GetCanvasPalette(canvas.strViewType)->colorTable());
        canvas.pBitmap = std::move(bitmap);
    };

    const QString viewError = QStringLiteral("view section err.");
    const std::int32_t count = readSectionCount(archive, kSource, __LINE__, viewError);
    platform::Rect reference;
    for (std::int32_t record = 0; record < count; ++record) {
        if (hasSectionTags(version)) {
            expectSectionTag(archive, kViewTag, kSource, __LINE__, viewError);
        }
        const QString viewType = archive.readString();
        CanvasInfoTag* canvas = nullptr;
        std::unique_ptr<CanvasInfoTag> unknown;
        if (!GetCanvasInfo(canvas, viewType)) {
            unknown = std::make_unique<CanvasInfoTag>();
            unknown->strViewType = viewType;
            canvas = unknown.get();
        }

        const std::int32_t width = archive.readI32();
        const std::int32_t height = archive.readI32();
        if (!sizeWithinLimit(width, height)) {
            failSectionRead(kSource, __LINE__, viewError);
        }
        const platform::Rect data = archive.readRect();
        const bool noData = data.isEmpty();
        if (!noData && !dataInsideCanvas({width, height}, data)) {
            failSectionRead(kSource, __LINE__, viewError);
        }
        canvas->szCanvas = {width, height};
        canvas->rcData = data;
        if (reference.isEmpty() && !noData) {
            reference = data;
        }
        const std::int32_t columns = readSectionCount(archive, kSource, __LINE__, viewError);
        archive.skip(qsizetype{columns} * kRectBytes);

        if (hasSectionTags(version)) {
            expectSectionTag(archive, kBitmapTag, kSource, __LINE__,
                             QStringLiteral("bitmap section err."));
        }
        if (noData) {
            canvas->rcData = reference;
            canvas->szCanvas = reference.toQRect().size();
            newBitmap(*canvas);
        } else {
            newBitmap(*canvas);
            SerializeBitmap(archive, version, canvas->pBitmap.get());
        }
        // The columns stay as the machine built them, over the data rows.
        for (FuncLineItem& item : canvas->funcItemsInUse()) {
            item.rcColumn.top = canvas->rcData.top;
            item.rcColumn.bottom = canvas->rcData.bottom;
        }
    }

    CanvasInfoTag* main = nullptr;
    if (mainView.isEmpty() || !GetCanvasInfo(main, mainView)) {
        return;
    }
    for (const auto& canvas : m_canvases) {
        if (canvas && !canvas->pBitmap) {
            canvas->szCanvas = main->szCanvas;
            canvas->rcData = main->rcData;
            newBitmap(*canvas);
        }
    }
}

void CStitchbedType::SerializeBitmap(platform::ArchiveWriter& archive, std::uint32_t version,
                                     const QImage* bitmap, bool funcLine) {
    if (!hasBody(bitmap)) {
        return;
    }
    requireIndexed8(*bitmap);
    if (hasPackedBitmaps(version)) {
        writeRuns(archive, *bitmap, funcLine);
        return;
    }
    for (int y = 0; y < bitmap->height(); ++y) {
        archive.writeBytes(QByteArrayView(reinterpret_cast<const char*>(bitmap->constScanLine(y)),
                                          bitmap->width()));
    }
}

void CStitchbedType::SerializeBitmap(platform::ArchiveReader& archive, std::uint32_t version,
                                     QImage* bitmap) {
    if (!hasBody(bitmap)) {
        return;
    }
    requireIndexed8(*bitmap);
    if (hasPackedBitmaps(version)) {
        readRuns(archive, *bitmap);
        return;
    }
    for (int y = 0; y < bitmap->height(); ++y) {
        const QByteArrayView row = archive.viewBytes(bitmap->width());
        std::memcpy(bitmap->scanLine(y), row.constData(), static_cast<std::size_t>(row.size()));
    }
}

void CStitchbedType::SerializeShorts(platform::ArchiveWriter& archive,
                                     std::span<const std::int16_t> values) {
    archive.writeU32(static_cast<std::uint32_t>(values.size()));
    for (const std::int16_t value : values) {
        archive.writeI16(value);
    }
}

void CStitchbedType::SerializeShorts(platform::ArchiveReader& archive,
                                     std::span<std::int16_t> values) {
    const std::uint32_t stored = archive.readU32();
    const std::size_t kept = std::min<std::size_t>(stored, values.size());
    for (std::size_t index = 0; index < kept; ++index) {
        values[index] = archive.readI16();
    }
    archive.skip(static_cast<qsizetype>(stored - kept) * 2);
}

}  // namespace stitchbed
