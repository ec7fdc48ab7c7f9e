/*
 * Works out where each yarn carrier rests after each row and draws those rests and the travel
 * directions. TraceYarnStops runs the steps in a fixed order: RowScan collects one record a row,
 * BuildSingleYarnStop adds first-use bits and running extents, InitYarnPosition parks the
 * carriers, and CarrierTravel moves them record by record before Finish settles those back on
 * their start side. Records count from the bottom and image rows from the top, so indices are
 * converted at each crossing. A fault at any step is returned in place of the images.
 */
#include "flatmachine/yarn/YarnStopDisplay.h"

#include "compiler/assist/CompileAssist.h"
#include "flatmachine/commands/CellRows.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>

namespace velmar {
namespace {

using compile::CCompileAssist;

constexpr short kRestsLeft = 1;
constexpr short kRestsRight = 2;
constexpr std::uint8_t kMovesRight = 1;
constexpr std::uint8_t kMovesLeft = 2;

// `carrier` is a 0-based index here: carrier 3 is index 2 and tests the bit of value 4.
bool Carries(const tagSingleYarnStop& record, int carrier) {
    return (record.carrierMask >> carrier & 1) != 0;
}

bool IsNew(const tagSingleYarnStop& record, int carrier) {
    return (record.newCarrierMask >> carrier & 1) != 0;
}

// False for the parked positions -1 and knitWidth, so a carrier waiting outside the knit draws
// nothing.
bool InsideKnit(short position, int knitWidth) {
    return position >= 0 && position < knitWidth;
}

// The examined rows, bottom first, up to and with the end row.
class RowScan {
public:
    RowScan(const QImage& knit, const QImage& funcLine) : m_knit(knit), m_funcLine(funcLine) {}

    // Nothing but a fault once a row is refused or no end row is met.
    std::optional<YarnStopFault> Scan() {
        // The canvases are aligned at their bottom edges and may differ in height. With a knit of
        // 100 rows and a function line of 120, step 0 reads knit row 99 and function row 119.
        const int rows = std::min(m_knit.height(), m_funcLine.height());
        for (int i = 0; i < rows; ++i) {
            const int funcY = m_funcLine.height() - 1 - i;
            if (FuncItem(m_funcLine, funcY, funcline::kWeaveMode) != 0) {
                return YarnStopFault::KnitMode;
            }
            // A micro end row is taken as having no carrier, so the user micro check below applies
            // to it as well.
            const std::uint8_t colour = FuncItem(m_funcLine, funcY, funcline::kMicroEndRow) != 0
                                            ? 0
                                            : FuncItem(m_funcLine, funcY, funcline::kCarrier);
            const std::span<const std::uint8_t> knitted(
                m_knit.constScanLine(m_knit.height() - 1 - i),
                static_cast<std::size_t>(m_knit.width()));
            if (colour == 0 && std::ranges::any_of(knitted, CCompileAssist::IsUserMicroColor)) {
                return YarnStopFault::KnitMode;
            }
            // Added before the end mark is tested, so the end row gets a record too.
            AddRecord(i, knitted, colour);
            if (FuncItem(m_funcLine, funcY, funcline::kEndMark) != 0) {
                return std::nullopt;
            }
        }
        return YarnStopFault::NoEndRow;
    }

