/*
 * Turns the updater's KEY=value arguments into UpdaterOptions, starting from the defaults in the
 * header, so a missing key leaves its default.
 */
#include "updater/UpdaterCommandLine.h"

namespace zdupdate {

UpdaterOptions ParseUpdaterCommandLine(const QStringList& arguments) {
    UpdaterOptions options;
    for (const QString& argument : arguments) {
        const qsizetype equals = argument.indexOf(u'=');
        // indexOf gives -1 without "=" and 0 for an empty key; both are skipped.
        if (equals <= 0) {
            continue;
        }
        const QString key = argument.left(equals);
        // Split at the first "=", so a value may itself hold one.
        const QString value = argument.mid(equals + 1);
        if (key.compare(u"LANGUAGE", Qt::CaseInsensitive) == 0) {
            options.chinese = value.compare(u"CHINESE", Qt::CaseInsensitive) == 0;
        } else if (key.compare(u"UPDATEPDF", Qt::CaseInsensitive) == 0) {
            options.updatePdf = value != u"0";
        }
    }
    return options;
}

}  // namespace zdupdate
