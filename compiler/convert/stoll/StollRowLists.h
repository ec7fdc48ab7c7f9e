#pragma once

#include "compiler/convert/stoll/KnitActInfo2.h"
#include "compiler/convert/stoll/YarnGroups.h"

#include <QString>

#include <deque>

namespace compile::stoll {

// What the statements of a row queue for its systems, in statement order:
// the decoded knit-row items, the second bracket of each item that chooses
// whether the row's yarn group applies, and the yarn groups.
struct StollRowLists {
    std::deque<tagKnitActInfo2> KnitActs;
    std::deque<QString> BracketTexts;
    std::deque<tagUseYarnInfo> YarnGroups;

    void ClearRowLists() {
        KnitActs.clear();
        BracketTexts.clear();
        YarnGroups.clear();
    }
};

}  // namespace compile::stoll