    std::vector<tagSingleYarnStop>& Records() { return m_records; }
    // The first record whose colour names no carrier 1 to 8, and what it
    // names; the record is kNoRecord when every carrier is 1 to 8.
    struct OutsideCarrier {
        std::size_t record;
        int named;
    };
    static constexpr std::size_t kNoRecord = SIZE_MAX;
    const OutsideCarrier& Outside() const { return m_outside; }

private:
    void AddRecord(int row, std::span<const std::uint8_t> knitted, std::uint8_t colour) {
        tagSingleYarnStop& record = m_records.emplace_back();
        record.row = row;
        const auto first = std::ranges::find_if(knitted, [](std::uint8_t cell) { return cell; });
        // An empty row keeps first and last at -1 and its mask at 0, even when the function line
        // names a carrier for it.
        if (first == knitted.end()) {
            return;
        }
        const auto last =
            std::find_if(knitted.rbegin(), knitted.rend(), [](std::uint8_t cell) { return cell; });
        record.first = static_cast<short>(first - knitted.begin());
        // Turns the reverse iterator into a column: in a row of 10 cells last knitted at column 7,
        // rend() - last is 8, less 1 gives 7.
        record.last = static_cast<short>(knitted.rend() - last - 1);
        if (colour == 0) {
            return;
        }
        const int carrier = CCompileAssist::Color2YarnNo(colour);
        if (carrier >= 1 && carrier <= kYarnStopCarriers) {
            // At most one bit is ever set in a record, which is what lets Travel find the carrier
            // by counting trailing zeros.
            record.carrierMask = 1 << (carrier - 1);
        } else if (m_outside.record == kNoRecord) {
            // Only the lowest such row is remembered and the scan goes on, so a KnitMode or
            // NoEndRow fault higher up takes precedence. The value kept is the raw colour when it
            // is no carrier colour, else the carrier number.
            m_outside = {m_records.size() - 1,
                         carrier == CCompileAssist::kNotACarrier ? colour : carrier};
        }
    }

    const QImage& m_knit;
    const QImage& m_funcLine;
    std::vector<tagSingleYarnStop> m_records;
    OutsideCarrier m_outside{kNoRecord, 0};
};

// Moves the carriers row by row and draws where they rest.
class CarrierTravel {
public:
    // Keeps references only: the records, positions and images must outlive this object. The knit
    // and direction images need one row for each record.
    CarrierTravel(const std::vector<tagSingleYarnStop>& records, YarnCarrierPositions& positions,
                  QImage& knitRows, QImage& directions)
        : m_records(records),
          m_positions(positions),
          m_knitRows(knitRows),
          m_directions(directions),
          m_knitWidth(knitRows.width()) {}

    // False, naming the carrier in `fault`, at a carrier with no start side.
    bool Travel(std::size_t l, YarnPositionFault& fault) {
        const tagSingleYarnStop& record = m_records[l];
        // One direction row and one knit row for each record.
        std::uint8_t& direction = m_directions.scanLine(RowOf(l))[0];
        direction = 0;
        if (record.carrierMask == 0) {
            return true;
        }
        const int k = std::countr_zero(static_cast<unsigned>(record.carrierMask));
        YarnCarrierPosition& carrier = m_positions[static_cast<std::size_t>(k)];
        // Marks the row where the carrier waits before knitting it; the second Mark below shows
        // where it stops afterwards.
        Mark(l, carrier);
        if (carrier.side == kRestsLeft) {
            direction = kMovesRight;
            // On its first row a carrier does not look at the rows above: it goes to the widest
            // edge reached so far. A row ending at column 20 above one ending at 35 gives 35.
            carrier.position = IsNew(record, k) ? std::max(record.last, record.cumulativeLast)
                                                : Rest(l, k, kMovesRight);
            carrier.side = kRestsRight;
        } else if (carrier.side == kRestsRight) {
            direction = kMovesLeft;
            carrier.position = IsNew(record, k) ? std::min(record.cumulativeFirst, record.first)
                                                : Rest(l, k, kMovesLeft);
            carrier.side = kRestsLeft;
        } else {
            fault.carrier = k + 1;
            return false;
        }
        Mark(l, carrier);
        return true;
    }

