// The shipped machine database against the compiler's numbering: an item for
// every colour code that does something, bars of known colours, function
// lines on the columns the compiler reads, and a Chinese text for every name
// the plug-in shows.
#include "compiler/assist/CompileAssist.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/funclines/FuncLineMenu.h"
#include "flatmachine/funclines/FuncLineTables.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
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
using platform::db::Recordset;
using velmar::FuncLineTables;
using velmar::FuncLineTypeRow;
using velmar::FuncLineValueRow;
using velmar::ValueTypeRow;

constexpr int kDefaultMachine = 0;
// Menu types of the function lines: plain, jacquard and gloves machines.
constexpr int kPlainMenu = 0;
constexpr int kJacquardMenu = 1;
constexpr int kGlovesMenu = 2;
constexpr int kMenuTypes[] = {kPlainMenu, kJacquardMenu, kGlovesMenu};

struct ColourItem {
    int fore;
    QString name;
    std::uint32_t value;
};

bool SameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

class VelmarDatabase : public ::testing::Test {
protected:
    VelmarDatabase() {
        m_db.open(vektest::programFolder() + u"Velmar.db"_qs, Connection::Mode::ReadOnly);
    }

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

    // The values of one column over every row of a query.
    QStringList Texts(const QString& sql) {
        QStringList texts;
        for (Recordset rows = Recordset::open(m_db, sql); !rows.isEOF(); rows.moveNext()) {
            texts.push_back(rows.field(0).toString());
        }
        return texts;
    }

    Connection m_db;
};

