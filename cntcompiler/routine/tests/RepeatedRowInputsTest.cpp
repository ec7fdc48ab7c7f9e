/*
 * Gives a fresh memory of the last row's inputs the same row twice, then a row that differs in one
 * input, twice, and then the first row again. A row may count as a repeat only when its inputs all
 * equal those of the row just before it.
 */
#include "cntcompiler/routine/RepeatedRowInputs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellok {
namespace {

using Row = std::vector<std::uint8_t>;

struct Inputs {
    Row colours{1, 1, 2, 2};
    Row jacquard{1, 2, 3, 1};
    Row kinds{2, 2, 0, 0};
    int modifier = 2;
};

bool Repeat(RepeatedRowInputs& kept, const Inputs& inputs) {
    return kept.Repeat(inputs.colours, inputs.jacquard, inputs.kinds, inputs.modifier);
}

TEST(RepeatedRowInputs, ARowRepeatsOnlyTheRowBeforeItWhole) {
    struct Case {
        std::string what;
        void (*change)(Inputs&);
    };
    const Case cases[] = {
        {"a row colour", [](Inputs& in) { in.colours[3] = 5; }},
        {"a jacquard colour", [](Inputs& in) { in.jacquard[0] = 2; }},
        {"a drawn backing kind", [](Inputs& in) { in.kinds[2] = 7; }},
        {"the kind modifier", [](Inputs& in) { in.modifier = 7; }},
        {"the width", [](Inputs& in) { in.colours.push_back(1); }},
        {"the drawn kinds gone", [](Inputs& in) { in.kinds.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RepeatedRowInputs kept;
        const Inputs first;
        EXPECT_FALSE(Repeat(kept, first)) << "the first row has none before it";
        EXPECT_TRUE(Repeat(kept, first));
        Inputs changed = first;
        c.change(changed);
        EXPECT_FALSE(Repeat(kept, changed));
        EXPECT_TRUE(Repeat(kept, changed)) << "the changed row is the one kept";
        // The first row was seen earlier, but `changed` has replaced it since, so it counts as
        // new: only the latest row is remembered, not a longer history.
        EXPECT_FALSE(Repeat(kept, first));
    }
}

}  // namespace
}  // namespace pellok