    // A carrier back on its start side comes to rest at its first row's edge
    // when it stands beyond it, marked on its last row.
    void Finish(const YarnCarrierPositions& start) {
        for (int k = 0; k < kYarnStopCarriers; ++k) {
            YarnCarrierPosition& carrier = m_positions[static_cast<std::size_t>(k)];
            // Carriers that ended on the other side, or never left their parked position outside
            // the knit, need no settling.
            if (carrier.side != start[static_cast<std::size_t>(k)].side ||
                !InsideKnit(carrier.position, m_knitWidth)) {
                continue;
            }
            const auto carries = [k](const tagSingleYarnStop& record) {
                return Carries(record, k);
            };
            const auto lowest = std::ranges::find_if(m_records, carries);
            if (lowest == m_records.end()) {
                continue;
            }
            // For a left rest this holds when the position is at or right of the first row's left
            // edge: with that edge at 10, position 14 is moved to 10 while position 6 stays. The
            // right side is the mirror image.
            const bool beyond = (carrier.side != kRestsLeft || lowest->first <= carrier.position) &&
                                (carrier.side != kRestsRight || carrier.position <= lowest->last);
            if (!beyond) {
                // A carrier that keeps its position is marked on its first row, not its last.
                Mark(static_cast<std::size_t>(lowest - m_records.begin()), carrier);
                continue;
            }
            const auto highest = std::find_if(m_records.rbegin(), m_records.rend(), carries);
            carrier.position = carrier.side == kRestsLeft ? lowest->first : lowest->last;
            Mark(static_cast<std::size_t>(m_records.rend() - highest - 1), carrier);
        }
    }

private:
    // Record 0 is the image's bottom row: with 50 records it maps to row 49, and record 49 to row
    // 0.
    int RowOf(std::size_t l) const { return m_knitRows.height() - 1 - static_cast<int>(l); }

    void Mark(std::size_t l, const YarnCarrierPosition& carrier) {
        if (InsideKnit(carrier.position, m_knitWidth)) {
            DisplayYarnStop(
                std::span(m_knitRows.scanLine(RowOf(l)), static_cast<std::size_t>(m_knitWidth)),
                carrier);
        }
    }

    // Where carrier `k`, knitting record `l` towards `direction`, stops: past
    // the rows above that it clears before it knits again.
    short Rest(std::size_t l, int k, std::uint8_t direction) const {
        // The helpers below let one loop serve both directions. Towards the right, "ahead" means a
        // greater column and a row's leading edge is its last column; towards the left both are
        // mirrored.
        const bool right = direction == kMovesRight;
        const auto ahead = [right](short a, short b) { return right ? b < a : a < b; };
        const auto furthest = [&ahead](short a, short b) { return ahead(a, b) ? a : b; };
        const auto leading = [right](const tagSingleYarnStop& r) {
            return right ? r.last : r.first;
        };
        const auto trailing = [right](const tagSingleYarnStop& r) {
            return right ? r.first : r.last;
        };
        // Starts at the row's own far edge; from here p only moves further in the travel
        // direction.
        short p = leading(m_records[l]);
        // The lowest first and highest last needle of the rows cleared.
        short lowestFirst = static_cast<short>(m_knitWidth);
        short highestLast = -1;
        for (std::size_t q = l + 1; q < m_records.size(); ++q) {
            const tagSingleYarnStop& above = m_records[q];
            if (above.first == -1) {
                continue;
            }
            if (Carries(above, k)) {
                p = furthest(p, leading(above));
                const short nearEdge = right ? lowestFirst : highestLast;
                const short farEdge = right ? highestLast : lowestFirst;
                // If the next row with this carrier pulls p into the rows it had stopped short of,
                // p must go past them all. Moving right from 20, a row above at 30 to 40 is left
                // ahead; if the carrier next knits up to 35, p becomes 35, reaches 30 and is moved
                // to 40. Knitting up to 25 would leave p at 25. The starting value -1 keeps this
                // from applying when no such row was met.
                if (highestLast > 0 && !ahead(nearEdge, p)) {
                    p = furthest(farEdge, p);
                }
                // Rows above the carrier's next one do not matter, since its rest is worked out
                // anew there.
                break;
            }
            // A row lying wholly ahead of p does not push the carrier and is only remembered. One
            // that starts at or behind p pushes it to that row's leading edge.
            if (ahead(trailing(above), p)) {
                lowestFirst = std::min(lowestFirst, above.first);
                highestLast = std::max(highestLast, above.last);
            } else {
                p = furthest(p, leading(above));
            }
        }
        return p;
    }

