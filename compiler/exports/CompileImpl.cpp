#include "compiler/exports/CompileImpl.h"

#include "compiler/exports/DocumentConversion.h"
#include "compiler/exports/FullCompile.h"
#include "compiler/exports/HcdFileParts.h"
#include "compiler/exports/HcdPartReplace.h"
#include "compiler/exports/MachineFileSetPack.h"
#include "compiler/exports/StollProgramConversion.h"
#include "compiler/hcd/HcdSummary.h"

#include <numeric>
#include <span>
#include <vector>

namespace compile {

namespace {

// Nothing thrown leaves the library: any failure on the way is a FALSE.
template <typename Call>
int guarded(Call&& call) noexcept {
    try {
        return call() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

int systemsOf(PellokTypeEnum type) {
    return type == 1 || type == 3 ? 3 : 2;
}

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

int CCompileImpl::CF_C(const QString& /*path*/, std::uint32_t /*value*/) {
    return 1;
}

void CCompileImpl::CI_A(const std::uint32_t* values, std::uint32_t* sum) {
    const std::span<const std::uint32_t, 32> added(values, 32);
    *sum = std::accumulate(added.begin(), added.end(), *sum);
}

int CCompileImpl::CF_A(const tagDataBufferInfo& sectioned, const tagDataBufferInfo& block,
                       tagWorkParamData& data) {
    return guarded([&] {
        return WorkParamsFromSectioned(sectioned.bytes(), data) ||
               WorkParamsFromBlock(block.bytes(), data);
    });
}

}  // namespace compile
