/*
 * Runs the craft bill dialog: it gathers a knitted piece's fields, row grids and cycles, keeps
 * them consistent, and draws the piece. Widgets are bound to the form's fields, and an edit passes
 * through Apply, which reads the widgets, runs a rule and shows the result again, diagram
 * included. OK validates and generates the full pattern, Preview generates it for display, and
 * Contour draws just an outline before closing. The pattern object holds the drawn canvases, which
 * the caller fetches after the dialog was accepted. Code that uses the fields must first read the
 * bindings, or it works on old values.
 */
#include "flatmachine/craft/CraftCxDlg.h"

#include "flatmachine/VelmarType.h"
#include "flatmachine/craft/CheckDataWindow.h"
#include "flatmachine/craft/CraftCxAdvancedSheet.h"
#include "flatmachine/craft/CraftCxLists.h"
#include "flatmachine/craft/CraftCxPreviewDlg.h"
#include "flatmachine/craft/CraftDlgButtons.h"
#include "flatmachine/craft/diagram/CraftCxContour.h"
#include "flatmachine/craft/diagram/CraftCxDiagramDlg.h"
#include "flatmachine/craft/diagram/CraftCxDiagramFrame.h"
#include "flatmachine/craft/files/CraftCxParameterFile.h"
#include "flatmachine/craft/files/CraftFileCommands.h"
#include "flatmachine/craft/grids/CraftCxCycleGridCtrl.h"
#include "flatmachine/craft/grids/CraftCxGridCtrl.h"
#include "language/LanguageHelper.h"
#include "settings/boxes/Message.h"
#include "settings/controls/FloatEdit.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/pages/PropertyMachineType.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmar {
namespace {

using Control = CraftCxControl;

constexpr int kDensityDecimals = 2;
constexpr int kSmallNumberWidth = 40;
constexpr int kLabelGap = 3;
constexpr int kDiagramWidth = 200;
constexpr QRgb kReadOutColour = qRgb(255, 0, 0);

// The order in which the tabs are first added. Pages are stored by Tab value, so this order does
// not affect how they are found.
constexpr std::array<CCraftCxDlg::Tab, CCraftCxDlg::TabCount> kTabs{
    CCraftCxDlg::LeftBody, CCraftCxDlg::RightBody, CCraftCxDlg::LeftNeck, CCraftCxDlg::RightNeck,
    CCraftCxDlg::Cycle};

// Fills the two placeholders one after the other: once the first %d has become a number, the next
// search finds the second. So 120 and 80 give "Width: 120 Height: 80", or "(120,80)" when the
// figures are no width. No read-out gives an empty text, which clears the label.
QString readOutText(const std::optional<CraftCxReadOut>& readOut) {
    if (!readOut)
        return {};
    QString text = readOut->isWidth ? Translated(u"Width: %d Height: %d"_qs) : u"(%d,%d)"_qs;
    for (const int number : {readOut->first, readOut->second}) {
        // Searched for in the translated text, so a translation that lacks a placeholder loses
        // that number and nothing else.
        const qsizetype at = text.indexOf(u"%d"_qs);
        if (at >= 0)
            text.replace(at, 2, QString::number(number));
    }
    return text;
}

QString tabCaption(CCraftCxDlg::Tab tab) {
    switch (tab) {
        case CCraftCxDlg::LeftBody:
            return Translated(u"Left Body"_qs);
        case CCraftCxDlg::RightBody:
            return Translated(u"Right Body"_qs);
        case CCraftCxDlg::LeftNeck:
            return Translated(u"Left Neck"_qs);
        case CCraftCxDlg::RightNeck:
            return Translated(u"Right Neck"_qs);
        default:
            break;
    }
    return Translated(u"Cycle"_qs);
}

}  // namespace

// Builds all widgets before connecting them, because ConnectRules looks up controls and buttons
// that the Build methods have registered.
CCraftCxDlg::CCraftCxDlg(CVelmarType& machine, QWidget* parent)
    : QDialog(parent),
      m_machine(machine),
      m_settings(LoadCraftCxSettings()),
      m_pattern(machine),
      m_form(m_pattern.KnitColumns()),
      m_checkPoint(LoadCraftCxCheckPoint()) {
    m_caption = Translated(u"Craft Bill"_qs);
    setWindowTitle(m_caption);
    auto* fields = new QGridLayout;
    fields->setVerticalSpacing(2);
    BuildFields(*fields);
    auto* body = new QHBoxLayout;
    body->addLayout(fields);
    body->addWidget(BuildCentre(), 1);
    body->addWidget(BuildRight());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(BuildButtons());
    // Sized once to their entries: a list that resizes itself to the entry it
    // shows would leave its column.
    for (QComboBox* combo : findChildren<QComboBox*>()) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    }
    ConnectRules();
    // The widgets must get the form's initial values first: Apply starts by reading the widgets,
    // and blank ones would overwrite the fields.
    ShowForm();
    Apply(&CraftCxForm::UpdateControlStates);
    LoadDefaultCraft();
}

// The binding holds on to `field` itself, so the field must stay at its address for as long as the
// dialog uses its bindings.
QLineEdit* CCraftCxDlg::AddNumber(int& field, bool negatives) {
    QLineEdit* edit =
        negatives ? prefsmith::newSignedNumberEdit(this) : prefsmith::newNumberEdit(this);
    edit->setFixedWidth(kCraftNumberWidth);
    m_bindings.number(edit, field);
    return edit;
}

