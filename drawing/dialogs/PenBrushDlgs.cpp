/*
 * Builds the line and rectangle dialogs and ties their controls to an options struct loaded on
 * construction. The bindings carry values both ways: a handler first reads the controls into the
 * struct, then either opens and closes edits or changes a value and shows the struct again. The
 * choice of style decides which custom count edits are open, both on opening and on each change.
 * OK hands the struct to CheckAndSave, along with a function that maps a refused field to its
 * edit.
 */
#include "drawing/dialogs/PenBrushDlgs.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace sketchkit {
namespace {

// The style radios in columns of `rows`, and below them the custom counts
// as fill "x" blank.
QGroupBox* styleBox(const QString& title, QButtonGroup& styles, int rows, QLineEdit* fill,
                    QLineEdit* blank, QLayout* extra) {
    auto* box = new QGroupBox(title);
    auto* grid = new QGridLayout(box);
    const QList<QAbstractButton*> buttons = styles.buttons();
    for (qsizetype at = 0; at < buttons.size(); ++at) {
        // Fills column by column: with 4 rows, button 5 goes to row 1 of column 1. The row
        // numbered `rows` is therefore the first free one below the radios.
        grid->addWidget(buttons[at], static_cast<int>(at % rows), static_cast<int>(at / rows));
    }
    auto* counts = new QHBoxLayout;
    counts->addWidget(fill);
    counts->addWidget(new QLabel(u"x"_qs));
    counts->addWidget(blank);
    // With `extra` the two share the row, one column each; otherwise the counts span both columns,
    // which fits a list of styles that fills two columns.
    if (extra != nullptr) {
        grid->addLayout(extra, rows, 0);
        grid->addLayout(counts, rows, 1);
    } else {
        grid->addLayout(counts, rows, 0, 1, 2);
    }
    return box;
}

QToolButton* arrowButton(Qt::ArrowType arrow, const QString& name) {
    auto* button = new QToolButton;
    button->setArrowType(arrow);
    button->setObjectName(name);
    return button;
}

}  // namespace

// The position of a style radio is the stored style: "Solid" is 0 and "Custom..." is 7, which must
// stay equal to kLineCustomStyle. Reordering the list would change what stored settings mean.
CLineDlg::CLineDlg(QWidget* parent)
    : ToolDialog(u"Line"_qs, parent),
      m_options(LineOptions::Load()),
      m_styles(newRadios({u"Solid", u"1x1", u"1x2", u"1x3", u"1x4", u"2x1", u"2x2", u"Custom..."})),
      m_fill(NamedNumberEdit(u"fill"_qs)),
      m_blank(NamedNumberEdit(u"blank"_qs)),
      m_size(NamedNumberEdit(u"size"_qs)) {
    QCheckBox* unlock = NamedCheck(u"Unlock"_qs);
    auto* up = arrowButton(Qt::UpArrow, u"up"_qs);
    auto* down = arrowButton(Qt::DownArrow, u"down"_qs);
    auto* one = new QPushButton(u"1"_qs);
    one->setObjectName(u"one"_qs);
    auto* pen = new QHBoxLayout;
    pen->addWidget(new QLabel(u"Pen"_qs));
    pen->addWidget(m_size, 1);
    pen->addWidget(up);
    pen->addWidget(down);
    pen->addWidget(one);

    auto* content = new QVBoxLayout;
    content->addWidget(unlock);
    content->addWidget(styleBox(u"Style"_qs, *m_styles, 4, m_fill, m_blank, nullptr));
    content->addLayout(pen);
    setContent(content);

    m_bindings.check(unlock, m_options.unlock);
    m_bindings.radios(m_styles, m_options.style);
    m_bindings.number(m_fill, m_options.fill);
    m_bindings.number(m_blank, m_options.blank);
    m_bindings.number(m_size, m_options.size);
    m_bindings.show();
    // Connected after the first show, so that filling the controls does not run the handler;
    // OnInitDialog calls it once instead.
    prefsmith::PageBindings::onChange(m_styles, [this] { OnStyle(); });
    connect(up, &QToolButton::clicked, this, [this] { OnSpin(1); });
    connect(down, &QToolButton::clicked, this, [this] { OnSpin(-1); });
    connect(one, &QPushButton::clicked, this, &CLineDlg::OnSizeOne);
}

