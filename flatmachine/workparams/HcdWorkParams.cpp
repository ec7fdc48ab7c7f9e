/*
 * Moves the work parameters between an HCD file and tagWorkParamData by way of the file's numbered
 * parts. Reading hands parts 8 and 5 to CF_A for conversion and checks part 6 just for being
 * empty, which helps to settle the build flag. Writing turns the parameters into bytes, merges
 * them into a block and stores that as part 5, with the flag in the build record.
 */
#include "flatmachine/workparams/HcdWorkParams.h"

#include "compiler/exports/CompileImpl.h"
#include "flatmachine/workparams/WorkParamValues.h"

namespace velmar {
namespace {

constexpr std::uint32_t kBlockPart = 5;
constexpr std::uint32_t kSavPart = 6;
constexpr std::uint32_t kSectionedPart = 8;

compile::tagDataBufferInfo ReadPart(const QString& path, std::uint32_t number) {
    compile::tagDataBufferInfo part;
    compile::CCompileImpl::CF_5(path, number, part);
    return part;
}

}  // namespace

std::optional<HcdWorkParams> ReadHcdWorkParams(const QString& path) {
    const compile::tagDataBufferInfo sectioned = ReadPart(path, kSectionedPart);
    const compile::tagDataBufferInfo block = ReadPart(path, kBlockPart);
    const compile::tagDataBufferInfo sav = ReadPart(path, kSavPart);
    HcdWorkParams read;
    if (compile::CCompileImpl::CF_A(sectioned, block, read.params) == 0) {
        return std::nullopt;
    }
    // The && is taken before the ?:, so 0 needs both tests: part 8 empty with part 6 present gives
    // 0, both empty gives 1.
    read.buildHcdFlag = sectioned.IsEmpty() && !sav.IsEmpty() ? 0 : 1;
    return read;
}

bool WriteHcdWorkParams(const QString& path, const compile::tagWorkParamData& params,
                        int buildHcdFlag) {
    const compile::tagDataBufferInfo stored = ReadPart(path, kBlockPart);
    compile::WorkParamBlock block;
    if (const auto whole = compile::WorkParamBlock::FromBytes(stored.bytes())) {
        block = *whole;
    } else {
        compile::InitWorkBlock(block);
    }
    // CF_4 comes after this step, so a refused conversion returns before the file is touched.
    if (!compile::WorkBlockFromOlder(block, WorkParamBytes(params))) {
        return false;
    }
    compile::tagDataBufferInfo part;
    compile::tagBuildHcdInfo build;
    build.keepSectioned = static_cast<std::uint32_t>(buildHcdFlag);
    return part.Alloc(block.ToBytes()) &&
           compile::CCompileImpl::CF_4(path, kBlockPart, part, build) != 0;
}

}  // namespace velmar
