#pragma once

#include <QFont>

namespace velmar {

// The sans font that the small controls draw their texts in, sized as the
// controls were designed: its line, ascent and descent, `pixels` high.
QFont controlFont(int pixels);

}  // namespace velmar
