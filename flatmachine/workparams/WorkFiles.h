#pragma once

#include "compiler/workparams/WorkParams.h"
#include "flatmachine/workparams/SavRecord.h"

#include <QString>

// The work page's exchange of the work parameters with work files: its own
// .WOK files, a controller's .SAV records and the work-parameter part of HCD
// machine files. It remembers where the last loaded file came from, the
// record of the last .SAV file and the path last chosen.
namespace velmar {

class WorkFiles {
public:
    enum class Origin {
        Other,  // a .WOK file, or nothing loaded yet
        Sav,
        Hcd,
    };

    // Load...: asks for a work file and reads it into `params`; an HCD file
    // also sets `buildHcdFlag`. True when `params` changed. A file that
    // cannot be opened and an HCD file that holds no work parameters say so;
    // a file of another length or kind changes nothing.
    bool Load(compile::tagWorkParamData& params, int& buildHcdFlag);
    // Save...: asks for a file and writes `params` into it by its name's
    // kind. False when nothing was written; a failure has been told.
    bool Save(const compile::tagWorkParamData& params, int buildHcdFlag);

    Origin LastOrigin() const { return m_origin; }
    const QString& Path() const { return m_path; }

private:
    bool LoadFile(const QString& path, compile::tagWorkParamData& params);
    bool LoadHcd(const QString& path, compile::tagWorkParamData& params, int& buildHcdFlag);
    bool SaveFile(const QString& path, const compile::tagWorkParamData& params);
    QString SaveFilter() const;

    Origin m_origin = Origin::Other;
    SavRecord m_savRecord;
    QString m_path;
};

}  // namespace velmar
