/*
 * Runs the compile program as a child process on small knitting patterns and checks its exit code,
 * its messages and the files it leaves. A swatch held in memory is altered by the test, written
 * out as the BMP, OPT, INA and YSY inputs, and compiled; the resulting PAT, CNT, SET and PRM files
 * are then read back, or compared byte for byte with those of an earlier run. Tests about files
 * already on disk start the program without writing the inputs again, because writing them would
 * undo the state under test. Swatch rows and needles count from 0, while messages and CNT pages
 * count rows from 1.
 */
#include "cntcompiler/tests/IntarsiaPattern.h"
#include "cntcompiler/tests/Pellok3Child.h"
#include "cntcompiler/tests/TestBitmap.h"
#include "cntformat/CntFile.h"
#include "cntformat/PatFile.h"
#include "cntformat/SideFiles.h"
#include "platform/support/FileSetReplacement.h"
#include "platform/support/PatternLock.h"
#include "tests/support/StoppedSteps.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace pellok::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t Needles = 16;
constexpr std::uint32_t Rows = 8;
// Counted from 0, so messages and page rows call this row 4.
constexpr std::uint32_t CableRow = 3;
// Carriers count from 1: this one's side is byte 2 of the carrier file and its bit in a page's
// carrier word is 1 << 2.
constexpr std::uint8_t Pellok3CompileCarrier = 3;
constexpr int FirstCarrierColumn = 59;  // of knitting system 1
// A carrier painted here joins the one in the first column, so that the system knits the row with
// a pair.
constexpr int SecondCarrierColumn = 67;

// The bytes of the file at `path`, none when it cannot be read.
Bytes ReadBytesOrNothing(const QString& path) {
    // A missing file and an empty one give the same result. Comparisons of earlier and later file
    // sets rely on this: a file absent both times compares equal.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    return Bytes(bytes.begin(), bytes.end());
}

// Reads the variable from the test's own environment. The child gets a copy of that environment
// with only the language variables removed, so both see the same data folder.
QString RowDirectionFile() {
    return QDir(qEnvironmentVariable("VEK_DATA_DIR")).filePath(u"AVAIL.YND"_qs);
}

// A jersey swatch knitted by carrier 3 from the left, with a two-by-two
// cable crossing in its fourth row.
struct Swatch {
    // Only the knit and intarsia bitmaps follow the needle count; the options bitmap is 106
    // columns wide for any pattern. The cable takes needles 6 to 9 of row 3, so a swatch needs at
    // least 10 needles and 4 rows.
    explicit Swatch(std::uint32_t needles = Needles, std::uint32_t rows = Rows)
        : knit(needles, rows), options(106, rows), intarsia(needles, rows) {
        for (std::uint32_t row = 0; row < rows; ++row) {
            knit.FillRow(row, Jersey);
            // Every row names its carrier, so a test can take the yarn from a single row by
            // setting this column to 0 there.
            options.Set(FirstCarrierColumn, row, Pellok3CompileCarrier);
        }
        // Needles 6 and 7 get colour 18 and needles 8 and 9 colour 29. Both runs are needed for a
        // crossing: the failure test blanks the right one and expects an error at column 7, which
        // is needle 6 counted from 1.
        const std::uint8_t cable[] = {18, 18, 29, 29};
        for (std::uint32_t i = 0; i < 4; ++i) {
            knit.Set(6 + i, CableRow, cable[i]);
        }
        // 1 stands for the left side and 2 for the right; a carrier whose byte stays 0 is not in
        // use.
        carrierSides[Pellok3CompileCarrier - 1] = 1;
    }

    TestBitmap knit;
    TestBitmap options;
    TestBitmap intarsia;
    // One byte for each of 16 carriers. Jacquard carrier records are appended behind them, so the
    // length must stay 16 until the first record is added.
    QByteArray carrierSides = QByteArray(16, '\0');
};

// Makes `row` of the swatch a two-colour jacquard row knitted by carrier
// record 1, which the carrier file then holds.
void JacquardRow(Swatch& swatch, std::uint32_t row, const QByteArray& record) {
    // Column 54 holds the knit mode, 55 its sub-kind and 56 the number of the carrier record,
    // counted from 1.
    swatch.options.Set(54, row, 21).Set(55, row, 2).Set(56, row, 1);
    // Padding to 256 bytes gives the record its full length; a longer argument would not be cut.
    // Call this once per swatch: a second call would append a second record while column 56 still
    // names the first.
    swatch.carrierSides.append(record.leftJustified(256, '\0'));
}

