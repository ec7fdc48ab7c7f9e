#pragma once

#include "platform/database/Database.h"

#include <QString>

#include <optional>
#include <vector>

// The function-line tables of the machine database as one machine type sees
// them: machine 0's rows of its menu type, completed by the rows of menu
// type 0 for the groups its own menu type lacks.
namespace velmar {

// One function line of the layout.
struct FuncLineTypeRow {
    int typeId = 0;
    QString typeName;
    QString funcName;
    bool micro = false;
    bool addEmptyColumn = false;
};

// One value a function line can take, or one range of values.
struct FuncLineValueRow {
    int typeId = 0;
    QString typeName;
    QString funcName;
    int optionValue = 0;
    bool isOption = false;
    QString optionName;
    int subNumber = 0;
    int minValue = 0;
    int maxValue = 0;
    int subOrder = 0;
};

// One value of a shared value type.
struct ValueTypeRow {
    int typeId = 0;
    int optionValue = 0;
    bool isOption = false;
    QString optionName;
    int minValue = 0;
    int maxValue = 0;
};

class FuncLineTables {
public:
    // The layout's rows, ordered by type and ID. Throws DatabaseError.
    static std::vector<FuncLineTypeRow> ReadLayout(platform::db::Connection& database,
                                                   int menuType);
    // The value rows of one type name, ordered by ID and value. Throws.
    static std::vector<FuncLineValueRow> ReadValues(platform::db::Connection& database,
                                                    int menuType, const QString& typeName);

    // Every value row and value-type row, read once on first use: the
    // pattern view asks for value names on every move of the mouse. A
    // database error leaves the tables empty; it is not shown.
    const std::vector<FuncLineValueRow>& AllValues(platform::db::Connection* database,
                                                   int menuType);
    const std::vector<ValueTypeRow>& ValueTypes(platform::db::Connection* database);

private:
    std::optional<std::vector<FuncLineValueRow>> m_values;
    std::optional<std::vector<ValueTypeRow>> m_valueTypes;
};

}  // namespace velmar
