/*
 * Turns the filter strings of the bitmap import and export into Qt's form, runs the two file
 * dialogs with them, reads the BMP file and works out where it lands. The import remembers its
 * folder in the main settings, so one call to AskImportFile leaves the starting point for the
 * next. Reading and placing keep no state and depend on their arguments and the file alone.
 */
#include "app/pictures/PictureFiles.h"

#include "app/pictures/FilePreview.h"
#include "language/LanguageHelper.h"
#include "platform/presenter/MessagePresenter.h"
#include "platform/support/ByteOrder.h"
#include "settings/groups/MainSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>

namespace tarvex {
namespace {

constexpr int kTopKind = 0;
// The bits per pixel of a BMP file's info header, after the 14 bytes of the
// file header and the info header's size, width, height and planes.
constexpr qint64 kBitCountOffset = 28;
constexpr int kTrueColourBits = 24;

// The bits per pixel a BMP file states; 0 when it cannot be read.
int BmpBitCount(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    // The two bytes of the bit count sit at offsets 28 and 29, so 30 bytes are enough. A shorter
    // file gives 0 before loadLe16 could reach past the end.
    const QByteArray header = file.read(kBitCountOffset + 2);
    if (header.size() < kBitCountOffset + 2 || !header.startsWith("BM")) {
        return 0;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(header.constData());
    return platform::loadLe16({bytes, static_cast<std::size_t>(header.size())},
                              static_cast<std::size_t>(kBitCountOffset));
}

// "*.BMP;*.DAT" as "*.BMP *.bmp *.DAT *.dat".
QString QtPatterns(const QString& patterns) {
    QStringList names;
    for (const QString& pattern : patterns.split(u';', Qt::SkipEmptyParts)) {
        names << pattern.trimmed();
        // A pattern without capitals is added once; a second copy would only repeat it in the
        // dialog.
        if (pattern.trimmed().toLower() != pattern.trimmed()) {
            names << pattern.trimmed().toLower();
        }
    }
    return names.join(u' ');
}

// The description without the patterns it shows in brackets.
QString DescriptionOf(const QString& text) {
    const qsizetype bracket = text.lastIndexOf(u'(');
    // A text that begins with the bracket is kept whole, since cutting there would leave no name.
    return (bracket > 0 ? text.left(bracket) : text).trimmed();
}

}  // namespace

QString QtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList lines;
    // "A (*.A)|*.A||" splits into a name, a pattern and two empty parts; the empty name at index 2
    // ends the loop. The i + 1 test drops a last name that has no pattern.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) {
            break;
        }
        lines << u"%1 (%2)"_qs.arg(DescriptionOf(parts[i]), QtPatterns(parts[i + 1]));
    }
    return lines.join(u'\n');
}

QImage ReadBmpPicture(const QString& path) {
    const QImage picture = QImageReader(path, "bmp").read();
    // Qt reads 24-bit files into 32-bit pictures.
    if (!picture.isNull() && BmpBitCount(path) == kTrueColourBits) {
        // BGR888 puts blue first in memory, the byte order that the level conversion expects of
        // 24-bit pixels.
        return picture.convertToFormat(QImage::Format_BGR888);
    }
    return picture;
}

QString AskImportFile(const QString& filter, stitchbed::CStitchbedType& machine) {
    platform::FileRequest request;
    request.caption = CLanguageHelper::GetLangString(u"Import"_qs);
    request.filter = QtFileFilter(filter);
    request.defaultSuffix = u"BMP"_qs;
    GetMainStringParameters(MainImportPath, request.folder);
    // The machine is captured by reference, so it has to live until the dialog has closed.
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
    request.caption = CLanguageHelper::GetLangString(u"Export"_qs);
    request.filter =
        QtFileFilter(CLanguageHelper::GetLangString(u"BMP Files"_qs) + u" (*.BMP)|*.BMP||"_qs);
    request.defaultSuffix = u"BMP"_qs;
    return platform::presentFileDialog(request);
}

platform::Rect ImportRect(int kind, QSize size, int dataHeight) {
    if (kind == kTopKind) {
        return {0, 0, size.width(), size.height()};
    }
    // The rectangle holds edges, not a width and height: 100 rows on 120 data rows give top 20 and
    // bottom 120. A bitmap taller than the data gets a negative top.
    return {0, dataHeight - size.height(), size.width(), dataHeight};
}

}  // namespace tarvex
