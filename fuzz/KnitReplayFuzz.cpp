// The knitting simulation's replay over any CNT page and YTX bytes and a
// small PAT canvas (read as KnitReplayInput.h says): the replay refuses or
// replays them, every line keeps a needle for each position, and anything
// read outside an array is the sanitizers' finding.

#include "fuzz/FuzzTarget.h"
#include "fuzz/KnitReplayInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using vekfuzz::require;
    const std::optional<vekfuzz::KnitReplayInput> input =
        vekfuzz::ReadKnitReplayInput(std::span(data, size));
    if (!input) {
        return 0;
    }
    velmar::KnitReplay replay(input->machine);
    const velmar::KnitLoadResult result =
        replay.LoadKnitData({input->pages, &input->pat, input->ytx}, {});
    require(replay.Lines().size() <= input->pages.size() * 4);
    if (result.status == velmar::KnitLoadStatus::Loaded) {
        require(replay.NeedleCount() == input->pat.width() + 2 * velmar::KnitReplay::Margin);
    }
    for (const velmar::tagSimulateKnitLine& line : replay.Lines()) {
        require(line.NeedleCount == replay.NeedleCount());
        require(line.Needles().size() == line.NeedleCount);
    }
    return 0;
}
