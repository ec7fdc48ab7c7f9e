#include "flatmachine/import/CntImport.h"

#include "compiler/assist/CompileAssist.h"
#include "flatmachine/funclines/FuncLineFind.h"
#include "flatmachine/import/CntNeedleActions.h"
#include "flatmachine/yarn/MachineYarns.h"

#include "cntformat/CntFile.h"
#include "cntformat/PatFile.h"
#include "cntformat/SideFiles.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace velmar {
namespace {

using cntfile::tagPellokCntPage;
using cntfile::tagPellokSysPage;
using compile::CCompileAssist;

constexpr std::uint16_t kPatLineBits = 0x3FFF;
constexpr std::size_t kStopRecords = 8;
constexpr std::uint8_t kCntCarriers = 8;

// One function-line row of the import.
class CntFuncRow {
public:
    CntFuncRow(QImage& bitmap, int y)
        : m_cells(bitmap.scanLine(y)), m_width(static_cast<std::uint32_t>(bitmap.width())) {}

    // Item `item` takes the value's low byte.
    void Set(funcline::ItemId item, int value) {
        const std::uint32_t column = CCompileAssist::GetFuncOffset(item);
        if (column < m_width) {
            m_cells[column] = static_cast<std::uint8_t>(value);
        }
    }
    void SetBoth(std::uint32_t line, int value) {
        Set(funcline::ItemOf(line, 1), value);
        Set(funcline::ItemOf(line, 2), value);
    }

private:
    std::uint8_t* m_cells;
    std::uint32_t m_width;
};

// The slot of system m (1 to 4) in the page's per-system fields; systems
// beyond the third share the third's.
std::size_t PassSlot(int m) {
    return static_cast<std::size_t>(std::min(m, 3) - 1);
}

using cntfile::tagYtxYarnInfo;
using StopRanges = std::array<tagYtxYarnInfo, kStopRecords>;

// The stop ranges of the carriers of `mask` in a pass's 20 entries: a
// valid entry of a carrier starts its range and the next one of the same
// carrier ends it; an entry of another carrier in between leaves the range
// open. Separator entries count the systems up from 1.
void GetYarnStopPoint(const cntfile::tagYtxRecord& entries, std::uint8_t mask, StopRanges& ranges) {
    ranges = {};
    std::size_t count = 0;
    std::uint8_t system = 1;
    for (const cntfile::tagCarrierPosition& entry : entries.entries) {
        if (entry.IsSeparator()) {
            ++system;
            continue;
        }
        const unsigned carrier = entry.Carrier();
        if (!entry.IsValid() || carrier == 0 || carrier > kCntCarriers ||
            (mask & (1u << (carrier - 1))) == 0 || count == kStopRecords) {
            continue;
        }
        const std::uint32_t bit = 1u << (carrier - 1);
        const auto needle = static_cast<std::int32_t>(entry.Needle());
        tagYtxYarnInfo& current = ranges[count];
        if (current.carrier == bit) {
            current.end = needle;
            ++count;
            continue;
        }
        if (current.carrier != 0 && ++count == kStopRecords) {
            continue;
        }
        ranges[count] = {.system = system, .carrier = bit, .start = needle};
    }
}

// The carriers of a pass in the order the file first used them.
class CarrierOrder {
public:
    // Appends the carriers of `mask` not seen before; true for each new one.
    template <typename NewCarrier>
    void Use(std::uint8_t mask, NewCarrier newCarrier) {
        for (std::uint8_t c = 1; c <= kCntCarriers; ++c) {
            if ((mask & (1u << (c - 1))) != 0 && m_rank[c] == kUnused) {
                m_rank[c] = m_next++;
                newCarrier(c);
            }
        }
    }

