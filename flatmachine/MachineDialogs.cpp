// The machine's description page and the Machine Type command.

#include "flatmachine/VelmarType.h"

#include "flatmachine/FlatMachineInfoDlg.h"
#include "flatmachine/MachineTypeDlg.h"
#include "machinebase/MainWindowSends.h"
#include "settings/groups/VelmarSettings.h"

namespace velmar {

QWidget* CVelmarType::GetMachineInfo(int factoryId, const QString& machineName, platform::Rect rect,
                                     QWidget* parent, QString& info) {
    m_pInfoDialog.reset();
    tagFlatMachineInfo record;
    // A machine that cannot be read still gets a page: its ID becomes -1 and the record keeps
    // whatever ReadFlatMachineInfo filled in before it gave up.
    const std::optional<int> machineId = GetFlatMachineInfo(factoryId, machineName, record);
    auto* page = new CFlatMachineInfoDlg(record, machineId.value_or(-1), parent);
    if (parent != nullptr && !rect.isEmpty()) {
        page->setGeometry(rect.toQRect());
    }
    page->show();
    m_pInfoDialog = page;
    info = record.note;
    return page;
}

void CVelmarType::SetMachineInfo(QWidget* page) {
    const auto* infoPage = qobject_cast<const CFlatMachineInfoDlg*>(page);
    if (infoPage == nullptr) {
        return;
    }
    using Field = tagFlatMachineInfo::Field;
    const tagFlatMachineInfo edited = infoPage->Info();
    for (const Field field : {Field::SmallHead, Field::BedWidth, Field::NeedlesPerInch}) {
        m_flatInfo[field] = edited[field];
    }
    SetVelmarParameters(VelmarMachineWidth, edited[Field::BedWidth]);
    SetVelmarParameters(VelmarMachineNeedle, edited[Field::NeedlesPerInch]);
    // Stored one higher because ReadFlatMachineInfo takes 0 as not set: a SmallHead of 0 is stored
    // as 1 and read back as 0, while 1 is stored as 2 and read back as 1.
    SetVelmarParameters(VelmarMachineHead, edited[Field::SmallHead] + 1);
    // Ties the sizes above to one machine; ReadFlatMachineInfo applies them only to the row with
    // this ID.
    SetVelmarParameters(VelmarMachineSizesOf, infoPage->MachineId());
}

void CVelmarType::ChangeMachine(const QString& machineName, QWidget* infoPage) {
    // Refills m_flatInfo from the database and the settings, so the values edited on the page have
    // to be copied over it afterwards. With a null or foreign page only the machine changes.
    InitMachineId(machineName);
    SetMachineInfo(infoPage);
}

bool CVelmarType::ExecuteMachineType(QWidget* mainWindow) {
    CMachineTypeDlg dialog(*this, mainWindow);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    if (mainWindow != nullptr) {
        stitchbed::SendSetModified(mainWindow);
    }
    return true;
}

}  // namespace velmar