QCheckBox* CCraftCxDlg::AddCheck(const QString& baseText, int& field) {
    auto* box = new QCheckBox(Translated(baseText), this);
    m_bindings.check(box, field);
    return box;
}

QComboBox* CCraftCxDlg::AddCombo(int& field) {
    auto* combo = new QComboBox(this);
    m_bindings.index(combo, field);
    return combo;
}

// Buttons are filed under their untranslated text, so a lookup such as m_buttons.at(u"Save"_qs)
// works in every language.
QPushButton* CCraftCxDlg::AddButton(const QString& baseText) {
    return AddCraftButton(*this, m_buttons, baseText);
}

// Fills a grid from top to bottom with a shared row counter that the two helpers advance. Controls
// passed through Track are the ones whose enabled state ShowForm sets from the form; the rest stay
// as they were created.
void CCraftCxDlg::BuildFields(QGridLayout& grid) {
    tagCraftCxFields& f = m_form.Fields();
    int row = 0;
    // Column 0 takes the caption, columns 1 and 2 the control. The buddy link lets a mnemonic in
    // the caption move the focus to the control.
    const auto labelled = [&](const QString& label, QWidget* control) {
        auto* caption = new QLabel(Translated(label), this);
        caption->setBuddy(control);
        grid.addWidget(caption, row, 0);
        grid.addWidget(control, row++, 1, 1, 2);
    };
    const auto pair = [&](QWidget* left, QWidget* right) {
        grid.addWidget(left, row, 0);
        grid.addWidget(right, row++, 1, 1, 2);
    };

    m_pullBoard = AddCheck(u"Pull Board"_qs, f.PullBoard);
    // Shown as a link: UpdateSystemName writes the anchor, and a click on it reaches OnSystem.
    m_system = new QLabel(this);
    m_system->setTextFormat(Qt::RichText);
    connect(m_system, &QLabel::linkActivated, this, &CCraftCxDlg::OnSystem);
    pair(m_pullBoard, m_system);
    m_startNeedles = AddNumber(f.StartNeedles);
    labelled(u"Start Needles"_qs, m_startNeedles);
    m_needlesOffset = AddNumber(f.NeedlesOffset, true);
    labelled(u"Needles Offset"_qs, m_needlesOffset);
    labelled(u"Rubbishs"_qs, Track(Control::Rubbishs, AddNumber(f.Rubbishs)));
    labelled(u"Ribbings"_qs, AddNumber(f.Ribbings));

    m_ribbingKind = AddCombo(f.RibbingKind);
    FillRibbingKindCombo(*m_ribbingKind, m_machine.GetFactoryId());
    labelled(u"Ribbing"_qs, m_ribbingKind);
    m_knitKind = AddCombo(f.KnitKind);
    FillKnitKindCombo(*m_knitKind);
    m_ribbingSide = Track(Control::RibbingSide, AddCombo(f.RibbingSide));
    FillRibbingSideCombo(*m_ribbingSide);
    pair(m_knitKind, m_ribbingSide);
    m_joinLycar = AddCheck(u"Join Lycar"_qs, f.JoinLycar);
    pair(m_joinLycar, Track(Control::LycarCount, AddNumber(f.LycarCount)));

    m_neckKind = AddCombo(f.NeckKind);
    prefsmith::fillTranslated(*m_neckKind, NeckKindEntries());
    labelled(u"Neck"_qs, m_neckKind);
    m_side = Track(Control::Side, AddCombo(f.Side));
    prefsmith::fillTranslated(*m_side, SideEntries());
    // Has no caption of its own, so it is placed directly in the control columns and the row must
    // be advanced by hand.
    grid.addWidget(m_side, row++, 1, 1, 2);
    labelled(u"Middle Needles"_qs, Track(Control::MiddleNeedles, AddNumber(f.MiddleNeedles)));
    labelled(u"Left Needles"_qs, Track(Control::LeftNeedles, AddNumber(f.LeftNeedles)));
    labelled(u"Right Needles"_qs, Track(Control::RightNeedles, AddNumber(f.RightNeedles)));
    labelled(u"Neck Offset"_qs, Track(Control::NeckOffset, AddNumber(f.NeckOffset, true)));

    m_symmetryBody = AddCheck(u"Symmetry Body"_qs, f.SymmetryBody);
    m_symmetryNeck = AddCheck(u"Symmetry Neck"_qs, f.SymmetryNeck);
    pair(m_symmetryBody, m_symmetryNeck);
    m_keepKnit = AddCheck(u"Keep Knit"_qs, f.KeepKnit);
    pair(m_keepKnit, Track(Control::KeepIntarsia, AddCheck(u"Keep Intarsia"_qs, f.KeepIntarsia)));

    auto* centre = new QHBoxLayout;
    for (const auto& [control, field, label] :
         {std::tuple{Control::KnitCenterCol, &f.KnitCenterCol, u"Col"_qs},
          std::tuple{Control::KnitCenterRow, &f.KnitCenterRow, u"Row"_qs}}) {
        QLineEdit* edit = Track(control, AddNumber(*field));
        // Narrows the width that AddNumber has just set, as two fields with their labels share one
        // grid row here.
        edit->setFixedWidth(kSmallNumberWidth);
        centre->addWidget(edit);
        centre->addSpacing(kLabelGap);
        centre->addWidget(new QLabel(Translated(label), this));
        centre->addSpacing(kLabelGap);
    }
    centre->addStretch(1);
    grid.addWidget(new QLabel(Translated(u"Knit Center"_qs), this), row, 0);
    grid.addLayout(centre, row++, 1, 1, 2);
    labelled(u"Margin Horz(up)"_qs, Track(Control::MarginHorzUp, AddNumber(f.MarginHorzUp)));
    labelled(u"Margin Horz(down)"_qs, Track(Control::MarginHorzDown, AddNumber(f.MarginHorzDown)));
    labelled(u"Margin Vert"_qs, Track(Control::MarginVert, AddNumber(f.MarginVert)));

    pair(AddCheck(u"Front Fall"_qs, f.FrontFall),
         AddCheck(u"Back Revolution"_qs, f.BackRevolution));
    pair(Track(Control::VNeckSplit, AddCheck(u"v-neck split"_qs, f.VNeckSplit)),
         Track(Control::VNeckSplitValue, AddNumber(f.VNeckSplitValue, true)));
    pair(Track(Control::CNeckSplit, AddCheck(u"c-neck split"_qs, f.CNeckSplit)),
         Track(Control::VNeckIntarsia, AddCheck(u"v-neck intarsia"_qs, f.VNeckIntarsia)));
    // `row` is now the first unused row; giving it the stretch keeps the filled rows together at
    // the top when the dialog grows.
    grid.setRowStretch(row, 1);
}

