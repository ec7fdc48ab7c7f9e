// The flat machine's standard template: the craft bill.

#include "flatmachine/MachineCommandIds.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/craft/CraftCxDlg.h"
#include "settings/boxes/Message.h"

namespace velmar {

bool CVelmarType::TemplateStandard(std::list<stitchbed::BitmapInfoTag>& bitmaps, QWidget* parent) {
    if (m_flatInfo[tagFlatMachineInfo::Gloves] != 0) {
        command::TellNotYetAvailable(command::CraftBill);
        return false;
    }
    // The generator draws into all four canvases.
    if (!CraftCxPattern::HasAllCanvases(*this)) {
        Message(u"The machine has no canvas for every view of a craft bill."_qs);
        return false;
    }
    CCraftCxDlg dialog(*this, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    dialog.GetBitmapList(bitmaps);
    dialog.GetYarnPlaces(std::span(m_yarnPos).first<CraftCxPattern::kYarnPlaces>());
    return true;
}

}  // namespace velmar