TEST_F(VelmarDatabase, EveryMachineIsDrivenByThisPlugin) {
    const QStringList plugins = Texts(u"SELECT dllname FROM machine ORDER BY ID"_qs);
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
    for (int colour = 0; colour <= 0xFF; ++colour) {
        const auto code = static_cast<std::uint8_t>(colour);
        const compile::tagColorAction& action = actions[code];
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
        if (action.frontCode != 0 && action.backCode == 0) {
            EXPECT_EQ(mine.fore, 1) << colour << " acts on the front bed";
        } else if (action.backCode != 0 && action.frontCode == 0) {
            EXPECT_EQ(mine.fore, 0) << colour << " acts on the back bed";
        }
        const std::uint8_t counterpart = CCompileAssist::GetF2BColor(code);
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
    for (auto next = items.begin(), item = next++; next != items.end(); item = next++) {
        const auto [r1, g1, b1] = channels(item->second.value);
        const auto [r2, g2, b2] = channels(next->second.value);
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
        EXPECT_FALSE(bars[viewType].empty()) << viewType.toStdString();
        EXPECT_LE(bars[viewType].size(), 256U) << viewType.toStdString();
    }
    // The intarsia bar: carriers 1 to 32 in order.
    const std::vector<int>& carriers = bars[u"VIEW_TYPE_INTARSIA"_qs];
    ASSERT_EQ(carriers.size(), 32U);
    for (std::size_t k = 0; k < carriers.size(); ++k) {
        EXPECT_EQ(int{CCompileAssist::Color2YarnNo(static_cast<std::uint8_t>(carriers[k]))},
                  static_cast<int>(k) + 1);
    }
    EXPECT_EQ(
        Texts(u"SELECT DISTINCT ViewType || BarName FROM ViewColorBarItem WHERE MachineId = 0"_qs)
            .size(),
        viewTypes.size())
        << "a bar has one name";
}

// The layout is the machine type's own, read from the user's copy of the
// shipped database as the plug-in reads it.
class VelmarFunctionLineLayout : public velmartest::MachineDatabaseCopy {};

// The canvas gives each type of function lines a marker in the column in
// front of its first line (and an empty column before that after a line that
// asks for one). The compiler reads every line at its fixed column, so a
// function's marker must fall on the column after the previous function's
// last line.
TEST_F(VelmarFunctionLineLayout, FunctionLinesLieOnTheColumnsTheCompilerReads) {
    const std::span<const compile::tagUwdTypeOrder> micros = CCompileAssist::GetUwdTypeOrder();
    for (const auto& [model, menuType] :
         {std::pair{u"MV-52 3S", kPlainMenu}, std::pair{u"MV-72 3SJ", kJacquardMenu}}) {
        SCOPED_TRACE(menuType);
        velmar::CVelmarType machine(u"Morvalt"_qs, QString::fromUtf16(model));
        ASSERT_EQ(machine.GetMenuTypeId(), menuType);
        stitchbed::CanvasInfoTag canvas;
        machine.InitFuncLine(&canvas, 1, 0);
        ASSERT_GT(canvas.nFuncCount, 0);
        EXPECT_EQ(canvas.rcData.width(), compile::FuncLineColumns);

        std::vector<int> holders(compile::FuncLineColumns, 0);
        for (const stitchbed::FuncLineItem& item : canvas.funcItemsInUse()) {
            const std::string name = item.strFuncName.toStdString();
            const auto column = static_cast<std::uint32_t>(item.rcColumn.left);
            ASSERT_LT(column, holders.size()) << name;
            EXPECT_EQ(column, CCompileAssist::GetFuncOffset(item.byTypeId, item.byTypeIndex))
                << name;
            ++holders[column];
            if (item.byTypeIndex == 1 && column > 0) {
                ++holders[column - 1];  // the type's marker
            }
            const compile::tagUwdTypeOrder line{item.byTypeId, item.byTypeIndex};
            EXPECT_EQ(item.bFuncMicro, std::ranges::find(micros, line) != micros.end()) << name;
        }
        EXPECT_EQ(std::ranges::count(holders, 1), std::ssize(holders))
            << "every column holds one line or one marker";
    }

    // A gloves machine's lines stand where the plain machine's do.
    const std::vector<FuncLineTypeRow> plain = FuncLineTables::ReadLayout(m_db, kPlainMenu);
    const std::vector<FuncLineTypeRow> gloves = FuncLineTables::ReadLayout(m_db, kGlovesMenu);
    ASSERT_EQ(gloves.size(), plain.size());
    for (std::size_t k = 0; k < plain.size(); ++k) {
        EXPECT_TRUE(gloves[k].typeId == plain[k].typeId &&
                    SameText(gloves[k].typeName, plain[k].typeName) &&
                    gloves[k].micro == plain[k].micro &&
                    gloves[k].addEmptyColumn == plain[k].addEmptyColumn)
            << gloves[k].funcName.toStdString();
    }
}

// A menu entry's command id carries a named value in five bits, and the
// canvas holds a byte; a value list must exist to be opened.
void ExpectTheMenuCanCarry(const FuncLineValueRow& value, const std::vector<ValueTypeRow>& lists) {
    const std::string name = value.funcName.toStdString();
    if (!value.isOption) {
        EXPECT_TRUE(1 <= value.minValue && value.minValue <= value.maxValue &&
                    value.maxValue <= 0xFF)
            << name << " takes " << value.minValue << " to " << value.maxValue;
        return;
    }
    if (value.subNumber == 0) {
        EXPECT_LE(value.optionValue, velmar::kMaxFuncLineValue) << name;
        return;
    }
    int listed = 0;
    for (const ValueTypeRow& entry : lists) {
        if (entry.typeId != value.subNumber) {
            continue;
        }
        ++listed;
        if (entry.isOption) {
            EXPECT_LE(entry.optionValue, velmar::kMaxFuncLineValue) << value.subNumber;
        } else {
            EXPECT_LE(entry.minValue, entry.maxValue) << value.subNumber;
        }
    }
    EXPECT_GT(listed, 0) << name << " opens no value list " << value.subNumber;
}

// The menu of a type counts a group for each change of function name among
// its values, so each function line needs values, in layout order.
TEST_F(VelmarDatabase, EveryFunctionLineHasValuesTheMenuCanCarry) {
    FuncLineTables tables;
    const std::vector<ValueTypeRow>& lists = tables.ValueTypes(&m_db);
    for (const int menuType : kMenuTypes) {
        SCOPED_TRACE(menuType);
        std::map<QString, std::vector<FuncLineTypeRow>> linesOfType;
        for (const FuncLineTypeRow& line : FuncLineTables::ReadLayout(m_db, menuType)) {
            linesOfType[line.typeName.toLower()].push_back(line);
        }
        for (const auto& [typeName, lines] : linesOfType) {
            SCOPED_TRACE(typeName.toStdString());
            std::vector<int> entries;
            for (const FuncLineValueRow& value :
                 FuncLineTables::ReadValues(m_db, menuType, typeName)) {
                if (entries.empty() ||
                    !SameText(lines[entries.size() - 1].funcName, value.funcName)) {
                    entries.push_back(0);
                }
                ASSERT_LE(entries.size(), lines.size()) << value.funcName.toStdString();
                const FuncLineTypeRow& line = lines[entries.size() - 1];
                EXPECT_TRUE(SameText(line.funcName, value.funcName) && line.typeId == value.typeId)
                    << value.funcName.toStdString() << " where " << line.funcName.toStdString()
                    << " is laid out";
                ++entries.back();
                ExpectTheMenuCanCarry(value, lists);
            }
            EXPECT_EQ(entries.size(), lines.size()) << "function lines without values";
            EXPECT_LE(entries.size(), std::size_t{velmar::kMaxFuncLineGroup + 1});
            EXPECT_TRUE(std::ranges::all_of(entries, [](int count) {
                return count <= velmar::kMaxFuncLineEntry;
            })) << "a function line has more entries than its menu can number";
        }
    }
}

TEST_F(VelmarDatabase, EveryNameShownHasItsChineseText) {
    Connection dictionary;
    dictionary.open(vektest::programFolder() + u"language.db"_qs, Connection::Mode::ReadOnly);
    const auto chinese = [&dictionary](const QString& base) {
        const Recordset rows = Recordset::open(
            dictionary,
            u"SELECT Chinese FROM LanguageMap WHERE Type = 0 AND Base = ? AND Chinese <> ''"_qs,
            {base});
        return rows.isEOF() ? QString() : rows.field(0).toString();
    };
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
        EXPECT_TRUE(colourNames.insert(chinese(item.name)).second) << item.name.toStdString();
    }
    for (const int menuType : kMenuTypes) {
        std::set<QString> funcNames;
        for (const FuncLineTypeRow& line : FuncLineTables::ReadLayout(m_db, menuType)) {
            EXPECT_TRUE(funcNames.insert(chinese(line.funcName)).second)
                << line.funcName.toStdString();
        }
    }
}

}  // namespace
