#pragma once

#include "flatmachine/compile/CompileOptionKeys.h"
#include "settings/pages/BoundPage.h"
#include "settings/pages/KeyedControls.h"

#include <QStringView>

#include <map>
#include <span>

class QFormLayout;

namespace velmar {

// One option of a compile option page and the control that edits it.
struct OptionRow {
    prefsmith::ControlKind kind;
    OptionKey option;
    QStringView label;
    // Which of the page's frames holds it.
    int frame = 0;
    std::span<const QStringView> items = {};
    // Drawn in red, as options that change the machine's stitches are.
    bool red = false;
};

// A page of the compile options in the settings sheet: its options shown
// from the settings, checked and written back on apply. Only options whose
// value differs from the stored one are written, so that a page never puts
// back a stale value over the same key that another page of the sheet
// changed.
class CompileOptionPage : public prefsmith::BoundPage {
    Q_OBJECT

public:
    bool OnApply() override;
    // The page's options in their order.
    std::span<const OptionKey> Keys() const { return m_keys; }
    // The value the page shows for one of its options.
    int ShownValue(OptionKey option);
    // The control that edits `option`; null for none.
    QWidget* Control(OptionKey option) const { return m_controls.control(option.Id()); }

protected:
    CompileOptionPage(const QString& title, std::span<const OptionKey> keys, QWidget* parent);

    QWidget* AddRow(const OptionRow& row, QFormLayout& form);
    int& Value(OptionKey option) { return m_controls.value(option.Id()); }
    // Takes the stored values (LoadData), then shows them (ShowData).
    void Reload();
    // Marks the page modified and takes the control values.
    void OnOptionChange();

    // After the stored values are taken: a page may show them adjusted.
    virtual void LoadData() {}
    // Shows the values; a page may enable its controls by them.
    virtual void ShowData();
    // After the page's options are written.
    virtual void AfterApply() {}

    void OnInitDialog() override;
    // A page without edits of its own shows what the settings hold now.
    void OnSetActive() override;
    void OnModified(const platform::WindowMessage& message) override;

private:
    std::span<const OptionKey> m_keys;
    prefsmith::KeyedControls m_controls;
    // The values as the settings held them when they were last taken.
    std::map<int, int> m_stored;
    bool m_edited = false;
};

}  // namespace velmar
