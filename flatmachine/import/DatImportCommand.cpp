// The DAT import: a pattern picked in the DAT picture becomes the knit and
// function-line canvases; the reader also gives the main-pattern picture.

#include "flatmachine/VelmarType.h"
#include "flatmachine/commands/RoomMessages.h"

#include "flatmachine/craft/RibbingFill.h"
#include "flatmachine/dialogs/SelectPatternDlg.h"
#include "flatmachine/import/DatFile.h"
#include "flatmachine/import/DatImportOptions.h"
#include "flatmachine/import/DatPatterns.h"
#include "flatmachine/import/DatTopRows.h"
#include "flatmachine/import/FuncRow.h"
#include "language/LanguageHelper.h"
#include "platform/support/RegularFile.h"
#include "settings/boxes/Message.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/VelmarSettings.h"

#include <QApplication>

namespace velmar {
namespace {

using stitchbed::BitmapInfoTag;
using stitchbed::CanvasInfoTag;

// The extension alone takes four characters, so a path needs at least one more in front of it.
constexpr int kShortestDatPath = 5;
// Far beyond any DAT file of a machine's pattern.
constexpr qint64 kLargestDatFile = qint64{1} << 29;
// Rows the import keeps free above the pattern beside its start rows.
constexpr int kSpareRows = 30;
constexpr int kPullBoardRows = 6;

// The QImage constructor leaves the cells undefined, hence the fill with 0. A failed allocation
// comes back as a null image, so the caller has to test isNull before painting.
QImage BlankBitmap(QSize size, const stitchbed::CanvasPalette* palette) {
    QImage blank(size, QImage::Format_Indexed8);
    if (blank.isNull()) {
        return blank;
    }
    if (palette != nullptr) {
        blank.setColorTable(palette->colorTable());
    }
    blank.fill(0);
    return blank;
}

// The start knit below the pattern on the bottom row's needles.
RibbingChoice DatStartChoice(const DatImportOptions& options, const NeedleRange& bottom,
                             const tagCraftCxSettings& craft, int systems) {
    return {.kind = options.ribbing,
            .variant = options.package,
            .needles = bottom.count,
            .revolutions = options.ribbings,
            .system = systems,
            .pullBoard = options.pullBoard,
            .firstColumn = bottom.first,
            .frontFall = options.frontFall,
            .twoBoardYarns = craft[CraftCxYarn2Position] != 0,
            .plainFirstRibbingRow = true,
            .rackingMarksAtTop = true};
}

// The span covers the cells only, not the padding bytes that may end a scan line. The caller keeps
// y within the bitmap.
std::span<std::uint8_t> Row(QImage& bitmap, int y) {
    return {bitmap.scanLine(y), static_cast<std::size_t>(bitmap.width())};
}

}  // namespace

// Gives null when no picture could be read. A file that is too large or not in a DAT form is
// reported here; a wrong extension, another read fault and a lack of memory return null with no
// message.
std::unique_ptr<QImage> CVelmarType::GetDatBitmap(const QString& path) {
    if (path.size() < kShortestDatPath || !path.endsWith(u".DAT", Qt::CaseInsensitive)) {
        return nullptr;
    }
    const auto read = platform::readRegularFile(path, kLargestDatFile);
    const QByteArray* bytes = std::get_if<QByteArray>(&read);
    if (bytes == nullptr) {
        if (std::get<platform::RegularFileFault>(read) == platform::RegularFileFault::TooLarge) {
            prefsmith::Message(u"file format err."_qs);
        }
        return nullptr;
    }
    DatPicture picture = DecodeDatFile({reinterpret_cast<const std::uint8_t*>(bytes->constData()),
                                        static_cast<std::size_t>(bytes->size())});
    if (picture.status == DatReadStatus::FormatError) {
        prefsmith::Message(u"file format err."_qs);
    }
    if (picture.status != DatReadStatus::Read) {
        return nullptr;
    }
    return std::make_unique<QImage>(std::move(picture.bitmap));
}

const QList<QRgb>& CVelmarType::GetDatPalette() {
    return DatPalette();
}

QImage CVelmarType::GetMainPatternBitmap(const QString& path) {
    const std::unique_ptr<QImage> dat = GetDatBitmap(path);
    return dat ? DatScreenImage(*dat) : QImage();
}

// Callers pass the number of rows counted from the bottom of the canvas, including those about to
// be painted, so a count equal to the canvas height still fits.
bool CVelmarType::AssertRibbing(int rows) {
    if (rows <= m_pattern.m_nCanvasHeight) {
        return true;
    }
    prefsmith::Message(RowsOutOfRangeMessage(rows, CanvasSize()));
    return false;
}

bool CVelmarType::ImportDatFile(const QString& path, std::list<BitmapInfoTag>& bitmaps) {
    const std::unique_ptr<QImage> dat = GetDatBitmap(path);
    if (!dat) {
        return false;
    }
    CSelectPatternDlg dialog(*dat, GetFactoryId(), QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    return ImportDatFile(bitmaps, *dat, dialog.Selection());
}

// Paints both canvases into fresh bitmaps and appends them to `bitmaps` only at the end, so a
// false return at any step leaves the list as it was. The rows go from the bottom up: the start,
// the pattern, then the top rows.
bool CVelmarType::ImportDatFile(std::list<BitmapInfoTag>& bitmaps, const QImage& dat,
                                const platform::Rect& selection) {
    CanvasInfoTag* knitCanvas = nullptr;
    CanvasInfoTag* funcCanvas = nullptr;
    if (!GetCanvasInfo(knitCanvas, u"VIEW_TYPE_KNIT"_qs) ||
        !GetCanvasInfo(funcCanvas, stitchbed::kViewTypeFuncLine.toString())) {
        return false;
    }
    const DatImportOptions options = DatImportOptions::Read();
    const QSize knitSize = knitCanvas->rcData.toQRect().size();
    // With the default values of DatImportOptions this is 6 + 2 * 10 + 30 = 56 rows; without the
    // pull board it is 80 + 20 + 30 = 130. The doubling is done in 64 bits so that a large stored
    // setting cannot overflow.
    const std::int64_t startRows =
        (options.pullBoard ? kPullBoardRows : 2 * std::int64_t{options.rubbishs}) +
        2 * std::int64_t{options.ribbings} + kSpareRows;
    // Each pattern row is written at the same index in both bitmaps, so the function-line canvas
    // must be at least as tall as the knit one, and wide enough for its columns.
    if (knitSize.height() < selection.height() + startRows ||
        funcCanvas->szCanvas.height() < knitSize.height() ||
        funcCanvas->szCanvas.width() < static_cast<int>(compile::FuncLineColumns)) {
        prefsmith::Message(u"Pattern height is out of range."_qs);
        return false;
    }
    if (knitSize.width() < selection.width()) {
        prefsmith::Message(u"Pattern width is out of range."_qs);
        return false;
    }
    // The start is laid on the bottom row's needles, and the rows above the pattern need the top
    // row's as well. If either row has none, the import ends here without a message.
    const std::optional<NeedleRange> bottom = GetNeedlsFromDatFile(dat, selection, true);
    const std::optional<NeedleRange> top = GetNeedlsFromDatFile(dat, selection, false);
    if (!bottom || !top) {
        return false;
    }
    const tagCraftCxSettings craft = LoadCraftCxSettings();
    const stitchbed::CanvasPalette* palette = GetCanvasPalette(u"VIEW_TYPE_INVALID"_qs);
    auto knit = std::make_shared<QImage>(BlankBitmap(knitSize, palette));
    auto funcLine = std::make_shared<QImage>(BlankBitmap(funcCanvas->szCanvas, palette));
    if (knit->isNull() || funcLine->isNull()) {
        prefsmith::Message(u"out of memory"_qs);
        return false;
    }
    // One set of pairs serves all rows, so a DAT code keeps the colour it was first given
    // throughout the picture.
    DatColourPairs pairs;
    DatRowConverter rows(dat, selection,
                         {.convertColour = options.convertColour,
                          .brandMode = GetVelmarParameters(VelmarBrevane) != 0},
                         pairs);
    int z = 0;
    if (craft[CraftCxSectionBuildBase] != 0) {
        RibbingFill start(DatStartChoice(options, *bottom, craft,
                                         m_flatInfo[tagFlatMachineInfo::KnittingSystems]),
                          craft, LockedCanvas::Of(*knit), *funcCanvas, LockedCanvas::Of(*funcLine),
                          [this](int needed) { return AssertRibbing(needed); });
        if (!start.FillStart()) {
            return false;
        }
        z = start.RowsPainted();
    }
    for (int y = selection.bottom - 1; y >= selection.top; --y, ++z) {
        if (!AssertRibbing(z + 1)) {
            return false;
        }
        const int row = knit->height() - 1 - z;
        rows.Convert(y, Row(*knit, row), Row(*funcLine, row));
    }
    if (craft[CraftCxSectionBuildRubbish] != 0) {
        const DatTopPlace place{.bottom = *bottom,
                                .top = *top,
                                .systems = m_flatInfo[tagFlatMachineInfo::KnittingSystems],
                                .topNamesCarrier = rows.NamesCarrier(selection.top)};
        DatTopRows topRows(options, craft, place, LockedCanvas::Of(*knit), *funcCanvas,
                           LockedCanvas::Of(*funcLine),
                           [this](int needed) { return AssertRibbing(needed); });
        if (!topRows.Fill(z)) {
            return false;
        }
    }
    if (z > 0 && craft[CraftCxSectionBuildFuncLine] != 0) {
        FuncRow(Row(*funcLine, knit->height() - z))(funcline::kEndMark) = 1;
    }
    // This counts distinct codes, not cells, and does not fail the import.
    if (pairs.unassigned.any()) {
        prefsmith::Message(
            CLanguageHelper::GetLangString(
                u"%1 colour codes of the DAT file found no free user-micro colour and became 0."_qs)
                .arg(pairs.unassigned.count()));
    }
    // The bitmaps are handed over last, since the steps above still paint through `knit` and
    // `funcLine`, which are empty after the move.
    bitmaps.push_back({.pBitmap = std::move(knit),
                       .strViewType = u"VIEW_TYPE_KNIT"_qs,
                       .nKind = 2,
                       .rcPlace = {}});
    bitmaps.push_back({.pBitmap = std::move(funcLine),
                       .strViewType = stitchbed::kViewTypeFuncLine.toString(),
                       .nKind = 2,
                       .rcPlace = {}});
    return true;
}

}  // namespace velmar
