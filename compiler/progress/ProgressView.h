#pragma once

#include "platform/support/Export.h"

#include <QString>

namespace compile {

// Where the compile progress is shown: the progress window, or a stand-in in
// a run without a screen.
class VEK_EXPORT ProgressView {
public:
    virtual ~ProgressView() = default;
    // The bar runs from 0 to `upper` and stands at 0.
    virtual void showRange(int upper) = 0;
    virtual void showPosition(int position) = 0;
    virtual void showText(const QString& text) = 0;
};

}  // namespace compile
