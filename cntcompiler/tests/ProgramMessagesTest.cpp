/*
 * Checks how message texts are filled in, which language is chosen and where the result ends up.
 * Each ProgramMessages wraps a sink and a language flag, picks one text of the Chinese and English
 * pair, fills in the arguments and passes the text on with its kind. RecordingSink keeps what
 * arrives, so the tests can compare texts and kinds in call order.
 */
#include "cntcompiler/ProgramMessages.h"
#include "cntcompiler/ScreenPresence.h"
#include "cntcompiler/tests/RecordingSink.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <sstream>

using pellok::FormatMessage;
using pellok::MessageKind;
using pellok::ProgramMessages;
using pellok::test::RecordingSink;

namespace {

TEST(FormatMessage, FillsSpecifiersInOrder) {
    EXPECT_EQ(FormatMessage(u"%d行,%d列三角错误...", {3, 17}), "3行,17列三角错误...");
    EXPECT_EQ(FormatMessage(u"Warning! yarn out error:%s", {"1,2,5"}),
              "Warning! yarn out error:1,2,5");
    EXPECT_EQ(FormatMessage(u"%d row total, %d row normal. error", {-1, 0}),
              "-1 row total, 0 row normal. error");
    // The doubled percent collapses to one even without arguments, while %x and the lone percent
    // at the end come out as written.
    EXPECT_EQ(FormatMessage(u"100%% %x %", {}), "100% %x %");
    // A text with more specifiers than arguments keeps the rest as it stands.
    EXPECT_EQ(FormatMessage(u"%d row %d yarn err.", {4}), "4 row %d yarn err.");
}

TEST(ProgramMessages, PicksTheLanguage) {
    RecordingSink sink;
    ProgramMessages(sink, true).Show("第%d行纱嘴错!", "%d row yarn error", {12});
    // Same pair and argument as above: only the flag differs, and the shared sink collects both
    // results.
    ProgramMessages(sink, false).Show("第%d行纱嘴错!", "%d row yarn error", {12});
    ProgramMessages(sink, false).Show("打开BMP文件失败!", "error open BMP file!");
    EXPECT_EQ(sink.texts,
              QStringList({"第12行纱嘴错!", "12 row yarn error", "error open BMP file!"}));
}

TEST(ProgramMessages, WarnsUnlessItInforms) {
    RecordingSink sink;
    const ProgramMessages messages(sink, false);
    messages.Show("纱嘴错!", "yarn error");
    // Only this call gives the Information kind; both forms of Show, two texts or one braced pair,
    // give Warning.
    messages.ShowInformation({"花样总行数:%d", "PAR rows:%d"}, {7});
    messages.Show({"撞针!", "needle clash!"});
    EXPECT_EQ(sink.texts, QStringList({"yarn error", "PAR rows:7", "needle clash!"}));
    EXPECT_EQ(sink.kinds,
              (std::vector{MessageKind::Warning, MessageKind::Information, MessageKind::Warning}));
}

TEST(ProgramMessages, StreamSinkWritesUtf8Lines) {
    std::ostringstream out;
    pellok::StreamMessages sink(out);
    // The message holds no line end: the newline expected below is added by the sink.
    ProgramMessages(sink, true).Show("共有%d行,已处理%d行,非正常处理完毕!!!", "", {9, 4});
    EXPECT_EQ(out.str(), "共有9行,已处理4行,非正常处理完毕!!!\n");
}

TEST(ScreenPresence, NoWindowsOnTheOffscreenPlatform) {
    // Even with a display variable: the platform has no screen.
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":99");
    EXPECT_FALSE(pellok::ScreenAvailable());
    EXPECT_FALSE(pellok::ShowsWindows(pellok::CompileSettings{}));
    qputenv("DISPLAY", display);
}

}  // namespace