// Tests change m_swatch first and then call Compile, which writes whatever the swatch holds at
// that moment.
class Pellok3Compile : public ::testing::Test {
protected:
    // Tests that loop over cases call this again themselves, so that changes made to the swatch
    // for one case do not carry over into the next.
    void SetUp() override {
        m_folder = QDir(vektest::scratchFolder());
        m_swatch = Swatch();
    }

    QString Path(const QString& extension) const {
        return m_folder.filePath(u"swatch."_qs + extension);
    }
    // Also true for a folder of that name, not just for a file.
    bool Exists(const QString& extension) const { return QFileInfo::exists(Path(extension)); }

    // Overwrites all four inputs before the run. A test that has renamed, mixed or locked the
    // files on disk must call RunPellok3(Arguments()) instead.
    RunResult Compile(const QStringList& words = {}) const {
        WriteInputs();
        return RunPellok3(Arguments(words));
    }

    // English is asked for explicitly because the tests compare message texts. Extra words come
    // last, before the QUIET=1 that StartPellok3 appends.
    QStringList Arguments(const QStringList& words = {}) const {
        return QStringList{u"LANGUAGE=english"_qs, u"FILE="_qs + Path(u"BMP"_qs)} + words;
    }

    void WriteInputs() const {
        // The pairs hold pointers, so the bitmaps are not copied; that matters for the swatches
        // with thousands of rows or needles.
        for (const auto& [extension, bitmap] :
             {std::pair{u"BMP"_qs, &m_swatch.knit}, std::pair{u"OPT"_qs, &m_swatch.options},
              std::pair{u"INA"_qs, &m_swatch.intarsia}}) {
            const Bytes file = bitmap->File();
            vektest::writeFile(Path(extension),
                               QByteArray(reinterpret_cast<const char*>(file.data()),
                                          static_cast<qsizetype>(file.size())));
        }
        // Holds the 16 side bytes and any jacquard records appended to them. A test may also
        // shorten the array to get a file that ends early.
        vektest::writeFile(Path(u"YSY"_qs), m_swatch.carrierSides);
    }

    // How many lines of the PAT file hold exactly these codes.
    long PatLinesLike(const cntfile::PatLine& codes) const {
        // An unreadable PAT file is reported with EXPECT because ASSERT cannot be used in a
        // function that returns a value. The count is then 0, so a test expecting 0 lines still
        // fails through the EXPECT.
        const auto pat = cntfile::ReadPatFile(ReadBytesOrNothing(Path(u"PAT"_qs)));
        EXPECT_TRUE(pat);
        return pat ? std::count(pat->lines.begin(), pat->lines.end(), codes) : 0;
    }

    Swatch m_swatch;
    QDir m_folder;
};

