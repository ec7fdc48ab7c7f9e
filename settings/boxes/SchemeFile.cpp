/*
 * Runs a file dialog for one kind of scheme file, starting in the folder kept in the main
 * settings, and checks the extension of what was chosen. The folder is stored after that check, so
 * a rejected name does not change it.
 */
#include "settings/boxes/SchemeFile.h"

#include "language/LanguageHelper.h"
#include "settings/boxes/Message.h"
#include "settings/groups/MainSettings.h"
#include "utility/bitmap/FileKinds.h"

namespace prefsmith {

QString ChooseSchemeFile(platform::FileDialogKind dialog, const SchemeFileKind& kind,
                         QString& rememberedPath) {
    QString folder;
    if (kind.folderKey != SchemeFileKind::kNoFolderKey) {
        GetMainStringParameters(kind.folderKey, folder);
    }
    // Gives, for example, "SHS Files (*.SHS)"; the name is translated and the pattern is not.
    const QString filter = CLanguageHelper::GetLangString(kind.filterName) +
                           QStringLiteral(" (*.%1)").arg(kind.extension);
    const QString path = platform::presentFileDialog({.kind = dialog,
                                                      .filter = filter,
                                                      .defaultSuffix = kind.extension,
                                                      .folder = folder,
                                                      .proposedName = rememberedPath});
    if (path.isEmpty()) {
        return {};
    }
    // Set before the check, so a rejected name is proposed again next time.
    rememberedPath = path;
    if (!handykit::HasFileNameSuffix(path, QString(u'.' + kind.extension))) {
        Message(u"file error"_qs);
        return {};
    }
    if (kind.folderKey != SchemeFileKind::kNoFolderKey) {
        // Keeps the closing slash: "/home/a/x.SHS" gives "/home/a/".
        SetMainStringParameters(kind.folderKey, path.left(path.lastIndexOf(u'/') + 1));
    }
    return path;
}

}  // namespace prefsmith
