/*
 * Shows a knit replay in a window: a drawing area with two scroll bars, and a column with the
 * current line's values. SimulateFrame passes paint, mouse and wheel events to the dialog, which
 * changes its SimulateDisplay and then repaints the frame. Arrow keys and the wheel act on the
 * bars, whose valueChanged signal moves the display; where the display moves by itself, Refresh
 * sets the bars with their signals blocked. The dialog and its owner tell each other rows through
 * WM_LOCATE_ROW, and a repeating timer lets the display fill its cache.
 */
#include "flatmachine/simulation/SimulateKnitDlg.h"

#include "flatmachine/cntview/RowNavigation.h"
#include "flatmachine/controls/ValueStatic.h"
#include "flatmachine/simulation/SimulateStatDlg.h"
#include "flatmachine/simulation/YarnProportion.h"
#include "language/LanguageHelper.h"
#include "platform/messages/WindowMessage.h"
#include "settings/boxes/Message.h"
#include "settings/boxes/WindowPlacement.h"
#include "settings/groups/SimulationSettings.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QToolTip>

namespace velmar {

namespace {

constexpr int kTipDelayMs = 500;
// F10 steps the stored icon size through 0 to 3.
constexpr int kIconSizeCount = 4;

// The value fields beside the lines: caption, and the largest value shown.
struct ValueField {
    const char16_t* caption;
    int maximum;
};
// The order is that of the values array in UpdateLineValues, and the count has to match m_values.
constexpr std::array<ValueField, 6> kValueFields{{
    {u"Stitch", 32},
    {u"Roll", 32},
    {u"Sub Roll", 32},
    {u"Roll Switch", 32},
    {u"Speed", 32},
    {u"Intarsia", 1},
}};

// The tip's lines in blue.
QString BlueTip(const QString& text) {
    // Escaping comes first, since it would otherwise turn the inserted line breaks into visible
    // tags.
    return u"<span style=\"color: blue\">"_qs + text.toHtmlEscaped().replace(u'\n', u"<br>"_qs) +
           u"</span>"_qs;
}

}  // namespace

// The drawing area: paints what the display holds and hands the pointer to the dialog.
class SimulateFrame final : public QWidget {
public:
    explicit SimulateFrame(CSimulateKnitDlg& dialog) : QWidget(&dialog), m_dialog(dialog) {
        // Without tracking, move events arrive only while a button is held, and the tips would not
        // follow the pointer.
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        // Qt no longer clears the background before a paint, so the display has to cover the whole
        // frame.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_dialog.m_display.Paint(painter);
    }
    void resizeEvent(QResizeEvent*) override { m_dialog.OnFrameResized(); }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            m_dialog.OnFramePress(event->position().toPoint());
        }
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            m_dialog.OnFrameDoubleClick(event->position().toPoint());
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        m_dialog.OnFrameMove(event->position().toPoint(), event->globalPosition().toPoint());
    }
    void leaveEvent(QEvent*) override { m_dialog.HideTip(); }
    void contextMenuEvent(QContextMenuEvent* event) override {
        m_dialog.OnFrameContextMenu(event->pos(), event->globalPos());
    }
    void wheelEvent(QWheelEvent* event) override {
        // Shift or Ctrl turns the wheel from lines to needles.
        const bool needles = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) != 0;
        m_dialog.OnFrameWheel(event->angleDelta().y(), needles);
        event->accept();
    }

private:
    CSimulateKnitDlg& m_dialog;
};

// m_replay is declared before m_display, so the replay exists when the display is built from its
// lines and is destroyed after it. The number callback is copied into m_number before it is moved
// into the display; ShowYarnProportion needs that copy.
CSimulateKnitDlg::CSimulateKnitDlg(std::unique_ptr<KnitReplay> replay,
                                   SimulateDisplay::CarrierColour colour,
                                   SimulateDisplay::CarrierNumber number, OptionEditor editOptions,
                                   QWidget* owner)
    : QDialog(owner, Qt::Window),
      m_replay(std::move(replay)),
      m_number(number),
      m_editOptions(std::move(editOptions)),
      m_display(m_replay->Lines(), m_replay->NeedleCount(), m_replay->Width(), std::move(colour),
                std::move(number)),
      m_owner(owner) {
    setWindowTitle(Translated(u"Simulate Knit"));
    setModal(false);
    CreateControls();
    m_cacheTimer.setInterval(kCacheTimerMs);
    connect(&m_cacheTimer, &QTimer::timeout, this, [this] { m_display.FillCache(); });
    // ShowTip restarts this timer for each new text, so a tip comes up only once the text under
    // the pointer has stayed the same for the whole delay.
    m_tipTimer.setSingleShot(true);
    m_tipTimer.setInterval(kTipDelayMs);
    connect(&m_tipTimer, &QTimer::timeout, this, [this] {
        if (!m_tipText.isEmpty()) {
            QToolTip::showText(m_tipPoint, BlueTip(m_tipText), m_frame);
        }
    });
    m_cacheTimer.start();
}

