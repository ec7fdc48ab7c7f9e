/*
 * Refills the page image from a file by way of its byte form: starting from the current bytes lets
 * a short read replace only what it delivers.
 */
#include "cntcompiler/engine/PageReadBack.h"

#include <QIODevice>

namespace pellok {

PageReadBack::PageReadBack(CompileState& state) : m_state(state) {}

bool PageReadBack::ReadPage(QIODevice& file) {
    cntfile::CntRecord bytes = m_state.pageImage.ToBytes();
    const bool whole = ReadBytes(file, bytes);
    m_state.pageImage = cntfile::tagPellokCntPage::FromBytes(bytes);
    return whole;
}

bool PageReadBack::ReadBytes(QIODevice& file, std::span<std::uint8_t> buffer) {
    const auto wanted = static_cast<qint64>(buffer.size());
    return file.read(reinterpret_cast<char*>(buffer.data()), wanted) == wanted;
}

}  // namespace pellok