    // The lowest and the second lowest carrier of `mask`, the one of the two
    // that the file used first in front (0 for none).
    std::pair<std::uint8_t, std::uint8_t> GetActYarn(std::uint8_t mask) const {
        std::uint8_t first = 0;
        std::uint8_t second = 0;
        for (std::uint8_t c = 1; c <= kCntCarriers && second == 0; ++c) {
            if ((mask & (1u << (c - 1))) != 0) {
                (first == 0 ? first : second) = c;
            }
        }
        if (second != 0 && m_rank[second] < m_rank[first]) {
            std::swap(first, second);
        }
        return {first, second};
    }

private:
    static constexpr int kUnused = 1 << 16;
    std::array<int, kCntCarriers + 1> m_rank = [] {
        std::array<int, kCntCarriers + 1> rank{};
        rank.fill(kUnused);
        return rank;
    }();
    int m_next = 0;
};

cntneedle::BedHalf FrontHalf(const tagPellokSysPage& page) {
    return {page.frontActionCode, page.frontSelectWord0, page.frontSelectWord1};
}

cntneedle::BedHalf BackHalf(const tagPellokSysPage& page) {
    return {page.backActionCode, page.backSelectWord0, page.backSelectWord1};
}

// The row kinds that the racking value and the function lines depend on.
struct RowKinds {
    bool has3 = false;
    bool has4 = false;
};

// The racking value g of a row: byte 101 less the one pitch of a racked
// transfer or the seven of a plain transfer.
std::uint8_t RackingValue(const RowKinds& kinds, std::uint8_t racking) {
    if (kinds.has4) {
        return racking > 1 ? static_cast<std::uint8_t>(racking - 1) : 0;
    }
    if (kinds.has3) {
        return racking > 7 ? static_cast<std::uint8_t>(racking - 7) : 0;
    }
    return racking;
}

class CntDecoder {
public:
    CntDecoder(const cntfile::CntFile& cnt, const cntfile::PatFileView& pat,
               std::span<const cntfile::tagPrmData> prm, const std::optional<cntfile::Bytes>& ytx,
               const CntImportMachine& machine, CntImportBitmaps& bitmaps)
        : m_cnt(cnt),
          m_pat(pat),
          m_prm(prm),
          m_ytx(ytx),
          m_systems(std::clamp(machine.systems, 2, 4)),
          m_brandMode(machine.brandMode),
          m_native(cnt.header.IsNative()),
          m_bitmaps(bitmaps),
          m_needles(2 * cntfile::PatLineBytes(pat.Width())),
          m_blankLine(m_needles / 2) {}

    CntImportResult Decode() {
        if (CntImportResult refused = Fits(); refused.status != CntImportStatus::Imported) {
            return refused;
        }
        CntImportResult result;
        std::fill(result.startSides.begin(), result.startSides.begin() + kCntCarriers, YarnLeft);
        m_startSides = &result.startSides;
        for (std::uint32_t j = 1; j <= m_cnt.pages.size(); ++j) {
            if (const CntImportStatus page = DecodePage(j); page != CntImportStatus::Imported) {
                return {.status = page};
            }
        }
        if (m_rows > 0) {
            CntFuncRow(m_bitmaps.funcLine, RowIndex(m_bitmaps.funcLine, m_rows - 1))
                .Set(funcline::kEndMark, 1);
        }
        return result;
    }

private:
    bool ThreeSystems() const { return m_systems == 3; }

    // Imported, or the refusal with the room the set needs.
    CntImportResult Fits() const {
        std::size_t rows = 0;
        for (const tagPellokCntPage& page : m_cnt.pages) {
            for (int m = 1; m <= m_systems; ++m) {
                rows += SystemPage(page, m).IsEmpty() ? 0u : 1u;
            }
        }
        const auto tooLow = [rows](const QImage& bitmap) {
            return static_cast<std::size_t>(bitmap.height()) < rows;
        };
        const auto tooNarrow = [this](const QImage& bitmap) {
            return static_cast<std::size_t>(bitmap.width()) < m_needles;
        };
        if (tooLow(m_bitmaps.knit) || tooLow(m_bitmaps.intarsia) || tooLow(m_bitmaps.jacquard) ||
            tooLow(m_bitmaps.funcLine)) {
            return {.status = CntImportStatus::TooManyRows, .needed = static_cast<int>(rows)};
        }
        if (tooNarrow(m_bitmaps.knit) || tooNarrow(m_bitmaps.intarsia) ||
            tooNarrow(m_bitmaps.jacquard)) {
            return {.status = CntImportStatus::TooManyColumns,
                    .needed = static_cast<int>(m_needles)};
        }
        return {};
    }

