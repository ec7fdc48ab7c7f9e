#pragma once

#include "flatmachine/commands/SlidePack.h"
#include "platform/support/Rect.h"

#include <QDialog>
#include <QImage>
#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace prefsmith {
class CustomList;
}
class QCheckBox;
class QPushButton;

namespace stitchbed {
class CStitchbedType;
}

namespace velmar {

class ColourCodeList;
class CommandHost;

// "Slide and Draw", modeless: a direction button packs the cells of the
// active view's selection that pass the colour test against that side (the
// middle button against the view's middle column from both sides) and
// pastes the packed picture; the user draws on it; "Revert" spreads the
// picture back over the places of the packed cells. One slide is pending at
// a time, and it keeps the colour test it was made with. Cancel stores the
// Except tick, the colour list and the last direction (settings group
// SlideDraw) and only hides the dialog.
class CSlideDrawDlg final : public QDialog {
    Q_OBJECT

public:
    static constexpr std::size_t kDirections = 5;

    CSlideDrawDlg(stitchbed::CStitchbedType& machine, std::unique_ptr<CommandHost> host,
                  QWidget* parent);
    ~CSlideDrawDlg() override;

    prefsmith::CustomList& ColourList() const;
    QCheckBox& ExceptCheck() const { return *m_except; }
    QPushButton& AddButton() const { return *m_add; }
    QPushButton& DeleteButton() const { return *m_delete; }
    QPushButton& RevertButton() const { return *m_revertButton; }
    QPushButton& CancelButton() const { return *m_cancel; }
    QPushButton& DirectionButton(SlideDirection direction) const {
        return *m_directions.at(static_cast<std::size_t>(direction));
    }

    // How the pending slide packed its lines; null while none is pending.
    const SlideCounts* PendingCounts() const { return m_pending ? &m_pending->counts : nullptr; }

    // Cancel: stores the settings and hides the dialog; a pending slide stays.
    void reject() override;

private:
    // What a pending slide needs to be spread back.
    struct PendingSlide {
        QString viewType;
        platform::Rect selection;
        QImage saved;
        SlideColourTest test;
        SlideCounts counts;
    };

    // Slides the selection of the active view; `middle` is the middle column
    // of the view for SlideDirection::Middle.
    void DoSlide(SlideDirection direction, int middle = 0);
    // The middle button: a slide about the first middle line within the
    // selection, while the Hint setting "Middle" is on.
    void OnMiddle();
    void RevertSlide();
    void UpdateButtons();
    // The active view's canvas and its selection, clipped to the canvas;
    // none without a canvas view or a selection of cells.
    struct ActiveSelection {
        QString viewType;
        const QImage* canvas;
        platform::Rect selection;
    };
    std::optional<ActiveSelection> FindActiveSelection();
    QList<QRgb> ColoursOf(const QString& viewType, const QImage& like);
    const QImage* CanvasOf(const QString& viewType);
    void Paste(const QImage& picture, const QString& viewType, const platform::Rect& selection);

    stitchbed::CStitchbedType& m_machine;
    std::unique_ptr<CommandHost> m_host;
    std::optional<PendingSlide> m_pending;
    int m_nLastDirection = -1;
    ColourCodeList* m_colours;
    QCheckBox* m_except;
    QPushButton* m_add;
    QPushButton* m_delete;
    QPushButton* m_revertButton;
    QPushButton* m_cancel;
    std::array<QPushButton*, kDirections> m_directions{};
};

}  // namespace velmar
