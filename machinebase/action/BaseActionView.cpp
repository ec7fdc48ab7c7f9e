/*
 * Stores the machine type pointer that a derived action view works with.
 */
#include "machinebase/action/BaseActionView.h"

namespace stitchbed {

CBaseActionView::CBaseActionView(QWidget* parent) : QWidget(parent) {}

void CBaseActionView::SetOwnerMachine(CStitchbedType* machine) {
    m_pOwnerMachine = machine;
}

}  // namespace stitchbed