TEST_F(Pellok3Compile, APlainPatternBecomesAWholeMachineFileSet) {
    const RunResult result = Compile();
    ASSERT_EQ(result.exitCode, 0) << result.messages.toStdString();
    EXPECT_TRUE(result.messages.contains(u"CNT rows:"_qs));
    EXPECT_TRUE(result.messages.contains(u"Knit efficiency:"_qs));

    const Bytes cntBytes = ReadBytesOrNothing(Path(u"CNT"_qs));
    EXPECT_TRUE(cntfile::HasValidCntChecksum(cntBytes));
    const auto cnt = cntfile::ReadCntFile(cntBytes);
    ASSERT_TRUE(cnt);
    ASSERT_FALSE(cnt->pages.empty());
    // Pages come in pairs, so the count must be even.
    EXPECT_EQ(cnt->pages.size() % 2, 0u);
    // The file is one record longer than its pages: 10 pages would take 11 records.
    EXPECT_EQ(cntBytes.size(), cntfile::CntRecordBytes * (cnt->pages.size() + 1));
    EXPECT_NE(cnt->pages.back().end, 0);

    const auto pat = cntfile::ReadPatFile(ReadBytesOrNothing(Path(u"PAT"_qs)));
    ASSERT_TRUE(pat);
    EXPECT_EQ(pat->width, Needles);
    // One code 1 for each of the 16 needles, which is how a full row of jersey appears in the PAT
    // file.
    const cntfile::PatLine jerseyLine(Needles, 1);
    EXPECT_NE(std::find(pat->lines.begin(), pat->lines.end(), jerseyLine), pat->lines.end());

    // A set, since a row may appear on more than one page or system; only whether each row is
    // knitted at all matters here.
    std::set<int> knittedRows;
    for (std::size_t i = 0; i < cnt->pages.size(); ++i) {
        SCOPED_TRACE(i);
        const cntfile::tagPellokCntPage& page = cnt->pages[i];
        // The end mark must be on the last page and on no page before it.
        EXPECT_EQ(page.end != 0, i + 1 == cnt->pages.size());
        for (std::size_t s = 0; s < 3; ++s) {
            const auto& area = page.systems[s];
            // PAT lines are numbered from 1 and 0 means no line, so a number equal to the line
            // count is still valid.
            EXPECT_LE(area.front.patLine, pat->lines.size());
            EXPECT_LE(area.back.patLine, pat->lines.size());
            // Systems without a carrier are left out, so a pass that only moves stitches does not
            // count as knitting its row.
            const std::uint16_t carriers = page.carrierWord[s];
            if (carriers != cntfile::tagPellokCntPage::NoCarrier) {
                // For carrier 3 this is 1 << 2 = 4, moved to the high byte as 0x0400, and with
                // 0x80 added 0x0480.
                EXPECT_EQ(carriers, (1u << (Pellok3CompileCarrier - 1)) << 8 | 0x80);
                knittedRows.insert(page.knitRow[s]);
            }
        }
    }
    EXPECT_EQ(knittedRows, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));

    const Bytes set = ReadBytesOrNothing(Path(u"SET"_qs));
    ASSERT_EQ(set.size(), 512 * cntfile::SetRecordBytes);
    EXPECT_EQ(set[0], 0x13);
    // The expected content is zero bytes throughout, as Bytes(n) fills its n elements with 0.
    EXPECT_EQ(ReadBytesOrNothing(Path(u"PRM"_qs)),
              Bytes(cntfile::PrmFileRecords * cntfile::PrmRecordBytes));
    EXPECT_FALSE(Exists(u"YTX"_qs));  // no page stops a yarn

    const Bytes directions = ReadBytesOrNothing(RowDirectionFile());
    // The file has a fixed size whatever the pattern's height; only the first 8 bytes belong to
    // rows of this swatch, and each must name one of two directions.
    ASSERT_EQ(directions.size(), 6144u);
    for (std::uint32_t row = 0; row < Rows; ++row) {
        EXPECT_TRUE(directions[row] == 1 || directions[row] == 2) << row;
    }
}

// Working copies that a killed compile left, of this program and of its
// earlier versions, neither block the next compile nor stay.
TEST_F(Pellok3Compile, WorkingCopiesThatAKilledCompileLeftAreCleared) {
    for (const QString& leftover : {u".swatch.CNT.part"_qs, u".swatch.PAT.0123456789abcdef.part"_qs,
                                    u".swatch.PRM.earlier"_qs}) {
        vektest::writeFile(m_folder.filePath(leftover), "left behind");
    }
    // Begins with ".swatch." too, but belongs to a pattern named "swatch.x". Clearing by that
    // prefix alone would delete another pattern's working copy.
    const QString otherPattern = u".swatch.x.PAT.0123456789abcdef.part"_qs;
    vektest::writeFile(m_folder.filePath(otherPattern), "another pattern's");

    const RunResult result = Compile();

    EXPECT_EQ(result.exitCode, 0) << result.messages.toStdString();
    // Names with a leading dot count as hidden on Unix, so without QDir::Hidden the list would be
    // empty there and leftovers would go unnoticed.
    EXPECT_EQ(m_folder.entryList({u".*"_qs}, QDir::Files | QDir::Hidden),
              QStringList{otherPattern});
}

