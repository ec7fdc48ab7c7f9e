/*
 * Runs pellok3 on a small pattern and checks what a caller sees of it: the exit code, the
 * messages, the printed output and the files left on disk. The fixture writes a pattern with its
 * side files into a scratch folder, a test then damages or replaces one of them, and the compile
 * helper starts the program with FILE= naming the bitmap. The row direction file is the one piece
 * of state outside that folder, so the setup deletes it before a run. The set it writes names no
 * carrier, so a test that needs a successful compile has to add carriers first. Tests that walk
 * through a table call the setup again for a case, so that damage from one does not reach the
 * next.
 */
#include "cntcompiler/tests/Pellok3Child.h"
#include "cntcompiler/tests/TestBitmap.h"
#include "platform/support/ByteOrder.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <functional>
#include <optional>

#include <sys/stat.h>

using pellok::test::RunPellok3;
using pellok::test::RunPellok3In;
using pellok::test::RunResult;
using pellok::test::TestBitmap;

namespace {

// A side file and the message its fault gives.
struct FileMessage {
    // A bare name inside the pattern's folder, to be passed through Path() after SetUp() has
    // chosen the folder.
    QString file;
    QString message;
};

// Lies in the data folder, not beside the pattern. The tests use it as a marker of how far a run
// came: it is absent after a run whose pattern does not open, and present when the pattern opened
// but a side file was then refused.
QString rowDirectionFile() {
    return QDir(qEnvironmentVariable("VEK_DATA_DIR")).filePath(u"AVAIL.YND"_qs);
}

// A pattern "sweater" with its side files in a fresh folder: a 12-needle knit
// bitmap of two rows, its option bitmap and carrier sides.
class Pellok3Program : public ::testing::Test {
protected:
    // The framework calls this before a test, and the table tests call it again at the start of a
    // case. It moves m_folder, so a path built with Path() before such a call must not be used
    // after it.
    void SetUp() override {
        // A file left by an earlier run would make the checks that a run did not create it fail,
        // and those that it did pass for the wrong reason. Removing a file that is not there does
        // no harm here.
        QFile::remove(rowDirectionFile());
        m_folder = QDir(vektest::scratchFolder());
        Write(u"sweater.BMP"_qs, Knit().File());
        // One row of 106 option columns for each of the two pattern rows. With no value set,
        // neither row has a carrier, so a compile of this set as it stands ends with a yarn error
        // in row 1.
        Write(u"sweater.OPT"_qs, TestBitmap(106, 2).File());
        Write(u"sweater.INA"_qs, TestBitmap(12, 2).File());
        vektest::writeFile(Path(u"sweater.YSY"_qs), QByteArray(16, '\1'));
    }

    // Returns a new bitmap by value, so a case can chain Header() or Set() onto it without
    // changing what other cases get. Row 0 is all colour 1 and row 1 all colour 2.
    static TestBitmap Knit() { return TestBitmap(12, 2).FillRow(0, 1).FillRow(1, 2); }

    // Both rows knit with carrier 3, so that the pattern compiles.
    void KnitWithCarrier3() const {
        // Starts again from a blank option bitmap and replaces the file, so options a test wrote
        // earlier are lost. Column 59 gets carrier 3 in row 0 and in row 1; with one of them left
        // out, that row would still have no carrier named there.
        TestBitmap options(106, 2);
        options.Set(59, 0, 3).Set(59, 1, 3);
        Write(u"sweater.OPT"_qs, options.File());
    }

    QString Path(const QString& name) const { return m_folder.filePath(name); }
    bool Exists(const QString& name) const { return QFileInfo::exists(Path(name)); }

    // Takes the byte vector that TestBitmap::File() yields and writes it under the current
    // m_folder, replacing a file of that name.
    void Write(const QString& name, const std::vector<std::uint8_t>& bytes) const {
        vektest::writeFile(Path(name), QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<qsizetype>(bytes.size())));
    }

    // The argument replaces the default list and does not add to it: a caller passing its own
    // words loses LANGUAGE=english unless it repeats it, and Compile({}) gives Chinese messages.
    // FILE= is appended last, after the words of the caller.
    RunResult Compile(QStringList more = {u"LANGUAGE=english"_qs}) const {
        more << u"FILE="_qs + Path(u"sweater.BMP"_qs);
        return RunPellok3(more);
    }

