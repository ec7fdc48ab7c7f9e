/*
 * Builds the line and rectangle style dialogs, which edit stored drawing parameters through copies
 * in member fields. The shared base lays out and binds the style buttons and the two count edits;
 * each derived constructor then loads the stored values, adds its own controls and calls show().
 * User changes run handlers that first bring the fields up to date and then adjust dependent
 * controls. OnInitDialog() brings the enabled states in line with the stored style, and Apply()
 * checks the fields before it writes any of them.
 */
#include "settings/pages/PenBrushDialogs.h"

#include "settings/groups/DrawingToolSettings.h"
#include "settings/sheet/PropertyPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace prefsmith {

namespace {

// A name's position is its button id and the stored style number, so reordering would change what
// saved settings select. The custom entry must stay last, because the base constructor takes the
// last index as the custom style.
constexpr QStringView kLineStyles[] = {u"Solid", u"1x1", u"1x2", u"1x3",
                                       u"1x4",   u"2x1", u"2x2", u"Custom..."};
constexpr QStringView kBrushStyles[] = {u"Solid", u"1x1", u"1x2",      u"1x3",      u"1x4",
                                        u"2x1",   u"2x2", u"Mesh 1x1", u"Mesh 2x2", u"Custom..."};

// PenBrushLine keys.
constexpr int kLineStyle = 0;
constexpr int kLineFill = 1;
constexpr int kLineBlank = 2;
constexpr int kLineSize = 3;
constexpr int kLineTransparency = 4;

// PenBrushRect keys.
constexpr int kRectStyle = 0;
constexpr int kRectIsMesh = 1;
constexpr int kRectFill = 2;
constexpr int kRectBlank = 3;
constexpr int kRectTransparency = 4;
constexpr int kRectNormalMesh = 5;
constexpr int kRectSymmetryHorz = 6;
constexpr int kRectSymmetryVert = 7;

constexpr int kMaximumCount = 8;
// The spin buttons and the check in Apply() share these limits, so stepping cannot produce a size
// that Apply() refuses.
constexpr int kMinimumPen = 1;
constexpr int kMaximumPen = 32;

}  // namespace

