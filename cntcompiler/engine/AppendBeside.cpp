#include "cntcompiler/engine/AppendBeside.h"

#include <QIODevice>

#include <algorithm>

namespace pellok {

AppendBeside::~AppendBeside() {
    Settle();
}

bool AppendBeside::Start(QIODevice& device, Runs chunk) {
    if (m_refused) {
        return false;
    }
    m_last = m_thread.start([this, &device, chunk = std::move(chunk)] {
        const bool whole =
            !m_refused && std::ranges::all_of(chunk, [&device](std::span<const std::uint8_t> run) {
                const auto size = static_cast<qint64>(run.size());
                return device.write(reinterpret_cast<const char*>(run.data()), size) == size;
            });
        if (!whole) {
            m_refused = true;
        }
    });
    return true;
}

bool AppendBeside::Settle() {
    if (m_last.valid()) {
        m_last.wait();
    }
    return !m_refused;
}

}  // namespace pellok