CSimulateKnitDlg::~CSimulateKnitDlg() = default;

QWidget& CSimulateKnitDlg::Frame() const {
    return *m_frame;
}

void CSimulateKnitDlg::CreateControls() {
    m_frame = new SimulateFrame(*this);
    m_lineBar = new QScrollBar(Qt::Vertical, this);
    m_needleBar = new QScrollBar(Qt::Horizontal, this);
    m_optionButton = new QPushButton(Translated(u"option settings"), this);
    m_proportionButton = new QPushButton(Translated(u"yarn proportion"), this);
    // Fills the first six labels; the seventh, set after the loop, captions the racking text,
    // which is a plain label and not a CValueStatic.
    for (std::size_t i = 0; i < kValueFields.size(); ++i) {
        const QString caption = Translated(kValueFields[i].caption);
        m_labels[i] = new QLabel(caption, this);
        m_values[i] = new CValueStatic(QString::fromUtf16(kValueFields[i].caption), 2, this);
        m_values[i]->SetMaximum(kValueFields[i].maximum);
        m_values[i]->SetEditable(false);
    }
    m_labels.back() = new QLabel(Translated(u"Rocking Board"), this);
    m_racking = new QLabel(this);
    m_racking->setAlignment(Qt::AlignCenter);
    // OnFrameContextMenu enables these actions by index, so the error has to stay first and the
    // warning second.
    m_problemMenu = new QMenu(this);
    m_problemMenu->addAction(Translated(u"Next Error"), this, [this] { OnNextProblem(true); });
    m_problemMenu->addAction(Translated(u"Next Warning"), this, [this] { OnNextProblem(false); });
    connect(m_lineBar, &QScrollBar::valueChanged, this, &CSimulateKnitDlg::OnLineBar);
    connect(m_needleBar, &QScrollBar::valueChanged, this, &CSimulateKnitDlg::OnNeedleBar);
    connect(m_optionButton, &QPushButton::clicked, this, &CSimulateKnitDlg::OnOptionSettings);
    connect(m_proportionButton, &QPushButton::clicked, this, &CSimulateKnitDlg::ShowYarnProportion);
    // This comes after the controls are made, because findChildren sees only those that exist.
    // With the filter on the children and on the dialog itself, the scroll keys work whichever of
    // them has the focus.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
    installEventFilter(this);
    UpdateScrollBars();
}

void CSimulateKnitDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show places the window; a later one leaves it where it is. The flag also lets
    // SaveWindowRect start storing.
    if (!m_placed) {
        m_placed = true;
        PlaceWindow();
        m_frame->setFocus();
    }
}

// The stored rectangle, kept on the screen, or the middle of the screen;
// shown maximised either way.
void CSimulateKnitDlg::PlaceWindow() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
    QRect stored(GetSimulateKnitParameters(SimulateKnitLeft),
                 GetSimulateKnitParameters(SimulateKnitTop),
                 GetSimulateKnitParameters(SimulateKnitWidth),
                 GetSimulateKnitParameters(SimulateKnitHeight));
    // A stored rectangle without a width or height counts as none.
    if (stored.width() > 0 && stored.height() > 0 && available.isValid()) {
        // The size is cut to the screen first, so the upper bound of each clamp cannot fall below
        // the lower one, which std::clamp does not allow. On a screen from 0 to 1919, a window 800
        // wide may start at 1919 - 800 + 1 = 1120 at most.
        stored.setSize(stored.size().boundedTo(available.size()));
        stored.moveLeft(
            std::clamp(stored.left(), available.left(), available.right() - stored.width() + 1));
        stored.moveTop(
            std::clamp(stored.top(), available.top(), available.bottom() - stored.height() + 1));
        setGeometry(stored);
    } else if (available.isValid()) {
        // Sized for a desktop that cannot maximise it.
        resize(available.size() * 3 / 4);
        move(prefsmith::dialogPlacement(available, frameGeometry().size(), 4));
    }
    showMaximized();
}

