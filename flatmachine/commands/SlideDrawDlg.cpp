/*
 * Packs the selected cells of the active canvas towards an edge or the middle line, and can spread
 * them out again. A direction button leads to DoSlide, which copies the selection, pastes the
 * packed picture and keeps the copy, colour test and counts in m_pending. While m_pending is set
 * the direction buttons are off and Revert is on; RevertSlide uses the kept data to spread the
 * cells now on the canvas, then clears it. The colour list and the Except box are loaded in the
 * constructor and stored in reject.
 */
#include "flatmachine/commands/SlideDrawDlg.h"

#include "flatmachine/canvases/CanvasCells.h"
#include "flatmachine/commands/CommandHost.h"
#include "flatmachine/commands/SlideDirectionPicture.h"
#include "flatmachine/controls/ColourCodeList.h"
#include "language/LanguageHelper.h"
#include "machinebase/StitchbedType.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/PatternOperationSettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace velmar {
namespace {

enum SlideDrawKey { kExceptKey = 0, kColoursKey = 1, kDirectionKey = 2 };

constexpr int kIconSide = 24;
constexpr int kButtonSide = 36;

// Where each direction button stands in the cross: row, column.
struct CrossPlace {
    SlideDirection direction;
    int row;
    int column;
};
// The constructor fills m_directions from this table and UpdateButtons dereferences every slot, so
// a direction dropped here would leave its slot without a button.
constexpr std::array<CrossPlace, CSlideDrawDlg::kDirections> kCross{{
    {SlideDirection::Up, 0, 1},
    {SlideDirection::Left, 1, 0},
    {SlideDirection::Right, 1, 2},
    {SlideDirection::Down, 2, 1},
    {SlideDirection::Middle, 1, 1},
}};

bool IsNoView(const QString& viewType) {
    return viewType.compare(stitchbed::kViewTypeInvalid, Qt::CaseInsensitive) == 0;
}

}  // namespace

CSlideDrawDlg::CSlideDrawDlg(stitchbed::CStitchbedType& machine, std::unique_ptr<CommandHost> host,
                             QWidget* parent)
    : QDialog(parent),
      m_machine(machine),
      m_host(std::move(host)),
      m_colours(new ColourCodeList(u"Color"_qs, this)),
      m_except(new QCheckBox(Translated(u"Except"), this)),
      m_add(new QPushButton(Translated(u"Add"), this)),
      m_delete(new QPushButton(Translated(u"Delete"), this)),
      m_revertButton(new QPushButton(Translated(u"Revert"), this)),
      m_cancel(new QPushButton(Translated(u"Cancel"), this)) {
    setWindowTitle(Translated(u"Slide and Draw"));
    // The dialog does not block the main window, so the view, selection and canvas can change
    // between two clicks; each slide therefore asks the host for them afresh.
    setModal(false);
    m_except->setChecked(GetSlideDrawParameters(kExceptKey) != 0);
    QString colours;
    GetSlideDrawStringParameters(kColoursKey, colours);
    m_colours->Load(colours);

    auto* directionGroup = new QGroupBox(Translated(u"Direction"), this);
    auto* cross = new QGridLayout(directionGroup);
    for (const CrossPlace& place : kCross) {
        auto* button = new QPushButton(directionGroup);
        button->setIcon(QIcon(SlideDirectionPicture(place.direction, kIconSide)));
        button->setIconSize({kIconSide, kIconSide});
        button->setFixedSize(kButtonSide, kButtonSide);
        cross->addWidget(button, place.row, place.column);
        // Indexed by the enum value and not by the place in kCross, whose order is free.
        m_directions[static_cast<std::size_t>(place.direction)] = button;
        if (place.direction == SlideDirection::Middle) {
            // Middle needs a column to pack towards, which OnMiddle looks up before it calls
            // DoSlide; the other directions go there directly.
            connect(button, &QPushButton::clicked, this, &CSlideDrawDlg::OnMiddle);
        } else {
            connect(button, &QPushButton::clicked, this,
                    [this, direction = place.direction] { DoSlide(direction); });
        }
    }

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_add, m_delete, m_revertButton, m_cancel}) {
        buttons->addWidget(button);
    }
    buttons->addStretch();

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(Translated(u"Except Color"), this), 0, 0);
    layout->addWidget(m_colours, 1, 0);
    layout->addWidget(m_except, 2, 0);
    layout->addLayout(buttons, 1, 1);
    layout->addWidget(directionGroup, 3, 0, 1, 2, Qt::AlignHCenter);
    layout->setRowStretch(1, 1);

    // 0 is a colour too here: the default list packs every cell in use.
    connect(m_add, &QPushButton::clicked, this, [this] { m_colours->AskAndAdd(u"Color"_qs, 0); });
    connect(m_delete, &QPushButton::clicked, m_colours, &ColourCodeList::DeleteSelected);
    connect(m_revertButton, &QPushButton::clicked, this, &CSlideDrawDlg::RevertSlide);
    connect(m_cancel, &QPushButton::clicked, this, &CSlideDrawDlg::reject);
    UpdateButtons();
}

// Defined here because destroying the owned host needs the complete CommandHost type, which this
// file includes.
CSlideDrawDlg::~CSlideDrawDlg() = default;

prefsmith::CustomList& CSlideDrawDlg::ColourList() const {
    return *m_colours;
}

