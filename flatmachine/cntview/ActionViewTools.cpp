// The machine-file page's "Row" menu and the swap and fix requests of its
// system editors.
#include "compiler/assist/CompileAssist.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/cntview/ActionView.h"
#include "flatmachine/cntview/SysWnd.h"
#include "flatmachine/cntview/tools/CntCycleDlg.h"
#include "flatmachine/cntview/tools/CntFindDlg.h"
#include "flatmachine/cntview/tools/CntFixedDlg.h"
#include "flatmachine/cntview/tools/CntStatDlg.h"
#include "flatmachine/cntview/tools/CntStatistics.h"
#include "flatmachine/cntview/tools/CntSwapDlg.h"
#include "flatmachine/cntview/tools/PrmRecords.h"
#include "flatmachine/cntview/tools/SystemFix.h"
#include "flatmachine/controls/ProgressDlg.h"
#include "flatmachine/simulation/ReplayMachine.h"
#include "flatmachine/simulation/SimulateConflicts.h"
#include "flatmachine/simulation/SimulateKnitDlg.h"
#include "flatmachine/simulation/SimulateOptionDlg.h"
#include "language/LanguageHelper.h"
#include "machinebase/MainWindowMessages.h"
#include "settings/boxes/Message.h"
#include "settings/calculators/CalculatorDlg.h"
#include "settings/pages/PropertyMachineType.h"

#include <QDir>
#include <QMenu>
#include <QPushButton>

#include <array>

