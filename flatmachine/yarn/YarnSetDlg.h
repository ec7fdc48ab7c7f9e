#pragma once

#include "flatmachine/yarn/YarnSetPages.h"

#include <QDialog>
#include <QPixmap>

#include <vector>

class QLabel;
class QPushButton;

namespace velmar {

class CTableCtrl;

// "Yarns Settings": the yarn-setting pages one at a time as a table of 64
// rows (row 64 at the top) by the machine's systems, each cell two carriers;
// "+" and "--" page through them (a page added after the last, up to 32),
// Clear zeroes the page shown, Export and Import write and read all pages as
// a .YNS file. OK stores the page shown; the caller reads the pages back.
class CYarnSetDlg final : public QDialog {
    Q_OBJECT

public:
    explicit CYarnSetDlg(QWidget* parent = nullptr);

    // Filled by the caller before the dialog runs, read back after OK.
    std::vector<YarnPage>& Pages() { return m_pages.Pages(); }
    int GetPageNumber() const { return m_pages.GetPageNumber(); }

    // Builds the table and shows the first page; exec runs it first.
    void OnInitDialog();
    int exec() override;
    void accept() override;

    CTableCtrl& Table() const { return *m_table; }
    QLabel& PageLabel() const { return *m_pageLabel; }
    QPushButton& NextButton() const { return *m_next; }
    QPushButton& PrevButton() const { return *m_prev; }
    QPushButton& ClearButton() const { return *m_clear; }
    QPushButton& ImportButton() const { return *m_import; }
    QPushButton& ExportButton() const { return *m_export; }

private:
    void OnNextPage();
    void OnPrevPage();
    void OnClear();
    void OnImport();
    void OnExport();
    void FillTable();
    template <typename Visit>
    void ForEachCarrierCell(Visit visit) const;
    void ShowPage();
    bool StorePage();
    bool WriteYnsFile(const QString& path);
    bool ReadYnsFile(const QString& path);

    YarnSetPages m_pages;
    CTableCtrl* m_table;
    std::vector<QPixmap> m_images;
    QLabel* m_pageLabel;
    QPushButton* m_next;
    QPushButton* m_prev;
    QPushButton* m_import;
    QPushButton* m_export;
    QPushButton* m_clear;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

}  // namespace velmar
