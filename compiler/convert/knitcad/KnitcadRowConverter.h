#pragma once

#include "compiler/convert/knitcad/KnitcadCarriers.h"
#include "compiler/convert/knitcad/KnitcadNeedleRanges.h"
#include "compiler/convert/knitcad/KnitcadReport.h"
#include "compiler/convert/knitcad/KnitcadRowRecord.h"
#include "compiler/convert/knitcad/KnitcadStatus.h"
#include "compiler/convert/knitcad/KnitcadTables.h"
#include "compiler/convert/knitcad/KnitcadWorkPage.h"
#include "compiler/records/ShimaControlParams.h"
#include "platform/support/Export.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// Turns the row records of a KnitCAD program, one after the other, into CNT
// pages: PAT lines, cam selections, carrier moves, racking and offsets. What
// one record leaves (line counters, offsets, yarn masks, class and level,
// the carrier positions) carries to the next.
namespace compile {

// A page repeat of the main program: pages `first` to `last` by their
// number within the program, `count` times.
struct KnitcadRepeatRange {
    int first = 0;
    std::uint16_t last = 0;
    std::uint16_t count = 0;
};

// A carrier that comes down at `from` and goes up at `to` on a system.
struct KnitcadCarrierMove {
    int system = 0;
    int code = 0;
    std::uint16_t from = 0;
    std::uint16_t to = 0;
};

struct KnitcadConversionContext {
    const KnitcadTables& tables;
    const ShimaControlParams& params;
    int systems = 2;
    const KnitcadReport& report;
};

class VEK_EXPORT KnitcadRowConverter {
public:
    KnitcadRowConverter(const KnitcadConversionContext& context, KnitcadCarrierPositions& positions)
        : m_context(context), m_positions(positions) {}

    // Converts the record into `page`, which holds the previous record's
    // page: YarnStopError for a PAT line beyond the design or a full
    // carrier list, OtherError for a system whose carrier cannot be told,
    // CarrierSetError for a set that names a carrier above 8.
    KnitcadStatus Convert(const KnitcadRowRecord& record, KnitcadWorkPage& page);

    const std::vector<KnitcadRepeatRange>& RepeatRanges() const { return m_repeats; }

private:
    using Move = KnitcadCarrierMove;
    using Ranges = std::vector<KnitcadNeedleRange>;

    void SetPatLines(const KnitcadRowRecord& record, KnitcadWorkPage& page);
    void SetActions(const KnitcadRowRecord& record, KnitcadWorkPage& page) const;
    KnitcadStatus MoveCarriers(const KnitcadRowRecord& record, KnitcadWorkPage& page);
    KnitcadStatus ChooseMoves(const KnitcadRowRecord& record, int system, const Ranges& ranges,
                              KnitcadCarrierPositions& trial, std::vector<Move>& moves) const;
    void DropPartnerMoves(bool movingRight, std::size_t first, KnitcadCarrierPositions& trial,
                          std::vector<Move>& moves) const;
    KnitcadStatus FollowLastCarrier(const KnitcadRowRecord& record, int system,
                                    const Ranges& ranges, KnitcadWorkPage& page,
                                    std::vector<Move>& moves);
    void ApplyMove(const Move& move, KnitcadWorkPage& page);
    void SetYarnWords(const KnitcadRowRecord& record, KnitcadWorkPage& page);
    void SetPageFields(const KnitcadRowRecord& record, KnitcadWorkPage& page);
    void PlaceCarrier18AtStart(const KnitcadRowRecord& record);
    void SetOffsets(const KnitcadRowRecord& record, KnitcadWorkPage& page);
    void ExchangeSystems(KnitcadWorkPage& page, int other) const;

    const KnitcadConversionContext& m_context;
    KnitcadCarrierPositions& m_positions;
    std::uint16_t m_frontLine = 0;
    std::uint16_t m_backLine = 0;
    std::array<std::array<std::int16_t, 2>, KnitcadSystems> m_lastOffsets{};
    std::array<std::uint32_t, KnitcadSystems> m_lastMasks{};
    std::uint8_t m_class = 0;
    std::uint8_t m_level = 0;
    std::vector<KnitcadRepeatRange> m_repeats;
};

// Racking word and amount of a record, from the page's previous ones.
struct KnitcadRacking {
    std::uint16_t word = 0;
    std::uint16_t amount = 0;
};
VEK_EXPORT KnitcadRacking KnitcadRackingOf(const KnitcadRowRecord& record, KnitcadRacking previous);

// The action kind and cam code that a cam selection gives on a bed of a
// system, before its select values decide which of them are written.
struct KnitcadCam {
    std::uint16_t actionKind = 0;
    std::uint16_t camCode = 0;
    friend bool operator==(const KnitcadCam&, const KnitcadCam&) = default;
};
VEK_EXPORT KnitcadCam KnitcadCamOf(int system, const KnitcadBedFields& bed);

}  // namespace compile
