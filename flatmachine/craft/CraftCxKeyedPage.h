#pragma once

#include "flatmachine/craft/CraftCxSettings.h"
#include "settings/pages/BoundPage.h"
#include "settings/pages/KeyedControls.h"

#include <span>
#include <vector>

class QFormLayout;
class QPushButton;

namespace velmar {

// A page of the craft settings whose controls are rows of keys of the sheet's
// record, laid out by frame, with a "Default Value" button. It edits the
// record and stores its keys only on Apply.
class CCraftCxKeyedPage : public prefsmith::BoundPage {
    Q_OBJECT

public:
    bool OnApply() override;

    // The control of a key of the page; null for another key.
    QWidget* Control(int key) const { return m_controls.control(key); }
    QPushButton& DefaultButton() const { return *m_default; }

    // The page's defaults, kept on the page until Apply.
    virtual void OnDefaultValue();

protected:
    CCraftCxKeyedPage(const QString& title, CraftCxPage page, tagCraftCxSettings& settings,
                      QWidget* parent);

    // The rows' controls, each in the form of its frame; `frames` forms.
    std::vector<QFormLayout*> AddRows(std::span<const prefsmith::KeyedControl> rows,
                                      std::size_t frames);
    // After every change of a row's control.
    virtual void OnRowChanged() {}

    tagCraftCxSettings& m_settings;
    prefsmith::KeyedControls m_controls;

private:
    CraftCxPage m_page;
    QPushButton* m_default;
};

}  // namespace velmar
