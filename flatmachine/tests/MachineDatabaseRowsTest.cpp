// The shipped machine database against the compiler's numbering: an item for
// every colour code that does something, bars of known colours, function
// lines on the columns the compiler reads, and a Chinese text for every name
// the plug-in shows.
#include "compiler/assist/CompileAssist.h"
#include "platform/database/Database.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <span>
#include <vector>

namespace {

using compile::CCompileAssist;
using platform::db::Connection;
using platform::db::Parameters;
using platform::db::Recordset;

// The MachineId bound by the colour and function line queries; the bar queries write the same 0 in
// their text.
constexpr int kDefaultMachine = 0;
// Menu types of the function lines: plain, jacquard and gloves machines.
constexpr int kMenuTypes[] = {0, 1, 2};

// fore is 1 for an item of the front bed and 0 for one of the back bed. value holds the display
// colour with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
struct ColourItem {
    int fore;
    QString name;
    std::uint32_t value;
};

// typeId together with the line's place in its group, counted from 1, gives the compiler's column.
// id ties the line to its rows in the value table. addEmptyColumn asks for a free column after the
// line.
struct FuncLine {
    int typeId;
    int id;
    QString typeName;
    QString funcName;
    bool micro;
    bool addEmptyColumn;
};

// The rows of `table` that a machine of `menuType` reads: its menu type's
// rows, and menu type 0's of every group that its menu type has none of.
Recordset MenuRows(Connection& db, const QString& table, int menuType, const QString& condition,
                   const Parameters& conditionValues, const QString& order) {
    // condition is pasted in three times: into the menu type's own rows, into the fallback rows
    // and into the subquery that lists the groups already covered. It must therefore be empty or
    // start with " AND ". For menu type 0 the subquery names the groups the first half returned,
    // so the second half adds no duplicates.
    const QString select = u"SELECT * FROM "_qs + table;
    const QString ofMenu = u" WHERE MachineId = ? AND MenuTypeId = ?"_qs + condition;
    const QString sql = select + ofMenu + u" UNION ALL "_qs + select +
                        u" WHERE MachineId = ? AND MenuTypeId = 0"_qs + condition +
                        u" AND MenuTypeGroup NOT IN (SELECT MenuTypeGroup FROM "_qs + table +
                        ofMenu + u") ORDER BY "_qs + order;
    // The values follow the question marks in the text. For menu type 1 with one condition value c
    // the list is 0, 1, c, 0, c, 0, 1, c; a change to the SQL must be matched here.
    Parameters parameters;
    for (const Parameters& part :
         {Parameters{kDefaultMachine, menuType}, conditionValues, Parameters{kDefaultMachine},
          conditionValues, Parameters{kDefaultMachine, menuType}, conditionValues}) {
        parameters.insert(parameters.end(), part.begin(), part.end());
    }
    return Recordset::open(db, sql, parameters);
}

// The tests read the shipped file itself, not a copy, so it is opened read-only and no test can
// change what the next one sees.
class VelmarDatabase : public ::testing::Test {
protected:
    VelmarDatabase() {
        m_db.open(vektest::programFolder() + u"Velmar.db"_qs, Connection::Mode::ReadOnly);
    }

    // Keyed by colour code, so walking the map goes up in code order. If two rows had the same
    // ColorID, the later one would replace the earlier.
    std::map<int, ColourItem> ColourItems() {
        std::map<int, ColourItem> items;
        for (Recordset rows = Recordset::open(
                 m_db, u"SELECT * FROM ColorItemAndDef WHERE MachineId = ? ORDER BY ColorID"_qs,
                 {kDefaultMachine});
             !rows.isEOF(); rows.moveNext()) {
            items[rows.field(u"ColorID"_qs).toInt()] = {
                rows.field(u"ColorFore"_qs).toInt(), rows.field(u"ColorName"_qs).toString(),
                static_cast<std::uint32_t>(rows.field(u"ColorValue"_qs).toInt64())};
        }
        return items;
    }

