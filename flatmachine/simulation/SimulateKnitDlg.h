#pragma once

#include "flatmachine/simulation/KnitReplay.h"
#include "flatmachine/simulation/SimulateDisplay.h"

#include <QDialog>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;

namespace velmar {

class CValueStatic;
class SimulateFrame;

// "Simulate Knit": the replayed lines of a compiled pattern, drawn as the
// two needle beds line by line with the latest line at the top, beside
// the values of the current line. It sends the row of a double-clicked
// line to its owner page (WM_LOCATE_ROW) and follows the page's row when
// the page sends it the same message. Modeless; the page keeps it.
class CSimulateKnitDlg final : public QDialog {
    Q_OBJECT

public:
    // wParam: const tagCntRowLocate*, both ways.
    static constexpr int WM_LOCATE_ROW = 3038;
    static constexpr int kCacheTimerMs = 200;
    enum MenuCommand : int { NextError = 42921, NextWarning = 42970 };

    // Edits the display settings in a modal dialog over `parent`; true
    // when the user kept the edit.
    using OptionEditor = std::function<bool(QWidget* parent)>;

    // Shows what `replay` made; `owner` is told of double-clicked rows.
    CSimulateKnitDlg(std::unique_ptr<KnitReplay> replay, SimulateDisplay::CarrierColour colour,
                     SimulateDisplay::CarrierNumber number, OptionEditor editOptions,
                     QWidget* owner);
    ~CSimulateKnitDlg() override;

    SimulateDisplay& Display() { return m_display; }
    const KnitReplay& Replay() const { return *m_replay; }
    QWidget& Frame() const;
    QScrollBar& LineBar() const { return *m_lineBar; }
    CValueStatic& Value(std::size_t index) const { return *m_values.at(index); }
    QLabel& RackingValue() const { return *m_racking; }
    QPushButton& OptionButton() const { return *m_optionButton; }
    QPushButton& ProportionButton() const { return *m_proportionButton; }

    // The context menu's commands, with their enabling.
    void OnNextProblem(bool conflicts);
    // Reads the options anew and draws everything with them.
    void ApplyOptions();
    void OnOptionSettings();
    void ShowYarnProportion();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class SimulateFrame;

    void CreateControls();
    void PlaceWindow();
    void SaveWindowRect();
    void LayOut();
    bool HandleKey(int key);
    void OnLineBar(int position);
    void OnNeedleBar(int position);
    // After the display moved: the bars, the values and the frame follow it.
    void Refresh();
    void UpdateScrollBars();
    void UpdateLineValues();

    void OnFramePress(QPoint point);
    void OnFrameDoubleClick(QPoint point);
    void OnFrameMove(QPoint point, QPoint global);
    void OnFrameContextMenu(QPoint point, QPoint global);
    void OnFrameWheel(int delta, bool needles);
    void OnFrameResized();
    void ShowTip(const QString& text, QPoint global);
    void HideTip();

    std::unique_ptr<KnitReplay> m_replay;
    SimulateDisplay::CarrierNumber m_number;
    OptionEditor m_editOptions;
    SimulateDisplay m_display;
    QWidget* m_owner;
    SimulateFrame* m_frame;
    QScrollBar* m_lineBar;
    QScrollBar* m_needleBar;
    QPushButton* m_optionButton;
    QPushButton* m_proportionButton;
    std::array<QLabel*, 7> m_labels{};
    std::array<CValueStatic*, 6> m_values{};
    QLabel* m_racking;
    QMenu* m_problemMenu;
    QTimer m_cacheTimer;
    QTimer m_tipTimer;
    QString m_tipText;
    QPoint m_tipPoint;
    bool m_placed = false;
};

}  // namespace velmar
