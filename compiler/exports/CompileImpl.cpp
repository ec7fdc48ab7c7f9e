/*
 * Gives the library's work one face of static calls that hold no state between them. Most pass
 * their arguments to a worker function inside guarded, which turns its result or an exception into
 * 1 or 0. CF_D does more: it reads an HCD file through CF_5, prepares a request from its parts,
 * and sends it with CI_B to one service URL or a second, keeping the output files only when a
 * reply was applied.
 */
#include "compiler/exports/CompileImpl.h"

#include "compiler/exports/DocumentConversion.h"
#include "compiler/exports/FullCompile.h"
#include "compiler/exports/HcdFileParts.h"
#include "compiler/exports/HcdPartReplace.h"
#include "compiler/exports/KnitcadFileConversion.h"
#include "compiler/exports/MachineFileSetPack.h"
#include "compiler/exports/OnlineConversion.h"
#include "compiler/exports/StollProgramConversion.h"
#include "compiler/hcd/HcdSummary.h"
#include "compiler/convert/knitcad/KnitcadConverter.h"
#include "compiler/convert/stoll/StollConverter.h"
#include "compiler/transfer/SoapUtil.h"
#include "compiler/transfer/TransferError.h"
#include "compiler/transfer/TransferSettings.h"

#include <numeric>
#include <optional>
#include <span>
#include <vector>

