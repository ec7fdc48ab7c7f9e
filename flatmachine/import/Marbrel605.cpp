// The Marbrel 6.05 file set: its knit codes, option columns, pieces, carrier
// and user-micro files.

#include "flatmachine/import/Marbrel605.h"

#include "flatmachine/VelmarType.h"
#include "flatmachine/import/FuncRow.h"
#include "utility/bitmap/BitmapBounds.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace velmar {
namespace {

// The codes in [from, from + size) take the listed first-row codes.
template <std::size_t N>
bool FromList(std::uint8_t code, int from, const std::array<std::uint8_t, N>& firsts,
              MarbrelCodes& codes) {
    // A code outside the range leaves `codes` untouched, so calls for several ranges can be
    // chained with ||.
    if (code < from || code >= from + static_cast<int>(N)) {
        return false;
    }
    codes = {.first = firsts[static_cast<std::size_t>(code - from)], .second = 0};
    return true;
}

// Splits a cell code into what it knits in its own row (first) and in the row above (second).
// Single codes are settled by the switch, then come listed ranges, then computed ones. A non-zero
// second code is what makes RowWalk spend an extra row: 88 gives 1 below and 15 above.
MarbrelCodes TableCodes(std::uint8_t code) {
    switch (code) {
        case 14:
            return {244, 0};
        case 15:
            return {245, 0};
        case 17:
            return {14, 0};
        case 18:
            return {121, 0};
        case 19:
            return {122, 0};
        case 88:
            return {1, 15};
        case 89:
            return {2, 17};
        case 98:
            return {3, 15};
        case 99:
            return {3, 17};
        case 118:
            return {1, 17};
        case 119:
            return {2, 15};
        case 150:
            return {124, 0};
        case 160:
            return {125, 0};
        case 238:
            return {146, 0};
        case 239:
            return {3, 249};
        default:
            break;
    }
    // The four lists cover 105 to 109, 111 to 117, 120 to 130 and 131 to 140. Code 113, for
    // example, is entry 2 of the second list and becomes 98. Code 110 is in none of them and falls
    // through to the end, where it stays 110.
    MarbrelCodes codes;
    if (FromList(code, 105, std::array<std::uint8_t, 5>{228, 229, 230, 112, 111}, codes) ||
        FromList(code, 111, std::array<std::uint8_t, 7>{88, 89, 98, 99, 231, 232, 233}, codes) ||
        FromList(
            code, 120,
            std::array<std::uint8_t, 11>{120, 109, 113, 114, 115, 234, 235, 236, 118, 119, 123},
            codes) ||
        FromList(code, 131,
                 std::array<std::uint8_t, 10>{105, 106, 107, 108, 237, 238, 239, 116, 117, 140},
                 codes)) {
        return codes;
    }
    // 150 lies in this range too, but the switch has already returned its own code.
    if (code >= 141 && code <= 159) {
        return {1, 0};
    }
    // 240 to 255 become 168 to 183.
    if (code >= 240) {
        return {static_cast<std::uint8_t>(code - 72), 0};
    }
    // The upper bound of 237 keeps the table index valid: 238 would ask for an eighth decade. The
    // switch has dealt with 238 and 239.
    if (code >= 161 && code <= 237) {
        // Decades of seven transfer codes, for the second row, and three
        // codes of their own.
        constexpr std::array<std::array<std::uint8_t, 3>, 7> kDecadeEnds{{{18, 126, 127},
                                                                          {128, 129, 130},
                                                                          {19, 131, 132},
                                                                          {133, 134, 135},
                                                                          {136, 137, 138},
                                                                          {139, 141, 142},
                                                                          {143, 144, 145}}};
        const int inDecade = (code - 161) % 10;
        // The first seven codes of a decade knit nothing in the first row: 161 to 167 give 21 to
        // 27, 171 to 177 give 31 to 37, and 231 to 237 give 91 to 97.
        if (inDecade < 7) {
            return {0, static_cast<std::uint8_t>(code - 140)};
        }
        // The last three codes of a decade are first-row codes. 179 is 18 past 161, so decade 1
        // and position 8, which picks entry 1 of the second triple: 129.
        return {kDecadeEnds[static_cast<std::size_t>((code - 161) / 10)]
                           [static_cast<std::size_t>(inDecade - 7)],
                0};
    }
    return {code, 0};
}

// Codes of the actions that this machine knits without a pattern cell of
// their own become their plain counterparts.
std::uint8_t PlainFirstCode(std::uint8_t code) {
    constexpr std::uint32_t kOwnCellFlag = 0x20;
    constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 8> kPlain{
        {{11, 1}, {12, 2}, {13, 3}, {244, 4}, {245, 5}, {246, 6}, {247, 7}, {248, 14}}};
    // Both tests must hold for a change: the action type carries the flag and the code is in the
    // list. A listed code without the flag stays as it is, and so does a flagged code that is not
    // listed.
    if ((CVelmarType::GetActionType(code) & kOwnCellFlag) == 0) {
        return code;
    }
    const auto* plain = std::find_if(kPlain.begin(), kPlain.end(),
                                     [code](const auto& entry) { return entry.first == code; });
    return plain == kPlain.end() ? code : plain->second;
}

// Used for the carrier columns, where 9 is to count like 0, the value that ColourPieces takes as
// no carrier.
std::uint8_t NoNine(std::uint8_t value) {
    return value == 9 ? 0 : value;
}

// One of the small case tables of the option columns: the value for `key`,
// or `unchanged` when the key is not listed.
std::uint8_t Pick(std::uint8_t key,
                  std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> cases,
                  std::uint8_t unchanged) {
    for (const auto& [from, to] : cases) {
        if (key == from) {
            return to;
        }
    }
    return unchanged;
}

// With two to four systems, option 2 gives the number of systems, 3 gives 2, and both 1 and 6 give
// 1; other options, 0 included, keep `unchanged`. With one system, every non-zero option gives 1.
std::uint8_t SystemsItem(std::uint8_t opt87, int systems, std::uint8_t unchanged) {
    switch (systems) {
        case 1:
            return opt87 != 0 ? 1 : 0;
        case 2:
            return Pick(opt87, {{1, 1}, {6, 1}, {2, 2}, {3, 2}}, unchanged);
        case 3:
            return Pick(opt87, {{1, 1}, {6, 1}, {2, 3}, {3, 2}}, unchanged);
        case 4:
            return Pick(opt87, {{1, 1}, {6, 1}, {2, 4}, {3, 2}}, unchanged);
        default:
            return unchanged;
    }
}

// Fills one function-line row from one option row. It reads as far as opt[135], so the option row
// needs at least 136 columns. Items without a matching case keep what the row holds, which is 0 in
// the walk because the function-line bitmap starts zero-filled and each row is built once. RowWalk
// calls this before ColourPieces, which reads and replaces some of the values.
void BuildFuncLine(const std::uint8_t* opt, FuncRow row, int systems) {
    row(funcline::kEconomizer1) = std::min<std::uint8_t>(opt[1], 199);
    row(funcline::kEconomizer2) = std::min<std::uint8_t>(opt[2], 199);
    const std::uint8_t opt5 = opt[5];
    // 19 and 71 both turn into mode 81 with second value 1, and opt[6] is then not used.
    // WriteUwdValues maps the same two values alike.
    if (opt5 == 19 || opt5 == 71) {
        row(funcline::kWeaveMode) = 81;
        row(funcline::kWeaveMode2) = 1;
    } else {
        // The codes ending in 2 fold onto their neighbour below, so 22 is written as 21 and 62 as
        // 61, while opt[6] still supplies the second value.
        const bool lowered = opt5 == 22 || opt5 == 32 || opt5 == 42 || opt5 == 52 || opt5 == 62;
        row(funcline::kWeaveMode) = lowered ? opt5 - 1 : opt5;
        row(funcline::kWeaveMode2) = opt[6];
    }
    row(funcline::kWeaveMode3) = opt[7];
    row(funcline::kYarnDirection) = opt[8] == 120 ? 1 : opt[8] == 140 ? 2 : 0;
    row(funcline::kCarrier) = NoNine(opt[10]);
    row(funcline::kCarrierB) = NoNine(opt[11]);
    row(funcline::kCarrierC) = NoNine(opt[12]);
    row(funcline::kNarrowingMark) = opt[25];
    row(funcline::kMicroEndRow) = opt[28];
    row(funcline::kKnitCode) = opt[31];
    row(funcline::kSeparateTransition) = opt[34] != 0 ? 1 : 0;
    row(funcline::kDensity) = opt[37];
    row(funcline::kSecondDensity) = opt[38];
    row(funcline::kRackingDirection) = opt[41];
    row(funcline::kRackingNeedles) = opt[42];
    // Options 0, 2 and 5 are listed to force 0; a value above 5 would keep what the row holds.
    row(funcline::kRackingFraction) = Pick(
        opt[43], {{1, 1}, {3, 2}, {4, 3}, {0, 0}, {2, 0}, {5, 0}}, row(funcline::kRackingFraction));
    struct CopiedColumn {
        funcline::ItemId item;
        int column;
    };
    // Columns that go over without a cap or a case distinction. Each pair names the target item
    // and its source column.
    constexpr std::array<CopiedColumn, 15> kCopied{{{funcline::kRackingOffset, 44},
                                                    {funcline::kRackingSpeed, 45},
                                                    {funcline::kSystem1Density, 48},
                                                    {funcline::kSystem1SecondDensity, 49},
                                                    {funcline::kSystem2Density, 52},
                                                    {funcline::kSystem2SecondDensity, 53},
                                                    {funcline::kSystem3Density, 56},
                                                    {funcline::kSystem3SecondDensity, 57},
                                                    {funcline::kSystem4Density, 60},
                                                    {funcline::kSystem4SecondDensity, 61},
                                                    {funcline::kKnittingSpeed, 64},
                                                    {funcline::kPageGroup, 67},
                                                    {funcline::kMarkedPage, 84},
                                                    {funcline::kSeparateSystems, 105},
                                                    {funcline::kUserMicroGroup, 116}}};
    for (const auto& [item, column] : kCopied) {
        row(item) = opt[column];
    }
    row(funcline::kFixedSystem) = SystemsItem(opt[87], systems, row(funcline::kFixedSystem));
    row(funcline::kEndMark) = Pick(opt[102], {{1, 0}, {2, 1}, {3, 1}}, row(funcline::kEndMark));
    // A 1 in either column wins over a 2 in the other. With neither value the item is left alone.
    if (opt[126] == 1 || opt[127] == 1) {
        row(funcline::kCarrierOut4) = 1;
    } else if (opt[126] == 2 || opt[127] == 2) {
        row(funcline::kCarrierOut4) = 3;
    }
    // The first column of each pair takes precedence; the second counts only when the first is 0.
    row(funcline::kExpansion) = opt[130] != 0 ? opt[130] : opt[131];
    row(funcline::kTakeOutSide) = opt[134] != 0 ? opt[134] : opt[135];
}

// The row above a split row knits only its second-row codes.
void ClearForSecondRow(FuncRow row, bool split) {
    // Called for the upper row of a split and also for a row that has second-row codes alone. The
    // function line is complete by then, so this only takes items away and sets the narrowing
    // mark.
    row(funcline::kNarrowingMark) = 1;
    for (std::uint32_t item = 1; item <= 3; ++item) {
        row(funcline::ItemOf(14, item)) = 0;
    }
    for (std::uint32_t item = 1; item <= 6; ++item) {
        row(funcline::ItemOf(15, item)) = 0;
        // The upper row of a split starts as a copy of the row below, which keeps these items. A
        // row that was not split has no such partner and keeps them itself.
        if (split) {
            row(funcline::ItemOf(17, item)) = 0;
        }
    }
}

// `carrier` into every intarsia cell whose knit cell has content.
void Recolour(const uchar* knit, std::size_t count, std::uint8_t carrier, uchar* intarsia) {
    // Cells over empty knit cells keep the intarsia value copied from the source.
    for (std::size_t x = 0; x < count; ++x) {
        intarsia[x] = knit[x] != 0 ? carrier : intarsia[x];
    }
}

// The pieces of the knit bitmap: each starts at a column of content after
// columns that are empty in every row of the content's box.
class Pieces {
public:
    // False when the bitmap holds no content.
    bool Find(const QImage& knit) {
        platform::Rect box;
        if (!handykit::GetBitmapDataRect(knit, box, false)) {
            return false;
        }
        // One byte per column, collecting every row's cells by OR. A column ends up non-zero as
        // soon as a single row has content in it.
        std::vector<std::uint8_t> used(static_cast<std::size_t>(knit.width()), 0);
        for (int y = box.top; y < box.bottom; ++y) {
            const uchar* line = knit.constScanLine(y);
            for (int x = box.left; x < box.right; ++x) {
                used[static_cast<std::size_t>(x)] |= line[x];
            }
        }
        // The piece of every column, those past the ninth counted as the
        // ninth, as runs of columns.
        std::vector<std::uint8_t> pieceOf(static_cast<std::size_t>(knit.width()), 0);
        int piece = 0;
        for (int x = box.left; x < box.right; ++x) {
            // A new piece starts where a used column follows an unused one. With columns 5 to 9
            // and 12 to 15 used, columns 5 to 11 belong to piece 0 and 12 to 15 to piece 1; the
            // gap goes to the piece on its left, which does no harm as its cells are empty.
            if (x > box.left && used[static_cast<std::size_t>(x)] &&
                !used[static_cast<std::size_t>(x - 1)]) {
                ++piece;
            }
            pieceOf[static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(std::min(piece, kMarbrelPieces - 1));
        }
        // Neighbouring columns of the same piece are joined into one run, so that Colour handles
        // spans rather than looking up each column. Columns outside the box carry piece 0 and are
        // part of the runs too.
        m_runs.clear();
        for (std::size_t x = 0; x < pieceOf.size(); ++x) {
            if (m_runs.empty() || m_runs.back().piece != pieceOf[x]) {
                m_runs.push_back({.begin = x, .end = x, .piece = pieceOf[x]});
            }
            m_runs.back().end = x + 1;
        }
        // The true number of pieces, not limited to kMarbrelPieces as the carrier index in the
        // runs is.
        m_count = piece + 1;
        return true;
    }
    int Count() const { return m_count; }

    // Every cell of the knit row that has content gets its piece's carrier.
    void Colour(const uchar* knitRow, const std::uint8_t* opt, uchar* intarsiaRow) const {
        // Piece 0 takes its carrier from column 10, where the row's own carrier stands. The others
        // follow from column 14 on: piece 1 reads opt[14], piece 2 reads opt[15].
        std::array<std::uint8_t, kMarbrelPieces> carriers{};
        carriers[0] = NoNine(opt[10]);
        for (std::size_t p = 1; p < carriers.size(); ++p) {
            carriers[p] = NoNine(opt[13 + p]);
        }
        // Cells outside every piece are empty in the knit row.
        for (const Run& run : m_runs) {
            Recolour(knitRow + run.begin, run.end - run.begin, carriers[run.piece],
                     intarsiaRow + run.begin);
        }
    }

private:
    struct Run {
        std::size_t begin;
        std::size_t end;
        std::uint8_t piece;
    };

    // In column order and without gaps over the whole bitmap width, once Find has succeeded.
    std::vector<Run> m_runs;
    int m_count = 0;
};

// The code table by lookups of one byte: the first-row and second-row codes
// apart, and which of the two rows a code has cells in.
struct CodeTable {
    std::array<std::uint8_t, 256> first{};
    std::array<std::uint8_t, 256> second{};
    std::array<std::uint8_t, 256> rows{};
};
constexpr std::uint8_t kFirstRow = 1;
constexpr std::uint8_t kSecondRow = 2;
// The first-row code is another than the cell's.
constexpr std::uint8_t kFirstRecoded = 4;

const CodeTable& Codes() {
    // Built on the first call and kept, so the per-cell loops need one array access instead of the
    // switch and list searches in TableCodes.
    static const CodeTable table = [] {
        CodeTable codes;
        for (std::size_t c = 0; c < 256; ++c) {
            const MarbrelCodes cell = MarbrelKnitCodes(static_cast<std::uint8_t>(c));
            codes.first[c] = cell.first;
            codes.second[c] = cell.second;
            // kFirstRecoded is also set for a code whose first-row code is 0, such as 161. Its row
            // then has to go through ConvertCells, as a plain copy would leave the 161 standing in
            // the first row. An empty cell gets no flag at all.
            codes.rows[c] = static_cast<std::uint8_t>((cell.first != 0 ? kFirstRow : 0) |
                                                      (cell.second != 0 ? kSecondRow : 0) |
                                                      (cell.first != c ? kFirstRecoded : 0));
        }
        return codes;
    }();
    return table;
}

// kFirstRow and kSecondRow as the row's cells need them, and kFirstRecoded
// when a cell's first-row code is another.
std::uint8_t RowsOf(const uchar* line, int width) {
    constexpr std::uint32_t kAll = kFirstRow | kSecondRow | kFirstRecoded;
    const CodeTable& codes = Codes();
    // Four look-ups under way at a time, and an end once every flag is
    // found: twice as fast as the byte gathers of the vectorized loop.
    std::array<std::uint32_t, 4> rows{};
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        rows[0] |= codes.rows[line[x]];
        rows[1] |= codes.rows[line[x + 1]];
        rows[2] |= codes.rows[line[x + 2]];
        rows[3] |= codes.rows[line[x + 3]];
        // Only the union of the four has to be complete: the flags may come from different cells,
        // as the row is judged as a whole.
        if ((rows[0] | rows[1] | rows[2] | rows[3]) == kAll) {
            return kAll;
        }
    }
    // The up to three cells that do not fill a group of four.
    for (; x < width; ++x) {
        rows[0] |= codes.rows[line[x]];
    }
    return static_cast<std::uint8_t>(rows[0] | rows[1] | rows[2] | rows[3]);
}

// `line` and `target` may be the same row, because each cell is read before it is overwritten.
// They must not overlap with an offset.
void ConvertCells(const uchar* line, int width, const std::array<std::uint8_t, 256>& codes,
                  uchar* target) {
    for (int x = 0; x < width; ++x) {
        target[x] = codes[line[x]];
    }
}

bool HasContent(const QImage& bitmap) {
    for (int y = 0; y < bitmap.height(); ++y) {
        // Only `width` bytes of the scan line are tested, since the padding bytes after them are
        // not cells.
        const uchar* line = bitmap.constScanLine(y);
        if (std::any_of(line, line + bitmap.width(), [](uchar cell) { return cell != 0; })) {
            return true;
        }
    }
    return false;
}

// An 8-bit bitmap that can become a canvas of its own rows.
bool InPlace(const QImage& source) {
    return source.format() == QImage::Format_Indexed8;
}

QImage Working(const QImage& source, int rows, const QList<QRgb>& palette) {
    QImage working(source.width(), rows, QImage::Format_Indexed8);
    // QImage gives a null image when its memory cannot be allocated; the caller has to test for
    // it.
    if (working.isNull()) {
        return working;
    }
    working.setColorTable(palette);
    // A new QImage has undefined contents. The walk relies on zeros for rows it skips and for
    // function-line items it does not set.
    working.fill(0);
    return working;
}

// The bitmaps that a walk reads its rows from.
struct WalkSources {
    // References, not copies: RowWalk compares the addresses of these images with those of the
    // canvases to find out whether it works in place.
    const QImage& opt;
    const QImage& knit;
    const QImage& intarsia;
    const QImage& jacquard;
};

// The walk over the source rows from the bottom, writing target rows that
// run ahead of them by one for every split. A source may be its own target:
// its row is read before it is written.
class RowWalk {
public:
    // `rows`: RowsOf every source row, from the bottom.
    RowWalk(const WalkSources& set, const MarbrelTarget& target,
            const std::vector<std::uint8_t>& rows, MarbrelCanvases& out)
        : m_set(set), m_target(target), m_rows(rows), m_out(out), m_width(set.knit.width()) {}