namespace velmar {
namespace {

// Ties a command to its English caption, which CreateRowMenu passes through the translation when
// it builds the menu. A new entry also needs a case in OnRowCommand, or choosing it only stops the
// blinking.
struct RowMenuItem {
    CActionView::RowCommand command;
    const char16_t* caption;
};

constexpr std::array<RowMenuItem, 6> kRowMenu{{
    {CActionView::RowSimulate, u"Simulate"},
    {CActionView::RowStat, u"Stat"},
    {CActionView::RowFind, u"Find"},
    {CActionView::RowLocate, u"Locate"},
    {CActionView::RowPatRow, u"Pat Row"},
    {CActionView::RowCycle, u"Cycle"},
}};

}  // namespace

// Builds one action for each kRowMenu entry, in table order, and hangs the menu on the row button,
// so m_rowButton must exist before this runs.
void CActionView::CreateRowMenu() {
    m_rowMenu = new QMenu(this);
    for (const RowMenuItem& item : kRowMenu) {
        QAction* action = m_rowMenu->addAction(Translated(QString::fromUtf16(item.caption)));
        action->setData(static_cast<int>(item.command));
        // The lambda holds its own copy of the command, so triggering the action does not read the
        // data set on it.
        connect(action, &QAction::triggered, this,
                [this, command = item.command] { OnRowCommand(command); });
    }
    m_rowButton->setMenu(m_rowMenu);
}

// Single entry for the menu's commands. Without a loaded file or without rows it returns before
// anything is sent, so the handlers start with at least one row.
void CActionView::OnRowCommand(int command) {
    if (!m_bLoaded || m_rows.empty()) {
        return;
    }
    // Sent before the switch because several handlers open a modal dialog and return only after it
    // closes.
    SendToOwnerView(stitchbed::WM_STOP_VIEW_BLINK);
    switch (command) {
        case RowSimulate:
            OnSimulate();
            break;
        case RowStat:
            OnStat();
            break;
        case RowFind:
            OnFind();
            break;
        case RowLocate:
            OnLocate();
            break;
        case RowPatRow:
            OnPatRow();
            break;
        case RowCycle:
            OnCycle();
            break;
        default:
            break;
    }
}

// Gives 0 when no file is loaded as well as when no row names a PAT line. OnPatRow takes 0 as
// nothing to look for, and in OnSimulate a need of 0 fits a canvas of whatever height.
int CActionView::GetMaxPatLine() const {
    return m_bLoaded ? HighestPatLine(m_rows, Systems()) : 0;
}

void CActionView::OnStat() {
    if (m_rows.empty()) {
        return;
    }
    const tagCntStatData statistics =
        CollectCntStatistics(m_rows, Systems(), prefsmith::CPropertyMachineType::GetSystemNumber());
    // The dialog gets a pointer to the local statistics. They outlive it because exec returns only
    // once the dialog has closed.
    CCntStatDlg dialog(&statistics, this);
    dialog.exec();
}

void CActionView::OnFind() {
    CCntFindDlg dialog(this);
    dialog.exec();
}

// Asks for a row number from 1 to the row count and passes it on as entered, still counted from 1.
// A cancelled calculator moves nothing.
void CActionView::OnLocate() {
    int number = 0;
    if (!m_rows.empty() &&
        prefsmith::DoCalculator(u"Locate"_qs, 1, static_cast<int>(m_rows.size()), &number, false)) {
        GoToRow(number);
    }
}

void CActionView::OnPatRow() {
    const int highest = GetMaxPatLine();
    int line = 0;
    // The upper limit is the highest line the file uses, so the calculator is not opened at all
    // when that is 0.
    if (highest > 0 && prefsmith::DoCalculator(u"Pat Row"_qs, 1, highest, &line, false)) {
        LocateRow({.kind = tagCntRowLocate::PatLine,
                   .value = line,
                   .markPat = 1,
                   .markKnit = 1,
                   .syncSimulation = 1});
    }
}

// Opens the simulation window, or brings the existing one to the front. It needs a PAT canvas with
// a bitmap and gives up silently without one, while a canvas that is too low is reported.
void CActionView::OnSimulate() {
    if (m_rows.empty()) {
        return;
    }
    CVelmarType* owner = Owner();
    stitchbed::CanvasInfoTag* pat = nullptr;
    if (owner == nullptr || !owner->GetCanvasInfo(pat, u"VIEW_TYPE_PAT"_qs) || pat == nullptr ||
        !pat->pBitmap) {
        return;
    }
    // Line numbers count from 1, so the canvas needs at least as many rows as the highest line:
    // with lines up to 120, a height of 120 passes and 119 is refused.
    if (const int needed = GetMaxPatLine(); pat->pBitmap->height() < needed) {
        prefsmith::Message(
            Translated(u"The PAT canvas has %1 rows, but the file uses PAT lines up to %2."_qs)
                .arg(pat->pBitmap->height())
                .arg(needed));
        return;
    }
    // The replay runs only while no window is held. A failed one leaves m_simulation null, so the
    // next command tries again.
    if (!m_simulation) {
        m_simulation = ReplaySimulation(*owner, *pat->pBitmap);
    }
    if (m_simulation) {
        m_simulation->show();
        m_simulation->raise();
        m_simulation->activateWindow();
    }
}

// Replays the loaded rows against the PAT image and wraps the finished replay in a dialog. A load
// failure is reported and gives null; a conflict is reported too, but the dialog is still made.
std::unique_ptr<CSimulateKnitDlg> CActionView::ReplaySimulation(CVelmarType& owner,
                                                                const QImage& pat) {
    // Captures the machine type by reference and is later handed to the dialog, as is the option
    // editor below, so the owner must outlive the window.
    const SimulateDisplay::CarrierColour colour = [&owner](int carrier) {
        return CarrierColor(owner, carrier);
    };
    tagSimulateOptions options;
    options.Load(colour);
    auto replay = std::make_unique<KnitReplay>(ReplayMachineOf(owner, options));
    // The rows are held as file bytes, so each one is decoded here; page i is row i.
    std::vector<cntfile::tagPellokCntPage> pages;
    pages.reserve(m_rows.size());
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        pages.push_back(m_rows.Row(i));
    }
    const KnitDataSource source{.pages = pages, .pat = &pat, .ytx = OpenYtxBeside(m_strPath)};
    KnitLoadResult result;
    {
        // The inner block destroys the progress dialog before a message box can open; the result
        // is declared outside it to survive.
        CProgressDlg progress(this);
        progress.SetRange(static_cast<int>(pages.size()));
        result = replay->LoadKnitData(source, [&progress](int page, const QString& text) {
            progress.SetProgress(page, text);
        });
    }
    if (result.status != KnitLoadStatus::Loaded) {
        prefsmith::Message(KnitLoadFailureText(result, source.ytx,
                                               prefsmith::CPropertyMachineType::GetSystemNumber()),
                           {}, prefsmith::MB_OK | prefsmith::MB_ICONERROR);
        return nullptr;
    }
    if (replay->ConflictFound()) {
        QString text = Translated(u"something is wrong"_qs);
        if (const std::optional<QString> first = FirstConflictText(replay->Lines())) {
            text += u'\n' + *first;
        }
        prefsmith::Message(text);
    }
    const SimulateDisplay::CarrierNumber number = [](int carrier) {
        return static_cast<int>(
            compile::CCompileAssist::Yarn2ColorNo(static_cast<std::uint8_t>(carrier)));
    };
    const CSimulateKnitDlg::OptionEditor editOptions = [&owner](QWidget* parent) {
        CSimulateOptionDlg dialog(owner, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    return std::make_unique<CSimulateKnitDlg>(std::move(replay), colour, number, editOptions, this);
}

void CActionView::OnCycle() {
    if (!m_bLoaded || m_rows.empty()) {
        return;
    }
    const std::optional<QString> prm = PrmPathOf(m_strPath);
    if (!prm) {
        return;
    }
    // No value means the file could not be read, which is reported. An empty list means it has no
    // records to edit, and the command ends silently.
    std::optional<std::vector<cntfile::tagPrmData>> cycles = ReadPrmRecords(*prm);
    if (!cycles) {
        prefsmith::Message(
            Translated(u"The file %1 cannot be opened."_qs).arg(QDir::toNativeSeparators(*prm)));
        return;
    }
    if (cycles->empty()) {
        return;
    }
    // The dialog gets the address of the list that is saved below. Cancelling returns before the
    // save, so the file on disk stays as it was.
    CCntCycleDlg dialog(&*cycles, static_cast<int>(m_rows.size()), this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    QString problem;
    if (!SavePrmRecords(*prm, *cycles, problem)) {
        prefsmith::Message(problem, {}, prefsmith::MB_OK | prefsmith::MB_ICONERROR);
        return;
    }
    prefsmith::Message(u"Save Success!"_qs);
}

// Exchanges two systems of the current row through their editors. Returns 0 after a swap and -1
// when nothing was changed. Two-system machines swap 1 and 2 without asking, three and four
// systems open the dialog, and other counts are refused.
int CActionView::OnSwapSystems() {
    if (!m_bLoaded) {
        return -1;
    }
    const int systems = prefsmith::CPropertyMachineType::GetSystemNumber();
    int a = 1;
    int b = 2;
    if (systems == 3 || systems == 4) {
        CCntSwapDlg dialog(systems, this);
        if (dialog.exec() != QDialog::Accepted) {
            return -1;
        }
        a = dialog.SystemOne();
        b = dialog.SystemTwo();
    } else if (systems != 2) {
        return -1;
    }
    // System numbers count from 1, so 0 names no system. It would also lead to a wrong editor
    // index: with three systems EditorOfSystem turns 0 into 3 on an even row index and into -1 on
    // an odd one.
    if (a == b || a == 0 || b == 0) {
        return -1;
    }
    if (m_rows.Row(m_nRowIndex).intarsia == cntfile::tagPellokCntPage::IntarsiaYtx) {
        prefsmith::Message(u"The systems of a row with yarn stops cannot be swapped."_qs);
        return -1;
    }
    // Which editor shows a system depends on the row: with three systems, system 1 is in editor 2
    // at row index 0 and in editor 0 at row index 1.
    CSysWnd& first =
        *m_editors.at(static_cast<std::size_t>(EditorOfSystem(a, m_nRowIndex, systems)));
    CSysWnd& second =
        *m_editors.at(static_cast<std::size_t>(EditorOfSystem(b, m_nRowIndex, systems)));
    cntfile::tagPellokSysPage firstPage;
    cntfile::tagPellokSysPage secondPage;
    // Both pages are read before either is applied. Applying the second page first would overwrite
    // the first one, and both editors would end up with the same content.
    first.GetSysPage(firstPage);
    second.GetSysPage(secondPage);
    first.ApplySysPage(secondPage, true);
    second.ApplySysPage(firstPage, true);
    return 0;
}

// Runs the chosen fixes over a range of rows and returns 0, or -1 when no file is loaded, the
// machine has a single system or the dialog is cancelled.
int CActionView::OnFixSystems() {
    const int systems = prefsmith::CPropertyMachineType::GetSystemNumber();
    if (!m_bLoaded || systems == 1) {
        return -1;
    }
    CCntFixedDlg dialog(static_cast<int>(m_nRowIndex) + 1, static_cast<int>(m_rows.size()), systems,
                        this);
    if (dialog.exec() != QDialog::Accepted) {
        return -1;
    }
    // The dialog counts rows from 1 and the end row is included: rows 5 to 7 are indexes 4 to 6.
    for (int number = dialog.StartRow(); number <= dialog.EndRow(); ++number) {
        const auto index = static_cast<std::size_t>(number - 1);
        cntfile::tagPellokCntPage row = m_rows.Row(index);
        // The row is a decoded copy, so a fix reaches the file bytes only through SetRow. Rows
        // without a change are not written back and do not enable saving.
        if (FixRowSystems(row, number, systems, dialog.Flags())) {
            m_rows.SetRow(index, row);
            EnableSave();
        }
    }
    // The displayed row may lie in the range, so it is shown again once all rows are done.
    ShowRow(false, false, false);
    return 0;
}

}  // namespace velmar
