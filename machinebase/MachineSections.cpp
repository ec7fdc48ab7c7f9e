#include "machinebase/CanvasLimits.h"
#include "machinebase/SectionReading.h"
#include "machinebase/StitchbedType.h"
#include "platform/archive/Archive.h"
#include "platform/memory/LargeBlocks.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <span>
#include <vector>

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

// A row's stored run: the row and its cells from the first to the last that
// is not blank.
struct StoredRun {
    std::int32_t row;
    RowRun cells;
};

// The runs a packed bitmap stores, one for each row that is not blank.
std::vector<StoredRun> storedRuns(const QImage& bitmap, bool funcLine) {
    const auto width = static_cast<std::size_t>(bitmap.width());
    std::vector<StoredRun> runs;
    for (int y = 0; y < bitmap.height(); ++y) {
        const RowRun row(bitmap.constScanLine(y), width);
        const RowRun run = funcLine ? runOfFuncValues(row) : runOfCells(row);
        if (!run.empty()) {
            runs.push_back({y, run});
        }
    }
    return runs;
}

// Row, first column and length before each run's cells, and the end mark.
constexpr qsizetype kRunHeaderBytes = 3 * 4;
constexpr qsizetype kEndOfRunsBytes = 4;

qsizetype storedBytes(const std::vector<StoredRun>& runs) {
    return std::accumulate(
        runs.begin(), runs.end(), kEndOfRunsBytes, [](qsizetype bytes, const StoredRun& run) {
            return bytes + kRunHeaderBytes + static_cast<qsizetype>(run.cells.size());
        });
}

// The most a packed bitmap of `size` stores: a run over every whole row.
qint64 storedBytesAtMost(QSize size) {
    if (size.isEmpty()) {
        return 0;
    }
    return kEndOfRunsBytes + qint64{size.height()} * (kRunHeaderBytes + size.width());
}

void writeRuns(platform::ArchiveWriter& archive, const QImage& bitmap,
               const std::vector<StoredRun>& runs) {
    for (const auto& [y, run] : runs) {
        archive.writeI32(y);
        archive.writeI32(static_cast<std::int32_t>(run.data() - bitmap.constScanLine(y)));
        archive.writeI32(static_cast<std::int32_t>(run.size()));
        archive.writeBytes(QByteArrayView(reinterpret_cast<const char*>(run.data()),
                                          static_cast<qsizetype>(run.size())));
    }
    archive.writeI32(kEndOfRuns);
}

void writeRawRows(platform::ArchiveWriter& archive, const QImage& bitmap) {
    for (int y = 0; y < bitmap.height(); ++y) {
        archive.writeBytes(
            QByteArrayView(reinterpret_cast<const char*>(bitmap.constScanLine(y)), bitmap.width()));
    }
}

// What a canvas's bitmap stores: its runs in packed versions, else every row.
class StoredBitmap {
public:
    StoredBitmap(std::uint32_t version, const QImage* bitmap, bool funcLine)
        : m_bitmap(hasBody(bitmap) ? bitmap : nullptr), m_packed(hasPackedBitmaps(version)) {
        if (m_bitmap == nullptr) {
            return;
        }
        requireIndexed8(*m_bitmap);
        if (m_packed) {
            m_runs = storedRuns(*m_bitmap, funcLine);
        }
    }

    qsizetype bytes() const {
        if (m_bitmap == nullptr) {
            return 0;
        }
        return m_packed ? storedBytes(m_runs) : qsizetype{m_bitmap->width()} * m_bitmap->height();
    }

    void write(platform::ArchiveWriter& archive) const {
        if (m_bitmap == nullptr) {
            return;
        }
        if (m_packed) {
            writeRuns(archive, *m_bitmap, m_runs);
        } else {
            writeRawRows(archive, *m_bitmap);
        }
    }

private:
    const QImage* m_bitmap;
    bool m_packed;
    std::vector<StoredRun> m_runs;
};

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

qint64 CStitchbedType::StoredCellBytesAtMost(QSize size) const {
    qint64 bytes = 0;
    for (const auto& canvas : m_canvases) {
        if (canvas) {
            bytes += storedBytesAtMost(StretchedSize(*canvas, size));
        }
    }
    return bytes;
}

void CStitchbedType::Serialize(platform::ArchiveWriter& archive, std::uint32_t version,
                               const QString&, QObject*) {
    std::for_each(m_canvases.begin(), m_canvases.end(),
                  [](const auto& canvas) { checkStorable(canvas.get()); });
    // The cells are most of the sections: room for all of them at once, as
    // they will be stored, rather than growing, which copies what was
    // written into fresh pages.
    std::vector<StoredBitmap> bitmaps;
    bitmaps.reserve(m_canvases.size());
    qsizetype cellBytes = 0;
    for (const auto& canvas : m_canvases) {
        bitmaps.emplace_back(version, canvas->pBitmap.get(), canvas->isViewType(kViewTypeFuncLine));
        cellBytes += bitmaps.back().bytes();
    }
    // Room too for the records around the cells and for the sections the
    // machine writes after these: past the room the whole array is copied.
    // Room never written costs addresses only.
    constexpr qsizetype kRecordRoom = qsizetype{1} << 20;
    archive.reserve(cellBytes + cellBytes / 4 + kRecordRoom);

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
    auto stored = bitmaps.cbegin();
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
        (stored++)->write(archive);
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
    StoredBitmap(version, bitmap, funcLine).write(archive);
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
