/*
 * Moves user templates between the library database and template files, and deletes single
 * templates. Export turns rows into TemplateRecords, serialises them into an archive in memory and
 * only then writes the file; import parses the whole file into records before it touches the
 * database. The overloads stack: the one that asks for a path calls the one that handles the file,
 * which calls the one that works on an archive. A dialog import or a delete that succeeds also
 * rewrites the default file from the library. View columns go through hooks that do nothing in
 * their basic form here.
 */
#include "machinebase/MachineDatabase.h"
#include "machinebase/MachineKinds.h"
#include "machinebase/StitchbedType.h"
#include "machinebase/templates/TemplateColumns.h"
#include "machinebase/templates/TemplateFileChoice.h"
#include "platform/archive/ArchiveFile.h"
#include "platform/folders/Folders.h"
#include "settings/boxes/FileWriteMessage.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/VelmarSettings.h"

namespace stitchbed {
namespace {

using platform::ArchiveReader;
using platform::ArchiveWriter;
using platform::db::Connection;
using platform::db::Parameters;
using platform::db::Recordset;
using platform::db::Value;

// The file record of a library row, or none for a row that holds no picture
// of its own size or whose function-line data is not a byte array.
std::optional<TemplateRecord> exportedRecord(const Recordset& row) {
    const QByteArray* image = bytesOf(row.field(u"ImageData"_qs));
    const Value& funcValue = row.field(u"FuncData"_qs);
    const QByteArray* funcData = bytesOf(funcValue);
    const std::optional<std::uint32_t> width = storedSide(row.field(u"ImageWidth"_qs));
    const std::optional<std::uint32_t> height = storedSide(row.field(u"ImageHeight"_qs));
    const std::optional<std::uint32_t> funcWidth = storedSide(row.field(u"FuncWidth"_qs));
    // A null FuncData is allowed, since storeRecord writes null for a template without function
    // lines. Other content that is not a byte array drops the row.
    if (image == nullptr || (!funcValue.isNull() && funcData == nullptr) || !width || !height ||
        !funcWidth) {
        return std::nullopt;
    }
    const qsizetype cells = *templateCellCount(*width, *height);
    // The blob may be longer than the picture but not shorter: with cells at 12, a blob of 11
    // bytes drops the row, and one of 14 is cut to its first 12 below.
    if (image->size() < cells) {
        return std::nullopt;
    }
    TemplateRecord record;
    record.name = row.field(u"TemplateName"_qs).toString();
    record.nameChn = row.field(u"TemplateNameChn"_qs).toString();
    record.allowPopup = row.field(u"AllowPopup"_qs).toBool();
    record.width = *width;
    record.height = *height;
    record.useTimes = static_cast<std::uint32_t>(row.field(u"UseTimes"_qs).toInt64());
    record.typeId = row.field(u"TypeId"_qs).toInt();
    record.baseUnit = row.field(u"IsBaseUnit"_qs).toBool();
    record.image = image->first(cells);
    record.func = row.field(u"IsFunc"_qs).toBool();
    record.funcWidth = *funcWidth;
    if (record.hasFuncData()) {
        // Function lines have as many rows as the picture, so their size comes from the height and
        // funcWidth. Too few bytes cost the template its function lines, not its place in the
        // file.
        const std::optional<qsizetype> funcCells = templateCellCount(*height, *funcWidth);
        if (funcCells && funcData != nullptr && funcData->size() >= *funcCells) {
            record.funcData = funcData->first(*funcCells);
        } else {
            // No reader may expect function bytes that are not there.
            record.func = false;
        }
    }
    return record;
}

// The user templates of `type` (-1: all), only those in `ids` when given.
Recordset selectUserTemplates(Connection& connection, int type,
                              const std::vector<std::int64_t>* ids) {
    QString sql = u"SELECT * FROM Template WHERE IsStandard = 0"_qs;
    Parameters parameters;
    if (type >= 0) {
        sql += u" AND TypeId = ?"_qs;
        parameters.emplace_back(type);
    }
    // A null ids means no filter by id. Marks and parameters grow together, and TypeId comes first
    // in both: type 2 with ids 5 and 9 gives "AND TypeId = ? AND ID IN (?, ?)" bound to 2, 5, 9.
    if (ids != nullptr) {
        QStringList marks;
        for (const std::int64_t id : *ids) {
            marks.append(u"?"_qs);
            parameters.emplace_back(id);
        }
        sql += u" AND ID IN ("_qs + marks.join(u", "_qs) + u")"_qs;
    }
    return Recordset::open(connection, sql, parameters);
}

// Fills one new row between addNew() and update(), which writes it. No ID is set, so the ID a
// template had in its old library is not carried over.
void storeRecord(Recordset& table, const TemplateRecord& record) {
    table.addNew();
    table.setField(u"TemplateName"_qs, record.name);
    table.setField(u"TemplateNameChn"_qs, record.nameChn);
    table.setField(u"AllowPopup"_qs, record.allowPopup ? 1 : 0);
    table.setField(u"ImageWidth"_qs, std::int64_t{record.width});
    table.setField(u"ImageHeight"_qs, std::int64_t{record.height});
    table.setField(u"UseTimes"_qs, std::int64_t{record.useTimes});
    table.setField(u"TypeId"_qs, record.typeId);
    table.setField(u"IsBaseUnit"_qs, record.baseUnit ? 1 : 0);
    // Imported templates always become user templates; the export query and the delete of a
    // replacing import select on this 0.
    table.setField(u"IsStandard"_qs, 0);
    table.setField(u"ImageData"_qs, record.image);
    table.setField(u"IsFunc"_qs, record.func ? 1 : 0);
    table.setField(u"FuncWidth"_qs, std::int64_t{record.funcWidth});
    table.setField(u"FuncData"_qs, record.hasFuncData() ? Value(record.funcData) : Value::null());
    for (const TemplateView& view : record.views) {
        // A view without cells leaves its column unset in the new row.
        if (view.cells) {
            table.setField(view.column, *view.cells);
        }
    }
    table.update();
}

}  // namespace

// Machine types 1, 3 and 4 each have a default file of their own, so they can share a folder
// without overwriting one another; all other types use DEFAULT_V.TPL.
void CStitchbedType::GetDefaultTplFile(QString& name) {
    switch (GetMachineType()) {
        case 1:
            name = u"DEFAULT_U.TPL"_qs;
            break;
        case 3:
            name = u"DEFAULT_S.TPL"_qs;
            break;
        case 4:
            name = u"DEFAULT_G.TPL"_qs;
            break;
        default:
            name = u"DEFAULT_V.TPL"_qs;
            break;
    }
}

bool CStitchbedType::TemplateExport(ArchiveWriter& archive, int type,
                                    const std::vector<std::int64_t>* ids) {
    // The single-view version is written only for a flat machine whose setting asks for it; the
    // version then decides below whether view columns are collected.
    const bool singleView =
        GetMachineType() == kFlatMachine && GetVelmarParameters(VelmarSingleViewExport) != 0;
    const std::int32_t version = singleView ? kSingleViewTemplateFileVersion : kTemplateFileVersion;
    return guardMachineDatabase(m_pConnection, [&](Connection& connection) {
        Recordset rows = selectUserTemplates(connection, type, ids);
        std::vector<TemplateRecord> records;
        // A row that exportedRecord refuses is left out and the export goes on. A selection
        // without rows still gives an archive, with no records, and true.
        for (; !rows.isEOF(); rows.moveNext()) {
            std::optional<TemplateRecord> record = exportedRecord(rows);
            if (!record) {
                continue;
            }
            // Runs after exportedRecord, because the view hook measures the stored blocks by the
            // record's width and height. Its result isn't needed: a view without cells is recorded
            // as such.
            if (hasTemplateViewBlocks(version)) {
                TemplateExportView(rows, *record);
            }
            records.push_back(std::move(*record));
        }
        writeTemplateFile(archive, version, records);
        return true;
    });
}

bool CStitchbedType::TemplateExport(const QString& path, int type,
                                    const std::vector<std::int64_t>* ids) {
    ArchiveWriter archive;
    // The library is read before the path is opened for writing, so a failed read leaves an
    // existing file as it was.
    if (!TemplateExport(archive, type, ids)) {
        return false;
    }
    return prefsmith::WriteFileOrTell(path, archive.data());
}

bool CStitchbedType::TemplateExport(int type, const std::vector<std::int64_t>* ids) {
    const QString path =
        chooseTemplateFile(platform::FileDialogKind::Save, u"TPL"_qs, MainTemplatePath);
    // An empty path means that no file was chosen and ends the export with false.
    return !path.isEmpty() && TemplateExport(path, type, ids);
}

bool CStitchbedType::TemplateImport(ArchiveReader& archive, bool replace) {
    TemplateFile file;
    try {
        // The reader hands each record's view part to TemplateImportView, so a machine class can
        // read the views it knows.
        file = readTemplateFile(
            archive, [this](std::int32_t version, ArchiveReader& views, TemplateRecord& record) {
                TemplateImportView(version, views, record);
            });
    } catch (const TemplateVersionError&) {
        prefsmith::Message(u"version not match."_qs, {},
                           prefsmith::MB_OK | prefsmith::MB_ICONINFORMATION);
        return false;
    } catch (const platform::ArchiveError&) {
        // Ends without a message, unlike the version mismatch above.
        return false;
    }
    return guardMachineDatabase(m_pConnection, [&](Connection& connection) {
        // The delete and all inserts share one transaction, and the commit comes last, so that a
        // replacing import takes effect as one step.
        platform::db::Transaction transaction(connection);
        if (replace) {
            connection.execute(u"DELETE FROM Template WHERE IsStandard = 0"_qs);
        }
        Recordset table = Recordset::openTable(connection, u"Template"_qs, u"0"_qs);
        for (const TemplateRecord& record : file.records) {
            storeRecord(table, record);
        }
        transaction.commit();
        return true;
    });
}

bool CStitchbedType::TemplateImport(bool replace) {
    const QString path =
        chooseTemplateFile(platform::FileDialogKind::Open, u"TPL"_qs, MainTemplatePath);
    if (path.isEmpty()) {
        return false;
    }
    std::optional<ArchiveReader> archive = platform::readArchiveFile(path, kMaxTemplateFileBytes);
    if (!archive) {
        prefsmith::Message(u"can not open file"_qs, {},
                           prefsmith::MB_OK | prefsmith::MB_ICONINFORMATION);
        return false;
    }
    if (!TemplateImport(*archive, replace)) {
        return false;
    }
    // The default file follows the library's new content. Its result is ignored: the import stands
    // even when that file can't be written.
    TemplateExportDefault();
    return true;
}

bool CStitchbedType::TemplateExportDefault() {
    QString folder;
    GetMainStringParameters(MainTempPath, folder);
    if (folder.isEmpty()) {
        folder = platform::userDataFolder();
    }
    // The folder may come from the settings with or without a separator at its end: "/data/tpl"
    // and "/data/tpl/" both lead to "/data/tpl/DEFAULT_V.TPL". A backslash counts as a separator
    // too.
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\')) {
        folder += u'/';
    }
    QString name;
    GetDefaultTplFile(name);
    // Type -1 and no ids select every user template.
    return TemplateExport(folder + name, -1, nullptr);
}