    static tagPellokSysPage SystemPage(const tagPellokCntPage& page, int system) {
        tagPellokSysPage out;
        page.GetSysPage(system, out);
        return out;
    }

    static std::size_t Index(int m) { return static_cast<std::size_t>(m - 1); }

    // Rows fill each bitmap from the bottom up.
    static int RowIndex(const QImage& bitmap, std::size_t k) {
        return bitmap.height() - 1 - static_cast<int>(k);
    }

    CntImportStatus DecodePage(std::uint32_t j) {
        const tagPellokCntPage& page = m_cnt.pages[j - 1];
        std::array<tagPellokSysPage, 4> systems;
        int first = 0;
        int last = 0;
        for (int m = 1; m <= m_systems; ++m) {
            systems[Index(m)] = SystemPage(page, m);
            if (!systems[Index(m)].IsEmpty()) {
                first = first == 0 ? m : first;
                last = m;
            }
        }
        const std::size_t pageStart = m_rows;
        for (int m = first; m != 0 && m <= last; ++m) {
            if (systems[Index(m)].IsEmpty()) {
                continue;
            }
            const PageSystem at{.page = page,
                                .sys = systems[Index(m)],
                                .j = j,
                                .m = m,
                                .first = first,
                                .last = last};
            if (const CntImportStatus row = DecodeRow(at); row != CntImportStatus::Imported) {
                return row;
            }
            ++m_rows;
        }
        PageCycles(j, pageStart);
        return CntImportStatus::Imported;
    }

    struct PageSystem {
        const tagPellokCntPage& page;
        const tagPellokSysPage& sys;
        std::uint32_t j;  // page number from 1
        int m;            // system number from 1
        int first;        // the lowest and the highest system working on the page
        int last;
    };

    CntImportStatus DecodeRow(const PageSystem& at) {
        const std::uint16_t frontLine = at.sys.frontPatLine & kPatLineBits;
        const std::uint16_t backLine = at.sys.backPatLine & kPatLineBits;
        if (frontLine > m_pat.LineCount() || backLine > m_pat.LineCount()) {
            return CntImportStatus::PatLineOutOfRange;
        }
        const std::uint8_t mask = at.sys.GetHighByte();
        m_order.Use(mask, [&](std::uint8_t carrier) {
            if (at.j % 2 == 0) {
                (*m_startSides)[carrier - 1] = YarnRight;
            }
        });
        const cntneedle::BedHalf front = FrontHalf(at.sys);
        const cntneedle::BedHalf back = BackHalf(at.sys);
        const PatCodes frontCodes = CodesOf(frontLine);
        const PatCodes backCodes = CodesOf(backLine);
        const RowTypes types{.front = TypesOf(front, back, mask != 0),
                             .back = TypesOf(back, front, mask != 0),
                             .stretches = StretchesOfRow(frontCodes),
                             .frontCodes = frontCodes,
                             .backCodes = backCodes};
        const RowKinds kinds = KindsOf(types);
        const std::uint8_t g = RackingValue(kinds, at.page.racking);

        std::uint8_t* knit = m_bitmaps.knit.scanLine(RowIndex(m_bitmaps.knit, m_rows));
        const cntneedle::ColourContext colour{.carriers = mask != 0,
                                              .racking = at.page.racking,
                                              .rackedLeft = at.page.GetRackDirection() == 1,
                                              .g = g};
        PaintKnit(knit, types, Colours(colour));
        CntFuncRow func(m_bitmaps.funcLine, RowIndex(m_bitmaps.funcLine, m_rows));
        PassValues(at, kinds, g, func);
        m_rowCarriers = 0;
        if (mask != 0 && at.page.intarsia == tagPellokCntPage::IntarsiaYtx) {
            if (!YarnStops(at, knit, func)) {
                return CntImportStatus::YtxMissing;
            }
        } else if (mask != 0) {
            const auto [first, second] = m_order.GetActYarn(mask);
            func.Set(funcline::kCarrier, first);
            m_rowCarriers |= 1u << first;
            if (second != 0) {
                func.Set(funcline::kSplitCarrierA, second);
                m_rowCarriers |= 1u << second;
            }
        }
        if (mask != 0) {
            CarriageDirection(at, func);
        }
        if (m_native) {
            PassEvents(at, func);
            NativeSinkers(at, kinds, func);
        }
        func.Set(funcline::kPageGroup, at.page.yarnStop);
        func.Set(funcline::kSeparateSystems, at.page.funcLine21Item1);
        if (at.sys.frontActionCode == 9) {
            func.Set(funcline::kKnitCode, 11);
        }
        if (at.sys.backActionCode == 9) {
            func.Set(funcline::kKnitCode, 12);
        }
        return CntImportStatus::Imported;
    }

