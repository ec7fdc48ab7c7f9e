#pragma once

#include "machinebase/MachineRecords.h"

#include <QWidget>

#include <span>
#include <vector>

class QComboBox;

namespace tarvex {

class CTarvexDoc;

// The list of function-line types above the function-line view: one entry a
// type, in canvas order; choosing one brings that type's columns into view.
// The keyboard focus it is given goes on to the function-line view; only its
// list keeps the focus while it is used.
class CFuncIndView : public QWidget {
    Q_OBJECT

public:
    explicit CFuncIndView(CTarvexDoc& document, QWidget* parent = nullptr);

    // Copies the items: the entries name the types of the copy.
    void InitFuncIndex(std::span<const stitchbed::FuncLineItem> items);
    // Selects entry `entry`; with `onlyWhenNone` only while none is selected.
    void SelectEntry(int entry, bool onlyWhenNone);
    // Selects `entry`, or without a selection only scrolls to its type.
    void MoveToEntry(int entry);
    // Brings entry `entry`'s type into view; nothing outside the list.
    void ShowEntry(int entry);
    // Shows the selected type's columns in the function-line view.
    void OnSelChange();
    int GetSelectedEntry() const;
    int GetEntryCount() const;

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    CTarvexDoc& m_document;
    std::vector<stitchbed::FuncLineItem> m_items;
    QComboBox* m_types = nullptr;
};

}  // namespace tarvex
