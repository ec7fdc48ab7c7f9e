#include "cntcompiler/routine/PackedBitmap.h"
#include "cntcompiler/tests/FileBytes.h"
#include "cntcompiler/tests/Pellok3Child.h"
#include "cntformat/CntFile.h"
#include "cntformat/PatFile.h"
#include "cntformat/SideFiles.h"
#include "platform/support/ByteOrder.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

// The patterns of samples/, compiled as the plug-in compiles them.
namespace pellok::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A copy of sample `name` in a scratch folder, and its compile.
class Sample {
public:
    explicit Sample(const QString& name) : m_folder(vektest::scratchFolder()) {
        const QDir source(QStringLiteral(VEK_SAMPLES_FOLDER) + u'/' + name);
        for (const QString& file : source.entryList(QDir::Files)) {
            vektest::writeFile(m_folder.filePath(file), vektest::readFile(source.filePath(file)));
        }
    }

    RunResult Compile() const {
        return RunPellok3({u"LANGUAGE=english"_qs, u"FILE="_qs + Path(u"BMP"_qs)});
    }

    QString Path(const QString& extension) const {
        return m_folder.filePath(u"SWATCH."_qs + extension);
    }

private:
    QDir m_folder;
};

QStringList SampleNames() {
    return QDir(QStringLiteral(VEK_SAMPLES_FOLDER)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

TEST(Pellok3Samples, EverySampleCompilesIntoAWholeFileSet) {
    ASSERT_TRUE(SampleNames().contains(u"jacquard"_qs));
    ASSERT_TRUE(SampleNames().contains(u"intarsia"_qs));
    ASSERT_TRUE(SampleNames().contains(u"fully-fashioned"_qs));
    for (const QString& name : SampleNames()) {
        SCOPED_TRACE(name.toStdString());
        const Sample sample(name);
        const RunResult result = sample.Compile();
        ASSERT_EQ(result.exitCode, 0) << result.messages.toStdString();
        EXPECT_TRUE(result.messages.contains(u"CNT rows:"_qs));
        EXPECT_FALSE(result.messages.contains(u"warning"_qs, Qt::CaseInsensitive) ||
                     result.messages.contains(u"waring"_qs))
            << result.messages.toStdString();

        const Bytes cntBytes = ReadBytes(sample.Path(u"CNT"_qs));
        EXPECT_TRUE(cntfile::HasValidCntChecksum(cntBytes));
        const auto cnt = cntfile::ReadCntFile(cntBytes);
        ASSERT_TRUE(cnt);
        ASSERT_FALSE(cnt->pages.empty());
        EXPECT_EQ(cnt->pages.size() % 2, 0u);
        EXPECT_NE(cnt->pages.back().end, 0);
        EXPECT_TRUE(cntfile::ReadPatFile(ReadBytes(sample.Path(u"PAT"_qs))));
    }
}

// `file` (a bottom-up BMP with a 40-byte header) as other programs write
// the same picture: a 124-byte header and the rows stored top-down.
Bytes AsTopDownWithLaterHeader(const Bytes& file) {
    constexpr std::size_t InfoHeaderEnd = 14 + 40;
    constexpr std::uint32_t LaterHeaderBytes = 124;
    constexpr std::size_t Extra = LaterHeaderBytes - 40;
    const std::uint32_t width = platform::loadLe32(file, 18);
    const std::uint32_t height = platform::loadLe32(file, 22);
    const std::uint32_t pixels = platform::loadLe32(file, 10);
    const std::size_t stride = (std::size_t{width} + 3) / 4 * 4;
    Bytes later(file.begin(), file.begin() + InfoHeaderEnd);
    later.resize(later.size() + Extra, 0);
    later.insert(later.end(), file.begin() + InfoHeaderEnd, file.begin() + pixels);
    for (std::uint32_t row = height; row-- > 0;) {
        const auto start = file.begin() + static_cast<std::ptrdiff_t>(pixels + row * stride);
        later.insert(later.end(), start, start + static_cast<std::ptrdiff_t>(stride));
    }
    platform::storeLe32(later, 2, static_cast<std::uint32_t>(later.size()));
    platform::storeLe32(later, 10, static_cast<std::uint32_t>(pixels + Extra));
    platform::storeLe32(later, 14, LaterHeaderBytes);
    platform::storeLe32(later, 22, 0U - height);
    return later;
}

TEST(Pellok3Samples, TopDownBitmapsWithLaterHeadersCompileToTheSameFiles) {
    const QStringList outputs{u"CNT"_qs, u"PAT"_qs, u"PRM"_qs, u"SET"_qs};
    for (const QString& name : {u"jacquard"_qs, u"intarsia"_qs}) {
        SCOPED_TRACE(name.toStdString());
        const Sample usual(name);
        const Sample other(name);
        for (const QString& bitmap : {u"BMP"_qs, u"INA"_qs, u"OPT"_qs}) {
            const Bytes written = AsTopDownWithLaterHeader(ReadBytes(other.Path(bitmap)));
            vektest::writeFile(other.Path(bitmap),
                               QByteArray(reinterpret_cast<const char*>(written.data()),
                                          static_cast<qsizetype>(written.size())));
        }
        ASSERT_EQ(usual.Compile().exitCode, 0);
        const RunResult result = other.Compile();
        ASSERT_EQ(result.exitCode, 0) << result.messages.toStdString();
        for (const QString& output : outputs) {
            EXPECT_EQ(ReadBytes(other.Path(output)), ReadBytes(usual.Path(output)))
                << output.toStdString();
        }
    }
}

// A sample compiled once for its test, with the CNT and PAT files it wrote.
class CompiledSample : public ::testing::Test {
protected:
    explicit CompiledSample(const QString& name) : sample(name) {}

    void SetUp() override {
        const RunResult result = sample.Compile();
        ASSERT_EQ(result.exitCode, 0) << result.messages.toStdString();
        cnt = cntfile::ReadCntFile(ReadBytes(sample.Path(u"CNT"_qs)));
        pat = cntfile::ReadPatFile(ReadBytes(sample.Path(u"PAT"_qs)));
        ASSERT_TRUE(cnt && pat);
    }

    Sample sample;
    std::optional<cntfile::CntFile> cnt;
    std::optional<cntfile::PatFile> pat;
};

// The jacquard swatch: 24 jersey needles, rows 1 to 12 a two-colour
// bird's-eye (knit mode 21, backing kind 3, carrier record 1), rows 13 to 24
// a three-colour jacquard (knit mode 31, backing kind 5, record 2). Record 1
// knits colour 1 with carrier 3 on system 1 and colour 2 with carrier 4 on
// system 2; record 2 adds colour 3 with carrier 5 on system 3.
class JacquardSample : public CompiledSample {
protected:
    static constexpr int Needles = 24;
    static constexpr int Rows = 24;
    static constexpr int BirdsEyeRows = 12;

    JacquardSample() : CompiledSample(u"jacquard"_qs) {}

    void SetUp() override {
        CompiledSample::SetUp();
        jacquard = PackedBitmap::FromFile(ReadBytes(sample.Path(u"INA"_qs)));
        ASSERT_TRUE(jacquard);
    }

    // What the backing kind of the row selects behind the pass of the
    // colour in `slot`: kind 3 alternate needles, moving on by row and by
    // slot; kind 5 every third needle, likewise.
    static bool Backed(int needle, int row, int slot) {
        if (row < BirdsEyeRows) {
            return (needle + row + slot) % 2 != 0;
        }
        const int repeat = row - BirdsEyeRows;
        return (needle + 3 * Needles - repeat - slot) % 3 == 0;
    }

    std::optional<PackedBitmap> jacquard;
};

TEST_F(JacquardSample, EachRowIsOnePassOfItsColoursSystemsAndCarriers) {
    ASSERT_EQ(cnt->pages.size(), static_cast<std::size_t>(Rows));
    ASSERT_EQ(pat->width, static_cast<std::size_t>(Needles));
    for (int row = 0; row < Rows; ++row) {
        SCOPED_TRACE(row);
        const cntfile::tagPellokCntPage& page = cnt->pages[static_cast<std::size_t>(row)];
        const int colours = row < BirdsEyeRows ? 2 : 3;
        for (int slot = 0; slot < 3; ++slot) {
            SCOPED_TRACE(slot);
            const auto s = static_cast<std::size_t>(slot);
            const cntfile::tagPellokCntSystemArea& area = page.systems[s];
            if (slot >= colours) {
                EXPECT_EQ(area.front.patLine, 0);
                EXPECT_EQ(page.carrierWord[s], cntfile::tagPellokCntPage::NoCarrier);
                continue;
            }
            // Carriers 3, 4 and 5 for systems 1, 2 and 3.
            EXPECT_EQ(page.carrierWord[s], (1U << (2 + slot)) << 8 | 0x80);
            EXPECT_EQ(page.knitRow[s], row + 1);
            ASSERT_NE(area.front.patLine, 0);
            EXPECT_EQ(area.back.patLine, area.front.patLine + 1);

            // The face of the pass colour on the front, its backing on the back.
            const auto colour = static_cast<std::uint8_t>(slot + 1);
            cntfile::PatLine face(Needles);
            cntfile::PatLine backing(Needles);
            for (int x = 0; x < Needles; ++x) {
                const auto needle = static_cast<std::size_t>(x);
                const bool own = jacquard->Pixel(static_cast<std::uint32_t>(x),
                                                 static_cast<std::uint32_t>(row)) == colour;
                face[needle] = own ? 1 : 0;
                backing[needle] = Backed(x, row, slot) ? 2 : 0;
            }
            EXPECT_EQ(pat->lines[area.front.patLine - 1u], face);
            EXPECT_EQ(pat->lines[area.back.patLine - 1u], backing);
            // Front code 1 and back code 2 knit; colour 2 has rows without a dot.
            const auto selects = [](const cntfile::PatLine& line, std::uint8_t code) {
                return std::ranges::find(line, code) != line.end() ? 1U << code : 0U;
            };
            EXPECT_EQ(area.front.selectWord0, selects(face, 1));
            EXPECT_EQ(area.back.selectWord0, selects(backing, 2));
        }
    }
}

// The intarsia swatch: 24 jersey rows of knit mode 81 in three colour
// areas, carrier 3 on the left, 4 in the middle and 5 on the right, all
// starting from the left. The middle area widens by one needle on each side
// every four rows: on row r it runs from 6 + r / 4 to 17 - r / 4.
class IntarsiaSample : public CompiledSample {
protected:
    static constexpr int Needles = 24;
    static constexpr int Rows = 24;

    IntarsiaSample() : CompiledSample(u"intarsia"_qs) {}

    static int CarrierAt(int needle, int row) {
        return needle < 6 + row / 4 ? 3 : needle < 18 - row / 4 ? 4 : 5;
    }

    // The area of `carrier` on `row`, coming in with a front tuck (code 4)
    // on the needle before it, seen from where the carriage starts.
    static cntfile::PatLine AreaLine(int carrier, int row) {
        cntfile::PatLine line(Needles, 0);
        int first = Needles;
        int last = -1;
        for (int x = 0; x < Needles; ++x) {
            if (CarrierAt(x, row) == carrier) {
                line[static_cast<std::size_t>(x)] = 1;
                first = std::min(first, x);
                last = x;
            }
        }
        const bool fromLeft = row % 2 == 0;
        const int tuck = fromLeft ? first - 1 : last + 1;
        if (tuck >= 0 && tuck < Needles) {
            line[static_cast<std::size_t>(tuck)] = 4;
        }
        return line;
    }
};

TEST_F(IntarsiaSample, EachRowIsOnePassOfItsThreeAreas) {
    ASSERT_EQ(cnt->pages.size(), static_cast<std::size_t>(Rows));
    ASSERT_EQ(pat->width, static_cast<std::size_t>(Needles));
    for (int row = 0; row < Rows; ++row) {
        SCOPED_TRACE(row);
        const cntfile::tagPellokCntPage& page = cnt->pages[static_cast<std::size_t>(row)];
        // The carriers are listed from the right edge on odd pages, from the
        // left edge on even ones, and take systems 1 to 3 in that order.
        const std::array<int, 3> carriers =
            row % 2 == 0 ? std::array{5, 4, 3} : std::array{3, 4, 5};
        for (std::size_t slot = 0; slot < 3; ++slot) {
            SCOPED_TRACE(slot);
            const int carrier = carriers[slot];
            EXPECT_EQ(page.carrierWord[slot], (1U << (carrier - 1)) << 8 | 0x80);
            EXPECT_EQ(page.knitRow[slot], row + 1);
            const auto line = page.systems[slot].front.patLine;
            ASSERT_NE(line, 0);
            EXPECT_EQ(page.systems[slot].back.patLine, line);
            EXPECT_EQ(pat->lines[line - 1u], AreaLine(carrier, row));
        }
    }
}

// The fully-fashioned swatch: a front of 24 needles. Rows 1 to 8 are a
// one-by-one rib knitted by carrier 3, rows 3 to 6 of it an economy loop
// repeated twice; rows 9 to 12 jersey; rows 13 to 24 a V-neck (knit mode
// 91) whose neck widens by one needle on each side every second row:
// carrier 3 knits needles 0 to 10 - i / 2 and carrier 4 needles 13 + i / 2
// to 23 on V-neck row i, the needles between out of work.
class FullyFashionedSample : public CompiledSample {
protected:
    static constexpr int Needles = 24;
    static constexpr int Rows = 24;
    static constexpr int RibRows = 8;
    static constexpr int NeckRow = 12;

    FullyFashionedSample() : CompiledSample(u"fully-fashioned"_qs) {}

    static std::uint16_t CarrierWord(int carrier) {
        return static_cast<std::uint16_t>((1U << (carrier - 1)) << 8 | 0x80);
    }

    // Code 1 on needles `first` to `last`.
    static cntfile::PatLine Knit(int first, int last) {
        cntfile::PatLine line(Needles, 0);
        for (int x = first; x <= last; ++x) {
            line[static_cast<std::size_t>(x)] = 1;
        }
        return line;
    }

    // One pass of a row: its carrier and its PAT line.
    struct Pass {
        int carrier;
        cntfile::PatLine line;
    };

    static std::vector<Pass> PassesOf(int row) {
        if (row < RibRows) {
            cntfile::PatLine rib(Needles);
            for (std::size_t x = 0; x < rib.size(); ++x) {
                rib[x] = x % 2 == 0 ? 1 : 2;
            }
            return {{3, rib}};
        }
        if (row < NeckRow) {
            return {{3, Knit(0, Needles - 1)}};
        }
        const int i = row - NeckRow;
        const Pass left{3, Knit(0, 10 - i / 2)};
        const Pass right{4, Knit(13 + i / 2, Needles - 1)};
        // From the left the carriage meets B's side first in the list.
        return row % 2 == 0 ? std::vector{right, left} : std::vector{left, right};
    }
};

TEST_F(FullyFashionedSample, TheRibLoopsTwiceAndTheNeckKnitsBothSidesOnEachPage) {
    const auto prm = cntfile::ReadPrmFile(ReadBytes(sample.Path(u"PRM"_qs)));
    ASSERT_EQ(prm.size(), cntfile::PrmFileRecords);
    EXPECT_EQ(prm[0], (cntfile::tagPrmData{.startPage = 3, .endPage = 6, .times = 2, .level = 0}));
    EXPECT_EQ(prm[1], cntfile::tagPrmData{});

    ASSERT_EQ(cnt->pages.size(), static_cast<std::size_t>(Rows));
    for (int row = 0; row < Rows; ++row) {
        SCOPED_TRACE(row);
        const cntfile::tagPellokCntPage& page = cnt->pages[static_cast<std::size_t>(row)];
        // The loop's last page names its first page and repeat count.
        EXPECT_EQ(page.cycleFirstPage, row == 5 ? 3 : 0);
        EXPECT_EQ(page.cycleCount, row == 5 ? 2 : 0);
        const std::vector<Pass> passes = PassesOf(row);
        for (std::size_t slot = 0; slot < passes.size(); ++slot) {
            SCOPED_TRACE(slot);
            EXPECT_EQ(page.carrierWord[slot], CarrierWord(passes[slot].carrier));
            EXPECT_EQ(page.knitRow[slot], row + 1);
            const auto line = page.systems[slot].front.patLine;
            ASSERT_NE(line, 0);
            EXPECT_EQ(pat->lines[line - 1u], passes[slot].line);
        }
        // The last rib row's back loops go to the front for the jersey.
        if (row == RibRows - 1) {
            const auto line = page.systems[1].front.patLine;
            ASSERT_NE(line, 0);
            EXPECT_EQ(page.carrierWord[1], cntfile::tagPellokCntPage::NoCarrier);
            cntfile::PatLine transfer(Needles);
            for (std::size_t x = 1; x < transfer.size(); x += 2) {
                transfer[x] = 5;
            }
            EXPECT_EQ(pat->lines[line - 1u], transfer);
        }
    }
}

}  // namespace
}  // namespace pellok::test