    // A PAT line's codes, two needles a byte with the lower needle in the
    // high half, and which of them occur: bit c for code c.
    struct PatCodes {
        std::span<const std::uint8_t> line;
        std::uint32_t occurring;

        std::uint8_t At(std::size_t x) const {
            const std::uint8_t byte = line[x / 2];
            return static_cast<std::uint8_t>(x % 2 == 0 ? byte >> 4 : byte & 0x0F);
        }
        bool Has(std::uint8_t code) const { return (occurring >> code & 1) != 0; }
    };

    // PAT line `number`; line 0 holds code 0 alone.
    PatCodes CodesOf(std::uint16_t number) const {
        if (number == 0) {
            return {.line = m_blankLine, .occurring = 1};
        }
        static constexpr std::array<std::uint32_t, 256> kCodesOfByte = [] {
            std::array<std::uint32_t, 256> codesOf{};
            for (std::size_t byte = 0; byte < codesOf.size(); ++byte) {
                codesOf[byte] = 1u << (byte >> 4) | 1u << (byte & 0x0F);
            }
            return codesOf;
        }();
        const std::span<const std::uint8_t> line = m_pat.LineBytes(number).first(m_needles / 2);
        std::uint32_t occurring = 0;
        for (const std::uint8_t byte : line) {
            occurring |= kCodesOfByte[byte];
        }
        return {.line = line, .occurring = occurring};
    }

    // The type slot of each of the 16 codes of a half, without and with
    // code 15 ahead: a row's types are looked up, not worked out per needle.
    using CodeTypes = std::array<std::array<std::uint8_t, 2>, 16>;
    static CodeTypes TypesOf(const cntneedle::BedHalf& half, const cntneedle::BedHalf& other,
                             bool carriers) {
        CodeTypes types{};
        for (std::uint8_t code = 0; code < types.size(); ++code) {
            for (const bool ahead : {false, true}) {
                types[code][ahead ? 1 : 0] = cntneedle::TypeSlot(cntneedle::GetActType(
                    half, other, carriers, cntneedle::CleanCode(half, code), ahead));
            }
        }
        return types;
    }

    // Needles that agree on whether code 15 lies ahead of the front and of
    // the back needle: within one, a needle's colour follows from its codes.
    struct Stretch {
        std::size_t begin;
        std::size_t end;         // exclusive
        std::size_t frontAhead;  // the column of CodeTypes: 1 with code 15 ahead
        std::size_t backAhead;
    };
    struct Stretches {
        std::array<Stretch, 3> all;
        std::size_t count = 0;

        std::span<const Stretch> Each() const { return std::span(all).first(count); }
        void Add(Stretch stretch) {
            if (stretch.begin < stretch.end) {
                all[count++] = stretch;
            }
        }
    };

    // The scan rule looks for code 15 from the needle rightwards, where the
    // codes are not converted yet: the last code 15 decides. The front
    // needles below it have it ahead, and the back needles below the one
    // before it.
    Stretches StretchesOfRow(const PatCodes& front) const {
        std::size_t fifteenAhead = 0;
        for (std::size_t x = front.Has(15) ? m_needles : 0; x > 0; --x) {
            if (front.At(x - 1) == 15) {
                fifteenAhead = x;
                break;
            }
        }
        Stretches row;
        if (fifteenAhead > 0) {
            row.Add({.begin = 0, .end = fifteenAhead - 1, .frontAhead = 1, .backAhead = 1});
            row.Add(
                {.begin = fifteenAhead - 1, .end = fifteenAhead, .frontAhead = 1, .backAhead = 0});
        }
        row.Add({.begin = fifteenAhead, .end = m_needles, .frontAhead = 0, .backAhead = 0});
        return row;
    }

