/*
 * Shows the rows of a loaded CNT file one at a time and writes edits back into them. LoadCntFile
 * fills m_rows, and m_nRowIndex names the row on show. Moves by button, key or scroll bar go
 * through MoveTo to ShowRow, which spreads the row over the system editors and the row-field
 * window and sends its lines to the owner view. An edit arrives in customEvent as
 * WM_CONTROL_CHANGED and StoreRow puts the controls into the row at once; the file itself changes
 * only in WriteRows. ShowRow and StoreRow must agree on the row index and number of systems, as
 * these decide which editor holds which system.
 */
#include "flatmachine/cntview/ActionView.h"

#include "flatmachine/VelmarType.h"
#include "flatmachine/canvases/CanvasCells.h"
#include "flatmachine/cntview/ActWnd.h"
#include "flatmachine/cntview/SysWnd.h"
#include "flatmachine/controls/ControlNotify.h"
#include "flatmachine/controls/RulerStatic.h"
#include "flatmachine/simulation/SimulateKnitDlg.h"
#include "language/LanguageHelper.h"
#include "machinebase/MainWindowMessages.h"
#include "machinebase/files/PatternFileSet.h"
#include "platform/messages/WindowMessage.h"
#include "platform/presenter/MessagePresenter.h"
#include "settings/boxes/Message.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/pages/PropertyMachineType.h"
#include "utility/bitmap/FileKinds.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace velmar {
namespace {

// A one-letter name with its suffix, such as a.CNT, has five characters.
constexpr int kShortestPatternPath = 5;
constexpr int kScrollLine = 10;
constexpr int kScrollPage = 100;
constexpr std::array<const char16_t*, CActionView::kEditors> kSystemTexts{
    u"System One", u"System Two", u"System Three", u"System Four"};
const QString kPatView = u"VIEW_TYPE_PAT"_qs;

// Packs a pointer into a message parameter. It often points at a local of the sender, so a
// receiver must not keep it after handling the message.
template <typename T>
std::uintptr_t Address(const T* pointer) {
    return reinterpret_cast<std::uintptr_t>(pointer);
}

QPushButton* Button(const char16_t* caption, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf16(caption), parent);
    prefsmith::SetWindowCaption(button);
    return button;
}

}  // namespace

CActionView::CActionView(QWidget* parent)
    : CBaseActionPage(parent),
      m_actWnd(new CActWnd(this)),
      m_loadButton(Button(u"Load CNT", this)),
      m_saveButton(Button(u"Save CNT", this)),
      m_rowButton(Button(u"Row", this)),
      m_scrollBar(new QScrollBar(Qt::Vertical, this)) {
    for (std::size_t s = 0; s < kSystemTexts.size(); ++s) {
        m_systemTexts[s] = Translated(QString::fromUtf16(kSystemTexts[s]));
    }
    CreateLayout();
    CreateRowMenu();
    // There is nothing to write until an edit calls EnableSave.
    m_saveButton->setEnabled(false);
    m_scrollBar->setRange(0, 0);
    m_scrollBar->setSingleStep(kScrollLine);
    m_scrollBar->setPageStep(kScrollPage);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &CActionView::OnScrolled);
    connect(m_loadButton, &QPushButton::clicked, this, &CActionView::OnLoadCnt);
    connect(m_saveButton, &QPushButton::clicked, this, &CActionView::OnSaveCnt);
    // Lets mouseMoveEvent come without a pressed button, so that moving the pointer over the page
    // is enough to give it the keyboard.
    setMouseTracking(true);
}

// Defined here because the header only declares CSimulateKnitDlg, and the unique_ptr to it needs
// the full type to delete it.
CActionView::~CActionView() = default;

