#pragma once

#include "compiler/records/StollControlParmTag.h"
#include "compiler/convert/stoll/JacquardFile.h"
#include "compiler/convert/stoll/SintralLineTable.h"
#include "compiler/convert/stoll/SintralVariables.h"
#include "compiler/convert/stoll/StollCarrierTable.h"
#include "compiler/convert/stoll/StollPages.h"
#include "compiler/convert/stoll/StollRowLists.h"
#include "compiler/convert/stoll/StollStatus.h"
#include "platform/support/Export.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <vector>

// Converting a Stoll program, a SINTRAL program and its jacquard file, into
// the CNT and PAT parts of a machine file. The converter reads the jacquard
// rows, interprets the program into pages, mirrors their racking, marks the
// carriers brought in and taken out, optionally places the idle carriers
// and checks their positions, and lays the pages out as the CNT part.
namespace compile::stoll {

struct StollParts {
    std::vector<std::uint8_t> cnt;  // a header slot and one 580-byte image per page
    std::vector<std::uint8_t> pat;  // the needle pattern, trimmed to its used width
};

// One conversion, with everything it works on.
class VEK_EXPORT StollConverter {
public:
    StollConverter(int systems, const StollControlParmTag& params,
                   const StollDiagnostics& diagnostics);

    // Converts name + ".jac" and the program file of `ProgramPathOf`;
    // `parts` is filled only on success.
    StollStatus Convert(const QString& name, StollParts& parts);
    // The same for the bytes of the two files.
    StollStatus ConvertTexts(QByteArrayView jacquard, QByteArrayView program, StollParts& parts);

    // The program file of `name`, the path of the program without its
    // extension: the file name gets "CMS301." in front on a one-system
    // machine and "CMS320TC." on any other, and ".sin" behind.
    static QString ProgramPathOf(const QString& name, int systems);

private:
    StollStatus ConvertRead(StollParts& parts);
    void InterpretProgram();
    std::vector<tagCntDataPage2> OutputPages(const class JacquardMap& map);

    int m_systems;
    StollControlParmTag m_params;
    const StollDiagnostics& m_diagnostics;
    StollJacquardFile m_jacquard;
    SintralLineTable m_lines;
    SintralVariables m_variables;
    StollPages m_pages;
    StollCarrierTable m_carriers;
    StollRowLists m_rows;
};

// One conversion of the program `name` for a machine of `systems` knitting
// systems.
VEK_EXPORT StollStatus ConvertStollProgramToCnt(const QString& name, int systems,
                                                const StollControlParmTag& params,
                                                StollParts& parts,
                                                const StollDiagnostics& diagnostics);

VEK_EXPORT int GetStollConverterVersion();

}  // namespace compile::stoll
