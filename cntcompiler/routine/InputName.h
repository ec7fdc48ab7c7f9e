#pragma once

#include <QString>
#include <QStringList>

// Where the compile finds a file it reads. Files copied from other systems
// often carry their names in another case than the pattern's ("swatch.opt"
// beside "SWATCH.BMP"), so a name that is not there exactly may be answered
// by one that differs from it only in case.
namespace pellok {

struct InputName {
    // The file of `wanted`'s exact name when there is one, else every entry
    // of its folder whose name matches `wanted` without regard to case.
    static InputName Find(const QString& wanted);

    // Some entry answers the name, or several do.
    bool Named() const { return !matches.isEmpty(); }
    bool Clashes() const { return matches.size() > 1; }

    // The file to read: the one match, else the name wanted (which then fails
    // to open as missing).
    const QString& Path() const { return matches.size() == 1 ? matches.front() : wanted; }

    QString wanted;
    QStringList matches;  // paths in the folder of `wanted`, in order of name
};

}  // namespace pellok
