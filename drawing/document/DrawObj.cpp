#include "drawing/document/DrawObj.h"

namespace sketchkit {

CDrawObj::CDrawObj(const platform::Rect& position) : m_position(position) {}

CDrawObj::~CDrawObj() = default;

bool CDrawObj::Intersects(const platform::Rect& cells) const {
    return !m_position.normalized().intersected(cells.normalized()).isEmpty();
}

void CDrawObj::Animate(CNetworkView& /*view*/) {}

}  // namespace sketchkit
