/*
 * Sets the size of a canvas and the ribbing it starts with. The constructor loads the last choices
 * from the settings into members, builds the two groups and lets ShowData copy the members into
 * the controls. On Finish, accept reads the controls into locals, checks the free size and then
 * the start needles against the resulting width, and copies the values to the members and through
 * StoreData to the settings once nothing is refused. A refused entry gets the focus, and the
 * dialog stays open with members and settings unchanged.
 */
#include "flatmachine/dialogs/ShapeDlg.h"

#include "flatmachine/canvases/ShapeCanvasSize.h"

#include "language/LanguageHelper.h"
#include "settings/boxes/Message.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/VelmarSettings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace velmar {
namespace {

constexpr int kRibbingModeKey = 2;
// The variant combo's empty entry, for kinds without a front/back variant.
constexpr int kNoVariant = 6;

// Up to nine digits are accepted, so the largest entry, 999999999, still fits an int and NumberIn
// cannot overflow. Empty text is accepted too and reads as 0.
QLineEdit* DigitsEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,9}"_qs), edit));
    return edit;
}

int NumberIn(const QLineEdit& edit) {
    return edit.text().toInt();
}

// The combo's index is -1 when nothing is selected, and that too counts as having no variant.
bool HasNoVariant(int kind) {
    return kind == 0 || kind == 8 || kind < 0;
}

}  // namespace

