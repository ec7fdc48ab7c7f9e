// A jersey with a cable, a racked transfer and an economy loop, drawn through
// the flat-machine plug-in and saved as the editor saves it, compiled by the
// compile library's plain entry straight into an HCD file, and read back.

#include "compiler/cnt/CntDataPage.h"
#include "compiler/cnt/CntFileHeader.h"
#include "compiler/exports/CompileExports.h"
#include "compiler/exports/CompileImpl.h"
#include "compiler/records/PrmData.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "platform/support/ByteOrder.h"
#include "tests/expand/SavedPattern.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <numeric>

namespace {

constexpr std::uint32_t kWidth = 24;
constexpr int kPatternRows = 16;
constexpr std::uint8_t kKnit = 1;
constexpr std::uint8_t kPurl = 2;
// The cable crosses two needles over two, right over left.
constexpr std::array<std::uint8_t, 4> kCable{18, 18, 29, 29};
// A knit whose loop then moves to the back bed one needle along.
constexpr std::uint8_t kRackedTransfer = 21;
// Rows 2 to 5 are an economy loop knitted three times.
constexpr int kLoopFirst = 2;
constexpr int kLoopLast = 5;
constexpr std::uint8_t kLoopRepeats = 3;

class FullCompile : public velmartest::MachineDatabaseCopy {
protected:
    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        velmartest::UseShapedCanvases(static_cast<int>(kWidth), kPatternRows);
        m_machine = std::make_unique<expandtest::TestMachine>(u"Morvalt"_qs, u"MV-52 3S"_qs);
        ASSERT_TRUE(m_machine->Shaping());
        DrawSwatch();
        ASSERT_TRUE(expandtest::SavePattern(m_path, *m_machine));
        vektest::presenter().clear();
    }

    void DrawSwatch() {
        for (int row = 0; row < kPatternRows; ++row) {
            for (std::uint32_t needle = 0; needle < kWidth; ++needle) {
                const bool purl = needle == 9 || needle == 14;
                Knit(row, needle, purl ? kPurl : kKnit);
            }
            m_machine->FuncLine(row, 15, 1, 1);
        }
        for (std::uint32_t i = 0; i < kCable.size(); ++i) {
            Knit(kLoopLast, 10 + i, kCable[i]);
        }
        Knit(8, 20, kRackedTransfer);
        for (int row = kLoopFirst; row <= kLoopLast; ++row) {
            m_machine->FuncLine(row, 1, 1, kLoopRepeats);
        }
        m_machine->FuncLine(kPatternRows - 1, 20, 1, 1);
    }
    void Knit(int row, std::uint32_t needle, std::uint8_t colour) {
        m_machine->Cell(u"VIEW_TYPE_KNIT"_qs, row, needle, colour);
    }

    QString Boxes() const { return vektest::boxTextList().join(u"\n---\n"_qs); }

    std::unique_ptr<expandtest::TestMachine> m_machine;
    const QString m_folder = vektest::scratchFolder();
    const QString m_path = m_folder + u"SWATCH.vek"_qs;
    const QString m_hcd = m_folder + u"SWATCH.HCD"_qs;
};

TEST_F(FullCompile, ThePatternBecomesAnHcdFileOfWholePages) {
    ASSERT_EQ(CP_3(reinterpret_cast<const char16_t*>(m_path.utf16())), 1) << Boxes().toStdString();
    ASSERT_TRUE(QFileInfo::exists(m_hcd));
    EXPECT_TRUE(vektest::presenter().boxes().back().text.startsWith(u"CNT rows:"_qs))
        << Boxes().toStdString();

    compile::tagHcdBufferInfo parts;
    ASSERT_EQ(compile::CCompileImpl::CF_5(m_hcd, parts, 1, nullptr), 1);

    // The CNT part: its header, then whole pages, an odd number of them,
    // each of which sums to 0 over its 145 dwords.
    const std::span<const std::uint8_t> cnt = parts.parts[compile::CntSlot].bytes();
    ASSERT_EQ(cnt.size() % compile::CntPageBytes, 0u);
    const std::size_t pages = cnt.size() / compile::CntPageBytes - 1;
    EXPECT_EQ(pages % 2, 1u) << pages;
    EXPECT_EQ(QByteArrayView(cnt.first(4)), QByteArrayView("KCWK"));
    for (std::size_t page = 1; page <= pages; ++page) {
        std::uint32_t sum = 0;
        for (std::size_t dword = 0; dword < compile::CntPageDwords; ++dword) {
            sum += platform::loadLe32(cnt, page * compile::CntPageBytes + 4 * dword);
        }
        EXPECT_EQ(sum, 0u) << "page " << page;
    }

    // The PAT part starts with its header line: the needles of a line.
    const std::span<const std::uint8_t> pat = parts.parts[compile::PatSlot].bytes();
    ASSERT_GE(pat.size(), 6u);
    EXPECT_EQ(platform::loadLe16(pat, 0), kWidth);

    // The economy loop is one PRM record, from an odd page to an even one.
    const std::span<const std::uint8_t> prm = parts.parts[compile::PrmSlot].bytes();
    ASSERT_GE(prm.size(), 16u);
    const std::uint16_t start = platform::loadLe16(prm, 0);
    const std::uint16_t end = platform::loadLe16(prm, 2);
    EXPECT_EQ(start % 2, 1);
    EXPECT_EQ(end % 2, 0);
    EXPECT_LT(start, end);
    EXPECT_EQ(platform::loadLe16(prm, 4), kLoopRepeats);
    EXPECT_EQ(platform::loadLe16(prm, 6), 0) << "economy(1)";
    EXPECT_EQ(platform::loadLe16(prm, 8), 0) << "no second record";

    // The file keeps the pattern as it was drawn.
    const compile::tagDataBufferInfo& knit = parts.parts[compile::KnitImageSlot];
    EXPECT_EQ(knit.GetAt(8, 20), kRackedTransfer);
    EXPECT_EQ(knit.GetAt(kLoopLast, 10), kCable[0]);
}

TEST_F(FullCompile, AFailedCompileWritesNoFile) {
    m_machine->FuncLine(3, 16, 1, 2);
    ASSERT_TRUE(expandtest::SavePattern(m_path, *m_machine));
    EXPECT_EQ(CP_3(reinterpret_cast<const char16_t*>(m_path.utf16())), 0);
    EXPECT_FALSE(QFileInfo::exists(m_hcd));
    EXPECT_EQ(Boxes(), u"4 row yarn err."_qs);
}

TEST_F(FullCompile, OnlyAPatternDocumentIsCompiled) {
    const QString hcdPath = m_hcd;
    for (const QString& path : {m_folder + u".VEK"_qs, hcdPath, m_folder + u"MISSING.VEK"_qs}) {
        EXPECT_EQ(CP_3(reinterpret_cast<const char16_t*>(path.utf16())), 0) << path.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(m_hcd));
}

}  // namespace
