/*
 * Builds a request for an open or save dialog, presents it and hands back the chosen path. The
 * stored pattern folder is the starting point when no name is proposed, and a confirmed choice
 * replaces it.
 */
#include "app/document/PatternFileDialog.h"

#include "app/pictures/FilePreview.h"
#include "language/LanguageHelper.h"
#include "settings/groups/MainSettings.h"

#include <QFileInfo>

namespace tarvex {

QString AskPatternFile(platform::FileDialogKind kind, const QString& proposed) {
    platform::FileRequest request;
    request.kind = kind;
    request.filter = CLanguageHelper::GetLangString(u"Pattern Files (*.vek)"_qs);
    if (kind == platform::FileDialogKind::Save) {
        request.defaultSuffix = u"vek"_qs;
    } else {
        request.preview = [](const QString& path) { return PreviewOfFile(path, nullptr); };
    }
    if (proposed.isEmpty()) {
        GetMainStringParameters(MainVekPath, request.folder);
    } else {
        const QFileInfo file(proposed);
        request.folder = file.absolutePath();
        request.proposedName = file.fileName();
    }
    const QString chosen = platform::presentFileDialog(request);
    if (!chosen.isEmpty()) {
        // A chosen /a/b/x.vek stores "/a/b/", with the slash at the end. Cancelling leaves the
        // stored folder as it was.
        SetMainStringParameters(MainVekPath, QFileInfo(chosen).absolutePath() + u'/');
    }
    return chosen;
}

}  // namespace tarvex
