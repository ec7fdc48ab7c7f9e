#include "flatmachine/commands/ChangeToBackground.h"

#include "flatmachine/canvases/CanvasCells.h"
#include "flatmachine/commands/CellRows.h"
#include "platform/support/Prefetch.h"

#include <algorithm>
#include <array>
#include <optional>
#include <tuple>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmar {
namespace {

using compile::CCompileAssist;

constexpr std::array<funcline::ItemId, 2> kKnitSettings{funcline::kTakeOutSide,
                                                        funcline::kExpansion};

// A run of (1,3) rows shorter than this keeps none of its rows.
constexpr int kShortestKeepingRun = 7;
// How many of a run's top rows decide which of them it keeps.
constexpr int kLookedAtRunRows = 5;
// The weave mode colours on a jacquard row that keep their form.
constexpr std::uint8_t kKeptWeaveColour = 19;
constexpr std::uint8_t kKeptWeaveColourBack = 119;

bool IsWeaveMode(std::uint8_t mode) {
    constexpr std::array<std::uint8_t, 12> kModes{21,  31,  41,  51,  61,  71,
                                                  121, 131, 141, 151, 161, 171};
    return std::ranges::find(kModes, mode) != kModes.end();
}

std::uint8_t ShiftedJacquard(std::uint8_t colour) {
    constexpr std::uint8_t kFirstBackForm = 21;
    constexpr std::uint8_t kForms = 100;
    return colour < kFirstBackForm ? static_cast<std::uint8_t>(colour + kForms) : colour % kForms;
}

#if defined(__SSE2__)
// ShiftedJacquard of 16 cells at once, 0 cells staying 0.
__m128i ShiftedJacquardBlock(__m128i cells) {
    // Whether each cell is at least `least`: it is its maximum with it.
    const auto atLeast = [cells](std::uint8_t least) {
        return _mm_cmpeq_epi8(_mm_max_epu8(cells, _mm_set1_epi8(static_cast<char>(least))), cells);
    };
    const __m128i hundred = _mm_set1_epi8(100);
    const __m128i backForm = atLeast(21);
    const __m128i frontForm = _mm_andnot_si128(
        _mm_or_si128(backForm, _mm_cmpeq_epi8(cells, _mm_setzero_si128())), hundred);
    // 100 off for a back form of 100 or more, 200 for one of 200 or more.
    const __m128i off =
        _mm_add_epi8(_mm_and_si128(atLeast(100), hundred), _mm_and_si128(atLeast(200), hundred));
    return _mm_add_epi8(_mm_sub_epi8(cells, off), frontForm);
}
#endif

// Shifts the jacquard colours of `count` cells in place, 0 cells staying
// empty; 16 cells at a time where the machine can.
void ShiftJacquardCells(std::uint8_t* cells, int count) {
    int x = 0;
#if defined(__SSE2__)
    for (; x + 16 <= count; x += 16) {
        auto* block = reinterpret_cast<__m128i*>(cells + x);
        _mm_storeu_si128(block, ShiftedJacquardBlock(_mm_loadu_si128(block)));
    }
#endif
    for (; x < count; ++x) {
        cells[x] = cells[x] != 0 ? ShiftedJacquard(cells[x]) : std::uint8_t{0};
    }
}

// 1 and 2 become 3 and 4, and the other way round.
std::uint8_t SwappedKnitSetting(std::uint8_t value) {
    if (value == 1 || value == 2) {
        return static_cast<std::uint8_t>(value + 2);
    }
    if (value == 3 || value == 4) {
        return static_cast<std::uint8_t>(value - 2);
    }
    return value;
}

// 3 and 4, 5 and 6 exchanged.
std::uint8_t SwappedDirection(std::uint8_t value) {
    if (value >= 3 && value <= 6) {
        return static_cast<std::uint8_t>(value % 2 == 1 ? value + 1 : value - 1);
    }
    return value;
}

const ColourMap& OtherBedColours() {
    static const ColourMap colours = MapOfColours(&CCompileAssist::GetF2BColor);
    return colours;
}

// 101 to 104 on a row inserted by a narrowing split: 101 and 103, 102 and
// 104 exchanged.
const ColourMap& InsertedRowColours() {
    static const ColourMap colours = [] {
        ColourMap swapped = OtherBedColours();
        swapped[101] = 103;
        swapped[102] = 104;
        swapped[103] = 101;
        swapped[104] = 102;
        return swapped;
    }();
    return colours;
}

bool IsInsertedRow(std::uint8_t mark) {
    return mark >= 2 && mark <= 7;
}

// Each row is read backwards and the rows are only as wide as the used
// area, so that the processor does not fetch them ahead by itself: the row
// this many rows ahead is asked for.
constexpr int kRowsAhead = 3;

// Asks for the cells that row `r` of `turned` takes from row `y` of
// `canvas`; nothing for a row `turned` does not have.
void PrefetchRow(const QImage& canvas, int y, QImage& turned, int r) {
    if (r < 0 || r >= turned.height()) {
        return;
    }
    const auto width = static_cast<std::size_t>(turned.width());
    platform::prefetchForReading(canvas.constScanLine(y), width);
    platform::prefetchForWriting(turned.scanLine(r), width);
}

// Whether each colour is a user micro, looked up once for the cells of a
// run's bottom row.
const ColourMap& UserMicroColours() {
    static const ColourMap micro = MapOfColours([](std::uint8_t colour) {
        return static_cast<std::uint8_t>(CCompileAssist::IsUserMicroColor(colour) ? 1 : 0);
    });
    return micro;
}

// The function-line items that the knit turn reads and swaps, their columns
// looked up once for all rows.
struct TurnedItems {
    explicit TurnedItems(const QImage& funcLine)
        : endMark(funcLine, funcline::kEndMark),
          run(funcLine, funcline::kPackageDefinition),
          inserted(funcLine, funcline::kNarrowingMark),
          runSide(funcLine, funcline::kPackageStep),
          bedSwitch(funcLine, funcline::kRackingDirection),
          bedSwitchOn(funcLine, funcline::kRackingNeedles),
          weaveMode(funcLine, funcline::kWeaveMode),
          weaveColour(funcLine, funcline::kWeaveMode2),
          knitSettings{{{funcLine, kKnitSettings[0]}, {funcLine, kKnitSettings[1]}}},
          sixthKnitSetting(funcLine, funcline::kCarrierOut4),
          transitionSide(funcLine, funcline::kTransferAndReturn),
          direction(funcLine, funcline::kBackingMode) {}