    // s counts source rows and t target rows, both from the bottom. They start level, and every
    // split moves t one further ahead. The walk stops when either side runs out or when Row
    // reports an end.
    void Run() {
        const int sourceRows = m_set.knit.height();
        const int targetRows = m_out.knit.height();
        // The pieces come from the knit cells as they are before any row is
        // converted.
        if (AnyRowColoursPieces()) {
            m_piecesFound = m_pieces.Find(m_set.knit);
        }
        int s = 0;
        int t = 0;
        for (; s < sourceRows && t < targetRows; ++s, ++t) {
            if (!Row(s, t)) {
                break;
            }
        }
        // The target is full. What is left of the source is counted here, which gives 0 when both
        // ran out together.
        if (t >= targetRows) {
            m_out.rowsLeftOut = sourceRows - s;
        }
        if (s < sourceRows) {
            // A walk that ended in row t had copied its intarsia and
            // jacquard, not its knit cells; what it did not reach is empty.
            ClearOwnRowsFrom(m_set.knit, m_out.knit, t);
            ClearOwnRowsFrom(m_set.intarsia, m_out.intarsia, t + 1);
            ClearOwnRowsFrom(m_set.jacquard, m_out.jacquard, t + 1);
        }
    }

private:
    // The option column that asks for a row's pieces to be coloured; any non-zero value does.
    static constexpr int kPiecesColumn = 81;

