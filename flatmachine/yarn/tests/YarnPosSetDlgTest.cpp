#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "flatmachine/yarn/MachineYarns.h"
#include "flatmachine/yarn/YarnPosSetDlg.h"
#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QLabel>

namespace {

using velmar::CYarnPosSetDlg;

class YarnPositionDialog : public velmartest::MachineDatabaseCopy {
protected:
    std::vector<QString> StoredPositions() {
        std::vector<QString> positions;
        platform::db::Recordset rows = platform::db::Recordset::open(
            m_db, u"SELECT YarnOrgPos FROM YarnPos ORDER BY ID"_qs, {});
        for (rows.moveFirst(); !rows.isEOF(); rows.moveNext()) {
            positions.push_back(rows.field(0).toString());
        }
        return positions;
    }

    static bool HasLabel(const CYarnPosSetDlg& dialog, const QString& text) {
        const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
        return std::any_of(labels.begin(), labels.end(),
                           [&](const QLabel* label) { return label->text() == text; });
    }

    CYarnPosSetDlg::Positions m_positions{2, 0, 1};
};

TEST_F(YarnPositionDialog, OkTakesTheLinesAndStoresThemOnlyWithTheSetting) {
    m_db.execute(u"UPDATE YarnPos SET YarnSide = 1 WHERE ID = 2"_qs);
    const std::vector<QString> shipped = StoredPositions();
    for (const int store : {0, 1}) {
        SetVelmarParameters(VelmarYarnPos, store);
        CYarnPosSetDlg dialog(&m_db, m_positions);
        ASSERT_EQ(dialog.LineCount(), 16u);
        EXPECT_EQ(dialog.RowCount(), 16);
        EXPECT_TRUE(HasLabel(dialog, u"1    "_qs));
        EXPECT_TRUE(HasLabel(dialog, u"    2"_qs)) << "on the other side";
        EXPECT_EQ(dialog.Line(0).checkedId(), velmar::YarnRight);
        EXPECT_EQ(dialog.Line(2).checkedId(), velmar::YarnLeft);
        EXPECT_EQ(StoredPositions(), shipped) << "nothing is written before OK";
        dialog.Line(1).button(velmar::YarnLeft)->setChecked(true);
        dialog.accept();
        EXPECT_EQ(dialog.YarnPositions()[1], velmar::YarnLeft);
        EXPECT_EQ(dialog.YarnPositions()[0], velmar::YarnRight);
        if (store == 0) {
            EXPECT_EQ(StoredPositions(), shipped);
        } else {
            const std::vector<QString> stored = StoredPositions();
            EXPECT_EQ(stored[0], u"YARN_POS_RIGHT"_qs);
            EXPECT_EQ(stored[1], u"YARN_POS_LEFT"_qs);
            EXPECT_EQ(stored[3], u"YARN_POS_NOUSE"_qs);
        }
    }
}

TEST_F(YarnPositionDialog, AnEmptyTableShowsTheHeaderAndLinesBeyondThePositionsAreLocked) {
    m_db.execute(u"DELETE FROM YarnPos"_qs);
    {
        CYarnPosSetDlg empty(&m_db, m_positions);
        EXPECT_EQ(empty.LineCount(), 0u);
        EXPECT_EQ(empty.RowCount(), 16);
        EXPECT_TRUE(HasLabel(empty, u"Yarn No"_qs));
    }
    {
        CYarnPosSetDlg none(nullptr, m_positions);
        EXPECT_FALSE(HasLabel(none, u"Yarn No"_qs));
        none.accept();
        EXPECT_EQ(none.YarnPositions(), m_positions);
    }
    for (int id = 1; id <= 130; ++id) {
        m_db.execute(
            u"INSERT INTO YarnPos (ID, YarnName, YarnOrgPos) VALUES (?, ?, 'YARN_POS_LEFT')"_qs,
            {id, QString::number(id)});
    }
    SetVelmarParameters(VelmarYarnPos, 1);
    CYarnPosSetDlg many(&m_db, m_positions);
    ASSERT_EQ(many.LineCount(), 130u);
    EXPECT_TRUE(many.Line(127).button(velmar::YarnLeft)->isEnabled());
    EXPECT_FALSE(many.Line(128).button(velmar::YarnLeft)->isEnabled());
    many.accept();
    EXPECT_EQ(StoredPositions()[128], u"YARN_POS_LEFT"_qs) << "never written";
    EXPECT_EQ(StoredPositions()[127], u"YARN_POS_NOUSE"_qs);
}

// Not a check: renders the dialog in English and in Chinese as PNG files
// under /tmp/dialog-shots/ to be looked at. Run with
// --gtest_also_run_disabled_tests --gtest_filter='YarnPositionDialog.DISABLED*'.
TEST_F(YarnPositionDialog, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        CYarnPosSetDlg dialog(&m_db, m_positions);
        dialog.show();
        QCoreApplication::processEvents();
        dialog.grab().save(u"/tmp/dialog-shots/%1-yarn-position.png"_qs.arg(language));
        CLanguageHelper::StopLanguageManager();
    }
}

}  // namespace
