// The flat machine's standard template: the craft bill, or on a glove
// machine the gloves craft.

#include "flatmachine/VelmarType.h"
#include "flatmachine/craft/CraftCxDlg.h"
#include "flatmachine/craft/gloves/CraftGlovesDlg.h"
#include "settings/boxes/Message.h"

namespace velmar {

bool CVelmarType::TemplateStandard(std::list<stitchbed::BitmapInfoTag>& bitmaps, QWidget* parent) {
    if (m_flatInfo[tagFlatMachineInfo::Gloves] != 0) {
        CCraftGlovesDlg gloves(*this, parent);
        if (gloves.exec() != QDialog::Accepted) {
            return false;
        }
        gloves.GetBitmapList(bitmaps);
        return true;
    }
    // The generator draws into all four canvases.
    if (!CraftCxPattern::HasAllCanvases(*this)) {
        prefsmith::Message(u"The machine has no canvas for every view of a craft bill."_qs);
        return false;
    }
    CCraftCxDlg dialog(*this, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    dialog.GetBitmapList(bitmaps);
    dialog.GetYarnPlaces(std::span(m_yarns.m_yarnPos).first<CraftCxPattern::kYarnPlaces>());
    return true;
}

}  // namespace velmar
