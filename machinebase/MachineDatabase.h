#pragma once

#include "platform/database/Database.h"
#include "settings/boxes/Message.h"

namespace stitchbed {

// Shows a database failure in the engine's own words; the dictionary has no
// row for them.
inline void showDatabaseFailure(const platform::db::DatabaseError& failure) {
    prefsmith::Message(failure.message(), {}, prefsmith::MB_OK);
}

// Runs the work of one operation on the machine database. A missing
// connection or a database error is shown to the user and answers false.
template <typename Work>
bool guardMachineDatabase(platform::db::Connection* connection, Work work) {
    if (connection == nullptr) {
        prefsmith::Message(u"The machine database is not open."_qs, {}, prefsmith::MB_OK);
        return false;
    }
    try {
        return work(*connection);
    } catch (const platform::db::DatabaseError& failure) {
        showDatabaseFailure(failure);
        return false;
    }
}

}  // namespace stitchbed
