// Whole final pieces against their committed canvases: a v neck split in
// bands of 4, a v neck knitted as intarsia, a circle neck opened by the
// c-neck split's "Rubbish Fall", and a body with clips on both sides at one
// row and at different rows. Each golden file holds the knit canvas and the
// function line of the rows drawn, a line a row from the top, two hex digits
// a cell. VEK_WRITE_GOLDEN=1 writes the files anew from the present drawing.
// The necks come from bills that pass the craft-bill dialog's checks and are
// also held to the rules that cut the opening and move the neck's rows.
#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/CraftCxSettings.h"
#include "flatmachine/craft/generator/CraftCxGenerator.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "flatmachine/craft/rows/CraftCxPartRows.h"
#include "flatmachine/craft/rows/CraftCxRow.h"
#include "flatmachine/tests/CraftCxBills.h"
#include "flatmachine/tests/CraftCxStageCanvases.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/VelmarSettings.h"

#include <gtest/gtest.h>

#include <QFile>

#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using velmar::tagCraftCxFields;
using velmartest::BillRow;
using velmartest::GarmentBill;

constexpr int kFinalGoldenColumns = 40;
constexpr int kFinalGoldenRows = 220;

// A bill drawn as the final pattern on small canvases.
class FinalPiece {
public:
    explicit FinalPiece(const GarmentBill& bill)
        : m_fields(bill.Fields()), m_settings(bill.Settings()) {
        bill.FillRows(m_parts);
    }

    // The dialog's checks before OK; nothing when they pass.
    std::optional<velmar::CraftCxCheckFailure> Check(const GarmentBill& bill) {
        return bill.Check(m_parts, kFinalGoldenColumns, kFinalGoldenRows,
                          GetVelmarParameters(VelmarSystem));
    }
    velmar::CraftCxGenerateResult Draw() {
        velmar::CraftCxRun run(m_fields, m_settings, m_parts, stage.Canvases(), {}, true);
        const velmar::CraftCxGenerateResult result = velmar::CraftCxGenerator(run).Generate();
        rows = run.Rows();
        return result;
    }
    // The knit canvas and the function line of the rows drawn, a line a row
    // from the top, two hex digits a cell.
    std::string Text() const {
        std::string text;
        for (const QImage* canvas : {&stage.knit, &stage.funcLine}) {
            for (int line = kFinalGoldenRows - rows; line < kFinalGoldenRows; ++line) {
                for (int column = 0; column < canvas->width(); ++column) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    const int code = canvas->pixelIndex(column, line);
                    text += kHex[code / 16];
                    text += kHex[code % 16];
                }
                text += '\n';
            }
            text += '\n';
        }
        return text;
    }

    // The narrowing code of a neck's edge on the front bed.
    int NarrowingCode(bool left, int step) {
        velmar::CraftCxRun run(m_fields, m_settings, m_parts, stage.Canvases(), {}, true);
        return run.Colors().GetNarrowingColor(0, 0, false, left, step);
    }
    int Setting(int key) const { return m_settings[key]; }
    int Carrier(int row) const { return stage.Value(row, stage.kCarrierColumn); }
    int Section(int row) const { return stage.Value(row, stage.kSectionColumn); }
    int Turn(int row) const { return stage.Value(row, stage.kTurnColumn); }
    int Intarsia(int row, int column) const {
        return stage.intarsia.pixelIndex(column, kFinalGoldenRows - 1 - row);
    }

    velmartest::CraftCxStageCanvases stage{kFinalGoldenColumns, kFinalGoldenRows};
    int rows = 0;

private:
    tagCraftCxFields m_fields;
    velmar::tagCraftCxSettings m_settings;
    velmar::CraftCxPartRows m_parts;
};

// Every neck bill: 30 start needles from column 1, the neck's centre column
// 16, and the 16 neck rows on the body's top rows 32 to 47.
constexpr int kOrigin = 1;
constexpr int kCentre = 16;
constexpr int kPieceEnd = kOrigin + 30;
constexpr int kNeckStart = 32;
constexpr int kPieceNeckRows = 16;