void CSimulateKnitDlg::SaveWindowRect() {
    // A maximised or minimised geometry would replace the normal rectangle. Before the first show
    // nothing is stored either, so an early move or resize cannot overwrite the values PlaceWindow
    // has yet to read.
    if (!m_placed || isMaximized() || isMinimized()) {
        return;
    }
    const QRect rect = geometry();
    SetSimulateKnitParameters(SimulateKnitLeft, rect.left());
    SetSimulateKnitParameters(SimulateKnitTop, rect.top());
    SetSimulateKnitParameters(SimulateKnitWidth, rect.width());
    SetSimulateKnitParameters(SimulateKnitHeight, rect.height());
}

void CSimulateKnitDlg::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    SaveWindowRect();
}

void CSimulateKnitDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    SaveWindowRect();
    // Sizing the frame in here raises the frame's own resize event, which leads on to
    // OnFrameResized.
    LayOut();
}

// The right column from the top: the two buttons, then each caption with
// its value under it; the drawing area and its bars fill the rest.
void CSimulateKnitDlg::LayOut() {
    const QRect r = rect();
    // Both buttons and all value fields share the larger of the two size hints, so a longer
    // translation widens the whole column.
    const QSize b = m_optionButton->sizeHint().expandedTo(m_proportionButton->sizeHint());
    const int labelHeight = fontMetrics().height();
    const int x = r.right() - b.width() - 10;
    int y = r.top() + 10;
    m_optionButton->setGeometry(x, y, b.width(), b.height());
    y += b.height() + 13;
    m_proportionButton->setGeometry(x, y, b.width(), b.height());
    y += b.height() + 30;
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        m_labels[i]->setGeometry(x, y, b.width(), labelHeight);
        y += labelHeight;
        // There is one label more than there are value fields; the last one goes with the racking
        // text.
        QWidget* value = i < m_values.size() ? static_cast<QWidget*>(m_values[i]) : m_racking;
        value->setGeometry(x, y, b.width(), b.height());
        y += b.height() + 3;
    }
    const int barWidth = m_lineBar->sizeHint().width();
    const int barHeight = m_needleBar->sizeHint().height();
    // The 24 is the left margin of 10, 1 pixel before the line bar, 2 after it and 11 right of the
    // column; the 21 below is 10 above, 1 before the needle bar and 10 under it. A window too
    // small for the column gives an empty frame instead of a negative size.
    const int w = std::max(0, r.width() - b.width() - barWidth - 24);
    const int h = std::max(0, r.height() - barHeight - 21);
    m_frame->setGeometry(r.left() + 10, r.top() + 10, w, h);
    m_lineBar->setGeometry(r.left() + w + 11, r.top() + 10, barWidth, h);
    m_needleBar->setGeometry(r.left() + 10, r.top() + h + 11, w, barHeight);
}

void CSimulateKnitDlg::OnFrameResized() {
    m_display.SetFrameSize(m_frame->size());
    // No visible lines means that the frame has not been sized before. This is asked before
    // UpdateScrollRanges, which takes the answer as its argument.
    const bool first = m_display.VisibleLines() == 0;
    m_display.UpdateScrollRanges(first);
    m_display.RedrawPictures(0);
    Refresh();
}

void CSimulateKnitDlg::UpdateScrollBars() {
    // Setting a range or value would otherwise emit valueChanged and send the display back through
    // OnLineBar or OnNeedleBar.
    const QSignalBlocker quietLines(m_lineBar);
    const QSignalBlocker quietNeedles(m_needleBar);
    // An option of 0 would give a bar that its step actions cannot move, so a step is at least 1.
    const int vert = std::max(1, m_display.Options().Vert);
    const int horz = std::max(1, m_display.Options().Horz);
    // The range is set before the value, because a scroll bar cuts a new value to the range it has
    // at that moment.
    m_lineBar->setRange(0, m_display.LineScrollMaximum());
    m_lineBar->setSingleStep(vert);
    m_lineBar->setPageStep(vert);
    m_lineBar->setValue(m_display.LineScrollPosition());
    m_needleBar->setRange(0, m_display.NeedleScrollMaximum());
    m_needleBar->setSingleStep(horz);
    m_needleBar->setPageStep(horz);
    m_needleBar->setValue(m_display.FirstNeedle());
}

