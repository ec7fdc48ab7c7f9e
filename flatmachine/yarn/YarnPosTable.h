#pragma once

#include "platform/database/Database.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The machine database's yarn carriers and where each starts.
namespace velmar {

// The position of a carrier-position text (no case); nothing for an unknown
// text.
std::optional<std::uint8_t> YarnPositionOf(const QString& text);
// The text of a position; an unknown one is "not used".
QString YarnPositionText(std::uint8_t position);

struct YarnPosRow {
    int id = 0;
    QString name;
    // The carrier sits on the other side: its name is shown shifted.
    bool shifted = false;
};

// The carriers in the order that their positions are kept in; throws
// DatabaseError.
std::vector<YarnPosRow> ReadYarnPosRows(platform::db::Connection& database);

// Stores the positions of the carriers that have one (the first
// positions.size() rows), together or not at all; throws DatabaseError.
void StoreYarnPositions(platform::db::Connection& database, const std::vector<YarnPosRow>& rows,
                        std::span<const std::uint8_t> positions);

}  // namespace velmar