    struct RowTypes {
        CodeTypes front;
        CodeTypes back;
        Stretches stretches;
        PatCodes frontCodes;
        PatCodes backCodes;
    };

    // The kinds of the type slots that the row's needles take.
    RowKinds KindsOf(const RowTypes& types) const {
        RowKinds kinds;
        const auto note = [&kinds](std::uint8_t slot) {
            // A plain type's slot is the type itself.
            kinds.has3 = kinds.has3 || slot == cntneedle::kTransferType;
            kinds.has4 = kinds.has4 || slot == cntneedle::kRackedTransferType;
        };
        for (const Stretch& stretch : types.stretches.Each()) {
            const auto [frontCodes, backCodes] = CodesIn(stretch, types);
            for (std::size_t code = 0; code < 16; ++code) {
                if ((frontCodes >> code & 1) != 0) {
                    note(types.front[code][stretch.frontAhead]);
                }
                if ((backCodes >> code & 1) != 0) {
                    note(types.back[code][stretch.backAhead]);
                }
            }
        }
        return kinds;
    }

    // Bit c of each: code c occurs on that bed within the stretch.
    std::pair<std::uint32_t, std::uint32_t> CodesIn(const Stretch& stretch,
                                                    const RowTypes& types) const {
        if (stretch.begin == 0 && stretch.end == m_needles) {
            return {types.frontCodes.occurring, types.backCodes.occurring};
        }
        std::uint32_t frontCodes = 0;
        std::uint32_t backCodes = 0;
        for (std::size_t x = stretch.begin; x < stretch.end; ++x) {
            frontCodes |= 1u << types.frontCodes.At(x);
            backCodes |= 1u << types.backCodes.At(x);
        }
        return {frontCodes, backCodes};
    }

    // Within a stretch the colour of a needle is one look-up by both codes,
    // two needles from each pair of bytes.
    static void PaintKnit(
        std::uint8_t* knit, const RowTypes& types,
        const std::array<std::uint8_t, cntneedle::kTypeSlots * cntneedle::kTypeSlots>& colours) {
        const PatCodes& front = types.frontCodes;
        const PatCodes& back = types.backCodes;
        for (const Stretch& stretch : types.stretches.Each()) {
            std::array<std::uint8_t, 256> byCodes;
            for (std::size_t f = 0; f < 16; ++f) {
                for (std::size_t b = 0; b < 16; ++b) {
                    byCodes[f << 4 | b] =
                        colours[types.front[f][stretch.frontAhead] * cntneedle::kTypeSlots +
                                types.back[b][stretch.backAhead]];
                }
            }
            const auto paintOne = [&](std::size_t x) {
                knit[x] = byCodes[static_cast<std::size_t>(front.At(x) << 4 | back.At(x))];
            };
            std::size_t x = stretch.begin;
            if (x % 2 == 1) {
                paintOne(x++);
            }
            for (; x + 1 < stretch.end; x += 2) {
                const std::uint8_t f = front.line[x / 2];
                const std::uint8_t b = back.line[x / 2];
                knit[x] = byCodes[(f & 0xF0u) | b >> 4];
                knit[x + 1] = byCodes[(f & 0x0Fu) << 4 | (b & 0x0Fu)];
            }
            if (x < stretch.end) {
                paintOne(x);
            }
        }
    }

    // Colours by front and back type slot for the context of a row, worked
    // out again only when the context changes.
    const std::array<std::uint8_t, cntneedle::kTypeSlots * cntneedle::kTypeSlots>& Colours(
        const cntneedle::ColourContext& at) {
        if (m_colourContext != at) {
            for (std::size_t f = 0; f < cntneedle::kTypeSlots; ++f) {
                for (std::size_t b = 0; b < cntneedle::kTypeSlots; ++b) {
                    m_colours[f * cntneedle::kTypeSlots + b] = cntneedle::GetActColor(
                        cntneedle::TypeOfSlot(f), cntneedle::TypeOfSlot(b), at);
                }
            }
            m_colourContext = at;
        }
        return m_colours;
    }

