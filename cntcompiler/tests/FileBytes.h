#pragma once

#include "tests/support/TestEnvironment.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace pellok::test {

using Bytes = std::vector<std::uint8_t>;

// The bytes of the file at `path`.
inline Bytes ReadBytes(const QString& path) {
    const QByteArray bytes = vektest::readFile(path);
    return Bytes(bytes.begin(), bytes.end());
}

}  // namespace pellok::test