QWidget* CCraftCxDlg::BuildCentre() {
    tagCraftCxFields& f = m_form.Fields();
    auto* centre = new QWidget(this);
    m_tabs = new CCraftCxTabWnd(centre);
    // The user can drag tabs to another place, so a tab's position says nothing about its page.
    // Code that needs a page compares or looks up the page widget.
    m_tabs->setMovable(true);
    for (const Tab tab : kTabs) {
        m_tabPages[tab] = new QWidget(m_tabs);
        m_tabs->addTab(m_tabPages[tab], tabCaption(tab));
    }
    // Needs the tab pages made above, since each grid becomes the content of one.
    BuildGrids();
    auto* switches = new QVBoxLayout;
    switches->addWidget(
        Track(Control::TakeMiddlePin, AddCheck(u"Take Middle Pin"_qs, f.TakeMiddlePin)));
    switches->addWidget(AddCheck(u"Display Center"_qs, f.DisplayCenter));
    switches->addStretch(1);
    auto* marks = new QHBoxLayout;
    marks->addLayout(switches);
    marks->addWidget(BuildMarkGroup());
    marks->addStretch(1);
    // The piece's figures, which its diagram writes.
    auto* readOuts = new QHBoxLayout;
    // Bound by reference, so that the loop stores each new label in m_readOuts, where
    // RedrawDiagram later finds it.
    for (QLabel*& readOut : m_readOuts) {
        readOut = new QLabel(centre);
        QPalette red = readOut->palette();
        red.setColor(QPalette::WindowText, QColor::fromRgb(kReadOutColour));
        readOut->setPalette(red);
        readOuts->addWidget(readOut, 1);
    }
    m_readOuts[CraftCxOutline::CentreReadOut]->setAlignment(Qt::AlignCenter);
    m_readOuts[CraftCxOutline::RightReadOut]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(marks);
    layout->addLayout(readOuts);
    return centre;
}

QGroupBox* CCraftCxDlg::BuildMarkGroup() {
    tagCraftCxFields& f = m_form.Fields();
    auto* group = new QGroupBox(Translated(u"Mark"_qs), this);
    QCheckBox* middleMark = Track(Control::MiddleMark, AddCheck(u"middle mark"_qs, f.MiddleMark));
    QComboBox* size = AddCombo(f.MarkSize);
    prefsmith::fillTranslated(*size, MarkSizeEntries());
    QComboBox* kind = AddCombo(f.MarkKind);
    prefsmith::fillTranslated(*kind, MarkKindEntries());
    auto* grid = new QGridLayout(group);
    grid->addWidget(middleMark, 0, 0);
    grid->addWidget(Track(Control::MiddleMarkValue, AddNumber(f.MiddleMarkValue)), 0, 1);
    grid->addWidget(new QLabel(Translated(u"Size"_qs), group), 1, 0);
    grid->addWidget(size, 1, 1);
    grid->addWidget(kind, 1, 2);
    return group;
}

QWidget* CCraftCxDlg::BuildRight() {
    tagCraftCxFields& f = m_form.Fields();
    auto* right = new QWidget(this);
    m_diagram = new CCraftCxDiagramFrame(right);
    m_diagram->setMinimumWidth(kDiagramWidth);
    connect(m_diagram, &CCraftCxDiagramFrame::Clicked, this, &CCraftCxDlg::ShowDiagram);
    m_densityVert = new prefsmith::FloatEdit(kDensityDecimals, false, right);
    m_densityHorz = new prefsmith::FloatEdit(kDensityDecimals, false, right);
    auto* densities = new QGridLayout;
    for (const auto& [edit, field, label] :
         {std::tuple{m_densityVert, &f.DensityVert, u"Density Vert"_qs},
          std::tuple{m_densityHorz, &f.DensityHorz, u"Density Horz"_qs}}) {
        edit->setFixedWidth(kCraftNumberWidth);
        m_bindings.decimal(edit, *field, kDensityDecimals);
        // The row count grows with each pair added, so the second density lands below the first.
        const int row = densities->rowCount();
        densities->addWidget(new QLabel(Translated(label), right), row, 0);
        densities->addWidget(edit, row, 1);
    }
    QPushButton* preview = Track(Control::Preview, AddButton(u"Preview"_qs));
    auto* layout = new QVBoxLayout(right);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_diagram, 1);
    layout->addWidget(AddButton(u"Contour"_qs), 0, Qt::AlignRight);
    layout->addLayout(densities);
    layout->addWidget(preview, 0, Qt::AlignRight);
    return right;
}

