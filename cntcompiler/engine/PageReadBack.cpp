#include "cntcompiler/engine/PageReadBack.h"

#include <QIODevice>

namespace pellok {

PageReadBack::PageReadBack(CompileState& state) : m_state(state) {}

bool PageReadBack::ReadPage(QIODevice& file) {
    return ReadBytes(file, m_state.pageImage);
}

bool PageReadBack::ReadBytes(QIODevice& file, std::span<std::uint8_t> buffer) {
    const auto wanted = static_cast<qint64>(buffer.size());
    return file.read(reinterpret_cast<char*>(buffer.data()), wanted) == wanted;
}

}  // namespace pellok
