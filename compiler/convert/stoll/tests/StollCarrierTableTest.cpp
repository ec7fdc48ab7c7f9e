/*
 * Checks how carrier statements fill a table of two sets of slots, how option statements then
 * change single carriers, and how yarn-group text becomes a queue of letters and options. Slots 1
 * to 8 of the first set are carriers 1 to 8, and the same slots of the second set are carriers 11
 * to 18. Letters have to be defined before options, because an option head such as 1A is matched
 * against the letter its slot holds.
 */
#include "compiler/convert/stoll/StollCarrierTable.h"
#include "compiler/convert/stoll/YarnGroups.h"

#include <gtest/gtest.h>

#include <deque>

using namespace compile::stoll;

namespace {

// The pointer is not checked, so the number must belong to a slot: Carrier(9), for one, is null.
char letterOf(const StollCarrierTable& table, int number) {
    return table.Carrier(number)->Letter;
}

}  // namespace

TEST(StollCarrierTable, LettersNameCarriersOfBothTables) {
    StollCarrierTable table;
    EXPECT_EQ(table.DefineCarrierLetters(QStringLiteral("1=A 2=B"), QString()), 0);
    // A later statement replaces the letter of carrier 1 but leaves carrier 2 its 'B'. Slot 8 of
    // the second string is carrier 10 + 8 = 18.
    EXPECT_EQ(table.DefineCarrierLetters(QStringLiteral(" 1=C "), QStringLiteral("8=H")), 0);
    EXPECT_EQ(letterOf(table, 1), 'C');
    EXPECT_EQ(letterOf(table, 2), 'B');
    EXPECT_EQ(letterOf(table, 18), 'H');

    // An empty string leaves its table as it was, so carriers 1 and 11 now both have 'C'.
    EXPECT_EQ(table.DefineCarrierLetters(QString(), QStringLiteral("1=C")), 0);
    EXPECT_EQ(table.FindCarrierByLetter(u'C'), 1) << "the first table first";
    EXPECT_EQ(table.FindCarrierByLetter(u'H'), 18);
    EXPECT_EQ(table.FindCarrierByLetter(u'Z'), -1);
    EXPECT_EQ(table.Carrier(9), nullptr);
}

TEST(StollCarrierTable, ALetterItemThatNamesNoSlotStopsTheStatement) {
    struct Case {
        const char* first;
        const char* second;
    };
    // Each stops at its last item, after carrier 1 got 'A'.
    const Case cases[] = {
        {.first = "1=A 3", .second = "2=B"},                                      // no '='
        {.first = "1=A 4=", .second = ""},                                        // no letter
        {.first = "1=A 9=X", .second = ""},                                       // no slot 9
        {.first = "1=A 0=X", .second = ""},  {.first = "1=A x=X", .second = ""},  // no digits
        {.first = "1=A", .second = "12=X"},
    };
    for (const Case& c : cases) {
        StollCarrierTable table;
        EXPECT_EQ(
            table.DefineCarrierLetters(QString::fromLatin1(c.first), QString::fromLatin1(c.second)),
            -1)
            << c.first << " / " << c.second;
        EXPECT_EQ(letterOf(table, 1), 'A') << c.first;
        // Carrier 12 would hold 'B' in the first case if the second string were still read after
        // the first one failed.
        for (const int number : {2, 11, 12}) {
            EXPECT_EQ(letterOf(table, number), 0) << c.first << " carrier " << number;
        }
    }
}

TEST(StollCarrierTable, AnEmptySlotMatchesNoLetter) {
    const StollCarrierTable table;
    // Its low 8 bits are those of an empty slot.
    EXPECT_EQ(table.FindCarrierByLetter(QChar(0x4E00)), -1);
}

