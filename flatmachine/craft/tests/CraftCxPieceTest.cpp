// Whole pieces as the craft bill's Preview draws them, kept cell by cell:
// the bottom, the body, the neck, the tops and the waste, one text line a
// canvas row, top row first. Codes: 1 plain knit, 8/9 ribbing, 'a' (10)
// full needle, 'h' (17) fall, 'u' (30) the transition, 4 tuck, 'k' and 'r'
// the left and right neck narrowings by one needle.
#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/CraftCxPattern.h"
#include "flatmachine/craft/CraftCxSettings.h"
#include "flatmachine/craft/rows/CraftCxPartRows.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/VelmarSettings.h"
#include "tests/support/TextCanvas.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

using namespace velmar;
using vektest::TextRows;

constexpr int kPieceColumns = 16;
constexpr int kPieceRows = 52;

// A whole-width piece above its body: the waste, the top ribbing and its
// full needle row.
const TextRows kWholeTop{
    "0919191919191000",  //
    "0898989898989000",  //
    "0919191919191000",  //
    "0898989898989000",  //
    "0hhhhhhhhhhhh000",  //
    "0888888888888000",  //
    "0aaaaaaaaaaaa000",  //
    "0888888888888000",  //
    "0888888888888000",  //
    "0888888888888000",  //
    "0888888888888000",  //
};
// A whole-width piece below its body: the transition, the bottom ribbing,
// its start rows and the waste.
const TextRows kWholeBottom{
    "0uuuuuuuuuuuu000",  //
    "0999999999999000",  //
    "0888888888888000",  //
    "0999999999999000",  //
    "0888888888888000",  //
    "0aaaaaaaaaaaa000",  //
    "0hhhhhhhhhhhh000",  //
    "0hhhhhhhhhhhh000",  //
    "0888888888888000",  //
    "0999999999999000",  //
    "0999999999999000",  //
    "0aaaaaaaaaaaa000",  //
    "0898989898989000",  //
    "0919191919191000",  //
    "0898989898989000",  //
    "0919191919191000",  //
    "0898989898989000",  //
    "0919191919191000",  //
};
// A 12-needle body row of plain knit.
constexpr const char* kPlainRow = "0111111111111000";

// The pictures one above the other, top row first.
TextRows stacked(std::initializer_list<TextRows> parts) {
    TextRows rows;
    for (const TextRows& part : parts) {
        rows.insert(rows.end(), part.begin(), part.end());
    }
    return rows;
}

class CraftCxPieceTest : public velmartest::ShapedMachine {
protected:
    CraftCxPieceTest() : ShapedMachine({kPieceColumns, kPieceRows}) {}

    void SetUp() override {
        ShapedMachine::SetUp();
        SetVelmarParameters(VelmarSystem, 0);
        m_fields.StartNeedles = 12;
        m_fields.RibbingKind = 0;
        m_fields.Ribbings = 1;
        m_fields.Rubbishs = 1;
        m_fields.PullBoard = 0;
        m_settings[CraftCxCottons] = 4;
        m_settings[CraftCxYarn8] = 8;
        // Narrowing codes 'k' (20) up on the left, 'r' (27) up on the right.
        m_settings[CraftCxNarrowingColorEnabled] = 1;
        for (int step = 0; step < 7; ++step) {
            m_settings[CraftCxForeLeftNeck1 + step] = 20 + step;
            m_settings[CraftCxForeRightNeck1 + step] = 27 + step;
        }
        for (const CraftCxPart part : {PartLeftBody, PartRightBody, PartLeftNeck, PartRightNeck}) {
            m_parts.Rows(part).ResetRows(0);
        }
    }

    void Row(CraftCxPart part, double revolutions, int needle) {
        tagCraftCx10DataRow row;
        row.revolutions = revolutions;
        row.Needle = needle;
        row.Times = 1;
        m_parts.Rows(part).SetRowData(row, -1);
    }

    // A body of six revolutions under a neck narrowed twice by one needle.
    void BodyAndNeck() {
        Row(PartLeftBody, 6, 0);
        Row(PartLeftNeck, 1, 1);
        Row(PartLeftNeck, 1, 1);
    }

