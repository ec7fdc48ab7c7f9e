#pragma once

#include "compiler/workparams/WorkParams.h"

#include <QString>

#include <optional>

// The work parameters of an HCD machine file, through the compile library.
namespace velmar {

struct HcdWorkParams {
    compile::tagWorkParamData params;
    // The first field of the build record of HCD files written afterwards:
    // 0 for a file with a .SAV part and no sectioned work parameters, else 1.
    int buildHcdFlag = 1;
};

// The work parameters of the file's sectioned part or, when that does not
// read, of its work-parameter block; none when neither converts (a file
// that does not open has neither).
std::optional<HcdWorkParams> ReadHcdWorkParams(const QString& path);

// Writes `params` into the work-parameter block of the existing HCD file:
// the block it holds, or a block of defaults when it holds none, takes them
// and becomes the file's work-parameter part. False, with the file as it
// was, when the file cannot take it.
bool WriteHcdWorkParams(const QString& path, const compile::tagWorkParamData& params,
                        int buildHcdFlag);

}  // namespace velmar