    FuncItemAt endMark;
    FuncItemAt run;
    FuncItemAt inserted;
    FuncItemAt runSide;
    FuncItemAt bedSwitch;
    FuncItemAt bedSwitchOn;
    FuncItemAt weaveMode;
    FuncItemAt weaveColour;
    std::array<FuncItemAt, kKnitSettings.size()> knitSettings;
    // Swapped only outside the brand mode.
    FuncItemAt sixthKnitSetting;
    FuncItemAt transitionSide;
    FuncItemAt direction;
};

// The knit canvas turned over row by row from the bottom, with its function
// line.
class KnitTurn {
public:
    KnitTurn(const PatternCanvases& canvases, int top, int width, bool brandMode, QImage& turned,
             QImage& funcCopy)
        : m_canvases(canvases),
          m_items(canvases.funcLine),
          m_top(top),
          m_width(width),
          m_brandMode(brandMode),
          m_turned(turned),
          m_funcCopy(funcCopy) {}

    void Turn() {
        bool open = false;
        int runRow = 0;
        std::array<int, 2> kept{};
        for (int r = m_turned.height() - 1; r >= 0; --r) {
            const int y = m_top + r;
            const std::uint8_t* items = m_canvases.funcLine.constScanLine(y);
            open = open || m_items.endMark.In(items) != 0;
            if (!open || m_items.run.In(items) == 0) {
                runRow = 0;
                kept = {};
            } else if (++runRow == 1) {
                kept = KeptRows(r);
            }
            PrefetchRow(m_canvases.knit, y - kRowsAhead, m_turned, r - kRowsAhead);
            SwapFuncItems(items, m_funcCopy.scanLine(r), runRow);
            const bool keeps = runRow != 0 && std::ranges::find(kept, runRow) != kept.end();
            TurnRow(r, y, keeps, IsInsertedRow(m_items.inserted.In(items)));
        }
    }

private:
    // The rows, counted from the run's bottom row at `bottom` as 1, that a
    // run keeps as drawn; 0 for none.
    std::array<int, 2> KeptRows(int bottom) const {
        int length = 0;
        while (bottom - length >= 0 &&
               m_items.run.In(m_canvases.funcLine.constScanLine(m_top + bottom - length)) != 0) {
            ++length;
        }
        if (length < kShortestKeepingRun) {
            return {};
        }
        // The columns where the run's bottom row holds a user-micro colour.
        const std::uint8_t* bottomCells = m_canvases.knit.constScanLine(m_top + bottom);
        const ColourMap& micro = UserMicroColours();
        std::vector<int> microColumns;
        for (int m = 0; m < m_width; ++m) {
            if (micro[bottomCells[m]] != 0) {
                microColumns.push_back(m);
            }
        }
        // A top row is marked when it has a cell in one of them.
        std::array<bool, kLookedAtRunRows> marked{};
        for (int t = 0; t < kLookedAtRunRows; ++t) {
            const std::uint8_t* cells =
                m_canvases.knit.constScanLine(m_top + bottom - length + 1 + t);
            marked[static_cast<std::size_t>(t)] =
                std::ranges::any_of(microColumns, [cells](int m) { return cells[m] != 0; });
        }
        if (!marked[1] && !marked[2]) {
            return {length, 0};
        }
        if (!marked[2] && !marked[3]) {
            return {length - 1, 0};
        }
        if (!marked[3] && !marked[4]) {
            return {length - 2, length};
        }
        return {};
    }