// Makes all four editors and the three gaps whatever the machine has; OnShowPage hides the ones
// not needed. Editor j sits in column 2j and the gap to its right in column 2j + 1, so editor 1 is
// in column 2 and the gap after it in column 3.
void CActionView::CreateLayout() {
    auto* systems = new QGridLayout;
    systems->setHorizontalSpacing(2);
    for (int j = 0; j < kEditors; ++j) {
        const auto editor = static_cast<std::size_t>(j);
        m_editors[editor] = new CSysWnd(this);
        m_systemLabels[editor] = new QLabel(this);
        m_systemLabels[editor]->setAlignment(Qt::AlignCenter);
        systems->addWidget(m_systemLabels[editor], 0, 2 * j);
        systems->addWidget(m_editors[editor], 1, 2 * j);
        // The last editor has no neighbour on its right, and m_gapLabels has one entry fewer than
        // there are editors.
        if (j + 1 == kEditors) {
            break;
        }
        // Between two systems: "Pattern", an arrow, "Yarn", an arrow, "Pattern".
        auto* gap = new QVBoxLayout;
        gap->addStretch(1);
        for (std::size_t k = 0; k < m_gapLabels[editor].size(); ++k) {
            const bool arrow = k % 2 == 1;
            auto* label = new QLabel(arrow    ? u">>>"_qs
                                     : k == 2 ? Translated(u"Yarn"_qs)
                                              : Translated(u"Pattern"_qs),
                                     this);
            label->setAlignment(Qt::AlignCenter);
            m_gapLabels[editor][k] = label;
            gap->addWidget(label);
        }
        gap->addStretch(1);
        systems->addLayout(gap, 1, 2 * j + 1);
    }

    auto* moves = new QVBoxLayout;
    const auto addMove = [&](const char16_t* caption, void (CActionView::*step)()) {
        auto* button = new QPushButton(QString::fromUtf16(caption), this);
        button->setFixedWidth(fontMetrics().horizontalAdvance(u"WW"_qs) + 8);
        connect(button, &QPushButton::clicked, this, step);
        return button;
    };
    // The button for the next row is at the top because row numbers grow upwards along the scroll
    // bar.
    moves->addWidget(addMove(u"+", &CActionView::OnNextRow));
    moves->addWidget(m_scrollBar, 1, Qt::AlignHCenter);
    moves->addWidget(addMove(u"-", &CActionView::OnPreviousRow));
    moves->addWidget(addMove(u"s", &CActionView::OnFirstRow));
    moves->addWidget(addMove(u"e", &CActionView::OnLastRow));

    auto* files = new QHBoxLayout;
    files->addWidget(m_loadButton);
    files->addWidget(m_saveButton);
    files->addStretch(1);
    files->addWidget(m_rowButton);

    auto* middle = new QHBoxLayout;
    middle->addLayout(systems);
    middle->addLayout(moves);
    middle->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(files);
    layout->addLayout(middle);
    layout->addWidget(m_actWnd);
    layout->addStretch(1);
}

// Null when the page has no owner machine or one of another type, so callers have to test the
// result.
CVelmarType* CActionView::Owner() const {
    return dynamic_cast<CVelmarType*>(m_pOwnerMachine);
}

// Asks the settings on each call instead of keeping the number, so the next ShowRow follows a
// changed machine type.
int CActionView::Systems() const {
    return ShownSystems(prefsmith::CPropertyMachineType::GetSystemNumber());
}

bool CActionView::SaveEnabled() const {
    return m_saveButton->isEnabled();
}

// Only rows that came from a CNT file can be written back. Rows from an HCD part may be edited in
// the page's copy, but the button stays off and the edits do not count as unsaved.
void CActionView::EnableSave() {
    m_bUnsavedEdits = m_source == CntSource::CntFile;
    m_saveButton->setEnabled(m_bUnsavedEdits);
}

QLabel& CActionView::SystemLabel(int editor) const {
    return *m_systemLabels.at(static_cast<std::size_t>(editor));
}

QLabel& CActionView::GapLabel(int gap, int label) const {
    return *m_gapLabels.at(static_cast<std::size_t>(gap)).at(static_cast<std::size_t>(label));
}