namespace compile {

namespace {

// Nothing thrown leaves the library: any failure on the way is a FALSE.
template <typename Call>
int guarded(Call&& call) noexcept {
    try {
        // Workers with a status enum are compared with their one success value in the lambda, so
        // every other status becomes 0 here.
        return call() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

constexpr std::uint32_t KnitcadConverterKind = 1;
constexpr std::uint32_t StollConverterKind = 2;

// Type 1 or 3 gives 3 systems; type 2, like any unlisted value, gives 2.
int systemsOf(PellokTypeEnum type) {
    return type == 1 || type == 3 ? 3 : 2;
}

// Machines of kind 4 (System 2+2) are not converted.
constexpr std::uint32_t kUnconvertibleKind = 4;

// The conversion this client asks for: 16-system patterns for 8-system machines.
constexpr QStringView kTransferRequestCode = u"16TO08";
constexpr QStringView kTransferMethod = u"TransferVEK";

}  // namespace

int CCompileImpl::CF_0(const QString& name, tagMachineCompileInfo& info,
                       const tagBuildHcdInfo& build, int systems,
                       const StollControlParmTag& params) {
    return guarded([&] { return ConvertStollProgram(name, info, build, systems, params); });
}

int CCompileImpl::CF_1(const QString& basePath, tagMachineCompileInfo& info,
                       const tagMachineCompileParameter& /*options*/, const tagBuildHcdInfo& build,
                       PellokTypeEnum type) {
    return guarded([&] { return PackMachineFileSet(basePath, info, build, systemsOf(type)); });
}

int CCompileImpl::CF_2(const QString& path, tagMachineCompileInfo& info,
                       const tagBuildHcdInfo& build, int systems,
                       const ShimaControlParams& params) {
    return guarded([&] { return ConvertKnitcadFile(path, info, build, systems, params); });
}

int CCompileImpl::CF_3(const QString& path, tagHcdSummaryInfo& summary) {
    return guarded([&] { return ReadHcdSummary(path, summary) == HcdOpenStatus::Opened; });
}

int CCompileImpl::CF_4(const QString& path, const tagHcdModifyInfo& modify) {
    return guarded([&] { return ModifyHcdFile(path, modify) == HcdModifyStatus::Modified; });
}

int CCompileImpl::CF_4(const QString& path, std::uint32_t number, const tagDataBufferInfo& part,
                       const tagBuildHcdInfo& build) {
    return guarded([&] { return ReplaceHcdPart(path, number, part, build); });
}

int CCompileImpl::CF_5(const QString& path, tagHcdBufferInfo& parts, int uncompress,
                       HcdHeaderBytes* header) {
    return guarded([&] {
        return ReadHcdFileParts(path, parts, uncompress != 0, header, HcdWorkPartForm::OlderLayout);
    });
}

int CCompileImpl::CF_5(const QString& path, std::uint32_t number, tagDataBufferInfo& part) {
    return guarded([&] { return ReadHcdFilePart(path, number, part); });
}

int CCompileImpl::CF_6(const QString& path) {
    return guarded([&] {
        // Takes the bytes that OpenHcdFile hands back; they are dropped, since only the status is
        // the answer.
        std::vector<std::uint8_t> file;
        return OpenHcdFile(path, file) == HcdOpenStatus::Opened;
    });
}

int CCompileImpl::CF_7(const QString& path, tagHcdBufferInfo& output,
                       const tagMachineCompileParameter& options, const tagBuildHcdInfo& build) {
    return guarded([&] { return CompilePatternDocument(path, output, options, build); });
}

int CCompileImpl::CF_8(const QString& /*path*/) {
    return 0;
}

int CCompileImpl::CF_9(const QString& path, tagHcdBufferInfo& output,
                       const tagMachineCompileParameter& options) {
    return guarded([&] { return ConvertPatternDocument(path, output, options); });
}

int CCompileImpl::CF_B(std::uint32_t which) {
    switch (which) {
        case KnitcadConverterKind:
            return KnitcadConverterVersion;
        case StollConverterKind:
            return stoll::GetStollConverterVersion();
        default:
            return 0;
    }
}

int CCompileImpl::CF_C(const QString& /*path*/, std::uint32_t /*value*/) {
    return 1;
}

int CCompileImpl::CF_D(const QString& basePath, std::uint32_t kind, const QString& userCode,
                       const QString& password, const QString& machineId) {
    // These checks come before any file is read or written, so a refused call leaves existing
    // output files alone.
    if (kind == kUnconvertibleKind || userCode.isEmpty() || password.isEmpty() ||
        machineId.isEmpty() || !TransferPasswordFitsCodePage(password)) {
        return 0;
    }
    const OnlineConversionFiles files(basePath);
    tagHcdBufferInfo parts;
    // The four-argument overload, with uncompress set and no header wanted. It is guarded itself,
    // and a failure here comes before the removal guard exists, so nothing is deleted.
    if (CF_5(files.hcd, parts, 1, nullptr) == 0) {
        return 0;
    }
    return guarded([&] {
        // Declared inside the guarded lambda so that its destructor runs on every way out, a
        // return or an exception, before guarded answers 0. Only Keep, called after a successful
        // conversion, spares the output files.
        OutputsRemovedOnFailure removal(files);
        const std::optional<std::vector<std::uint8_t>> request =
            PrepareTransferRequest(parts, files, kind);
        if (!request) {
            return false;
        }
        const TransferServiceConfig config = ReadTransferServiceConfig();
        const auto attempt = [&](const QString& url) {
            // Each attempt gets a client of its own, so the second URL starts without any state
            // from the failed first connection.
            CSoapUtil client(config.client);
            return CI_B(client, url, userCode, password, machineId, *request, parts, files) != 0;
        };
        bool converted = false;
        // Only a CTransferError leads to the second URL. A plain 0 from the first attempt is
        // final, and any other exception goes straight to guarded. A CTransferError from the
        // second attempt is thrown inside the handler, so this try does not catch it again and the
        // call ends as 0.
        try {
            converted = attempt(config.urls[0]);
        } catch (const CTransferError&) {
            converted = attempt(config.urls[1]);
        }
        if (converted) {
            removal.Keep();
        }
        return converted;
    });
}

// Not wrapped in guarded, unlike the public calls: a CTransferError has to reach CF_D, which would
// otherwise see a 0 and never try the second URL.
int CCompileImpl::CI_B(CSoapUtil& client, const QString& url, const QString& userCode,
                       const QString& password, const QString& machineId,
                       std::span<const std::uint8_t> request, const tagHcdBufferInfo& parts,
                       const OnlineConversionFiles& files) {
    // The order matters: the || stops at the first failure, so the service is called only once
    // connected, and the reply is read only after a call that succeeded.
    if (!client.Connect(url) ||
        !client.CallTransferService(kTransferRequestCode.toString(), kTransferMethod.toString(),
                                    userCode, password, machineId, request)) {
        return 0;
    }
    return ApplyTransferReply(client.GetReplyData(), parts, files) ? 1 : 0;
}

void CCompileImpl::CI_A(const std::uint32_t* values, std::uint32_t* sum) {
    // The caller must pass at least 32 values; the span takes that on trust. The sum goes on from
    // what it already holds and wraps at 32 bits: 0xFFFFFFFF plus values that total 2 leaves 1.
    const std::span<const std::uint32_t, 32> added(values, 32);
    *sum = std::accumulate(added.begin(), added.end(), *sum);
}

int CCompileImpl::CF_A(const tagDataBufferInfo& sectioned, const tagDataBufferInfo& block,
                       tagWorkParamData& data) {
    return guarded([&] {
        // The block is read only when the sectioned part answers false. An exception from the
        // sectioned part skips the block as well and gives 0.
        return WorkParamsFromSectioned(sectioned.bytes(), data) ||
               WorkParamsFromBlock(block.bytes(), data);
    });
}

}  // namespace compile
