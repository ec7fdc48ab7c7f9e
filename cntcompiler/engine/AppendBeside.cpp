#include "cntcompiler/engine/AppendBeside.h"

#include "platform/support/Beside.h"

#include <QIODevice>

#include <algorithm>

namespace pellok {

AppendBeside::~AppendBeside() {
    Settle();
}

bool AppendBeside::Start(QIODevice& device, Runs chunk) {
    if (!Settle()) {
        return false;
    }
    m_written = platform::startBeside([&device, chunk = std::move(chunk)] {
        return std::ranges::all_of(chunk, [&device](std::span<const std::uint8_t> run) {
            const auto size = static_cast<qint64>(run.size());
            return device.write(reinterpret_cast<const char*>(run.data()), size) == size;
        });
    });
    return true;
}

bool AppendBeside::Settle() {
    if (m_written.valid() && !m_written.get()) {
        m_refused = true;
    }
    return !m_refused;
}

}  // namespace pellok
