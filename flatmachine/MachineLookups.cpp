// What the machine database tells of the flat machine: which machine it is,
// its description, its carrier positions and its work parameters.

#include "flatmachine/VelmarType.h"
#include "flatmachine/workparams/MachineWorkParams.h"
#include "flatmachine/workparams/WorkParamValues.h"
#include "flatmachine/yarn/YarnPosTable.h"

#include "machinebase/MachineDatabase.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/pages/PropertyMachineType.h"

#include <array>
#include <optional>
#include <utility>

namespace velmar {
namespace {

using platform::db::Connection;
using platform::db::DatabaseError;
using platform::db::Parameters;
using platform::db::Recordset;

// The sixteen stitch columns of a work-parameter row, in table order.
constexpr std::array<const char16_t*, CVelmarType::kStitchColumns> kStitchColumnNames{
    u"RightDirBack_1", u"LeftDirBack_1", u"RightDirBack_2", u"LeftDirBack_2",
    u"RightDirFore_1", u"LeftDirFore_1", u"RightDirFore_2", u"LeftDirFore_2",
    u"RightDirBack_3", u"LeftDirBack_3", u"RightDirBack_4", u"LeftDirBack_4",
    u"RightDirFore_3", u"LeftDirFore_3", u"RightDirFore_4", u"LeftDirFore_4"};
// Roll, SubRoll, RollSwitch and Speed fill the four byte tables in this order.
constexpr std::array<const char16_t*, 4> kByteColumnNames{u"Roll", u"SubRoll", u"RollSwitch",
                                                          u"Speed"};

bool ChineseInterface() {
    QString language;
    GetMainStringParameters(MainLanguage, language);
    return language.compare(u"Chinese"_qs, Qt::CaseInsensitive) == 0;
}

// The open rows of a query, from the first.
Recordset Rows(Connection& database, const QString& sql, const Parameters& parameters) {
    Recordset rows = Recordset::open(database, sql, parameters);
    if (!rows.isEOF()) {
        rows.moveFirst();
    }
    return rows;
}

// A value of the machine row's settings that replaces the database's when
// it is set.
void OverrideWhenSet(int& field, VelmarSettings key) {
    if (const int value = GetVelmarParameters(key); value > 0) {
        field = value;
    }
}

// The ID of the first machine row that `where` selects; `machineId` when
// there is none or the database fails.
int FirstMachineId(Connection* database, const QString& where, const Parameters& parameters,
                   int machineId) {
    stitchbed::guardMachineDatabase(database, [&](Connection& connection) {
        const Recordset rows =
            Rows(connection, u"SELECT ID FROM machine WHERE "_qs + where, parameters);
        if (!rows.isEOF()) {
            machineId = rows.field(u"ID"_qs).toInt();
        }
        return true;
    });
    return machineId;
}

// The settings give the system kind and the pull board only until a machine
// row is read; a row never writes them back, so that one machine's
// description cannot become another's. For the same reason the sizes the
// user gave a machine replace only that machine's. Errors are not shown:
// what was read so far stays. The ID of the row read, if any.
std::optional<int> ReadFlatMachineInfo(Connection* database, const QString& where,
                                       const Parameters& parameters, tagFlatMachineInfo& info) {
    using Field = tagFlatMachineInfo;
    const bool chinese = ChineseInterface();
    info.Reset();
    info[Field::SystemKind] = GetVelmarParameters(VelmarSystem);
    info[Field::PullBoard] = GetVelmarParameters(VelmarPullBoard);
    info[Field::KnittingSystems] =
        prefsmith::CPropertyMachineType::GetSystemNumber(info[Field::SystemKind]);
    if (database == nullptr) {
        return std::nullopt;
    }
    int machineId = -1;
    try {
        const Recordset row =
            Rows(*database, u"SELECT * FROM machine WHERE "_qs + where, parameters);
        if (row.isEOF()) {
            return std::nullopt;
        }
        machineId = row.field(u"ID"_qs).toInt();
        const int systems = row.field(u"System"_qs).toInt();
        info[Field::SystemKind] = prefsmith::CPropertyMachineType::GetSystem(systems);
        info[Field::PullBoard] = row.field(u"IsBoard"_qs).toInt();
        info[Field::MachineKind] = row.field(u"Type"_qs).toInt();
        info[Field::BedWidth] = row.field(u"Width"_qs).toInt();
        info[Field::NeedlesPerInch] = row.field(u"Needles"_qs).toInt();
        info[Field::SafeNeedles] = row.field(u"SafeNeedles"_qs).toInt();
        info[Field::Jacquard] = row.field(u"IsJacquard"_qs).toInt();
        info[Field::Gloves] = row.field(u"IsGloves"_qs).toInt();
        info[Field::KnittingSystems] = systems;
        info.note = row.field(chinese ? u"Note"_qs : u"NoteEng"_qs).toString();
    } catch (const DatabaseError&) {
        return std::nullopt;
    }
    if (machineId == GetVelmarParameters(VelmarMachineSizesOf)) {
        OverrideWhenSet(info[Field::BedWidth], VelmarMachineWidth);
        OverrideWhenSet(info[Field::NeedlesPerInch], VelmarMachineNeedle);
        if (const int head = GetVelmarParameters(VelmarMachineHead); head > 0) {
            info[Field::SmallHead] = head == 1 ? 0 : 1;
        }
    }
    return machineId;
}

}  // namespace

// The first machine of the factory that this plug-in file drives.
void CVelmarType::InitMachineId() {
    m_nMachineId = FirstMachineId(m_pConnection, u"FactoryId = ? AND dllname = ? ORDER BY ID"_qs,
                                  {m_nFactoryId, m_strModuleName}, m_nMachineId);
    GetFlatMachineInfo(m_nMachineId, m_flatInfo);
}

void CVelmarType::InitMachineId(const QString& machineName) {
    m_nMachineId = FirstMachineId(m_pConnection, u"FactoryId = ? AND Name = ? ORDER BY ID"_qs,
                                  {m_nFactoryId, machineName}, m_nMachineId);
    GetFlatMachineInfo(m_nMachineId, m_flatInfo);
}

QString CVelmarType::GetMachineName() {
    QString name;
    stitchbed::guardMachineDatabase(m_pConnection, [&](Connection& database) {
        const Recordset rows =
            Rows(database, u"SELECT Name FROM machine WHERE ID = ? AND FactoryId = ?"_qs,
                 {m_nMachineId, m_nFactoryId});
        if (!rows.isEOF()) {
            name = rows.field(u"Name"_qs).toString();
        }
        return true;
    });
    return name;
}

bool CVelmarType::GetFlatMachineInfo(int machineId, tagFlatMachineInfo& info) {
    if (machineId < 0) {
        return false;
    }
    return ReadFlatMachineInfo(m_pConnection, u"ID = ?"_qs, {machineId}, info).has_value();
}

std::optional<int> CVelmarType::GetFlatMachineInfo(int factoryId, const QString& machineName,
                                                   tagFlatMachineInfo& info) {
    return ReadFlatMachineInfo(m_pConnection, u"FactoryId = ? AND Name = ?"_qs,
                               {factoryId, machineName}, info);
}

const compile::tagWorkParamData& CVelmarType::WorkParams() const {
    return m_workParams->m_workParam;
}

compile::tagWorkParamData& CVelmarType::WorkParams() {
    return m_workParams->m_workParam;
}

// Row i sets carrier i; rows beyond the table are not read.
void CVelmarType::LoadYarnPos() {
    stitchbed::guardMachineDatabase(m_pConnection, [&](Connection& database) {
        Recordset rows = Rows(database, u"SELECT YarnOrgPos FROM YarnPos ORDER BY ID"_qs, {});
        for (std::size_t carrier = 0; carrier < m_yarns.m_yarnPos.size() && !rows.isEOF();
             ++carrier, rows.moveNext()) {
            if (const auto position = YarnPositionOf(rows.field(u"YarnOrgPos"_qs).toString())) {
                m_yarns.m_yarnPos[carrier] = *position;
            }
        }
        return true;
    });
}

// The machine's rows, and the default machine's for the parameters it has
// none of. A parameter number outside the tables is skipped; NULL keeps the
// value there.
void CVelmarType::LoadWorkParam(int machineId) {
    const QString sql =
        u"SELECT * FROM WorkParam WHERE MachineId = ? "
        u"UNION ALL SELECT * FROM WorkParam WHERE MachineId = ? AND ParamID NOT IN "
        u"(SELECT ParamID FROM WorkParam WHERE MachineId = ?) ORDER BY ParamID"_qs;
    const auto load = [&](Connection& database) {
        for (Recordset rows = Rows(database, sql, {machineId, kDefaultMachineId, machineId});
             !rows.isEOF(); rows.moveNext()) {
            const int paramId = rows.field(u"ParamID"_qs).toInt();
            if (paramId < 1 || paramId > kWorkParamRows) {
                continue;
            }
            const auto p = static_cast<std::size_t>(paramId - 1);
            for (std::size_t d = 0; d < kStitchColumnNames.size(); ++d) {
                const platform::db::Value& value =
                    rows.field(QString::fromUtf16(kStitchColumnNames[d]));
                if (!value.isNull()) {
                    m_workParams->m_workParam.firstTable[p * kStitchColumnNames.size() + d] =
                        static_cast<std::uint16_t>(value.toInt());
                }
            }
            for (std::size_t table = 0; table < kByteColumnNames.size(); ++table) {
                const platform::db::Value& value =
                    rows.field(QString::fromUtf16(kByteColumnNames[table]));
                if (!value.isNull()) {
                    m_workParams->m_workParam.byteTables[table][p] =
                        static_cast<std::uint8_t>(value.toInt());
                }
            }
        }
        return true;
    };
    if (machineId == kDefaultMachineId) {
        stitchbed::guardMachineDatabase(m_pConnection, load);
    } else if (m_pConnection != nullptr) {
        try {
            load(*m_pConnection);
        } catch (const DatabaseError&) {
            // Only the default machine's parameters are worth a message:
            // without them no machine has any.
        }
    }
    m_workParams->m_workParam.value = 0;
    for (std::size_t i = 0; i < kYarnStopEntries; ++i) {
        m_workParams->m_workParam.lastTable[i] = DefaultYarnStop(i);
    }
    for (QString& text : m_workParams->m_strWorkText) {
        text.clear();
    }
}

}  // namespace velmar
