// The help manuals that the build puts into the program folder, and the
// guard of their build tool against text that no installed font writes.
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QByteArrayView>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// What a reader needs of a PDF file: that it is whole, its pages and its
// title.
struct PdfOutline {
    bool whole = false;
    int pageCount = -1;   // the page tree's count
    int pageObjects = 0;  // the page objects the file holds
    QString title;
};

// A PDF string's bytes without its escapes.
QByteArray Unescaped(QByteArrayView literal) {
    QByteArray bytes;
    for (qsizetype i = 0; i < literal.size(); ++i) {
        if (literal[i] == '\\' && i + 1 < literal.size()) {
            ++i;
        }
        bytes.append(literal[i]);
    }
    return bytes;
}

// The Info dictionary's title, a literal string in UTF-16 after its byte
// order mark as Qt writes it.
QString TitleOf(const QByteArray& pdf) {
    const qsizetype start = pdf.indexOf("/Title (");
    if (start < 0) {
        return {};
    }
    const qsizetype from = start + qsizetype(sizeof("/Title (") - 1);
    qsizetype end = from;
    while (end < pdf.size() && !(pdf[end] == ')' && pdf[end - 1] != '\\')) {
        ++end;
    }
    const QByteArray bytes = Unescaped(QByteArrayView(pdf).sliced(from, end - from));
    QStringDecoder utf16(QStringDecoder::Utf16BE);
    return bytes.startsWith("\xfe\xff") ? utf16(bytes.mid(2)) : QString::fromLatin1(bytes);
}

PdfOutline OutlineOf(const QByteArray& pdf) {
    PdfOutline outline;
    static const QRegularExpression startXref(uR"(startxref\s+(\d+)\s+%%EOF\s*$)"_qs);
    const QString tail = QString::fromLatin1(pdf.right(64));
    if (const QRegularExpressionMatch found = startXref.match(tail); found.hasMatch()) {
        const qsizetype offset = found.captured(1).toLongLong();
        outline.whole = pdf.startsWith("%PDF-1.") && offset > 0 && offset < pdf.size() &&
                        QByteArrayView(pdf).sliced(offset).startsWith("xref");
    }
    static const QRegularExpression pages(uR"(/Type /Pages\s[^>]*?/Count (\d+))"_qs);
    const QString text = QString::fromLatin1(pdf);
    if (const QRegularExpressionMatch found = pages.match(text); found.hasMatch()) {
        outline.pageCount = found.captured(1).toInt();
    }
    static const QRegularExpression page(uR"(/Type /Page\s)"_qs);
    for (QRegularExpressionMatchIterator found = page.globalMatch(text); found.hasNext();
         found.next()) {
        ++outline.pageObjects;
    }
    outline.title = TitleOf(pdf);
    return outline;
}

// The first line of a manual's text, its title, without the heading mark.
QString SourceTitle(const QString& name) {
    QFile source(QStringLiteral(VEK_MANUAL_SOURCES) + name);
    if (!source.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(source.readLine()).remove(0, 1).trimmed();
}

TEST(ManualFiles, EachManualInTheProgramFolderIsAWholePdfOfPagesTitledByItsText) {
    for (const char* code : {"en", "cn"}) {
        const QString name = u"ZdVEK_%1"_qs.arg(QLatin1StringView(code));
        const QByteArray pdf = vektest::readFile(vektest::programFolder() + name + u".pdf"_qs);
        ASSERT_FALSE(pdf.isEmpty()) << name.toStdString();
        const PdfOutline outline = OutlineOf(pdf);
        EXPECT_TRUE(outline.whole) << name.toStdString();
        EXPECT_GT(outline.pageCount, 0) << name.toStdString();
        EXPECT_EQ(outline.pageCount, outline.pageObjects) << name.toStdString();
        EXPECT_FALSE(outline.title.isEmpty()) << name.toStdString();
        EXPECT_EQ(outline.title, SourceTitle(name + u".md"_qs)) << name.toStdString();
    }
}

// Runs the build tool on one text; its exit code.
int BuildManual(const QByteArray& text, const QString& target) {
    const QString source = vektest::scratchFolder() + u"manual.md"_qs;
    vektest::writeFile(source, text);
    QProcess tool;
    tool.start(QStringLiteral(VEK_MANUAL_TOOL), {source, target});
    return tool.waitForFinished(-1) && tool.exitStatus() == QProcess::NormalExit ? tool.exitCode()
                                                                                 : -1;
}

TEST(ManualFiles, TheToolRefusesTextThatNoInstalledFontWritesAndWritesNoFile) {
    const QString target = vektest::scratchFolder() + u"manual.pdf"_qs;
    // A character of a script that no font package of the suite covers.
    EXPECT_EQ(BuildManual("# Manual\n\nLinear B: \xf0\x90\x80\x80\n", target), 1);
    EXPECT_FALSE(QFile::exists(target));

    EXPECT_EQ(BuildManual("# Manual\n\nPlain text.\n", target), 0);
    EXPECT_TRUE(OutlineOf(vektest::readFile(target)).whole);
}

}  // namespace
