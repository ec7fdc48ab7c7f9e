/*
 * Works out which machine family applies and maps it to the web pages shown for it. The family
 * comes from the active document or, without one, from the database files that are installed.
 */
#include "app/document/MachineKind.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <utility>

namespace tarvex {

int GetMachineKind(int activeMachineType, const QString& programFolder) {
    if (activeMachineType != KindNone) {
        return activeMachineType;
    }
    static constexpr std::array<std::pair<QStringView, int>, 6> kDatabases{{
        {u"Velmar.db", KindFlat},
        {u"UnderWear.db", KindUnderwear},
        {u"SilkStock.db", KindSilkStock},
        {u"Gloves.db", KindGloves},
        {u"QuiltedStock.db", KindQuiltedStock},
        {u"Circular.db", KindCircular},
    }};
    const QDir folder(programFolder);
    // The table order decides when several databases are present: with both "Gloves.db" and
    // "Circular.db" the result is KindGloves.
    for (const auto& [database, kind] : kDatabases) {
        if (QFileInfo::exists(folder.filePath(database.toString()))) {
            return kind;
        }
    }
    return KindNone;
}

QString BrowserPageName(int kind) {
    switch (kind) {
        case KindNone:
            return {};
        case KindUnderwear:
            return u"zdvek_u.html"_qs;
        case KindSilkStock:
            return u"zdvek_s.html"_qs;
        case KindGloves:
            return u"zdvek_g.html"_qs;
        case KindQuiltedStock:
            return u"zdvek_q.html"_qs;
        case KindCircular:
            return u"zdvek_c.html"_qs;
        // KindFlat ends here, and so does a number outside the enum, since `kind` is a plain int.
        default:
            return u"zdvek_h.html"_qs;
    }
}

QString NoticePageName(int kind) {
    switch (kind) {
        case KindNone:
            return u"zdvek_u.html"_qs;
        case KindSilkStock:
            return u"zdvek_s.html"_qs;
        // Families with a browser page of their own share this notice page: KindGloves gets
        // "zdvek_g.html" there but "zdvek_h.html" here.
        default:
            return u"zdvek_h.html"_qs;
    }
}

}  // namespace tarvex
