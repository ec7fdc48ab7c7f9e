#pragma once

#include "compiler/records/BuoyancyLineArea.h"

#include <QDialog>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace prefsmith {
class CustomList;
}
class QCheckBox;
class QPushButton;

namespace stitchbed {
class CStitchbedType;
}

namespace velmar {

class COwnerDrawBtn;
class CommandHost;

// "Buoyancy Line Yarn": the float-line areas of the intarsia canvas, each
// with its carriers 1 to 8 and its collapse flag. New adds the intarsia
// view's selection, Delete removes the chosen area, a double click selects
// an area in the intarsia view. The dialog edits its own copy of the areas;
// the carriers and collapse shown are stored into the area they belong to
// when another line is chosen, before New and on OK.
class CBuoyancyLineDlg final : public QDialog {
    Q_OBJECT

public:
    using Areas = std::vector<compile::tagBuoyancyLineArea>;
    static constexpr int kCarriers = 8;

    CBuoyancyLineDlg(Areas areas, stitchbed::CStitchbedType& machine, CommandHost& host,
                     QWidget* parent);

    const Areas& GetAreas() const { return m_areas; }
    // The line whose area the controls show; -1 for none.
    int CurrentLine() const { return m_nCurrent; }

    prefsmith::CustomList& AreaList() const { return *m_list; }
    COwnerDrawBtn& CarrierButton(int index) const {
        return *m_carriers.at(static_cast<std::size_t>(index));
    }
    QCheckBox& CollapseCheck() const { return *m_collapse; }
    QPushButton& NewButton() const { return *m_new; }
    QPushButton& DeleteButton() const { return *m_delete; }

    void accept() override;

private:
    void OnNew();
    void OnDelete();
    // The first selected line becomes the current one, the edits of the one
    // before stored.
    void OnSelect();
    void OnShow();
    void StoreCurrent();
    void ShowCurrent();
    void ClearControls();
    void AppendLine(const compile::tagBuoyancyLineArea& area);
    void Renumber();
    // The height of the intarsia canvas; none without that canvas.
    std::optional<int> IntarsiaHeight() const;

    Areas m_areas;
    stitchbed::CStitchbedType& m_machine;
    CommandHost& m_host;
    prefsmith::CustomList* m_list;
    std::array<COwnerDrawBtn*, kCarriers> m_carriers{};
    QCheckBox* m_collapse;
    QPushButton* m_new;
    QPushButton* m_delete;
    int m_nCurrent = -1;
};

}  // namespace velmar