    // The function lines in layout order.
    std::vector<FuncLine> FuncLines(int menuType) {
        std::vector<FuncLine> lines;
        // Ordering by TypeId and then ID keeps the lines of a function together, which the column
        // count and the menu groups below rely on.
        for (Recordset rows =
                 MenuRows(m_db, u"FuncLineAndType"_qs, menuType, {}, {}, u"TypeId, ID"_qs);
             !rows.isEOF(); rows.moveNext()) {
            lines.push_back({rows.field(u"TypeId"_qs).toInt(), rows.field(u"ID"_qs).toInt(),
                             rows.field(u"TypeName"_qs).toString(),
                             rows.field(u"FuncName"_qs).toString(),
                             rows.field(u"FuncMicro"_qs).toInt() != 0,
                             rows.field(u"AddEmptyCol"_qs).toInt() != 0});
        }
        return lines;
    }

    // The values of one column over every row of a query.
    QStringList Texts(const QString& sql) {
        QStringList texts;
        for (Recordset rows = Recordset::open(m_db, sql); !rows.isEOF(); rows.moveNext()) {
            // Only the first column of each row is read, so a query must select the wanted text
            // first.
            texts.push_back(rows.field(0).toString());
        }
        return texts;
    }

    Connection m_db;
};

// Type and function names are compared without regard to case, so a different spelling of the same
// name does not start a new group.
bool SameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

TEST_F(VelmarDatabase, EveryMachineIsDrivenByThisPlugin) {
    const QStringList plugins = Texts(u"SELECT dllname FROM machine ORDER BY ID"_qs);
    // Without this check an empty table would pass, since the loop would have nothing to test.
    ASSERT_FALSE(plugins.empty());
    for (const QString& plugin : plugins) {
        EXPECT_EQ(plugin.toStdString(), "Velmar");
    }
}

// A colour that acts on one bed belongs to it; of a front and back pair of
// colours one is the front's and the other the back's.
TEST_F(VelmarDatabase, EveryColourThatDoesSomethingHasANamedItemOfItsBed) {
    compile::ColorActionTable actions;
    CCompileAssist::InitColorAction(actions, false);
    const std::map<int, ColourItem> items = ColourItems();
    // The counter is an int because a byte would wrap from 255 to 0 and the loop would never end.
    for (int colour = 0; colour <= 0xFF; ++colour) {
        const auto code = static_cast<std::uint8_t>(colour);
        const compile::tagColorAction& action = actions[code];
        // Colour 0 always needs an item. Any other code needs one if its action differs from an
        // empty one, or if it is a user micro or fixed package colour. An item for a code that
        // needs none is allowed, but still has to pass the checks below.
        const bool needed = colour == 0 || action != compile::tagColorAction{} ||
                            CCompileAssist::IsUserMicroColor(code) ||
                            CCompileAssist::IsFixedPackageColor(code);
        const auto item = items.find(colour);
        if (item == items.end()) {
            EXPECT_FALSE(needed) << "no item for colour " << colour;
            continue;
        }
        EXPECT_FALSE(item->second.name.isEmpty()) << colour;
        const ColourItem& mine = item->second;
        // A code that acts on both beds or on neither is not tied to a bed here.
        if (action.frontCode != 0 && action.backCode == 0) {
            EXPECT_EQ(mine.fore, 1) << colour << " acts on the front bed";
        } else if (action.backCode != 0 && action.frontCode == 0) {
            EXPECT_EQ(mine.fore, 0) << colour << " acts on the back bed";
        }
        const std::uint8_t counterpart = CCompileAssist::GetF2BColor(code);
        // A code that is its own counterpart has no pair to compare. If the counterpart has no
        // item, whether it needs one is decided when the loop reaches that code.
        if (counterpart != code && items.contains(counterpart)) {
            EXPECT_NE(mine.fore, items.at(counterpart).fore)
                << colour << " and " << int{counterpart} << " are front and back";
        }
    }
}

// Codes next to each other stand next to each other in every colour list;
// their display colours must not be mistaken for each other.
TEST_F(VelmarDatabase, NeighbouringColoursLookApart) {
    constexpr double kLeastDistance = 40;
    const auto channels = [](std::uint32_t rgb) {
        return std::array<double, 3>{double(rgb >> 16 & 0xFF), double(rgb >> 8 & 0xFF),
                                     double(rgb & 0xFF)};
    };
    const std::map<int, ColourItem> items = ColourItems();
    // item trails next by one entry, so each pair of adjacent items is compared once. Neighbours
    // are entries next to each other in the map, even if unused codes lie between them.
    for (auto next = items.begin(), item = next++; next != items.end(); item = next++) {
        const auto [r1, g1, b1] = channels(item->second.value);
        const auto [r2, g2, b2] = channels(next->second.value);
        // The distance is measured in RGB space. For example, 0xFF0000 and 0xFF2018 differ by 0,
        // 32 and 24, which gives exactly 40 and just passes.
        EXPECT_GE(std::hypot(r1 - r2, g1 - g2, b1 - b2), kLeastDistance)
            << "colours " << item->first << " and " << next->first;
    }
}

TEST_F(VelmarDatabase, EveryBarShowsItemsOfItsOwn) {
    const std::map<int, ColourItem> items = ColourItems();
    const QStringList viewTypes =
        Texts(u"SELECT ViewType FROM ColorBar WHERE MachineId = 0 ORDER BY rowid"_qs);
    EXPECT_EQ(viewTypes.join(u' ').toStdString(),
              "VIEW_TYPE_KNIT VIEW_TYPE_INTARSIA VIEW_TYPE_JACQUARD");
    std::map<QString, std::vector<int>> bars;
    for (Recordset rows = Recordset::open(
             m_db, u"SELECT * FROM ViewColorBarItem WHERE MachineId = 0 ORDER BY rowid"_qs);
         !rows.isEOF(); rows.moveNext()) {
        const QString viewType = rows.field(u"ViewType"_qs).toString();
        const int colour = rows.field(u"ColorID"_qs).toInt();
        EXPECT_TRUE(viewTypes.contains(viewType)) << viewType.toStdString() << " has no bar";
        EXPECT_TRUE(items.contains(colour)) << viewType.toStdString() << " shows " << colour;
        bars[viewType].push_back(colour);
    }
    for (const QString& viewType : viewTypes) {
        // Indexing creates an empty list for a view that had no rows, so a bar without items fails
        // here instead of being skipped.
        EXPECT_FALSE(bars[viewType].empty()) << viewType.toStdString();
        EXPECT_LE(bars[viewType].size(), 256U) << viewType.toStdString();
    }
    // The intarsia bar: carriers 1 to 32 in order.
    const std::vector<int>& carriers = bars[u"VIEW_TYPE_INTARSIA"_qs];
    // The size is asserted first because the loop runs over whatever is there, and a short bar
    // would otherwise pass. Index 0 must be carrier 1 and index 31 carrier 32.
    ASSERT_EQ(carriers.size(), 32U);
    for (std::size_t k = 0; k < carriers.size(); ++k) {
        EXPECT_EQ(int{CCompileAssist::Color2YarnNo(static_cast<std::uint8_t>(carriers[k]))},
                  static_cast<int>(k) + 1);
    }
    // Each view contributes one distinct text as long as its rows agree on the bar name. A second
    // name in one of the three views would make four texts.
    EXPECT_EQ(
        Texts(u"SELECT DISTINCT ViewType || BarName FROM ViewColorBarItem WHERE MachineId = 0"_qs)
            .size(),
        viewTypes.size())
        << "a bar has one name";
}

// The canvas gives each function's group its marker in the column in front of
// its first item (and an empty column before the marker after an item that
// asks for one). The compiler reads every item at its fixed column, so the
// marker of a function must fall on the column after the previous function's
// last item.
TEST_F(VelmarDatabase, FunctionLinesLieOnTheColumnsTheCompilerReads) {
    const std::span<const compile::tagUwdTypeOrder> micros = CCompileAssist::GetUwdTypeOrder();
    for (const int menuType : kMenuTypes) {
        SCOPED_TRACE(menuType);
        const std::vector<FuncLine> lines = FuncLines(menuType);
        ASSERT_FALSE(lines.empty());
        ASSERT_LE(lines.size(), 100U) << "the canvas holds at most 100 function lines";

        std::vector<int> holders(compile::FuncLineColumns, 0);
        // A failed assertion returns from this lambda only, so a column out of range is reported
        // and not counted, and the loop goes on.
        const auto hold = [&holders](std::uint32_t column) {
            ASSERT_LT(column, holders.size());
            ++holders[column];
        };
        // gap counts the columns used so far by markers and empty columns, so line k lies at
        // column k + gap. item is the place within the group and starts again at 1 with each new
        // type name.
        std::uint32_t gap = 0;
        std::uint32_t item = 0;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const FuncLine& line = lines[k];
            if (k == 0 || !SameText(line.typeName, lines[k - 1].typeName)) {
                gap += k > 0 && lines[k - 1].addEmptyColumn ? 2U : 1U;
                item = 0;
                hold(static_cast<std::uint32_t>(k) + gap - 1);
            }
            ++item;
            const std::uint32_t column = static_cast<std::uint32_t>(k) + gap;
            const auto function = static_cast<std::uint32_t>(line.typeId);
            EXPECT_EQ(column, CCompileAssist::GetFuncOffset(function, item))
                << line.funcName.toStdString();
            hold(column);
            // A line is a micro line exactly when the compiler's table lists its function and item
            // pair, so both a missing and a surplus flag fail.
            const bool micro =
                std::ranges::find(micros, compile::tagUwdTypeOrder{function, item}) != micros.end();
            EXPECT_EQ(line.micro, micro) << line.funcName.toStdString();
        }
        // The loop adds an empty column only when a following group begins, so the one after the
        // very last line is added here.
        gap += lines.back().addEmptyColumn ? 1U : 0U;
        EXPECT_EQ(lines.size() + gap, compile::FuncLineColumns);
        // A column held twice and a column held by nothing both fail, which the total above could
        // not tell apart from a correct layout.
        EXPECT_EQ(std::ranges::count(holders, 1), std::ssize(holders))
            << "every column holds one item or one marker";
    }
}

