#include "flatmachine/compile/CopTransfer.h"

#include "flatmachine/compile/CopFile.h"
#include "language/LanguageHelper.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveFile.h"
#include "platform/presenter/MessagePresenter.h"
#include "platform/support/RegularFile.h"
#include "settings/boxes/Message.h"
#include "settings/groups/MainSettings.h"
#include "utility/bitmap/FileKinds.h"

#include <QFileInfo>

#include <variant>

namespace velmar {
namespace {

constexpr int kCopPathString = 59;
// A file of every option the suite knows is a few kilobytes.
constexpr qint64 kLargestCopFile = 1 << 20;

// The chosen .COP path, its folder remembered; empty when the dialog was
// cancelled or the name is no .COP file's (the user has been told).
QString ChooseCopFile(platform::FileDialogKind kind, QString& rememberedPath) {
    QString folder;
    GetMainStringParameters(kCopPathString, folder);
    const QString filter =
        CLanguageHelper::GetLangString(u"COP Files"_qs) + QStringLiteral(" (*.COP)");
    const QString path = platform::presentFileDialog({.kind = kind,
                                                      .filter = filter,
                                                      .defaultSuffix = u"COP"_qs,
                                                      .folder = folder,
                                                      .proposedName = rememberedPath});
    if (path.isEmpty()) {
        return {};
    }
    rememberedPath = path;
    if (!HasFileNameSuffix(path, u".COP")) {
        Message(u"file error"_qs);
        return {};
    }
    SetMainStringParameters(kCopPathString, path.left(path.lastIndexOf(u'/') + 1));
    return path;
}

void TellUnreadable(const QString& path) {
    Message(CLanguageHelper::GetLangString(
                u"The file %1 is not a whole compile options file; nothing was imported."_qs)
                .arg(QFileInfo(path).fileName()));
}

}  // namespace

bool ExportCompileOptions(QString& rememberedPath, const platform::ArchiveWriter& pairList) {
    const QString path = ChooseCopFile(platform::FileDialogKind::Save, rememberedPath);
    if (path.isEmpty()) {
        return false;
    }
    if (!platform::writeFileAtomically(path, CopFileBytes(pairList))) {
        Message(u"can not create file"_qs);
        return false;
    }
    return true;
}

std::optional<platform::ValuePairs> ImportCompileOptions(QString& rememberedPath) {
    const QString path = ChooseCopFile(platform::FileDialogKind::Open, rememberedPath);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    const std::variant<QByteArray, platform::RegularFileFault> file =
        platform::readRegularFile(path, kLargestCopFile);
    if (const auto* fault = std::get_if<platform::RegularFileFault>(&file)) {
        if (*fault == platform::RegularFileFault::TooLarge) {
            TellUnreadable(path);
        } else {
            Message(u"can not open file"_qs);
        }
        return std::nullopt;
    }
    platform::ValuePairs pairs;
    switch (ReadCopFile(std::get<QByteArray>(file), pairs)) {
        case CopReadStatus::Read:
            return pairs;
        case CopReadStatus::Damaged:
            TellUnreadable(path);
            return std::nullopt;
        case CopReadStatus::OtherVersion:
        case CopReadStatus::Empty:
            break;
    }
    return std::nullopt;
}

}  // namespace velmar
