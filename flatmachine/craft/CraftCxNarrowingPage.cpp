/*
 * Builds one page of narrowing colours, for the foreground or the background, from a small set of
 * first keys; the rest of the code is the same for both. Each edit is bound straight to its entry
 * in the sheet's record. The buttons change the record and then refresh the controls from it,
 * while Apply stores the keys of this page's side.
 */
#include "flatmachine/craft/CraftCxNarrowingPage.h"

#include "settings/groups/CraftBillSettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmar {
namespace {

constexpr int kColourWidth = 60;

// The first keys of a page's columns.
struct NarrowingKeys {
    // For the body and neck, the key of step 1; the keys of the further steps must follow it
    // without a gap, because MakeSideGroup counts up from here. The mark keys stand alone.
    int bodyLeft;
    int bodyRight;
    int neckLeft;
    int neckRight;
    int markLeft;
    int markRight;
};
constexpr NarrowingKeys kForeNarrowingKeys{CraftCxForeLeftBody1, CraftCxForeRightBody1,
                                           CraftCxForeLeftNeck1, CraftCxForeRightNeck1,
                                           CraftCxForeLeftMark,  CraftCxForeRightMark};
constexpr NarrowingKeys kBackNarrowingKeys{CraftCxBackLeftBody1, CraftCxBackRightBody1,
                                           CraftCxBackLeftNeck1, CraftCxBackRightNeck1,
                                           CraftCxBackLeftMark,  CraftCxBackRightMark};

// A free function, because the title is needed for the base class before the page's own members
// exist. Any page other than Fore gets the background title.
QString pageTitle(CraftCxPage page) {
    return page == CraftCxPage::Fore ? u"Foreground Knit"_qs : u"Background Knit"_qs;
}

}  // namespace

CCraftCxNarrowingPage::CCraftCxNarrowingPage(CraftCxPage page, tagCraftCxSettings& settings,
                                             QWidget* parent)
    : BoundPage(pageTitle(page), parent),
      m_page(page),
      m_settings(settings),
      m_enabled(new QCheckBox(u"Enabled Narrowing Color"_qs)),
      m_toggle(new QPushButton(u"Toggle Color"_qs)),
      m_default(new QPushButton(u"Default Value"_qs)) {
    const NarrowingKeys& keys = page == CraftCxPage::Fore ? kForeNarrowingKeys : kBackNarrowingKeys;
    // Both narrowing pages bind this same key, so a change on one has to be shown again when the
    // other becomes active.
    m_bindings.check(m_enabled, m_settings[CraftCxNarrowingColorEnabled]);
    prefsmith::PageBindings::onChange(m_enabled, [this] { OnChange(); });
    connect(m_toggle, &QPushButton::clicked, this, &CCraftCxNarrowingPage::OnToggleColor);
    connect(m_default, &QPushButton::clicked, this, &CCraftCxNarrowingPage::OnDefaultValue);

    auto* sides = new QHBoxLayout;
    sides->addWidget(MakeSideGroup(u"Body"_qs, keys.bodyLeft, keys.bodyRight));
    sides->addWidget(MakeSideGroup(u"Neck"_qs, keys.neckLeft, keys.neckRight));
    sides->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_toggle);
    buttons->addWidget(m_default);
    buttons->addStretch(1);
    // Installing the layout on the page makes the page the parent of the groups, the check box and
    // the buttons, which were created without one.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sides);
    layout->addWidget(MakeMarkGroup(keys.markLeft, keys.markRight), 0, Qt::AlignLeft);
    layout->addWidget(m_enabled);
    layout->addLayout(buttons);
    layout->addStretch(1);
    // Comes last, once all edits are bound, so that they start with the record's values.
    m_bindings.show();
}

void CCraftCxNarrowingPage::AddEdit(QGridLayout& grid, int key, int row, int column) {
    QLineEdit* edit = prefsmith::newNumberEdit();
    edit->setFixedWidth(kColourWidth);
    m_bindings.number(edit, m_settings[key]);
    prefsmith::PageBindings::onChange(edit, [this] { OnChange(); });
    // Lets Edit find the control by its key; a key that was not added here makes Edit throw.
    m_edits[key] = edit;
    grid.addWidget(edit, row, column);
}

QWidget* CCraftCxNarrowingPage::MakeSideGroup(const QString& title, int leftKey, int rightKey) {
    auto* group = new QGroupBox(title);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(u"Left"_qs), 0, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(u"Right"_qs), 0, 2, Qt::AlignHCenter);
    // Row 0 holds the headings and column 0 the step numbers. With step 2, the row is labelled 3,
    // sits in grid row 3 and edits leftKey + 2 and rightKey + 2.
    for (int step = 0; step < kNarrowingSteps; ++step) {
        grid->addWidget(new QLabel(QString::number(step + 1)), step + 1, 0);
        AddEdit(*grid, leftKey + step, step + 1, 1);
        AddEdit(*grid, rightKey + step, step + 1, 2);
    }
    return group;
}

QWidget* CCraftCxNarrowingPage::MakeMarkGroup(int leftKey, int rightKey) {
    auto* group = new QGroupBox(u"Mark"_qs);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(u"Left"_qs), 0, 0);
    AddEdit(*grid, leftKey, 0, 1);
    grid->addWidget(new QLabel(u"Right"_qs), 0, 2);
    AddEdit(*grid, rightKey, 0, 3);
    return group;
}

void CCraftCxNarrowingPage::OnInitDialog() {
    // The constructor sets the captions as base texts; they are translated here, when the page is
    // initialised.
    prefsmith::translateCaptions(*this);
}

void CCraftCxNarrowingPage::OnSetActive() {
    m_bindings.show();
}

bool CCraftCxNarrowingPage::OnApply() {
    // There is nothing to check on this page, so Apply does not refuse.
    SaveCraftCxSettings(m_settings, m_page);
    return true;
}

void CCraftCxNarrowingPage::OnToggleColor() {
    // The toggle works on the record, so what the controls hold is taken in first; otherwise the
    // refresh below could overwrite it with older values.
    m_bindings.read();
    ToggleNarrowingColors(m_settings, m_page);
    m_bindings.show();
    SetModified(true);
}

void CCraftCxNarrowingPage::OnDefaultValue() {
    DefaultCraftCxSettings(m_settings, m_page);
    // Replaces what the controls show with the defaults just put into the record; nothing is
    // stored yet.
    m_bindings.show();
    SetModified(true);
}

}  // namespace velmar