struct NeckBlock {
    int lines;
    int needle;
};

// The rows of a cut neck as the neck stage draws them in place, before the
// final pattern moves them: on neck row j (0 the lowest) a half holds 0 over
// the opening, the narrowing code of its block's step on the needles that
// the block's top line opens, and knit elsewhere on the piece.
class CutNeck {
public:
    CutNeck(FinalPiece& piece, int middle, std::vector<NeckBlock> blocks)
        : m_left((middle + 1) / 2),
          m_right(middle - (middle + 1) / 2),
          m_blocks(std::move(blocks)) {
        for (const NeckBlock& block : m_blocks) {
            m_codes.emplace_back(piece.NarrowingCode(true, block.needle),
                                 piece.NarrowingCode(false, block.needle));
        }
    }

    int Expected(int j, int column) const {
        const bool left = column < kCentre;
        int opening = left ? m_left : m_right;
        int first = 0;
        for (std::size_t b = 0; b < m_blocks.size(); ++b) {
            const NeckBlock& block = m_blocks[b];
            if (j >= first + block.lines) {
                opening += block.needle;
                first += block.lines;
                continue;
            }
            // Needles from the centre outwards, the centre column being 0
            // on the right and -1 on the left.
            const int out = left ? kCentre - 1 - column : column - kCentre;
            if (out < opening) {
                return 0;
            }
            if (j == first + block.lines - 1 && out < opening + block.needle) {
                return left ? m_codes[b].first : m_codes[b].second;
            }
            return 1;
        }
        return -1;
    }
    // The half `left` of canvas row `row` is neck row j.
    bool Holds(const FinalPiece& piece, int row, bool left, int j) const {
        for (int column = left ? kOrigin : kCentre; column < (left ? kCentre : kPieceEnd);
             ++column) {
            if (piece.stage.Cell(row, column) != Expected(j, column)) {
                return false;
            }
        }
        return true;
    }
    // The neck row the half holds on each canvas row from `from` up to
    // `to`: -1 for an empty half, -2 for a half that is no neck row.
    std::vector<int> NeckRowsOf(const FinalPiece& piece, bool left, int from, int to) const {
        std::vector<int> found;
        for (int row = from; row < to; ++row) {
            int j = IsEmpty(piece, row, left) ? -1 : -2;
            for (int k = 0; k < kPieceNeckRows && j == -2; ++k) {
                j = Holds(piece, row, left, k) ? k : -2;
            }
            found.push_back(j);
        }
        return found;
    }
    static bool IsEmpty(const FinalPiece& piece, int row, bool left) {
        for (int column = left ? kOrigin : kCentre; column < (left ? kCentre : kPieceEnd);
             ++column) {
            if (piece.stage.Cell(row, column) != 0) {
                return false;
            }
        }
        return true;
    }

private:
    int m_left;
    int m_right;
    std::vector<NeckBlock> m_blocks;
    std::vector<std::pair<int, int>> m_codes;
};

// The v neck of the bills: a needle a side every 2 rows.
CutNeck VNeckRows(FinalPiece& piece) {
    return CutNeck(piece, 0, std::vector<NeckBlock>(8, {2, 1}));
}

class CraftCxFinalGoldenTest : public velmartest::ShapedMachine {
protected:
    void SetUp() override {
        ShapedMachine::SetUp();
        SetVelmarParameters(VelmarSystem, 0);
    }

    // Draws a bill that passes the dialog's checks.
    static void DrawChecked(FinalPiece& piece, const GarmentBill& bill) {
        const auto failure = piece.Check(bill);
        ASSERT_FALSE(failure) << failure->message.toStdString();
        ASSERT_EQ(piece.Draw(), velmar::CraftCxGenerateResult::Drawn);
    }