void CSimulateKnitDlg::UpdateLineValues() {
    const tagSimulateKnitLine* line = m_display.Line(m_display.CurrentLine());
    // With no current line the fields keep what they last showed.
    if (line == nullptr) {
        return;
    }
    // Same order as kValueFields. Stitch holds the same stitch twice, so its first entry is
    // enough.
    const std::array<int, 6> values{line->Stitch[0],  line->Roll,  line->SubRoll,
                                    line->RollSwitch, line->Speed, line->Intarsia};
    for (std::size_t i = 0; i < values.size(); ++i) {
        m_values[i]->SetValue(values[i]);
    }
    m_racking->setText(line->GetRackingText());
    // Red needs both a transfer and a shifted bed; a transfer at distance 0 stays in the normal
    // colour.
    const bool red = line->TestLineFlag(LineTransferred) && line->GetRackDistance() != 0;
    m_racking->setStyleSheet(red ? u"color: rgb(255, 0, 0)"_qs : QString());
}

void CSimulateKnitDlg::Refresh() {
    UpdateScrollBars();
    UpdateLineValues();
    m_frame->update();
}

void CSimulateKnitDlg::OnLineBar(int position) {
    // The frame is repainted only when the display reports a move.
    if (m_display.ScrollLinesTo(position)) {
        UpdateLineValues();
        m_frame->update();
    }
}

void CSimulateKnitDlg::OnNeedleBar(int position) {
    if (m_display.ScrollNeedlesTo(position)) {
        m_frame->update();
    }
}

// Returns true for a key it has used. Scrolling goes through the bars, so their range limits it
// and their signals move the display; the page keys take the same single step as the arrows.
bool CSimulateKnitDlg::HandleKey(int key) {
    switch (key) {
        case Qt::Key_PageUp:
        case Qt::Key_Up:
            m_lineBar->triggerAction(QAbstractSlider::SliderSingleStepSub);
            return true;
        case Qt::Key_PageDown:
        case Qt::Key_Down:
            m_lineBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            return true;
        case Qt::Key_Left:
            m_needleBar->triggerAction(QAbstractSlider::SliderSingleStepSub);
            return true;
        case Qt::Key_Right:
            m_needleBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            return true;
        case Qt::Key_F10: {
            // The stored value is brought into 0 to 3 before it is stepped, so 3 wraps to 0 and a
            // stray 7 counts as 3.
            const int icon =
                std::clamp(GetSimulateKnitParameters(SimulateKnitIcon), 0, kIconSizeCount - 1);
            SetSimulateKnitParameters(SimulateKnitIcon, (icon + 1) % kIconSizeCount);
            ApplyOptions();
            return true;
        }
        default:
            return false;
    }
}

