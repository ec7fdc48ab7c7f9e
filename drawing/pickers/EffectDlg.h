#pragma once

#include "drawing/pickers/FillDescription.h"
#include "platform/support/Export.h"

#include <QDialog>

#include <cstdint>

namespace sketchkit {

class CMyTabCtrl;

// "Effect": the fill effect dialog of the colour pickers. It shows a tab for
// each page of its mask, in the order gradient, pattern, picture; the pages
// write the fill they show into the dialog as the user works, so after OK
// the dialog's fields are the edited fill and after Cancel the caller
// ignores them.
class VEK_EXPORT CEffectDlg : public QDialog {
    Q_OBJECT

public:
    // The bits of the page mask.
    enum Page : int { kGradientPage = 1, kPatternPage = 2, kPicturePage = 4 };
    // The colour modes of the gradient page.
    enum ColourMode : std::uint8_t { kOneColour = 1, kTwoColours = 2 };

    explicit CEffectDlg(QWidget* parent = nullptr);

    // Takes `fill` to edit, with its shading style: the centre flag + 4 for a
    // path gradient, the gradient mode for a linear one, 0 otherwise.
    void TakeFill(const FillDescription& fill);
    // The edited fill; its centre flag from the shading style (4 or 5), 0
    // for the linear shadings.
    FillDescription EditedFill() const;

    CMyTabCtrl& tabs() const { return *m_tabs; }

    // Pages to show.
    int m_nPageMask = kGradientPage | kPatternPage | kPicturePage;
    // What the pages edit. The centre flag is not among them: the shading
    // style says it.
    FillDescription m_fill;
    std::uint8_t m_colourMode = kOneColour;
    // 0 horizontal, 1 vertical, 2 diagonal up, 3 diagonal down (the linear
    // gradient modes), 4 from corner, 5 from centre (path gradients).
    std::uint8_t m_shadingStyle = 0;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Builds the tabs of the mask; once, when the dialog first shows.
    void OnInitDialog();
    // The page of `page` editing this dialog's fill.
    QWidget* makePage(Page page);

    CMyTabCtrl* m_tabs;
    bool m_initialised = false;
};

}  // namespace sketchkit