// The stored size choice is clamped because ShowData uses it to pick a button: -3 becomes 0, and a
// value too large becomes the free size.
CShapeDlg::CShapeDlg(QWidget* parent, RibbingCatalogue ribbing)
    : QDialog(parent),
      m_ribbing(std::move(ribbing)),
      m_size(1024, 1024),
      m_freeSize(GetVelmarParameters(VelmarShapeWidth), GetVelmarParameters(VelmarShapeHeight)),
      m_nShapeSelect(std::clamp(GetVelmarParameters(VelmarShapeSelect), 0, kOtherSize)),
      m_start{.ticked = GetVelmarParameters(VelmarCreateRibbing) != 0,
              .kind = GetVelmarParameters(VelmarRibbing),
              .variant = GetVelmarParameters(VelmarPackage),
              .needles = GetVelmarParameters(VelmarNeedles)},
      m_nRevolutions(GetVelmarParameters(VelmarRevolutions)),
      m_nBodyRevolutions(GetVelmarParameters(VelmarBodyRevolutions)),
      m_nBodyType(GetVelmarParameters(VelmarBodyType)) {
    setWindowTitle(Translated(u"Set Canvas Size"));
    auto* sizeGroup = new QGroupBox(Translated(u"Set Size"), this);
    BuildSizeGroup(*sizeGroup);
    BuildRibbingGroup();

    auto* buttons = new QDialogButtonBox(this);
    m_finish = buttons->addButton(Translated(u"Finish"), QDialogButtonBox::AcceptRole);
    m_finish->setDefault(true);
    buttons->addButton(Translated(u"Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CShapeDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CShapeDlg::reject);

    auto* groups = new QHBoxLayout;
    groups->addWidget(sizeGroup);
    groups->addWidget(m_ribbingGroup);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(buttons);

    ShowData();
    // The buttons report clicks by the user, not the setChecked in ShowData, so the edits are
    // enabled or disabled here once.
    EnableSizeEdits();
    m_ribbingGroup->setEnabled(HasRibbing());
    // A checkable group box starts ticked, so ShowData causes no toggled signal when the stored
    // state is ticked too. A changed kind does run the rule, but before ShowData sets the variant,
    // which could then replace the empty entry. Running the rule again here settles both cases.
    if (m_ribbingGroup->isChecked()) {
        ApplyVariantRule();
    }
}

void CShapeDlg::BuildSizeGroup(QGroupBox& group) {
    auto* grid = new QGridLayout(&group);
    // A text's position is the choice that gets stored and passed to ShapeCanvasSizeOf, so moving
    // one would change what saved settings mean: position 1 is 512 * 1024.
    constexpr std::array<const char16_t*, kSizeChoices> kSizeTexts{
        u"512 * 512",   u"512 * 1024",  u"512 * 2048", u"1024 * 1024",
        u"1024 * 2048", u"2048 * 2048", u"Other"};
    for (std::size_t k = 0; k < m_sizes.size(); ++k) {
        m_sizes[k] = new QRadioButton(Translated(kSizeTexts[k]), &group);
        grid->addWidget(m_sizes[k], static_cast<int>(k), 0);
        connect(m_sizes[k], &QRadioButton::clicked, this, &CShapeDlg::EnableSizeEdits);
    }
    m_widthEdit = DigitsEdit(&group);
    m_heightEdit = DigitsEdit(&group);
    // The free size under "Other", indented to its text, each box named.
    auto* free = new QFormLayout;
    const QStyle* style = group.style();
    free->setContentsMargins(style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                                 style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing),
                             0, 0, 0);
    for (auto [name, edit] :
         {std::pair{u"Width", m_widthEdit}, std::pair{u"Height", m_heightEdit}}) {
        auto* label = new QLabel(Translated(name), &group);
        label->setBuddy(edit);
        free->addRow(label, edit);
    }
    grid->addLayout(free, kOtherSize + 1, 0);
}

void CShapeDlg::BuildRibbingGroup() {
    m_ribbingGroup = new QGroupBox(Translated(u"Ribbing"), this);
    m_ribbingGroup->setCheckable(true);
    m_kindCombo = new QComboBox(m_ribbingGroup);
    m_kindCombo->addItems(m_ribbing.kinds);
    m_variantCombo = new QComboBox(m_ribbingGroup);
    m_variantCombo->addItems(m_ribbing.variants);
    m_needlesEdit = DigitsEdit(m_ribbingGroup);
    m_revolutionsEdit = DigitsEdit(m_ribbingGroup);
    m_bodyRevolutionsEdit = DigitsEdit(m_ribbingGroup);
    m_bodyTypeCombo = new QComboBox(m_ribbingGroup);
    for (const char16_t* type : {u"Foreground Knit", u"Background Knit", u"Ribbing"}) {
        m_bodyTypeCombo->addItem(Translated(type));
    }
    auto* form = new QFormLayout(m_ribbingGroup);
    form->addRow(m_kindCombo);
    form->addRow(m_variantCombo);
    form->addRow(Translated(u"Needles"), m_needlesEdit);
    form->addRow(Translated(u"Revolutions"), m_revolutionsEdit);
    form->addRow(Translated(u"Body Revolutions"), m_bodyRevolutionsEdit);
    form->addRow(m_bodyTypeCombo);
    connect(m_ribbingGroup, &QGroupBox::toggled, this, [this](bool ticked) {
        // Unticking needs no rule: the group box turns its entries off by itself.
        if (ticked) {
            ApplyVariantRule();
        }
    });
    connect(m_kindCombo, &QComboBox::currentIndexChanged, this, &CShapeDlg::ApplyVariantRule);
}

void CShapeDlg::ShowData() {
    SizeButton(m_nShapeSelect).setChecked(true);
    m_widthEdit->setText(QString::number(m_freeSize.width()));
    m_heightEdit->setText(QString::number(m_freeSize.height()));
    m_ribbingGroup->setChecked(m_start.ticked);
    // A stored index past the end of the list selects nothing: with 9 kinds, 8 is selected but 9
    // becomes -1. The variant and the body type are treated alike.
    m_kindCombo->setCurrentIndex(m_start.kind < m_kindCombo->count() ? m_start.kind : -1);
    m_variantCombo->setCurrentIndex(m_start.variant < m_variantCombo->count() ? m_start.variant
                                                                              : -1);
    m_needlesEdit->setText(QString::number(m_start.needles));
    m_revolutionsEdit->setText(QString::number(m_nRevolutions));
    m_bodyRevolutionsEdit->setText(QString::number(m_nBodyRevolutions));
    m_bodyTypeCombo->setCurrentIndex(m_nBodyType < m_bodyTypeCombo->count() ? m_nBodyType : -1);
}

void CShapeDlg::EnableSizeEdits() {
    const bool other = ChosenSize() == kOtherSize;
    m_widthEdit->setEnabled(other);
    m_heightEdit->setEnabled(other);
}

void CShapeDlg::ApplyVariantRule() {
    const bool noVariant = HasNoVariant(m_kindCombo->currentIndex());
    if (noVariant) {
        // The empty entry is at position 6, so a list of seven or more entries selects it and a
        // shorter one ends with nothing selected. The variant chosen before is lost, and a later
        // kind with variants starts from this entry.
        m_variantCombo->setCurrentIndex(kNoVariant < m_variantCombo->count() ? kNoVariant : -1);
    }
    m_variantCombo->setEnabled(!noVariant);
}

int CShapeDlg::ChosenSize() const {
    // Radio buttons under one parent exclude each other, so at most one is found; none checked
    // counts as position 0.
    const auto chosen =
        std::find_if(m_sizes.begin(), m_sizes.end(),
                     [](const QRadioButton* button) { return button->isChecked(); });
    return chosen == m_sizes.end() ? 0 : static_cast<int>(chosen - m_sizes.begin());
}

void CShapeDlg::Refuse(QWidget& entry, const QString& text) {
    prefsmith::Message(text, {}, prefsmith::MB_OK | prefsmith::MB_ICONINFORMATION);
    entry.setFocus();
}

void CShapeDlg::accept() {
    const int choice = ChosenSize();
    const QSize freeSize(NumberIn(*m_widthEdit), NumberIn(*m_heightEdit));
    // With a fixed size the two edits are off and their content is not checked. Width comes first,
    // so when both sides are wrong the width gets the message and the focus.
    if (choice == kOtherSize) {
        for (auto [edit, side] : {std::pair{m_widthEdit, freeSize.width()},
                                  std::pair{m_heightEdit, freeSize.height()}}) {
            if (side < 1 || side > kMostCells) {
                Refuse(*edit, CLanguageHelper::GetLangString(
                                  u"Please enter an integer between %1 and %2."_qs)
                                  .arg(1)
                                  .arg(kMostCells));
                return;
            }
        }
    }
    const StartRibbing start{.ticked = m_ribbingGroup->isChecked(),
                             .kind = m_kindCombo->currentIndex(),
                             .variant = m_variantCombo->currentIndex(),
                             .needles = NumberIn(*m_needlesEdit)};
    // The needle check needs the width the canvas will have, so the choice is turned into a size
    // first.
    const QSize size = ShapeCanvasSizeOf(choice, freeSize);
    // The check is called with the box unticked too; the tick is passed along in start.
    if (HasRibbing()) {
        switch (CheckStartNeedles(start, size.width(), GetCraftCxParameters(kRibbingModeKey) != 0,
                                  m_ribbing)) {
            case StartNeedleCheck::Passed:
                break;
            case StartNeedleCheck::OutOfRange:
                Refuse(*m_needlesEdit, u"please input start needles"_qs);
                return;
            case StartNeedleCheck::OffTheCycle:
                Refuse(*m_needlesEdit, u"start needles is conflict with ribbing"_qs);
                return;
            case StartNeedleCheck::NoRibbingKind:
                Refuse(*m_kindCombo, u"please select ribbing"_qs);
                return;
        }
    }
    // Nothing can be refused from here on, so the members change together and a caller never sees
    // half of a new set.
    m_nShapeSelect = choice;
    m_freeSize = freeSize;
    m_start = start;
    m_nRevolutions = NumberIn(*m_revolutionsEdit);
    m_nBodyRevolutions = NumberIn(*m_bodyRevolutionsEdit);
    m_nBodyType = m_bodyTypeCombo->currentIndex();
    m_size = size;
    StoreData();
    QDialog::accept();
}

void CShapeDlg::StoreData() {
    SetVelmarParameters(VelmarShapeSelect, m_nShapeSelect);
    // Leaving the stored free size alone under a fixed choice means that a later "Other" starts
    // from the size last accepted there, not from unchecked text in the disabled edits.
    if (m_nShapeSelect == kOtherSize) {
        SetVelmarParameters(VelmarShapeWidth, m_freeSize.width());
        SetVelmarParameters(VelmarShapeHeight, m_freeSize.height());
    }
    // Without ribbing the group is disabled, so its settings keep what was stored before.
    if (!HasRibbing()) {
        return;
    }
    SetVelmarParameters(VelmarCreateRibbing, m_start.ticked ? 1 : 0);
    SetVelmarParameters(VelmarRibbing, m_start.kind);
    // A variant of -1, nothing selected, is stored as it is, and ShowData shows it as no selection
    // again.
    SetVelmarParameters(VelmarPackage, m_start.variant);
    SetVelmarParameters(VelmarNeedles, m_start.needles);
    SetVelmarParameters(VelmarRevolutions, m_nRevolutions);
    SetVelmarParameters(VelmarBodyRevolutions, m_nBodyRevolutions);
    SetVelmarParameters(VelmarBodyType, m_nBodyType);
}

}  // namespace velmar