bool CSimulateKnitDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only a key press acts; a ShortcutOverride that comes before it goes on to the base
        // class, or one key could scroll twice. Returning true keeps the key from the control that
        // has the focus.
        if (event->type() == QEvent::KeyPress && HandleKey(key->key())) {
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CSimulateKnitDlg::ApplyOptions() {
    // The options are loaded first because the scroll ranges and the pictures are worked out with
    // them.
    m_display.LoadOptions();
    m_display.UpdateScrollRanges(false);
    m_display.RedrawPictures(0);
    Refresh();
}

void CSimulateKnitDlg::OnFramePress(QPoint point) {
    // The values and the frame are touched only if the press selected something.
    if (m_display.SelectAt(point)) {
        UpdateLineValues();
        m_frame->update();
    }
}

void CSimulateKnitDlg::OnFrameDoubleClick(QPoint point) {
    const std::optional<SimulateHit> hit = m_display.HitTest(point);
    if (!hit) {
        return;
    }
    m_display.SelectLine(hit->line);
    UpdateLineValues();
    m_frame->update();
    // The line is looked up again by its index, and a null result sends nothing.
    const tagSimulateKnitLine* line = m_display.Line(hit->line);
    if (m_owner != nullptr && line != nullptr) {
        // Row counts from 1 and the message carries an index from 0, so row 5 is sent as 4.
        const tagCntRowLocate locate{.kind = tagCntRowLocate::RowIndex,
                                     .value = line->Row - 1,
                                     .markPat = 1,
                                     .markKnit = 1,
                                     .syncSimulation = 0};
        // The message carries a pointer to the local locate, so the receiver must use it during
        // the send and not keep it.
        platform::sendWindowMessage(m_owner, WM_LOCATE_ROW,
                                    reinterpret_cast<std::uintptr_t>(&locate), 0, this);
    }
}

void CSimulateKnitDlg::OnFrameMove(QPoint point, QPoint global) {
    const std::optional<QString> text = m_display.TipText(point);
    if (!text) {
        HideTip();
        return;
    }
    ShowTip(*text, global);
}

void CSimulateKnitDlg::ShowTip(const QString& text, QPoint global) {
    // The pointer often moves without changing the text. Returning here keeps the running delay
    // and the visible tip alive, where a restart on every move would keep putting the tip off.
    if (text == m_tipText) {
        return;
    }
    QToolTip::hideText();
    m_tipText = text;
    m_tipPoint = global;
    m_tipTimer.start();
}

void CSimulateKnitDlg::HideTip() {
    m_tipTimer.stop();
    // The cleared text lets the same tip show again when the pointer comes back, since ShowTip
    // ignores a text equal to m_tipText.
    m_tipText.clear();
    QToolTip::hideText();
}

void CSimulateKnitDlg::OnFrameContextMenu(QPoint point, QPoint global) {
    // A right click selects like a left one, even when no menu follows.
    OnFramePress(point);
    // The menu's errors are the replay's conflicts, and its warnings are what ErrorFound reports.
    const bool conflicts = m_replay->ConflictFound();
    const bool warnings = m_replay->ErrorFound();
    if (!m_frame->rect().contains(point) || (!conflicts && !warnings)) {
        return;
    }
    const QList<QAction*> actions = m_problemMenu->actions();
    actions[0]->setEnabled(conflicts);
    actions[1]->setEnabled(warnings);
    m_problemMenu->popup(global);
}

void CSimulateKnitDlg::OnFrameWheel(int delta, bool needles) {
    QScrollBar& bar = needles ? *m_needleBar : *m_lineBar;
    // Turning the wheel toward the user gives a negative delta and scrolls forward. One event is
    // one step, whatever the size of the delta.
    bar.triggerAction(delta < 0 ? QAbstractSlider::SliderSingleStepAdd
                                : QAbstractSlider::SliderSingleStepSub);
}

void CSimulateKnitDlg::OnNextProblem(bool conflicts) {
    // Asked here as well as in the menu, since this method is public and can be called without it.
    if (!(conflicts ? m_replay->ConflictFound() : m_replay->ErrorFound())) {
        return;
    }
    if (m_display.FindNextProblem(conflicts)) {
        Refresh();
    }
}

void CSimulateKnitDlg::customEvent(QEvent* event) {
    platform::WindowMessage* message = platform::WindowMessage::from(event);
    // Custom events other than a row message go on to the base class.
    if (message == nullptr || message->number() != WM_LOCATE_ROW) {
        QDialog::customEvent(event);
        return;
    }
    const auto* locate = reinterpret_cast<const tagCntRowLocate*>(message->wParam());
    // A null pointer or another kind of locate is answered with -1. A row request is answered with
    // 0 even when GoToRow reports no move.
    if (locate == nullptr || locate->kind != tagCntRowLocate::RowIndex) {
        message->setResult(-1);
        return;
    }
    if (m_display.GoToRow(locate->value)) {
        Refresh();
    }
    message->setResult(0);
}

void CSimulateKnitDlg::OnOptionSettings() {
    // An empty editor function does nothing, and an edit the user gave up leaves the display as it
    // is.
    if (m_editOptions && m_editOptions(this)) {
        ApplyOptions();
    }
}

void CSimulateKnitDlg::ShowYarnProportion() {
    std::vector<tagYarnProportion> rows = CountYarnProportion(m_replay->Lines(), m_number);
    // With nothing to count no dialog opens; otherwise exec holds this call until the dialog is
    // closed.
    if (rows.empty()) {
        return;
    }
    CSimulateStatDlg dialog(std::move(rows), this);
    dialog.exec();
}

}  // namespace velmar
