#pragma once

#include "flatmachine/craft/CraftCxCheckReport.h"

#include <QPoint>
#include <QWidget>

#include <vector>

namespace velmar {

class CCheckDataDlg;

// The floating "Message" window of the craft bill's Check: a check-message
// dialog in a small tool window of its owner that fades in to a see-through
// look, stays until it is closed and then tells where it was.
class CCheckDataWindow final : public QWidget {
    Q_OBJECT

public:
    // The opacity the window fades in to.
    static constexpr double kOpacity = 200.0 / 255.0;

    // At `position`, or where the window system places it for (-1, -1).
    // Deletes itself when closed.
    CCheckDataWindow(QWidget& owner, QPoint position);

    CCheckDataDlg& Dialog() const { return *m_dialog; }
    // The information icon and the report's lines, translated.
    void ShowReport(const std::vector<CraftCxReportLine>& lines);
    // Shows the window and fades it in.
    void Open();

signals:
    void Closed(QPoint position);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CCheckDataDlg* m_dialog;
};

}  // namespace velmar