// A save killed while it put new inputs in place of the earlier ones left a
// wider knit bitmap in place beside the earlier options: the compile puts the
// earlier inputs back and compiles them, never the two mixed.
TEST_F(Pellok3Compile, TheInputsOfASaveKilledHalfWayArePutBackBeforeTheyAreRead) {
    ASSERT_EQ(Compile().exitCode, 0);
    const Bytes earlierCnt = ReadBytesOrNothing(Path(u"CNT"_qs));
    const Bytes earlierBitmap = ReadBytesOrNothing(Path(u"BMP"_qs));
    // 24 needles instead of 16, so a bitmap that was not put back differs from the earlier one in
    // size as well as content.
    const Swatch wider(Needles + 8);
    std::vector<platform::Placement> placements;
    for (const auto& [extension, bitmap] :
         {std::pair{u"BMP"_qs, &wider.knit}, std::pair{u"OPT"_qs, &wider.options}}) {
        // The new content goes into working copies first; the replacement below then moves them to
        // their final names, in the order listed: bitmap, then options.
        const QString written = platform::FileSetReplacement::newWorkingCopyName(Path(extension));
        const Bytes file = bitmap->File();
        vektest::writeFile(written, QByteArray(reinterpret_cast<const char*>(file.data()),
                                               static_cast<qsizetype>(file.size())));
        placements.push_back({Path(extension), written});
    }
    // The marker in three steps, both earlier files kept aside, the new
    // bitmap in.
    vektest::StoppedSteps killed(7);
    ASSERT_TRUE(platform::FileSetReplacement(Path({}), killed).replace(placements).has_value());

    // Compile() would write the swatch's inputs over the half-replaced ones and hide whether the
    // program restored them.
    const RunResult result = RunPellok3(Arguments());
    EXPECT_EQ(result.exitCode, 0) << result.messages.toStdString();
    EXPECT_EQ(ReadBytesOrNothing(Path(u"BMP"_qs)), earlierBitmap);
    EXPECT_EQ(ReadBytesOrNothing(Path(u"CNT"_qs)), earlierCnt);
    EXPECT_EQ(m_folder.entryList({u".*"_qs}, QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(Pellok3Compile, ASecondCompileOfThePatternFailsAtOnceAndTouchesNothing) {
    ASSERT_EQ(Compile().exitCode, 0);
    const Bytes earlierPat = ReadBytesOrNothing(Path(u"PAT"_qs));
    // A text no compile would write, so any rewrite of the file shows up below, even one with the
    // same directions as before.
    vektest::writeFile(RowDirectionFile(), "earlier directions");
    const QStringList files = m_folder.entryList(QDir::Files | QDir::Hidden);

    // The test itself plays the running compile. The lock object stays in scope until the end of
    // the test, so it outlasts the child's whole run.
    const platform::PatternLock running(Path(u"BMP"_qs));
    ASSERT_EQ(running.status(), platform::PatternLock::State::Held);
    const RunResult result = RunPellok3(Arguments());

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.messages.contains(u"another compile is using this pattern: "_qs +
                                         QDir::toNativeSeparators(Path(u"BMP"_qs))))
        << result.messages.toStdString();
    EXPECT_FALSE(result.messages.contains(u"CNT rows"_qs));
    EXPECT_EQ(ReadBytesOrNothing(Path(u"PAT"_qs)), earlierPat);
    EXPECT_EQ(vektest::readFile(RowDirectionFile()), "earlier directions");
    // Listed while the lock is still held, and compared with the list from before it was taken:
    // neither the lock nor the refused run may add a file to the pattern's folder.
    EXPECT_EQ(m_folder.entryList(QDir::Files | QDir::Hidden), files);
}

TEST_F(Pellok3Compile, CompilesOfOnePatternAtOnceNeverMixTheirFiles) {
    m_swatch = Swatch(Needles, 3000);  // long enough for the two to overlap
    // A run on its own supplies the reference files that the rounds below are compared with.
    ASSERT_EQ(Compile().exitCode, 0);
    const Bytes pat = ReadBytesOrNothing(Path(u"PAT"_qs));
    const Bytes cnt = ReadBytesOrNothing(Path(u"CNT"_qs));
    for (int round = 0; round < 3; ++round) {
        QProcess first;
        QProcess second;
        // Both children read the same inputs already on disk; neither start writes them again, so
        // the inputs cannot change under the other child.
        StartPellok3(first, Arguments());
        StartPellok3(second, Arguments());
        int compiled = 0;
        // Pointers, because a QProcess cannot be copied. Both children are already running, so
        // waiting for one does not hold back the other.
        for (QProcess* child : {&first, &second}) {
            const RunResult result = Finished(*child);
            if (result.exitCode == 0) {
                ++compiled;
            } else {
                EXPECT_TRUE(result.messages.contains(u"another compile is using this pattern"_qs))
                    << result.messages.toStdString();
            }
        }
        // Either child may be refused, but not both. Two successes are allowed too, for when one
        // finishes before the other takes the lock.
        EXPECT_GE(compiled, 1);
        EXPECT_EQ(ReadBytesOrNothing(Path(u"PAT"_qs)), pat);
        EXPECT_EQ(ReadBytesOrNothing(Path(u"CNT"_qs)), cnt);
        EXPECT_TRUE(m_folder.entryList({u".*"_qs}, QDir::Files | QDir::Hidden).isEmpty());
    }
}

// Bitmaps other programs write may leave a gap between the colour table and
// the rows; the file header's pixel offset says where the rows start.
TEST_F(Pellok3Compile, BitmapsWithAGapBeforeTheirRowsCompileAsWithout) {
    const QStringList set{u"PAT"_qs, u"SET"_qs, u"PRM"_qs, u"CNT"_qs};
    ASSERT_EQ(Compile().exitCode, 0);
    std::vector<Bytes> packed;
    for (const QString& extension : set) {
        packed.push_back(ReadBytesOrNothing(Path(extension)));
    }

    // Each of the three files gets a gap of its own size, and only the file layout changes: the
    // pixels are the same, so the outputs must match to the byte.
    m_swatch.knit.PixelGap(6);
    m_swatch.options.PixelGap(30);
    m_swatch.intarsia.PixelGap(1);
    const RunResult result = Compile();

    ASSERT_EQ(result.exitCode, 0) << result.messages.toStdString();
    for (qsizetype i = 0; i < set.size(); ++i) {
        EXPECT_EQ(ReadBytesOrNothing(Path(set[i])), packed[static_cast<std::size_t>(i)])
            << set[i].toStdString();
    }
}

// Files copied from other systems often keep their names in another case.
// Needles beyond the last one with a colour are never knitted, and the
// intarsia view need not reach them.
TEST_F(Pellok3Compile, AnIntarsiaViewNeedOnlyReachTheUsedNeedles) {
    m_swatch = Swatch(Needles + 4);
    for (std::uint32_t row = 0; row < Rows; ++row) {
        for (std::uint32_t x = Needles; x < Needles + 4; ++x) {
            // Needles 16 to 19 lose their colour in every row, which leaves needle 15 as the last
            // one used.
            m_swatch.knit.Set(x, row, 0);
        }
    }
    // Replaces the 20-needle view the swatch was built with by one of 16, exactly as wide as the
    // used part.
    m_swatch.intarsia = TestBitmap(Needles, Rows);
    const RunResult result = Compile();
    EXPECT_EQ(result.exitCode, 0) << result.messages.toStdString();
}

TEST_F(Pellok3Compile, SideFilesAreFoundWhateverTheCaseOfTheirNames) {
    ASSERT_EQ(Compile().exitCode, 0);
    const Bytes cnt = ReadBytesOrNothing(Path(u"CNT"_qs));
    // The bitmap keeps its name because the command line gives it; the other three files have to
    // be found from it. Lower, upper and mixed case are each tried once.
    for (const auto& [extension, name] : {std::pair{u"OPT"_qs, u"swatch.opt"_qs},
                                          {u"INA"_qs, u"SWATCH.INA"_qs},
                                          {u"YSY"_qs, u"Swatch.Ysy"_qs}}) {
        ASSERT_TRUE(QFile::rename(Path(extension), m_folder.filePath(name)));
    }
    // With the first result gone, the CNT file compared below can only come from the second run.
    ASSERT_TRUE(QFile::remove(Path(u"CNT"_qs)));

    const RunResult result = RunPellok3(Arguments());

    ASSERT_EQ(result.exitCode, 0) << result.messages.toStdString();
    EXPECT_EQ(ReadBytesOrNothing(Path(u"CNT"_qs)), cnt);
    EXPECT_FALSE(Exists(u"OPT"_qs));  // a reader never renames what it reads
}

TEST_F(Pellok3Compile, AFileSetThatCannotBePutInPlaceFailsTheCompile) {
    // A folder with the output's name cannot be replaced by a file, so the compile gets through
    // its work and fails when it puts the results in place.
    ASSERT_TRUE(m_folder.mkdir(u"swatch.CNT"_qs));

    const RunResult result = Compile();

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.messages.contains(u"error write "_qs +
                                         QDir::toNativeSeparators(Path(u"CNT"_qs)) + u"!"_qs))
        << result.messages.toStdString();
    EXPECT_FALSE(result.messages.contains(u"CNT rows"_qs)) << result.messages.toStdString();
    EXPECT_TRUE(QFileInfo(Path(u"CNT"_qs)).isDir());
    // Empty here means missing or without content: the failed compile must not have left
    // directions for rows whose CNT file never arrived.
    EXPECT_EQ(ReadBytesOrNothing(RowDirectionFile()), Bytes{});
    EXPECT_TRUE(m_folder.entryList({u".*.part"_qs}, QDir::Files | QDir::Hidden).isEmpty());
}

// The PAT width word holds the used width rounded up to even, doubled by the
// 1X1 new conversion; a pattern beyond it leaves the earlier file set as it was.
TEST_F(Pellok3Compile, ThePatWidthWordBoundsThePatternWidth) {
    struct Case {
        const char* what;
        std::uint32_t needles;
        QStringList words;
        std::optional<std::uint16_t> patWidth;  // none: refused
    };
    const QString doubled = u"1X1NEWCONVERSION=1"_qs;
    // The word holds at most 65535. 65535 needles round up to 65536 and do not fit; 65541 round up
    // to 65542, which cut to 16 bits would pass for 6. With doubling, 32766 gives 65532, while
    // 32767 rounds up to 32768 and doubles to 65536.
    const Case cases[] = {
        {"the widest line", 65534, {}, 65534},
        {"rounded up past the word", 65535, {}, std::nullopt},
        {"far past the word", 65541, {}, std::nullopt},
        {"the widest doubled line", 32766, {doubled}, 65532},
        {"doubled past the word", 32767, {doubled}, std::nullopt},
    };
    // The plain swatch writes no YTX file, so for that entry the comparison checks that a refused
    // compile does not create one.
    const QStringList set{u"PAT"_qs, u"SET"_qs, u"PRM"_qs, u"CNT"_qs, u"YTX"_qs};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Compiles the ordinary 16-needle swatch first, so that each refused case has an earlier
        // file set to leave alone.
        ASSERT_EQ(Compile().exitCode, 0);
        std::vector<Bytes> earlier;
        for (const QString& extension : set) {
            earlier.push_back(ReadBytesOrNothing(Path(extension)));
        }

        m_swatch = Swatch(c.needles);
        const RunResult result = Compile(c.words);

        if (c.patWidth) {
            ASSERT_EQ(result.exitCode, 0) << result.messages.toStdString();
            const auto pat = cntfile::ReadPatFile(ReadBytesOrNothing(Path(u"PAT"_qs)));
            ASSERT_TRUE(pat);
            EXPECT_EQ(pat->width, *c.patWidth);
            const auto setFile = cntfile::ReadSetFile(ReadBytesOrNothing(Path(u"SET"_qs)));
            ASSERT_TRUE(setFile);
            // The SET file keeps the pattern's own needle count, without the doubling: 32766 where
            // the PAT width is 65532.
            EXPECT_EQ(setFile->front().width, c.needles);
            continue;
        }
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.messages.contains(
            u"machine file limit reached: PAT lines hold at most 65534 needles"_qs))
            << result.messages.toStdString();
        for (qsizetype i = 0; i < set.size(); ++i) {
            EXPECT_EQ(ReadBytesOrNothing(Path(set[i])), earlier[static_cast<std::size_t>(i)])
                << set[i].toStdString();
        }
        EXPECT_TRUE(m_folder.entryList({u".*.part"_qs}, QDir::Files | QDir::Hidden).isEmpty());
    }
}

