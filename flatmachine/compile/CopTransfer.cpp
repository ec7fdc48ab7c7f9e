/*
 * Moves compile options between a pair list in memory and a file picked in a dialog. Export turns
 * the list into bytes and writes them; import reads the file under a size limit and then parses
 * it. An empty path ends either one before any file is touched. Import hands back pairs only after
 * a complete read, so a caller has nothing partial to apply.
 */
#include "flatmachine/compile/CopTransfer.h"

#include "language/LanguageHelper.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ValuePairFile.h"
#include "platform/presenter/MessagePresenter.h"
#include "platform/support/RegularFile.h"
#include "settings/boxes/FileWriteMessage.h"
#include "settings/boxes/Message.h"
#include "settings/boxes/SchemeFile.h"

#include <QFileInfo>

#include <variant>

namespace velmar {
namespace {

// A file of every option the suite knows is a few kilobytes.
constexpr qint64 kLargestCopFile = 1 << 20;
const prefsmith::SchemeFileKind kCopFiles{
    .filterName = u"COP Files"_qs, .extension = u"COP"_qs, .folderKey = 59};

// The file name goes in after the translation, because the language lookup needs the text with its
// %1 intact. Only the name is shown, without the folder.
void TellUnreadable(const QString& path) {
    prefsmith::Message(
        CLanguageHelper::GetLangString(
            u"The file %1 is not a whole compile options file; nothing was imported."_qs)
            .arg(QFileInfo(path).fileName()));
}

}  // namespace

bool ExportCompileOptions(QString& rememberedPath, const platform::ArchiveWriter& pairList) {
    const QString path =
        prefsmith::ChooseSchemeFile(platform::FileDialogKind::Save, kCopFiles, rememberedPath);
    if (path.isEmpty()) {
        return false;
    }
    return prefsmith::WriteFileOrTell(path, platform::ValuePairFileBytes(pairList));
}

std::optional<platform::ValuePairs> ImportCompileOptions(QString& rememberedPath) {
    const QString path =
        prefsmith::ChooseSchemeFile(platform::FileDialogKind::Open, kCopFiles, rememberedPath);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    // The limit is 1 << 20, or 1048576 bytes, which bounds what a wrongly chosen file can load
    // into memory.
    const std::variant<QByteArray, platform::RegularFileFault> file =
        platform::readRegularFile(path, kLargestCopFile);
    if (const auto* fault = std::get_if<platform::RegularFileFault>(&file)) {
        // A file over the limit did open, so it gets the text for a file that is not a whole
        // options file rather than the one for a failed open.
        if (*fault == platform::RegularFileFault::TooLarge) {
            TellUnreadable(path);
        } else {
            prefsmith::Message(u"can not open file"_qs);
        }
        return std::nullopt;
    }
    platform::ValuePairs pairs;
    // There is no default case, so a compiler can warn when a status is added to the enum and not
    // handled here.
    switch (platform::ReadValuePairFile(std::get<QByteArray>(file), pairs)) {
        case platform::PairFileStatus::Read:
            return pairs;
        case platform::PairFileStatus::Damaged:
            TellUnreadable(path);
            return std::nullopt;
        case platform::PairFileStatus::OtherVersion:
        case platform::PairFileStatus::Empty:
            break;
    }
    return std::nullopt;
}

}  // namespace velmar
