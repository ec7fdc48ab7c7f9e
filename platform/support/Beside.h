#pragma once

#include <cstddef>
#include <functional>
#include <future>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

// Header only, so that the compile program uses it without linking a
// library of ours.
namespace platform {

// Starts `work` on a thread of its own and gives its future. When the system
// has no thread to give, the work is done on the thread that asks for its
// result: a busy machine makes the job slower rather than failing it.
template <typename Work>
std::future<std::invoke_result_t<std::decay_t<Work>&>> startBeside(Work&& work) {
    try {
        // A copy, so that `work` is still whole should no thread start.
        return std::async(std::launch::async, std::decay_t<Work>(work));
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, std::forward<Work>(work));
    }
}

// `work(0)` to `work(count - 1)` side by side: the first on the calling
// thread, each other on a thread of its own (or after the first, when it
// gets none); their results in that order. `work` must be safe to call on
// several threads at once.
template <typename Work>
auto doSideBySide(std::size_t count, const Work& work)
    -> std::vector<std::invoke_result_t<const Work&, std::size_t>> {
    using Result = std::invoke_result_t<const Work&, std::size_t>;
    std::vector<std::future<Result>> beside;
    for (std::size_t index = 1; index < count; ++index) {
        beside.push_back(startBeside([&work, index] { return work(index); }));
    }
    std::vector<Result> results;
    results.reserve(count);
    if (count != 0) {
        results.push_back(work(0));
    }
    for (std::future<Result>& result : beside) {
        results.push_back(result.get());
    }
    return results;
}

}  // namespace platform