TEST_F(Pellok3Compile, ARowEventNearTheTopOfATallPatternReachesItsPage) {
    constexpr std::uint32_t TallRows = 16010;
    constexpr std::uint32_t EventRow = 16005;
    m_swatch = Swatch(Needles, TallRows);
    // Column 75 names the carrier to clamp and column 76 the one to expand, both at row 16005.
    m_swatch.options.Set(75, EventRow, 1).Set(76, EventRow, 2);

    const RunResult result = Compile();
    ASSERT_EQ(result.exitCode, 0) << result.messages.toStdString();

    const auto cnt = cntfile::ReadCntFile(ReadBytesOrNothing(Path(u"CNT"_qs)));
    ASSERT_TRUE(cnt);
    // Pages count rows from 1, so the event's row is looked up as 16006, in any of a page's
    // systems.
    const auto page = std::find_if(cnt->pages.begin(), cnt->pages.end(), [](const auto& p) {
        return std::find(p.knitRow.begin(), p.knitRow.end(), EventRow + 1) != p.knitRow.end();
    });
    ASSERT_NE(page, cnt->pages.end());
    EXPECT_EQ(page->clampExpand, 0x09);  // clamp of carrier 1, expand of carrier 2
}

TEST_F(Pellok3Compile, RowsThatCannotBeKnittedFailWithTheirMessage) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*spoil)(Swatch&);
        QString message;
    };
    // Each case spoils a fresh swatch in one respect. Rows appear in the messages counted from 1:
    // carrier 5, which has no side, is set in row 2 and reported as "3 row yarn error!".
    const Case cases[] = {
        {"a cable crossing without its right run",
         [](Swatch& c) { c.knit.Set(8, CableRow, 0).Set(9, CableRow, 0); },
         u"(4 row,7 col) color 18 error!"_qs},
        {"a pair of carriers on two sides",
         [](Swatch& c) {
             // Carrier 3 stands at the left, so carrier 4 at the right cannot form a pair with it.
             c.options.Set(SecondCarrierColumn, 0, 4);
             c.carrierSides[3] = 2;
         },
         u"1 row yarn error!"_qs},
        {"a carrier not in use", [](Swatch& c) { c.options.Set(FirstCarrierColumn, 2, 5); },
         u"3 row yarn error!"_qs},
        {"a carrier beyond a short side file",
         [](Swatch& c) {
             // Cuts the side bytes to 4 and then asks for carrier 5, whose byte would be the first
             // one past the end.
             c.carrierSides.truncate(Pellok3CompileCarrier + 1);
             c.options.Set(FirstCarrierColumn, 1, Pellok3CompileCarrier + 2);
         },
         u"2 row yarn error!"_qs},
        {"knitting without a carrier", [](Swatch& c) { c.options.Set(FirstCarrierColumn, 4, 0); },
         u"5 row yarn error!\n"
         u"row 5: no carrier in the function line Yarn Carriers (Carrier A to C)"_qs},
        {"stitches of the carrier-free colour 16 without a carrier",
         [](Swatch& c) {
             c.knit.FillRow(5, 16);
             c.options.Set(FirstCarrierColumn, 5, 0);
         },
         u"yarn array error 2...\n6 row yarn error!"_qs},
        {"a V-neck row without two carriers",
         [](Swatch& c) { c.options.Set(54, 0, 91).Set(55, 0, 1); },
         u"1 row yarn is not standard v neck!"_qs},
        {"a jacquard carrier doubled by one on the other side",
         [](Swatch& c) {
             c.carrierSides[3] = 2;  // carrier 4 at the right
             // The length 5 is passed because the record contains a zero byte, at which a plain
             // string would end.
             JacquardRow(c, 2, QByteArray("\x13\x23\x99\x00\x34", 5));
         },
         u"3 row wild yarn error!"_qs},
        {"a jacquard carrier record of backing carriers only",
         [](Swatch& c) { JacquardRow(c, 2, QByteArray("\x93\x93", 2)); },
         u"(3 row) jacquard carrier record 1 holds only backing carriers!"_qs},
        {"a one-row economy loop ending on an odd page", [](Swatch& c) { c.options.Set(1, 2, 4); },
         u"4 row economy 1 error!"_qs},
    };
    for (const Case& failing : cases) {
        SCOPED_TRACE(failing.what);
        SetUp();
        failing.spoil(m_swatch);
        const RunResult result = Compile();
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.messages.contains(failing.message)) << result.messages.toStdString();
        // The row total is still reported, so the run got as far as reading the pattern before it
        // failed; the CNT row count of a finished compile must be absent.
        EXPECT_TRUE(result.messages.contains(u" row total, "_qs));
        EXPECT_FALSE(result.messages.contains(u"CNT rows:"_qs));
        for (const QString& extension : {u"PAT"_qs, u"SET"_qs, u"PRM"_qs, u"CNT"_qs}) {
            EXPECT_FALSE(Exists(extension)) << extension.toStdString();
        }
    }
}