    static uchar* Line(QImage& bitmap, int fromBottom) {
        // Bitmap row 0 is the top one, while the walk counts from the bottom: row 0 of the walk is
        // scan line height - 1.
        return bitmap.scanLine(bitmap.height() - 1 - fromBottom);
    }
    static const uchar* Line(const QImage& bitmap, int fromBottom) {
        return bitmap.constScanLine(bitmap.height() - 1 - fromBottom);
    }
    FuncRow FuncLine(int t) {
        return FuncRow(
            std::span(Line(m_out.funcLine, t), static_cast<std::size_t>(m_out.funcLine.width())));
    }
    bool AnyRowColoursPieces() const {
        for (int y = 0; y < m_set.opt.height(); ++y) {
            if (m_set.opt.constScanLine(y)[kPiecesColumn] != 0) {
                return true;
            }
        }
        return false;
    }
    // Clears the rows of `target` from `from` up when it is its own source.
    void ClearOwnRowsFrom(const QImage& source, QImage& target, int from) const {
        // A canvas with a separate source was zero-filled when it was made, so its unreached rows
        // are empty already.
        if (&source != &target) {
            return;
        }
        for (int t = std::max(from, 0); t < target.height(); ++t) {
            std::memset(Line(target, t), 0, static_cast<std::size_t>(m_width));
        }
    }
    // Row s of `source` into row t of `target`, unless they are one.
    void CopyRow(const QImage& source, int s, QImage& target, int t) const {
        // In place there is nothing to move, because that walk has no splits and s equals t. The
        // width is that of the knit bitmap for all three bitmaps, so their sizes must have been
        // matched beforehand.
        if (&source != &target) {
            std::memcpy(Line(target, t), Line(source, s), static_cast<std::size_t>(m_width));
        }
    }

