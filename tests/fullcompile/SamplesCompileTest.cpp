// The jacquard, intarsia and fully-fashioned samples imported through the
// flat-machine plug-in, saved as the editor saves them, compiled by the
// compile library straight into an HCD file, and read back page by page.

#include "compiler/cnt/CntDataPage.h"
#include "compiler/core/PackedPlan.h"
#include "compiler/exports/CompileExports.h"
#include "compiler/exports/CompileImpl.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "tests/expand/SavedPattern.h"
#include "tests/fullcompile/JacquardYarns.h"

#include <gtest/gtest.h>

#include <QDir>

#include <bit>
#include <functional>

namespace {

constexpr int kNeedles = 24;
constexpr int kSampleRows = 24;

class SampleCompile : public velmartest::MachineDatabaseCopy {
protected:
    // Imports sample `name`; `change` then edits the pattern before it is
    // saved.
    void Compile(const QString& name,
                 const std::function<void(expandtest::TestMachine&)>& change = {}) {
        velmartest::UseShapedCanvases(kNeedles, kSampleRows);
        m_machine = std::make_unique<expandtest::TestMachine>(u"Morvalt"_qs, u"MV-52 3S"_qs);
        ASSERT_TRUE(m_machine->Shaping());
        const QDir sample(QStringLiteral(VEK_SAMPLES_FOLDER) + u'/' + name);
        for (const QString& file : sample.entryList(QDir::Files)) {
            vektest::writeFile(m_folder + file, vektest::readFile(sample.filePath(file)));
        }
        std::list<stitchbed::BitmapInfoTag> bitmaps;
        ASSERT_TRUE(m_machine->ImportFile(m_folder + u"SWATCH.BMP"_qs, bitmaps));
        for (const stitchbed::BitmapInfoTag& bitmap : bitmaps) {
            QImage& canvas = m_machine->Bitmap(bitmap.strViewType);
            ASSERT_EQ(canvas.size(), bitmap.pBitmap->size()) << bitmap.strViewType.toStdString();
            canvas = *bitmap.pBitmap;
        }
        if (change) {
            change(*m_machine);
        }
        const QString path = m_folder + u"SWATCH.vek"_qs;
        ASSERT_TRUE(expandtest::SavePattern(path, *m_machine));
        vektest::presenter().clear();
        ASSERT_EQ(CP_3(reinterpret_cast<const char16_t*>(path.utf16())), 1) << Boxes();
        ASSERT_EQ(compile::CCompileImpl::CF_5(m_folder + u"SWATCH.HCD"_qs, m_parts, 1, nullptr), 1);
        const std::span<const std::uint8_t> cnt = m_parts.parts[compile::CntSlot].bytes();
        for (std::size_t at = compile::CntPageBytes; at + compile::CntPageBytes <= cnt.size();
             at += compile::CntPageBytes) {
            m_pages.emplace_back(cnt.subspan(at).first<compile::CntPageBytes>());
        }
    }

    std::string Line(std::uint16_t index) const {
        const compile::tagDataBufferInfo& pat = m_parts.parts[compile::PatSlot];
        const std::span<const std::uint8_t> line =
            pat.bytes().subspan(std::size_t{index} * pat.width, pat.width);
        std::string text;
        for (std::size_t needle = 0; needle < kNeedles; ++needle) {
            const std::uint8_t code = compile::GetNeedleCode(line, needle);
            text += code == 0 ? '.' : "0123456789abcdef"[code];
        }
        return text;
    }

    static std::string Boxes() { return vektest::boxTextList().join(u"\n---\n"_qs).toStdString(); }

    // The systems of page `page` that knit, with their yarn and PAT line.
    struct Pass {
        int system;
        std::uint32_t yarnMask;
        std::string line;
        std::uint16_t select;
    };
    std::vector<Pass> Passes(std::size_t page) const {
        std::vector<Pass> passes;
        for (int system = 1; system <= 3; ++system) {
            const compile::tagCntDataPage& cnt = m_pages[page];
            if (const std::uint16_t line = cnt.GetPatLine(system, true); line != 0) {
                passes.push_back({system, cnt.GetYarnMask(system), Line(line),
                                  cnt.GetSelectWord(system, true, 1)});
            }
        }
        return passes;
    }

