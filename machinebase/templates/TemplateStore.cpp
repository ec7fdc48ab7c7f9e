/*
 * Reads the template library into lists for its callers: the template types, and the templates of
 * one type. Both reads run inside guardMachineDatabase on m_pConnection, and a query without rows
 * counts as not found. Entries are appended, so whatever the caller's list already holds stays in
 * front. Type names go through the language dictionary, while a template's name is picked from one
 * of two language columns. The last two methods do no work in this class.
 */
#include "language/LanguageHelper.h"
#include "machinebase/MachineDatabase.h"
#include "machinebase/StitchbedType.h"

namespace stitchbed {
namespace {

using platform::db::Connection;
using platform::db::Recordset;

// The most templates the short list of a type holds.
constexpr int kShortListLength = 17;

bool currentLanguageIsChinese() {
    return CLanguageHelper::GetCurLanguage().compare(u"Chinese"_qs, Qt::CaseInsensitive) == 0;
}

// A text column's value; empty for a value that holds no text.
QString textOf(const platform::db::Value& value) {
    if (const auto* text = std::get_if<QString>(&value.storage())) {
        return *text;
    }
    return {};
}

}  // namespace

// The guarded call gives false for an empty table as well as for a failed read, so noneDefined,
// set only at the empty table, tells the two apart. Types appended before a read fails stay in the
// list.
CStitchbedType::TemplateTypesRead CStitchbedType::ReadTemplateTypes(
    std::list<tagTemplateType>& types) {
    bool noneDefined = false;
    const bool found =
        guardMachineDatabase(m_pConnection, [&types, &noneDefined](Connection& connection) {
            Recordset rows =
                Recordset::open(connection, u"SELECT * FROM TemplateType ORDER BY ID"_qs);
            if (rows.isBOF()) {
                noneDefined = true;
                return false;
            }
            for (rows.moveFirst(); !rows.isEOF(); rows.moveNext()) {
                tagTemplateType type;
                type.nId = rows.field(u"ID"_qs).toInt();
                const QString name = textOf(rows.field(u"TypeName"_qs));
                // A type without a name is still listed by its id; only the dictionary lookup is
                // skipped.
                if (!name.isEmpty()) {
                    type.strName = CLanguageHelper::GetLangString(name);
                }
                types.push_back(type);
            }
            return true;
        });
    if (found) {
        return TemplateTypesRead::Found;
    }
    return noneDefined ? TemplateTypesRead::NoneDefined : TemplateTypesRead::Failed;
}

bool CStitchbedType::GetTemplateType(std::list<tagTemplateType>& types) {
    return ReadTemplateTypes(types) == TemplateTypesRead::Found;
}

bool CStitchbedType::GetTemplateName(long type, std::list<tagTemplateInfo>& templates, bool all) {
    return guardMachineDatabase(m_pConnection, [&](Connection& connection) {
        // The short list starts with popup templates, then the most used; ID settles ties and
        // keeps the order stable.
        const QString order = all ? u"ID"_qs : u"AllowPopup DESC, UseTimes DESC, ID"_qs;
        Recordset rows = Recordset::open(
            connection, u"SELECT * FROM Template WHERE TypeId = ? ORDER BY "_qs + order,
            {std::int64_t{type}});
        if (rows.isBOF()) {
            return false;
        }
        const bool chinese = currentLanguageIsChinese();
        int listed = 0;
        // With 40 rows and all false, the first 17 in this order are taken. listed counts this
        // call's entries only, not earlier ones in the list.
        for (rows.moveFirst(); !rows.isEOF() && (all || listed < kShortListLength);
             rows.moveNext()) {
            tagTemplateInfo info;
            info.nId = rows.field(u"ID"_qs).toInt();
            info.strName = textOf(rows.field(chinese ? u"TemplateNameChn"_qs : u"TemplateName"_qs));
            // A template without a Chinese name shows its other name instead of a blank.
            if (info.strName.isEmpty() && chinese) {
                info.strName = textOf(rows.field(u"TemplateName"_qs));
            }
            templates.push_back(info);
            ++listed;
        }
        return true;
    });
}

bool CStitchbedType::TemplateStandard(std::list<BitmapInfoTag>& /*bitmaps*/, QWidget* /*parent*/) {
    return false;
}

void CStitchbedType::TemplateSelectFunc(QImage* /*funcBitmap*/,
                                        std::span<const std::uint8_t> /*data*/,
                                        std::uint32_t /*width*/) {}

}  // namespace stitchbed
