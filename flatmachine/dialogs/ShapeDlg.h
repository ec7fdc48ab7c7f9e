#pragma once

#include "flatmachine/dialogs/StartNeedles.h"

#include <QDialog>
#include <QSize>

#include <array>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velmar {

// "Set Canvas Size": the size of a new pattern's canvases and the ribbing it
// starts with, kept in the Velmar settings. "Finish" stores them once every
// entry has passed its checks.
class CShapeDlg final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kSizeChoices = 7;
    static constexpr int kOtherSize = 6;
    static constexpr int kMostCells = 16000;

    // Without ribbing kinds in `ribbing` the ribbing group stays disabled and
    // its settings are kept as stored.
    explicit CShapeDlg(QWidget* parent = nullptr, RibbingCatalogue ribbing = {});

    QRadioButton& SizeButton(int choice) const {
        return *m_sizes[static_cast<std::size_t>(choice)];
    }
    QLineEdit& WidthEdit() const { return *m_widthEdit; }
    QLineEdit& HeightEdit() const { return *m_heightEdit; }
    QGroupBox& RibbingGroup() const { return *m_ribbingGroup; }
    QComboBox& KindCombo() const { return *m_kindCombo; }
    QComboBox& VariantCombo() const { return *m_variantCombo; }
    QLineEdit& NeedlesEdit() const { return *m_needlesEdit; }
    QLineEdit& RevolutionsEdit() const { return *m_revolutionsEdit; }
    QLineEdit& BodyRevolutionsEdit() const { return *m_bodyRevolutionsEdit; }
    QComboBox& BodyTypeCombo() const { return *m_bodyTypeCombo; }
    QPushButton& FinishButton() const { return *m_finish; }

    // The size of the canvases, once "Finish" has been accepted.
    QSize ShapeSize() const { return m_size; }

    void accept() override;

private:
    bool HasRibbing() const { return !m_ribbing.kinds.isEmpty(); }
    void BuildSizeGroup(QGroupBox& group);
    void BuildRibbingGroup();
    void ShowData();
    void EnableSizeEdits();
    // Kinds 0 and 8 (and none) have no front/back variant.
    void ApplyVariantRule();
    int ChosenSize() const;
    // Refuses with the box that tells why and the focus on the entry.
    void Refuse(QWidget& entry, const QString& text);
    void StoreData();

    RibbingCatalogue m_ribbing;
    QSize m_size;
    QSize m_freeSize;
    int m_nShapeSelect = 0;
    StartRibbing m_start;
    int m_nRevolutions = 0;
    int m_nBodyRevolutions = 0;
    int m_nBodyType = -1;

    std::array<QRadioButton*, kSizeChoices> m_sizes{};
    QLineEdit* m_widthEdit = nullptr;
    QLineEdit* m_heightEdit = nullptr;
    QGroupBox* m_ribbingGroup = nullptr;
    QComboBox* m_kindCombo = nullptr;
    QComboBox* m_variantCombo = nullptr;
    QLineEdit* m_needlesEdit = nullptr;
    QLineEdit* m_revolutionsEdit = nullptr;
    QLineEdit* m_bodyRevolutionsEdit = nullptr;
    QComboBox* m_bodyTypeCombo = nullptr;
    QPushButton* m_finish = nullptr;
};

}  // namespace velmar