    // Set by SetUp(), and the base of the paths that Path(), Exists() and Write() use.
    QDir m_folder;
};

// Covers both ways to have no pattern, no FILE word at all and a FILE naming nothing. Both must
// stop before the row direction file is made.
TEST_F(Pellok3Program, WithoutAPatternItFailsAndCreatesNothing) {
    for (const QStringList& arguments :
         {QStringList{u"LANGUAGE=english"_qs},
          QStringList{u"LANGUAGE=english"_qs, u"FILE="_qs + Path(u"missing.BMP"_qs)}}) {
        const RunResult result = RunPellok3(arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.messages.contains(u"error open BMP file!"_qs))
            << result.messages.toStdString();
        EXPECT_FALSE(QFileInfo::exists(rowDirectionFile()));
    }
    // No LANGUAGE word is given here, so the same fault is reported in Chinese.
    EXPECT_TRUE(RunPellok3({}).messages.contains(u"打开BMP文件失败!"_qs));
}

TEST_F(Pellok3Program, WithoutFileTheMissingWordComesFirstAndTheUsageLast) {
    // One unbroken string, so finding it proves the order as well as the wording: the FILE hint,
    // then the open error, then the usage. It breaks off inside the list of keys, which leaves the
    // later keys free to change.
    const QString errorAndUsage =
        u"FILE missing: name the pattern bitmap with FILE=pattern.BMP\n"
        u"error open BMP file!\n"
        u"usage: pellok3 FILE=pattern.BMP KEY=value ... (KEY: LANGUAGE EXP "_qs;
    struct Case {
        const char* what;
        QStringList words;
        bool usage;
    };
    // The first three cases give no usable FILE value, and a bare path counts as none. The last
    // names a file, so its user knows the syntax and gets the error without the usage.
    const Case cases[] = {
        {"no FILE", {}, true},
        {"a path without FILE=", {Path(u"sweater.BMP"_qs)}, true},
        {"an empty FILE", {u"FILE="_qs}, true},
        {"a FILE that does not open", {u"FILE="_qs + Path(u"missing.BMP"_qs)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult result = RunPellok3(QStringList{u"LANGUAGE=english"_qs} + c.words);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.messages.contains(errorAndUsage), c.usage)
            << result.messages.toStdString();
        // Compares both ways: the closing line of the usage has to end the messages in the first
        // three cases, and must not end them in the last.
        EXPECT_EQ(
            result.messages.endsWith(u"the machine files are written beside the pattern\n"_qs),
            c.usage);
    }
    EXPECT_TRUE(RunPellok3({}).messages.startsWith(
        u"缺少FILE: 请用FILE=pattern.BMP指定花样图形\n打开BMP文件失败!\n"
        u"用法: pellok3 FILE=pattern.BMP KEY=value ..."_qs));
}

// The plug-in names the language only when it is not Chinese, whatever the
// locale it runs in.
TEST_F(Pellok3Program, ACompileWithoutALanguageWordIsChineseInAnyLocale) {
    QProcessEnvironment english = pellok::test::Pellok3Environment();
    // An English locale is the harder setting for this check, since --help without a LANGUAGE word
    // does follow the environment. The run has no FILE either, so its first message is enough to
    // show the language.
    english.insert(u"LANG"_qs, u"en_US.UTF-8"_qs);
    const RunResult result = RunPellok3In(english, {u"QUIET=1"_qs});
    EXPECT_TRUE(result.messages.startsWith(u"缺少FILE"_qs)) << result.messages.toStdString();
}

// An unknown word does not stop a compile, as the Part wants, but no word
// that sets nothing goes unnamed.
TEST_F(Pellok3Program, IgnoredWordsAreNamedAndTheCompileGoesOn) {
    // Without carriers the run would fail with a yarn error, and exit code 0 could not show that
    // the ignored words are harmless.
    KnitWithCarrier3();
    // Four different faults in one run: an unknown key, a number that does not parse, a switch
    // that is neither 0 nor 1, and a path without a key. The unparsable number is taken as 0,
    // while the others are dropped.
    const RunResult result = Compile({u"LANGUAGE=english"_qs, u"FOO=1"_qs, u"TUCKMODE=abc"_qs,
                                      u"EXP=true"_qs, Path(u"sweater.BMP"_qs)});
    EXPECT_EQ(result.exitCode, 0) << result.messages.toStdString();
    // The expected text must open the messages, so the notes come before the compile's own output
    // and in the order of the words on the command line.
    EXPECT_TRUE(
        result.messages.startsWith(u"unknown key, word ignored: FOO=1\n"
                                   u"not a number, read as 0: TUCKMODE=abc\n"
                                   u"a switch takes 0 or 1, word ignored: EXP=true\n"
                                   u"not a KEY=value word, ignored: "_qs +
                                   Path(u"sweater.BMP"_qs) + u'\n'))
        << result.messages.toStdString();
    EXPECT_TRUE(Exists(u"sweater.CNT"_qs));
    EXPECT_TRUE(Compile({u"FOO=1"_qs}).messages.startsWith(u"未知的键名, 已忽略: FOO=1\n"_qs));
    // The words the plug-in gives set what they say.
    EXPECT_FALSE(Compile().messages.contains(u"ignored"_qs));
}

TEST_F(Pellok3Program, HelpPrintsTheUsageWithoutCompilingOrAWindow) {
    // A display that does not exist: a run that opened a window would fail.
    QProcessEnvironment environment = pellok::test::Pellok3Environment();
    // If a platform named here needed no display, a window could open unnoticed, and the invalid
    // DISPLAY below would prove nothing.
    environment.remove(u"QT_QPA_PLATFORM"_qs);
    environment.remove(u"WAYLAND_DISPLAY"_qs);
    environment.insert(u"DISPLAY"_qs, u":379"_qs);
    for (const QString& help : {u"--help"_qs, u"-h"_qs}) {
        SCOPED_TRACE(help.toStdString());
        // FILE names a pattern that exists, so the missing row direction file further down shows
        // that help stops the compile, not that there was nothing to compile.
        const RunResult result = RunPellok3In(
            environment, {u"LANGUAGE=english"_qs, help, u"FILE="_qs + Path(u"sweater.BMP"_qs)});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_TRUE(result.output.startsWith(u"usage: pellok3 FILE=pattern.BMP KEY=value ..."_qs))
            << result.output.toStdString();
        // A single newline means the whole usage is one line. It goes to the output, and the
        // messages stay empty, unlike the usage after a missing FILE, which is part of the
        // messages.
        EXPECT_EQ(result.output.count(u'\n'), 1);
        EXPECT_TRUE(result.messages.isEmpty()) << result.messages.toStdString();
        EXPECT_FALSE(QFileInfo::exists(rowDirectionFile()));
    }
    // LANGUAGE stands after -h here and still counts, so the words are all read before the usage
    // is printed.
    EXPECT_TRUE(RunPellok3In(environment, {u"-h"_qs, u"LANGUAGE=chinese"_qs})
                    .output.startsWith(u"用法: pellok3 FILE=pattern.BMP KEY=value ..."_qs));

    // Without a LANGUAGE word the environment's language chooses; the C
    // locale, set or not, is English.
    const struct {
        const char16_t* variable;
        const char16_t* value;
        const char16_t* usage;
    } languages[] = {
        {u"LANG", u"en_US.UTF-8", u"usage: pellok3"}, {u"LANGUAGE", u"english", u"usage: pellok3"},
        {u"LANG", u"zh_CN.UTF-8", u"用法: pellok3"},  {u"LANG", u"C.UTF-8", u"usage: pellok3"},
        {u"LC_ALL", u"", u"usage: pellok3"},
    };
    for (const auto& language : languages) {
        // A copy for each entry, so that a variable inserted for one language does not carry over
        // into the next run.
        QProcessEnvironment speaking = environment;
        speaking.insert(QString::fromUtf16(language.variable), QString::fromUtf16(language.value));
        EXPECT_TRUE(RunPellok3In(speaking, {u"--help"_qs})
                        .output.startsWith(QString::fromUtf16(language.usage)))
            << QString::fromUtf16(language.value).toStdString();
    }
}

// A quiet compile starts no window system and reads no font: here neither a
// display nor a font configuration exists, and fontconfig would complain.
TEST_F(Pellok3Program, AQuietCompileNeedsNoScreenNorFonts) {
    KnitWithCarrier3();
    QProcessEnvironment environment = pellok::test::Pellok3Environment();
    for (const QString& name : {u"QT_QPA_PLATFORM"_qs, u"DISPLAY"_qs, u"WAYLAND_DISPLAY"_qs}) {
        environment.remove(name);
    }
    // Points fontconfig and Qt at paths that do not exist. A run that touched fonts would then
    // leave a complaint with the word font in its messages, which the check below looks for in
    // either case of letters.
    environment.insert(u"FONTCONFIG_FILE"_qs, Path(u"missing-fonts.conf"_qs));
    environment.insert(u"QT_QPA_FONTDIR"_qs, Path(u"no-fonts"_qs));
    const RunResult result = RunPellok3In(environment, {u"QUIET=1"_qs, u"LANGUAGE=english"_qs,
                                                        u"FILE="_qs + Path(u"sweater.BMP"_qs)});
    EXPECT_EQ(result.exitCode, 0) << result.messages.toStdString();
    EXPECT_TRUE(result.messages.contains(u"CNT rows:"_qs));
    EXPECT_FALSE(result.messages.contains(u"font"_qs, Qt::CaseInsensitive))
        << result.messages.toStdString();
    EXPECT_TRUE(Exists(u"sweater.CNT"_qs));
}

// The dynamic loader's own account of what a quiet compile loads: not Qt's
// GUI libraries, nor the font libraries they would bring in.
TEST_F(Pellok3Program, AQuietCompileLoadsNoGuiLibrary) {
    KnitWithCarrier3();
    QProcessEnvironment environment = pellok::test::Pellok3Environment();
    // On glibc, LD_DEBUG=libs makes the loader log its library searches, and LD_DEBUG_OUTPUT sends
    // the log to a file whose name gets a dot and the process id added. This is why the files are
    // looked up as loader.* and joined, whatever the number of processes.
    environment.insert(u"LD_DEBUG"_qs, u"libs"_qs);
    environment.insert(u"LD_DEBUG_OUTPUT"_qs, Path(u"loader"_qs));
    const RunResult result = RunPellok3In(environment, {u"QUIET=1"_qs, u"LANGUAGE=english"_qs,
                                                        u"FILE="_qs + Path(u"sweater.BMP"_qs)});
    ASSERT_EQ(result.exitCode, 0) << result.messages.toStdString();
    QString loaded;
    for (const QString& trace : m_folder.entryList({u"loader.*"_qs}, QDir::Files)) {
        QFile file(Path(trace));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        loaded += QString::fromLocal8Bit(file.readAll());
    }
    // Guards the checks after it: with an empty trace, none of the unwanted libraries would be
    // found and the test would pass without having shown anything.
    ASSERT_TRUE(loaded.contains(u"libQt6Core.so"_qs)) << "no trace of the loader";
    for (const QString& library : {u"libQt6Gui.so"_qs, u"libQt6Widgets.so"_qs,
                                   u"libfontconfig.so"_qs, u"pellok3_windows.so"_qs}) {
        EXPECT_FALSE(loaded.contains(library)) << library.toStdString();
    }
}

TEST_F(Pellok3Program, MissingInputsAreNamedBeforeAnyOutputIsCreated) {
    for (const FileMessage& missing :
         {FileMessage{u"sweater.YSY"_qs, u"error open YSY file!"_qs},
          FileMessage{u"sweater.OPT"_qs, u"error open OPT file!"_qs},
          FileMessage{u"sweater.INA"_qs, u"error open INA file!"_qs}}) {
        // Restores the complete set, so that the file removed next is the one missing and the
        // message can be tied to it.
        SetUp();
        ASSERT_TRUE(QFile::remove(Path(missing.file)));
        const RunResult result = Compile();
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.messages.contains(missing.message)) << result.messages.toStdString();
        EXPECT_FALSE(Exists(u"sweater.PAT"_qs));
        // The pattern itself opened, so this file has been made by the time the side file is
        // refused. The machine files, such as the PAT checked above, have not.
        EXPECT_TRUE(QFileInfo::exists(rowDirectionFile()));
    }
}