// Cancel, Escape and closing the window all end here, so this is where the choices are stored. A
// pending slide is not undone: the packed cells stay on the canvas.
void CSlideDrawDlg::reject() {
    SetSlideDrawParameters(kExceptKey, m_except->isChecked() ? 1 : 0);
    SetSlideDrawParameters(kDirectionKey, m_nLastDirection);
    SetSlideDrawStringParameters(kColoursKey, ColourCodeList::Joined(m_colours->Codes()));
    QDialog::reject();
}

// Has to run after each change of m_pending, as it keeps Revert and the direction buttons from
// being enabled together.
void CSlideDrawDlg::UpdateButtons() {
    m_revertButton->setEnabled(m_pending.has_value());
    for (QPushButton* button : m_directions) {
        button->setEnabled(!m_pending);
    }
}

const QImage* CSlideDrawDlg::CanvasOf(const QString& viewType) {
    stitchbed::CanvasInfoTag* canvas = nullptr;
    return m_machine.GetCanvasInfo(canvas, viewType) ? CellBitmap(*canvas) : nullptr;
}

// Gives nothing when no view is active, the view has no canvas, or the selection is empty once cut
// to the canvas. Callers can thus rely on a non-empty rectangle inside the picture.
std::optional<CSlideDrawDlg::ActiveSelection> CSlideDrawDlg::FindActiveSelection() {
    const QString viewType = m_host->GetViewType();
    const QImage* canvas = IsNoView(viewType) ? nullptr : CanvasOf(viewType);
    if (canvas == nullptr) {
        return std::nullopt;
    }
    platform::Rect selection;
    m_host->GetRangeRect(viewType, selection);
    selection = selection.normalized().intersected({0, 0, canvas->width(), canvas->height()});
    if (selection.isEmpty()) {
        return std::nullopt;
    }
    return ActiveSelection{.viewType = viewType, .canvas = canvas, .selection = selection};
}

// The palette of the view goes first. The fallback is the picture's own colour table, which is
// empty for an image that is not indexed.
QList<QRgb> CSlideDrawDlg::ColoursOf(const QString& viewType, const QImage& like) {
    const stitchbed::CanvasPalette* palette = m_machine.GetCanvasPalette(viewType);
    return palette != nullptr ? palette->colorTable() : like.colorTable();
}

void CSlideDrawDlg::Paste(const QImage& picture, const QString& viewType,
                          const platform::Rect& selection) {
    m_host->PasteBitmap({.bitmap = picture,
                         .viewType = viewType,
                         .embed = 1,
                         .pasteMode = 1,
                         .point = {selection.left, selection.top}});
}

void CSlideDrawDlg::OnMiddle() {
    if (GetHintParameters(HintMiddle) == 0) {
        return;
    }
    const std::optional<ActiveSelection> active = FindActiveSelection();
    if (!active) {
        return;
    }
    const platform::Rect& selection = active->selection;
    // The cut selection never starts below column 0, so a point the host leaves at -1 fails the
    // test below.
    QPoint first(-1, -1);
    QPoint second(-1, -1);
    m_host->GetMiddleLine(first, second);
    for (const QPoint& middle : {first, second}) {
        // The right bound is exclusive and the first match wins. With a selection from 10 to 30
        // and lines at 5 and 20, the first is skipped and DoSlide gets 20.
        if (middle.x() >= selection.left && middle.x() < selection.right) {
            DoSlide(SlideDirection::Middle, middle.x());
            return;
        }
    }
}

void CSlideDrawDlg::DoSlide(SlideDirection direction, int middle) {
    // One slide can be pending at a time; a second would overwrite the copy and counts that Revert
    // needs for the first.
    if (m_pending) {
        return;
    }
    const SlideColourTest test(m_colours->Codes(), m_except->isChecked());
    const std::optional<ActiveSelection> active = FindActiveSelection();
    if (!active) {
        return;
    }
    const QString& viewType = active->viewType;
    const platform::Rect& selection = active->selection;
    // A deep copy, so the paste below does not alter the cells kept for Revert.
    QImage saved = active->canvas->copy(selection.toQRect());
    // The copy starts at selection.left, so the middle column is made relative to it: canvas
    // column 20 in a selection from 10 becomes 10.
    SlideCounts counts(direction, middle - selection.left);
    const QImage packed = SlidePacked(saved, ColoursOf(viewType, saved), test, counts);
    if (packed.isNull()) {
        return;
    }
    Paste(packed, viewType, selection);
    // Recorded only after a successful pack. Keeping the test as well means that later edits to
    // the colour list or the Except box do not affect Revert.
    m_pending = PendingSlide{.viewType = viewType,
                             .selection = selection,
                             .saved = std::move(saved),
                             .test = test,
                             .counts = std::move(counts)};
    m_nLastDirection = static_cast<int>(direction);
    UpdateButtons();
}

void CSlideDrawDlg::RevertSlide() {
    if (!m_pending) {
        return;
    }
    // Works on the view and rectangle of the slide, whatever is selected now. If the canvas is not
    // found or no picture results, m_pending stays set and Revert can be pressed again.
    const QImage* canvas = CanvasOf(m_pending->viewType);
    if (canvas == nullptr) {
        return;
    }
    // Takes the cells as they are now, so what was drawn on the packed cells since the slide goes
    // into the spread.
    const QImage current = canvas->copy(m_pending->selection.toQRect());
    const QImage spread =
        SlideSpread(m_pending->saved, current, ColoursOf(m_pending->viewType, current),
                    m_pending->test, m_pending->counts);
    if (spread.isNull()) {
        return;
    }
    Paste(spread, m_pending->viewType, m_pending->selection);
    m_pending.reset();
    m_nLastDirection = -1;
    UpdateButtons();
}

}  // namespace velmar