QWidget* CCraftCxDlg::BuildButtons() {
    auto* buttons = new QWidget(this);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    // This call must supply OK and Cancel besides the four named here, because ConnectRules looks
    // both up in m_buttons.
    AddCraftButtonRow(*this, m_buttons, *row, {u"New"_qs, u"Load"_qs, u"Save"_qs, u"Check"_qs});
    row->addWidget(AddButton(u"Advanced"_qs));
    row->addStretch(1);
    return buttons;
}

// Ties each control to the form rule that its change calls for. Boxes, lists and edits differ in
// the signal, but all end in Apply; a null rule means that the fields are just read and the piece
// redrawn.
void CCraftCxDlg::ConnectRules() {
    // clicked comes from the user and not from setChecked, so ShowForm can write the boxes without
    // setting off their rules.
    const auto onClick = [this](QAbstractButton* button, void (CraftCxForm::*rule)()) {
        connect(button, &QAbstractButton::clicked, this, [this, rule] { Apply(rule); });
    };
    onClick(m_joinLycar, &CraftCxForm::ApplyJoinLycarRule);
    onClick(m_pullBoard, &CraftCxForm::ApplyPullBoardRule);
    onClick(m_keepKnit, &CraftCxForm::ApplyKeepKnitRule);
    onClick(&Check(Control::VNeckSplit), &CraftCxForm::ApplyVNeckSplitRule);
    onClick(&Check(Control::MiddleMark), &CraftCxForm::ApplyMiddleMarkRule);
    // The symmetry boxes show or hide the right-side tabs, which follow the fields.
    onClick(m_symmetryBody, nullptr);
    onClick(m_symmetryNeck, nullptr);

    const auto onSelect = [this](QComboBox* combo, void (CraftCxForm::*rule)()) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this, rule] { Apply(rule); });
    };
    onSelect(m_ribbingKind, &CraftCxForm::ApplyRibbingKindRule);
    onSelect(m_neckKind, &CraftCxForm::ApplyNeckKindRule);
    onSelect(m_side, &CraftCxForm::ApplySideRule);

    // editingFinished comes on Enter or when the focus leaves, so a rule sees the finished number
    // and not each digit on the way to it.
    const auto onLeave = [this](QLineEdit* edit, void (CraftCxForm::*rule)()) {
        connect(edit, &QLineEdit::editingFinished, this, [this, rule] { Apply(rule); });
    };
    onLeave(m_startNeedles, &CraftCxForm::ApplyStartNeedlesRule);
    onLeave(&Edit(Control::VNeckSplitValue), &CraftCxForm::NormaliseVNeckSplitValue);
    onLeave(m_densityVert, &CraftCxForm::ApplyDensityRule);
    onLeave(m_densityHorz, &CraftCxForm::ApplyDensityRule);
    // Every other field redraws the piece when it is left.
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        // The search also returns the edits given a rule above. Qt calls slots in the order of
        // connection, so for those the rule runs first and this plain pass after it.
        onLeave(edit, nullptr);
    }
    // The outline depends on the page in front and on the current grid rows, so both changes call
    // for a redraw even though no field has changed.
    connect(m_tabs, &QTabWidget::currentChanged, this, &CCraftCxDlg::RedrawDiagram);
    connect(m_tabs, &CCraftCxTabWnd::GridSelectionChanged, this, &CCraftCxDlg::RedrawDiagram);

    connect(m_buttons.at(u"New"_qs), &QPushButton::clicked, this, &CCraftCxDlg::OnNew);
    connect(m_buttons.at(u"OK"_qs), &QPushButton::clicked, this, &CCraftCxDlg::accept);
    connect(m_buttons.at(u"Cancel"_qs), &QPushButton::clicked, this, &CCraftCxDlg::reject);
    connect(m_buttons.at(u"Advanced"_qs), &QPushButton::clicked, this, &CCraftCxDlg::OnAdvanced);
    connect(m_buttons.at(u"Preview"_qs), &QPushButton::clicked, this, &CCraftCxDlg::OnPreview);
    connect(m_buttons.at(u"Save"_qs), &QPushButton::clicked, this, &CCraftCxDlg::SaveCraftFile);
    connect(m_buttons.at(u"Check"_qs), &QPushButton::clicked, this, &CCraftCxDlg::OnCheck);
    connect(m_buttons.at(u"Contour"_qs), &QPushButton::clicked, this, &CCraftCxDlg::OnContour);
    BuildLoadMenu(*m_buttons.at(u"Load"_qs));
}

// The one path from an edit to the screen. Reading first lets the rule see what the user entered,
// and showing last brings back any fields the rule changed. Calling a rule without the read would
// work on old fields, and without ShowForm the next read would overwrite the rule's result with
// the widgets' old contents.
void CCraftCxDlg::Apply(void (CraftCxForm::*rule)()) {
    m_bindings.read();
    if (rule != nullptr) {
        (m_form.*rule)();
    }
    ShowForm();
}

