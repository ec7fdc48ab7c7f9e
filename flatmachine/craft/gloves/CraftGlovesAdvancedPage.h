#pragma once

#include "flatmachine/craft/gloves/CraftGlovesPageSettings.h"
#include "settings/pages/BoundPage.h"
#include "settings/pages/KeyedControls.h"

#include <span>

class QLineEdit;
class QPushButton;

namespace velmar {

// A page of the gloves settings: one number edit per key of its run, in its
// own copy of the stored values, and a "Default Value" button. The store
// changes only on Apply, after every value was found to fit the canvas.
class CCraftGlovesAdvancedPage : public prefsmith::BoundPage {
    Q_OBJECT

public:
    bool OnApply() override;

    // The edit of a key of the page; null for another key.
    QLineEdit* Edit(int key) const;
    QPushButton& DefaultButton() const { return *m_default; }
    const tagCraftGlovesSettings& Values() const { return m_values; }

    // The page's defaults, kept on the page until Apply.
    void OnDefaultValue();

protected:
    // `labels` names the page's keys in key order.
    CCraftGlovesAdvancedPage(const QString& title, CraftGlovesPage page,
                             std::span<const QStringView> labels, QWidget* parent);

    void OnInitDialog() override;
    bool CheckData() override;

private:
    // A refusal from a page behind another brings it to the front.
    void ShowInSheet();

    CraftGlovesPage m_page;
    tagCraftGlovesSettings m_values;
    prefsmith::KeyedControls m_controls;
    QPushButton* m_default;
};

// "Stitch": keys 0 to 8.
class CCraftGlovesAdvancedStitch final : public CCraftGlovesAdvancedPage {
    Q_OBJECT

public:
    explicit CCraftGlovesAdvancedStitch(QWidget* parent = nullptr);
};

// "Speed": keys 9 to 14.
class CCraftGlovesAdvancedSpeed final : public CCraftGlovesAdvancedPage {
    Q_OBJECT

public:
    explicit CCraftGlovesAdvancedSpeed(QWidget* parent = nullptr);
};

// "Sink": keys 15 to 25.
class CCraftGlovesAdvancedSink final : public CCraftGlovesAdvancedPage {
    Q_OBJECT

public:
    explicit CCraftGlovesAdvancedSink(QWidget* parent = nullptr);
};

}  // namespace velmar