    // Swaps the items of function-line row `items` into its copy `turned`.
    void SwapFuncItems(const std::uint8_t* items, std::uint8_t* turned, int runRow) const {
        const TurnedItems& at = m_items;
        if (const std::uint8_t v = at.runSide.In(items); runRow > 3 && v != 0) {
            at.runSide.SetIn(turned, static_cast<std::uint8_t>(v % 10 + (v < 10 ? 10 : 0)));
        }
        if (at.bedSwitchOn.In(items) != 0) {
            at.bedSwitch.SetIn(turned, at.bedSwitch.In(items) == 0 ? 1 : 0);
        }
        if (const std::uint8_t v = at.weaveColour.In(items);
            v != 0 && IsWeaveMode(at.weaveMode.In(items))) {
            at.weaveColour.SetIn(turned, ShiftedJacquard(v));
        }
        for (const FuncItemAt& item : at.knitSettings) {
            item.SetIn(turned, SwappedKnitSetting(item.In(items)));
        }
        if (!m_brandMode) {
            at.sixthKnitSetting.SetIn(turned, SwappedKnitSetting(at.sixthKnitSetting.In(items)));
        }
        if (const std::uint8_t v = at.transitionSide.In(items); v != 0) {
            at.transitionSide.SetIn(turned, v == 1 ? 2 : 1);
        }
        at.direction.SetIn(turned, SwappedDirection(at.direction.In(items)));
    }

    void TurnRow(int r, int y, bool keeps, bool inserted) {
        const std::uint8_t* cells = m_canvases.knit.constScanLine(y);
        std::uint8_t* turned = m_turned.scanLine(r);
        if (keeps) {
            ReverseCells(cells, m_width, turned);
            return;
        }
        ReverseMappedCells(cells, m_width, turned,
                           inserted ? InsertedRowColours() : OtherBedColours());
    }