// Brings everything visible in line with the fields. Unread entries in the widgets are
// overwritten, so callers read the bindings first unless they mean to replace the entries, as
// OnNew and ShowBill do.
void CCraftCxDlg::ShowForm() {
    m_bindings.show();
    for (const auto& [control, widget] : m_controls) {
        widget->setEnabled(m_form.IsEnabled(control));
    }
    // The index is looked up by page each time, as the tabs may have been moved.
    m_tabs->setTabVisible(m_tabs->indexOf(m_tabPages[RightBody]), m_form.ShowsRightBody());
    m_tabs->setTabVisible(m_tabs->indexOf(m_tabPages[RightNeck]), m_form.ShowsRightNeck());
    UpdateSystemName();
    RedrawDiagram();
}

void CCraftCxDlg::UpdateSystemName() {
    QString name;
    prefsmith::CPropertyMachineType::GetSystemName4(name, -1);
    // The label shows rich text, so the name is escaped; otherwise a "<" or "&" in it would be
    // taken as markup.
    m_system->setText(u"<a href=\"system\">%1</a>"_qs.arg(name.toHtmlEscaped()));
}

// For controls that were tracked as line edits. With another kind of widget the cast yields null,
// which must not be dereferenced.
QLineEdit& CCraftCxDlg::Edit(CraftCxControl control) const {
    return *qobject_cast<QLineEdit*>(m_controls.at(control));
}

// Like Edit, but the control must have been tracked as a check box.
QCheckBox& CCraftCxDlg::Check(CraftCxControl control) const {
    return *qobject_cast<QCheckBox*>(m_controls.at(control));
}

QPushButton& CCraftCxDlg::Button(const QString& baseText) const {
    return *m_buttons.at(baseText);
}

// Passes on what accept() or OnContour() left in the pattern, so it is meant to be called after
// exec() has returned Accepted.
void CCraftCxDlg::GetBitmapList(std::list<stitchbed::BitmapInfoTag>& bitmaps) const {
    // Imported pictures reach the document through Keep Knit, which carries
    // them into the pattern's canvases.
    m_pattern.GetBitmapList(bitmaps);
}

// Works from the fields as they were last read, which accept() and OnContour() do before they
// close the dialog.
void CCraftCxDlg::GetYarnPlaces(std::span<std::uint8_t, CraftCxPattern::kYarnPlaces> places) const {
    m_pattern.GetYarnPlaces(places, m_form.Fields(), m_settings);
}

CCraftCxDlg::~CCraftCxDlg() {
    // The grids view the rows, which go before the dialog's child widgets.
    for (CCraftCxGridCtrl* grid : m_grids) {
        // Deleting a child takes it off its parent's list, so the dialog does not delete it a
        // second time.
        delete grid;
    }
    delete m_cycleGrid;
}

// Makes one grid for the cycles and one for each part. The first four Tab values must equal the
// CraftCxPart values, because a part's index is cast to the tab that holds its grid.
void CCraftCxDlg::BuildGrids() {
    const auto place = [this](Tab tab, prefsmith::CustomGrid* grid) {
        auto* layout = new QVBoxLayout(m_tabPages[tab]);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grid);
    };
    // Made before the row grids, whose changed handler refreshes it.
    m_cycleGrid = new CCraftCxCycleGridCtrl(m_parts.Cycles(), m_tabPages[Cycle]);
    place(Cycle, m_cycleGrid);
    for (int index = 0; index < PartCount; ++index) {
        const auto part = static_cast<CraftCxPart>(index);
        const bool body = m_parts.Rows(part).IsBody();
        // Each grid also gets the rows of the opposite side, for example the right body's rows for
        // the left body's grid.
        auto* grid =
            new CCraftCxGridCtrl(m_parts.Rows(part), m_parts.Rows(CraftCxPartRows::Opposite(part)),
                                 m_tabPages[static_cast<Tab>(index)]);
        // Asks the box at the moment of the call, so the grid follows the symmetry setting without
        // being told of changes. `body` chooses between the body box and the neck box.
        grid->SetSymmetryQuery([this, body] { return SymmetryCheck(body).isChecked(); });
        grid->SetChangedHandler([this] {
            m_cycleGrid->Refresh();
            RedrawDiagram();
        });
        m_grids[static_cast<std::size_t>(index)] = grid;
        place(static_cast<Tab>(index), grid);
        m_tabs->WatchGrid(*grid);
    }
    m_tabs->WatchGrid(*m_cycleGrid);
    // Connected after the grid's own handler, which takes the edit into the cycles.
    connect(m_cycleGrid, &QTableWidget::itemChanged, this, &CCraftCxDlg::RedrawDiagram);
}

// For callers that cannot be sure the widgets were read. FieldTotals leaves the widgets alone and
// is for code that runs after a read or on a redraw.
CraftCxTotals CCraftCxDlg::Totals() {
    m_bindings.read();
    return FieldTotals();
}

CraftCxTotals CCraftCxDlg::FieldTotals() {
    return CraftCxTotals(
        m_parts, m_form.Fields(), m_settings,
        {GetVelmarParameters(VelmarSystem), GetCraftCxParameters(CraftCxYarn2Position)});
}

