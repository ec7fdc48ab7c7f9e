#pragma once

#include "settings/controls/CustomGrid.h"
#include "updater/DownloadFileInfo.h"

namespace zdupdate {

// One row per download attempt: file, size, bytes received, status, speeds,
// rest and used time and a progress bar. Every cell is read-only; a row's
// data is the record it shows, which the dialog owns.
class DownloadGridCtrl : public prefsmith::CustomGrid {
public:
    explicit DownloadGridCtrl(QWidget* parent = nullptr);

    int CreateDownloadRow(const DownloadFileInfo& rec);
    void UpdateDownloadRow(const DownloadFileInfo& rec);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshRow(int row, const DownloadFileInfo& rec);
};

}  // namespace zdupdate
