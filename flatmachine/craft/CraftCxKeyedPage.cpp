/*
 * Ties a table of keyed rows to the settings record: each control reaches its value through a
 * lookup by key, and a change reports to the page before the derived page's hook runs. Derived
 * pages call AddRows, then place the returned forms and the default button in their own layout.
 */
#include "flatmachine/craft/CraftCxKeyedPage.h"

#include <QFormLayout>
#include <QPushButton>

namespace velmar {

CCraftCxKeyedPage::CCraftCxKeyedPage(const QString& title, CraftCxPage page,
                                     tagCraftCxSettings& settings, QWidget* parent)
    : BoundPage(title, parent),
      m_settings(settings),
      m_controls(
          m_bindings,
          [this] {
              OnChange();
              OnRowChanged();
          },
          [this](int key) -> int& { return m_settings[key]; }),
      m_page(page),
      m_default(new QPushButton(u"Default Value"_qs, this)) {
    connect(m_default, &QPushButton::clicked, this, &CCraftCxKeyedPage::OnDefaultValue);
}

std::vector<QFormLayout*> CCraftCxKeyedPage::AddRows(std::span<const prefsmith::KeyedControl> rows,
                                                     std::size_t frames) {
    std::vector<QFormLayout*> forms;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        forms.push_back(new QFormLayout);
    }
    for (const prefsmith::KeyedControl& row : rows) {
        // A frame number outside the requested forms, negative ones included, throws here instead
        // of writing past the list.
        m_controls.add(row, *forms.at(static_cast<std::size_t>(row.frame)));
    }
    return forms;
}

bool CCraftCxKeyedPage::OnApply() {
    SaveCraftCxSettings(m_settings, m_page);
    return true;
}

void CCraftCxKeyedPage::OnDefaultValue() {
    DefaultCraftCxSettings(m_settings, m_page);
    // The defaults went into the record, not the controls, so these must be refreshed.
    m_bindings.show();
    SetModified(true);
}

}  // namespace velmar