// The side files are read side by side, yet refused in the order read.
TEST_F(Pellok3Program, OfTwoMissingInputsTheFirstReadIsNamed) {
    // OPT and INA are both gone, and the message must name OPT alone. If the first read to fail
    // decided, the answer could differ from run to run.
    ASSERT_TRUE(QFile::remove(Path(u"sweater.OPT"_qs)));
    ASSERT_TRUE(QFile::remove(Path(u"sweater.INA"_qs)));
    const RunResult result = Compile();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.messages.contains(u"error open OPT file!"_qs))
        << result.messages.toStdString();
    EXPECT_FALSE(result.messages.contains(u"error open INA file!"_qs))
        << result.messages.toStdString();
}

TEST_F(Pellok3Program, RejectedPatternsLeaveNoOutputs) {
    struct Case {
        const char* what;
        TestBitmap pattern;
        QString message;
    };
    TestBitmap narrow(12, 2);
    // A single stitch on needle 5 gives a used width of 6, because the empty needles 0 to 4 before
    // it count too. That is one less than the 7 needles required.
    narrow.Set(5, 1, 1);
    // Positions in messages count from 1 while Set() counts from 0: the conflict set at needle 8
    // of row 1 is reported as row 2, column 9. The pattern of three rows fails since its options
    // have two; its third row is coloured, so that it counts as used.
    const Case cases[] = {
        {"16 colours", Knit().Header(0, 4), u"BMP color error..."_qs},
        {"255 colours used", Knit().Header(255, 8), u"BMP color error..."_qs},
        {"24-bit header with 256 colours", Knit().Header(256, 24), u"BMP color error..."_qs},
        {"used width 6", narrow, u"pattern narrower than 7 needles!"_qs},
        {"taller than its options", TestBitmap(12, 3).FillRow(2, 1),
         u"OPT file smaller than the pattern!"_qs},
        {"a cam conflict", Knit().Set(3, 1, 4).Set(8, 1, 112),
         u"(2 row,9 col) triangle error..."_qs},
    };
    for (const Case& rejected : cases) {
        SCOPED_TRACE(rejected.what);
        SetUp();
        Write(u"sweater.BMP"_qs, rejected.pattern.File());
        const RunResult result = Compile();
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.messages.contains(rejected.message)) << result.messages.toStdString();
        // The summary with the row total closes a compile that has begun its rows. Its absence
        // shows that the pattern was refused before that.
        EXPECT_FALSE(result.messages.contains(u"row total"_qs));
        for (const QString& name :
             {u"sweater.PAT"_qs, u"sweater.SET"_qs, u"sweater.PRM"_qs, u"sweater.CNT"_qs}) {
            EXPECT_FALSE(Exists(name)) << name.toStdString();
        }
        EXPECT_FALSE(Exists(u"sweater.YTX"_qs));
        EXPECT_TRUE(QFileInfo::exists(rowDirectionFile()));
    }
}

