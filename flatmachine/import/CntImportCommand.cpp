// Import CNT File: a compiled file set, or the parts of an HCD file made
// from one, decoded into new canvases.

#include "flatmachine/VelmarType.h"

#include "compiler/cnt/CntFileHeader.h"
#include "compiler/exports/CompileImpl.h"
#include "flatmachine/DocumentPath.h"
#include "flatmachine/commands/CommandHost.h"
#include "flatmachine/commands/RoomMessages.h"
#include "flatmachine/import/CntImport.h"
#include "flatmachine/import/CntImportCommand.h"
#include "flatmachine/import/ImportCntDlg.h"
#include "language/LanguageHelper.h"
#include "machinebase/files/PatternFileSet.h"
#include "platform/support/RegularFile.h"
#include "settings/boxes/Message.h"
#include "settings/groups/VelmarSettings.h"
#include "utility/bitmap/FileKinds.h"

#include <QDir>

namespace velmar {
namespace {

// No member of a set that a machine can knit comes near this.
constexpr qint64 kLargestSetFile = qint64{1} << 30;
// One letter before a four-character extension: "a.CNT" has 5 characters and passes, while a bare
// ".CNT" has 4 and is dropped.
constexpr int kShortestSetPath = 5;
// The slots of the PRM and YTX parts (HCD part types 4 and 5).
constexpr std::size_t kPrmSlot = *compile::SlotOfPartType(4);
// Both slots are dereferenced in a constant expression, so a part type that had no slot would stop
// the build rather than index the parts wrongly at run time.
constexpr std::size_t kYtxSlot = *compile::SlotOfPartType(5);

// Also used when a CNT file was read but holds no whole header, and when a set lacks the YTX file
// its pages need.
void SayFileCannotBeOpened(const QString& path) {
    prefsmith::Message(CLanguageHelper::GetLangString(u"The file %1 cannot be opened."_qs)
                           .arg(QDir::toNativeSeparators(path)));
}

// The reason for a failed read is dropped here. The caller decides what a missing member means: an
// error for CNT and PAT, a permitted gap for PRM and YTX.
std::optional<cntfile::Bytes> ReadSetFile(const QString& path) {
    const auto read = platform::readRegularFile(path, kLargestSetFile);
    const QByteArray* bytes = std::get_if<QByteArray>(&read);
    if (bytes == nullptr) {
        return std::nullopt;
    }
    return cntfile::Bytes(bytes->begin(), bytes->end());
}

// Copies the part, so the file set owns its bytes and does not depend on the HCD buffers.
cntfile::Bytes PartBytes(const compile::tagDataBufferInfo& part) {
    const std::span<const std::uint8_t> bytes = part.bytes();
    return {bytes.begin(), bytes.end()};
}

}  // namespace

// True only once all four canvases are appended to `bitmaps`. Cancelling the dialog, a path that
// is too short and any other extension return false without a message; the import paths report
// their own failures.
bool CVelmarType::ExecuteImportCnt(QWidget* parent, std::list<stitchbed::BitmapInfoTag>& bitmaps) {
    CImportCntDlg dialog(parent);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    const QString path = dialog.Path();
    if (path.size() < kShortestSetPath) {
        return false;
    }
    if (handykit::HasFileNameSuffix(path, u".HCD")) {
        return DoImportHcd(path, bitmaps);
    }
    return handykit::HasFileNameSuffix(path, u".CNT") &&
           DoImportCnt(CompileFileBase(path), bitmaps);
}

// The lock is held by a named local so that it lasts until the return. A discarded result would be
// released at the end of its statement, before the first member is read.
bool CVelmarType::DoImportCnt(const QString& base, std::list<stitchbed::BitmapInfoTag>& bitmaps) {
    const std::unique_ptr<platform::PatternLock> reading =
        stitchbed::PatternFileSet::holdForReading(base + u".CNT"_qs);
    CntFileSetBytes files;
    for (const auto& [extension, bytes] :
         {std::pair{u".CNT", &files.cnt}, std::pair{u".PAT", &files.pat}}) {
        std::optional<cntfile::Bytes> read = ReadSetFile(base + QString::fromUtf16(extension));
        if (!read) {
            SayFileCannotBeOpened(base + QString::fromUtf16(extension));
            return false;
        }
        *bytes = std::move(*read);
    }
    // An unreadable PRM file is no error: it becomes empty bytes, which the decoder takes as a set
    // without page cycles.
    files.prm = ReadSetFile(base + u".PRM"_qs).value_or(cntfile::Bytes{});
    // Stays an optional, since absence matters only if a three-system page has yarn stops; the
    // decoder then answers YtxMissing.
    files.ytx = ReadSetFile(base + u".YTX"_qs);
    return DoImportCnt(files, base, bitmaps);
}

bool CVelmarType::DoImportHcd(const QString& path, std::list<stitchbed::BitmapInfoTag>& bitmaps) {
    compile::tagHcdBufferInfo parts;
    if (compile::CCompileImpl::CF_5(path, parts, 1, nullptr) == 0) {
        SayFileCannotBeOpened(path);
        return false;
    }
    // A view into `parts`, used only for the checks. A CNT part shorter than one record, an empty
    // one included, is refused with the same message as a foreign layout.
    const std::span<const std::uint8_t> cnt = parts.parts[compile::CntSlot].bytes();
    // The compile library's own CNT part has pages of another layout.
    if (cnt.size() < cntfile::CntRecordBytes || compile::IsCompilerCntPart(cnt)) {
        prefsmith::Message(
            CLanguageHelper::GetLangString(u"HCD files of this kind cannot be imported."_qs) +
            u'\n' + QDir::toNativeSeparators(path));
        return false;
    }
    CntFileSetBytes files{.cnt = PartBytes(parts.parts[compile::CntSlot]),
                          .pat = PartBytes(parts.parts[compile::PatSlot]),
                          .prm = PartBytes(parts.parts[kPrmSlot]),
                          .ytx = std::nullopt};
    // Empty bytes would count as a YTX file that is present, so an empty slot has to leave the
    // optional unset for YtxMissing to be reported.
    if (!parts.parts[kYtxSlot].IsEmpty()) {
        files.ytx = PartBytes(parts.parts[kYtxSlot]);
    }
    return DoImportCnt(files, CompileFileBase(path), bitmaps);
}

// Both sources meet here. `kViews`, `images` and `places` share one index, so their orders must
// change together.
bool CVelmarType::DoImportCnt(const CntFileSetBytes& files, const QString& base,
                              std::list<stitchbed::BitmapInfoTag>& bitmaps) {
    constexpr std::array<QStringView, 4> kViews{u"VIEW_TYPE_KNIT", u"VIEW_TYPE_INTARSIA",
                                                u"VIEW_TYPE_JACQUARD", u"VIEW_TYPE_FUNC_LINE"};
    CntImportBitmaps decoded;
    const std::array<QImage*, 4> images{&decoded.knit, &decoded.intarsia, &decoded.jacquard,
                                        &decoded.funcLine};
    std::array<platform::Rect, 4> places;
    for (std::size_t k = 0; k < kViews.size(); ++k) {
        stitchbed::CanvasInfoTag* canvas = nullptr;
        if (!GetCanvasInfo(canvas, kViews[k].toString())) {
            prefsmith::Message(CLanguageHelper::GetLangString(u"The pattern has no canvas %1."_qs)
                                   .arg(kViews[k].toString()));
            return false;
        }
        // Kept for the end, where the decoded bitmap goes back to the rectangle it was sized from.
        places[k] = canvas->rcData;
        QImage& blank = *images[k];
        blank = QImage(canvas->rcData.toQRect().size(), QImage::Format_Indexed8);
        if (blank.isNull()) {
            prefsmith::Message(u"out of memory"_qs);
            return false;
        }
        blank.setColorTable(GetCanvasPalette(kViews[k].toString())->colorTable());
        // QImage leaves new pixels uninitialised, and the decoder expects blank bitmaps. The
        // jacquard bitmap keeps this fill as its final content.
        blank.fill(0);
    }
    // The system count is passed on as stored, because the decoder limits it itself: 1 counts as
    // 2, and 6 as 4.
    const CntImportMachine machine{.systems = m_flatInfo[tagFlatMachineInfo::KnittingSystems],
                                   .brandMode = GetVelmarParameters(VelmarBrevane) != 0};
    const CntImportResult result = DecodeCntFileSet(files, machine, decoded);
    if (!SayImportFailure(result, base, decoded.knit.size())) {
        return false;
    }
    // Done only after a successful decode, so a refused set leaves the pattern's yarn positions as
    // they were.
    std::copy(result.startSides.begin(), result.startSides.end(), m_yarns.m_yarnPos.begin());
    for (std::size_t k = 0; k < kViews.size(); ++k) {
        // Moving empties the images in `decoded`, so anything that needs their size, such as the
        // failure message, must come before this loop.
        bitmaps.push_back({.pBitmap = std::make_shared<QImage>(std::move(*images[k])),
                           .strViewType = kViews[k].toString(),
                           .nKind = 2,
                           .rcPlace = places[k]});
    }
    return true;
}

// Returns true for a successful import and otherwise shows one message and returns false. The
// switch has no default, which lets a compiler warn when a new status is not handled.
bool CVelmarType::SayImportFailure(const CntImportResult& result, const QString& base,
                                   QSize knitSize) {
    switch (result.status) {
        case CntImportStatus::Imported:
            return true;
        case CntImportStatus::CntTooShort:
            SayFileCannotBeOpened(base + u".CNT"_qs);
            return false;
        case CntImportStatus::PatTooShort:
            prefsmith::Message(
                CLanguageHelper::GetLangString(u"The PAT file %1 is shorter than its lines."_qs)
                    .arg(QDir::toNativeSeparators(base + u".PAT"_qs)));
            return false;
        // `needed` counts rows here but needles in the next case, so the two message helpers are
        // not interchangeable.
        case CntImportStatus::TooManyRows:
            prefsmith::Message(RowsOutOfRangeMessage(result.needed, knitSize));
            return false;
        case CntImportStatus::TooManyColumns:
            prefsmith::Message(ColsOutOfRangeMessage(result.needed, knitSize));
            return false;
        case CntImportStatus::PatLineOutOfRange:
            prefsmith::Message(
                CLanguageHelper::GetLangString(
                    u"The CNT file %1 names PAT lines that its PAT file does not have."_qs)
                    .arg(QDir::toNativeSeparators(base + u".CNT"_qs)));
            return false;
        case CntImportStatus::YtxMissing:
            SayFileCannotBeOpened(base + u".YTX"_qs);
            return false;
    }
    return false;
}

bool ImportCntIntoViews(VelmarContext& context, QWidget* mainWindow, CommandHost& host) {
    std::list<stitchbed::BitmapInfoTag> imported;
    if (!context.machine.ExecuteImportCnt(mainWindow, imported)) {
        return false;
    }
    // Reached only with the complete set of four, so a failed or cancelled import never touches
    // the open canvases. The carriers' start sides are already stored by now.
    host.ReplaceCanvases(imported, false);
    return true;
}

}  // namespace velmar