    // Compares the piece with the golden file `name`.
    static void ExpectGolden(const FinalPiece& piece, const char* name) {
        const std::string text = piece.Text();
        const QString path =
            QStringLiteral(VEK_CRAFT_GOLDEN_FOLDER "/%1.txt").arg(QLatin1String(name));
        QFile file(path);
        if (qEnvironmentVariableIntValue("VEK_WRITE_GOLDEN") != 0) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text.data(), static_cast<qint64>(text.size()));
            return;
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray golden = file.readAll();
        EXPECT_EQ(text, golden.toStdString()) << name;
    }
};

TEST_F(CraftCxFinalGoldenTest, AVNeckSplitInBandsOf4) {
    const GarmentBill bill = velmartest::VNeckSplitBill();
    FinalPiece piece(bill);
    ASSERT_NO_FATAL_FAILURE(DrawChecked(piece, bill));
    ExpectGolden(piece, "vneck-split4");

    // The first neck row of a v neck (1 revolution) stays on the body; the
    // 14 rows above it, up to the cotton block, are the region cut into
    // bands of 4 from the top with the remainder of 2 above them. Each
    // band's right part is lifted above its left part: from the top, right
    // and left remainder, then right and left band 0, 1 and 2.
    constexpr int kBase = kNeckStart + 2;
    constexpr int kRegion = kPieceNeckRows - 2;
    constexpr int kBand = 4;
    constexpr int kRemainder = kRegion % kBand;
    std::vector<int> left(kRegion * 2, -1);
    std::vector<int> right(kRegion * 2, -1);
    for (int d = 0; d < kRegion; ++d) {  // d rows below the region's top
        const int band = (d - kRemainder) / kBand;
        const int leftLift =
            d < kRemainder ? kRegion - kRemainder : kRegion - kRemainder - kBand * (band + 1);
        const int rightLift = d < kRemainder ? kRegion : kRegion - kRemainder - kBand * band;
        const int row = kRegion - 1 - d;  // above the base
        left[static_cast<std::size_t>(row + leftLift)] = 2 + row;
        right[static_cast<std::size_t>(row + rightLift)] = 2 + row;
    }
    const CutNeck neck = VNeckRows(piece);
    EXPECT_EQ(neck.NeckRowsOf(piece, true, kNeckStart, kBase), (std::vector<int>{0, 1}));
    EXPECT_EQ(neck.NeckRowsOf(piece, false, kNeckStart, kBase), (std::vector<int>{0, 1}));
    EXPECT_EQ(neck.NeckRowsOf(piece, true, kBase, kBase + 2 * kRegion), left);
    EXPECT_EQ(neck.NeckRowsOf(piece, false, kBase, kBase + 2 * kRegion), right);
    for (int row = kBase; row < kBase + 2 * kRegion; ++row) {
        const bool rightBand = right[static_cast<std::size_t>(row - kBase)] >= 0;
        EXPECT_EQ(piece.Carrier(row), piece.Setting(rightBand ? CraftCxYarn3 : CraftCxYarn5))
            << row;
    }
}

