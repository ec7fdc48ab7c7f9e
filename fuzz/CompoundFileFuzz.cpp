// The compound-file reader over any bytes, as a document is opened: its root
// storage's streams and "Contents". Every failure comes with a reason, and
// whatever streams it reads, written into a new compound file, read back the
// same.

#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"
#include "platform/storage/CompoundFileReader.h"
#include "platform/storage/CompoundFileWriter.h"

#include <vector>

namespace {

using vekfuzz::require;

using platform::CompoundFileReader;
using platform::CompoundStream;

// Beyond any input the fuzzer makes: the bound refuses no stream of a sound file.
constexpr qint64 kMaxStreamBytes = 1 << 20;

template <typename Result>
bool readable(const Result& result) {
    require(static_cast<bool>(result) == result.error().isEmpty());
    return static_cast<bool>(result);
}

std::vector<CompoundStream> readStreams(CompoundFileReader& file) {
    std::vector<CompoundStream> streams;
    for (const QString& name : file.streamNames()) {
        auto bytes = file.readStream(name, kMaxStreamBytes);
        if (readable(bytes)) {
            streams.push_back({name, std::move(*bytes)});
        }
    }
    return streams;
}

void checkRewrite(const std::vector<CompoundStream>& streams) {
    // Names the writer refuses (given twice, too long) can come from any file.
    auto rewritten = platform::compoundFileBytes(streams);
    if (!readable(rewritten)) {
        return;
    }
    auto again = CompoundFileReader::fromBytes(std::move(*rewritten));
    require(readable(again));
    for (const CompoundStream& stream : streams) {
        auto bytes = again->readStream(stream.name, stream.bytes.size());
        require(readable(bytes) && *bytes == stream.bytes);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto file = CompoundFileReader::fromBytes(vekfuzz::inputBytes(data, size));
    if (!readable(file)) {
        return 0;
    }
    readable(file->readStream(platform::kContentsStream, kMaxStreamBytes));
    checkRewrite(readStreams(*file));
    return 0;
}
