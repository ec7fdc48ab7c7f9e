#pragma once

#include "flatmachine/cntview/tools/CntStatistics.h"

#include <QDialog>

namespace prefsmith {
class CustomList;
}
class QGridLayout;
class QLineEdit;

namespace velmar {

// "CNT Stat": shows the statistics of a CNT file. A double click on an
// empty row sends message 3045 with its number to the parent.
class CCntStatDlg final : public QDialog {
    Q_OBJECT

public:
    CCntStatDlg(const tagCntStatData* statistics, QWidget* parent);

    int Percent() const { return m_nPercent; }
    // The field labelled with the base text `label`; null for none.
    QLineEdit* Field(const QString& label) const;
    prefsmith::CustomList& EmptyRowList() const { return *m_emptyRows; }
    prefsmith::CustomList& YarnList() const { return *m_yarns; }

private:
    // A read-only field under its label, and `unit` behind it when given.
    void AddField(const char16_t* label, int value, bool shown = true,
                  const char16_t* unit = nullptr);
    void FillYarns(const std::list<tagCntYarnInfo>& yarns);

    const tagCntStatData& m_data;
    int m_nPercent;
    prefsmith::CustomList* m_emptyRows;
    prefsmith::CustomList* m_yarns;
    QGridLayout* m_fields;
};

}  // namespace velmar
