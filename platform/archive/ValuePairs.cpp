/*
 * Writes and reads a list of named 32-bit values that ends with a pair of empty name and -1. Both
 * directions go through VisitPair, so name and value keep the same order in each.
 */
#include "platform/archive/ValuePairs.h"

#include "platform/archive/Archive.h"

namespace platform {
namespace {

constexpr std::int32_t kEndValue = -1;

class PairWriter {
public:
    explicit PairWriter(ArchiveWriter& archive) : m_archive(archive) {}
    void Name(QStringView name) { m_archive.writeString(name); }
    void Value(std::int32_t value) { m_archive.writeI32(value); }

private:
    ArchiveWriter& m_archive;
};

class PairReader {
public:
    explicit PairReader(ArchiveReader& archive) : m_archive(archive) {}
    void Name(QString& name) { name = m_archive.readString(); }
    void Value(std::int32_t& value) { value = m_archive.readI32(); }

private:
    ArchiveReader& m_archive;
};

// The one field list of a pair, for the writer (over const fields) and the
// reader.
template <typename Io, typename Name, typename Value>
void VisitPair(Io& io, Name& name, Value& value) {
    io.Name(name);
    io.Value(value);
}

}  // namespace

// An empty name with -1 must not be passed for an ordinary pair, since the reader stops there.
void writeValuePair(ArchiveWriter& archive, QStringView name, std::int32_t value) {
    PairWriter writer(archive);
    VisitPair(writer, name, value);
}

void writeEndPair(ArchiveWriter& archive) {
    writeValuePair(archive, {}, kEndValue);
}

ValuePairs readValuePairs(ArchiveReader& archive) {
    PairReader reader(archive);
    ValuePairs pairs;
    for (;;) {
        QString name;
        std::int32_t value = 0;
        VisitPair(reader, name, value);
        // Both halves must match: an empty name with value 0 is stored like other pairs, and so is
        // a named -1.
        if (name.isEmpty() && value == kEndValue) {
            return pairs;
        }
        // A repeated name keeps its last value.
        pairs[name] = value;
    }
}

}  // namespace platform