    // Row s into row t, and t + 1 when it splits (then t moves on). False
    // when the walk ends.
    bool Row(int s, int& t) {
        // The order matters. Intarsia is copied first because ColourPieces writes over it, and the
        // function line is built next because ColourPieces looks at its carrier. The knit cells
        // are converted last, as the colouring tests the source cells, which share their memory
        // with the target in place.
        CopyRow(m_set.intarsia, s, m_out.intarsia, t);
        CopyRow(m_set.jacquard, s, m_out.jacquard, t);
        const std::uint8_t* opt = Line(m_set.opt, s);
        BuildFuncLine(opt, FuncLine(t), m_target.systems);
        if (opt[kPiecesColumn] != 0 && !ColourPieces(s, t, opt)) {
            return false;
        }
        const uchar* knit = Line(m_set.knit, s);
        const std::uint8_t rows = m_rows[static_cast<std::size_t>(s)];
        const bool hasFirst = (rows & kFirstRow) != 0;
        const bool hasSecond = (rows & kSecondRow) != 0;
        const bool split = hasFirst && hasSecond;
        // With no cell recoded, the row goes over unchanged, and in place it costs nothing.
        if (hasFirst && (rows & kFirstRecoded) == 0) {
            CopyRow(m_set.knit, s, m_out.knit, t);
        } else if (hasFirst) {
            ConvertCells(knit, m_width, Codes().first, Line(m_out.knit, t));
        }
        if (split) {
            if (t + 1 >= m_out.knit.height()) {
                return false;
            }
            ++t;
            // The upper row inherits the finished function line, including what ColourPieces
            // changed, and ClearForSecondRow then trims it. Its intarsia and jacquard rows are not
            // written and stay 0.
            std::memcpy(Line(m_out.funcLine, t), Line(m_out.funcLine, t - 1),
                        static_cast<std::size_t>(m_out.funcLine.width()));
        }
        // After a split, t already points to the upper row. Without one, the second-row codes go
        // into row t itself and no extra row is used.
        if (hasSecond) {
            ConvertCells(knit, m_width, Codes().second, Line(m_out.knit, t));
            ClearForSecondRow(FuncLine(t), split);
        }
        if (!hasFirst && !hasSecond && &m_set.knit == &m_out.knit) {
            std::memset(Line(m_out.knit, t), 0, static_cast<std::size_t>(m_width));
        }
        return true;
    }

