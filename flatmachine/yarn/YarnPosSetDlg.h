#pragma once

#include "flatmachine/yarn/YarnPosTable.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <vector>

class QButtonGroup;

namespace velmar {

// "Yarn Position": a line a carrier of the machine database with its start,
// left, right or not used. OK takes the lines into the positions and, with
// the setting "YarnPos" on, stores them in the database. Carriers beyond
// the positions' 128 are shown but cannot be changed.
class CYarnPosSetDlg final : public QDialog {
public:
    static constexpr std::size_t kPositions = 128;
    using Positions = std::array<std::uint8_t, kPositions>;

    // Without a database the dialog shows no line.
    CYarnPosSetDlg(platform::db::Connection* database, const Positions& positions,
                   QWidget* parent = nullptr);

    const Positions& YarnPositions() const { return m_positions; }
    int RowCount() const { return m_rowCount; }
    // The button group of a line; its ids are the positions.
    QButtonGroup& Line(std::size_t row) const { return *m_lines[row]; }
    std::size_t LineCount() const { return m_lines.size(); }

    void accept() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildLines();

    platform::db::Connection* m_database;
    Positions m_positions;
    std::vector<YarnPosRow> m_rows;
    std::vector<QButtonGroup*> m_lines;
    int m_rowCount = 16;
};

}  // namespace velmar
