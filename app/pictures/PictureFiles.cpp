#include "app/pictures/PictureFiles.h"

#include "app/pictures/FilePreview.h"
#include "language/LanguageHelper.h"
#include "platform/presenter/MessagePresenter.h"
#include "settings/groups/MainSettings.h"

#include <QFileInfo>
#include <QStringList>

namespace tarvex {
namespace {

constexpr int kTopKind = 0;

// "*.BMP;*.DAT" as "*.BMP *.bmp *.DAT *.dat".
QString QtPatterns(const QString& patterns) {
    QStringList names;
    for (const QString& pattern : patterns.split(u';', Qt::SkipEmptyParts)) {
        names << pattern.trimmed();
        if (pattern.trimmed().toLower() != pattern.trimmed()) {
            names << pattern.trimmed().toLower();
        }
    }
    return names.join(u' ');
}

// The description without the patterns it shows in brackets.
QString DescriptionOf(const QString& text) {
    const qsizetype bracket = text.lastIndexOf(u'(');
    return (bracket > 0 ? text.left(bracket) : text).trimmed();
}

}  // namespace

QString QtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList lines;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) {
            break;
        }
        lines << u"%1 (%2)"_qs.arg(DescriptionOf(parts[i]), QtPatterns(parts[i + 1]));
    }
    return lines.join(u'\n');
}

QString AskImportFile(const QString& filter, stitchbed::CStitchbedType& machine) {
    platform::FileRequest request;
    request.filter = QtFileFilter(filter);
    request.defaultSuffix = u"BMP"_qs;
    GetMainStringParameters(MainImportPath, request.folder);
    request.preview = [&machine](const QString& path) { return PreviewOfFile(path, &machine); };
    const QString chosen = platform::presentFileDialog(request);
    if (!chosen.isEmpty()) {
        SetMainStringParameters(MainImportPath, QFileInfo(chosen).absolutePath() + u'/');
    }
    return chosen;
}

QString AskExportFile() {
    platform::FileRequest request;
    request.kind = platform::FileDialogKind::Save;
    request.filter =
        QtFileFilter(CLanguageHelper::GetLangString(u"BMP Files"_qs) + u" (*.BMP)|*.BMP||"_qs);
    request.defaultSuffix = u"BMP"_qs;
    return platform::presentFileDialog(request);
}

platform::Rect ImportRect(int kind, QSize size, int dataHeight) {
    if (kind == kTopKind) {
        return {0, 0, size.width(), size.height()};
    }
    return {0, dataHeight - size.height(), size.width(), dataHeight};
}

}  // namespace tarvex