    // False when the knit bitmap has no content to make pieces of.
    bool ColourPieces(int s, int t, const std::uint8_t* opt) {
        if (!m_piecesFound) {
            return false;
        }
        m_out.pieces = m_pieces.Count();
        FuncRow row = FuncLine(t);
        // Without a carrier of its own the row is not coloured, but the walk goes on.
        if (row(funcline::kCarrier) == 0) {
            return true;
        }
        // The carriers move from the function line into the intarsia cells, so the three carrier
        // items are cleared. Colour takes its values from `opt`, which still holds them.
        row(funcline::kWeaveMode) = 81;
        row(funcline::kWeaveMode2) = 3;
        row(funcline::kCarrier) = row(funcline::kCarrierB) = row(funcline::kCarrierC) = 0;
        m_pieces.Colour(Line(m_set.knit, s), opt, Line(m_out.intarsia, t));
        return true;
    }

    // A copy of the struct of references, so the temporary passed to the constructor may go; the
    // images themselves, and the objects referred to below, must outlive the walk.
    WalkSources m_set;
    const MarbrelTarget& m_target;
    const std::vector<std::uint8_t>& m_rows;
    MarbrelCanvases& m_out;
    int m_width;
    Pieces m_pieces;
    bool m_piecesFound = false;
};

// Layout of the carrier file: the mark at the start, 16 header bytes from 32 on, then 4096 records
// of 8 bytes from 272 to 33039. At 128 records each they fill 32 blocks.
constexpr std::size_t kYsyMarkBytes = 5;
constexpr std::size_t kYsyHeaderAt = 32;
constexpr std::size_t kYsyCopiedHeaderBytes = 16;
constexpr std::size_t kYsyRecordsAt = 272;
constexpr std::size_t kYsyRecordBytes = 8;
constexpr std::size_t kYsyRecords = 4096;
constexpr std::size_t kYsyRecordsABlock = 128;

// Each record has 16 colour bytes followed by 55 value bytes, which makes 71. The 128 records of
// an item take 9088 bytes.
constexpr std::size_t kUwdRecordBytes = 71;
constexpr std::size_t kUwdColourBytes = 16;
constexpr std::size_t kUwdRecordsAnItem = 128;
constexpr std::size_t kUwdColoursAt = 48;

// The value bytes r0-r54 of a record written into a row of the block.
void WriteUwdValues(const std::uint8_t* r, std::uint8_t* row) {
    // Unlike BuildFuncLine, which passes other values on, an r0 outside these lists writes
    // nothing, so columns 84 and 85 keep the 0 of the fresh block.
    const std::uint8_t r0 = r[0];
    if (r0 == 19 || r0 == 71) {
        row[84] = 81;
        row[85] = 1;
    } else if (r0 == 21 || r0 == 31 || r0 == 41 || r0 == 51 || r0 == 61 || r0 == 81) {
        row[84] = r0;
        row[85] = r[1];
    } else if (r0 == 22 || r0 == 32 || r0 == 42 || r0 == 52 || r0 == 62) {
        row[84] = r0 - 1;
        row[85] = r[1];
    }
    // The copies fill separate column ranges: 86 to 88, 64 to 66, 68 to 71 and 73 to 83. The last
    // one ends just before the mode columns set above.
    std::copy_n(r + 3, 3, row + 86);
    std::copy_n(r + 16, 3, row + 64);
    std::copy_n(r + 20, 4, row + 68);
    row[72] = Pick(r[24], {{1, 1}, {3, 2}, {4, 3}}, 0);
    std::copy_n(r + 25, 11, row + 73);
    row[110] = r[49] == 2 || r[49] == 3 ? 1 : 0;
    row[111] = r[50];
}

}  // namespace

