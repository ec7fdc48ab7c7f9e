#pragma once

#include <functional>
#include <future>
#include <system_error>
#include <type_traits>
#include <utility>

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

}  // namespace platform