TEST_F(Pellok3Compile, UserMicrosKnitEachOfTheirLinesAsASubRow) {
    constexpr std::uint32_t MicroRow = 2;
    constexpr int Micro = 5;  // user-micro colour 125
    for (std::uint32_t needle = 4; needle < 8; ++needle) {
        m_swatch.knit.Set(needle, MicroRow, 120 + Micro);
    }
    // Code 1 on needles 4 to 7 and 0 elsewhere: the line of a sub-row that knits nothing but the
    // micro.
    cntfile::PatLine microOnly(Needles, 0);
    std::fill(microOnly.begin() + 4, microOnly.begin() + 8, 1);

    struct Case {
        const char* what;
        int endLine;  // -1: none
        long microOnlyLines;
    };
    for (const Case& c : {Case{"four lines", -1, 3}, Case{"ended at line 1", 1, 1}}) {
        SCOPED_TRACE(c.what);
        // A record has 64 lines of 112 bytes. Byte 5 of a line gives the stitch for colour 125, so
        // the first four lines set bytes 5, 117, 229 and 341.
        QByteArray record(64 * 112, '\0');
        for (int line = 0; line < 4; ++line) {
            record[line * 112 + Micro] = static_cast<char>(Jersey);
        }
        if (c.endLine >= 0) {
            record[c.endLine * 112 + 110] = 1;
        }
        vektest::writeFile(Path(u"UWD"_qs), record);
        const RunResult result = Compile();
        ASSERT_EQ(result.exitCode, 0) << result.messages.toStdString();
        // Sub-row 0 knits the whole row; the later ones only the micro's needles.
        EXPECT_EQ(PatLinesLike(microOnly), c.microOnlyLines);
    }
}