void CActionView::OnShowPage(bool show) {
    if (!show) {
        return;
    }
    const int n = Systems();
    m_actWnd->SetRotatorMode(n != 3);
    for (int j = 0; j < kEditors; ++j) {
        m_editors[static_cast<std::size_t>(j)]->setVisible(j < n);
        m_systemLabels[static_cast<std::size_t>(j)]->setVisible(j < n);
    }
    for (int gap = 0; gap + 1 < kEditors; ++gap) {
        for (QLabel* label : m_gapLabels[static_cast<std::size_t>(gap)]) {
            // With one system the first gap is still shown; with 2, 3 or 4 systems there are 1, 2
            // or 3 gaps.
            label->setVisible(gap < std::max(n - 1, 1));
        }
    }
    // Showing the page only refreshes its own controls; it sends no lines to the owner view and
    // leaves the simulation where it is.
    ShowRow(false, false, false);
}

void CActionView::LoadCntFile(const QString& path, bool importPat, bool mark) {
    // What a compile that stopped half way left is put right first, and no
    // compile replaces the files while they are read.
    const std::unique_ptr<platform::PatternLock> reading =
        stitchbed::PatternFileSet::holdForReading(path);
    // Read into a local first, so a file that cannot be read leaves the rows, path and position on
    // show as they were.
    std::optional<ShownCnt> shown = ReadShownCnt(path);
    if (!shown) {
        return;
    }
    // The saved edits may be of the file to load.
    if (OfferToSaveEdits()) {
        // True means the edits were just written. If they belong to this same file, the first read
        // holds the contents from before the save, so it is read again.
        shown = ReadShownCnt(path);
        if (!shown) {
            return;
        }
    }
    m_bUnsavedEdits = false;
    // The simulation was made from the rows that are about to be replaced.
    m_simulation.reset();
    m_strPath = path;
    m_rows = std::move(shown->rows);
    m_source = shown->source;
    m_nRowIndex = 0;
    if (m_source == CntSource::HcdPart) {
        m_saveButton->setEnabled(false);
    }
    // A file without rows counts as not loaded, which makes ShowRow and OnScrolled do nothing.
    m_bLoaded = !m_rows.empty();
    if (!m_bLoaded) {
        return;
    }
    {
        // Without the blocker the new range and value would reach OnScrolled, which moves to a row
        // and marks its lines whatever `mark` says.
        const QSignalBlocker quiet(m_scrollBar);
        const int count = static_cast<int>(m_rows.size());
        m_scrollBar->setRange(0, count);
        // The bar runs against the row index because its lowest value is at the top: with 100
        // rows, row index 0 is at value 100, at the bottom, and index 99 at value 1.
        m_scrollBar->setValue(count);
    }
    ShowRow(importPat && mark, importPat && mark, false);
    if (importPat) {
        if (CVelmarType* owner = Owner()) {
            // Only the last suffix is exchanged: a.b.CNT leads to a.b.PAT.
            owner->ImportPatFile(path.left(path.lastIndexOf(u'.')) + u".PAT"_qs);
        }
        SendToOwnerView(platform::WM_SET_MODIFIED);
    }
    if (importPat && mark) {
        SendToOwnerView(WM_SHOW_PAT_CANVAS);
        // ShowRow sent these lines before the PAT file was imported, so they are sent once more
        // for the canvas that now holds it.
        SendRows(PatRowList(m_rows.Row(0), Systems()), kPatView);
    }
}

