#pragma once

#include "flatmachine/cntview/CntRows.h"
#include "flatmachine/cntview/MachineFileHolder.h"
#include "flatmachine/cntview/RowNavigation.h"
#include "machinebase/action/BaseActionPage.h"

#include <array>
#include <memory>

class QImage;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;

namespace velmar {

class CActWnd;
class CSimulateKnitDlg;
class CSysWnd;
class CVelmarType;

// The "View CNT" work page: one compiled CNT file shown row by row, each
// row's systems in the order the carriage meets them with the fields of the
// whole pass below. Every edit goes at once into the page's copy of the
// row; Save CNT writes the rows back into the file. The page marks the rows
// it shows in the document's PAT and knit views through its owner view.
class CActionView final : public stitchbed::CBaseActionPage, public MachineFileHolder {
    Q_OBJECT

public:
    // What the page answers, 0 when done and -1 when refused.
    // wParam: const tagCntRowLocate*.
    static constexpr int WM_LOCATE_ROW = 3038;
    // wParam: the row number from 1.
    static constexpr int WM_GO_TO_ROW = 3045;
    // What it sends its owner view.
    static constexpr int WM_SHOW_PAT_CANVAS = 3033;
    // wParam: const std::vector<int>* canvas rows; lParam: const QString* view type.
    static constexpr int WM_SHOW_ROWS = 3034;
    // wParam: const QString* page name.
    static constexpr int WM_ACTIVATE_WORK_PAGE = 3049;
    static constexpr int kEditors = 4;
    // The commands of the "Row" menu.
    enum RowCommand : int {
        RowStat = 42886,
        RowFind = 42887,
        RowLocate = 42888,
        RowPatRow = 42892,
        RowSimulate = 42918,
        RowCycle = 42945,
    };

    Q_INVOKABLE explicit CActionView(QWidget* parent = nullptr);
    ~CActionView() override;

    bool HoldsMachineFile() const override { return m_bLoaded; }

    // Lays the editors out for the machine's systems and shows the current row.
    void OnShowPage(bool show);
    // Loads the CNT file `path` (or the CNT part of an HCD file). With
    // `importPat` the PAT file of the same base goes into the PAT canvas and
    // the document is marked modified; with `mark` too, the first row's
    // lines are marked. A file that cannot be read changes nothing; before
    // one that can replaces edited rows, the user is asked to save them.
    void LoadCntFile(const QString& path, bool importPat, bool mark);
    // Before a compile that replaces the CNT file `path`: when the page holds
    // unsaved edits of that file, which the compile makes unsavable, asks
    // whether to compile anyway; false when the user declines.
    bool ConfirmCompileReplaces(const QString& path);
    void ShowRow(bool markPat, bool markKnit, bool syncSimulation);
    // Writes the editors into the current row.
    void StoreRow();

    void OnLoadCnt();
    void OnSaveCnt();
    void OnNextRow();
    void OnPreviousRow();
    void OnFirstRow();
    void OnLastRow();
    int GoToRow(int number);
    int LocateRow(const tagCntRowLocate& locate);
    // After a compile: the CNT file of the document or compile bitmap `path`.
    void OnPatternCompiled(const QString& path, int importPat);

    // The "Row" menu's command `command`, while the page holds rows; the
    // document's views stop blinking first.
    void OnRowCommand(int command);
    void OnStat();
    void OnFind();
    void OnLocate();
    void OnPatRow();
    // Replays the rows over the PAT canvas into the "Simulate Knit" window,
    // which stays until the next file is loaded; shown again when it exists.
    void OnSimulate();
    CSimulateKnitDlg* Simulation() const { return m_simulation.get(); }
    void OnCycle();
    // What the system editors ask: 0 when done, -1 when refused.
    int OnSwapSystems();
    int OnFixSystems();
    // The highest PAT line the rows use, without its mode bits; 0 for none.
    int GetMaxPatLine() const;

    const CntRows& Rows() const { return m_rows; }
    std::size_t RowIndex() const { return m_nRowIndex; }
    const QString& Path() const { return m_strPath; }
    bool SaveEnabled() const;
    CSysWnd& SysWnd(int editor) const { return *m_editors.at(static_cast<std::size_t>(editor)); }
    CActWnd& ActWnd() const { return *m_actWnd; }
    QLabel& SystemLabel(int editor) const;
    // Label 1 or 3 of a gap is an arrow.
    QLabel& GapLabel(int gap, int label) const;
    QScrollBar& ScrollBar() const { return *m_scrollBar; }
    QPushButton& RowButton() const { return *m_rowButton; }
    QMenu& RowMenu() const { return *m_rowMenu; }

protected:
    void customEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    CVelmarType* Owner() const;
    int Systems() const;
    void MoveTo(std::size_t index);
    void OnScrolled(int position);
    void SendRows(const std::vector<int>& rows, const QString& viewType);
    void SendToOwnerView(int number, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
    void CreateLayout();
    void CreateRowMenu();
    void EnableSave();
    // Writes the rows into the page's file; false, told, when it failed.
    bool WriteRows();
    // Offers to save unsaved edits before the rows are replaced; true when
    // they were written.
    bool OfferToSaveEdits();
    std::unique_ptr<CSimulateKnitDlg> ReplaySimulation(CVelmarType& owner, const QImage& pat);

    CntRows m_rows;
    CntSource m_source = CntSource::CntFile;
    std::size_t m_nRowIndex = 0;
    bool m_bLoaded = false;
    // Rows of a CNT file edited since they were loaded or saved.
    bool m_bUnsavedEdits = false;
    std::array<CSysWnd*, kEditors> m_editors{};
    CActWnd* m_actWnd;
    std::array<QLabel*, kEditors> m_systemLabels{};
    std::array<std::array<QLabel*, 5>, kEditors - 1> m_gapLabels{};
    std::array<QString, kEditors> m_systemTexts;
    QPushButton* m_loadButton;
    QPushButton* m_saveButton;
    QPushButton* m_rowButton;
    QMenu* m_rowMenu = nullptr;
    QScrollBar* m_scrollBar;
    QString m_strPath;
    std::unique_ptr<CSimulateKnitDlg> m_simulation;
};

}  // namespace velmar
