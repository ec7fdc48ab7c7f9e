/*
 * Fills a settings page with number edits for one run of keys and moves their values between the
 * store, the page's own copy and the edits. The constructor loads the copy and binds the edits to
 * it; Apply checks the copy before it saves. The three subclasses at the end differ only in title,
 * key run and labels.
 */
#include "flatmachine/craft/gloves/CraftGlovesAdvancedPage.h"

#include "flatmachine/craft/CraftDlgButtons.h"
#include "flatmachine/craft/gloves/CraftGlovesValidation.h"
#include "settings/sheet/PropertySetting.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace velmar {
namespace {

// Labels are matched to keys by position alone, so each array needs an entry for every key of its
// page, in key order.
constexpr std::array<QStringView, 9> kStitchLabels{u"Start", u"Knit", u"Tuck",  u"Ribbing", u"Clip",
                                                   u"Hook",  u"Fall", u"Press", u"Transfer"};
// The same word stands for another key on each page: "Ribbing" is key 3 on Stitch, key 12 here and
// key 21 on Sink.
constexpr std::array<QStringView, 6> kSpeedLabels{u"Start",   u"Finger", u"Palm",
                                                  u"Ribbing", u"Clip",   u"Transfer"};
constexpr std::array<QStringView, 11> kSinkLabels{u"Start",           u"Foreground Knit",
                                                  u"Background Knit", u"Front->Back",
                                                  u"Back->Front",     u"All Knit",
                                                  u"Ribbing",         u"Fall",
                                                  u"Press",           u"Clip",
                                                  u"Transfer"};

}  // namespace

CCraftGlovesAdvancedPage::CCraftGlovesAdvancedPage(const QString& title, CraftGlovesPage page,
                                                   std::span<const QStringView> labels,
                                                   QWidget* parent)
    : BoundPage(title, parent),
      m_page(page),
      m_controls(
          m_bindings, [this] { OnChange(); }, [this](int key) -> int& { return m_values[key]; }),
      m_default(new QPushButton(u"Default Value"_qs, this)) {
    // The values are loaded before the edits are made, and the edits are filled only by the `show`
    // at the end, once all of them are bound.
    LoadCraftGlovesSettings(m_values, m_page);
    auto* form = new QFormLayout;
    const std::span<const int> keys = CraftGlovesPageKeys(m_page);
    for (std::size_t index = 0; index < keys.size(); ++index) {
        QWidget* edit = m_controls.add(
            {.kind = prefsmith::ControlKind::Number, .key = keys[index], .label = labels[index]},
            *form);
        edit->setFixedWidth(kCraftNumberWidth);
    }
    connect(m_default, &QPushButton::clicked, this, &CCraftGlovesAdvancedPage::OnDefaultValue);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_default, 0, Qt::AlignLeft);
    layout->addStretch(1);
    m_bindings.show();
}

QLineEdit* CCraftGlovesAdvancedPage::Edit(int key) const {
    // The cast gives null for a missing control as well as for one that is not a line edit.
    return qobject_cast<QLineEdit*>(m_controls.control(key));
}

void CCraftGlovesAdvancedPage::OnInitDialog() {
    prefsmith::translateCaptions(*this);
}

void CCraftGlovesAdvancedPage::OnDefaultValue() {
    // The copy changes first, then `show` carries it into the edits. Showing first would leave the
    // old numbers on the page.
    DefaultCraftGlovesSettings(m_values, m_page);
    m_bindings.show();
    SetModified(true);
}

bool CCraftGlovesAdvancedPage::CheckData() {
    const std::optional<int> unfit = FirstUnfitCraftGlovesKey(m_values, m_page);
    if (unfit) {
        // The page comes to the front before meetsAll gets the message and the edit, so the edit
        // at fault is on the active page.
        ShowInSheet();
    }
    return prefsmith::meetsAll({{.met = !unfit,
                                 .message = IntegerRangeMessage(0, kCraftGlovesMostValue),
                                 .control = unfit ? Edit(*unfit) : nullptr}});
}

void CCraftGlovesAdvancedPage::ShowInSheet() {
    prefsmith::CPropertySetting* owner = sheet();
    // A page outside a sheet has no owner, and the loop then does nothing.
    for (int index = 0; owner != nullptr && index < owner->GetPageCount(); ++index) {
        if (owner->GetPage(index) == this) {
            owner->SetActivePage(index);
        }
    }
}

bool CCraftGlovesAdvancedPage::OnApply() {
    // One unfit value holds back the whole page, so the store never gets part of it from here.
    if (!CheckData()) {
        return false;
    }
    SaveCraftGlovesSettings(m_values, m_page);
    return true;
}

// The base keeps no reference to the labels; it reads them only during construction.
CCraftGlovesAdvancedStitch::CCraftGlovesAdvancedStitch(QWidget* parent)
    : CCraftGlovesAdvancedPage(u"Stitch"_qs, CraftGlovesPage::Stitch, kStitchLabels, parent) {}

CCraftGlovesAdvancedSpeed::CCraftGlovesAdvancedSpeed(QWidget* parent)
    : CCraftGlovesAdvancedPage(u"Speed"_qs, CraftGlovesPage::Speed, kSpeedLabels, parent) {}

CCraftGlovesAdvancedSink::CCraftGlovesAdvancedSink(QWidget* parent)
    : CCraftGlovesAdvancedPage(u"Sink"_qs, CraftGlovesPage::Sink, kSinkLabels, parent) {}

}  // namespace velmar