void CLineDlg::OnInitDialog() {
    OnStyle();
}

// The struct still holds the previous style until it is read. A fixed style only closes the count
// edits; their numbers stay and are stored with the rest.
void CLineDlg::OnStyle() {
    m_bindings.read();
    const bool custom = m_options.style == kLineCustomStyle;
    m_fill->setEnabled(custom);
    m_blank->setEnabled(custom);
}

// The step starts from the size now in the edit, even if it was typed a moment ago. At the upper
// limit, 32 and a step up stay 32, and takeSize then does nothing.
void CLineDlg::OnSpin(int delta) {
    m_bindings.read();
    takeSize(LineOptions::SpunSize(m_options.size, delta));
}

void CLineDlg::OnSizeOne() {
    m_bindings.read();
    takeSize(1);
}

// Callers must read the bindings first: the show rewrites all bound controls from the struct, and
// would otherwise undo entries not read yet.
void CLineDlg::takeSize(int size) {
    if (size != m_options.size) {
        m_options.size = size;
        m_bindings.show();
    }
}

bool CLineDlg::Apply() {
    // The fill edit stands for both counts, since Fill is the only field a line can be refused
    // for.
    return CheckAndSave(m_options, [this](LineOptions::Field) { return m_fill; });
}

// As in the line dialog, list positions are stored values: "Custom..." is 9 and must match
// kRectCustomStyle.
CRectDlg::CRectDlg(const QString& title, QWidget* parent)
    : ToolDialog(title, parent),
      m_options(RectOptions::Load()),
      m_styles(newRadios({u"Solid", u"1x1", u"1x2", u"1x3", u"1x4", u"2x1", u"2x2", u"Mesh 1x1",
                          u"Mesh 2x2", u"Custom..."})),
      m_isMesh(NamedCheck(u"Is Mesh"_qs, u"isMesh"_qs)),
      m_width(NamedNumberEdit(u"width"_qs)),
      m_height(NamedNumberEdit(u"height"_qs)),
      m_fill(NamedNumberEdit(u"fill"_qs)),
      m_blank(NamedNumberEdit(u"blank"_qs)) {
    auto* size = new QGroupBox(u"Size"_qs);
    auto* sizeGrid = new QGridLayout(size);
    sizeGrid->addWidget(new QLabel(u"Width"_qs), 0, 0);
    sizeGrid->addWidget(m_width, 0, 1);
    sizeGrid->addWidget(new QLabel(u"Height"_qs), 1, 0);
    sizeGrid->addWidget(m_height, 1, 1);
    QCheckBox* concentric = NamedCheck(u"Concentric"_qs);

    // The order gives the stored centre: 0 left bottom, 1 left top, 2 centre.
    QButtonGroup* centres =
        newRadios({u"Rectangle LeftBottom", u"Rectangle LeftTop", u"Rectangle Center"});
    auto* centre = new QGroupBox(u"Center"_qs);
    auto* centreColumn = new QVBoxLayout(centre);
    for (QAbstractButton* button : centres->buttons()) {
        centreColumn->addWidget(button);
    }

    auto* left = new QVBoxLayout;
    left->addWidget(size);
    left->addWidget(concentric);
    left->addWidget(centre);
    left->addStretch(1);

    QCheckBox* normalMesh = NamedCheck(u"Normal Mesh"_qs);
    QCheckBox* transparency = NamedCheck(u"Transparency"_qs);
    QCheckBox* symmetryHorz = NamedCheck(u"Symmetry Horz"_qs);
    QCheckBox* symmetryVert = NamedCheck(u"Symmetry Vert"_qs);
    auto* mesh = new QHBoxLayout;
    mesh->addWidget(m_isMesh);
    // Five rows put the ten styles in two columns, with "Is Mesh" and the counts in row 5. The
    // switches added below start at row 6, so a different row count here means moving them as
    // well.
    QGroupBox* brush = styleBox(u"Brush"_qs, *m_styles, 5, m_fill, m_blank, mesh);
    // The cast relies on styleBox giving its box a QGridLayout.
    auto* brushGrid = static_cast<QGridLayout*>(brush->layout());
    brushGrid->addWidget(normalMesh, 6, 0);
    brushGrid->addWidget(transparency, 6, 1);
    brushGrid->addWidget(symmetryHorz, 7, 0);
    brushGrid->addWidget(symmetryVert, 7, 1);
    auto* output = new QPushButton(u"Output"_qs);
    output->setObjectName(u"output"_qs);
    auto* right = new QVBoxLayout;
    right->addWidget(brush);
    right->addWidget(output, 0, Qt::AlignRight);
    right->addStretch(1);

    auto* content = new QHBoxLayout;
    content->addLayout(left);
    content->addLayout(right);
    setContent(content);

    m_bindings.number(m_width, m_options.width);
    m_bindings.number(m_height, m_options.height);
    m_bindings.radios(centres, m_options.center);
    m_bindings.check(concentric, m_options.concentric);
    m_bindings.radios(m_styles, m_options.style);
    m_bindings.check(m_isMesh, m_options.isMesh);
    m_bindings.number(m_fill, m_options.fill);
    m_bindings.number(m_blank, m_options.blank);
    m_bindings.check(normalMesh, m_options.normalMesh);
    m_bindings.check(transparency, m_options.transparency);
    m_bindings.check(symmetryHorz, m_options.symmetryHorz);
    m_bindings.check(symmetryVert, m_options.symmetryVert);
    m_bindings.show();
    // These too are connected after the first show, so loading a mesh does not set off the copying
    // in OnFillChange.
    prefsmith::PageBindings::onChange(m_styles, [this] { OnStyle(); });
    prefsmith::PageBindings::onChange(m_isMesh, [this] { OnIsMesh(); });
    prefsmith::PageBindings::onChange(m_fill, [this] { OnFillChange(); });
    connect(output, &QPushButton::clicked, this, &CRectDlg::OnOutput);
}

