// The work-parameter readers over any bytes: each either refuses the buffer
// or gives a result that its writer turns back into consistent bytes, and a
// failed conversion leaves its buffer as it was.

#include "compiler/workparams/WorkParams.h"
#include "fuzz/FuzzTarget.h"

namespace {

using vekfuzz::require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const compile::WorkBytes input(data, data + size);

    compile::tagWorkParamData fromSectioned;
    const bool sectionedRead = compile::WorkParamsFromSectioned(input, fromSectioned);
    require(!sectionedRead || compile::ReadSectioned(input).has_value());

    compile::tagWorkParamData fromBlock;
    require(compile::WorkParamsFromBlock(input, fromBlock) == (size == compile::WorkBlockBytes));

    if (const auto layout = compile::ReadOlderLayout(input)) {
        require(compile::ReadOlderLayout(compile::WriteOlderLayout(*layout)) == layout);
    }

    compile::WorkBytes work = input;
    if (compile::NormaliseWorkBuffer(work)) {
        require(work.size() == compile::WorkBlockBytes);
        compile::OlderFromWorkBlock(work);
        require(work.size() == compile::OlderLayoutBytes);
    } else {
        require(work == input);
    }

    compile::WorkBytes sectioned = input;
    if (compile::NormaliseSectionedBuffer(sectioned)) {
        require(compile::IsSectioned(sectioned));
    } else {
        require(sectioned == input);
    }
    compile::WorkBytes fromOlder;
    compile::SectionedFromOlder(input, fromOlder);
    require(fromOlder.empty() || compile::ReadSectioned(fromOlder).has_value());
    return 0;
}
