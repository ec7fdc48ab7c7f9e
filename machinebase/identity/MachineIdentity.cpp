#include "machinebase/StitchbedType.h"
#include "platform/database/Database.h"
#include "settings/boxes/Message.h"

namespace stitchbed {
namespace {

using platform::db::Connection;
using platform::db::DatabaseError;
using platform::db::Parameters;
using platform::db::Recordset;

// Runs one query of the machine database and hands its rows to `read`. A
// missing connection or a database error is shown to the user and answers
// false; the record set is closed on every path.
template <typename Read>
bool readMachineDatabase(Connection* connection, const QString& sql, const Parameters& parameters,
                         Read read) {
    if (connection == nullptr) {
        Message(u"The machine database is not open."_qs, {}, MB_OK);
        return false;
    }
    try {
        Recordset rows = Recordset::open(*connection, sql, parameters);
        if (!rows.isEOF()) {
            rows.moveFirst();
        }
        return read(rows);
    } catch (const DatabaseError& failure) {
        // The engine's own words; the dictionary has no row for them.
        Message(failure.message(), {}, MB_OK);
        return false;
    }
}

}  // namespace

bool CStitchbedType::InitFactoryId(const QString& name) {
    return readMachineDatabase(m_pConnection,
                               u"SELECT * FROM Factory WHERE Name = ? OR NameEng = ?"_qs,
                               {name, name}, [this](const Recordset& rows) {
                                   if (rows.isEOF()) {
                                       return false;
                                   }
                                   m_nFactoryId = rows.field(u"ID"_qs).toInt();
                                   return true;
                               });
}

void CStitchbedType::GetMachineNames(QStringList& names) {
    readMachineDatabase(m_pConnection, u"SELECT * FROM machine WHERE FactoryId = ?"_qs,
                        {m_nFactoryId}, [&names](Recordset& rows) {
                            for (; !rows.isEOF(); rows.moveNext()) {
                                const platform::db::Value& name = rows.field(u"Name"_qs);
                                if (!name.isNull()) {
                                    names.append(name.toString());
                                }
                            }
                            return true;
                        });
}

}  // namespace stitchbed
