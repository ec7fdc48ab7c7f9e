// The yarn fill plan reader over any bytes: what it reads has no negative
// revolution, and a plan written of it reads back the same.

#include "flatmachine/yarn/YfcFile.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using vekfuzz::require;
    const std::optional<velmar::YarnFillPlan> plan =
        velmar::ReadYfcFile(vekfuzz::inputBytes(data, size));
    if (!plan) {
        return 0;
    }
    require(plan->records.size() * 24 <= size);
    for (const velmar::tagYarnFillData& record : plan->records) {
        require(record.revolution >= 0);
    }
    const QByteArray again = velmar::YfcFileBytes(*plan);
    require(velmar::ReadYfcFile(again).has_value());
    require(velmar::YfcFileBytes(*velmar::ReadYfcFile(again)) == again);
    return 0;
}