// Fills every control from the current row; the three flags choose who else is told. It changes
// neither the rows nor the index, so it can be called again at any time to refresh the page.
void CActionView::ShowRow(bool markPat, bool markKnit, bool syncSimulation) {
    if (!m_bLoaded) {
        return;
    }
    const int n = Systems();
    // The carriage turns after each pass: rows with an even index, the first among them, run left
    // to right, and the others right to left.
    const bool leftToRight = m_nRowIndex % 2 == 0;
    for (int j = 0; j < kEditors; ++j) {
        QLabel& label = *m_systemLabels[static_cast<std::size_t>(j)];
        label.setVisible(j < n);
        if (j < n) {
            label.setText(
                m_systemTexts[static_cast<std::size_t>(SystemOfEditor(j, m_nRowIndex, n) - 1)]);
        }
    }
    // Counts the gaps as OnShowPage does; in each, labels 1 and 3 are the arrows.
    for (int gap = 0; gap < std::max(n - 1, 1); ++gap) {
        for (const int arrow : {1, 3}) {
            GapLabel(gap, arrow).setText(leftToRight ? u">>>"_qs : u"<<<"_qs);
        }
    }
    m_rowButton->setText(
        Translated(u"%dRow"_qs).replace(u"%d"_qs, QString::number(m_nRowIndex + 1)));

    const cntfile::tagPellokCntPage row = m_rows.Row(m_nRowIndex);
    bool marked = false;
    for (int s = 1; s <= n; ++s) {
        cntfile::tagPellokSysPage page;
        row.GetSysPage(s, page);
        // Which editor shows system `s` depends on the direction of the row, so it is looked up
        // anew for each row.
        CSysWnd& editor = *m_editors[static_cast<std::size_t>(EditorOfSystem(s, m_nRowIndex, n))];
        editor.SetSysPage(page, true);
        marked = marked || editor.HasMarkedAction();
    }
    m_actWnd->ShowRowFields(row);
    // One system with a marked action is enough, so this has to wait until all of them have been
    // looked at.
    m_actWnd->Ruler().SetRedLabel(marked);
    {
        // Keeps the bar from answering through OnScrolled and MoveTo, which would call ShowRow
        // again from within itself.
        const QSignalBlocker quiet(m_scrollBar);
        m_scrollBar->setValue(static_cast<int>(m_rows.size() - m_nRowIndex));
    }
    if (markPat) {
        SendRows(PatRowList(row, n), kPatView);
    }
    if (markKnit) {
        SendRows(KnitRowList(row, n), kViewTypeKnit.toString());
    }
    if (syncSimulation && m_simulation) {
        // The message counts rows from 1, so row index 0 is sent as 1.
        const tagCntRowLocate locate{.kind = tagCntRowLocate::RowIndex,
                                     .value = static_cast<std::int32_t>(m_nRowIndex + 1)};
        platform::sendWindowMessage(m_simulation.get(), CSimulateKnitDlg::WM_LOCATE_ROW,
                                    Address(&locate), 0, this);
    }
}

// Starts from the stored row and lays the controls over it, so what they do not cover is kept. The
// editors must still show the row at m_nRowIndex; changing the index without ShowRow would write
// one row's values into another.
void CActionView::StoreRow() {
    if (m_rows.empty()) {
        return;
    }
    cntfile::tagPellokCntPage row = m_rows.Row(m_nRowIndex);
    const int n = Systems();
    // The system pages first: they carry each system's stitch through
    // unchanged, and the stitch bars below hold the edited values.
    for (int s = 1; s <= n; ++s) {
        cntfile::tagPellokSysPage page;
        // The same lookup as in ShowRow, so each page returns to the system it was taken from.
        m_editors[static_cast<std::size_t>(EditorOfSystem(s, m_nRowIndex, n))]->GetSysPage(page);
        row.SetSysPage(s, page, false);
    }
    m_actWnd->StoreRowFields(row);
    m_rows.SetRow(m_nRowIndex, row);
}

void CActionView::SendRows(const std::vector<int>& rows, const QString& viewType) {
    // No message goes out for an empty list, so the view is not told of a row that has no lines to
    // mark.
    if (!rows.empty()) {
        SendToOwnerView(WM_SHOW_ROWS, Address(&rows),
                        static_cast<std::intptr_t>(Address(&viewType)));
    }
}

void CActionView::SendToOwnerView(int number, std::uintptr_t wParam, std::intptr_t lParam) {
    if (m_pOwnerView != nullptr) {
        platform::sendWindowMessage(m_pOwnerView, number, wParam, lParam, this);
    }
}

