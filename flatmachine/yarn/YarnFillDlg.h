#pragma once

#include "flatmachine/yarn/YfcFile.h"
#include "settings/controls/CustomGrid.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QTableWidgetItem;

namespace velmar {

// The rows of a yarn fill plan: revolution, the three carriers, times and
// the two cycles. An edited cell is brought into the plan's rules and the
// owner hears of every change.
class CYarnFillGridCtrl final : public prefsmith::CustomGrid {
public:
    enum Column { Number, Revolution, Yarn1, Yarn2, WildYarn, Times, Cycle1, Cycle2 };
    static constexpr int kFirstRows = 12;

    explicit CYarnFillGridCtrl(std::function<void()> changed, QWidget* parent = nullptr);

    // One record a row, as the row's cells give it, counters not armed.
    YarnFillTable Records() const;
    // Replaces the rows with one a record.
    void SetRecords(const YarnFillTable& records);

    void InsertRow();
    void DeleteRows();
    void AppendRows();
    void ClearRows();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void FillRow(int row, const tagYarnFillData& record);
    void Renumber();
    void OnItemChanged(QTableWidgetItem* cell);

    std::function<void()> m_changed;
    bool m_filling = false;
};

// "Yarn Fill Colors": the start row and the plan, whose height it shows.
// The last plan is kept in DEFAULT.YFC, written on OK and on Cancel.
class CYarnFillDlg final : public QDialog {
public:
    explicit CYarnFillDlg(QWidget* parent = nullptr);

    CYarnFillGridCtrl& Grid() const { return *m_grid; }
    // After OK: the armed records and the end record.
    const YarnFillTable& Table() const { return m_table; }
    int StartRow() const { return m_startRow; }

    // Where DEFAULT.YFC is kept: "TempPath", else the user's data folder.
    static QString DefaultPlanPath();

    void accept() override;
    void reject() override;

    void OnSave();
    void OnLoad();
    // Loads the plan of `path`; false, with the user told, when it is no plan.
    bool LoadPlan(const QString& path);
    bool SavePlan(const QString& path);

private:
    YarnFillPlan GridPlan();
    void ShowPlan(const YarnFillPlan& plan);
    void Refresh();
    void KeepDefaultPlan();

    CYarnFillGridCtrl* m_grid;
    QLineEdit* m_startEdit;
    QLabel* m_height;
    YarnFillTable m_table;
    QString m_title;
    QString m_filePath;
    int m_startRow = 0;
};

}  // namespace velmar