// Without its record a micro colour stands for itself, which knits nothing:
// a compile of such rows alone writes no page, fails, and keeps the earlier
// file set.
TEST_F(Pellok3Compile, MicroRowsWithoutTheirRecordFailForWantOfPages) {
    constexpr int MicroColumn = 9;  // the record number plus 1
    constexpr std::uint8_t Micro = 125;
    struct Case {
        const char* what;
        std::optional<QByteArray> microFile;
    };
    // The case without a file comes first, so no UWD file written by the other case can be lying
    // in the folder. The one-record file holds record 0 only, while the rows ask for record 63.
    const Case cases[] = {
        {"no user-micro file", std::nullopt},
        {"record 63 of a one-record file", QByteArray(64 * 112, '\1')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ASSERT_EQ(Compile().exitCode, 0);
        const Bytes earlier = ReadBytesOrNothing(Path(u"CNT"_qs));
        for (std::uint32_t row = 0; row < Rows; ++row) {
            // Covers the cable row as well, so no stitch that could still produce a page is left
            // in the swatch.
            m_swatch.knit.FillRow(row, Micro);
            m_swatch.options.Set(MicroColumn, row, 64);
        }
        if (c.microFile) {
            vektest::writeFile(Path(u"UWD"_qs), *c.microFile);
        }
        const RunResult result = Compile();
        EXPECT_EQ(result.exitCode, 1);
        // Checks the end of the output, since this message must be the last thing the program
        // reports.
        EXPECT_TRUE(result.messages.endsWith(u"no CNT page was written!\n"_qs))
            << result.messages.toStdString();
        EXPECT_EQ(ReadBytesOrNothing(Path(u"CNT"_qs)), earlier);
    }
}

TEST_F(Pellok3Compile, RowsOfStitchesWithoutYarnNeedNoCarrier) {
    // Row 3 is the cable row, so the fill also removes the crossing, and no stitch that needs yarn
    // remains in it.
    m_swatch.knit.FillRow(3, 15);
    m_swatch.options.Set(FirstCarrierColumn, 3, 0);
    const RunResult result = Compile();
    ASSERT_EQ(result.exitCode, 0) << result.messages.toStdString();
    EXPECT_EQ(PatLinesLike(cntfile::PatLine(Needles, 4)), 1);  // the no-yarn line of row 4
}

TEST_F(Pellok3Compile, ColumnOneHundredTwoKnitsColourTwoAsColourEighty) {
    m_swatch.knit.FillRow(1, 2);
    const cntfile::PatLine backKnit(Needles, 2);
    ASSERT_EQ(Compile().exitCode, 0);
    EXPECT_EQ(PatLinesLike(backKnit), 1);

    // The swatch is otherwise the one just compiled, so the option alone must account for the
    // back-knit line's disappearance.
    m_swatch.options.Set(102, 1, 2);
    ASSERT_EQ(Compile().exitCode, 0);
    EXPECT_EQ(PatLinesLike(backKnit), 0);
}

TEST_F(Pellok3Compile, AJacquardRowConnectsToTheNextRowOnlyWithJacquardConnect) {
    constexpr std::uint32_t Jacquard = 1;
    for (std::uint32_t x = 0; x < Needles; ++x) {
        // The needles alternate between 1 and 2, starting with 1 at needle 0, so both colours of
        // the jacquard row are used.
        m_swatch.intarsia.Set(x, Jacquard, static_cast<std::uint8_t>(1 + x % 2));
    }
    JacquardRow(m_swatch, Jacquard, QByteArray("\x13\x23", 2));
    m_swatch.knit.FillRow(Jacquard + 1, 2);  // the next row knits on the back
    // The line of code 4 on every needle is the sign of a connection: it must be absent by default
    // and appear once with the word given.
    const cntfile::PatLine toBack(Needles, 4);
    // The counts are written as long so that both pairs have the same type, as the list requires,
    // and match what PatLinesLike returns.
    for (const auto& [words, lines] :
         {std::pair{QStringList{}, 0L}, std::pair{QStringList{u"JACQUARDCONNECT=1"_qs}, 1L}}) {
        SCOPED_TRACE(words.join(u' ').toStdString());
        const RunResult result = Compile(words);
        ASSERT_EQ(result.exitCode, 0) << result.messages.toStdString();
        EXPECT_EQ(PatLinesLike(toBack), lines);
    }
}

}  // namespace
}  // namespace pellok::test
