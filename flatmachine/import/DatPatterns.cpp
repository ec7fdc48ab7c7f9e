// Finding a framed pattern in a DAT picture and converting its rows.

#include "flatmachine/import/DatPatterns.h"

#include "flatmachine/import/FuncRow.h"

#include <algorithm>
#include <initializer_list>

namespace velmar {
namespace {

// A marker is the codes 2 to 20 in order, so its 19 cells span 37 columns.
constexpr std::uint8_t kInnerMarkerCode = 2;
constexpr std::uint8_t kOuterMarkerCode = 20;
constexpr std::uint8_t kOptionalLeftCode = 19;
constexpr std::uint8_t kNoNeedle = 13;

// Cells outside the picture read as 0, so a selection that reaches past an edge simply has empty
// cells there.
std::uint8_t Cell(const QImage& dat, int x, int y) {
    if (x < 0 || y < 0 || x >= dat.width() || y >= dat.height()) {
        return 0;
    }
    return dat.constScanLine(y)[x];
}

// The marker codes walk away from the pattern two columns a code.
bool IsMarker(const QImage& dat, int x, int y, int step, bool optionalNineteen) {
    for (int code = kInnerMarkerCode; code <= kOuterMarkerCode; ++code) {
        // With x = 100 and step -2, code 2 is looked for in column 100, code 3 in 98 and code 20
        // in 64.
        const int column = x + step * (code - kInnerMarkerCode);
        if (column < 0 || column >= dat.width()) {
            return false;
        }
        // In a left marker the column of code 19 may hold any value; the other codes have to
        // match.
        if (Cell(dat, column, y) != code && !(optionalNineteen && code == kOptionalLeftCode)) {
            return false;
        }
    }
    return true;
}

std::optional<int> FindLeftMarker(const QImage& dat, int from, int y) {
    for (int x = from; x >= kMarkerReach - 1; --x) {
        if (IsLeftMarker(dat, x, y)) {
            return x;
        }
    }
    return std::nullopt;
}

std::optional<int> FindRightMarker(const QImage& dat, int from, int y) {
    for (int x = std::max(from, 0); x < dat.width() - (kMarkerReach - 1); ++x) {
        if (IsRightMarker(dat, x, y)) {
            return x;
        }
    }
    return std::nullopt;
}

// The code-2 columns of a pattern's markers; narrower frames hold no cell.
struct Frame {
    int left = 0;
    int right = 0;

