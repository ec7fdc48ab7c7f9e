/*
 * Asks for a template file with the platform's dialog, opening in the folder stored under the
 * given settings key and storing the chosen file's folder there.
 */
#include "machinebase/templates/TemplateFileChoice.h"

#include "language/LanguageHelper.h"
#include "settings/groups/MainSettings.h"

#include <QFileInfo>

namespace stitchbed {

QString chooseTemplateFile(platform::FileDialogKind kind, const QString& extension, int folderKey) {
    const QString filter =
        CLanguageHelper::GetLangString(u"Template Files"_qs) + u" (*."_qs + extension + u')';
    QString folder;
    GetMainStringParameters(folderKey, folder);
    const QString path = platform::presentFileDialog({kind, filter, extension, {}, folder});
    // After a cancel the stored folder stays as it was.
    if (!path.isEmpty()) {
        SetMainStringParameters(folderKey, QFileInfo(path).absolutePath() + u'/');
    }
    return path;
}

}  // namespace stitchbed
