#pragma once

#include "flatmachine/craft/CraftCxKeyedPage.h"

#include <array>

class QCheckBox;

namespace velmar {

// The "Yarn && Section" page of the craft settings: the function-line section
// numbers the craft bill writes, its build switches, its yarn carriers and the
// other yarns it may use.
class CCraftCxSectionPage : public CCraftCxKeyedPage {
    Q_OBJECT

public:
    explicit CCraftCxSectionPage(tagCraftCxSettings& settings, QWidget* parent = nullptr);

    bool OnApply() override;
    void OnDefaultValue() override;

    // The box of other yarn `index` (0 to 7), labelled index + 1.
    QCheckBox& OtherYarnBox(std::size_t index) const { return *m_otherYarnBoxes.at(index); }

protected:
    void OnInitDialog() override;
    void OnRowChanged() override { ApplyOneYarnRule(); }

private:
    QWidget* MakeOtherYarnsGroup();
    // "Yarn cross-use" only with more than one yarn; a one-system machine
    // chooses neither.
    void ApplyOneYarnRule();

    OtherYarnBoxes m_otherYarns;
    std::array<QCheckBox*, kOtherYarnBoxes> m_otherYarnBoxes{};
    bool m_bOneSystem;
};

}  // namespace velmar
