#pragma once

#include "platform/support/Export.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace handykit {

// Copies files so that a target is only ever replaced by a whole copy: each
// source is first copied to a temporary file beside its target, written
// through to the disk and checked against the source's size; commit then
// renames the copies over their targets. Copies never committed are removed
// when the object goes, and those that a killed copy left at the next copy
// to their target.
class VEK_EXPORT StagedCopy {
public:
    StagedCopy() = default;
    StagedCopy(const StagedCopy&) = delete;
    StagedCopy& operator=(const StagedCopy&) = delete;
    ~StagedCopy();

    // Copies `source` to a temporary file beside `target`; false, leaving no
    // temporary file, when the source cannot be read or the copy cannot be
    // written whole (a full or read-only disk).
    bool stage(const QString& source, const QString& target);
    // Renames every staged copy over its target, in the order staged, and
    // answers the targets that could not be replaced; empty when all were.
    QStringList commit();

private:
    struct Staged {
        QString temporary;
        QString target;
    };
    std::vector<Staged> m_staged;
};

}  // namespace handykit
