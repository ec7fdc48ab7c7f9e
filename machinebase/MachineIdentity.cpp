/*
 * Finds a factory's ID by name and lists the machines that belong to it. InitFactoryId must
 * succeed first, because GetMachineNames filters by the ID it stores. Both run their query through
 * one helper, which reports database failures to the user.
 */
#include "machinebase/MachineDatabase.h"
#include "machinebase/StitchbedType.h"
#include "platform/database/Database.h"

namespace stitchbed {
namespace {

using platform::db::Connection;
using platform::db::Parameters;
using platform::db::Recordset;

// One query of the machine database, its rows handed to `read` from the first.
template <typename Read>
bool readMachineDatabase(Connection* connection, const QString& sql, const Parameters& parameters,
                         Read read) {
    return guardMachineDatabase(connection, [&](Connection& database) {
        Recordset rows = Recordset::open(database, sql, parameters);
        // An empty result has no first row to move to, so `read` must test isEOF itself.
        if (!rows.isEOF()) {
            rows.moveFirst();
        }
        return read(rows);
    });
}

}  // namespace

bool CStitchbedType::InitFactoryId(const QString& name) {
    return readMachineDatabase(m_pConnection,
                               u"SELECT * FROM Factory WHERE Name = ? OR NameEng = ?"_qs,
                               {name, name}, [this](const Recordset& rows) {
                                   // An unknown name leaves the earlier ID in place.
                                   if (rows.isEOF()) {
                                       return false;
                                   }
                                   m_nFactoryId = rows.field(u"ID"_qs).toInt();
                                   return true;
                               });
}

void CStitchbedType::GetMachineNames(QStringList& names) {
    // The outcome is dropped: after a failure `names` simply holds what was appended until then.
    readMachineDatabase(m_pConnection, u"SELECT * FROM machine WHERE FactoryId = ?"_qs,
                        {m_nFactoryId}, [&names](Recordset& rows) {
                            for (; !rows.isEOF(); rows.moveNext()) {
                                const platform::db::Value& name = rows.field(u"Name"_qs);
                                // Rows without a name are skipped, so the list can be shorter than
                                // the result.
                                if (!name.isNull()) {
                                    names.append(name.toString());
                                }
                            }
                            return true;
                        });
}

}  // namespace stitchbed
