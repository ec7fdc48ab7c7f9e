#pragma once

#include "platform/support/Export.h"

#include <QString>

#include <deque>

// The carriers a row knits with: the groups of a "Y:" statement, each group
// one carrier letter and one option character ('N' for none) per carrier.
namespace compile::stoll {

struct tagUseYarnInfo {
    QString Letters;
    QString Options;  // as long as Letters

    friend bool operator==(const tagUseYarnInfo&, const tagUseYarnInfo&) = default;
};

// Appends the groups of the statement "Y:a=b/c;" ('/' between groups, '='
// between carriers, read from the right) that name a carrier; an item "0"
// names none.
VEK_EXPORT void ParseYarnGroups(QString text, std::deque<tagUseYarnInfo>& groups);

}  // namespace compile::stoll