TEST_F(Pellok3Program, OptionValuesOutOfRangeStopTheCompile) {
    // Column 28 of row 1 gets the value 2, reported as row 2. These options name no carrier, which
    // alone gives exit code 1, so the message is what proves the range check.
    Write(u"sweater.OPT"_qs, TestBitmap(106, 2).Set(28, 1, 2).File());
    const RunResult result = Compile();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.messages.contains(u"(2 row) rocking direction error..."_qs));
    EXPECT_FALSE(Exists(u"sweater.CNT"_qs));
}

TEST_F(Pellok3Program, SideBitmapsMustBeEightBit) {
    // OPT and INA are required, while 1X1 and JQD may be absent, as they are in the set from
    // SetUp(). Once such an optional file exists it has to be a valid bitmap.
    for (const FileMessage& invalid :
         {FileMessage{u"sweater.OPT"_qs, u"error open OPT file!"_qs},
          FileMessage{u"sweater.INA"_qs, u"error open INA file!"_qs},
          FileMessage{u"sweater.1X1"_qs, u"1X1 file is not an 8-bit bitmap!"_qs},
          FileMessage{u"sweater.JQD"_qs, u"JQD file is not an 8-bit bitmap!"_qs}}) {
        SetUp();
        // The text begins with BM, the signature of a bitmap file, so looking at the first two
        // bytes is not enough to refuse it.
        vektest::writeFile(Path(invalid.file), "BM not a bitmap");
        EXPECT_TRUE(Compile().messages.contains(invalid.message)) << invalid.file.toStdString();
    }
}

