/*
 * Reads the function-line tables of the machine database into plain row structs. FallbackRows
 * builds the query that completes a menu type's rows with those of menu type 0, and the readers
 * copy its records out. ReadLayout and ReadValues query on each call and let DatabaseError
 * through, while AllValues and ValueTypes keep the result of their first call in the object and
 * return it from then on.
 */
#include "flatmachine/funclines/FuncLineTables.h"

#include "flatmachine/FlatMachineInfo.h"

namespace velmar {
namespace {

using platform::db::Connection;
using platform::db::DatabaseError;
using platform::db::Parameters;
using platform::db::Recordset;

constexpr int kDefaultMenuType = 0;

// The rows of `table` that `where` selects, of the machine's menu type and,
// for the groups that menu type has none of, of menu type 0. `where` and
// `order` are the code's own text; every value is a parameter.
Recordset FallbackRows(Connection& database, const QString& table, int menuType,
                       const QString& where, const Parameters& values, const QString& order) {
    const QString own =
        u"SELECT * FROM "_qs + table + u" WHERE MachineId = ? AND MenuTypeId = ?"_qs + where;
    // The inner SELECT repeats `where`, so a group counts as lacking when it has no row that
    // passes the same filter: a group with rows only for other type names still falls back. For
    // menu type 0 itself the second half excludes its own groups, so no row comes twice. ORDER BY
    // sorts the joined result.
    const QString sql = own + u" UNION ALL SELECT * FROM "_qs + table +
                        u" WHERE MachineId = ? AND MenuTypeId = ?"_qs + where +
                        u" AND MenuTypeGroup NOT IN (SELECT MenuTypeGroup FROM "_qs + table +
                        u" WHERE MachineId = ? AND MenuTypeId = ?"_qs + where + u") ORDER BY "_qs +
                        order;
    // Parameters bind by position and must follow the order of the question marks. `where` occurs
    // three times, so its values are added three times: with one type name that makes nine
    // parameters.
    Parameters parameters{kDefaultMachineId, menuType};
    parameters.insert(parameters.end(), values.begin(), values.end());
    parameters.insert(parameters.end(), {kDefaultMachineId, kDefaultMenuType});
    parameters.insert(parameters.end(), values.begin(), values.end());
    parameters.insert(parameters.end(), {kDefaultMachineId, menuType});
    parameters.insert(parameters.end(), values.begin(), values.end());
    return Recordset::open(database, sql, parameters);
}

FuncLineValueRow ValueRowOf(const Recordset& rows) {
    FuncLineValueRow row;
    row.typeId = rows.field(u"TypeId"_qs).toInt();
    row.typeName = rows.field(u"TypeName"_qs).toString();
    row.funcName = rows.field(u"FuncName"_qs).toString();
    row.optionValue = rows.field(u"OptionValue"_qs).toInt();
    row.isOption = rows.field(u"IsOption"_qs).toBool();
    row.optionName = rows.field(u"OptionName"_qs).toString();
    row.subNumber = rows.field(u"SubNumber"_qs).toInt();
    row.minValue = rows.field(u"MinValue"_qs).toInt();
    row.maxValue = rows.field(u"MaxValue"_qs).toInt();
    row.subOrder = rows.field(u"SubOrder"_qs).toInt();
    return row;
}

std::vector<FuncLineValueRow> ValueRows(Recordset rows) {
    std::vector<FuncLineValueRow> values;
    for (; !rows.isEOF(); rows.moveNext()) {
        values.push_back(ValueRowOf(rows));
    }
    return values;
}

}  // namespace

std::vector<FuncLineTypeRow> FuncLineTables::ReadLayout(Connection& database, int menuType) {
    std::vector<FuncLineTypeRow> layout;
    for (Recordset rows =
             FallbackRows(database, u"FuncLineAndType"_qs, menuType, {}, {}, u"TypeId, ID"_qs);
         !rows.isEOF(); rows.moveNext()) {
        layout.push_back({rows.field(u"TypeId"_qs).toInt(), rows.field(u"TypeName"_qs).toString(),
                          rows.field(u"FuncName"_qs).toString(),
                          rows.field(u"FuncMicro"_qs).toInt() != 0,
                          rows.field(u"AddEmptyCol"_qs).toInt() != 0});
    }
    return layout;
}

std::vector<FuncLineValueRow> FuncLineTables::ReadValues(Connection& database, int menuType,
                                                         const QString& typeName) {
    return ValueRows(FallbackRows(database, u"FuncLineAndValueType"_qs, menuType,
                                  u" AND TypeName = ?"_qs, {typeName}, u"ID, OptionValue"_qs));
}

// Only the first call's database and menu type count; later calls return the stored rows whatever
// they pass.
const std::vector<FuncLineValueRow>& FuncLineTables::AllValues(Connection* database, int menuType) {
    if (m_values) {
        return *m_values;
    }
    // Set before the database is looked at, so a null database or a failed query also counts as
    // read and is not tried again.
    m_values.emplace();
    if (database == nullptr) {
        return *m_values;
    }
    try {
        *m_values = ValueRows(FallbackRows(*database, u"FuncLineAndValueType"_qs, menuType, {}, {},
                                           u"ID, OptionValue"_qs));
    } catch (const DatabaseError&) {
        m_values->clear();
    }
    return *m_values;
}

const std::vector<ValueTypeRow>& FuncLineTables::ValueTypes(Connection* database) {
    if (m_valueTypes) {
        return *m_valueTypes;
    }
    // As in AllValues, the table counts as read from here on, even if it stays empty.
    m_valueTypes.emplace();
    if (database == nullptr) {
        return *m_valueTypes;
    }
    try {
        for (Recordset rows = Recordset::open(
                 *database, u"SELECT * FROM FuncValueType ORDER BY TypeId, OptionValue"_qs);
             !rows.isEOF(); rows.moveNext()) {
            m_valueTypes->push_back(
                {rows.field(u"TypeId"_qs).toInt(), rows.field(u"OptionValue"_qs).toInt(),
                 rows.field(u"IsOption"_qs).toBool(), rows.field(u"OptionName"_qs).toString(),
                 rows.field(u"MinValue"_qs).toInt(), rows.field(u"MaxValue"_qs).toInt()});
        }
    } catch (const DatabaseError&) {
        // Rows are added one by one, so an error midway would otherwise leave part of the table
        // behind.
        m_valueTypes->clear();
    }
    return *m_valueTypes;
}

}  // namespace velmar
