#pragma once

#include "flatmachine/dialogs/ColorSchemeFile.h"

#include "machinebase/StitchbedType.h"
#include "settings/controls/CustomGrid.h"

namespace velmar {

// The colour items of the knit canvas as a scheme shows them: one row per
// item, in number order, with its number, its display colour and its White
// flag. The grid starts from the items' own colours and never changes them.
class CColorSchemeGridCtrl final : public prefsmith::CustomGrid {
public:
    enum Column { kNumber = 0, kColor = 1, kWhite = 2 };

    CColorSchemeGridCtrl(const stitchbed::ColorItemMap& items, QWidget* parent = nullptr);

    int ColorNumber(int row) const;
    SchemeEntry Entry(int row) const;
    void SetEntry(int row, const SchemeEntry& entry);
};

}  // namespace velmar
