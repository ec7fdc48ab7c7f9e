#include "compiler/assist/CompileAssist.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

using compile::CCompileAssist;
using compile::ColorActionTable;
using compile::tagColorAction;

namespace compile {
void PrintTo(const tagColorAction& a, std::ostream* out) {
    *out << "{" << a.specialClass << ", " << a.frontCode << ", " << a.backCode << ", "
         << a.moveClass << ", " << a.moveSide << ", " << a.moveAmount << ", " << a.moveDirection
         << ", " << a.secondMoveClass << ", " << a.actionKind << ", " << a.actionFlag << "}";
}
}  // namespace compile

namespace {

// The colour-action table in its own layout, one row per line: colours,
// then fields 0 to 9. A range lists the move amounts of its colours in order;
// "a (b)" is action kind a, and b with the variant (checked on its own).
// Colours not listed have all fields 0.
// clang-format off
constexpr std::array<std::string_view, 82> ExpectedRows{
    "1 | 0 | 1 | 0 | 0 | 0 | 0 | 0 | 0 | 1 | 1",
    "2 | 0 | 0 | 1 | 0 | 0 | 0 | 0 | 0 | 2 | 1",
    "3 | 0 | 1 | 1 | 0 | 0 | 0 | 0 | 0 | 3 | 1",
    "4 | 0 | 4 | 0 | 0 | 0 | 0 | 0 | 0 | 0 (1) | 1",
    "5 | 0 | 0 | 4 | 0 | 0 | 0 | 0 | 0 | 0 (2) | 1",
    "6 | 0 | 1 | 4 | 0 | 0 | 0 | 0 | 0 | 3 | 1",
    "7 | 0 | 4 | 1 | 0 | 0 | 0 | 0 | 0 | 3 | 1",
    "8 | 0 | 1 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 1",
    "9 | 0 | 0 | 1 | 0 | 0 | 0 | 0 | 0 | 0 | 1",
    "10 | 0 | 1 | 1 | 0 | 0 | 0 | 0 | 0 | 0 | 1",
    "11 | 0 | 5 | 0 | 0 | 0 | 0 | 0 | 0 | 1 | 1",
    "12 | 0 | 0 | 5 | 0 | 0 | 0 | 0 | 0 | 2 | 1",
    "13 | 0 | 5 | 5 | 0 | 0 | 0 | 0 | 0 | 3 | 1",
    "14 | 0 | 4 | 4 | 0 | 0 | 0 | 0 | 0 | 0 (3) | 1",
    "15 | 0 | 1 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0",
    "16 | 0 | 1 | 0 | 0 | 0 | 0 | 0 | 0 | 12 | 1",
    "17 | 0 | 0 | 1 | 0 | 0 | 0 | 0 | 0 | 0 | 0",
    "18-19 | 0 | 1 | 0 | 1 | 1 | 1, 1 | 3 | 0 | 5 | 1",
    "20 | 0 | 1 | 0 | 1 | 0 | 15 | 0 | 0 | 0 | 1",
    "21-27 | 0 | 1 | 0 | 0 | 1 | 13, 11, 9, 7, 5, 3, 1 | 1 | 0 | 4 | 1",
    "28-29 | 0 | 1 | 0 | 1 | 1 | 1, 1 | 3 | 0 | 6 | 1",
    "30 | 0 | 1 | 0 | 2 | 0 | 15 | 0 | 0 | 0 | 1",
    "31-37 | 0 | 1 | 0 | 0 | 1 | 14, 12, 10, 8, 6, 4, 2 | 2 | 0 | 4 | 1",
    "38 | 0 | 1 | 0 | 1 | 1 | 1 | 3 | 0 | 5 | 1",
    "39 | 0 | 1 | 0 | 1 | 1 | 1 | 3 | 0 | 6 | 1",
    "40 | 0 | 0 | 1 | 2 | 0 | 15 | 0 | 0 | 0 | 1",
    "41-47 | 0 | 0 | 1 | 0 | 2 | 14, 12, 10, 8, 6, 4, 2 | 1 | 0 | 5 | 1",
    "48-49 | 0 | 1 | 0 | 1 | 1 | 1, 1 | 3 | 0 | 6 | 1",
    "50 | 0 | 0 | 1 | 1 | 0 | 15 | 0 | 0 | 0 | 1",
    "51-57 | 0 | 0 | 1 | 0 | 2 | 13, 11, 9, 7, 5, 3, 1 | 2 | 0 | 5 | 1",
    "58 | 0 | 1 | 0 | 1 | 1 | 1 | 3 | 0 | 5 | 1",
    "59 | 0 | 1 | 0 | 1 | 1 | 1 | 3 | 0 | 6 | 1",
    "60 | 0 | 1 | 0 | 1 | 0 | 15 | 0 | 2 | 8 (6) | 1",
    "61-67 | 0 | 1 | 0 | 1 | 2 | 14, 12, 10, 8, 6, 4, 2 | 1 | 0 | 6 | 1",
    "68 | 0 | 1 | 1 | 1 | 0 | 15 | 0 | 0 | 0 | 1",
    "69 | 0 | 1 | 1 | 2 | 0 | 15 | 0 | 0 | 0 | 1",
    "70 | 2 | 1 | 0 | 0 | 0 | 0 | 0 | 0 | 1 | 1",
    "71-77 | 0 | 1 | 0 | 1 | 2 | 13, 11, 9, 7, 5, 3, 1 | 2 | 0 | 6 | 1",
    "78 | 1 | 1 | 1 | 0 | 0 | 0 | 0 | 0 | 3 | 1",
    "79 | 2 | 1 | 1 | 0 | 0 | 0 | 0 | 0 | 3 | 1",
    "80 | 0 | 0 | 1 | 2 | 0 | 15 | 0 | 1 | 9 (7) | 1",
    "81-87 | 0 | 0 | 1 | 2 | 1 | 13, 11, 9, 7, 5, 3, 1 | 1 | 0 | 7 | 1",
    "88-89 | 0 | 1 | 0 | 0 | 1 | 14, 12 | 2 | 2 | 6 | 1",
    "90 | 1 | 0 | 1 | 0 | 0 | 0 | 0 | 0 | 2 | 1",
    "91-97 | 0 | 0 | 1 | 2 | 1 | 14, 12, 10, 8, 6, 4, 2 | 2 | 0 | 7 | 1",
    "98-99 | 0 | 1 | 0 | 0 | 1 | 10, 8 | 2 | 2 | 6 | 1",
    "100 | 1 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0",
    "101-104 | 0 | 1 | 0 | 0 | 1 | 13, 11, 9, 7 | 1 | 2 | 6 | 1",
    "105-108 | 0 | 0 | 1 | 0 | 2 | 13, 11, 9, 7 | 2 | 1 | 7 | 1",
    "109 | 0 | 0 | 1 | 0 | 2 | 14 | 1 | 1 | 7 | 1",
    "110 | 2 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0",
    "111 | 0 | 3 | 7 | 0 | 0 | 0 | 0 | 0 | 3 | 1",
    "112 | 0 | 7 | 3 | 0 | 0 | 0 | 0 | 0 | 3 | 1",
    "113-115 | 0 | 0 | 1 | 0 | 2 | 12, 10, 8 | 1 | 1 | 7 | 1",
    "116 | 0 | 3 | 7 | 0 | 2 | 14 | 2 | 0 | 10 | 1",
    "117 | 0 | 3 | 7 | 0 | 2 | 13 | 1 | 0 | 10 | 1",
    "118 | 0 | 7 | 3 | 0 | 1 | 13 | 1 | 0 | 11 | 1",
    "119 | 0 | 7 | 3 | 0 | 1 | 14 | 2 | 0 | 11 | 1",
    "184 | 0 | 1 | 8 | 0 | 0 | 0 | 0 | 0 | 0 | 1",
    "185 | 0 | 8 | 1 | 0 | 0 | 0 | 0 | 0 | 0 | 1",
    "186 | 0 | 4 | 8 | 0 | 0 | 0 | 0 | 0 | 0 | 1",
    "187 | 0 | 8 | 4 | 0 | 0 | 0 | 0 | 0 | 0 | 1",
    "188 | 0 | 4 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0",
    "189 | 0 | 0 | 4 | 0 | 0 | 0 | 0 | 0 | 0 | 0",
    "190 | 0 | 4 | 4 | 0 | 0 | 0 | 0 | 0 | 0 | 0",
    "200-206 | 0 | 0 | 0 | 0 | 2 | 14, 12, 10, 8, 6, 4, 2 | 1 | 0 | 5 | 0",
    "207-213 | 0 | 0 | 0 | 0 | 2 | 13, 11, 9, 7, 5, 3, 1 | 2 | 0 | 5 | 0",
    "214-220 | 0 | 0 | 0 | 1 | 2 | 14, 12, 10, 8, 6, 4, 2 | 1 | 0 | 6 | 0",
    "221-227 | 0 | 0 | 0 | 1 | 2 | 13, 11, 9, 7, 5, 3, 1 | 2 | 0 | 6 | 0",
    "228-230 | 0 | 1 | 0 | 0 | 1 | 5, 3, 1 | 1 | 2 | 6 | 1",
    "231-233 | 0 | 1 | 0 | 0 | 1 | 6, 4, 2 | 2 | 2 | 6 | 1",
    "234-236 | 0 | 0 | 1 | 0 | 2 | 6, 4, 2 | 1 | 1 | 7 | 1",
    "237-239 | 0 | 0 | 1 | 0 | 2 | 5, 3, 1 | 2 | 1 | 7 | 1",
    "242 | 0 | 1 | 0 | 0 | 0 | 0 | 0 | 0 | 12 | 1",
    "244 | 0 | 6 | 0 | 0 | 0 | 0 | 0 | 0 | 0 (1) | 1",
    "245 | 0 | 0 | 6 | 0 | 0 | 0 | 0 | 0 | 0 (2) | 1",
    "246 | 0 | 1 | 6 | 0 | 0 | 0 | 0 | 0 | 3 | 1",
    "247 | 0 | 6 | 1 | 0 | 0 | 0 | 0 | 0 | 3 | 1",
    "248 | 0 | 6 | 6 | 0 | 0 | 0 | 0 | 0 | 0 (3) | 1",
    "249 | 0 | 1 | 1 | 0 | 0 | 0 | 0 | 0 | 0 | 0",
    "250 | 0 | 1 | 4 | 0 | 0 | 0 | 0 | 0 | 0 | 0",
    "251 | 0 | 4 | 1 | 0 | 0 | 0 | 0 | 0 | 0 | 0",
};
// clang-format on

std::vector<std::string_view> Cells(std::string_view row) {
    std::vector<std::string_view> cells;
    for (std::size_t bar; (bar = row.find('|')) != std::string_view::npos;) {
        cells.push_back(row.substr(0, bar));
        row.remove_prefix(bar + 1);
    }
    cells.push_back(row);
    return cells;
}

// Every number in a cell, whatever stands between them.
std::vector<std::uint32_t> Numbers(std::string_view cell) {
    std::vector<std::uint32_t> numbers;
    const char* const end = cell.data() + cell.size();
    for (std::size_t at = 0; (at = cell.find_first_of("0123456789", at)) != cell.npos;) {
        std::uint32_t number = 0;
        const std::from_chars_result read = std::from_chars(cell.data() + at, end, number);
        numbers.push_back(number);
        at = static_cast<std::size_t>(read.ptr - cell.data());
    }
    return numbers;
}

ColorActionTable ExpectedTable() {
    ColorActionTable table{};
    for (const std::string_view row : ExpectedRows) {
        const std::vector<std::string_view> cells = Cells(row);
        const auto field = [&](std::size_t number) { return Numbers(cells[number + 1]).front(); };
        const std::vector<std::uint32_t> colours = Numbers(cells[0]);
        const std::vector<std::uint32_t> amounts = Numbers(cells[6]);
        const std::uint32_t first = colours.front();
        EXPECT_EQ(amounts.size(), colours.back() - first + 1) << row;
        for (std::uint32_t colour = first; colour <= colours.back(); ++colour) {
            table[colour] = {
                .specialClass = field(0),
                .frontCode = field(1),
                .backCode = field(2),
                .moveClass = field(3),
                .moveSide = field(4),
                .moveAmount = amounts.at(colour - first),
                .moveDirection = field(6),
                .secondMoveClass = field(7),
                .actionKind = field(8),
                .actionFlag = field(9),
            };
        }
    }
    return table;
}

ColorActionTable Filled(bool variant) {
    ColorActionTable table;
    CCompileAssist::InitColorAction(table, variant);
    return table;
}

void ExpectTable(const ColorActionTable& actual, const ColorActionTable& expected) {
    for (std::size_t colour = 0; colour < expected.size(); ++colour) {
        EXPECT_EQ(actual[colour], expected[colour]) << "colour " << colour;
    }
}

TEST(ColorActionTable, HoldsEveryColourOfTheTable) {
    ExpectTable(Filled(false), ExpectedTable());
}

TEST(ColorActionTable, VariantChangesOnlyTheActionKindOfEightColours) {
    struct Change {
        std::size_t colour;
        std::uint32_t plainKind;
        std::uint32_t variantKind;
    };
    constexpr std::array<Change, 8> Changes{{
        {4, 0, 1},
        {5, 0, 2},
        {14, 0, 3},
        {60, 8, 6},
        {80, 9, 7},
        {244, 0, 1},
        {245, 0, 2},
        {248, 0, 3},
    }};
    const ColorActionTable plain = Filled(false);
    ColorActionTable variant = Filled(true);
    for (const Change& change : Changes) {
        EXPECT_EQ(plain[change.colour].actionKind, change.plainKind) << change.colour;
        EXPECT_EQ(variant[change.colour].actionKind, change.variantKind) << change.colour;
        variant[change.colour].actionKind = change.plainKind;
    }
    ExpectTable(variant, plain);
}

TEST(ColorActionTable, ClearsWhatTheTableHeldBefore) {
    ColorActionTable table;
    table.fill({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    CCompileAssist::InitColorAction(table, false);
    ExpectTable(table, ExpectedTable());

    CCompileAssist::InitColorAction(table, true);
    CCompileAssist::InitColorAction(table, false);
    ExpectTable(table, ExpectedTable());
}

}  // namespace