// Faults that share one message are told apart by the line beside it.
TEST_F(Pellok3Program, ARefusedInputIsNamedWithItsReason) {
    using Spoil = std::function<void(const QString& path)>;
    // Opening a pipe for reading normally waits until something writes to it, so a program that
    // did not look at the file type first could hang here. The old file has to go first, because
    // mkfifo fails on a name that exists.
    const Spoil pipe = [](const QString& path) {
        QFile::remove(path);
        ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    };
    const Spoil removed = [](const QString& path) { QFile::remove(path); };
    // The returned function keeps its own copy of the bytes, as the vector given here ends with
    // the call. It takes just the file name from the path and lets Write() add the folder.
    const auto holding = [this](std::vector<std::uint8_t> bytes) -> Spoil {
        return [this, bytes](const QString& path) { Write(QFileInfo(path).fileName(), bytes); };
    };
    // The 32-bit field at `at` of a 12-by-2 bitmap set to `value`.
    const auto changed = [](std::size_t at, std::uint32_t value) {
        std::vector<std::uint8_t> file = TestBitmap(12, 2).File();
        platform::storeLe32(file, at, value);
        return file;
    };
    // Opening for writing empties the file, and the resize then gives it 268,435,457 bytes, one
    // more than 256 MiB, without writing them.
    const Spoil tooLarge = [](const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize((qint64{256} << 20) + 1));  // sparse, so quickly made
    };
    struct Case {
        const char* what;
        QString file;
        Spoil spoil;
        QString message;
        QString reason;
    };
    // Several cases share a message and differ in the reason, or the reverse: the file starting
    // with PK and the 4-bit pattern are both no 8-bit bitmap, yet the first gives the open error
    // and the second the colour error.
    const Case cases[] = {
        {.what = "a missing pattern",
         .file = u"sweater.BMP"_qs,
         .spoil = removed,
         .message = u"error open BMP file!"_qs,
         .reason = u"missing"_qs},
        {.what = "a pipe as pattern",
         .file = u"sweater.BMP"_qs,
         .spoil = pipe,
         .message = u"error open BMP file!"_qs,
         .reason = u"not a regular file"_qs},
        {.what = "a pattern that is no BMP file",
         .file = u"sweater.BMP"_qs,
         .spoil = holding({'P', 'K', 3, 4}),
         .message = u"error open BMP file!"_qs,
         .reason = u"not an 8-bit bitmap"_qs},
        {.what = "a 4-bit pattern",
         .file = u"sweater.BMP"_qs,
         .spoil = holding(Knit().Header(0, 4).File()),
         .message = u"BMP color error..."_qs,
         .reason = u"not an 8-bit bitmap"_qs},
        {.what = "a pattern of 255 colours",
         .file = u"sweater.BMP"_qs,
         .spoil = holding(Knit().Header(255, 8).File()),
         .message = u"BMP color error..."_qs,
         .reason = u"palette not of 256 colours"_qs},
        {.what = "pattern rows beyond the end",
         .file = u"sweater.BMP"_qs,
         .spoil = holding(changed(22, 3)),
         .message = u"BMP color error..."_qs,
         .reason = u"rows outside the file"_qs},
        {.what = "a folder as carrier sides",
         .file = u"sweater.YSY"_qs,
         .spoil =
             [](const QString& path) {
                 QFile::remove(path);
                 ASSERT_TRUE(QDir().mkdir(path));
             },
         .message = u"error open YSY file!"_qs,
         .reason = u"not a regular file"_qs},
        {.what = "a pipe as options",
         .file = u"sweater.OPT"_qs,
         .spoil = pipe,
         .message = u"error open OPT file!"_qs,
         .reason = u"not a regular file"_qs},
        {.what = "options too large to read",
         .file = u"sweater.OPT"_qs,
         .spoil = tooLarge,
         .message = u"error open OPT file!"_qs,
         .reason = u"too large"_qs},
        {.what = "24-bit options",
         .file = u"sweater.OPT"_qs,
         .spoil = holding(TestBitmap(106, 2).Header(0, 24).File()),
         .message = u"error open OPT file!"_qs,
         .reason = u"not an 8-bit bitmap"_qs},
        {.what = "missing intarsia",
         .file = u"sweater.INA"_qs,
         .spoil = removed,
         .message = u"error open INA file!"_qs,
         .reason = u"missing"_qs},
        {.what = "intarsia rows inside its palette",
         .file = u"sweater.INA"_qs,
         .spoil = holding(changed(10, 14 + 40)),
         .message = u"error open INA file!"_qs,
         .reason = u"rows start inside the headers"_qs},
        {.what = "an intarsia view narrower than the pattern",
         .file = u"sweater.INA"_qs,
         .spoil = holding(TestBitmap(4, 2).File()),
         .message = u"INA file smaller than the pattern!"_qs,
         .reason = u"narrower than the pattern"_qs},
        {.what = "an intarsia view lower than the pattern",
         .file = u"sweater.INA"_qs,
         .spoil = holding(TestBitmap(12, 1).File()),
         .message = u"INA file smaller than the pattern!"_qs,
         .reason = u"lower than the pattern"_qs},
        {.what = "a pipe as 1X1 file",
         .file = u"sweater.1X1"_qs,
         .spoil = pipe,
         .message = u"1X1 file is not an 8-bit bitmap!"_qs,
         .reason = u"not a regular file"_qs},
        {.what = "a pipe as user micros",
         .file = u"sweater.UWD"_qs,
         .spoil = pipe,
         .message = u"error open UWD file!"_qs,
         .reason = u"not a regular file"_qs},
        {.what = "a JQD file of no rows",
         .file = u"sweater.JQD"_qs,
         .spoil = holding(changed(22, 0)),
         .message = u"JQD file is not an 8-bit bitmap!"_qs,
         .reason = u"width or height not positive"_qs},
        {.what = "a JQD file of 257 colours",
         .file = u"sweater.JQD"_qs,
         .spoil = holding(TestBitmap(12, 2).Header(257, 8).File()),
         .message = u"JQD file is not an 8-bit bitmap!"_qs,
         .reason = u"palette not of 256 colours"_qs},
        {.what = "a JQD file narrower than the pattern",
         .file = u"sweater.JQD"_qs,
         .spoil = holding(TestBitmap(11, 2).File()),
         .message = u"JQD file smaller than the pattern!"_qs,
         .reason = u"narrower than the pattern"_qs},
    };
    for (const Case& refused : cases) {
        SCOPED_TRACE(refused.what);
        SetUp();
        // The path is built after SetUp() so that it lies in the folder of this case. An ASSERT
        // that fails inside a spoil function leaves that function only, and the loop goes on to
        // the compile.
        refused.spoil(Path(refused.file));
        const RunResult result = Compile();
        EXPECT_EQ(result.exitCode, 1);
        // Message, file and reason are matched as one piece, with the path on the line right after
        // the message, so a reason given for another file would not pass.
        EXPECT_TRUE(result.messages.contains(refused.message + u"\n"_qs +
                                             QDir::toNativeSeparators(Path(refused.file)) +
                                             u": "_qs + refused.reason))
            << result.messages.toStdString();
        EXPECT_FALSE(Exists(u"sweater.CNT"_qs));
    }
}