// The common end of the user's moves, which marks the lines in both views and takes the simulation
// along. It does not check `index`; callers must pass one below m_rows.size().
void CActionView::MoveTo(std::size_t index) {
    m_nRowIndex = index;
    ShowRow(true, true, true);
}

void CActionView::OnNextRow() {
    // Adding 1 on the left avoids size() - 1, which would wrap round to a huge number for an empty
    // list.
    if (!m_rows.empty() && m_nRowIndex + 1 < m_rows.size()) {
        MoveTo(m_nRowIndex + 1);
    }
}

void CActionView::OnPreviousRow() {
    if (!m_rows.empty() && m_nRowIndex > 0) {
        MoveTo(m_nRowIndex - 1);
    }
}

void CActionView::OnFirstRow() {
    if (!m_rows.empty()) {
        MoveTo(0);
    }
}

void CActionView::OnLastRow() {
    if (!m_rows.empty()) {
        MoveTo(m_rows.size() - 1);
    }
}

void CActionView::OnScrolled(int position) {
    if (m_bLoaded) {
        MoveTo(RowOfScrollPosition(position, m_rows.size()));
    }
}

// Row numbers run from 1 to the number of rows, so number 1 is index 0. With no rows loaded every
// number is refused.
int CActionView::GoToRow(int number) {
    if (number < 1 || static_cast<std::size_t>(number) > m_rows.size()) {
        return -1;
    }
    MoveTo(static_cast<std::size_t>(number - 1));
    return 0;
}

int CActionView::LocateRow(const tagCntRowLocate& locate) {
    if (m_rows.empty()) {
        // With no rows the request counts as done, not refused; -1 is kept for a row that was
        // looked for and not found.
        return 0;
    }
    // The qualifier is needed because the member function of the same name hides the free one.
    const std::optional<std::size_t> found = velmar::LocateRow(m_rows, locate);
    if (!found) {
        return -1;
    }
    // Does not use MoveTo, since here the sender's flags decide which views are marked and whether
    // the simulation follows.
    m_nRowIndex = *found;
    ShowRow(locate.markPat != 0, locate.markKnit != 0, locate.syncSimulation != 0);
    SendToOwnerView(WM_ACTIVATE_WORK_PAGE, Address(&m_strPageName));
    return 0;
}

void CActionView::OnPatternCompiled(const QString& path, int importPat) {
    QString cnt = path;
    if (cnt.size() >= kShortestPatternPath &&
        (handykit::HasFileNameSuffix(cnt, u".BMP") || handykit::HasFileNameSuffix(cnt, u".VEK"))) {
        cnt.truncate(cnt.lastIndexOf(u'.'));
    }
    LoadCntFile(cnt + u".CNT"_qs, importPat != 0, false);
}

void CActionView::OnLoadCnt() {
    const QString filter = Translated(u"Knit CNT Files"_qs) + u" (*.CNT)"_qs;
    const QString path =
        platform::presentFileDialog({platform::FileDialogKind::Open, filter, u"CNT"_qs});
    // An empty path, or one too short to hold a name and suffix, loads nothing.
    if (path.size() >= kShortestPatternPath) {
        LoadCntFile(path, true, true);
    }
}

void CActionView::OnSaveCnt() {
    if (m_rows.empty() || m_strPath.isEmpty() || m_source != CntSource::CntFile) {
        return;
    }
    if (prefsmith::MessageOkCancel(u"Are you sure to save?"_qs, this)) {
        WriteRows();
    }
}

// Clears the unsaved state only once the file is written. After a failure the user sees the
// reason, and both the edits and the Save button stay for another try.
bool CActionView::WriteRows() {
    QString problem;
    if (!SaveCntRows(m_strPath, m_rows, prefsmith::CPropertyMachineType::GetSystemNumber(),
                     GetVelmarParameters(VelmarBrevane) != 0, problem)) {
        prefsmith::Message(problem, {}, prefsmith::MB_OK | prefsmith::MB_ICONERROR);
        return false;
    }
    m_bUnsavedEdits = false;
    m_saveButton->setEnabled(false);
    return true;
}