// A menu entry's command id carries a named value in five bits, and the
// canvas holds a byte; a value list must exist to be opened.
void ExpectTheMenuCanCarry(Connection& db, const Recordset& value) {
    // Five bits hold 0 to 31; the test accepts values up to 30. Typed ranges are bounded by 0xFF
    // instead.
    constexpr int kLargestMenuValue = 30;
    const std::string funcName = value.field(u"FuncName"_qs).toString().toStdString();
    const int subNumber = value.field(u"SubNumber"_qs).toInt();
    // Three kinds of row: a range from MinValue to MaxValue, a single named value, and a named
    // entry whose SubNumber points to a list in FuncValueType. value is read at its current row
    // and not moved, so the caller can go on iterating.
    if (value.field(u"IsOption"_qs).toInt() == 0) {
        EXPECT_GE(value.field(u"MinValue"_qs).toInt(), 1) << funcName;
        EXPECT_LE(value.field(u"MinValue"_qs).toInt(), value.field(u"MaxValue"_qs).toInt())
            << funcName;
        EXPECT_LE(value.field(u"MaxValue"_qs).toInt(), 0xFF) << funcName;
    } else if (subNumber == 0) {
        EXPECT_LE(value.field(u"OptionValue"_qs).toInt(), kLargestMenuValue) << funcName;
    } else {
        Recordset list =
            Recordset::open(db, u"SELECT * FROM FuncValueType WHERE TypeId = ?"_qs, {subNumber});
        EXPECT_FALSE(list.isEOF()) << funcName << " opens no value list " << subNumber;
        for (; !list.isEOF(); list.moveNext()) {
            if (list.field(u"IsOption"_qs).toInt() != 0) {
                EXPECT_LE(list.field(u"OptionValue"_qs).toInt(), kLargestMenuValue) << subNumber;
            } else {
                EXPECT_LE(list.field(u"MinValue"_qs).toInt(), list.field(u"MaxValue"_qs).toInt())
                    << subNumber;
            }
        }
    }
}

