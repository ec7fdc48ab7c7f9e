#pragma once

#include "platform/archive/Archive.h"

#include <QByteArray>
#include <QStringView>

#include <functional>

namespace velmartest {

// Writes records as the other maker's craft program does: the tag's length,
// the tag as a 1-byte or a UTF-16 archive string, the value's length, the value.
class ZdfWriter {
public:
    explicit ZdfWriter(bool wide = false) : m_wide(wide) {}

    ZdfWriter& Tag(QStringView tag, std::int32_t length = 8) {
        m_out.writeI32(length);
        if (m_wide) {
            m_out.writeString(tag);
        } else {
            m_out.writeU8(static_cast<std::uint8_t>(tag.size()));
            m_out.writeBytes(tag.toLatin1());
        }
        return *this;
    }
    ZdfWriter& Integer(QStringView tag, std::int32_t value, std::int32_t length = 4) {
        Tag(tag).m_out.writeI32(length);
        m_out.writeI32(value);
        return *this;
    }
    ZdfWriter& Double(QStringView tag, double value) {
        Tag(tag).m_out.writeI32(8);
        m_out.writeDouble(value);
        return *this;
    }
    ZdfWriter& Unknown(QStringView tag, const QByteArray& value) {
        Tag(tag).m_out.writeI32(static_cast<std::int32_t>(value.size()));
        m_out.writeBytes(value);
        return *this;
    }
    // A nested record: its value is what `fill` writes, its length as stated.
    ZdfWriter& Nested(QStringView tag, const std::function<void(ZdfWriter&)>& fill) {
        ZdfWriter inner(m_wide);
        fill(inner);
        Tag(tag).m_out.writeI32(static_cast<std::int32_t>(inner.Bytes().size()));
        m_out.writeBytes(inner.Bytes());
        return *this;
    }
    ZdfWriter& Count(std::int32_t count) {
        m_out.writeI32(count);
        return *this;
    }
    ZdfWriter& End() { return Tag(u"DENDDEND"); }
    const QByteArray& Bytes() const { return m_out.data(); }

private:
    bool m_wide;
    platform::ArchiveWriter m_out;
};

}  // namespace velmartest