// Only the first code is reduced to its plain form. For 14, TableCodes gives 244, which becomes 4
// if its action type has the flag and otherwise stays 244.
MarbrelCodes MarbrelKnitCodes(std::uint8_t code) {
    MarbrelCodes codes = TableCodes(code);
    codes.first = PlainFirstCode(codes.first);
    return codes;
}

// Gives the extension of the first bitmap that does not fit the knit bitmap, or an empty string
// when all agree. The option bitmap has columns of its own kind, so only its height has to match;
// the other two must agree in width as well.
QString MismatchedMarbrelMember(const MarbrelSources& set) {
    if (set.opt.height() != set.knit.height()) {
        return u".OPT"_qs;
    }
    if (set.intarsia.size() != set.knit.size()) {
        return u".INA"_qs;
    }
    if (set.jacquard.size() != set.knit.size()) {
        return u".JQD"_qs;
    }
    return {};
}

std::optional<MarbrelCanvases> ConvertMarbrel605(MarbrelSources set, const MarbrelTarget& target) {
    const int sourceRows = set.knit.height();
    // Rows that splits may use. A canvas shorter than the source gives 0 rather than a negative
    // number, so the result never has fewer rows than the source.
    const int spareRows = std::max(0, target.canvasRows - sourceRows);
    std::vector<std::uint8_t> rowsOf(static_cast<std::size_t>(sourceRows));
    int splits = 0;
    for (int s = 0; s < sourceRows; ++s) {
        std::uint8_t& of = rowsOf[static_cast<std::size_t>(s)];
        // Stored from the bottom up, the order in which RowWalk looks them up, while scan lines
        // count from the top.
        of = RowsOf(set.knit.constScanLine(sourceRows - 1 - s), set.knit.width());
        splits += (of & (kFirstRow | kSecondRow)) == (kFirstRow | kSecondRow) ? 1 : 0;
    }
    // With 100 source rows, 30 splits and a canvas of 120 rows, 20 rows are spare and the result
    // has 120. With only 5 splits it has 105.
    const int rows = sourceRows + std::min(splits, spareRows);
    MarbrelCanvases out;
    out.funcLine = Working(set.opt, rows, target.palette);
    if (out.funcLine.isNull()) {
        return std::nullopt;
    }
    // Working in place needs every target row level with its source row. After a split, t would
    // run ahead of s and overwrite rows not yet read. All three bitmaps must qualify, otherwise
    // all three are built anew.
    if (splits == 0 && InPlace(set.knit) && InPlace(set.intarsia) && InPlace(set.jacquard)) {
        out.knit = std::move(set.knit);
        out.intarsia = std::move(set.intarsia);
        out.jacquard = std::move(set.jacquard);
        for (QImage* canvas : {&out.knit, &out.intarsia, &out.jacquard}) {
            canvas->setColorTable(target.palette);
        }
        // The moved images are both source and target here. Passing out.knit and its companions as
        // sources is what makes the address comparisons in RowWalk recognise this.
        RowWalk(
            {.opt = set.opt, .knit = out.knit, .intarsia = out.intarsia, .jacquard = out.jacquard},
            target, rowsOf, out)
            .Run();
    } else {
        out.knit = Working(set.knit, rows, target.palette);
        out.intarsia = Working(set.intarsia, rows, target.palette);
        out.jacquard = Working(set.jacquard, rows, target.palette);
        if (out.knit.isNull() || out.intarsia.isNull() || out.jacquard.isNull()) {
            return std::nullopt;
        }
        RowWalk(
            {.opt = set.opt, .knit = set.knit, .intarsia = set.intarsia, .jacquard = set.jacquard},
            target, rowsOf, out)
            .Run();
    }
    // Tested only after the walk, because colouring pieces can put content into an intarsia bitmap
    // that came in empty. A null image stands for an empty one; the knit bitmap is kept either
    // way.
    if (!HasContent(out.intarsia)) {
        out.intarsia = QImage();
    }
    if (!HasContent(out.jacquard)) {
        out.jacquard = QImage();
    }
    return out;
}

