#include "flatmachine/simulation/KnitReplay.h"

#include "flatmachine/tests/ReplayHash.h"

#include "cntcompiler/tests/Pellok3Child.h"
#include "cntformat/CntFileSet.h"

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <bit>
#include <set>

namespace {

using velmar::KnitLoadStatus;
using velmar::tagSimulateNeedle;

// A sample compiled by the compile program into a scratch folder: its CNT
// pages, the PAT canvas its PAT file describes, and its YTX file.
struct KnitReplaySamplesCompiledSample {
    // With `weaveMode`, every row of the sample's function lines that knits
    // in another mode knits in this one.
    explicit KnitReplaySamplesCompiledSample(const QString& name, int weaveMode = 0) {
        const QDir folder(vektest::scratchFolder() + name);
        QDir().mkpath(folder.path());
        const QDir sample(QStringLiteral(VEK_SAMPLES_FOLDER) + u"/"_qs + name);
        for (const QString& file : sample.entryList(QDir::Files)) {
            vektest::writeFile(folder.filePath(file), vektest::readFile(sample.filePath(file)));
        }
        if (weaveMode != 0) {
            QImage funcLines(folder.filePath(u"SWATCH.OPT"_qs), "BMP");
            EXPECT_EQ(funcLines.format(), QImage::Format_Indexed8);
            for (int y = 0; y < funcLines.height(); ++y) {
                if (funcLines.scanLine(y)[54] != 0) {
                    funcLines.scanLine(y)[55] = static_cast<uchar>(weaveMode);
                }
            }
            EXPECT_TRUE(funcLines.save(folder.filePath(u"SWATCH.OPT"_qs), "BMP"));
        }
        const pellok::test::RunResult run = pellok::test::RunPellok3(
            {u"LANGUAGE=english"_qs, u"FILE="_qs + folder.filePath(u"SWATCH.BMP"_qs)});
        EXPECT_EQ(run.exitCode, 0) << run.messages.toStdString();
        const QByteArray cntBytes = vektest::readFile(folder.filePath(u"SWATCH.CNT"_qs));
        std::optional<cntfile::CntFile> readCnt =
            cntfile::ReadCntFile(cntfile::Bytes(cntBytes.begin(), cntBytes.end()));
        const QByteArray patBytes = vektest::readFile(folder.filePath(u"SWATCH.PAT"_qs));
        const cntfile::Bytes patFile(patBytes.begin(), patBytes.end());
        const std::optional<cntfile::PatFile> read = cntfile::ReadPatFile(patFile);
        if (!readCnt || !read) {
            ADD_FAILURE() << "the compiled sample's CNT or PAT file cannot be read";
            return;
        }
        cnt = std::move(*readCnt);
        const int lines = static_cast<int>(read->lines.size());
        pat = QImage(read->width, lines, QImage::Format_Indexed8);
        pat.setColorCount(256);
        for (int r = 1; r <= lines; ++r) {
            const cntfile::PatLine& codes = read->lines[static_cast<std::size_t>(r - 1)];
            std::copy(codes.begin(), codes.end(), pat.scanLine(lines - r));
        }
        ytx = velmar::OpenYtxBeside(folder.filePath(u"SWATCH.CNT"_qs));
    }

    std::size_t WorkingSystems(int systems) const {
        std::size_t count = 0;
        for (const cntfile::tagPellokCntPage& page : cnt.pages) {
            for (int s = 1; s <= systems; ++s) {
                cntfile::tagPellokSysPage sys;
                page.GetSysPage(s, sys);
                count += sys.IsEmpty() ? 0u : 1u;
            }
        }
        return count;
    }

