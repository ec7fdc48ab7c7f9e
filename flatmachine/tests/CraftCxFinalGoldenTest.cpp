// Whole final pieces against their committed canvases: a v neck split in
// bands of 4, a v neck knitted as intarsia, a circle neck opened by the
// c-neck split's "Rubbish Fall", and a body with clips on both sides at one
// row and at different rows. Each golden file holds the knit canvas and the
// function line of the rows drawn, a line a row from the top, two hex digits
// a cell. VEK_WRITE_GOLDEN=1 writes the files anew from the present drawing.
#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/CraftCxSettings.h"
#include "flatmachine/craft/generator/CraftCxGenerator.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "flatmachine/craft/rows/CraftCxPartRows.h"
#include "flatmachine/craft/rows/CraftCxRow.h"
#include "flatmachine/tests/CraftCxStageCanvases.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/VelmarSettings.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <string>

namespace {

using velmar::tagCraftCxFields;

constexpr int kFinalGoldenColumns = 40;
constexpr int kFinalGoldenRows = 220;

struct FinalGoldenRow {
    double revolutions;
    int needle;
    int other;
};

class CraftCxFinalGoldenTest : public velmartest::ShapedMachine {
protected:
    void SetUp() override {
        ShapedMachine::SetUp();
        SetVelmarParameters(VelmarSystem, 0);
        m_fields.StartNeedles = 30;
        m_fields.PullBoard = 0;
        m_fields.RibbingKind = 0;
        m_fields.KnitKind = 0;
        m_fields.NeckKind = tagCraftCxFields::Sleeve;
        m_fields.SymmetryBody = 1;
        m_fields.SymmetryNeck = 1;
        m_settings[CraftCxSectionBuildBase] = 0;
    }

    void Rows(velmar::CraftCxPart part, std::initializer_list<FinalGoldenRow> rows) {
        velmar::CraftCxRows& grid = m_parts.Rows(part);
        int index = 0;
        for (const FinalGoldenRow& each : rows) {
            velmar::tagCraftCx10DataRow row = grid.NewRow();
            row.revolutions = each.revolutions;
            row.Needle = each.needle;
            row.Other = each.other;
            row.Times = 1;
            grid.SetRowData(row, index++);
        }
    }
    // A v neck narrowing 8 needles a side over 16 rows above 30 body rows.
    void VNeck() {
        m_fields.NeckKind = tagCraftCxFields::VNeck;
        Rows(velmar::PartLeftBody, {{24, 0, velmar::OtherNone}});
        Rows(velmar::PartLeftNeck, {{8, -8, velmar::OtherNone}});
    }

    // Draws the final piece and compares it with the golden file `name`.
    void ExpectGolden(const char* name) {
        velmartest::CraftCxStageCanvases stage(kFinalGoldenColumns, kFinalGoldenRows);
        velmar::CraftCxRun run(m_fields, m_settings, m_parts, stage.Canvases(), {}, true);
        ASSERT_EQ(velmar::CraftCxGenerator(run).Generate(), velmar::CraftCxGenerateResult::Drawn);
        std::string text;
        for (const QImage* canvas : {&stage.knit, &stage.funcLine}) {
            for (int line = kFinalGoldenRows - run.Rows(); line < kFinalGoldenRows; ++line) {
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

    tagCraftCxFields m_fields;
    velmar::tagCraftCxSettings m_settings = velmar::LoadCraftCxSettings();
    velmar::CraftCxPartRows m_parts;
};

TEST_F(CraftCxFinalGoldenTest, AVNeckSplitInBandsOf4) {
    VNeck();
    m_fields.VNeckSplit = 1;
    m_fields.VNeckSplitValue = 4;
    ExpectGolden("vneck-split4");
}

TEST_F(CraftCxFinalGoldenTest, AVNeckKnittedAsIntarsia) {
    VNeck();
    m_fields.VNeckIntarsia = 1;
    m_settings[CraftCxYarn2Position] = 1;
    ExpectGolden("vneck-intarsia");
}

TEST_F(CraftCxFinalGoldenTest, ACircleNeckOpenedByItsRubbishFall) {
    m_fields.NeckKind = tagCraftCxFields::CircleNeck;
    m_fields.MiddleNeedles = 6;
    m_fields.CNeckSplit = 1;
    m_settings[CraftCxCNeckMode] = 2;
    Rows(velmar::PartLeftBody, {{24, 0, velmar::OtherNone}});
    Rows(velmar::PartLeftNeck, {{2, -3, velmar::OtherNone}, {6, -3, velmar::OtherNone}});
    ExpectGolden("cneck-mode2");
}

TEST_F(CraftCxFinalGoldenTest, ClipsOnBothSidesAtOneRowAndApart) {
    m_settings[CraftCxConvensionMode] = 0;
    m_settings[CraftCxConvensionNeedle] = 4;
    Rows(velmar::PartLeftBody,
         {{10, 0, velmar::OtherNone}, {1, -6, velmar::OtherClip}, {6, 0, velmar::OtherNone}});
    ExpectGolden("clips-same");
    m_fields.SymmetryBody = 0;
    Rows(velmar::PartRightBody,
         {{7, 0, velmar::OtherNone}, {1, -5, velmar::OtherClip}, {9, 0, velmar::OtherNone}});
    ExpectGolden("clips-apart");
}

}  // namespace
