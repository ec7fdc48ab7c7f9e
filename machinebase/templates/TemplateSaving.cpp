/*
 * Saves a rectangle of a canvas as a template, either as a library row or as a picture file.
 * TemplateSave cuts out the cells, asks for the name and options, adds the function lines and then
 * lets TemplateSaveView add the machine's further canvases. For a file, the archive is built in
 * memory in step with a row that is then dropped, and it is written out after the database work
 * has succeeded.
 */
#include "language/LanguageHelper.h"
#include "machinebase/MachineDatabase.h"
#include "machinebase/StitchbedType.h"
#include "machinebase/templates/PropertySave.h"
#include "machinebase/templates/TemplateBitmaps.h"
#include "machinebase/templates/TemplatePictureFile.h"
#include "platform/archive/Archive.h"
#include "settings/boxes/FileWriteMessage.h"
#include "settings/sheet/PropertySetting.h"

#include <QRect>

#include <memory>
#include <optional>

namespace stitchbed {
namespace {

using platform::ArchiveWriter;
using platform::db::Connection;
using platform::db::Recordset;

// The cells a template keeps: its picture and, when the function lines go
// with it, every column of their rows.
struct TemplateCells {
    int width = 0;
    int height = 0;
    QByteArray picture;
    // None means that no function lines are kept; fillTemplateRow and startPictureFile then leave
    // the block out.
    std::optional<QByteArray> funcData;
    // 0 without function lines.
    int funcWidth = 0;
};

// A new library row from the answers and the template's cells.
void fillTemplateRow(Recordset& row, const tagTemplateSaveData& data, const TemplateCells& cells) {
    row.addNew();
    row.setField(u"TemplateName"_qs, data.strName);
    row.setField(u"TemplateNameChn"_qs, QString());
    row.setField(u"AllowPopup"_qs, data.bAllowPopup ? 1 : 0);
    row.setField(u"ImageWidth"_qs, cells.width);
    row.setField(u"ImageHeight"_qs, cells.height);
    row.setField(u"UseTimes"_qs, 0);
    row.setField(u"TypeId"_qs, data.nTypeId);
    row.setField(u"IsBaseUnit"_qs, data.bBaseUnit ? 1 : 0);
    row.setField(u"IsStandard"_qs, 0);
    row.setField(u"IsFunc"_qs, data.bFunc ? 1 : 0);
    row.setField(u"FuncWidth"_qs, cells.funcWidth);
    row.setField(u"ImageData"_qs, cells.picture);
    if (cells.funcData) {
        row.setField(u"FuncData"_qs, *cells.funcData);
    }
}

// The picture file up to the machine's further canvases.
void startPictureFile(ArchiveWriter& file, int machineType, const tagTemplateSaveData& data,
                      const TemplateCells& cells) {
    TemplatePictureHeader header;
    header.machineType = machineType;
    header.name = data.strName;
    header.width = static_cast<std::uint32_t>(cells.width);
    header.height = static_cast<std::uint32_t>(cells.height);
    header.typeId = data.nTypeId;
    header.showAlways = data.bAllowPopup;
    header.baseUnit = data.bBaseUnit;
    header.func = data.bFunc;
    header.funcWidth = static_cast<std::uint32_t>(cells.funcWidth);
    writeTemplatePictureHeader(file, header);
    // The blocks follow the header in the order in which GetBitmapFromTPF reads them back:
    // picture, then function lines.
    file.writeBytes(cells.picture);
    if (cells.funcData) {
        file.writeBytes(*cells.funcData);
    }
}

}  // namespace

bool CStitchbedType::TemplateSave(const platform::Rect& rect, const CanvasInfoTag* canvas) {
    if (canvas == nullptr || canvas->pBitmap == nullptr) {
        return false;
    }
    // Taken before the dialog opens, so a rectangle that yields no cells fails without asking the
    // user anything.
    std::optional<QByteArray> picture = takeTemplateCells(*canvas->pBitmap, rect);
    if (!picture) {
        return false;
    }
    tagTemplateSaveData data;
    const QRect area = rect.toQRect();
    const QImage preview = canvas->pBitmap->copy(area);
    if (!InputTemplateName(&preview, data)) {
        return false;
    }

    TemplateCells cells{area.width(), area.height(), std::move(*picture), std::nullopt, 0};
    CanvasInfoTag* funcCanvas = nullptr;
    GetCanvasInfo(funcCanvas, kViewTypeFuncLine.toString());
    // A machine without a function-line canvas overrules the user's choice, so the stored flag and
    // the cells agree.
    data.bFunc = data.bFunc && funcCanvas != nullptr;
    if (data.bFunc) {
        cells.funcWidth = funcCanvas->szCanvas.width();
        if (funcCanvas->pBitmap != nullptr) {
            // The rows are those of the pattern but the columns are the whole canvas: rows 10 up
            // to 30 of a canvas 40 wide give 20 x 40 = 800 cells.
            cells.funcData = takeTemplateCells(*funcCanvas->pBitmap,
                                               {0, rect.top, cells.funcWidth, rect.bottom});
        }
        // Going on would store a set function flag and a width without the cells they announce.
        if (!cells.funcData) {
            return false;
        }
    }

    const bool toFile = !data.strFile.isEmpty();
    std::optional<ArchiveWriter> file;
    if (toFile) {
        file.emplace();
        // Must come before TemplateSaveView, which appends its blocks to the same archive.
        startPictureFile(*file, GetMachineType(), data, cells);
    }
    const bool saved = guardMachineDatabase(m_pConnection, [&](Connection& connection) {
        // The condition 0 matches no row: the recordset is opened just to add one.
        Recordset row = Recordset::openTable(connection, u"Template"_qs, u"0"_qs);
        // Filled for a file as well, because TemplateSaveView takes a row in either case.
        fillTemplateRow(row, data, cells);
        TemplateSaveView(rect, row, file ? &*file : nullptr);
        if (toFile) {
            // The template goes only into the file.
            row.cancelUpdate();
        } else {
            row.update();
        }
        return true;
    });
    if (!saved) {
        return false;
    }
    if (toFile) {
        return prefsmith::WriteFileOrTell(data.strFile, file->data());
    }
    // Reached for library saves only, as the file branch has returned.
    TemplateExportDefault();
    return true;
}

// Saves one further canvas, cut with the same rectangle as the picture so that its block has the
// same width and height. When it returns false, nothing has gone into the row or the file.
bool CStitchbedType::TemplateSaveView(const platform::Rect& rect, Recordset& row,
                                      ArchiveWriter* file, const QString& viewType,
                                      const QString& column) {
    CanvasInfoTag* canvas = nullptr;
    if (!GetCanvasInfo(canvas, viewType) || canvas->pBitmap == nullptr) {
        return false;
    }
    const std::optional<QByteArray> cells = takeTemplateCells(*canvas->pBitmap, rect);
    if (!cells) {
        return false;
    }
    row.setField(column, *cells);
    if (file != nullptr) {
        file->writeBytes(*cells);
    }
    return true;
}

bool CStitchbedType::TemplateSaveView(const platform::Rect& /*rect*/, Recordset& /*row*/,
                                      ArchiveWriter* /*file*/) {
    return true;
}

// Fills data only after OK; with no types or after a cancel it stays untouched.
bool CStitchbedType::InputTemplateName(const QImage* preview, tagTemplateSaveData& data) {
    std::list<tagTemplateType> types;
    switch (ReadTemplateTypes(types)) {
        case TemplateTypesRead::Found:
            break;
        case TemplateTypesRead::NoneDefined:
            prefsmith::Message(u"There is no template type to save the template under."_qs, {},
                               prefsmith::MB_OK | prefsmith::MB_ICONINFORMATION);
            return false;
        case TemplateTypesRead::Failed:
            return false;
    }
    prefsmith::CPropertySetting sheet(CLanguageHelper::GetLangString(u"Template"_qs));
    auto page = std::make_unique<CPropertySave>(preview, &types);
    // The reference is bound before the move, which empties page while the object stays where it
    // is.
    const CPropertySave& answers = *page;
    sheet.AddPage(std::move(page));
    if (sheet.DoModal() != prefsmith::CPropertySetting::IDOK) {
        return false;
    }
    data.strName = answers.m_strName;
    data.nTypeId = answers.m_nTypeId;
    data.bAllowPopup = answers.m_bShowAlways;
    data.bBaseUnit = answers.m_bBaseUnit;
    data.bFunc = answers.m_bIncludeOption;
    data.strFile = answers.m_strFile;
    return true;
}

}  // namespace stitchbed
