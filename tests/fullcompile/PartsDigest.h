#pragma once

// The digest that the whole-compile byte tests compare an HCD file's parts
// by.

#include "compiler/records/PartBuffers.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <span>
#include <string>

namespace fullcompiletest {

// The SHA-256 of every part, slot by slot with its size, in hex; the file
// itself also holds the time it was written.
inline std::string PartsDigest(const compile::tagHcdBufferInfo& parts) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (std::size_t slot = 0; slot < compile::HcdBufferSlots; ++slot) {
        const std::span<const std::uint8_t> bytes = parts.parts[slot].bytes();
        hash.addData(QByteArray::number(static_cast<qulonglong>(slot)) + ':' +
                     QByteArray::number(static_cast<qulonglong>(bytes.size())) + ';');
        hash.addData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
    return hash.result().toHex().toStdString();
}

}  // namespace fullcompiletest