    void PassValues(const PageSystem& at, const RowKinds& kinds, std::uint8_t g, CntFuncRow& func) {
        const tagPellokCntPage& page = at.page;
        if (m_native) {
            func.Set(funcline::kMicroSystemValue, page.systems[PassSlot(at.m)].systemByte);
        }
        if (kinds.has3 && page.racking != 0) {
            func.Set(funcline::kNarrowingMark, 1);
        }
        func.Set(funcline::kMicroEndRow, 1);
        func.SetBoth(7, m_native ? page.stitch[PassSlot(at.m)] : page.stitch[0]);
        if (m_native) {
            func.Set(funcline::kDensitySegments, page.adjustableDensity);
        }
        if (g != 0) {
            if (page.GetRackDirection() == 1) {
                func.Set(funcline::kRackingDirection, 1);
            }
            func.Set(funcline::kRackingNeedles, g);
        }
        func.Set(funcline::kRackingFraction, page.GetRackQuarter());
        func.Set(funcline::kRackingOffset, page.funcLine8Item4);
        func.Set(funcline::kRackingSpeed, page.funcLine8Item5);
        func.SetBoth(9, page.speed);
        func.SetBoth(10, page.roll);
        func.SetBoth(11, static_cast<std::uint8_t>(page.subRoll - 128));
        func.SetBoth(12, static_cast<std::uint8_t>(page.rollSwitch - 128));
        if (!m_native || !ThreeSystems()) {
            func.Set(funcline::kKnittingSpeed, page.stitch[2]);
        } else if (m_rows == 0) {
            func.Set(funcline::kKnittingSpeed, 1);
        }
    }

    // Paints the carriers' stop ranges of the system into the intarsia row
    // where the knit row has a stitch. False when the set has no YTX file
    // to read them from.
    bool YarnStops(const PageSystem& at, const std::uint8_t* knit, CntFuncRow& func) {
        cntfile::tagYtxRecord entries;
        if (ThreeSystems()) {
            if (!m_ytx) {
                return false;
            }
            // A record beyond the end of the file reads as zeros.
            entries = cntfile::ReadYtxRecord(*m_ytx, at.page.ytxIndex).value_or(entries);
        } else {
            entries = cntfile::tagYtxRecord::FromPage(at.page.ToBytes());
        }
        StopRanges ranges;
        GetYarnStopPoint(entries, at.sys.GetHighByte(), ranges);
        func.Set(funcline::kWeaveMode, 81);
        func.Set(funcline::kWeaveMode2, 3);
        std::uint8_t* intarsia = m_bitmaps.intarsia.scanLine(RowIndex(m_bitmaps.intarsia, m_rows));
        const auto lastNeedle = static_cast<std::int32_t>(m_needles) - 1;
        for (const tagYtxYarnInfo& range : ranges) {
            if (range.start < 0 || range.end < 0 || range.system != at.m) {
                continue;
            }
            const auto carrier = static_cast<std::uint8_t>(std::countr_zero(range.carrier) + 1);
            const std::int32_t from = std::max(std::min(range.start, range.end), 0);
            const std::int32_t to = std::min(std::max(range.start, range.end), lastNeedle);
            for (std::int32_t x = from; x <= to; ++x) {
                if (intarsia[x] == 0 && knit[x] != 0) {
                    intarsia[x] = carrier;
                    m_rowCarriers |= 1u << carrier;
                }
            }
        }
        return true;
    }

    void CarriageDirection(const PageSystem& at, CntFuncRow& func) const {
        const bool odd = at.j % 2 == 1;
        func.Set(funcline::kYarnDirection, odd ? 1 : 2);
        if (!m_native || at.first != at.last || at.m == 1) {
            return;
        }
        if (!ThreeSystems()) {
            func.Set(funcline::kFixedSystem, odd ? 1 : 2);
        } else {
            func.Set(funcline::kFixedSystem, at.m == 2 ? 2 : odd ? 1 : 3);
        }
    }

