#pragma once

#include "compiler/hcd/HcdFileRecords.h"
#include "compiler/hcd/HcdRecords.h"
#include "compiler/records/PartBuffers.h"
#include "compiler/records/MachineCompileInfo.h"
#include "compiler/records/MachineCompileParameter.h"
#include "compiler/records/ShimaControlParams.h"
#include "compiler/records/StollControlParmTag.h"
#include "compiler/workparams/WorkParams.h"
#include "platform/support/Export.h"

#include <QString>

#include <cstdint>
#include <span>

namespace compile {

class CSoapUtil;
struct OnlineConversionFiles;

// The compile program a machine file set comes from: 1 and 3 stand for a
// machine of three knitting systems, every other value for one of two.
enum PellokTypeEnum : int {};

// The entry points of the compile library. Every call does its work on the
// caller's thread, answers TRUE (1) or FALSE (0) and throws nothing. Buffers
// handed back belong to the caller.
class VEK_EXPORT CCompileImpl {
public:
    CCompileImpl() = delete;

    // Converts the Stoll program `name` (its path without extension: the
    // jacquard file name + ".jac" and its SINTRAL program) into name +
    // ".HCD" for a machine of `systems` knitting systems. A program that
    // does not convert is told with the converter's message.
    static int CF_0(const QString& name, tagMachineCompileInfo& info, const tagBuildHcdInfo& build,
                    int systems, const StollControlParmTag& params);

    // Packs the machine file set base + ".CNT", ".PAT", ... into base + ".HCD".
    // The .CNT and .PAT files must exist; the others are taken when present.
    static int CF_1(const QString& basePath, tagMachineCompileInfo& info,
                    const tagMachineCompileParameter& options, const tagBuildHcdInfo& build,
                    PellokTypeEnum type);

    // Converts the KnitCAD design file at `path` into the HCD file beside it,
    // named with ".HCD" for the file's extension, for a machine of `systems`
    // knitting systems. A file that is missing or does not convert is told
    // with the converter's message.
    static int CF_2(const QString& path, tagMachineCompileInfo& info, const tagBuildHcdInfo& build,
                    int systems, const ShimaControlParams& params);

    // The header texts and values of an HCD file.
    static int CF_3(const QString& path, tagHcdSummaryInfo& summary);

    // Rewrites header texts 3 to 5 of an HCD file in place.
    static int CF_4(const QString& path, const tagHcdModifyInfo& modify);

    // Replaces the part of single-part number `number` of an HCD file:
    // 1 CNT, 2 PAT, 4 row map, 5 work parameters, 6 SAV, 7 PRM, 8 sectioned
    // work parameters, 12 and 13 the parts of slots 19 and 20.
    static int CF_4(const QString& path, std::uint32_t number, const tagDataBufferInfo& part,
                    const tagBuildHcdInfo& build);

    // Reads every part of an HCD file into `parts`, uncompressed when
    // `uncompress` is set (the sectioned work parameters stay as stored), and
    // its header into `header` when one is given.
    static int CF_5(const QString& path, tagHcdBufferInfo& parts, int uncompress,
                    HcdHeaderBytes* header);

    // Reads the part of single-part number `number`, uncompressed.
    static int CF_5(const QString& path, std::uint32_t number, tagDataBufferInfo& part);

    // Whether the file is an HCD file that opens.
    static int CF_6(const QString& path);

    // Compiles the pattern document at `path` into the HCD file beside it,
    // named as the document with ".HCD", and shows the compile report. The
    // expanded canvases of a pattern with macro colours are left in
    // `output`. A compile of the CNT part alone writes no file and answers
    // FALSE.
    static int CF_7(const QString& path, tagHcdBufferInfo& output,
                    const tagMachineCompileParameter& options, const tagBuildHcdInfo& build);

    // Always FALSE.
    static int CF_8(const QString& path);

    // Reads the pattern document at `path` and expands its macro colours
    // into the knit, intarsia, jacquard and function-line canvases of
    // `output`, slots 6 to 9; `output` stays empty for a pattern that has
    // none. The failures are shown: a document that does not read, or a
    // conversion that stops.
    static int CF_9(const QString& path, tagHcdBufferInfo& output,
                    const tagMachineCompileParameter& options);

    // The work parameters of a file: from its sectioned part, or when that
    // does not read, from its work-parameter block.
    static int CF_A(const tagDataBufferInfo& sectioned, const tagDataBufferInfo& block,
                    tagWorkParamData& data);

    // The version of a converter: 1 the KnitCAD converter, 2 the Stoll
    // converter; 0 for anything else.
    static int CF_B(std::uint32_t which);

    // Always TRUE.
    static int CF_C(const QString& path, std::uint32_t value);

    // Converts the machine file base + ".HCD" of a 16-system machine for an
    // 8-system one through the transfer service: writes its PRM and PAT
    // parts beside it, sends its CNT part and writes the converted CNT and
    // PAT files (and the corrected PRM) as the reply says. The first service
    // URL of the settings is tried, and the second when the first cannot be
    // reached. FALSE at once for machine kind 4 or an empty user code,
    // password or machine id; every failure after the file was read removes
    // the four output files.
    static int CF_D(const QString& basePath, std::uint32_t kind, const QString& userCode,
                    const QString& password, const QString& machineId);

private:
    // Adds the 32 values of `values` to `sum`.
    static void CI_A(const std::uint32_t* values, std::uint32_t* sum);

    // One call of the service at `url` with the masked request, and the
    // reply written out. Throws CTransferError when the service cannot be
    // reached and CCompileException for a reply too new to read.
    static int CI_B(CSoapUtil& client, const QString& url, const QString& userCode,
                    const QString& password, const QString& machineId,
                    std::span<const std::uint8_t> request, const tagHcdBufferInfo& parts,
                    const OnlineConversionFiles& files);
};

}  // namespace compile
