/*
 * Feeds chosen byte pieces to Utf8Lines and compares the text that comes out. One test goes
 * through a table of line ends and piece borders, the other sends a single line longer than the
 * limit.
 */
#include "platform/process/Utf8Lines.h"

#include <QByteArray>
#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

namespace {

TEST(Utf8Lines, CutsPiecesIntoLinesWithoutTheirEnds) {
    // `lines` is what feed() returns over all pieces together, `last` what finish() returns after
    // them. In the split character case the first piece ends with the first of three bytes of the
    // second character.
    const struct {
        const char* name;
        std::initializer_list<const char*> pieces{};
        QStringList lines{};
        std::optional<QString> last{};
    } cases[] = {
        {.name = "two lines in one piece", .pieces = {"a\nb\n"}, .lines = {u"a"_qs, u"b"_qs}},
        {.name = "a line across pieces",
         .pieces = {"ab", "c\nd"},
         .lines = {u"abc"_qs},
         .last = u"d"_qs},
        {.name = "CR LF ends a line", .pieces = {"x\r\n"}, .lines = {u"x"_qs}},
        {.name = "a CR inside stays", .pieces = {"a\rb\n"}, .lines = {u"a\rb"_qs}},
        {.name = "a character split between pieces",
         .pieces = {"\xe6\xad\xa3\xe5", "\x9c\xa8\n"},
         .lines = {u"正在"_qs}},
        {.name = "empty lines are lines", .pieces = {"\n\n"}, .lines = {QString(), QString()}},
        {.name = "a last line without its end",
         .pieces = {"done\n", "tail\r"},
         .lines = {u"done"_qs},
         .last = u"tail"_qs},
        {.name = "nothing at all", .pieces = {}},
    };
    for (const auto& c : cases) {
        platform::Utf8Lines splitter;
        QStringList lines;
        for (const char* piece : c.pieces) {
            lines << splitter.feed(piece);
        }
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(splitter.finish(), c.last) << c.name;
        // A second finish() has nothing to return, as the first one emptied the pending bytes.
        EXPECT_EQ(splitter.finish(), std::nullopt) << c.name;
    }
}

TEST(Utf8Lines, HandsOnALineWithoutEndInPiecesThatKeepEveryCharacterWhole) {
    // This makes 43690 characters of three bytes, 131070 bytes in all. The limit of 65536 falls
    // inside a character, so the first cut must step back to 65535; the other 65535 bytes fit the
    // limit and come from finish().
    const QString text = QString(u"中"_qs).repeated(platform::Utf8Lines::MaxLineBytes / 3 * 2);
    const QByteArray bytes = text.toUtf8();
    platform::Utf8Lines splitter;
    // 100 bytes are 33 characters and one byte, so the border between the two calls splits a
    // character as well.
    QStringList pieces = splitter.feed(bytes.first(100));
    pieces << splitter.feed(bytes.sliced(100));
    pieces << splitter.finish().value_or(QString());

    ASSERT_GE(pieces.size(), 2);
    for (const QString& piece : pieces) {
        EXPECT_LE(piece.toUtf8().size(), platform::Utf8Lines::MaxLineBytes);
        // A cut inside a character would decode to replacement characters on both sides.
        EXPECT_FALSE(piece.contains(QChar::ReplacementCharacter));
    }
    EXPECT_EQ(pieces.join(QString()), text);
}

}  // namespace