// False covers no edits, a refusal and a failed write alike. LoadCntFile uses the result only to
// decide whether it must read the file again.
bool CActionView::OfferToSaveEdits() {
    if (!m_bUnsavedEdits || m_rows.empty()) {
        return false;
    }
    const QString question =
        Translated(u"Save Changes to %s?"_qs).replace(u"%s"_qs, QFileInfo(m_strPath).fileName());
    return prefsmith::MessageYesNo(question, this) && WriteRows();
}

bool CActionView::ConfirmCompileReplaces(const QString& path) {
    // Comparing QFileInfo objects compares the files meant and not the text, so two spellings of
    // one path can match.
    if (!m_bUnsavedEdits || m_rows.empty() || QFileInfo(path) != QFileInfo(m_strPath)) {
        return true;
    }
    if (!prefsmith::MessageOkCancel(
            Translated(u"The changes to %1 on the View CNT page are lost when the "
                       u"compile replaces it. Compile anyway?"_qs)
                .arg(QFileInfo(m_strPath).fileName()),
            this)) {
        return false;
    }
    // The user has given the edits up. With the flag cleared, the load after the compile does not
    // offer to save the old rows over the new file.
    m_bUnsavedEdits = false;
    return true;
}

// Turns messages into calls; a value given to setResult is the answer for the sender. Messages the
// page does not know, and events that are no window message, go to the base class.
void CActionView::customEvent(QEvent* event) {
    platform::WindowMessage* message = platform::WindowMessage::from(event);
    if (message == nullptr) {
        CBaseActionPage::customEvent(event);
        return;
    }
    switch (message->number()) {
        case stitchbed::WM_PATTERN_COMPILED:
            // A message without a path is passed over, and so is a locate request without its
            // structure below.
            if (const auto* path = reinterpret_cast<const QString*>(message->wParam())) {
                OnPatternCompiled(*path, static_cast<int>(message->lParam()));
            }
            break;
        case WM_LOCATE_ROW:
            if (const auto* locate = reinterpret_cast<const tagCntRowLocate*>(message->wParam())) {
                message->setResult(LocateRow(*locate));
            }
            break;
        case WM_CONTROL_CHANGED:
            // A control can be changed while no file is loaded; then there is no row to store it
            // in.
            if (!m_rows.empty()) {
                EnableSave();
                StoreRow();
            }
            break;
        case CSysWnd::WM_SWAP_SYSTEMS:
            message->setResult(OnSwapSystems());
            break;
        case CSysWnd::WM_FIX_SYSTEMS:
            message->setResult(OnFixSystems());
            break;
        case WM_GO_TO_ROW:
            // Compared at full width before the cast to int, which could otherwise turn a huge
            // number into a valid row: on a 64-bit system 4294967297 would become 1.
            message->setResult(message->wParam() > m_rows.size()
                                   ? -1
                                   : GoToRow(static_cast<int>(message->wParam())));
            break;
        default:
            CBaseActionPage::customEvent(event);
    }
}

void CActionView::showEvent(QShowEvent* event) {
    CBaseActionPage::showEvent(event);
    // Lays the page out anew each time it appears, since the number of systems may have changed
    // while it was hidden.
    OnShowPage(true);
}

void CActionView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        // Page Up goes to the next row, in line with the scroll bar, where higher rows are further
        // up.
        case Qt::Key_PageUp:
            OnNextRow();
            return;
        case Qt::Key_PageDown:
            OnPreviousRow();
            return;
        default:
            CBaseActionPage::keyPressEvent(event);
    }
}

void CActionView::mouseMoveEvent(QMouseEvent* event) {
    // Key events only reach the widget with the focus, so the page takes it to make Page Up and
    // Page Down work.
    setFocus(Qt::MouseFocusReason);
    CBaseActionPage::mouseMoveEvent(event);
}

}  // namespace velmar
