#pragma once

#include "flatmachine/cntview/RowFields.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

class QCheckBox;
class QLabel;

namespace velmar {

class CRulerStatic;
class CValueStatic;

// The lower half of the machine-file page: the fields of one carriage pass
// that belong to the whole row (stitches, speed, rollers, stops, marks,
// racking and the clamp, expand, yarn-out, scissor and sinker switches).
// The page fills it from the current row and reads it back after every
// change it is told of (WM_CONTROL_CHANGED, passed on from every bar, the
// ruler and each check box).
class CActWnd : public QWidget {
    Q_OBJECT

public:
    explicit CActWnd(QWidget* parent);

    // The rotator bar shows "Rotator" up to 4, or else the system-3 stitch up to 32.
    void SetRotatorMode(bool rotator);
    void ShowRowFields(const CntRow& row);
    // Writes every bar, the ruler and every check-box byte into `row`; its
    // other bytes stay.
    void StoreRowFields(CntRow& row) const;

    void SetClampBits(std::uint8_t bits) { SetBits(0, bits); }
    void SetYarnOutBits(std::uint8_t bits) { SetBits(1, bits); }
    void SetScissorBits(std::uint8_t bits) { SetBits(2, bits); }
    void SetSinkBits(std::uint8_t bits) { SetBits(3, bits); }
    std::uint8_t GetClampBits() const { return GetBits(0); }
    std::uint8_t GetYarnOutBits() const { return GetBits(1); }
    std::uint8_t GetScissorBits() const { return GetBits(2); }
    std::uint8_t GetSinkBits() const { return GetBits(3); }

    CValueStatic& Bar(std::size_t index) const { return *m_bars.at(index); }
    QLabel& BarLabel(std::size_t index) const { return *m_barLabels.at(index); }
    CRulerStatic& Ruler() const { return *m_ruler; }
    // Box `bit` of the byte of kRowBits[field].
    QCheckBox& BitBox(std::size_t field, int bit) const;

protected:
    void customEvent(QEvent* event) override;

private:
    void SetBits(std::size_t field, std::uint8_t bits);
    std::uint8_t GetBits(std::size_t field) const;
    void NotifyParent();

    std::array<CValueStatic*, kRowBars.size()> m_bars{};
    std::array<QLabel*, kRowBars.size()> m_barLabels{};
    CRulerStatic* m_ruler;
    std::array<std::vector<QCheckBox*>, kRowBits.size()> m_boxes;
};

}  // namespace velmar