    // The Preview's knit canvas: `piece` from its top row down to the
    // canvas's bottom, nothing above it.
    void ExpectPiece(const TextRows& piece) {
        m_pattern = std::make_unique<CraftCxPattern>(*m_machine);
        ASSERT_EQ(m_pattern->Generate(
                      {.fields = m_fields, .settings = m_settings, .parts = m_parts, .machine = {}},
                      false),
                  CraftCxGenerateResult::Drawn);
        TextRows expected(kPieceRows - piece.size(), std::string(kPieceColumns, '0'));
        expected.insert(expected.end(), piece.begin(), piece.end());
        EXPECT_EQ(vektest::textOfCanvas(*m_pattern->Bitmap(CraftCxPattern::Knit)), expected);
    }

    tagCraftCxFields m_fields;
    tagCraftCxSettings m_settings = LoadCraftCxSettings();
    CraftCxPartRows m_parts;
    std::unique_ptr<CraftCxPattern> m_pattern;
};

TEST_F(CraftCxPieceTest, APlainBody) {
    m_fields.NeckKind = tagCraftCxFields::Sleeve;
    Row(PartLeftBody, 4, 0);
    ExpectPiece(stacked({kWholeTop, TextRows(8, kPlainRow), kWholeBottom}));
}

TEST_F(CraftCxPieceTest, ADummyTuckNeck) {
    m_fields.NeckKind = tagCraftCxFields::DummyTuck;
    m_fields.MiddleNeedles = 2;
    BodyAndNeck();
    ExpectPiece(stacked({kWholeTop,
                         {
                             "0111411114111000",  //
                             "0111111111111000",  //
                             "0111141141111000",  //
                             "0111111111111000",  //
                             "0111114111111000",  //
                         },
                         TextRows(7, kPlainRow),
                         kWholeBottom}));
}

TEST_F(CraftCxPieceTest, AVNeck) {
    m_fields.NeckKind = tagCraftCxFields::VNeck;
    m_fields.MiddleNeedles = 2;
    m_fields.LeftNeedles = 3;  // the shoulders above the neck
    m_fields.RightNeedles = 3;
    BodyAndNeck();
    ExpectPiece(stacked({{
                             "0919191919191000",  //
                             "0898989898989000",  //
                             "0919191919191000",  //
                             "0898989898989000",  //
                             "0hhh000000hhh000",  //
                             "0888000000888000",  //
                             "0aaa000000aaa000",  //
                             "0888000000888000",  //
                             "0888000000888000",  //
                             "0888000000888000",  //
                             "0888000000888000",  //
                             "0111k0000r111000",  //
                             "0111100001111000",  //
                             "01111k00r1111000",  //
                             "0111110011111000",  //
                             "011111kr11111000",  //
                         },
                         TextRows(7, kPlainRow),
                         kWholeBottom,
                         {
                             "0898989898989000",  //
                             "0919191919191000",  //
                         }}));
}

TEST_F(CraftCxPieceTest, ALeftSidePiece) {
    m_fields.NeckKind = tagCraftCxFields::VNeck;
    m_fields.Side = tagCraftCxFields::LeftSide;
    m_fields.MiddleNeedles = 2;
    m_fields.LeftNeedles = 3;
    BodyAndNeck();
    ExpectPiece({
        "0919191000000000",  //
        "0898989000000000",  //
        "0919191000000000",  //
        "0898989000000000",  //
        "0hhh000000000000",  //
        "0888000000000000",  //
        "0aaa000000000000",  //
        "0888000000000000",  //
        "0888000000000000",  //
        "0888000000000000",  //
        "0888000000000000",  //
        "0111k00000000000",  //
        "0111100000000000",  //
        "01111k0000000000",  //
        "0111110000000000",  //
        "011111k000000000",  //
        "0111111000000000",  //
        "0111111000000000",  //
        "0111111000000000",  //
        "0111111000000000",  //
        "0111111000000000",  //
        "0111111000000000",  //
        "0111111000000000",  //
        "0uuuuuu000000000",  //
        "0999999000000000",  //
        "0888888000000000",  //
        "0999999000000000",  //
        "0888888000000000",  //
        "0aaaaaa000000000",  //
        "0hhhhhh000000000",  //
        "0hhhhhh000000000",  //
        "0888888000000000",  //
        "0999999000000000",  //
        "0999999000000000",  //
        "0aaaaaa000000000",  //
        "0898989000000000",  //
        "0919191000000000",  //
        "0898989000000000",  //
        "0919191000000000",  //
        "0898989000000000",  //
        "0919191000000000",  //
    });
}

}  // namespace