TEST_F(CraftCxFinalGoldenTest, AVNeckKnittedAsIntarsia) {
    const GarmentBill bill = velmartest::VNeckIntarsiaBill();
    FinalPiece piece(bill);
    ASSERT_NO_FATAL_FAILURE(DrawChecked(piece, bill));
    ExpectGolden(piece, "vneck-intarsia");

    // The first neck row (1 revolution) stays on the body. Above it both
    // parts stay side by side, each knitting its neck rows in order, the
    // right part's first two rows below the left part's with the right
    // carrier.
    const CutNeck neck = VNeckRows(piece);
    constexpr int kBase = kNeckStart + 2;
    EXPECT_EQ(neck.NeckRowsOf(piece, true, kNeckStart, kBase), (std::vector<int>{0, 1}));
    EXPECT_EQ(neck.NeckRowsOf(piece, false, kNeckStart, kBase), (std::vector<int>{0, 1}));
    std::vector<int> leftRows;
    std::vector<int> rightRows;
    for (const bool left : {true, false}) {
        std::vector<int>& found = left ? leftRows : rightRows;
        for (const int j : neck.NeckRowsOf(piece, left, kBase, kBase + kPieceNeckRows)) {
            if (j != -1) {
                found.push_back(j);
            }
        }
    }
    std::vector<int> order(kPieceNeckRows - 2);
    std::iota(order.begin(), order.end(), 2);
    EXPECT_EQ(leftRows, order);
    EXPECT_EQ(rightRows, order);
    EXPECT_TRUE(CutNeck::IsEmpty(piece, kBase, true) && CutNeck::IsEmpty(piece, kBase + 1, true));
    EXPECT_EQ(piece.Carrier(kBase), piece.Setting(CraftCxYarn3));
    EXPECT_EQ(piece.Carrier(kBase + 1), piece.Setting(CraftCxYarn3));
    // Where both parts knit on one row they are intarsia areas of their own
    // carriers, and the row names no carrier of its own.
    int areaRows = 0;
    for (int row = kBase; row < kBase + kPieceNeckRows; ++row) {
        if (CutNeck::IsEmpty(piece, row, true) || CutNeck::IsEmpty(piece, row, false)) {
            continue;
        }
        ++areaRows;
        EXPECT_EQ(piece.Carrier(row), 0) << row;
        for (int column = kOrigin; column < kPieceEnd; ++column) {
            const int yarn = piece.stage.Cell(row, column) == 0 ? 0
                             : column < kCentre                 ? piece.Setting(CraftCxYarn5)
                                                                : piece.Setting(CraftCxYarn3);
            EXPECT_EQ(piece.Intarsia(row, column), yarn) << row << "," << column;
        }
    }
    EXPECT_EQ(areaRows, kPieceNeckRows - 4);

    // Under the waste row at the top, the two rows that start the right
    // part alone: ribbing 8 under its top needles (7 shoulder needles up to
    // the half's 15), a 1x1 of 8 and 16 from the left margin to there, the
    // lower row with 8 on even columns and carrier Yarn3, the upper one the
    // other way round with Yarn7.
    const int lower = piece.rows - 3;
    for (const int row : {lower, lower + 1}) {
        SCOPED_TRACE(row);
        const bool upper = row != lower;
        for (int column = 0; column < kFinalGoldenColumns; ++column) {
            const int expected = column < kOrigin || column >= kPieceEnd ? 0
                                 : column >= kCentre + 15 - 7            ? 8
                                 : (column % 2 == 0) != upper            ? 8
                                                                         : 16;
            EXPECT_EQ(piece.stage.Cell(row, column), expected) << column;
        }
        EXPECT_EQ(piece.Section(row), piece.Setting(CraftCxSectionSplitYarn));
        EXPECT_EQ(piece.Turn(row), piece.Setting(CraftCxSectionTurnNeedle));
        EXPECT_EQ(piece.Carrier(row), piece.Setting(upper ? CraftCxYarn7 : CraftCxYarn3));
    }
}

