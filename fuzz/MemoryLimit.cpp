// The memory limit of the targets that read documents: a document that makes
// canvases far larger than itself is a finding, not a slow run. The limits go
// in front of the command line's own flags, which libFuzzer reads after them,
// so a run may still ask for others.

#include <cstddef>
#include <span>
#include <vector>

namespace {

char rssLimitFlag[] = "-rss_limit_mb=1024";
char mallocLimitFlag[] = "-malloc_limit_mb=128";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<char*> arguments;
    const std::span given(*argv, static_cast<std::size_t>(*argc));
    arguments.assign({given.front(), rssLimitFlag, mallocLimitFlag});
    arguments.insert(arguments.end(), given.begin() + 1, given.end());
    arguments.push_back(nullptr);
    *argc = static_cast<int>(arguments.size() - 1);
    *argv = arguments.data();
    return 0;
}
