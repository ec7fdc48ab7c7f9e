/*
 * Splits a "Y:" statement at '/' into groups and each group at '=' into carriers, and queues a
 * record for each group that names one.
 */
#include "compiler/convert/stoll/YarnGroups.h"

#include "compiler/convert/stoll/SintralText.h"

#include <utility>

namespace compile::stoll {

namespace {

tagUseYarnInfo parseGroup(QString group) {
    tagUseYarnInfo yarns;
    for (;;) {
        QString before;
        QString item;
        // The last carrier comes first: "A=BC" gives Letters "BA" and Options "CN".
        const int split = SplitAtLast(group, u'=', &before, &item);
        if (!item.isEmpty() && item != u"0") {
            yarns.Letters += item.front();
            yarns.Options += item.size() > 1 ? item.back() : QChar(u'N');
        }
        if (split != 1) {
            return yarns;
        }
        group = before;
    }
}

}  // namespace

void ParseYarnGroups(QString text, std::deque<tagUseYarnInfo>& groups) {
    ForEachPiece(WithoutEnds(text.trimmed(), u"Y:", u";"), u'/',
                 [&](const QString& group, const QString&) {
                     tagUseYarnInfo yarns = parseGroup(group);
                     // A group of "0" alone queues nothing, so later groups move up in the queue.
                     if (!yarns.Letters.isEmpty()) {
                         groups.push_back(std::move(yarns));
                     }
                     return true;
                 });
}

}  // namespace compile::stoll