    cntfile::CntFile cnt;
    QImage pat;
    velmar::YtxFile ytx;
};

velmar::KnitReplay Replayed(const KnitReplaySamplesCompiledSample& sample) {
    velmar::KnitReplay replay({.systems = 3, .machineNeedle = 1000});
    EXPECT_EQ(replay.LoadKnitData({sample.cnt.pages, &sample.pat, sample.ytx}, {}).status,
              KnitLoadStatus::Loaded);
    EXPECT_EQ(replay.Lines().size(), sample.WorkingSystems(3));
    return replay;
}

// The cable crosses its loops under racking to both sides; the replay finds
// nothing wrong and every needle still holds its loop at the end.
TEST(KnitReplaySamples, TheCableCrossesItsLoopsWithoutAConflict) {
    const KnitReplaySamplesCompiledSample sample(u"jersey-cable"_qs);
    const velmar::KnitReplay replay = Replayed(sample);
    EXPECT_FALSE(replay.ConflictFound());
    EXPECT_FALSE(replay.ErrorFound());
    std::set<QString> transferRackings;
    for (const velmar::tagSimulateKnitLine& line : replay.Lines()) {
        if (line.TestLineFlag(velmar::LineTransferred) && line.GetRackDistance() != 0) {
            transferRackings.insert(line.GetRackingText());
        }
    }
    EXPECT_EQ(transferRackings, (std::set<QString>{u"L2"_qs, u"R2"_qs}));
    ASSERT_FALSE(replay.Lines().empty());
    const std::vector<tagSimulateNeedle> last = replay.Lines().back().Needles();
    for (int x = 0; x < sample.pat.width(); ++x) {
        const tagSimulateNeedle& needle = last[static_cast<std::size_t>(x + 16)];
        EXPECT_TRUE(needle.HoldsLoop(0) || needle.HoldsLoop(1)) << "column " << x;
    }
}

// Compiled with carrier lists, the three intarsia areas take their stops from
// the YTX file: each needle knitted in a line is worked by one carrier, and
// the carriers 3, 4 and 5 follow each other across the width.
TEST(KnitReplaySamples, IntarsiaAreasKnitWhereTheYtxFilePutsTheirCarriers) {
    constexpr int kCarrierList = 3;
    const KnitReplaySamplesCompiledSample sample(u"intarsia"_qs, kCarrierList);
    ASSERT_TRUE(sample.ytx.bytes.has_value());
    const velmar::KnitReplay replay = Replayed(sample);
    EXPECT_FALSE(replay.ErrorFound());
    for (const velmar::tagSimulateKnitLine& line : replay.Lines()) {
        SCOPED_TRACE(testing::Message() << "page " << line.Row);
        EXPECT_EQ(line.Intarsia, 1);
        std::vector<std::uint32_t> order;
        for (const tagSimulateNeedle& needle : line.Needles()) {
            if (needle.GetLoop(0) != velmar::LoopKnit || needle.HasOldLoop(0)) {
                continue;
            }
            EXPECT_EQ(std::popcount(needle.Yarns), 1);
            if (order.empty() || order.back() != needle.Yarns) {
                order.push_back(needle.Yarns);
            }
        }
        std::sort(order.begin(), order.end());
        EXPECT_EQ(order, (std::vector<std::uint32_t>{1u << 2, 1u << 3, 1u << 4}));
    }
}

// Every sample's replay hashes as the replay that was checked did: a change
// to the knitting rules' code must not change what they do.
TEST(KnitReplaySamples, EverySampleReplaysAsChecked) {
    struct Case {
        const char* sample;
        int weaveMode;
        std::uint64_t hash;
    };
    for (const Case& c :
         {Case{"jersey-cable", 0, 0x0D24759C08F83882}, Case{"intarsia", 3, 0x002A07E001A5D382},
          Case{"fully-fashioned", 0, 0xF9E9CB3836A0E8B2},
          Case{"jacquard", 0, 0x438C59FA189FD44C}}) {
        SCOPED_TRACE(c.sample);
        const KnitReplaySamplesCompiledSample sample(QLatin1String(c.sample), c.weaveMode);
        velmar::KnitReplay replay({.systems = 3, .machineNeedle = 1000});
        velmartest::ReplayHash hash;
        hash.Add(replay, replay.LoadKnitData({sample.cnt.pages, &sample.pat, sample.ytx}, {}));
        EXPECT_EQ(hash.Value(), c.hash) << std::hex << hash.Value();
    }
}

}  // namespace