    // The intarsia colour of a cell, by pattern row from the bottom.
    std::uint8_t IntarsiaColour(int row, int needle) {
        const QImage& intarsia = m_machine->Bitmap(u"VIEW_TYPE_INTARSIA"_qs);
        return static_cast<std::uint8_t>(intarsia.pixelIndex(needle, intarsia.height() - 1 - row));
    }

    static std::uint32_t CarrierBit(int carrier) { return 1U << (carrier - 1); }

    std::vector<compile::tagIntarsiaTick> Records(std::size_t page) const {
        std::vector<compile::tagIntarsiaTick> records;
        for (const compile::TickTable table :
             {compile::TickTable::First, compile::TickTable::Second}) {
            for (std::size_t index = 0; index < compile::tagCntDataPage::TickCount(table);
                 ++index) {
                const compile::tagIntarsiaTick tick = m_pages[page].GetTick(table, index);
                if (tick.IsUnused() || tick.IsEndMark()) {
                    break;
                }
                records.push_back(tick);
            }
        }
        return records;
    }

    std::unique_ptr<expandtest::TestMachine> m_machine;
    const QString m_folder = vektest::scratchFolder();
    compile::tagHcdBufferInfo m_parts;
    std::vector<compile::tagCntDataPage> m_pages;
};

// Three areas knitted by carriers 3, 4 and 5, all starting on the left:
// every row is one page on which each carrier knits its own area on a
// system of its own, and nothing else but the plain knitting (code 15)
// that brings a carrier to where it starts.
TEST_F(SampleCompile, EachIntarsiaRowIsOnePageOfItsThreeAreas) {
    Compile(u"intarsia"_qs);
    // The program ends on an odd page, as the carriage began.
    ASSERT_EQ(m_pages.size(), static_cast<std::size_t>(kSampleRows) + 1);
    EXPECT_TRUE(Passes(kSampleRows).empty());
    for (int row = 0; row < kSampleRows; ++row) {
        SCOPED_TRACE(row);
        const std::vector<Pass> passes = Passes(static_cast<std::size_t>(row));
        ASSERT_EQ(passes.size(), 3U);
        for (const Pass& pass : passes) {
            SCOPED_TRACE(pass.system);
            const int carrier = pass.system + 2;
            EXPECT_EQ(pass.yarnMask, CarrierBit(carrier));
            std::uint16_t codes = 0;
            for (int needle = 0; needle < kNeedles; ++needle) {
                const char code = pass.line[static_cast<std::size_t>(needle)];
                EXPECT_EQ(code == '1', IntarsiaColour(row, needle) == carrier) << needle;
                EXPECT_TRUE(code == '1' || code == '.' || code == 'f') << needle;
                codes |= code == '1' ? 1U << 1 : code == 'f' ? 1U << 15 : 0U;
            }
            EXPECT_EQ(pass.select, codes) << pass.line;
        }
    }
}

// The same areas knitted as two alternating groups (weave mode 2 = 2:
// carriers 3 and 5 travel with one system, 4 with the other; once the
// middle area is narrower than the safe-needle count it waits for a batch
// of its own two pages on) and in one pass (3: every carrier with one
// system). Each carrier enters its area where the carriage meets it.
TEST_F(SampleCompile, TheIntarsiaAreasKnitInGroupsOrInOnePass) {
    const std::uint32_t all = CarrierBit(3) | CarrierBit(4) | CarrierBit(5);
    for (const std::uint8_t weaveMode2 : {std::uint8_t{2}, std::uint8_t{3}}) {
        SCOPED_TRACE(int{weaveMode2});
        m_pages.clear();
        Compile(u"intarsia"_qs, [&](expandtest::TestMachine& machine) {
            for (int row = 0; row < kSampleRows; ++row) {
                machine.FuncLine(row, 14, 2, weaveMode2);
            }
        });
        std::size_t areas = 0;
        for (std::size_t page = 0; page < m_pages.size(); ++page) {
            SCOPED_TRACE(page);
            for (const Pass& pass : Passes(page)) {
                if (weaveMode2 == 3) {
                    EXPECT_EQ(pass.yarnMask, all);
                } else {
                    EXPECT_TRUE(pass.yarnMask == CarrierBit(4) ||
                                (pass.yarnMask & CarrierBit(4)) == 0)
                        << pass.yarnMask;
                }
            }
            // An entry and an exit record for each area.
            const std::vector<compile::tagIntarsiaTick> records = Records(page);
            ASSERT_EQ(records.size() % 2, 0U);
            const bool fromLeft = page % 2 == 0;
            for (std::size_t area = 0; area < records.size() / 2; ++area) {
                const compile::tagIntarsiaTick& entry = records[2 * area];
                const compile::tagIntarsiaTick& exit = records[2 * area + 1];
                EXPECT_EQ(entry.Code & 0xC000, 0xC000);
                EXPECT_EQ(exit.Code & 0xC000, 0x8000);
                EXPECT_EQ(entry.Code & 0xFF, exit.Code & 0xFF);
                EXPECT_EQ(fromLeft, entry.Needle < exit.Needle) << entry.Needle;
            }
            areas += records.size() / 2;
        }
        EXPECT_EQ(areas, 3U * kSampleRows);
        if (weaveMode2 == 2) {
            EXPECT_GT(m_pages.size(), std::size_t{kSampleRows} + 1);
        } else {
            EXPECT_EQ(m_pages.size(), std::size_t{kSampleRows} + 1);
        }
    }
}

// A two-colour bird's-eye (rows 1 to 12, yarn page 1) under a three-colour
// jacquard (yarn page 2): colour n is knitted by carrier n + 2, each row one
// page on which each colour's pass has a system of its own and codes every
// needle of its colour. The yarn pages come from the sample's carrier file
// as the import reads it.
TEST_F(SampleCompile, EachJacquardRowKnitsEveryColourWithItsCarrier) {
    Compile(u"jacquard"_qs);
    // The program ends on an odd page, as the carriage began.
    ASSERT_EQ(m_pages.size(), static_cast<std::size_t>(kSampleRows) + 1);
    EXPECT_TRUE(Passes(kSampleRows).empty());
    for (int row = 0; row < kSampleRows; ++row) {
        SCOPED_TRACE(row);
        const int colours = row < kSampleRows / 2 ? 2 : 3;
        const std::vector<Pass> passes = Passes(static_cast<std::size_t>(row));
        ASSERT_EQ(passes.size(), static_cast<std::size_t>(colours));
        std::uint32_t carriers = 0;
        for (const Pass& pass : passes) {
            SCOPED_TRACE(pass.system);
            carriers |= pass.yarnMask;
            ASSERT_EQ(std::popcount(pass.yarnMask), 1);
            const int colour = std::countr_zero(pass.yarnMask) + 1 - 2;
            for (int needle = 0; needle < kNeedles; ++needle) {
                if (IntarsiaColour(row, needle) == colour) {
                    EXPECT_NE(pass.line[static_cast<std::size_t>(needle)], '.') << needle;
                }
            }
        }
        EXPECT_EQ(carriers, colours == 2 ? 0b1100U : 0b11100U);
    }
}

// The fully-fashioned front: rib and jersey knitted by carrier 3, then
// twelve V-neck rows (rows 13 to 24) whose neck widens by a needle on each
// side every second row. Both carriers start on the left and the halves lie
// closer than the safe-needle count, so each neck row is one page of two
// needle ranges: carrier 3 knits the left half and carrier 4 the right,
// each on a system of its own and only on its own intarsia area.
TEST_F(SampleCompile, EachNeckRowKnitsItsTwoHalvesOnOnePage) {
    Compile(u"fully-fashioned"_qs);
    ASSERT_EQ(m_pages.size(), static_cast<std::size_t>(kSampleRows) + 1);
    constexpr int kFirstNeckRow = 12;
    for (int row = kFirstNeckRow; row < kSampleRows; ++row) {
        SCOPED_TRACE(row);
        const std::vector<Pass> passes = Passes(static_cast<std::size_t>(row));
        ASSERT_EQ(passes.size(), 2U);
        std::uint32_t carriers = 0;
        for (const Pass& pass : passes) {
            SCOPED_TRACE(pass.system);
            ASSERT_EQ(std::popcount(pass.yarnMask), 1);
            carriers |= pass.yarnMask;
            const int carrier = std::countr_zero(pass.yarnMask) + 1;
            for (int needle = 0; needle < kNeedles; ++needle) {
                const char code = pass.line[static_cast<std::size_t>(needle)];
                EXPECT_EQ(code == '1', IntarsiaColour(row, needle) == carrier) << needle;
                EXPECT_TRUE(code == '1' || code == '.' || code == 'f') << needle;
            }
        }
        EXPECT_EQ(carriers, CarrierBit(3) | CarrierBit(4));
    }
}

}  // namespace
