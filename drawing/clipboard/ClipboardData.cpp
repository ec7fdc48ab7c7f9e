/*
 * Turns a cell range or a list of drawing objects into clipboard bytes and reads them back. A
 * range clip is four 32-bit numbers followed by the range's own data. An object clip is a count
 * and then, for each object, a class tag and the object's data. ObjectTagWriter and
 * ObjectTagReader number classes and objects in stream order without storing the numbers, so both
 * must advance in the same steps or later tags name the wrong class. Counts too large for the
 * data, bad tags and unknown class names end the reading with an ArchiveError.
 */
#include "drawing/clipboard/ClipboardData.h"

#include "drawing/objects/DrawPoly.h"
#include "drawing/objects/DrawRange.h"
#include "drawing/objects/DrawRect.h"
#include "drawing/objects/DrawText.h"
#include "platform/archive/Archive.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string_view>

namespace sketchkit {
namespace {

using platform::ArchiveError;
using platform::ArchiveReader;
using platform::ArchiveWriter;

// The framework's object tags.
constexpr std::uint16_t kNullTag = 0;
// This value also has the bit of kClassTag set, so a reader must test for it first.
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::uint32_t kBigClassTag = 0x80000000;
// A count that does not fit 16 bits follows as 32 bits.
constexpr std::uint16_t kBigCount = 0xFFFF;
constexpr std::uint16_t kSchema = 0;
// The framework refuses class names this long.
constexpr std::uint16_t kLongestClassName = 63;

[[noreturn]] void refuse(const char* what) {
    throw ArchiveError(ArchiveError::Cause::BadFormat, what);
}

struct ObjectClass {
    std::string_view name;
    std::function<bool(const CDrawObj&)> is;
    std::function<std::unique_ptr<CDrawObj>()> make;
};

template <typename Object>
ObjectClass objectClass(std::string_view name) {
    // The lambda's pointer result becomes a bool through std::function. The cast also succeeds for
    // derived classes, which is why the order of the table matters.
    return {name, [](const CDrawObj& object) { return dynamic_cast<const Object*>(&object); },
            [] { return std::make_unique<Object>(); }};
}

// Derived classes before their bases, so that an object finds its own name.
const std::vector<ObjectClass>& objectClasses() {
    // The writer keys its map by the address of an entry, so the table is built once and not
    // changed afterwards.
    static const std::vector<ObjectClass> classes = {
        objectClass<CDrawText>("CDrawText"),
        objectClass<CDrawRect>("CDrawRect"),
        objectClass<CDrawPoly>("CDrawPoly"),
    };
    return classes;
}

const ObjectClass* classOf(const CDrawObj& object) {
    for (const ObjectClass& entry : objectClasses()) {
        if (entry.is(object)) {
            return &entry;
        }
    }
    return nullptr;
}

const ObjectClass* classNamed(QByteArrayView name) {
    for (const ObjectClass& entry : objectClasses()) {
        if (QByteArrayView(entry.name.data(), qsizetype(entry.name.size())) == name) {
            return &entry;
        }
    }
    return nullptr;
}

// 65534 is written as two bytes; 65535 would look like the marker, so from there on the marker and
// a 32-bit count are written, six bytes in all.
void writeCount(ArchiveWriter& archive, std::size_t count) {
    if (count < kBigCount) {
        archive.writeU16(static_cast<std::uint16_t>(count));
        return;
    }
    archive.writeU16(kBigCount);
    archive.writeU32(static_cast<std::uint32_t>(count));
}

std::uint32_t readCount(ArchiveReader& archive) {
    const std::uint16_t count = archive.readU16();
    return count != kBigCount ? count : archive.readU32();
}

// The indexes the framework gives classes and objects in the order they are
// first written; 0 stands for the null object.
class ObjectTagWriter {
public:
    explicit ObjectTagWriter(ArchiveWriter& archive) : m_archive(archive) {}

    // Two rectangles and then a text give: new class (index 1) and object 2, tag 0x8001 and object
    // 3, new class (index 4) and object 5.
    void WriteClass(const ObjectClass& entry) {
        const auto known = m_classes.find(&entry);
        if (known == m_classes.end()) {
            m_archive.writeU16(kNewClassTag);
            m_archive.writeU16(kSchema);
            m_archive.writeU16(static_cast<std::uint16_t>(entry.name.size()));
            m_archive.writeBytes(QByteArrayView(entry.name.data(), qsizetype(entry.name.size())));
            m_classes.emplace(&entry, m_nextIndex++);
        } else if (known->second < kBigObjectTag) {
            m_archive.writeU16(static_cast<std::uint16_t>(kClassTag | known->second));
        } else {
            // As a short tag, index 0x7FFF would become 0xFFFF, the new-class tag, so indexes from
            // there on take the 32-bit form.
            m_archive.writeU16(kBigObjectTag);
            m_archive.writeU32(kBigClassTag | known->second);
        }
        ++m_nextIndex;  // the object itself
    }

private:
    ArchiveWriter& m_archive;
    std::map<const ObjectClass*, std::uint32_t> m_classes;
    std::uint32_t m_nextIndex = 1;
};

class ObjectTagReader {
public:
    explicit ObjectTagReader(ArchiveReader& archive) : m_archive(archive) {}

