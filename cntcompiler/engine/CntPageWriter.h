#pragma once

#include "cntcompiler/engine/CompileState.h"
#include "cntcompiler/engine/OptionLookups.h"
#include "cntformat/CntRecords.h"
#include "cntformat/FormatLimit.h"
#include "cntformat/SideFiles.h"

#include <cstdint>
#include <optional>

// Turns the pending carriage pass into one CNT page (and its YTX record when
// the pass has intarsia yarn stops), keeps the counters of the summary and
// empties the request for the next pass.
namespace pellok {

class CntPageWriter {
public:
    CntPageWriter(CompileState& state, const OptionLookups& lookups);

    // Mode 0 writes the next page; any other mode marks the last page written
    // as the end of the file. False when the CNT or YTX file refuses the
    // bytes, or when the page cannot be written within the format's limits
    // (see RefusedLimit); the caller then stops the compile.
    bool WritePage(int mode);

    // The limit that made the last WritePage answer false, if that was the cause.
    std::optional<cntfile::FormatLimit> RefusedLimit() const { return m_refusedLimit; }

private:
    bool WriteEndMark();
    bool WriteNextPage();
    std::optional<cntfile::FormatLimit> PageLimit() const;

    int PageRow() const;
    void CollectYarnEvents(cntfile::tagPellokCntPage& page);
    void MarkNipRows(std::uint8_t clampExpand, int pageRow);

    void FillSystemGroups(cntfile::tagPellokCntPage& page) const;
    void FillCarrierWords(cntfile::tagPellokCntPage& page) const;
    void FillStitches(cntfile::tagPellokCntPage& page, int pageRow) const;
    void FillRacking(cntfile::tagPellokCntPage& page, int pageRow);
    void FillPassValues(cntfile::tagPellokCntPage& page, int pageRow) const;
    std::uint8_t ColumnNinetyEightFlag(int pageRow) const;
    std::uint8_t SinkBits(const cntfile::tagPellokCntPage& page, int arrangement) const;

    std::optional<cntfile::tagYtxRecord> TakeYarnStops(int arrangement);
    cntfile::tagPellokCntPage InSlotOrder(const cntfile::tagPellokCntPage& page,
                                          int arrangement) const;
    void CountPage(const cntfile::tagPellokCntPage& page);

    CompileState& m_state;
    const OptionLookups& m_lookups;
    std::optional<cntfile::FormatLimit> m_refusedLimit;
};

}  // namespace pellok
