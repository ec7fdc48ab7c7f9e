#pragma once

#include "flatmachine/craft/CraftCxKeyedPage.h"

namespace velmar {

// The "Other" page of the craft settings: the input modes of the craft rows
// and the knitting modes of the craft bill. Apply first checks the avail
// needles and the cotton number.
class CCraftCxOtherPage : public CCraftCxKeyedPage {
    Q_OBJECT

public:
    explicit CCraftCxOtherPage(tagCraftCxSettings& settings, QWidget* parent = nullptr);

    bool OnApply() override;

protected:
    void OnInitDialog() override;
    bool CheckData() override;
};

}  // namespace velmar