    // The class of the next object; a null object or a second reference to
    // an object read before is refused, since a list of new objects holds
    // neither.
    const ObjectClass& ReadClass() {
        const std::uint16_t tag = m_archive.readU16();
        const ObjectClass* entry = nullptr;
        if (tag == kNewClassTag) {
            entry = &readNewClass();
        } else if (tag == kBigObjectTag) {
            const std::uint32_t index = m_archive.readU32();
            if ((index & kBigClassTag) == 0) {
                refuse("object referenced twice in an object list");
            }
            entry = &knownClass(index & ~kBigClassTag);
        } else if ((tag & kClassTag) != 0) {
            entry = &knownClass(tag & 0x7FFFU);
        } else {
            refuse(tag == kNullTag ? "null object in an object list"
                                   : "object referenced twice in an object list");
        }
        m_indexes.push_back(nullptr);  // the object itself
        return *entry;
    }

private:
    const ObjectClass& readNewClass() {
        if (m_archive.readU16() != kSchema) {
            refuse("object class of an unknown schema");
        }
        const std::uint16_t length = m_archive.readU16();
        if (length > kLongestClassName) {
            refuse("object class name too long");
        }
        const ObjectClass* entry = classNamed(m_archive.viewBytes(length));
        if (entry == nullptr) {
            refuse("unknown object class");
        }
        // Goes in before the object's own empty entry, so the class gets the lower of the two
        // indexes, as in WriteClass.
        m_indexes.push_back(entry);
        return *entry;
    }

    const ObjectClass& knownClass(std::uint32_t index) {
        // An empty entry is the null object or an earlier object, so an index inside the list can
        // still be wrong.
        if (index >= m_indexes.size() || m_indexes[index] == nullptr) {
            refuse("object class tag names no class");
        }
        return *m_indexes[index];
    }

    ArchiveReader& m_archive;
    // Index 0 is the null object; objects have no class entry.
    std::vector<const ObjectClass*> m_indexes{nullptr};
};

}  // namespace

// The offsets run from the top left corner of the normalised range to the reference: a reference
// of (5, 7) and cells from left 3 and top 4 give 2 and 3.
QByteArray WriteRangeClip(QPoint reference, const CDrawRange& range) {
    const platform::Rect cells = range.GetRect().normalized();
    ArchiveWriter archive;
    archive.writeI32(reference.x());
    archive.writeI32(reference.y());
    archive.writeI32(reference.x() - cells.left);
    archive.writeI32(reference.y() - cells.top);
    range.Serialize(archive);
    return archive.data();
}

RangeClip ReadRangeClip(QByteArrayView data, CDrawDoc* document) {
    ArchiveReader archive(data.toByteArray());
    const std::int32_t x = archive.readI32();
    const std::int32_t y = archive.readI32();
    const std::int32_t offsetX = archive.readI32();
    const std::int32_t offsetY = archive.readI32();
    RangeClip clip;
    // The offsets are read before this test because the range data follows them; a -1 in either
    // coordinate leaves the offset unset.
    if (x != -1 && y != -1) {
        clip.copyFillOffset = QPoint(offsetX, offsetY);
    }
    CDrawRange range;
    range.Serialize(archive, document);
    clip.image = range.GetRangeImage();
    return clip;
}

// The count comes first in the data, so objects are matched to classes before anything is written.
// An object of no listed class is left out and not counted.
QByteArray WriteObjectClip(const ObjectRefs& objects) {
    std::vector<std::pair<const CDrawObj*, const ObjectClass*>> written;
    for (const CDrawObj* object : objects) {
        if (const ObjectClass* entry = classOf(*object)) {
            written.emplace_back(object, entry);
        }
    }
    ArchiveWriter archive;
    writeCount(archive, written.size());
    ObjectTagWriter tags(archive);
    for (const auto& [object, entry] : written) {
        tags.WriteClass(*entry);
        object->Serialize(archive);
    }
    return archive.data();
}

std::vector<std::unique_ptr<CDrawObj>> ReadObjectClip(QByteArrayView data, CDrawDoc* document) {
    ArchiveReader archive(data.toByteArray());
    const std::uint32_t count = readCount(archive);
    // Every object takes at least its two-byte tag.
    if (count > archive.remaining() / 2) {
        refuse("more objects than the data holds");
    }
    std::vector<std::unique_ptr<CDrawObj>> objects;
    // One reader serves the whole list, because a class tag may refer to a class named by an
    // earlier object.
    ObjectTagReader tags(archive);
    // A refusal part way through throws, and the objects read so far are freed with the list.
    for (std::uint32_t index = 0; index < count; ++index) {
        std::unique_ptr<CDrawObj> object = tags.ReadClass().make();
        object->Serialize(archive, document);
        objects.push_back(std::move(object));
    }
    return objects;
}

}  // namespace sketchkit
