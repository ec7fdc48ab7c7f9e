// The samples compiled in every weave mode the row handlers tell apart, the
// parts of each HCD file compared byte for byte, by their digest, with those
// the compile wrote when the table was made. A change to the engine that
// moves code about must leave every machine byte where it was.

#include "compiler/exports/CompileExports.h"
#include "compiler/exports/CompileImpl.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "tests/expand/SavedPattern.h"
#include "tests/fullcompile/JacquardYarns.h"
#include "tests/fullcompile/PartsDigest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <string>
#include <vector>

namespace weavemodebytes {

// Sets one function-line item on every row of the pattern.
struct Item {
    std::uint32_t typeId;
    std::uint32_t group;
    std::uint8_t value;
};

struct WeaveCase {
    const char* name;
    const char* sample;
    std::vector<Item> items;
    // The SHA-256 of the HCD file's parts, in hex.
    const char* digest;
};

// Each row handler once: plain rows (knitted by carrier 3), n-colour rows,
// intarsia alone, in groups and in one pass, V-neck rows by halves, by pairs
// and on a fixed system, and the marker and intarsia steps of structure
// rows. The economy loop of the fully-fashioned sample comes with them.
const std::vector<WeaveCase>& Cases() {
    static const std::vector<WeaveCase> cases{
        {"plain",
         "jersey-cable",
         {{15, 1, 3}},
         "c0685e35bac671cf7c4660f5fb64895505e0aed0a5af661947dcbd3593e5913c"},
        {"colours",
         "jacquard",
         {},
         "61e36b42cd197a2aaf9c4190e13beeb71d291e6a3db7719856e644eada085fe7"},
        {"intarsia",
         "intarsia",
         {},
         "ba701e7a597a6a4154dd0f28c7ffabe720d97eb37350f9c577c93a18155432f6"},
        {"intarsiaGroups",
         "intarsia",
         {{14, 2, 2}},
         "5ade4ddcadd2bf9adbd2d2036980174ac89ef0066d3d8cd4b09527016659727e"},
        {"intarsiaOnePass",
         "intarsia",
         {{14, 2, 3}},
         "7151a9b543b18c68c6d9963f5831235180cf7b924822b7f910c402c7f340ac22"},
        {"vNeck",
         "fully-fashioned",
         {},
         "baba8e6321362c221bd2d7f223b9ad4394f96b4b62a9b2fb961420c1c9d742bd"},
        {"vNeckPairs",
         "fully-fashioned",
         {{14, 2, 2}, {14, 3, 3}, {14, 4, 4}},
         "d0b92cd8b842e7b64c41df693d4cc8ffc1ac9e9b8044cf75d17168c5d98008f3"},
        {"vNeckFixedSystem",
         "fully-fashioned",
         {{15, 7, 1}},
         "19ae7f0abbfb258b807fda24d5872e024ae2fdfa34920651b8993441c949c266"},
        {"structureMarkerStitch",
         "jersey-cable",
         {{15, 1, 3}, {14, 1, 101}, {14, 2, 131}},
         "d2303ab1ea74dfc7a2a527ecd77e7dd73eb7e08fe5aebdeac714616c0b279b0e"},
        {"structureMarkerRow",
         "jersey-cable",
         {{15, 1, 3}, {14, 1, 101}, {14, 2, 132}},
         "4d5a59294ded8a3bb35119b256bc5df9d3a170e28a11b11158c078a8ed79f0e7"},
        {"structureIntarsiaPlan",
         "intarsia",
         {{14, 1, 101}, {14, 2, 133}},
         "6fb38e5330f89d4c43ea14f7b504fa7f4b3ee31a25eab5193713b5d06cce3ad7"},
        {"structureIntarsiaRow",
         "intarsia",
         {{14, 1, 101}, {14, 2, 134}},
         "b319e5b458bb5504510b548bbd01b49e70e151592ca9c87e6aaf044c7096c93f"},
    };
    return cases;
}

class WeaveModeBytes : public velmartest::MachineDatabaseCopy,
                       public testing::WithParamInterface<WeaveCase> {
protected:
    // Compiles the sample with the case's items and reads the HCD file's
    // parts back; false when the compile failed (its messages then in
    // `m_boxes`).
    bool Compile(const WeaveCase& weave) {
        const QDir sample(QStringLiteral(VEK_SAMPLES_FOLDER) + u'/' +
                          QString::fromLatin1(weave.sample));
        const QSize size = QImage(sample.filePath(u"SWATCH.BMP"_qs)).size();
        velmartest::UseShapedCanvases(size.width(), size.height());
        expandtest::TestMachine machine(u"Morvalt"_qs, u"MV-52 3S"_qs);
        EXPECT_TRUE(machine.Shaping());
        for (const QString& file : sample.entryList(QDir::Files)) {
            vektest::writeFile(m_folder + file, vektest::readFile(sample.filePath(file)));
        }
        std::list<stitchbed::BitmapInfoTag> bitmaps;
        EXPECT_TRUE(machine.ImportFile(m_folder + u"SWATCH.BMP"_qs, bitmaps));
        for (const stitchbed::BitmapInfoTag& bitmap : bitmaps) {
            machine.Bitmap(bitmap.strViewType) = *bitmap.pBitmap;
        }
        machine.FuncLine(size.height() - 1, 20, 1, 1);
        if (QLatin1StringView(weave.sample) == "jacquard") {
            fullcompiletest::SetJacquardYarns(machine);
        }
        for (const Item& item : weave.items) {
            for (int row = 0; row < size.height(); ++row) {
                machine.FuncLine(row, item.typeId, item.group, item.value);
            }
        }
        const QString path = m_folder + u"SWATCH.vek"_qs;
        EXPECT_TRUE(expandtest::SavePattern(path, machine));
        vektest::presenter().clear();
        if (CP_3(reinterpret_cast<const char16_t*>(path.utf16())) != 1) {
            m_boxes << vektest::boxTextList();
            return false;
        }
        return compile::CCompileImpl::CF_5(m_folder + u"SWATCH.HCD"_qs, m_parts, 1, nullptr) == 1;
    }

    const QString m_folder = vektest::scratchFolder();
    QStringList m_boxes;
    compile::tagHcdBufferInfo m_parts;
};

TEST_P(WeaveModeBytes, TheHcdFileKeepsItsBytes) {
    ASSERT_TRUE(Compile(GetParam())) << m_boxes.join(u"\n---\n"_qs).toStdString();
    EXPECT_EQ(fullcompiletest::PartsDigest(m_parts), GetParam().digest);
}

std::string CaseName(const testing::TestParamInfo<WeaveCase>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Samples, WeaveModeBytes, testing::ValuesIn(Cases()), CaseName);

}  // namespace weavemodebytes