TEST_F(Pellok3Program, TwoSideFilesWhoseNamesDifferOnlyInCaseAreRefused) {
    // The rename and the copy leave no file named exactly sweater.OPT, just two that match it when
    // case is ignored. This needs a file system that keeps the two names apart. The expected
    // message lists SWEATER.OPT first although it was made second.
    ASSERT_TRUE(QFile::rename(Path(u"sweater.OPT"_qs), Path(u"Sweater.opt"_qs)));
    ASSERT_TRUE(QFile::copy(Path(u"Sweater.opt"_qs), Path(u"SWEATER.OPT"_qs)));
    const RunResult result = Compile();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.messages.contains(u"two files match "_qs +
                                         QDir::toNativeSeparators(Path(u"sweater.OPT"_qs)) +
                                         u": SWEATER.OPT and Sweater.opt"_qs))
        << result.messages.toStdString();
    EXPECT_FALSE(Exists(u"sweater.PAT"_qs));
}

TEST_F(Pellok3Program, PathsThatDerivedNamesCannotFollowAreRefused) {
    // The file name alone has 124 + 4 = 128 characters, above the limit of 123, but as no such
    // file exists the open error comes first.
    const RunResult longPath =
        RunPellok3({u"LANGUAGE=english"_qs, u"FILE="_qs + Path(QString(124, u'a') + u".BMP"_qs)});
    EXPECT_EQ(longPath.exitCode, 1);
    // A path that does not exist never reaches the length check.
    EXPECT_TRUE(longPath.messages.contains(u"error open BMP file!"_qs));

    const QString nested = Path(QString(60, u'd'));
    ASSERT_TRUE(QDir().mkpath(nested));
    const QString tooLong = nested + u'/' + QString(123, u'p') + u".BMP"_qs;
    // A file that really exists, so that this run gets as far as the length check. Its name of 123
    // + 4 = 127 characters is over the limit by itself, however short the folder's path is.
    ASSERT_TRUE(QFile::copy(Path(u"sweater.BMP"_qs), tooLong));
    EXPECT_TRUE(RunPellok3({u"LANGUAGE=english"_qs, u"FILE="_qs + tooLong})
                    .messages.contains(u"pattern path longer than 123 characters!"_qs));

    // The names of the side files come from replacing the three-letter extension, so a pattern
    // without one is refused even though its content is valid.
    ASSERT_TRUE(QFile::copy(Path(u"sweater.BMP"_qs), Path(u"sweater"_qs)));
    EXPECT_TRUE(RunPellok3({u"LANGUAGE=english"_qs, u"FILE="_qs + Path(u"sweater"_qs)})
                    .messages.contains(u"pattern file name has no three-letter extension!"_qs));
}

