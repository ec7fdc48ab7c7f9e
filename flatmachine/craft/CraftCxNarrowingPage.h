#pragma once

#include "flatmachine/craft/CraftCxSettings.h"
#include "settings/pages/BoundPage.h"

#include <map>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

namespace velmar {

// The "Foreground Knit" or "Background Knit" page of the craft settings: the
// narrowing colours of the body and neck sides for steps 1 to 7 and of the
// marks. It edits the sheet's record, which the other page of the two shares
// for "Enabled Narrowing Color", and stores its keys only on Apply.
class CCraftCxNarrowingPage : public prefsmith::BoundPage {
    Q_OBJECT

public:
    // `page` is CraftCxPage::Fore or CraftCxPage::Back.
    CCraftCxNarrowingPage(CraftCxPage page, tagCraftCxSettings& settings,
                          QWidget* parent = nullptr);

    bool OnApply() override;

    // The edit of a colour key of the page.
    QLineEdit& Edit(int key) const { return *m_edits.at(key); }
    QCheckBox& EnabledCheck() const { return *m_enabled; }
    QPushButton& ToggleButton() const { return *m_toggle; }
    QPushButton& DefaultButton() const { return *m_default; }

    void OnToggleColor();
    // The page's defaults, kept on the page until Apply.
    void OnDefaultValue();

protected:
    void OnInitDialog() override;
    // The other page may have changed the shared value.
    void OnSetActive() override;

private:
    void AddEdit(QGridLayout& grid, int key, int row, int column);
    QWidget* MakeSideGroup(const QString& title, int leftKey, int rightKey);
    QWidget* MakeMarkGroup(int leftKey, int rightKey);

    CraftCxPage m_page;
    tagCraftCxSettings& m_settings;
    std::map<int, QLineEdit*> m_edits;
    QCheckBox* m_enabled;
    QPushButton* m_toggle;
    QPushButton* m_default;
};

}  // namespace velmar
