#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace platform {

// The stream of a pattern document's root storage that holds its archive.
inline constexpr QStringView kContentsStream = u"Contents";

// A stream of a compound file's root storage: its name and its whole content.
struct CompoundStream {
    QString name;
    QByteArray bytes;
};

}  // namespace platform
