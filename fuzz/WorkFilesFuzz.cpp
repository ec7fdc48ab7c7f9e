// The work page's file readers over any bytes: a .WOK file is read only at
// its lengths and reads back as written, and a .SAV record that is taken
// gives back the parameters it was given.

#include "flatmachine/workparams/SavRecord.h"
#include "flatmachine/workparams/WokFile.h"
#include "fuzz/FuzzTarget.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

namespace {

using vekfuzz::require;

constexpr std::array<std::size_t, 6> kWokLengths{1282, 1294, 770, 782, 642, 654};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);

    compile::tagWorkParamData wok;
    const compile::tagWorkParamData untouched = wok;
    const bool read = velmar::ReadWokFile(input, wok);
    require(read == (std::find(kWokLengths.begin(), kWokLengths.end(), size) != kWokLengths.end()));
    if (read) {
        compile::tagWorkParamData again;
        require(velmar::ReadWokFile(velmar::WokFileBytes(wok), again) && again == wok);
    } else {
        require(wok == untouched);
    }

    if (std::optional<velmar::SavRecord> record = velmar::SavRecord::FromFile(input)) {
        compile::tagWorkParamData params;
        record->TakeInto(params);
        velmar::SavRecord written = *record;
        written.PutFrom(params);
        compile::tagWorkParamData again;
        written.TakeInto(again);
        require(again == params);
        require(velmar::SavRecord::FromFile(written.Bytes()).has_value());
    }
    return 0;
}
