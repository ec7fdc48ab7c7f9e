// The archive reader over any bytes: the input is read as a sequence of calls,
// each chosen by the next byte of the input itself (see Call); raw blocks and
// skips take their count from the signed 16-bit number after that byte.

#include "fuzz/FuzzTarget.h"
#include "platform/archive/Archive.h"

namespace {

using vekfuzz::require;

using platform::ArchiveError;
using platform::ArchiveReader;
using platform::ArchiveWriter;

enum class Call : std::uint8_t { U8, U16, I16, U32, I32, U64, I64, Double, String, Bytes, Skip };
constexpr std::uint8_t kCallCount = static_cast<std::uint8_t>(Call::Skip) + 1;

// Whatever string was read, the writer's record of it reads back the same.
void checkStringRoundTrip(const QString& text) {
    ArchiveWriter writer;
    writer.writeString(text);
    ArchiveReader reader(writer.data());
    require(reader.readString() == text);
    require(reader.atEnd());
}

void perform(ArchiveReader& reader, Call call, qsizetype count) {
    switch (call) {
        case Call::U8:
            reader.readU8();
            break;
        case Call::U16:
            reader.readU16();
            break;
        case Call::I16:
            reader.readI16();
            break;
        case Call::U32:
            reader.readU32();
            break;
        case Call::I32:
            reader.readI32();
            break;
        case Call::U64:
            reader.readU64();
            break;
        case Call::I64:
            reader.readI64();
            break;
        case Call::Double:
            reader.readDouble();
            break;
        case Call::String:
            checkStringRoundTrip(reader.readString());
            break;
        case Call::Bytes:
            require(reader.readBytes(count).size() == count);
            break;
        case Call::Skip:
            reader.skip(count);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto length = static_cast<qsizetype>(size);
    ArchiveReader reader(QByteArray::fromRawData(reinterpret_cast<const char*>(data), length));
    try {
        while (!reader.atEnd()) {
            const auto call = static_cast<Call>(reader.readU8() % kCallCount);
            const qsizetype count =
                call == Call::Bytes || call == Call::Skip ? reader.readI16() : 0;
            const qsizetype before = reader.position();
            try {
                perform(reader, call, count);
            } catch (const ArchiveError&) {
                // A failed read takes nothing.
                require(reader.position() == before);
                return 0;
            }
        }
    } catch (const ArchiveError&) {
        // The input ended inside a call's own selector or count.
    }
    return 0;
}