    const std::vector<tagSingleYarnStop>& m_records;
    YarnCarrierPositions& m_positions;
    QImage& m_knitRows;
    QImage& m_directions;
    int m_knitWidth;
};

}  // namespace

void BuildSingleYarnStop(std::vector<tagSingleYarnStop>& records, int knitWidth) {
    int runningMask = 0;
    // The extents start inverted, at 99 and 0 for a width of 100, so the first row that is not
    // empty replaces both.
    short runningFirst = static_cast<short>(knitWidth - 1);
    short runningLast = 0;
    for (tagSingleYarnStop& record : records) {
        // Must come before the running mask takes in this row, or no carrier would count as new.
        record.newCarrierMask = record.carrierMask & ~runningMask & 0xFF;
        runningMask |= record.carrierMask;
        // Empty rows leave the extents alone and keep their own cumulative fields at the defaults.
        if (record.first == -1 || record.last == -1) {
            continue;
        }
        runningFirst = std::min(runningFirst, record.first);
        runningLast = std::max(runningLast, record.last);
        record.cumulativeFirst = runningFirst;
        record.cumulativeLast = runningLast;
        record.cumulativeMask = runningMask;
    }
}

void InitYarnPosition(YarnCarrierPositions& positions,
                      std::span<const std::uint8_t, kYarnStopCarriers> startSides, int knitWidth) {
    for (std::size_t k = 0; k < positions.size(); ++k) {
        // Any side other than left or right is stored as well; Travel reports it as a fault once a
        // row needs that carrier.
        positions[k].side = startSides[k];
        if (startSides[k] == kRestsLeft) {
            positions[k].position = -1;
        } else if (startSides[k] == kRestsRight) {
            positions[k].position = static_cast<short>(knitWidth);
        }
    }
}

void DisplayYarnStop(std::span<std::uint8_t> row, const YarnCarrierPosition& carrier) {
    const int step = carrier.side == kRestsLeft ? 1 : -1;
    for (int x = carrier.position; x >= 0 && x < static_cast<int>(row.size()); x += step) {
        std::uint8_t& cell = row[static_cast<std::size_t>(x)];
        // Earlier rest marks are not 0 either, so a second carrier's marks stop at them. For a
        // left rest at column 3 with knitting from column 7, columns 3 to 6 are marked; a rest on
        // a knitted cell marks nothing.
        if (cell != 0) {
            return;
        }
        cell = kYarnRestMark;
    }
}

YarnStopOutcome TraceYarnStops(const QImage& knit, const QImage& funcLine,
                               std::span<const std::uint8_t, kYarnStopCarriers> startSides) {
    // Rows are read as one byte a cell, which only this format gives. A null image has an invalid
    // format and ends here too.
    if (knit.format() != QImage::Format_Indexed8 || funcLine.format() != QImage::Format_Indexed8) {
        return YarnStopFault::Unreadable;
    }
    RowScan scan(knit, funcLine);
    if (const std::optional<YarnStopFault> fault = scan.Scan()) {
        return *fault;
    }
    std::vector<tagSingleYarnStop>& records = scan.Records();
    const int knitWidth = knit.width();
    BuildSingleYarnStop(records, knitWidth);
    YarnCarrierPositions positions;
    InitYarnPosition(positions, startSides, knitWidth);
    // Travel changes the positions in place; Finish needs the original sides to compare with.
    const YarnCarrierPositions start = positions;

    const auto examined = static_cast<int>(records.size());
    // A copy of the bottom rows, so the marks never touch the caller's canvas. With 200 knit rows
    // and 50 records, it starts at row 150.
    YarnStopMarks marks{.knitRows = knit.copy(0, knit.height() - examined, knitWidth, examined),
                        .directions = QImage(1, examined, QImage::Format_Indexed8),
                        .top = knit.height() - examined};
    if (marks.knitRows.isNull() || marks.directions.isNull()) {
        return YarnStopFault::Unreadable;
    }
    marks.directions.setColorTable(funcLine.colorTable());
    CarrierTravel travel(records, positions, marks.knitRows, marks.directions);
    for (std::size_t l = 0; l < records.size(); ++l) {
        // Tested before Travel, which would see mask 0 and pass the row as one without a carrier.
        // Checking record by record also reports the lowest problem first.
        if (scan.Outside().record == l) {
            return YarnPositionFault{scan.Outside().named};
        }
        YarnPositionFault fault{};
        if (!travel.Travel(l, fault)) {
            return fault;
        }
    }
    travel.Finish(start);
    return marks;
}

}  // namespace velmar
