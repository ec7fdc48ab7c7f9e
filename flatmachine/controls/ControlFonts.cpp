#include "flatmachine/controls/ControlFonts.h"

#include <QFontMetrics>

namespace velmar {

QFont controlFont(int pixels) {
    // Arial where it is installed, else the sans family that stands in for
    // it; characters it lacks come from the suite's Chinese sans family.
    QFont font(u"Arial"_qs);
    font.setStyleHint(QFont::SansSerif);
    // A pixel size gives the em, which is smaller than the line.
    for (int em = pixels; em > 1; --em) {
        font.setPixelSize(em);
        if (QFontMetrics(font).height() <= pixels) {
            break;
        }
    }
    return font;
}

}  // namespace velmar