bool ReadMarbrelYsy(std::span<const std::uint8_t> file, YsyHeader& header, YsyBlocks& blocks) {
    // The size test comes first, as the comparison reads five bytes. When the mark does not fit,
    // header and blocks are left as they were.
    if (file.size() < kYsyMarkBytes ||
        QByteArrayView(reinterpret_cast<const char*>(file.data()), kYsyMarkBytes)
                .compare("V6.05", Qt::CaseInsensitive) != 0) {
        return false;
    }
    if (file.size() > kYsyHeaderAt) {
        // A short file fills only part of the header, and the remaining bytes keep the caller's
        // values. The blocks, by contrast, are cleared below.
        const std::size_t count = std::min(kYsyCopiedHeaderBytes, file.size() - kYsyHeaderAt);
        std::copy_n(file.begin() + kYsyHeaderAt, count, header.begin());
    }
    for (auto& block : blocks) {
        block.fill(0);
    }
    for (std::size_t k = 0; k < kYsyRecords; ++k) {
        const std::size_t at = kYsyRecordsAt + k * kYsyRecordBytes;
        if (at >= file.size()) {
            break;
        }
        // Zero-filled for each record, so a last record cut off by the end of the file reads its
        // lacking bytes as 0.
        std::array<std::uint8_t, kYsyRecordBytes> record{};
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(at),
                    std::min(kYsyRecordBytes, file.size() - at), record.begin());
        // Record 130 goes to block 1, entry 2. Bytes 0 and 2 are packed into one: 3 and 5 give 3 *
        // 16 | 5 = 53. The cast keeps only the low four bits of byte 0.
        blocks[k / kYsyRecordsABlock][k % kYsyRecordsABlock] =
            static_cast<std::uint8_t>(record[0] * 16 | record[2]);
    }
    return true;
}