// The menu of a type counts a group for each change of function name among
// its values, so each function line needs values, in layout order.
TEST_F(VelmarDatabase, EveryFunctionLineHasValuesTheMenuCanCarry) {
    constexpr std::size_t kMenuGroups = 16;
    constexpr int kMenuEntries = 15;
    for (const int menuType : kMenuTypes) {
        SCOPED_TRACE(menuType);
        // The names are lower-cased so that spellings differing in case share one entry. The same
        // lower-case key is bound to TypeName in the query below.
        std::map<QString, QStringList> linesOfType;
        std::map<int, FuncLine> lineOfId;
        for (const FuncLine& line : FuncLines(menuType)) {
            linesOfType[line.typeName.toLower()].push_back(line.funcName);
            lineOfId[line.id] = line;
        }
        for (const auto& [typeName, funcNames] : linesOfType) {
            SCOPED_TRACE(typeName.toStdString());
            QStringList groups;
            std::vector<int> entries;
            for (Recordset rows =
                     MenuRows(m_db, u"FuncLineAndValueType"_qs, menuType, u" AND TypeName = ?"_qs,
                              {typeName}, u"ID, OptionValue"_qs);
                 !rows.isEOF(); rows.moveNext()) {
                const QString funcName = rows.field(u"FuncName"_qs).toString();
                // Only the previous group is compared, so a function whose rows are split counts
                // twice: rows A, B, A make three groups and no longer match the lines A, B.
                if (groups.empty() || !SameText(groups.back(), funcName)) {
                    groups.push_back(funcName);
                    entries.push_back(0);
                }
                ++entries.back();
                const auto line = lineOfId.find(rows.field(u"ID"_qs).toInt());
                // The value row's ID must lead to a line with the same function name and the same
                // TypeId; a matching name alone is not enough.
                EXPECT_TRUE(line != lineOfId.end() && SameText(line->second.funcName, funcName) &&
                            line->second.typeId == rows.field(u"TypeId"_qs).toInt())
                    << funcName.toStdString() << " is not the line of its ID";
                ExpectTheMenuCanCarry(m_db, rows);
            }
            // Joining the names checks number, order and spelling at once, and a failure prints
            // both lists in full. Unlike the grouping, this comparison is case-sensitive.
            EXPECT_EQ(groups.join(u", "_qs).toStdString(), funcNames.join(u", "_qs).toStdString());
            EXPECT_LE(groups.size(), kMenuGroups);
            EXPECT_TRUE(std::ranges::all_of(entries, [](int n) { return n <= kMenuEntries; }))
                << "a function line has more entries than its menu can number";
        }
    }
}