// Finds the first part in use whose rows repeat too far, brings its tab to the front and names it
// in a message. It does not read the widgets, so the caller has to do that first.
bool CCraftCxDlg::CheckExpandedRows() {
    const tagCraftCxFields& f = m_form.Fields();
    for (int index = 0; index < PartCount; ++index) {
        const auto part = static_cast<CraftCxPart>(index);
        // A left part stands for both sides when the symmetry is set, so the right one is skipped.
        // With SymmetryBody 1 and SymmetryNeck 0, the left body and both neck sides are checked,
        // the neck only if the piece has neck parts.
        const bool inUse = m_parts.Rows(part).IsBody()
                               ? part == PartLeftBody || f.SymmetryBody == 0
                               : f.HasNeckParts() && (part == PartLeftNeck || f.SymmetryNeck == 0);
        // An expanded count of 0 means too many rows only where the part has rows at all; an empty
        // part is passed over before its count is asked for.
        if (!inUse || m_parts.Rows(part).RowCount() == 0 ||
            m_parts.Order(part).GetExpandRowCount(m_parts.Cycles()) != 0)
            continue;
        m_tabs->setCurrentWidget(m_tabPages[static_cast<Tab>(index)]);
        prefsmith::Message(
            CLanguageHelper::GetLangString(u"The rows of %s repeat beyond 4095 rows."_qs)
                .replace(u"%s"_qs, tabCaption(static_cast<Tab>(index))));
        return false;
    }
    return true;
}

// Resets fields, rows and cycles, each grid being refreshed after its rows have changed beneath
// it.
void CCraftCxDlg::OnNew() {
    m_form.SetDefaults();
    m_checkPoint = LoadCraftCxCheckPoint();
    for (int index = 0; index < PartCount; ++index) {
        CraftCxRows& rows = m_parts.Rows(static_cast<CraftCxPart>(index));
        rows.ResetRows(rows.RowsAtCreation());
        m_grids[static_cast<std::size_t>(index)]->Refresh();
    }
    m_parts.Cycles().ResetRows(CraftCxCycles::kRowsAtCreation);
    m_cycleGrid->Refresh();
    // Puts the defaults into the widgets before Apply reads them back; otherwise the old entries
    // would replace the defaults.
    ShowForm();
    Apply(&CraftCxForm::ApplyNewRules);
}

void CCraftCxDlg::OnAdvanced() {
    // Takes in what has been typed, since the ShowForm at the end would otherwise put the older
    // field values over it.
    m_bindings.read();
    RunCraftCxAdvancedSheet();
    // Apply may have stored pages even when the sheet was cancelled.
    ReloadSettings();
    ShowForm();
}

void CCraftCxDlg::ReloadSettings() {
    // Kept from before the reload, because the densities are converted just when the mode has
    // really changed. Converting them on every reload would alter numbers whose unit is still the
    // same.
    const int densityMode = m_settings[CraftCxDensityMode];
    m_settings = LoadCraftCxSettings();
    if (m_settings[CraftCxDensityMode] != densityMode) {
        m_form.ConvertDensities(m_settings[CraftCxDensityMode]);
    }
    for (CCraftCxGridCtrl* grid : m_grids) {
        // The grids take up the settings separately; replacing m_settings does not reach them.
        grid->ApplyCraftSettings();
    }
}

void CCraftCxDlg::BuildLoadMenu(QPushButton& load) {
    BuildCraftLoadMenu(load,
                       {.loadCraft = [this](bool withParameters) { LoadCraftFile(withParameters); },
                        .exportParameters = [this] { ExportParameters(); },
                        .importParameters = [this] { ImportParameters(); }},
                       {{u"Load Plainweft"_qs, [this] { LoadPlainweftCraft(); }},
                        {u"Load ZDF Craft"_qs, [this] { LoadZdfCraft(); }},
                        {u"Load B2H Craft"_qs, [this] { LoadB2hCraft(); }}});
}

// Gathers a copy of the whole bill from fields, part rows, cycles and parameter block. ShowBill is
// the way back for the first three; it leaves the parameter block alone.
CraftCxBill CCraftCxDlg::Bill() {
    m_bindings.read();
    CraftCxBill bill;
    bill.fields = m_form.Fields();
    for (int index = 0; index < PartCount; ++index) {
        bill.rows[static_cast<std::size_t>(index)] =
            m_parts.Rows(static_cast<CraftCxPart>(index)).Rows();
    }
    bill.cycles = m_parts.Cycles().Rows();
    bill.block = CraftCxParameterBlock();
    return bill;
}

void CCraftCxDlg::ShowBill(const CraftCxBill& bill) {
    // Assigned into the existing fields rather than put in their place, as the bindings refer to
    // these very members.
    m_form.Fields() = bill.fields;
    for (int index = 0; index < PartCount; ++index) {
        CraftCxRows& rows = m_parts.Rows(static_cast<CraftCxPart>(index));
        const auto& stored = bill.rows[static_cast<std::size_t>(index)];
        // A part without stored rows is blanked but keeps its number of lines to type in.
        // Resetting it to the empty list would leave a grid with no lines.
        if (stored.empty()) {
            rows.ClearAll();  // the grid keeps its number of rows
            m_grids[static_cast<std::size_t>(index)]->Refresh();
        } else {
            SetGridRowList(static_cast<CraftCxPart>(index), stored);
        }
    }
    CraftCxCycles& cycles = m_parts.Cycles();
    if (bill.cycles.empty()) {
        cycles.ClearRows();
    } else {
        // Emptied first, so that the list ends up with the bill's cycles alone: three stored
        // cycles give three lines, however many there were before.
        cycles.ResetRows(0);
        for (const tagCraftCxCycle& cycle : bill.cycles) {
            cycles.SetCycle(cycle, -1);
        }
    }
    m_cycleGrid->Refresh();
    ShowForm();
    Apply(&CraftCxForm::UpdateControlStates);
}