    // Accepts a cell between the markers or in the margin beside either of them.
    bool Holds(int x) const {
        return right - left >= kNarrowestFrame && x >= left - kSelectionMargin &&
               x <= right + kSelectionMargin;
    }
};

// The right marker is searched from the left marker found, not from x, so the two belong together
// even when x lies beyond the pattern's right edge.
std::optional<Frame> FrameFromLeft(const QImage& dat, int x, int y) {
    const std::optional<int> left = FindLeftMarker(dat, x, y);
    if (!left) {
        return std::nullopt;
    }
    const std::optional<int> right = FindRightMarker(dat, *left, y);
    return right ? std::optional<Frame>({*left, *right}) : std::nullopt;
}

// Reaches the pattern of a cell that lies in the margin left of its left marker, which the search
// from the left would miss.
std::optional<Frame> FrameFromRight(const QImage& dat, int x, int y) {
    const std::optional<int> right = FindRightMarker(dat, x, y);
    if (!right) {
        return std::nullopt;
    }
    const std::optional<int> left = FindLeftMarker(dat, *right, y);
    return left ? std::optional<Frame>({*left, *right}) : std::nullopt;
}

// The codes of the fixed pairs; -1 for a code that gets a user-micro colour.
constexpr std::array<std::int16_t, 256> kFixedColours = [] {
    // Each run lists the colours of consecutive DAT codes from `first` on: the run at 10 turns 10
    // into 38, 11 into 4, 12 into 5 and 13 into 0. Codes that no run reaches, such as 103 to 105,
    // stay -1. A 0 is a real result, so callers must test for a negative value.
    std::array<std::int16_t, 256> table{};
    table.fill(-1);
    table[0] = 0;
    struct Run {
        std::size_t first;
        std::initializer_list<int> codes;
    };
    const std::initializer_list<Run> runs{
        {1, {1, 2, 3, 28, 29, 61, 71, 81, 91}},
        {10, {38, 4, 5, 0, 48, 49, 16, 11, 12, 13, 20, 21, 22, 23, 31, 32, 33, 11, 12, 30}},
        {30, {40, 41, 42, 43, 51, 52, 53, 11, 12, 50, 60, 6, 7, 24, 25, 26, 27, 34, 35, 36}},
        {50, {80, 8, 9, 44, 45, 46, 47, 54, 55, 56, 70, 61, 62, 63, 64, 65, 66, 67, 37, 57}},
        {70, {90, 71, 72, 73, 74, 75, 76, 77, 13, 13, 100, 81, 82, 83, 84, 85, 86, 87, 14, 248}},
        {90, {110, 91, 92, 93, 94, 95, 96, 97, 13, 0, 58, 111, 112}},
        {106, {116, 117, 118, 119}},
        {111, {244, 245}},
        {116, {120, 125}},
        {121, {121, 122, 123, 124}},
        {126, {126, 127, 128, 129}},
        {137, {246, 247, 13}},
        {141, {141, 142, 143, 144, 145, 146, 147, 148, 149}},
        {151, {246, 247}},
        {171, {4, 5, 244, 245, 14, 248}},
    };
    // The runs do not overlap; if two did, the later one would win.
    for (const Run& run : runs) {
        std::size_t code = run.first;
        for (const int to : run.codes) {
            table[code++] = static_cast<std::int16_t>(to);
        }
    }
    return table;
}();

// Of these 64 colours the 19 fixed ones are skipped, which leaves 45 to give out, beginning with
// 130.
constexpr int kFirstMicroColour = 120;
constexpr int kLastMicroColour = 183;

// These colours are results of the fixed table, so giving one to another DAT code would make the
// two codes look the same on the canvas.
bool IsFixedCanvasCode(int code) {
    return (code >= 120 && code <= 129) || (code >= 141 && code <= 149);
}

bool InRange(std::uint8_t value, int low, int high) {
    return value >= low && value <= high;
}

// The fall code of a knit code; the code itself when it has none.
std::uint8_t FallCode(std::uint8_t code) {
    // No result is itself one of the cases, so converting a cell twice changes nothing more.
    switch (code) {
        case 1:
        case 8:
        case 11:
            return 15;
        case 2:
        case 9:
        case 12:
            return 17;
        case 3:
        case 10:
        case 13:
            return 249;
        case 4:
        case 244:
            return 188;
        case 5:
        case 245:
            return 189;
        case 6:
        case 246:
            return 250;
        case 7:
        case 247:
            return 251;
        case 14:
        case 248:
            return 190;
        default:
            return code;
    }
}

}  // namespace

bool IsLeftMarker(const QImage& dat, int x, int y) {
    return IsMarker(dat, x, y, -2, true);
}

bool IsRightMarker(const QImage& dat, int x, int y) {
    return IsMarker(dat, x, y, 2, false);
}

std::optional<platform::Rect> FindPatternAt(const QImage& dat, QPoint cell) {
    const int x = cell.x();
    const int y = cell.y();
    if (x < 0 || y < 0 || x >= dat.width() || y >= dat.height()) {
        return std::nullopt;
    }
    // The nearest left marker may frame the pattern to the left of a cell
    // that lies in the margin of the next one: then the search starts on
    // the right.
    std::optional<Frame> frame = FrameFromLeft(dat, x, y);
    if (!frame || !frame->Holds(x)) {
        frame = FrameFromRight(dat, x, y);
    }
    if (!frame || !frame->Holds(x)) {
        return std::nullopt;
    }
    int top = y;
    // The height follows the left marker's code 2 column alone and ends at the first other code or
    // the picture's edge.
    while (top > 0 && Cell(dat, frame->left, top - 1) == kInnerMarkerCode) {
        --top;
    }
    int bottom = y + 1;
    while (bottom < dat.height() && Cell(dat, frame->left, bottom) == kInnerMarkerCode) {
        ++bottom;
    }
    // The right and bottom edges are exclusive, and the margins are not clipped to the picture.
    // Markers at 100 and 160 give 61 columns plus the two margins.
    return platform::Rect{frame->left - kSelectionMargin, top, frame->right + kSelectionMargin + 1,
                          bottom};
}

// Measures from the first to the last needle of the selection's bottom or top row, counted from
// the first pattern column. Needles at 3 and 10 give first 3 and count 8, whatever gaps lie
// between; a row without needles gives nothing.
std::optional<NeedleRange> GetNeedlsFromDatFile(const QImage& dat, const platform::Rect& selection,
                                                bool bottomRow) {
    const int y = bottomRow ? selection.bottom - 1 : selection.top;
    std::optional<int> first;
    int last = 0;
    // The option columns on the right begin at W - 39, so in a selection 200 columns wide the scan
    // ends at column 159.
    for (int column = kFirstPatternColumn; column <= selection.width() - 41; ++column) {
        const std::uint8_t code = Cell(dat, selection.left + column, y);
        if (code != 0 && code != kNoNeedle) {
            first = first.value_or(column - kFirstPatternColumn);
            last = column - kFirstPatternColumn;
        }
    }
    if (!first) {
        return std::nullopt;
    }
    return NeedleRange{*first, last - *first + 1};
}

// A code with a fixed colour never takes a pair. Another code gets the colour of its existing
// pair, or else the lowest unused micro colour, which is then kept in `pairs`. The colours
// therefore depend on the order in which the codes are met.
std::uint8_t ConvertDat2VekColor(std::uint8_t datCode, DatColourPairs& pairs) {
    if (kFixedColours[datCode] >= 0) {
        return static_cast<std::uint8_t>(kFixedColours[datCode]);
    }
    std::bitset<256> taken;
    for (const tagDat2VekColor& pair : pairs.pairs) {
        if (pair.datCode == datCode) {
            return pair.vekCode;
        }
        taken.set(pair.vekCode, pair.datCode != 0);
    }
    // A datCode of 0 marks a free slot. This is unambiguous because code 0 has a fixed colour and
    // never gets this far.
    const auto free = std::find_if(pairs.pairs.begin(), pairs.pairs.end(),
                                   [](const tagDat2VekColor& pair) { return pair.datCode == 0; });
    for (int code = kFirstMicroColour; code <= kLastMicroColour && free != pairs.pairs.end();
         ++code) {
        if (!IsFixedCanvasCode(code) && !taken.test(static_cast<std::size_t>(code))) {
            *free = {datCode, static_cast<std::uint8_t>(code)};
            return free->vekCode;
        }
    }
    // No slot or no colour is left, so the code is noted for the message at the end of the import.
    pairs.unassigned.set(datCode);
    return 0;
}

DatRowConverter::DatRowConverter(const QImage& dat, const platform::Rect& selection,
                                 const DatRowOptions& options, DatColourPairs& pairs)
    : m_dat(dat), m_selection(selection), m_options(options), m_pairs(pairs) {}

std::uint8_t DatRowConverter::Col(int y, int column) const {
    return Cell(m_dat, m_selection.left + column, y);
}

// The options on the right come last because a fall row tests and rewrites the knit cells
// converted just before. `knit` must have room for PatternWidth() cells.
void DatRowConverter::Convert(int y, std::span<std::uint8_t> knit,
                              std::span<std::uint8_t> funcLine) {
    ConvertLeftOptions(y, funcLine);
    for (int k = 0; k < PatternWidth(); ++k) {
        const std::uint8_t code = Col(y, kFirstPatternColumn + k);
        knit[static_cast<std::size_t>(k)] =
            m_options.convertColour ? ConvertDat2VekColor(code, m_pairs) : code;
    }
    ConvertRightOptions(y, knit, funcLine);
}

void DatRowConverter::ConvertLeftOptions(int y, std::span<std::uint8_t> funcLine) {
    FuncRow f(funcLine);
    const std::uint8_t racking = Col(y, 12);
    // A value below 100 gives direction 1, a larger one 0, and the last two digits are the
    // needles: 5 is direction 1 with 5 needles, 105 is direction 0 with 5.
    if (racking != 0) {
        f(funcline::kRackingDirection) = racking < 100 ? 1 : 0;
        f(funcline::kRackingNeedles) = racking % 100;
    }
    for (std::uint32_t line = 10; line <= 12; ++line) {
        f(funcline::ItemOf(line, 2)) = Col(y, 18) % 100;
        f(funcline::ItemOf(line, 1)) = Col(y, 20) % 100;
    }
    const std::uint8_t mark = Col(y, 26);
    if (InRange(mark, 31, 33)) {
        f(funcline::kKnittingSpeed) = mark % 10;
    } else if (InRange(mark, 11, 17)) {
        f(funcline::kPageGroup) = mark % 10;
    }
    // Values 0 to 9 move up by one and larger ones stay, so 9 and 10 both give 10.
    const auto raised = [](std::uint8_t value) {
        return static_cast<std::uint8_t>(value < 10 ? value + 1 : value);
    };
    f(funcline::kSystem1SecondDensity) = raised(Col(y, 28));
    f(funcline::kSystem1Density) = raised(Col(y, 30));
    // Columns 32 and 36 count only when column 12 is empty, or they would overwrite the racking
    // taken from it.
    if (racking == 0) {
        f(funcline::kRackingDirection) = Col(y, 32) % 2;
        f(funcline::kRackingNeedles) = Col(y, 36);
    }
    const std::uint8_t transition = Col(y, 38);
    if (transition == 1 || transition == 2) {
        f(funcline::kTransferAndReturn) = transition == 1 ? 2 : 1;
    } else if (InRange(transition, 31, 36) || transition == 61 || transition == 62) {
        f(funcline::kSeparateTransition) = 1;
    }
    const std::uint8_t side = Col(y, 39);
    if (side == 6 || side == 7) {
        f(funcline::kYarnDirection) = side - 5;
    }
}

void DatRowConverter::ConvertRightOptions(int y, std::span<std::uint8_t> knit,
                                          std::span<std::uint8_t> funcLine) {
    FuncRow f(funcLine);
    // These options are placed from the right edge, so their columns move with the width: for W =
    // 200 the speed is in column 183.
    const int w = static_cast<int>(m_selection.width());
    const std::uint8_t speed = Col(y, w - 17);
    // 1 to 7 are taken as they are, the tens 10 to 70 give the same 1 to 7, and 9 or 90 gives 8.
    // Other values leave the cell alone.
    if (InRange(speed, 1, 7)) {
        f(funcline::kMicroSystemValue) = speed;
    } else if (speed == 9 || speed == 90) {
        f(funcline::kMicroSystemValue) = 8;
    } else if (speed % 10 == 0 && InRange(speed, 10, 70)) {
        f(funcline::kMicroSystemValue) = speed / 10;
    }
    const std::uint8_t roller = Col(y, w - 19);
    // 1 to 3 set both roller switches, 5 only the first and 6 only the second.
    if (InRange(roller, 1, 3) || roller == 5) {
        f(funcline::kRollerSwitch) = 1;
    }
    if (InRange(roller, 1, 3) || roller == 6) {
        f(funcline::kSecondRollerSwitch) = 1;
    }
    const std::uint8_t pull = Col(y, w - 21);
    const bool plain = !m_options.brandMode;
    // 3 and 23 both give take-out side 3, but only 3 can also set kCarrierOut4, and 13 gives
    // expansion 3. In brand mode kCarrierOut4 is not written here, so 30 to 32 do nothing.
    if (InRange(pull, 1, 4)) {
        f(funcline::kTakeOutSide) = pull;
        if (plain) {
            f(funcline::kCarrierOut4) = pull;
        }
    } else if (InRange(pull, 11, 14)) {
        f(funcline::kExpansion) = pull - 10;
    } else if (InRange(pull, 21, 24)) {
        f(funcline::kTakeOutSide) = pull - 20;
    } else if (InRange(pull, 30, 32) && plain) {
        f(funcline::kCarrierOut4) = pull == 30 ? 13 : pull == 31 ? 1 : 3;
    } else if (pull == 212 || pull == 234) {
        f(funcline::kTakeOutSide) = pull == 212 ? 1 : 3;
    }
    if (IsOneOf(Col(y, w - 23), {1, 21})) {
        f(funcline::kMicroEndRow) = 1;
    }
    f(funcline::kDensity) = Col(y, w - 29);
    f(funcline::kSecondDensity) = 23;
    // A mark already in the cell is kept; ConvertFallRow may still turn the 1 set here into 2.
    if (IsOneOf(Col(y, w - 31), {1, 11, 12, 13}) && f(funcline::kNarrowingMark) == 0) {
        f(funcline::kNarrowingMark) = 1;
    }
    const std::uint8_t system = Col(y, w - 33);
    if (InRange(system, 61, 64) || InRange(system, 71, 74)) {
        f(funcline::kFixedSystem) = system % 10;
    }
    ConvertFallRow(y, knit, funcLine);
    const std::uint8_t front = Col(y, w - 37);
    if (InRange(front, 10, 100)) {
        f(funcline::kEconomizer2) = front;
    }
    const std::uint8_t back = Col(y, w - 39);
    if (InRange(back, 10, 100)) {
        f(funcline::kEconomizer1) = back;
    }
}

// Column W - 35 either names the row's yarn carrier or, with 9 or 99, makes
// it a fall row.
bool DatRowConverter::NamesCarrier(int y) const {
    const std::uint8_t value = Col(y, static_cast<int>(m_selection.width()) - 35);
    return value != 9 && value != 99;
}

void DatRowConverter::ConvertFallRow(int y, std::span<std::uint8_t> knit,
                                     std::span<std::uint8_t> funcLine) {
    FuncRow f(funcLine);
    if (NamesCarrier(y)) {
        f(funcline::kCarrier) = Col(y, static_cast<int>(m_selection.width()) - 35);
        return;
    }
    const std::span<std::uint8_t> cells = knit.first(static_cast<std::size_t>(PatternWidth()));
    // A fall row with nothing but 0 and 16 gets mark 2 and keeps its cells.
    if (std::all_of(cells.begin(), cells.end(),
                    [](std::uint8_t code) { return code == 0 || code == 16; })) {
        f(funcline::kNarrowingMark) = 2;
    }
    // FallCode works on canvas colours, so with the colour conversion off the cells still hold DAT
    // codes and must stay as they are.
    if (f(funcline::kNarrowingMark) == 2 || !m_options.convertColour) {
        return;
    }
    f(funcline::kNarrowingMark) = 1;
    std::transform(cells.begin(), cells.end(), cells.begin(), FallCode);
}

}  // namespace velmar