    const PatternCanvases& m_canvases;
    TurnedItems m_items;
    int m_top;
    int m_width;
    bool m_brandMode;
    QImage& m_turned;
    QImage& m_funcCopy;
};

// The intarsia or jacquard canvas turned over; jacquard colours change
// form on weave-mode rows.
void TurnCells(const PatternCanvases& canvases, const QImage& canvas, bool jacquard, int top,
               QImage& turned) {
    const int width = turned.width();
    for (int r = 0; r < turned.height(); ++r) {
        const int y = top + r;
        const std::uint8_t colour = FuncItem(canvases.funcLine, y, funcline::kWeaveMode2);
        const bool shifts = jacquard &&
                            IsWeaveMode(FuncItem(canvases.funcLine, y, funcline::kWeaveMode)) &&
                            colour != kKeptWeaveColour && colour != kKeptWeaveColourBack;
        PrefetchRow(canvas, y + kRowsAhead, turned, r + kRowsAhead);
        const std::uint8_t* cells = canvas.constScanLine(y);
        std::uint8_t* target = turned.scanLine(r);
        ReverseCells(cells, width, target);
        if (shifts) {
            ShiftJacquardCells(target, width);
        }
    }
}

// The used area, one column wider when that column lies inside every data
// rectangle, so that the mirror leaves an empty column at the left.
platform::Rect MirroredArea(platform::Rect used, const PatternDataRects& data) {
    if (used.right < std::min({data.knit.right, data.intarsia.right, data.jacquard.right})) {
        ++used.right;
    }
    return used;
}

// Where a canvas's result goes: columns 0 to the mirrored area's right, the
// area's top down to the data rectangle's bottom (never above the area's).
platform::Rect TurnedPlace(platform::Rect data, platform::Rect area) {
    return {0, area.top, area.right, std::max(data.bottom, area.bottom)};
}

QImage UnwrittenFor(const QImage& canvas, platform::Rect place) {
    return UnwrittenLike(canvas, static_cast<int>(place.width()), static_cast<int>(place.height()));
}

}  // namespace

bool TurnToBackground(const PatternCanvases& canvases, const PatternDataRects& data, bool brandMode,
                      BitmapList& result) {
    if (!CanvasesReadable(canvases)) {
        return false;
    }
    const std::optional<UsedCells> used = FindUsedCells(canvases, data);
    if (!used) {
        return false;
    }
    const platform::Rect area = MirroredArea(used->area, used->data);
    const platform::Rect knitPlace = TurnedPlace(used->data.knit, area);
    QImage knit = UnwrittenFor(canvases.knit, knitPlace);
    QImage funcCopy = RowsFrom(canvases.funcLine, area.top);
    if (knit.isNull() || funcCopy.isNull()) {
        return false;
    }
    KnitTurn(canvases, area.top, area.right, brandMode, knit, funcCopy).Turn();
    BitmapList turned;
    turned.push_back(CellsRecord(std::move(knit), kViewTypeKnit, knitPlace));
    const platform::Rect funcPlace{0, area.top, canvases.funcLine.width(),
                                   canvases.funcLine.height()};
    turned.push_back(CellsRecord(std::move(funcCopy), stitchbed::kViewTypeFuncLine, funcPlace));
    for (const auto& [canvas, rect, viewType, hasCells] :
         {std::tuple{&canvases.intarsia, used->data.intarsia, kViewTypeIntarsia, used->intarsia},
          std::tuple{&canvases.jacquard, used->data.jacquard, kViewTypeJacquard, used->jacquard}}) {
        if (!hasCells) {
            continue;
        }
        const platform::Rect place = TurnedPlace(rect, area);
        QImage cells = UnwrittenFor(*canvas, place);
        if (cells.isNull()) {
            return false;
        }
        TurnCells(canvases, *canvas, viewType == kViewTypeJacquard, area.top, cells);
        turned.push_back(CellsRecord(std::move(cells), viewType, place));
    }
    result.splice(result.end(), turned);
    return true;
}

}  // namespace velmar