PenBrushDialog::PenBrushDialog(prefsmith::PropertyPage* owner,
                               std::span<const QStringView> styleNames)
    : m_style(0),
      m_fillValue(0),
      m_blankValue(0),
      m_options(new QVBoxLayout),
      m_owner(owner),
      m_customStyle(static_cast<int>(styleNames.size()) - 1),
      m_styles(new QButtonGroup(this)),
      m_fill(prefsmith::newNumberEdit()),
      m_blank(prefsmith::newNumberEdit()) {
    auto* brush = new QGroupBox(u"Brush"_qs);
    auto* grid = new QGridLayout(brush);
    // Two columns, filled downwards, with the row count rounded up: 8 styles give a custom index
    // of 7 and (7 + 2) / 2 = 4 rows; 10 styles give 9 and 5 rows, where id 7 lands in row 2,
    // column 1. The counts go into the row below, across both columns.
    const int rows = (m_customStyle + 2) / 2;
    for (int id = 0; id <= m_customStyle; ++id) {
        auto* button = new QRadioButton(styleNames[static_cast<std::size_t>(id)].toString());
        m_styles->addButton(button, id);
        grid->addWidget(button, id % rows, id / rows);
    }
    auto* counts = new QHBoxLayout;
    counts->addWidget(m_fill);
    counts->addWidget(new QLabel(u"x"_qs));
    counts->addWidget(m_blank);
    grid->addLayout(counts, rows, 0, 1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(brush);
    layout->addLayout(m_options);
    layout->addStretch(1);

    // Binds without calling show(), since the derived constructors have yet to load these three
    // fields.
    m_bindings.radios(m_styles, m_style);
    m_bindings.number(m_fill, m_fillValue);
    m_bindings.number(m_blank, m_blankValue);
    // OnStyle() is pure virtual here, but it runs only on a click, when the derived dialog is
    // complete.
    prefsmith::PageBindings::onChange(m_styles, [this] { OnStyle(); });
}

// The style, mesh and fill handlers start with this call, because their decisions rest on the
// fields and not on the controls. A dialog without an owner just reads.
void PenBrushDialog::OnChange() {
    if (m_owner != nullptr) {
        m_owner->SetModified(true);
    }
    m_bindings.read();
}

// Looks at the field, so a newly clicked button counts only after a read().
bool PenBrushDialog::isCustom() const {
    return m_style == m_customStyle;
}

prefsmith::Requirement PenBrushDialog::customCounts() const {
    // A preset style passes whatever the counts are. For the custom one, fill 1 with blank 0
    // passes, while an emptied fill edit reads as 0 and fails.
    const bool inRange = m_fillValue >= 1 && m_fillValue <= kMaximumCount && m_blankValue >= 0 &&
                         m_blankValue <= kMaximumCount;
    return {!isCustom() || inRange, u"please input width"_qs, m_fill};
}

CPenBrushLineDlg::CPenBrushLineDlg(prefsmith::PropertyPage* owner)
    : PenBrushDialog(owner, kLineStyles),
      m_sizeValue(GetPenBrushLineParameters(kLineSize)),
      m_transparency(GetPenBrushLineParameters(kLineTransparency)),
      m_size(prefsmith::newNumberEdit()) {
    // These fields belong to the base class, which set them to 0; they must be loaded before
    // show() puts them into the controls.
    m_style = GetPenBrushLineParameters(kLineStyle);
    m_fillValue = GetPenBrushLineParameters(kLineFill);
    m_blankValue = GetPenBrushLineParameters(kLineBlank);

    auto* up = new QToolButton;
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton;
    down->setArrowType(Qt::DownArrow);
    auto* one = new QPushButton(u"1"_qs);
    auto* transparency = new QCheckBox(u"Transparency"_qs);
    auto* pen = new QHBoxLayout;
    pen->addWidget(new QLabel(u"Pen"_qs));
    pen->addWidget(m_size, 1);
    pen->addWidget(up);
    pen->addWidget(down);
    pen->addWidget(one);
    m_options->addLayout(pen);
    m_options->addWidget(transparency);

    m_bindings.number(m_size, m_sizeValue);
    m_bindings.check(transparency, m_transparency);
    m_bindings.show();
    prefsmith::PageBindings::onChange({&fill(), &blank(), m_size, transparency},
                                      [this] { OnChange(); });
    connect(up, &QToolButton::clicked, this, [this] { OnSpin(1); });
    connect(down, &QToolButton::clicked, this, [this] { OnSpin(-1); });
    connect(one, &QPushButton::clicked, this, &CPenBrushLineDlg::OnSizeOne);
}

void CPenBrushLineDlg::OnInitDialog() {
    prefsmith::translateCaptions(*this);
    OnStyle();
}

void CPenBrushLineDlg::OnStyle() {
    // Comes first so that isCustom() sees the button just clicked.
    OnChange();
    fill().setEnabled(isCustom());
    blank().setEnabled(isCustom());
}

void CPenBrushLineDlg::OnSpin(int step) {
    // Steps from the field, which every edit of the text keeps current. At 32 a step up is clamped
    // back to 32; a typed 50 stepped down gives 49 and lands on 32; an empty edit counts as 0 and
    // steps up to 1.
    takeSize(std::clamp(m_sizeValue + step, kMinimumPen, kMaximumPen));
}

void CPenBrushLineDlg::OnSizeOne() {
    m_bindings.read();
    takeSize(1);
}

void CPenBrushLineDlg::takeSize(int size) {
    // A step against a limit ends here and does not mark the owner modified.
    if (size == m_sizeValue) {
        return;
    }
    m_sizeValue = size;
    // Rewrites all bound controls, so the other fields must be current or their edits would be
    // lost. It raises no change signal, which is why OnChange() is called by hand.
    m_bindings.show();
    OnChange();
}

bool CPenBrushLineDlg::Apply() {
    m_bindings.read();
    const bool valid = prefsmith::meetsAll(
        {customCounts(),
         {m_sizeValue >= kMinimumPen && m_sizeValue <= kMaximumPen, u"pen size error"_qs, m_size}});
    if (!valid) {
        return false;
    }
    // Nothing is written until all checks have passed, so a refused dialog leaves the stored
    // values as they were. The counts are stored with a preset style too, and the next dialog
    // loads them again.
    SetPenBrushLineParameters(kLineStyle, m_style);
    SetPenBrushLineParameters(kLineFill, m_fillValue);
    SetPenBrushLineParameters(kLineBlank, m_blankValue);
    SetPenBrushLineParameters(kLineSize, m_sizeValue);
    SetPenBrushLineParameters(kLineTransparency, m_transparency);
    return true;
}

CPenBrushRectDlg::CPenBrushRectDlg(prefsmith::PropertyPage* owner)
    : PenBrushDialog(owner, kBrushStyles),
      m_isMeshValue(GetPenBrushRectParameters(kRectIsMesh)),
      m_normalMesh(GetPenBrushRectParameters(kRectNormalMesh)),
      m_transparency(GetPenBrushRectParameters(kRectTransparency)),
      m_symmetryHorz(GetPenBrushRectParameters(kRectSymmetryHorz)),
      m_symmetryVert(GetPenBrushRectParameters(kRectSymmetryVert)),
      m_isMesh(new QCheckBox(u"Is Mesh"_qs)) {
    m_style = GetPenBrushRectParameters(kRectStyle);
    m_fillValue = GetPenBrushRectParameters(kRectFill);
    m_blankValue = GetPenBrushRectParameters(kRectBlank);

    auto* normalMesh = new QCheckBox(u"Normal Mesh"_qs);
    auto* transparency = new QCheckBox(u"Transparency"_qs);
    auto* symmetryHorz = new QCheckBox(u"Symmetry Horz"_qs);
    auto* symmetryVert = new QCheckBox(u"Symmetry Vert"_qs);
    for (QCheckBox* box : {m_isMesh, normalMesh, transparency, symmetryHorz, symmetryVert}) {
        m_options->addWidget(box);
    }

    m_bindings.check(m_isMesh, m_isMeshValue);
    m_bindings.check(normalMesh, m_normalMesh);
    m_bindings.check(transparency, m_transparency);
    m_bindings.check(symmetryHorz, m_symmetryHorz);
    m_bindings.check(symmetryVert, m_symmetryVert);
    m_bindings.show();
    // The mesh box and the fill edit have handlers of their own because both affect the blank
    // edit.
    prefsmith::PageBindings::onChange(m_isMesh, [this] { OnIsMesh(); });
    prefsmith::PageBindings::onChange(&fill(), [this] { OnFillChange(); });
    prefsmith::PageBindings::onChange(
        {&blank(), normalMesh, transparency, symmetryHorz, symmetryVert}, [this] { OnChange(); });
}

void CPenBrushRectDlg::OnInitDialog() {
    prefsmith::translateCaptions(*this);
    OnStyle();
}

void CPenBrushRectDlg::OnStyle() {
    OnChange();
    m_isMesh->setEnabled(isCustom());
    fill().setEnabled(isCustom());
    // Under the custom style the mesh box decides whether the blank edit is open; a preset style
    // locks it either way.
    if (isCustom()) {
        OnIsMesh();
    } else {
        blank().setEnabled(false);
    }
}

void CPenBrushRectDlg::OnIsMesh() {
    // Needed when the box itself is clicked; coming from OnStyle() it merely repeats the read.
    OnChange();
    blank().setEnabled(m_isMeshValue == 0);
}

// A mesh leaves as many cells blank as it fills.
void CPenBrushRectDlg::OnFillChange() {
    OnChange();
    // With a mesh, typing 3 as the fill makes the blank 3 as well. show() blocks signals, so
    // rewriting both edits does not start this handler again. An emptied fill edit reads as 0, and
    // both edits then show 0.
    if (m_isMeshValue != 0) {
        m_blankValue = m_fillValue;
        m_bindings.show();
    }
}

bool CPenBrushRectDlg::Apply() {
    m_bindings.read();
    if (!prefsmith::meetsAll({customCounts()})) {
        return false;
    }
    SetPenBrushRectParameters(kRectStyle, m_style);
    SetPenBrushRectParameters(kRectIsMesh, m_isMeshValue);
    SetPenBrushRectParameters(kRectFill, m_fillValue);
    SetPenBrushRectParameters(kRectBlank, m_blankValue);
    SetPenBrushRectParameters(kRectNormalMesh, m_normalMesh);
    SetPenBrushRectParameters(kRectTransparency, m_transparency);
    SetPenBrushRectParameters(kRectSymmetryHorz, m_symmetryHorz);
    SetPenBrushRectParameters(kRectSymmetryVert, m_symmetryVert);
    return true;
}

}  // namespace prefsmith
