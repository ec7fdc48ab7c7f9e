#include "cntcompiler/engine/RowRequest.h"

#include <array>

namespace pellok {

void NextRowRequest(tagCntRowRequest& request, int currentRow, int hiddenRows) {
    tagCntRowRequest fresh;
    for (std::size_t s = 0; s < fresh.systems.size(); ++s) {
        auto& entry = fresh.systems[s];
        if (s < 3) {
            entry.shownRow = SaturatedWord(currentRow - hiddenRows);
            entry.sourceRow = SaturatedWord(currentRow);
        } else {
            entry.shownRow = request.systems[s].shownRow;
            entry.sourceRow = request.systems[s].sourceRow;
        }
    }
    fresh.yarnStops = request.yarnStops;
    request = fresh;
}

void ResetPageImage(cntfile::CntRecord& page) {
    constexpr std::array kept{97, 102, 103, 104, 125};
    cntfile::CntRecord fresh{};
    for (const auto at : kept) {
        fresh[static_cast<std::size_t>(at)] = page[static_cast<std::size_t>(at)];
    }
    fresh[113] = PassMarkNone;
    fresh[126] = PassMarkNone;
    fresh[127] = 1;
    page = fresh;
}

}  // namespace pellok