TEST_F(VelmarDatabase, EveryNameShownHasItsChineseText) {
    Connection dictionary;
    dictionary.open(vektest::programFolder() + u"language.db"_qs, Connection::Mode::ReadOnly);
    // Gives an empty string both when the name has no row and when its Chinese text is empty, so
    // one isEmpty() check covers both.
    const auto chinese = [&dictionary](const QString& base) {
        const Recordset rows = Recordset::open(
            dictionary,
            u"SELECT Chinese FROM LanguageMap WHERE Type = 0 AND Base = ? AND Chinese <> ''"_qs,
            {base});
        return rows.isEOF() ? QString() : rows.field(0).toString();
    };
    // UNION removes duplicates across the tables, so a name used in several places is looked up
    // and reported once.
    const QStringList names = Texts(
        u"SELECT ColorName FROM ColorItemAndDef UNION SELECT BarName FROM ViewColorBarItem "
        u"UNION SELECT TypeName FROM FuncLineAndType UNION SELECT FuncName FROM FuncLineAndType "
        u"UNION SELECT OptionName FROM FuncLineAndValueType "
        u"UNION SELECT OptionName FROM FuncValueType"_qs);
    for (const QString& name : names) {
        EXPECT_FALSE(chinese(name).isEmpty()) << name.toStdString();
    }

    // A colour list or a menu tells its entries apart by their translations.
    std::set<QString> colourNames;
    for (const auto& [colour, item] : ColourItems()) {
        // insert() returns false in second when the translation is already taken, so two colours
        // with the same Chinese text fail at the later one.
        EXPECT_TRUE(colourNames.insert(chinese(item.name)).second) << item.name.toStdString();
    }
    for (const int menuType : kMenuTypes) {
        // A new set for each menu type: the types share the fallback rows of menu type 0, so the
        // same name may come up again in the next type.
        std::set<QString> funcNames;
        for (const FuncLine& line : FuncLines(menuType)) {
            EXPECT_TRUE(funcNames.insert(chinese(line.funcName)).second)
                << line.funcName.toStdString();
        }
    }
}

}  // namespace
