/*
 * Reads a craft file's tree of objects from an archive. ReadSequence handles the framing of the
 * records and hands each tag to a callback, which takes the value and reports whether it knew the
 * tag. The Serialize methods supply these callbacks: integers are found in tables that pair a tag
 * with a member's address, and a garment piece passes its row groups on to the item list, which
 * reads a nested sequence for each group. All levels share one archive position, so a callback
 * must consume a known value in full before the next tag is read.
 */
#include "flatmachine/craft/QPData.h"

#include "platform/archive/Archive.h"

#include <array>
#include <functional>

namespace velmar {
namespace {

constexpr int kMostRecordsOfASequence = 51;
constexpr QStringView kEndTag = u"DENDDEND";

// The smallest item a count can stand for: its "DENDDEND" record alone.
constexpr qsizetype kSmallestItemBytes = 4 + 1 + 8;

// The callback's answer tells ReadSequence where the archive stands: past the value, still in
// front of it, or at a point from which this sequence cannot go on.
enum class Record {
    Read,     // a known tag's value was read
    Unknown,  // not a tag of this object: passed over by its length
    Bad,      // the value cannot be read: the sequence ends here
};

using RecordReader = std::function<Record(QStringView tag, platform::ArchiveReader& archive)>;

// The record sequence of one object; `read` takes each record's value.
void ReadSequence(platform::ArchiveReader& archive, const RecordReader& read) {
    for (int records = 0;; ++records) {
        const std::int32_t tagLength = archive.readI32();
        const QString tag = archive.readString();
        // The limit is tested after the tag is read, so 51 records are handled and a 52nd tag is
        // consumed but dropped. The end tag returns here too, before a value length is read for
        // it.
        if (tag.size() != tagLength || tag == kEndTag || records == kMostRecordsOfASequence) {
            return;
        }
        const std::int32_t valueLength = archive.readI32();
        switch (read(tag, archive)) {
            case Record::Read:
                break;
            case Record::Unknown:
                // The length has to lie within the remaining data before it is used to skip.
                if (valueLength < 0 || valueLength > archive.remaining()) {
                    return;
                }
                archive.skip(valueLength);
                break;
            case Record::Bad:
                return;
        }
    }
}

struct IntegerField {
    QStringView tag;
    std::int32_t* value;
};

// Reads the record when its tag is one of `fields`.
template <std::size_t N>
Record ReadIntegerField(const std::array<IntegerField, N>& fields, QStringView tag,
                        platform::ArchiveReader& archive) {
    for (const IntegerField& field : fields) {
        if (field.tag == tag) {
            *field.value = archive.readI32();
            return Record::Read;
        }
    }
    return Record::Unknown;
}

}  // namespace

void CQPItem::Serialize(platform::ArchiveReader& archive) {
    const std::array<IntegerField, 8> fields{{{u"NJH00000", &m_nJH},
                                              {u"NPART100", &m_nPart1},
                                              {u"NPART200", &m_nPart2},
                                              {u"NPART300", &m_nPart3},
                                              {u"NBL00000", &m_nBL},
                                              {u"BCOLLAR0", &m_collar},
                                              {u"NDIRECTI", &m_direction},
                                              {u"BJB00000", &m_bJB}}};
    ReadSequence(archive, [&](QStringView tag, platform::ArchiveReader& reader) {
        return ReadIntegerField(fields, tag, reader);
    });
}

const CQPItem* CQPItemList::GetItem(int index) const {
    if (index < 0 || index >= GetCount()) {
        return nullptr;
    }
    // The list keeps ownership. The pointer ends with DeleteAll, which a newly read item record
    // also calls.
    return m_items[static_cast<std::size_t>(index)].get();
}

void CQPItemList::DeleteAll() {
    m_items.clear();
}

void CQPItemList::Serialize(platform::ArchiveReader& archive) {
    ReadSequence(archive, [this](QStringView tag, platform::ArchiveReader& reader) {
        if (tag != u"QPITEM00") {
            return Record::Unknown;
        }
        // Clearing first makes a repeated record replace the earlier items instead of adding to
        // them, and leaves the list empty when the count is refused.
        DeleteAll();
        const std::int32_t count = reader.readI32();
        // Each item takes at least 13 bytes, so 130 remaining bytes admit a count of 10 at most.
        // This bounds the loop before an item is allocated.
        if (count < 0 || count > reader.remaining() / kSmallestItemBytes) {
            return Record::Bad;
        }
        for (std::int32_t i = 0; i < count; ++i) {
            auto item = std::make_unique<CQPItem>();
            item->Serialize(reader);
            m_items.push_back(std::move(item));
        }
        return Record::Read;
    });
}

void CQPData::Serialize(platform::ArchiveReader& archive) {
    const std::array<IntegerField, 9> fields{{{u"BSLEEVE0", &m_sleeve},
                                              {u"NPBJG000", &m_ribbingKind},
                                              {u"STRWIDTH", &m_startWidth},
                                              {u"LVHEIGHT", &m_ribbingRows},
                                              {u"NZBLZ000", &m_leftNeedles},
                                              {u"NYBLZ000", &m_rightNeedles},
                                              {u"NZLZ0000", &m_middleNeedles},
                                              {u"BDSSYMME", &m_bodySymmetry},
                                              {u"BLZSYMME", &m_neckSymmetry}}};
    ReadSequence(archive, [&](QStringView tag, platform::ArchiveReader& reader) {
        // The densities are 8-byte doubles and so cannot go through the table, which reads 4 bytes
        // for each tag.
        if (tag == u"DDN00000" || tag == u"DDR00000") {
            (tag == u"DDN00000" ? m_firstDensity : m_secondDensity) = reader.readDouble();
            return Record::Read;
        }
        if (tag == u"QPITEMLT") {
            // The nested sequence consumes its own end tag, after which the outer loop carries on
            // with the piece's next record.
            m_items.Serialize(reader);
            return Record::Read;
        }
        return ReadIntegerField(fields, tag, reader);
    });
}

}  // namespace velmar
