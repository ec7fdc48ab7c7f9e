/*
 * Builds a manual's file name from the machine kind and the language, then looks for that file
 * folder by folder. The flat machine has a code for each of thirteen languages; the other families
 * know only Chinese and English. A kind without manuals gets an empty name, which the search
 * skips, so the result is an empty path.
 */
#include "app/help/HelpManual.h"

#include "app/document/MachineKind.h"
#include "platform/folders/FolderRules.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <utility>

namespace tarvex {
namespace {

// Ignores case; a language not in the table gets the English code.
QString flatMachineCode(const QString& language) {
    static constexpr std::array<std::pair<QStringView, QStringView>, 13> kCodes{{
        {u"Chinese", u"cn"},
        {u"English", u"en"},
        {u"Italy", u"it"},
        {u"Spain", u"es"},
        {u"Portugal", u"pt"},
        {u"Turkey", u"tr"},
        {u"Russia", u"ru"},
        {u"Korean", u"kp"},
        {u"Japan", u"jp"},
        {u"Arab", u"ar"},
        {u"Bengal", u"bd"},
        {u"Vietnam", u"vn"},
        {u"Indonesia", u"id"},
    }};
    for (const auto& [name, code] : kCodes) {
        if (language.compare(name, Qt::CaseInsensitive) == 0) {
            return code.toString();
        }
    }
    return u"en"_qs;
}

// The name's part before the language code of the families besides the flat
// machine; empty for a kind without manuals.
QStringView familyPrefix(int kind) {
    switch (kind) {
        case KindUnderwear:
            return u"ZdVEK_UW_";
        case KindSilkStock:
            return u"ZdVEK_SS_";
        case KindGloves:
            return u"ZdVEK_GS_";
        case KindQuiltedStock:
            return u"ZdVEK_QS_";
        case KindCircular:
            return u"ZdVEK_CC_";
        default:
            return {};
    }
}

QString findIn(const QString& name, const QStringList& folders) {
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(name);
        // A folder of the same name does not count.
        if (QFileInfo(path).isFile()) {
            return path;
        }
    }
    return {};
}

}  // namespace

// For "Italy" the flat machine gives ZdVEK_it.pdf, while KindGloves gives ZdVEK_GS_en.pdf.
QString GetManualName(int kind, const QString& language) {
    if (kind == KindFlat) {
        return u"ZdVEK_"_qs + flatMachineCode(language) + u".pdf"_qs;
    }
    const QStringView prefix = familyPrefix(kind);
    if (prefix.isEmpty()) {
        return {};
    }
    const bool chinese = language.compare(u"Chinese", Qt::CaseInsensitive) == 0;
    return prefix.toString() + (chinese ? u"cn.pdf"_qs : u"en.pdf"_qs);
}

QString FindManual(int kind, const QString& language, const QStringList& folders) {
    // The name is the outer loop, so a manual in the wanted language in the last folder still wins
    // over an English one in the first.
    for (const QString& name :
         {GetManualName(kind, language), GetManualName(kind, u"English"_qs)}) {
        if (!name.isEmpty()) {
            if (QString path = findIn(name, folders); !path.isEmpty()) {
                return path;
            }
        }
    }
    return {};
}

QStringList ManualFolders(const QString& programFolder) {
    // The order matters: a manual in the user's data folder hides one of the same name in the
    // program folder.
    return {platform::userDataFolder(), programFolder};
}

}  // namespace tarvex