    // Clamp or expand, yarn out and scissor of the pass, each on the system
    // that the machine does it with.
    void PassEvents(const PageSystem& at, CntFuncRow& func) const {
        const tagPellokCntPage& page = at.page;
        const bool isLast = at.m == at.last;
        const bool isFirst = at.m == at.first;
        for (int i = 0; i < 4; ++i) {
            if ((page.clampExpand >> (2 * i) & 1) != 0 && isLast) {
                func.Set(funcline::kTakeOutSide, i + 1);
                break;
            }
            if ((page.clampExpand >> (2 * i + 1) & 1) != 0 && isFirst) {
                func.Set(funcline::kExpansion, i + 1);
                break;
            }
        }
        const int yarnOuts = m_brandMode ? 4 : 3;
        int count = 0;
        for (int i = 0; i < kCntCarriers && count < yarnOuts; ++i) {
            if ((page.yarnOut >> i & 1) != 0 && (m_rowCarriers >> (i + 1) & 1) != 0) {
                func.Set(funcline::ItemOf(17, static_cast<std::uint32_t>(3 + count++)), i + 1);
            }
        }
        if (m_brandMode || !isLast) {
            return;
        }
        for (int i = 0; i < 4; ++i) {
            if ((page.scissor >> i & 1) != 0) {
                func.Set(funcline::kCarrierOut4, i + 1);
                break;
            }
        }
    }

    void NativeSinkers(const PageSystem& at, const RowKinds& kinds, CntFuncRow& func) const {
        func.Set(funcline::kMainRoller, at.page.funcLine18Item1);
        func.Set(funcline::kSubRoller, at.page.funcLine18Item2);
        func.Set(kinds.has3 ? funcline::kSecondRollerSwitch : funcline::kRollerSwitch,
                 at.page.sinkEnabled >> (at.m - 1) & 1);
    }

    // The repeat counts of the page cycles that hold page j, into the rows
    // the page produced.
    void PageCycles(std::uint32_t j, std::size_t pageStart) {
        for (const cntfile::tagPrmData& cycle : m_prm) {
            if (cycle.startPage == 0 || cycle.endPage == 0 || cycle.times < 2 ||
                cycle.times > 199 || j < cycle.startPage || j > cycle.endPage) {
                continue;
            }
            for (std::size_t k = pageStart; k < m_rows; ++k) {
                CntFuncRow(m_bitmaps.funcLine, RowIndex(m_bitmaps.funcLine, k))
                    .Set(cycle.level == 0 ? funcline::kEconomizer1 : funcline::kEconomizer2,
                         cycle.times);
            }
        }
    }

    const cntfile::CntFile& m_cnt;
    const cntfile::PatFileView& m_pat;
    std::span<const cntfile::tagPrmData> m_prm;
    const std::optional<cntfile::Bytes>& m_ytx;
    const int m_systems;
    const bool m_brandMode;
    const bool m_native;
    CntImportBitmaps& m_bitmaps;
    const std::size_t m_needles;                  // W: twice the bytes of a PAT line
    const std::vector<std::uint8_t> m_blankLine;  // the codes of PAT line 0
    CarrierOrder m_order;
    std::optional<cntneedle::ColourContext> m_colourContext;
    std::array<std::uint8_t, cntneedle::kTypeSlots * cntneedle::kTypeSlots> m_colours{};
    std::uint32_t m_rowCarriers = 0;  // bit c: carrier c placed on the row
    std::size_t m_rows = 0;           // k
    CarrierStartSides* m_startSides = nullptr;
};

}  // namespace

CntImportResult DecodeCntFileSet(const CntFileSetBytes& files, const CntImportMachine& machine,
                                 CntImportBitmaps& bitmaps) {
    const std::optional<cntfile::CntFile> cnt = cntfile::ReadCntFile(files.cnt);
    if (!cnt) {
        return {.status = CntImportStatus::CntTooShort};
    }
    const std::optional<cntfile::PatFileView> pat = cntfile::PatFileView::Of(files.pat);
    if (!pat) {
        return {.status = CntImportStatus::PatTooShort};
    }
    const std::vector<cntfile::tagPrmData> prm = cntfile::ReadPrmFile(files.prm);
    return CntDecoder(*cnt, *pat, prm, files.ytx, machine, bitmaps).Decode();
}

}  // namespace velmar