// Replaces a part's rows outright. The refresh comes after the last row, so the grid is brought up
// to date once and not for every row.
void CCraftCxDlg::SetGridRowList(CraftCxPart part, const std::vector<tagCraftCx10DataRow>& rows) {
    CraftCxRows& grid = m_parts.Rows(part);
    grid.ResetRows(0);
    for (const tagCraftCx10DataRow& row : rows) {
        grid.SetRowData(row, -1);
    }
    m_grids[static_cast<std::size_t>(part)]->Refresh();
}

// Asks less than accept(): of the checks, just the one for size is made, and the result of the
// generation does not decide whether a picture appears.
void CCraftCxDlg::OnPreview() {
    m_bindings.read();
    // The generator relies on the piece fitting its canvas.
    if (!Passes(CheckCraftCxSize)) {
        return;
    }
    // A piece that stopped part way still shows what was drawn.
    Generate(false);
    // Null when there is no picture to show, in which case the preview is left out without a
    // message.
    const std::unique_ptr<QImage> picture = m_pattern.PreviewPicture();
    if (picture == nullptr)
        return;
    const tagCraftCxFields& f = m_form.Fields();
    CCraftCxPreviewDlg preview(*picture, f.DensityVert, f.DensityHorz, this);
    preview.exec();
}

// Reports the figures as they are at the press of the button. The window does not block the
// dialog, and later edits do not change a report that is already open.
void CCraftCxDlg::OnCheck() {
    const CraftCxTotals totals = Totals();
    int leftHalf = 0;
    int rightHalf = 0;
    const tagCraftCxCheckFigures figures = totals.GetCheckFigures(leftHalf, rightHalf);
    // No pointer is kept, because the window deletes itself when closed; a further press opens
    // another one at the last known position.
    auto* window = new CCheckDataWindow(*this, m_checkPoint);
    connect(window, &CCheckDataWindow::Closed, this, &CCraftCxDlg::OnClosePopupWindow);
    window->ShowReport(CraftCxCheckReport(figures, m_form.Fields()));
    window->Open();
}

// The member serves the next report in this dialog, the saved point a dialog opened later.
void CCraftCxDlg::OnClosePopupWindow(QPoint position) {
    m_checkPoint = position;
    SaveCraftCxCheckPoint(position);
}

// Gives nothing while the Cycle tab is in front, as that page belongs to no part.
std::optional<CraftCxPart> CCraftCxDlg::ActivePart() const {
    for (int index = 0; index < PartCount; ++index) {
        if (m_tabs->currentWidget() == m_tabPages[static_cast<std::size_t>(index)])
            return static_cast<CraftCxPart>(index);
    }
    return std::nullopt;
}

// Computes the outline from the fields as last read, so text still being typed does not count
// until its edit is left.
std::optional<CraftCxOutline> CCraftCxDlg::DrawOutline() {
    const CraftCxTotals totals = FieldTotals();
    CraftCxOutlineInput input{
        .fields = m_form.Fields(), .totals = totals, .parts = m_parts, .activePage = ActivePart()};
    for (int index = 0; index < PartCount; ++index) {
        const auto part = static_cast<std::size_t>(index);
        // A grid without a current cell gives -1. Just rows that exist are passed on: with 5 rows,
        // 0 to 4 count and anything else leaves the part without a current row.
        const int row = m_grids[part]->currentRow();
        if (row >= 0 && row < m_parts.Rows(static_cast<CraftCxPart>(index)).RowCount())
            input.currentRows[part] = row;
    }
    return DrawCraftCxOutline(input);
}

// Safe to call at any stage of construction thanks to the check below, since connected grids may
// ask for a redraw early.
void CCraftCxDlg::RedrawDiagram() {
    // The grids come after the first fields are shown.
    if (m_diagram == nullptr || m_cycleGrid == nullptr)
        return;
    std::optional<CraftCxOutline> outline = DrawOutline();
    if (outline) {
        for (int place = 0; place < CraftCxOutline::ReadOutCount; ++place) {
            // A read-out that is not marked as changed keeps its text, while one marked as changed
            // without a value is cleared. Without an outline all the labels stay as they are.
            const CraftCxReadOutChange& change = outline->readOuts[static_cast<std::size_t>(place)];
            if (change.changed)
                m_readOuts[static_cast<std::size_t>(place)]->setText(readOutText(change.value));
        }
    }
    // Handed over last, because the move empties the outline that the loop above reads. Without an
    // outline the frame is told so and drops the earlier one.
    m_diagram->SetOutline(std::move(outline));
}

// Redraws first, so that the large diagram matches the current state, and opens nothing when no
// outline can be drawn.
void CCraftCxDlg::ShowDiagram() {
    RedrawDiagram();
    if (!m_diagram->Outline())
        return;
    CCraftCxDiagramDlg diagram(*m_diagram->Outline(), this);
    diagram.exec();
}

// Closes the dialog with just the outline drawn, leaving out the checks and the generation that
// accept() goes through.
void CCraftCxDlg::OnContour() {
    // Text in an open cell editor is not yet in the rows, and the geometry computed below would
    // miss it.
    if (prefsmith::CustomGrid* grid = m_tabs->ActiveGrid())
        grid->commitPendingEdit();
    m_bindings.read();
    // Without a geometry, or with a piece larger than the canvas, the dialog stays open. A piece
    // 300 wide is turned away by 299 columns and accepted by 300.
    const std::optional<tagCraftCxPieceGeometry> geometry =
        GetPieceGeometry(m_form.Fields(), FieldTotals());
    if (!geometry || m_pattern.KnitColumns() < geometry->Width ||
        m_pattern.KnitRows() < geometry->Height)
        return;
    SaveDefaultCraft();
    DrawContour(*geometry);
    // The base method on purpose: this class's accept() would validate the piece and generate a
    // pattern over the contour.
    QDialog::accept();
}