TEST_F(CraftCxFinalGoldenTest, ACircleNeckOpenedByItsRubbishFall) {
    const GarmentBill bill = velmartest::CircleNeckBill(2);
    FinalPiece piece(bill);
    ASSERT_NO_FATAL_FAILURE(DrawChecked(piece, bill));
    ExpectGolden(piece, "cneck-mode2");

    // The neck base is the first neck row, 32; the row under it starts at
    // the piece's first column (Q = 1) and the right shoulder is no wider
    // than its neck (F = 0): 14 rows open. The two rows from the base go up
    // by 12, under the two fall rows, and the rest of the piece by 14.
    constexpr int kBase = kNeckStart;
    constexpr int kBandTop = kBase + 11;
    constexpr int kFall = kBase + 14;
    constexpr int kFirst = kCentre - 3;  // the neck's 6 columns
    constexpr int kEnd = kFirst + 6;
    const CutNeck neck(piece, 6, {{4, 3}, {12, 3}});
    const auto holds = [&](int row, int j) {
        return neck.Holds(piece, row, true, j) && neck.Holds(piece, row, false, j);
    };
    EXPECT_TRUE(holds(kFall - 2, 0) && holds(kFall - 1, 1));
    for (int j = 2; j < kPieceNeckRows; ++j) {
        EXPECT_TRUE(holds(kFall + j, j)) << j;
    }
    for (const int row : {kFall, kFall + 1}) {
        for (int column = 0; column < kFinalGoldenColumns; ++column) {
            const int code = column >= kOrigin && column < kFirst ? 17
                             : column >= kFirst && column < kEnd  ? 15
                                                                  : 0;
            EXPECT_EQ(piece.stage.Cell(row, column), code) << row << "," << column;
        }
        EXPECT_EQ(piece.Section(row), piece.Setting(CraftCxSectionFall));
        EXPECT_EQ(piece.Turn(row), piece.Setting(CraftCxSectionTurnNeedle));
        EXPECT_EQ(piece.Carrier(row), 0);
    }
    // The 12-row band over the neck, in pairs from the top: the third and
    // fourth pairs 1x1, the upper row of each from the neck's second
    // column; tucks of the other bed every 4th column left of the neck on
    // its lowest row, and a column further on its top row.
    for (int row = kBase; row <= kBandTop; ++row) {
        const int pair = (kBandTop - row) / 2;
        const bool upper = (kBandTop - row) % 2 == 0;
        for (int column = 0; column < kFinalGoldenColumns; ++column) {
            int code = 0;
            if (column >= kFirst && column < kEnd) {
                const bool open = (pair == 2 || pair == 3) && ((column - kFirst) % 2 == 0) == upper;
                code = open ? 0 : 8;
            }
            const int tuck = row == kBase ? column : row == kBandTop ? column - 1 : -1;
            if (tuck == 10 || tuck == 2) {
                code = 4;  // 5 on the back bed
            } else if (tuck == 6) {
                code = 9;  // 8 on the back bed
            }
            EXPECT_EQ(piece.stage.Cell(row, column), code) << row << "," << column;
        }
        EXPECT_EQ(piece.Section(row), piece.Setting(CraftCxSectionCNeck));
        EXPECT_EQ(piece.Turn(row), piece.Setting(CraftCxSectionTurnNeedle));
        EXPECT_EQ(piece.Carrier(row), piece.Setting(CraftCxYarn1));
    }
}

TEST_F(CraftCxFinalGoldenTest, ClipsOnBothSidesAtOneRowAndApart) {
    GarmentBill bill = velmartest::NeckBill(tagCraftCxFields::Sleeve);
    bill.Fields().Ribbings = tagCraftCxFields().Ribbings;
    bill.Fields().Rubbishs = tagCraftCxFields().Rubbishs;
    bill.settings.insert(bill.settings.end(),
                         {{CraftCxConvensionMode, 0}, {CraftCxConvensionNeedle, 4}});
    bill.craft.Rows(velmar::PartLeftBody) = {BillRow(10), BillRow(1, -6, 1, velmar::OtherClip),
                                             BillRow(6)};
    FinalPiece same(bill);
    ASSERT_EQ(same.Draw(), velmar::CraftCxGenerateResult::Drawn);
    ExpectGolden(same, "clips-same");
    bill.Fields().SymmetryBody = 0;
    bill.craft.Rows(velmar::PartRightBody) = {BillRow(7), BillRow(1, -5, 1, velmar::OtherClip),
                                              BillRow(9)};
    FinalPiece apart(bill);
    ASSERT_EQ(apart.Draw(), velmar::CraftCxGenerateResult::Drawn);
    ExpectGolden(apart, "clips-apart");
}

}  // namespace