TEST(StollCarrierTable, OptionsChooseTheTableThatNamesTheSlot) {
    StollCarrierTable table;
    table.DefineCarrierLetters(QString(), QStringLiteral("1=A"));
    // Carrier 1 has no letter yet, so 1A can only mean carrier 11. In the directions '>' counts 1
    // and '<' counts 2, which makes 3 for both.
    EXPECT_EQ(table.SetCarrierOptions(QStringLiteral("1A"), QStringLiteral("I<>")), 0);
    EXPECT_EQ(table.Carrier(11)->IOption, 1) << "falls back to the second table";
    EXPECT_EQ(table.Carrier(11)->IDirections, 3);
    EXPECT_EQ(table.Carrier(1)->IOption, 0);

    table.DefineCarrierLetters(QStringLiteral("1=B"), QString());
    EXPECT_EQ(table.SetCarrierOptions(QStringLiteral("1B"), QStringLiteral("F1X")), 0);
    EXPECT_EQ(table.Carrier(11)->JacquardSymbol, 'X');
    EXPECT_EQ(table.SetCarrierOptions(QStringLiteral("1A"), QStringLiteral("I> F1Y")), 0);
    EXPECT_EQ(table.Carrier(1)->IDirections, 1);
    EXPECT_EQ(table.Carrier(1)->JacquardSymbol, 'Y');

    // The slot and the letter must fit together: slot 2 is empty in both tables, slot 1 is nowhere
    // 'C', 9 and 0 are no slots, and the last two heads have no digit.
    for (const char* head : {"2A", "2B", "1C", "9A", "0A", "A", ""}) {
        EXPECT_EQ(table.SetCarrierOptions(QString::fromLatin1(head), QStringLiteral("I<")), -1)
            << head;
    }
}

TEST(StollCarrierTable, OptionTokens) {
    struct Case {
        const char* head;
        const char* rest;
        CarrierDef expected;
    };
    // A C after another token asks for the carrier to be brought in and also overwrites its
    // symbol, so the X of F1X is lost. An unknown token such as Q is skipped, and a repeated '<'
    // still gives 2 because directions are combined, not added up.
    const Case cases[] = {
        {.head = "1A",
         .rest = "F1X C",
         .expected = {.Letter = 'A', .JacquardSymbol = 'C', .State = CarrierToBringIn}},
        {.head = "1A",
         .rest = "C C",
         .expected = {.Letter = 'A', .JacquardSymbol = 'C', .State = CarrierToBringIn}},
        {.head = "1A",
         .rest = "Q I<<",
         .expected = {.Letter = 'A', .IOption = 1, .IDirections = 2}},
        {.head = "CR1A", .rest = "I<>", .expected = {.Letter = 'A'}},  // no effect
        {.head = "1A", .rest = "C", .expected = {.Letter = 'A'}},      // no effect
    };
    for (const Case& c : cases) {
        StollCarrierTable table;
        table.DefineCarrierLetters(QStringLiteral("1=A"), QString());
        EXPECT_EQ(table.SetCarrierOptions(QString::fromLatin1(c.head), QString::fromLatin1(c.rest)),
                  0);
        const CarrierDef& def = *table.Carrier(1);
        EXPECT_EQ(def.JacquardSymbol, c.expected.JacquardSymbol) << c.rest;
        EXPECT_EQ(def.State, c.expected.State) << c.rest;
        EXPECT_EQ(def.IOption, c.expected.IOption) << c.rest;
        EXPECT_EQ(def.IDirections, c.expected.IDirections) << c.rest;
    }
}

TEST(StollYarnGroups, GroupsReadFromTheRight) {
    std::deque<tagUseYarnInfo> groups;
    // Groups keep their order from left to right, but the carriers inside one are read from the
    // right: AK=B! gives the letters BA with the options !K, position by position. A carrier
    // without an option gets N, a 0 names no carrier, and later calls append to the queue.
    ParseYarnGroups(QStringLiteral(" Y:AK=B!/C; "), groups);
    ParseYarnGroups(QStringLiteral("Y:0;"), groups);
    ParseYarnGroups(QStringLiteral("Y:A=0=D/0/=E"), groups);
    EXPECT_EQ(groups, (std::deque<tagUseYarnInfo>{
                          {.Letters = u"BA"_qs, .Options = u"!K"_qs},
                          {.Letters = u"C"_qs, .Options = u"N"_qs},
                          {.Letters = u"DA"_qs, .Options = u"NN"_qs},
                          {.Letters = u"E"_qs, .Options = u"N"_qs},
                      }));
}