TEST_F(Pellok3Program, ExpandedInputsArePreferredWithExp) {
    // A 4-bit bitmap that is refused once it is read, so the colour error tells which of the two
    // patterns was opened: sweater.BMP without EXP, this one with EXP=1.
    Write(u"sweater_EXP.BMP"_qs, Knit().Header(0, 4).File());
    EXPECT_FALSE(Compile().messages.contains(u"BMP color error..."_qs));
    EXPECT_TRUE(
        Compile({u"LANGUAGE=english"_qs, u"EXP=1"_qs}).messages.contains(u"BMP color error..."_qs));
}

TEST_F(Pellok3Program, AFailingRowLeavesTheEarlierFileSetAsItWas) {
    // Stands for a file from an earlier compile. Its content is compared afterwards, since a
    // failed run must neither replace nor empty it.
    vektest::writeFile(Path(u"sweater.SET"_qs), "older");
    const RunResult result = Compile();  // knitting without a carrier
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.messages.contains(u"1 row yarn error!"_qs)) << result.messages.toStdString();
    // Both rows count in the total, but the first one fails, so none is reported as normal.
    EXPECT_TRUE(result.messages.contains(u"2 row total, 0 row normal. error"_qs));
    EXPECT_TRUE(result.messages.contains(u"Compiling...."_qs));
    EXPECT_FALSE(Exists(u"sweater.CNT"_qs));
    EXPECT_FALSE(Exists(u"sweater.PAT"_qs));
    EXPECT_FALSE(Exists(u"sweater.YTX"_qs));
    EXPECT_EQ(vektest::readFile(Path(u"sweater.SET"_qs)), "older");
    // The names looked for begin with a dot, and without QDir::Hidden the list would be empty even
    // if such files had been left behind.
    EXPECT_TRUE(m_folder.entryList({u".*.part"_qs}, QDir::Files | QDir::Hidden).isEmpty());

    TestBitmap options(106, 2);
    // Option column 95 in row 0 cuts the pattern to one row, so the summary gives a total of 1
    // where it gave 2 before. That row still has no carrier, so 0 rows are done and the run ends
    // as a failure, reported in Chinese because Compile({}) passes no LANGUAGE word.
    options.Set(95, 0, 1);  // the first row ends the pattern
    Write(u"sweater.OPT"_qs, options.File());
    EXPECT_TRUE(Compile({}).messages.contains(u"共有1行,已处理0行,非正常处理完毕!!!"_qs));
}

}  // namespace
