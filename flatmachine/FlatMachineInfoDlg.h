#pragma once

#include "flatmachine/FlatMachineInfo.h"

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace velmar {

// The description of one flat machine, shown as a page inside another
// dialog. Only the bed width, the needles per inch and the head can be
// changed; what the machine is stays as the database describes it.
class CFlatMachineInfoDlg final : public QWidget {
    Q_OBJECT

public:
    // `machineId` is the machine row described, -1 for none.
    CFlatMachineInfoDlg(const tagFlatMachineInfo& info, int machineId, QWidget* parent);

    // The description with the width, needles per inch and head as edited;
    // an edit left empty keeps its value.
    tagFlatMachineInfo Info() const;
    int MachineId() const { return m_machineId; }

    QLineEdit& WidthEdit() const { return *m_width; }
    QLineEdit& NeedlesEdit() const { return *m_needles; }
    QComboBox& HeadCombo() const { return *m_head; }

private:
    tagFlatMachineInfo m_info;
    int m_machineId;
    QComboBox* m_head;
    QLineEdit* m_width;
    QLineEdit* m_needles;
};

}  // namespace velmar
