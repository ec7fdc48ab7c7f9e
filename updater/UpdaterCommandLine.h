#pragma once

#include <QStringList>

namespace zdupdate {

// What the editor's "LANGUAGE=%s UPDATEPDF=%d" asks of the updater.
struct UpdaterOptions {
    bool chinese = true;     // any language but "CHINESE" is English
    bool updatePdf = false;  // any number but "0" updates the manuals

    bool operator==(const UpdaterOptions&) const = default;
};

// The arguments after the program's path, KEY=value in any order, keys
// without case; others, those without "=" and those starting with it are
// passed over.
UpdaterOptions ParseUpdaterCommandLine(const QStringList& arguments);

}  // namespace zdupdate
