#pragma once

#include "platform/support/Export.h"
#include "settings/pages/PageBindings.h"

#include <QStringList>
#include <QStringView>

#include <functional>
#include <map>
#include <span>
#include <utility>
#include <vector>

class QFormLayout;
class QWidget;

namespace prefsmith {

enum class ControlKind {
    Check,
    InvertedCheck,  // checked when the value is 0
    Number,
    SignedNumber,  // a number that may take a minus sign
    Combo,         // the value is the item's index
    Colour,        // a colour button; the value is 0x00BBGGRR
};

// One integer settings key and the control that edits it on a page.
struct KeyedControl {
    ControlKind kind;
    int key;
    QStringView label;
    // Which of the page's frames holds it.
    int frame = 0;
    // Shows "please restart this program" before every change is taken.
    bool restart = false;
    // Base texts of a combo box's items.
    std::span<const QStringView> items = {};
    // False: changing it alone does not mark the page modified.
    bool notifies = true;
};

// The integer keys of a page, each in the control a KeyedControl row gives it,
// with its value kept here by key, or where `values` keeps it. Every change
// runs the page's handler.
class VEK_EXPORT KeyedControls {
public:
    // The place of a key's value; it must outlive the controls.
    using ValuePlace = std::function<int&(int key)>;

    KeyedControls(PageBindings& bindings, std::function<void()> onChange, ValuePlace values = {});

    // Makes the row's control into `form`, bound to `value`.
    QWidget* add(const KeyedControl& row, QFormLayout& form);
    // The control of `key`; null for none.
    QWidget* control(int key) const;
    int& value(int key);
    // Fills every combo box with its translated items.
    void fillCombos();

private:
    QWidget* makeControl(const KeyedControl& row);
    void chooseColour(int key);

    PageBindings& m_bindings;
    std::function<void()> m_onChange;
    ValuePlace m_place;
    // A map keeps each value in place for its binding.
    std::map<int, int> m_values;
    std::map<int, QWidget*> m_controls;
    std::vector<std::pair<QComboBox*, QStringList>> m_comboItems;
};

}  // namespace prefsmith
