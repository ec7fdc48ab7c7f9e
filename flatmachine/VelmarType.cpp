#include "flatmachine/VelmarType.h"

#include "flatmachine/commands/CompressDlg.h"
#include "flatmachine/commands/SlideDrawDlg.h"
#include "flatmachine/compile/CompileState.h"
#include "flatmachine/controls/HcdConversionRunner.h"
#include "flatmachine/funclines/FuncLineState.h"
#include "flatmachine/usermicro/UwdDlg.h"
#include "flatmachine/workparams/MachineWorkParams.h"

#include "language/LanguageHelper.h"
#include "platform/database/UserDatabase.h"
#include "platform/folders/Folders.h"
#include "platform/journal/Journal.h"
#include "settings/boxes/Message.h"
#include "settings/boxes/ReplacedDatabase.h"

#include <QFileInfo>

#include <array>

namespace velmar {
namespace {

const char insideThisPlugin = 0;

constexpr int kFlatMachineType = 2;
constexpr int kFileNameLength = 8;
constexpr int kFuncIndIndex = 15;

// The bitmap resources of the colour bars and the tool bar, for large and
// small icons.
const std::array<stitchbed::ResourceIdEntry, 3> kResourceIds{{
    {5000, 3004, QStringLiteral("VIEW_TYPE_ALL")},
    {3003, 3025, QStringLiteral("IDB_BITMAP_TOOLS")},
    {3040, 3041, QStringLiteral("IDB_BITMAP_SKETCHKITS")},
}};

// The suite's own factory, by the name the language shows.
const QString kFactoryLatin = QStringLiteral("Morvalt");
const QString kFactoryChinese = QStringLiteral("莫尔瓦特");

// The plug-in and Stitchbed write to the template library (the user's own
// templates, saved and imported with IsStandard 0, and the use counts of the
// standard ones) and to the carriers' start positions of "Yarn Position".
// Every other table, and the rest of each carrier's row, is the machines'
// reference data, which follows the shipped file.
const platform::db::ShippedDatabase kMachineDatabase{
    QStringLiteral("Velmar.db"),
    {{.name = QStringLiteral("Template"), .addedRows = QStringLiteral("IsStandard = 0")},
     {.name = QStringLiteral("YarnPos"), .userColumns = {QStringLiteral("YarnOrgPos")}}}};

}  // namespace

CVelmarType::CVelmarType(const QString& factoryName, const QString& machineName)
    : m_workParams(std::make_unique<MachineWorkParams>()),
      m_compile(std::make_unique<CompileState>(m_flatInfo)),
      m_funcLines(std::make_unique<FuncLineState>()),
      m_context{.machine = *this, .hcdConversions = m_hcdConversions} {
    m_pResourceIds = kResourceIds.data();
    m_nResourceIds = static_cast<std::uint32_t>(kResourceIds.size());
    GetModulePath();
    InitDatabase();
    if (!InitFactoryId(factoryName)) {
        return;
    }
    if (!machineName.isEmpty()) {
        InitMachineId(machineName);
    }
    if (m_nMachineId < 0) {
        InitMachineId();
    }
    if (m_nMachineId < 0) {
        platform::String_Print(u".\\VelmarType"_qs, 143, platform::kJournalError,
                               QString::asprintf("CVelmarType err. type=[%d]", m_nMachineId));
    }
    LoadYarnPos();
    LoadWorkParam(m_nMachineId);
}

CVelmarType::~CVelmarType() {
    m_pConnection = nullptr;
}

void CVelmarType::GetModulePath() {
    const QFileInfo module(platform::modulePath(&insideThisPlugin));
    m_strDllPath = module.absolutePath() + u'/';
    m_strModuleName = module.completeBaseName();
}

// The database is the user's copy of the one shipped beside the plug-in,
// made on first use, since dialogs of the plug-in write to it.
void CVelmarType::InitDatabase() {
    auto connection = std::make_unique<platform::db::Connection>();
    try {
        const platform::db::UserDatabaseCopy copy =
            platform::db::prepareUserDatabase(m_strDllPath, kMachineDatabase);
        prefsmith::ReportReplacedDatabase(copy.damagedCopy);
        connection->open(copy.path);
    } catch (const platform::db::DatabaseError& failure) {
        prefsmith::Message(failure.message(), {}, prefsmith::MB_OK);
        return;
    }
    m_connection = std::move(connection);
    m_pConnection = m_connection.get();
}

int CVelmarType::GetMachineType() {
    return kFlatMachineType;
}

int CVelmarType::GetMachineDetail() {
    return m_flatInfo[tagFlatMachineInfo::Gloves] != 0 ? 1 : 0;
}

platform::ModuleHandle CVelmarType::GetMachineHinstance() {
    return platform::ModuleHandle::containing(&insideThisPlugin);
}

int CVelmarType::GetFileNameLength() {
    return kFileNameLength;
}

QString CVelmarType::GetFactoryName() {
    const bool chinese =
        CLanguageHelper::GetCurLanguage().compare(u"Chinese"_qs, Qt::CaseInsensitive) == 0;
    return chinese ? kFactoryChinese : kFactoryLatin;
}

bool CVelmarType::OriginIsTop() {
    return false;
}

bool CVelmarType::HasFuncView() {
    return true;
}

int CVelmarType::GetFuncIndIndex() {
    return kFuncIndIndex;
}

QImage CVelmarType::GetThumbImage(std::uint32_t& width, std::uint32_t& height) {
    return CStitchbedType::GetThumbImage(u"VIEW_TYPE_KNIT"_qs, width, height);
}

}  // namespace velmar
