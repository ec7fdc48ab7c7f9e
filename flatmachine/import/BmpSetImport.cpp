// Import of another format through the pattern document: a DAT pattern file,
// or an exported pattern bitmap with the members of its file set.

#include "flatmachine/VelmarType.h"

#include "flatmachine/DocumentPath.h"
#include "flatmachine/import/Marbrel605.h"
#include "flatmachine/import/OlderForms.h"
#include "flatmachine/import/SetSideFiles.h"
#include "language/LanguageHelper.h"
#include "platform/support/InputName.h"
#include "platform/support/RegularFile.h"
#include "settings/boxes/Message.h"
#include "utility/bitmap/BitmapCopy.h"
#include "utility/bitmap/FileKinds.h"

#include <QDir>

namespace velmar {
namespace {

using stitchbed::BitmapInfoTag;

// A member of the set of `base`, found in any case as the compile program
// finds it.
QString SetMember(const QString& base, QStringView extension) {
    // The extension is appended to the base, not swapped in, so callers pass a name whose own
    // extension is already gone.
    return platform::InputName::Find(base + extension.toString()).Path();
}

// Far beyond the bitmap of a 64 x 64 table in any form.
constexpr std::size_t kLargestOneByOneFile = std::size_t{64} << 20;

// The first `limit` bytes of a side file: no form has more that counts.
std::optional<QByteArray> ReadSideFile(const QString& path, std::size_t limit) {
    QFile file;
    if (platform::openRegularFile(file, path)) {
        return std::nullopt;
    }
    // A file longer than the limit is cut there and not rejected: with the 1X1 limit of 64 << 20,
    // at most 67108864 bytes are held in memory.
    QByteArray bytes = file.read(static_cast<qint64>(limit));
    // read() returns an empty array both for an empty file and for a failure, so the error state
    // tells them apart. An empty file still yields a value, with zero bytes in it.
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return bytes;
}

// The span only views the array's memory, so the array must outlive it and stay unmodified.
// Callers keep the array in a named local for the length of the call.
std::span<const std::uint8_t> Bytes(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

// A null pointer adds nothing, so callers can pass the result of a failed read straight in.
// Otherwise the list entry takes over ownership of the bitmap.
void List(std::list<BitmapInfoTag>& bitmaps, std::unique_ptr<QImage> bitmap, QStringView viewType) {
    if (bitmap) {
        bitmaps.push_back({.pBitmap = std::shared_ptr<QImage>(std::move(bitmap)),
                           .strViewType = viewType.toString(),
                           .nKind = 2,
                           .rcPlace = {}});
    }
}

}  // namespace

QString CVelmarType::GetImportFilter() {
    return CLanguageHelper::GetLangString(u"Knit Bitmap Files"_qs) +
           u" (*.BMP;*.DAT)|*.BMP;*.DAT||"_qs;
}

// The Marbrel form is tried first because it is recognised by stricter signs, and the general set
// takes whatever it declines. OtherForm is returned before anything is listed, so the second
// attempt starts from an unchanged list. Refused ends the import at once, as the user has already
// been told why.
bool CVelmarType::ImportFile(const QString& file, std::list<BitmapInfoTag>& bitmaps) {
    if (handykit::HasFileNameSuffix(file, u".DAT")) {
        return ImportDatFile(file, bitmaps);
    }
    if (!handykit::HasFileNameSuffix(file, u".BMP")) {
        return false;
    }
    const QString base = CompileFileBase(file);
    switch (ImportMarbrel605(base, bitmaps)) {
        case SetImport::Imported:
            return true;
        case SetImport::Refused:
            return false;
        case SetImport::OtherForm:
            break;
    }
    return ImportBmpFileSet(file, bitmaps);
}

CVelmarType::SetImport CVelmarType::ImportMarbrel605(const QString& base,
                                                     std::list<BitmapInfoTag>& bitmaps) {
    const std::unique_ptr<QImage> opt = ImportBmpFile(SetMember(base, u".OPT"));
    // The width of the option bitmap is the first mark of this form, so the other three members
    // are not read when it does not fit.
    if (!opt || opt->width() != kMarbrelOptColumns) {
        return SetImport::OtherForm;
    }
    const std::unique_ptr<QImage> knit = ImportBmpFile(SetMember(base, u".BMP"));
    const std::unique_ptr<QImage> intarsia = ImportBmpFile(SetMember(base, u".INA"));
    const std::unique_ptr<QImage> jacquard = ImportBmpFile(SetMember(base, u".JQD"));
    if (!knit || !intarsia || !jacquard) {
        return SetImport::OtherForm;
    }
    // Moved, so that the conversion may make its canvases of them in place.
    MarbrelSources set{.opt = std::move(*opt),
                       .knit = std::move(*knit),
                       .intarsia = std::move(*intarsia),
                       .jacquard = std::move(*jacquard)};
    // From here on only the set holds the images; the four pointers still point to moved-from
    // ones. The result is the extension of the member that does not fit, which also serves to name
    // the file in the message.
    if (const QString member = MismatchedMarbrelMember(set); !member.isEmpty()) {
        prefsmith::Message(CLanguageHelper::GetLangString(
                               u"%1 differs in size from the knit bitmap of its file set."_qs)
                               .arg(QDir::toNativeSeparators(SetMember(base, member))));
        return SetImport::Refused;
    }
    stitchbed::CanvasInfoTag* knitCanvas = nullptr;
    // The canvas pointer is followed only after the look-up has succeeded. Without a knit canvas
    // or its bitmap the conversion is given 0 rows.
    const int canvasRows = GetCanvasInfo(knitCanvas, u"VIEW_TYPE_KNIT"_qs) && knitCanvas->pBitmap
                               ? knitCanvas->pBitmap->height()
                               : 0;
    // Taken before the set is moved away, since the option bitmap may be emptied by the time the
    // other arguments are evaluated.
    const QList<QRgb> palette = set.opt.colorTable();
    std::optional<MarbrelCanvases> canvases = ConvertMarbrel605(
        std::move(set), {.systems = m_flatInfo[tagFlatMachineInfo::KnittingSystems],
                         .canvasRows = canvasRows,
                         .palette = palette});
    if (!canvases) {
        return SetImport::OtherForm;
    }
    // Messages and side files come only after a successful conversion, so a set that is handed on
    // or refused leaves the yarn settings untouched.
    TellMarbrelLosses(*canvases);
    ReadMarbrelSideFiles(base);
    const auto listed = [&bitmaps](QImage& bitmap, QStringView viewType) {
        // List checks only the pointer, so a null image has to be stopped here or it would be
        // listed as an empty bitmap.
        if (!bitmap.isNull()) {
            List(bitmaps, std::make_unique<QImage>(std::move(bitmap)), viewType);
        }
    };
    listed(canvases->knit, u"VIEW_TYPE_KNIT");
    listed(canvases->intarsia, u"VIEW_TYPE_INTARSIA");
    listed(canvases->jacquard, u"VIEW_TYPE_JACQUARD");
    listed(canvases->funcLine, stitchbed::kViewTypeFuncLine);
    return SetImport::Imported;
}

// Neither loss stops the import, and one pattern can bring up both messages.
void CVelmarType::TellMarbrelLosses(const MarbrelCanvases& canvases) {
    if (canvases.pieces > kMarbrelPieces) {
        prefsmith::Message(
            CLanguageHelper::GetLangString(
                u"The pattern has %1 pieces; the pieces after the ninth take its carrier."_qs)
                .arg(canvases.pieces));
    }
    if (canvases.rowsLeftOut > 0) {
        prefsmith::Message(
            CLanguageHelper::GetLangString(
                u"The canvas is not high enough; rows of the pattern left out at the top: %1."_qs)
                .arg(canvases.rowsLeftOut));
    }
}

// Each side file is optional: one that cannot be read leaves the present settings as they are and
// does not affect the import's result.
void CVelmarType::ReadMarbrelSideFiles(const QString& base) {
    if (const auto ysy = ReadSideFile(SetMember(base, u".YSY"), kLargestMarbrelYsyFile)) {
        ReadMarbrelYsy(Bytes(*ysy), m_yarns.m_yarnPos, m_yarns.m_yarnSettings);
    }
    if (const auto uwd = ReadSideFile(SetMember(base, u".UWD"), LargestMarbrelUwdFile())) {
        ResizeUwd(ReadMarbrelUwd(Bytes(*uwd)));
    }
}

// Members are gathered in a list of their own, and one usable bitmap is enough for success. The
// caller's list therefore changes only when the import succeeds.
bool CVelmarType::ImportBmpFileSet(const QString& file, std::list<BitmapInfoTag>& bitmaps) {
    const QString base = CompileFileBase(file);
    std::list<BitmapInfoTag> found;
    List(found, ImportBmpFile(file), u"VIEW_TYPE_KNIT");
    List(found, ImportBmpFile(SetMember(base, u".INA")), u"VIEW_TYPE_INTARSIA");
    List(found, ImportBmpFile(SetMember(base, u".JQD")), u"VIEW_TYPE_JACQUARD");
    SetForm form{.optWidth = 0, .pxpPresent = platform::InputName::Find(base + u".PXP"_qs).Named()};
    if (std::unique_ptr<QImage> opt = ImportBmpFile(SetMember(base, u".OPT"))) {
        form.optWidth = opt->width();
        if (form.optWidth == 109) {
            // The knit bitmap has to be searched for, because an unreadable one was never listed.
            // It is then converted in place, through the pointer that the list entry holds.
            const auto knit = std::find_if(found.begin(), found.end(), [](const BitmapInfoTag& b) {
                return b.strViewType.compare(u"VIEW_TYPE_KNIT", Qt::CaseInsensitive) == 0;
            });
            if (knit != found.end()) {
                ConvertBmp506(*knit->pBitmap);
            }
        }
        // An option bitmap that cannot be converted comes back null and is left out, while the
        // other members are still imported.
        List(found, TodaysOpt(std::move(opt), form), stitchbed::kViewTypeFuncLine);
    }
    if (found.empty()) {
        prefsmith::Message(
            CLanguageHelper::GetLangString(u"%1 holds no pattern bitmap that can be imported."_qs)
                .arg(QDir::toNativeSeparators(file)));
        return false;
    }
    // The form still carries the width the option bitmap had in the file, not the converted one,
    // or 0 when there was none; the side files are read by it.
    ReadSetSideFiles(base, form);
    bitmaps.splice(bitmaps.end(), found);
    return true;
}

// Today's widths pass through unchanged, an older width gives a new bitmap of kOptColumns columns
// and the same height, and an unknown width gives a message and null.
std::unique_ptr<QImage> CVelmarType::TodaysOpt(std::unique_ptr<QImage> opt, const SetForm& form) {
    if (form.optWidth == kOptColumns || form.optWidth == kOptColumnsWithExtras) {
        return opt;
    }
    if (!IsOlderOptWidth(form.optWidth)) {
        prefsmith::Message(u"option bitmap err."_qs);
        return nullptr;
    }
    auto converted = std::make_unique<QImage>(kOptColumns, opt->height(), opt->format());
    if (converted->isNull()) {
        return nullptr;
    }
    // A new QImage has uninitialised pixels, so cells that the conversion does not write would
    // otherwise hold random values.
    converted->fill(0);
    stitchbed::CanvasInfoTag* funcLine = nullptr;
    if (GetCanvasInfo(funcLine, stitchbed::kViewTypeFuncLine.toString())) {
        if (const stitchbed::CanvasPalette* palette = GetCanvasPalette(funcLine->strViewType)) {
            converted->setColorTable(palette->colorTable());
        }
    }
    // Every other older width starts from a copy of its columns that the conversion then works on;
    // a width of 109 starts from zeros.
    if (form.optWidth != 109) {
        handykit::CopyBitmap(*opt, *converted, {0, 0, kOptColumns, opt->height()}, {0, 0}, true);
    }
    const OlderOpt older{.width = form.optWidth,
                         .pxpPresent = form.pxpPresent,
                         .systems = m_flatInfo[tagFlatMachineInfo::KnittingSystems]};
    if (!ConvertOtherOpt(*opt, *converted, older)) {
        return nullptr;
    }
    return converted;
}

void CVelmarType::ReadSetSideFiles(const QString& base, const SetForm& form) {
    if (const auto ysy = ReadSideFile(SetMember(base, u".YSY"), kLargestYsyFile)) {
        ReadYsyFile(Bytes(*ysy), form, m_yarns.m_yarnPos, m_yarns.m_yarnSettings);
    }
    if (const auto uwd = ReadSideFile(SetMember(base, u".UWD"), LargestSetUwdFile())) {
        ResizeUwd(ReadSetUwdFile(Bytes(*uwd), form));
    }
    const auto oneByOne = ReadSideFile(SetMember(base, u".1X1"), kLargestOneByOneFile);
    // Decoding serves only as a check that this is a readable bitmap; the table itself is read
    // from the raw bytes. A missing or undecodable file leaves the back intarsia as it was.
    if (!oneByOne || QImage::fromData(*oneByOne, "BMP").isNull()) {
        return;
    }
    if (const std::optional<OneByOneTable> table = ReadOneByOne(Bytes(*oneByOne))) {
        SetBackIntarsia(table->rows, table->columns, table->cells);
    } else {
        // A readable bitmap that yields no table clears the back intarsia, unlike a missing file.
        m_pattern.m_backIntarsia = {};
    }
}

}  // namespace velmar
