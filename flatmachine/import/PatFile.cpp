// The PAT machine file of a canvas rectangle, on its own or as the PAT part
// of an HCD file, and the two commands that save one.

#include "flatmachine/VelmarType.h"

#include "compiler/exports/CompileImpl.h"
#include "flatmachine/compile/CompileState.h"
#include "language/LanguageHelper.h"
#include "platform/presenter/MessagePresenter.h"
#include "platform/support/ByteOrder.h"
#include "settings/boxes/FileWriteMessage.h"
#include "settings/boxes/Message.h"
#include "utility/bitmap/FileKinds.h"

namespace velmar {
namespace {

using stitchbed::CanvasInfoTag;

constexpr std::uint32_t kHcdPatPart = 2;
// A PAT cell has four bits and BuildPatImage keeps only those, so without this limit colour 17
// would turn into colour 1 unnoticed.
constexpr std::uint8_t kHighestPatColour = 15;

// One line of a file dialog's filter: the translated name and its pattern.
QString FilterLine(const QString& name, QStringView pattern) {
    return CLanguageHelper::GetLangString(name) + u" ("_qs + pattern.toString() + u')';
}

}  // namespace

int CVelmarType::BuildHcdFlag() const {
    return m_compile->m_nBuildHcdFlag;
}

// SaveHcdFile reads this flag from the compile state, so a value set here takes effect at the next
// HCD save.
void CVelmarType::SetBuildHcdFlag(int flag) {
    m_compile->m_nBuildHcdFlag = flag;
}

// The rectangle comes from the PAT canvas itself, and the suffix of the chosen name decides the
// format. False also stands for a cancelled dialog, which shows no message.
bool CVelmarType::ExecuteSavePatFile() {
    const QString path = platform::presentFileDialog(
        {platform::FileDialogKind::Save, FilterLine(u"Knit PAT Files"_qs, u"*.PAT"), u"PAT"_qs});
    if (path.isEmpty()) {
        return false;
    }
    // An HCD file takes the picture into its PAT part; any other name but a
    // PAT file's would receive bytes that its kind cannot read.
    const bool hcd = handykit::HasFileNameSuffix(path, u".HCD");
    if (!hcd && !handykit::HasFileNameSuffix(path, u".PAT")) {
        prefsmith::Message(u"file error"_qs);
        return false;
    }
    CanvasInfoTag* canvas = nullptr;
    if (!GetCanvasInfo(canvas, u"VIEW_TYPE_PAT"_qs) || !canvas) {
        return false;
    }
    return hcd ? SaveHcdFile(path, canvas, canvas->rcData)
               : SavePatFile(path, canvas, canvas->rcData);
}

// Here the caller names the canvas and the rectangle. Both writers report by their result, and the
// success message appears only when it is true.
void CVelmarType::CopyToFile(int canvasIndex, platform::Rect rect) {
    const QString filter = FilterLine(u"Knit Bitmap Files"_qs, u"*.BMP") + u'\n' +
                           FilterLine(u"Knit PAT Files"_qs, u"*.PAT");
    const QString path =
        platform::presentFileDialog({platform::FileDialogKind::Save, filter, u"BMP"_qs});
    if (path.isEmpty()) {
        return;
    }
    const bool bitmap = handykit::HasFileNameSuffix(path, u".BMP");
    if (!bitmap && !handykit::HasFileNameSuffix(path, u".PAT")) {
        prefsmith::Message(u"file error"_qs);
        return;
    }
    CanvasInfoTag* canvas = nullptr;
    if (!GetCanvasInfo(canvas, canvasIndex) || !canvas) {
        return;
    }
    const bool copied =
        bitmap ? SaveCellsAsBmp(*canvas, rect, path) : SavePatFile(path, canvas, rect);
    if (copied) {
        prefsmith::Message(u"Success Copy"_qs);
    }
}

// Success is silent here: CopyToFile adds its own message, while ExecuteSavePatFile just passes
// the result on.
bool CVelmarType::SavePatFile(const QString& path, const CanvasInfoTag* canvas,
                              platform::Rect rect) {
    const std::optional<PatImage> image = CheckedPatImage(canvas, rect);
    if (!image) {
        return false;
    }
    return prefsmith::WriteFileOrTell(path, QByteArrayView(*image));
}

bool CVelmarType::SaveHcdFile(const QString& path, const CanvasInfoTag* canvas,
                              platform::Rect rect) {
    // The picture is checked and built before CF_4 gets the path, so a refused rectangle never
    // reaches the HCD file.
    const std::optional<PatImage> image = CheckedPatImage(canvas, rect);
    if (!image) {
        return false;
    }
    compile::tagDataBufferInfo part;
    compile::tagBuildHcdInfo build;
    build.keepSectioned = static_cast<std::uint32_t>(m_compile->m_nBuildHcdFlag);
    // The order matters: CF_4 runs only with a part whose Alloc succeeded. A result of 0 from CF_4
    // counts as failure and shares the message with a failed Alloc.
    if (!part.Alloc(*image) || compile::CCompileImpl::CF_4(path, kHcdPatPart, part, build) == 0) {
        prefsmith::Message(u"The HCD file could not be changed and stays as it was."_qs);
        return false;
    }
    prefsmith::Message(u"Save Success!"_qs);
    return true;
}

// Adds the data as little-endian 16-bit words modulo 65536 and returns the negated sum, so that
// the words and the result together add up to 0. The bytes 01 00 02 00 sum to 3 and give 0xFFFD;
// empty data gives 0.
std::uint16_t CVelmarType::GetPatDataCRC(std::span<const std::uint8_t> data) {
    std::uint16_t sum = 0;
    // A last byte without a partner stays out of the sum.
    for (std::size_t at = 0; at + 1 < data.size(); at += 2) {
        sum = static_cast<std::uint16_t>(sum + platform::loadLe16(data, at));
    }
    return static_cast<std::uint16_t>(-sum);
}

// Both savers pass through here before they write. Each refusal shows its own message, so the
// callers return without adding another.
std::optional<PatImage> CVelmarType::CheckedPatImage(const CanvasInfoTag* canvas,
                                                     platform::Rect rect) {
    // The side tests below need ordered edges; a rectangle with its edges swapped would otherwise
    // count as too small.
    rect = rect.normalized();
    if (rect.width() < kPatSmallestSide || rect.height() < kPatSmallestSide) {
        prefsmith::Message(u"can not less than 32*32"_qs);
        return std::nullopt;
    }
    if (!CheckColorItem(canvas, rect, 0, kHighestPatColour)) {
        prefsmith::Message(u"color number can not more than 15"_qs);
        return std::nullopt;
    }
    std::optional<PatImage> image = BuildPatImage(*canvas->pBitmap, rect);
    if (!image) {
        prefsmith::Message(u"export failure."_qs);
    }
    return image;
}

}  // namespace velmar
