// The other maker's files over any bytes: the signature test, the ".001"
// pack's gzip and tar walk, and the conversion of a loose set. Whatever is
// converted is a whole CNT set: our header, a checksum that sums to 0, a YTX
// file of whole records.
//
// Input: one byte choosing the reader (0: signature, 1: a ".001" pack, else a
// loose set) and the number of systems (bits 2-3: 1 to 4), then the reader's
// bytes; a loose set gives its CNT, PAT and YAR bytes each behind a 16-bit
// little-endian length, then its PRM bytes.

#include "cntformat/CntFile.h"
#include "flatmachine/convert/RaynenConversion.h"
#include "flatmachine/convert/RaynenFiles.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"

#include <span>

namespace {

using vekfuzz::require;

void Convert(const velmar::RaynenFileSet& set, int systems) {
    const auto converted = velmar::ChangeToCNT_RN(set, systems);
    if (!converted) {
        return;
    }
    require(converted->cnt.size() == set.cnt.size() && converted->cnt[0] == 'Z' &&
            converted->cnt[1] == 'D');
    require(cntfile::HasValidCntChecksum(converted->cnt));
    require(converted->ytx.size() % velmar::kYtxRecordBytes == 0);
    require(converted->pat.size() == set.pat.size() && converted->prm == set.prm);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> input(data, size);
    if (input.empty()) {
        return 0;
    }
    const std::uint8_t choice = input[0];
    const int systems = 1 + (choice >> 2 & 3);
    input = input.subspan(1);
    switch (choice & 3) {
        case 0:
            velmar::HasRaynenSignature(input);
            break;
        case 1:
            if (const auto set = velmar::UnpackRaynenArchive(input)) {
                require(!set->cnt.empty() && set->cnt.size() % cntfile::CntRecordBytes == 0);
                Convert(*set, systems);
            }
            break;
        default: {
            velmar::RaynenFileSet set;
            set.cnt = vekfuzz::takePiece(input);
            set.pat = vekfuzz::takePiece(input);
            set.yar = vekfuzz::takePiece(input);
            set.prm.assign(input.begin(), input.end());
            Convert(set, systems);
        }
    }
    return 0;
}