void CRectDlg::OnInitDialog() {
    OnStyle();
}

void CRectDlg::OnStyle() {
    m_bindings.read();
    const bool custom = m_options.style == kRectCustomStyle;
    m_isMesh->setEnabled(custom);
    m_fill->setEnabled(custom);
    // The blank count needs both the custom style and no mesh, so the custom case leaves it to
    // OnIsMesh, while a fixed style closes it outright.
    if (custom) {
        OnIsMesh();
    } else {
        m_blank->setEnabled(false);
    }
}

void CRectDlg::OnIsMesh() {
    m_bindings.read();
    m_blank->setEnabled(m_options.isMesh == 0);
}

// In a mesh the blank count follows the fill count as it changes: a fill of 3 makes the blank 3 as
// well. Without a mesh the two stay independent.
void CRectDlg::OnFillChange() {
    m_bindings.read();
    if (m_options.isMesh != 0) {
        m_options.blank = m_options.fill;
        m_bindings.show();
    }
}

void CRectDlg::OnOutput() {
    // Set before accept, so that the flag is already there for the caller when the dialog closes.
    m_bOutput = true;
    accept();
}

bool CRectDlg::Apply() {
    return CheckAndSave(m_options, [this](RectOptions::Field field) {
        switch (field) {
            case RectOptions::Field::Width:
                return m_width;
            case RectOptions::Field::Height:
                return m_height;
            case RectOptions::Field::Fill:
                // Fill leaves the switch for the return below, which also gives the function a
                // value on every path.
                break;
        }
        return m_fill;
    });
}

}  // namespace sketchkit
