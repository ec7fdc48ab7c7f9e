#pragma once

namespace compile {

// Whether `test` holds for one of the systems 1 to `systems` other than
// `system`: the tests a system asks of the rest of its page.
template <typename Test>
bool AnyOtherSystem(int system, int systems, Test&& test) {
    for (int other = 1; other <= systems; ++other) {
        if (other != system && test(other)) {
            return true;
        }
    }
    return false;
}

}  // namespace compile
