#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace vekfuzz {

// The fuzzer's input as a byte array that shares it: no copy, valid while
// the input is.
inline QByteArray inputBytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                   static_cast<qsizetype>(size));
}

}  // namespace vekfuzz