std::size_t LargestMarbrelUwdFile() {
    return compile::UwdItems * kUwdRecordsAnItem * kUwdRecordBytes;
}

std::vector<std::uint8_t> ReadMarbrelUwd(std::span<const std::uint8_t> file) {
    std::vector<std::uint8_t> data(compile::UwdBlockBytes, 0);
    // The cut keeps k / 128 below the number of items, and with it every write inside the block.
    file = file.first(std::min(file.size(), LargestMarbrelUwdFile()));
    // Rounded up, so that a partial record at the end counts: 150 bytes are two full records and 8
    // bytes of a third.
    const std::size_t records = (file.size() + kUwdRecordBytes - 1) / kUwdRecordBytes;
    for (std::size_t k = 0; k < records; ++k) {
        const std::size_t rowInItem = k % kUwdRecordsAnItem;
        // An item in the file has 128 records, but the block keeps only its first UwdItemRows
        // rows. The others are passed over, and k still counts them so that the next item starts
        // in the right place.
        if (rowInItem >= static_cast<std::size_t>(compile::UwdItemRows)) {
            continue;
        }
        std::array<std::uint8_t, kUwdRecordBytes> record{};
        const std::size_t at = k * kUwdRecordBytes;
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(at),
                    std::min(kUwdRecordBytes, file.size() - at), record.begin());
        // Record 130 belongs to item 1, row 2 within it.
        std::uint8_t* row = data.data() + (k / kUwdRecordsAnItem) * compile::UwdItemBytes +
                            rowInItem * compile::UwdRowBytes;
        // The colours take columns 48 to 63 of the row, ahead of the columns that WriteUwdValues
        // fills from the rest of the record.
        std::copy_n(record.begin(), kUwdColourBytes, row + kUwdColoursAt);
        WriteUwdValues(record.data() + kUwdColourBytes, row);
    }
    return data;
}

}  // namespace velmar
