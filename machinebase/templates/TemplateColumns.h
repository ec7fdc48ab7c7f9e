#pragma once

#include "machinebase/templates/TemplateBitmaps.h"
#include "machinebase/templates/TemplateFile.h"
#include "platform/database/Database.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <span>

// How the template code reads the columns of a library row.
namespace stitchbed {

inline const QByteArray* bytesOf(const platform::db::Value& value) {
    return std::get_if<QByteArray>(&value.storage());
}

// A side of a stored block, or none when it is not one.
inline std::optional<std::uint32_t> storedSide(const platform::db::Value& value) {
    const std::int64_t side = value.toInt64();
    if (side < 0 || !templateCellCount(static_cast<std::uint64_t>(side), 1)) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(side);
}

// The cells of a stored width x height block, or none when the column holds
// no byte array of at least that many bytes.
inline std::optional<std::span<const std::uint8_t>> storedBlock(const platform::db::Value& value,
                                                                std::uint64_t width,
                                                                std::uint64_t height) {
    const QByteArray* bytes = bytesOf(value);
    const std::optional<qsizetype> cells = templateCellCount(width, height);
    if (bytes == nullptr || !cells || bytes->size() < *cells) {
        return std::nullopt;
    }
    return cellsOf(*bytes).first(static_cast<std::size_t>(*cells));
}

}  // namespace stitchbed
