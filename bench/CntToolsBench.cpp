// The "View CNT" page's Stat and Find over the CNT file of 40 000 pages,
// each against one plain pass that reads every page's four system pages.
// Find looks for the PAT line that only the last page uses.
#include "bench/support/BigCnt.h"
#include "bench/support/ColdAndWarm.h"
#include "flatmachine/cntview/SysWnd.h"
#include "flatmachine/cntview/tools/CntFindDlg.h"
#include "flatmachine/cntview/tools/CntStatistics.h"
#include "settings/controls/CustomList.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vekbench;

void ReadSystemPages(benchmark::State& state, Start start) {
    LoadedPage loaded;
    const velmar::CntRows& rows = loaded.page.Rows();
    RunRounds(state, start, [&] {
        std::uint32_t sum = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const cntfile::tagPellokCntPage row = rows.Row(i);
            for (int s = 1; s <= static_cast<int>(cntfile::tagPellokCntPage::SystemCount); ++s) {
                cntfile::tagPellokSysPage system;
                row.GetSysPage(s, system);
                sum += system.carrierWord + system.frontPatLine;
            }
        }
        benchmark::DoNotOptimize(sum);
    });
}

void Stat(benchmark::State& state, Start start) {
    LoadedPage loaded;
    RunRounds(state, start, [&] {
        const velmar::tagCntStatData data = velmar::CollectCntStatistics(loaded.page.Rows(), 3, 3);
        benchmark::DoNotOptimize(data.knitEfficiency);
    });
}

void Find(benchmark::State& state, Start start) {
    LoadedPage loaded;
    velmar::CCntFindDlg dialog(&loaded.page);
    dialog.Condition().SetSysPage({.frontPatLine = kLastPagesLine}, true);
    RunRounds(state, start, [&] {
        dialog.OnFind();
        if (dialog.ResultList().rowCount() != 1) {
            state.SkipWithError("the last page was not found alone");
        }
    });
}

const WarmOnly StatCnt{"ViewCntStat", Stat, ReadSystemPages, Aim::Ratio(2)};
const WarmOnly FindCnt{"ViewCntFind", Find, ReadSystemPages, Aim::Ratio(2)};

}  // namespace
