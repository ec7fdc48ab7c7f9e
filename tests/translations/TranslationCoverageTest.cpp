// Texts reach the dictionary as literals at the translating call:
//   GetLangString(u"..."_qs)  Message(u"..."_qs ...)  MessageOkCancel(u"..."_qs ...)
// (or QStringLiteral("...")). This test finds every such literal in the
// sources of the suite and requires a LanguageMap row with its Chinese text.
#include "platform/database/Database.h"

#include "tests/support/TestEnvironment.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>

namespace {

// The deliverables' own code; tests, benchmarks and fuzz targets use made-up texts.
bool isProductSource(const QString& relativePath) {
    // The first alternative is anchored at the start, so it expects a path relative to the source
    // root with no leading slash. It drops top-level folders such as build-debug/, while a tests
    // folder is dropped at any depth.
    static const QRegularExpression excluded(
        uR"(^(build[^/]*|tests|bench|fuzz|data|cmake|scripts)/|/tests/)"_qs);
    static const QRegularExpression source(uR"(\.(cpp|h)$)"_qs);
    return source.match(relativePath).hasMatch() && !excluded.match(relativePath).hasMatch();
}

// Undoes the source spelling, so that the text equals what the program hands to the dictionary at
// run time. A backslash followed by n or t becomes the control character; before another character
// it just vanishes, so an escaped quote gives a plain quote.
QString unescaped(const QString& literal) {
    QString text;
    for (qsizetype i = 0; i < literal.size(); ++i) {
        if (literal[i] == u'\\' && i + 1 < literal.size()) {
            const QChar next = literal[++i];
            text += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : next;
        } else {
            text += literal[i];
        }
    }
    return text;
}

// The order looks at the text alone, so a set keeps one entry per text, with the first file it was
// found in; `where` serves the failure message.
struct BaseText {
    QString text;
    QString where;
    bool operator<(const BaseText& other) const { return text < other.text; }
};

std::set<BaseText> baseTextsInSources() {
    // Group 1 catches the u"..."_qs spelling and group 2 the QStringLiteral one. The inner pattern
    // takes a backslash together with the character after it, so an escaped quote does not end the
    // literal.
    static const QRegularExpression call(
        uR"re(\b(?:GetLangString|Message|MessageOkCancel)\(\s*(?:u"((?:[^"\\]|\\.)*)"_qs|QStringLiteral\("((?:[^"\\]|\\.)*)"\)))re"_qs);
    const QString root = QStringLiteral(VEK_SOURCE_FOLDER);
    std::set<BaseText> texts;
    QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = path.mid(root.size());
        if (!isProductSource(relative)) {
            continue;
        }
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString code = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch& match : call.globalMatch(code)) {
            // The group of the spelling that did not match is null, which tells the two apart.
            const QString literal =
                match.captured(1).isNull() ? match.captured(2) : match.captured(1);
            texts.insert({unescaped(literal), relative});
        }
    }
    return texts;
}

TEST(TranslationCoverage, EveryBaseTextOfTheCodeHasItsChineseText) {
    const std::set<BaseText> texts = baseTextsInSources();
    // Without this check a scan that matched nothing would pass, as the loop below would have
    // nothing to test.
    ASSERT_FALSE(texts.empty()) << "the scan found no translating call at all";

    platform::db::Connection dictionary;
    dictionary.open(vektest::programFolder() + u"language.db"_qs,
                    platform::db::Connection::Mode::ReadOnly);
    for (const BaseText& base : texts) {
        // The text is bound as a parameter, so quotes in it need no escaping. A row whose Chinese
        // text is null or empty counts as missing.
        platform::db::Recordset rows = platform::db::Recordset::open(
            dictionary,
            u"SELECT Chinese FROM LanguageMap WHERE Base = ? AND Chinese IS NOT NULL "
            u"AND Chinese <> ''"_qs,
            {base.text});
        // EXPECT rather than ASSERT, so one run lists every missing text.
        EXPECT_GT(rows.recordCount(), 0) << "no Chinese text for \"" << base.text.toStdString()
                                         << "\" (" << base.where.toStdString() << ")";
    }
}

}  // namespace
