#pragma once

#include "compiler/convert/knitcad/KnitcadReport.h"
#include "compiler/convert/knitcad/KnitcadStatus.h"
#include "compiler/records/ShimaControlParams.h"
#include "platform/support/Export.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

// Converting a KnitCAD design file into the CNT, PAT and PRM parts of a
// machine file.
namespace compile {

// The version of the KnitCAD converter.
inline constexpr int KnitcadConverterVersion = 856;

struct KnitcadParts {
    std::vector<std::uint8_t> cnt;
    std::vector<std::uint8_t> pat;
    std::vector<std::uint8_t> prm;
};

// One conversion: everything it reads and builds lives in this object.
class VEK_EXPORT KnitcadConverter {
public:
    KnitcadConverter(int systems, const ShimaControlParams& params,
                     KnitcadDiagnostics diagnostics = {});

    // Converts the bytes of a whole file into `parts`, which are filled only
    // on success.
    KnitcadStatus Convert(std::span<const std::uint8_t> file, KnitcadParts& parts);

    // The yarn log of the pages converted, when the options ask for it.
    const QByteArray& YarnLog() const { return m_yarnLog; }

private:
    int m_systems;
    ShimaControlParams m_params;
    KnitcadReport m_report;
    QByteArray m_yarnLog;
};

// Converts the KnitCAD file at `path` for a machine of `systems` knitting
// systems; with PrintYarnInfo the yarn log is written beside it, as the
// file's name with ".log" (a log that cannot be written is skipped). The
// diagnostic lines of the conversion go to `diagnostics` when it is set.
VEK_EXPORT KnitcadStatus ConvertShimaKnitcadToCnt(const QString& path, int systems,
                                                  const ShimaControlParams& params,
                                                  KnitcadParts& parts,
                                                  KnitcadDiagnostics diagnostics = {});

}  // namespace compile