void CCraftCxDlg::DrawContour(const tagCraftCxPieceGeometry& geometry) {
    // Drops the canvases of an earlier preview, so that the contour starts on new ones.
    m_pattern.FreeBitmap();
    if (!m_pattern.InitBitmap())
        return;
    const LockedCanvas knit = LockedCanvas::Of(*m_pattern.Bitmap(CraftCxPattern::Knit));
    if (knit.bytes == nullptr)
        return;
    DrawCraftCxContour(knit, geometry, m_form.Fields(), FieldTotals(), m_parts);
}

void CCraftCxDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The event comes both when the window gains and when it loses the activation; the second test
    // keeps just the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_tabs->ActivatePage();
}

// Lets the user choose the machine type. When that returns false, the form is left untouched.
void CCraftCxDlg::OnSystem() {
    if (!m_machine.ExecuteMachineType(nullptr)) {
        return;
    }
    m_bindings.read();
    // Set after the read, which would otherwise put the box's old state back into the field, and
    // before the rule, which works from the new value. Any non-zero parameter counts as 1.
    m_form.Fields().PullBoard = GetVelmarParameters(VelmarPullBoard) != 0 ? 1 : 0;
    m_form.ApplyPullBoardRule();
    ShowForm();
}

// Runs the given check, so OnPreview and accept() share the message and the focus handling. On
// failure the user is told why and taken to the field at fault.
bool CCraftCxDlg::Passes(
    std::optional<CraftCxCheckFailure> (*check)(const CraftCxValidationInput&)) {
    // Totals() reads the widgets, so the fields handed to the check below are current too.
    const CraftCxTotals totals = Totals();
    const std::optional<CraftCxCheckFailure> failure =
        check({.fields = m_form.Fields(),
               .totals = totals,
               .parts = m_parts,
               .ribbingModeSetting = m_settings[CraftCxRibbingMode],
               .canvasColumns = m_pattern.KnitColumns(),
               .canvasRows = m_pattern.KnitRows()});
    if (!failure) {
        return true;
    }
    prefsmith::Message(failure->message);
    const std::map<CraftCxFocus, QWidget*> focus{
        {CraftCxFocus::StartNeedles, m_startNeedles},
        {CraftCxFocus::RibbingKind, m_ribbingKind},
        {CraftCxFocus::NeedlesOffset, m_needlesOffset},
        {CraftCxFocus::NeckOffset, &ControlOf(Control::NeckOffset)},
        {CraftCxFocus::MiddleNeedles, &ControlOf(Control::MiddleNeedles)}};
    // A failure whose focus has no entry in the map shows its message and leaves the focus where
    // it was.
    if (const auto found = focus.find(failure->focus); found != focus.end()) {
        found->second->setFocus();
    }
    return false;
}

// Works in strict order: read, check, save, draw, close. Any failure before the end keeps the
// dialog open with its entries.
void CCraftCxDlg::accept() {
    m_bindings.read();
    // The row check comes first and ends the test when it fails, so the user gets one message at a
    // time.
    if (!CheckExpandedRows() || !Passes(ValidateCraftCx)) {
        return;
    }
    // Saved before the drawing, so the craft is kept even if the pattern stops part way.
    SaveDefaultCraft();
    // A pattern that stopped part way is not handed over.
    if (Generate(true) != CraftCxGenerateResult::Drawn) {
        return;
    }
    QDialog::accept();
}

// Shared by accept(), which passes true for `final`, and OnPreview, which passes false. The
// widgets must have been read, since the fields are used as they stand.
CraftCxGenerateResult CCraftCxDlg::Generate(bool final) {
    // Keep Knit places the design by a centre of at least 1 and keeps it so.
    tagCraftCxFields& fields = m_form.Fields();
    // Raises just the coordinate that is too small: row 0 and column 12 become row 1 and column
    // 12. The widgets are then updated, so the user sees the centre in use and the next read does
    // not bring the 0 back.
    if (fields.KeepKnit != 0 && (fields.KnitCenterRow < 1 || fields.KnitCenterCol < 1)) {
        fields.KnitCenterRow = std::max(fields.KnitCenterRow, 1);
        fields.KnitCenterCol = std::max(fields.KnitCenterCol, 1);
        m_bindings.show();
    }
    const tagFlatMachineInfo& info = m_machine.FlatInfo();
    const CraftCxMachine machine{.needleGauge = info[tagFlatMachineInfo::NeedlesPerInch],
                                 .tuckOff = IsTuckOffMachine(info)};
    // Gives a pointer into the optional picture, or null when none was imported. The pictures are
    // members and outlast the call that uses the pointers.
    const auto kept = [](const std::optional<QImage>& picture) {
        return picture ? &*picture : nullptr;
    };
    return m_pattern.Generate({.fields = m_form.Fields(),
                               .settings = m_settings,
                               .parts = m_parts,
                               .machine = machine,
                               .keptKnit = kept(m_zdfPictures.knit),
                               .keptIntarsia = kept(m_zdfPictures.intarsia)},
                              final);
}

// Cancelling saves the default craft just as OK and Contour do. Escape and the title bar's close
// button come here too, as QDialog sends both through reject().
void CCraftCxDlg::reject() {
    SaveDefaultCraft();
    QDialog::reject();
}

}  // namespace velmar
