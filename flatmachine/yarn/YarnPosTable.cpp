/*
 * Reads the carriers of the YarnPos table and writes their starting positions back as texts.
 * Positions and rows are paired by index, so StoreYarnPositions needs the rows in the order that
 * ReadYarnPosRows gave them; the ID of each row then picks the record to update.
 */
#include "flatmachine/yarn/YarnPosTable.h"

#include "flatmachine/yarn/MachineYarns.h"

#include <algorithm>
#include <array>
#include <utility>

namespace velmar {
namespace {

// Searched both ways: by text, ignoring case, and by value.
constexpr std::array<std::pair<const char16_t*, YarnPosition>, 3> kPositionTexts{
    {{u"YARN_POS_LEFT", YarnLeft},
     {u"YARN_POS_RIGHT", YarnRight},
     {u"YARN_POS_NOUSE", YarnNotUsed}}};

}  // namespace

std::optional<std::uint8_t> YarnPositionOf(const QString& text) {
    for (const auto& [name, position] : kPositionTexts) {
        if (text.compare(QStringView(name), Qt::CaseInsensitive) == 0) {
            return position;
        }
    }
    return std::nullopt;
}

QString YarnPositionText(std::uint8_t position) {
    for (const auto& [name, known] : kPositionTexts) {
        if (known == position) {
            return QString::fromUtf16(name);
        }
    }
    return QStringLiteral("YARN_POS_NOUSE");
}

std::vector<YarnPosRow> ReadYarnPosRows(platform::db::Connection& database) {
    std::vector<YarnPosRow> rows;
    platform::db::Recordset records = platform::db::Recordset::open(
        database, u"SELECT ID, YarnName, YarnSide FROM YarnPos ORDER BY ID"_qs, {});
    if (!records.isEOF()) {
        records.moveFirst();
    }
    for (; !records.isEOF(); records.moveNext()) {
        // A null side counts as not shifted and is tested before the conversion to a number.
        const platform::db::Value& side = records.field(u"YarnSide"_qs);
        rows.push_back({.id = records.field(u"ID"_qs).toInt(),
                        .name = records.field(u"YarnName"_qs).toString(),
                        .shifted = !side.isNull() && side.toInt() != 0});
    }
    return rows;
}

void StoreYarnPositions(platform::db::Connection& database, const std::vector<YarnPosRow>& rows,
                        std::span<const std::uint8_t> positions) {
    platform::db::Transaction storing(database);
    // 130 carriers with 128 positions give 128 updates; the last two records are left alone.
    const std::size_t stored = std::min(rows.size(), positions.size());
    for (std::size_t row = 0; row < stored; ++row) {
        database.execute(u"UPDATE YarnPos SET YarnOrgPos = ? WHERE ID = ?"_qs,
                         {YarnPositionText(positions[row]), rows[row].id});
    }
    // Comes last, so an exception from any update leaves the function before the commit.
    storing.commit();
}

}  // namespace velmar