// Deletes by ID alone, so this also removes a standard template. The result tells whether the
// statement ran, not whether a row had that ID.
bool CStitchbedType::TemplateDelete(std::uint32_t id) {
    const bool deleted = guardMachineDatabase(m_pConnection, [id](Connection& connection) {
        connection.execute(u"DELETE FROM Template WHERE ID = ?"_qs, {std::int64_t{id}});
        return true;
    });
    if (deleted) {
        TemplateExportDefault();
    }
    return deleted;
}

// Adds one entry to record.views per call, with or without cells, so the views keep the order of
// the calls and a gap stays visible. A library whose table lacks the column is treated like one
// that stores no block there.
bool CStitchbedType::TemplateExportView(const Recordset& row, TemplateRecord& record,
                                        const QString& /*viewType*/, const QString& column) {
    TemplateView view{column, std::nullopt};
    if (row.hasField(column)) {
        if (const auto cells = storedBlock(row.field(column), record.width, record.height)) {
            view.cells = QByteArray(reinterpret_cast<const char*>(cells->data()),
                                    static_cast<qsizetype>(cells->size()));
        }
    }
    // Read before the move, since view must not be relied on afterwards.
    const bool written = view.cells.has_value();
    record.views.push_back(std::move(view));
    return written;
}

bool CStitchbedType::TemplateImportView(ArchiveReader& archive, TemplateRecord& record,
                                        const QString& /*viewType*/, const QString& column) {
    readTemplateViewBlock(archive, record, column);
    return true;
}

// This overload and the import one below are the hooks that TemplateExport and TemplateImport call
// for each record. In this form they add no views and read nothing from the archive.
bool CStitchbedType::TemplateExportView(const Recordset& /*row*/, TemplateRecord& /*record*/) {
    return false;
}

bool CStitchbedType::TemplateImportView(int /*version*/, ArchiveReader& /*archive*/,
                                        TemplateRecord& /*record*/) {
    return false;
}

}  // namespace stitchbed
