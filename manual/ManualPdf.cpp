// manualpdf SOURCE.md TARGET.pdf [SOURCE.md TARGET.pdf ...]
//
// Builds the help manuals at build time: each Markdown text is laid out by
// Qt's text document and written by Qt's PDF writer as an A4 document with
// page numbers. The text is set in a family that writes Chinese as well as
// Latin letters, where one is installed; a character that no installed font
// writes fails the build, so that a manual never ships with boxes for text.
#include "platform/support/ChineseFonts.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <cstdio>
#include <optional>

namespace {

constexpr qreal kBodyPoints = 10.5;
constexpr qreal kParagraphGap = 5;
constexpr qreal kCellPadding = 3;
constexpr qreal kTableRule = 0.75;
constexpr int kRuleGrey = 150;
constexpr int kPdfResolution = 300;

void complain(const QString& text) {
    std::fprintf(stderr, "manualpdf: %s\n", qPrintable(text));
}

// The Chinese sans family where one is installed, which writes the Latin
// letters too; the platform's default family otherwise.
QFont bodyFont() {
    QString family =
        platform::pickChineseFamilies(QFontDatabase::families(QFontDatabase::SimplifiedChinese))
            .sans;
    if (family.isEmpty()) {
        family = QGuiApplication::font().family();
    }
    QFont font(family);
    font.setPointSizeF(kBodyPoints);
    return font;
}

std::optional<QString> readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        complain(path + u": "_qs + file.errorString());
        return std::nullopt;
    }
    return QString::fromUtf8(file.readAll());
}

// The Markdown import leaves tables without padding and paragraphs without
// air between them.
void styleDocument(QTextDocument& document) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        QTextBlockFormat format = block.blockFormat();
        if (format.headingLevel() > 0) {
            format.setTopMargin(2 * kParagraphGap);
        }
        if (block.textList() == nullptr && cursor.currentTable() == nullptr) {
            format.setBottomMargin(kParagraphGap);
        }
        cursor.setBlockFormat(format);
    }
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            QTextTableFormat format = table->format();
            format.setBorder(kTableRule);
            format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            format.setBorderBrush(QColor(kRuleGrey, kRuleGrey, kRuleGrey));
            format.setCellSpacing(0);
            format.setCellPadding(kCellPadding);
            format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            format.setBottomMargin(kParagraphGap);
            table->setFormat(format);
        }
    }
}

// The text of every run of the laid-out document that holds a glyph its font
// lacks (glyph 0, drawn as a box).
QStringList unwrittenText(const QTextDocument& document) {
    document.size();  // lays the document out
    QStringList unwritten;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            for (const QGlyphRun& run : fragment.fragment().glyphRuns()) {
                if (run.glyphIndexes().contains(0)) {
                    unwritten.append(fragment.fragment().text());
                    break;
                }
            }
        }
    }
    return unwritten;
}

// The document's first line, its title, without the Markdown around it.
QString titleOf(const QTextDocument& document) {
    return document.begin().text().trimmed();
}

bool writePdf(const QTextDocument& document, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        complain(path + u": "_qs + file.errorString());
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(titleOf(document));
        writer.setCreator(u"Morvalt VEK"_qs);
        document.print(&writer);
    }
    if (!file.commit()) {
        complain(path + u": "_qs + file.errorString());
        return false;
    }
    return true;
}

bool buildManual(const QString& source, const QString& target) {
    const std::optional<QString> text = readText(source);
    if (!text) {
        return false;
    }
    QTextDocument document;
    document.setDefaultFont(bodyFont());
    document.setMarkdown(*text);
    styleDocument(document);
    if (const QStringList unwritten = unwrittenText(document); !unwritten.isEmpty()) {
        complain(QFileInfo(source).fileName() + u": no installed font writes some of: "_qs +
                 unwritten.join(u" | "_qs) +
                 u" (install a Chinese font family such as fonts-noto-cjk)"_qs);
        return false;
    }
    return writePdf(document, target);
}

}  // namespace

int main(int argc, char* argv[]) {
    // A build step: no window is ever shown, and there may be no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments().mid(1);
    if (arguments.isEmpty() || arguments.size() % 2 != 0) {
        complain(u"usage: manualpdf SOURCE.md TARGET.pdf [SOURCE.md TARGET.pdf ...]"_qs);
        return 2;
    }
    for (qsizetype i = 0; i < arguments.size(); i += 2) {
        if (!buildManual(arguments[i], arguments[i + 1])) {
            return 1;
        }
    }
    return 0;
}
