/*
 * Runs the work-parameter page: a start-needle field, buttons that open the table and yarn
 * dialogs, and buttons for files and defaults. The page edits its own copy, m_workParam, while the
 * machine holds the set that counts outside the page. So the table and yarn handlers first fetch
 * the owner's values, let a dialog work from the copy and, after OK, hand it back and mark the
 * document modified. The start needle goes to the owner as it is typed. The archive functions
 * store and restore the same copy, and reading passes it on to the owner.
 */
#include "flatmachine/workparams/WorkParamDlg.h"

#include "flatmachine/VelmarType.h"
#include "flatmachine/workparams/EditWorkParamDlg.h"
#include "flatmachine/workparams/WorkParamValues.h"
#include "flatmachine/yarn/YarnStopDlg.h"
#include "language/LanguageHelper.h"
#include "platform/archive/Archive.h"
#include "platform/messages/WindowMessage.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace velmar {
namespace {

constexpr std::uint32_t kFullTableVersion = 0x106;
constexpr std::uint32_t kThirtyTwoRowsVersion = 0x102;
constexpr std::size_t kOlderRows = 24;
constexpr std::size_t kRowValues = 8;
// The yarn button takes the index after the last table type, 5, so one loop in the constructor
// makes all six buttons.
constexpr int kYarnPositionsButton = CEditWorkParamDlg::kTableTypes;

// The stitch values a document of `version` holds.
std::size_t DocumentStitchValues(std::uint32_t version) {
    // Versions from 0x106 on hold 512 values, 0x102 to 0x105 hold 32 * 8 = 256, and older ones 24
    // * 8 = 192.
    if (version >= kFullTableVersion) {
        return kStitchValues;
    }
    return (version >= kThirtyTwoRowsVersion ? kStitchRows : kOlderRows) * kRowValues;
}

}  // namespace

CWorkParamDlg::CWorkParamDlg(QWidget* parent)
    : CBaseActionPage(parent), m_startNeedle(new QLineEdit(this)) {
    auto* layout = new QVBoxLayout(this);
    auto* needle = new QHBoxLayout;
    needle->addWidget(new QLabel(Translated(u"Start Needles:"_qs), this));
    needle->addWidget(m_startNeedle, 1);
    m_startNeedle->setValidator(
        new QIntValidator(0, std::numeric_limits<std::uint16_t>::max(), m_startNeedle));
    m_startNeedle->setText(u"0"_qs);
    // textEdited fires for typing but not for setText, so ShowValues does not mark the document
    // modified.
    connect(m_startNeedle, &QLineEdit::textEdited, this, &CWorkParamDlg::OnStartNeedleEdited);
    layout->addLayout(needle);

    for (int type = 0; type <= kYarnPositionsButton; ++type) {
        const QString caption = type == kYarnPositionsButton
                                    ? u"Yarn Positions Setting"_qs
                                    : CEditWorkParamDlg::TableCaption(type);
        auto* button = new QPushButton(Translated(caption), this);
        connect(button, &QPushButton::clicked, this, [this, type] {
            if (type == kYarnPositionsButton) {
                OnYarnPositions();
            } else {
                OnEditTable(type);
            }
        });
        // A button's position in m_tableButtons equals its type, which TableButton relies on.
        m_tableButtons.push_back(button);
        layout->addWidget(button);
    }

    // The file buttons below the tables, one a row, so that the page fits
    // the narrow dock it is shown in.
    layout->addSpacing(8);
    const auto addButton = [&](const char16_t* caption, void (CWorkParamDlg::*handler)()) {
        auto* button = new QPushButton(Translated(QString::fromUtf16(caption)), this);
        connect(button, &QPushButton::clicked, this, handler);
        layout->addWidget(button);
    };
    addButton(u"Load...", &CWorkParamDlg::OnLoadWorkFile);
    addButton(u"Save...", &CWorkParamDlg::OnSaveWorkFile);
    addButton(u"Default", &CWorkParamDlg::OnDefault);
    layout->addStretch(1);
}

QPushButton& CWorkParamDlg::TableButton(int index) const {
    return *m_tableButtons.at(static_cast<std::size_t>(index));
}

// Null when no machine is set or it is of another type; the page then works on its copy alone.
CVelmarType* CWorkParamDlg::Owner() const {
    return dynamic_cast<CVelmarType*>(m_pOwnerMachine);
}

void CWorkParamDlg::SetOwnerMachine(stitchbed::CStitchbedType* machine) {
    // The base call goes first, since Owner looks the machine up in m_pOwnerMachine.
    CBaseActionPage::SetOwnerMachine(machine);
    TakeOwnerValues();
    ShowValues();
}

void CWorkParamDlg::TakeOwnerValues() {
    if (CVelmarType* owner = Owner()) {
        TakeWorkParams(owner->WorkParams(), m_workParam);
    }
}

void CWorkParamDlg::GiveOwnerValues() {
    if (CVelmarType* owner = Owner()) {
        TakeWorkParams(m_workParam, owner->WorkParams());
    }
}

void CWorkParamDlg::ShowValues() {
    m_startNeedle->setText(QString::number(m_workParam.value));
}

void CWorkParamDlg::SetModified() {
    if (m_pOwnerView != nullptr) {
        platform::sendWindowMessage(m_pOwnerView, platform::WM_SET_MODIFIED, 0, 0, this);
    }
}

void CWorkParamDlg::Serialize(platform::ArchiveWriter& archive, std::uint32_t) {
    TakeStartNeedle();
    // The full form is written whatever version is passed in; the reader expects that form from
    // 0x106 on.
    const std::vector<std::uint8_t> bytes = WorkParamBytes(m_workParam);
    archive.writeBytes(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

void CWorkParamDlg::Serialize(platform::ArchiveReader& archive, std::uint32_t version) {
    // The length must fit the version exactly, or whatever follows in the archive would be read
    // from the wrong place. Version 0x103, for example, means 256 values and 770 bytes.
    const QByteArrayView read =
        archive.viewBytes(static_cast<qsizetype>(OlderFormBytes(DocumentStitchValues(version))));
    TakeOlderForm(std::span(reinterpret_cast<const std::uint8_t*>(read.data()),
                            static_cast<std::size_t>(read.size())),
                  m_workParam);
    GiveOwnerValues();
    ShowValues();
}

// The owner gets the value at once; otherwise the next TakeOwnerValues would bring the old one
// back. An empty field counts as 0, which is what toUInt gives for text that is no number.
void CWorkParamDlg::TakeStartNeedle() {
    m_workParam.value = static_cast<std::uint16_t>(m_startNeedle->text().toUInt());
    if (CVelmarType* owner = Owner()) {
        owner->WorkParams().value = m_workParam.value;
    }
}

void CWorkParamDlg::OnStartNeedleEdited() {
    TakeStartNeedle();
    SetModified();
}

void CWorkParamDlg::OnEditTable(int tableType) {
    TakeOwnerValues();
    const bool stitches = tableType == CEditWorkParamDlg::kStitchTable;
    // Types 1 to 4 use byte tables 0 to 3. For the stitch table the index wraps to a huge number,
    // which the branches on `stitches` keep from being used.
    const auto table = static_cast<std::size_t>(tableType - 1);
    CEditWorkParamDlg editor(nullptr);
    editor.SetTableType(tableType);
    editor.SetValueRange(stitches ? kStitchMaximum : kByteTableMaximum, 0);
    if (stitches) {
        editor.Values() = m_workParam.firstTable;
    } else {
        std::copy(m_workParam.byteTables[table].begin(), m_workParam.byteTables[table].end(),
                  editor.Values().begin());
    }
    if (editor.exec() != QDialog::Accepted) {
        return;
    }
    if (stitches) {
        m_workParam.firstTable = editor.Values();
    } else {
        // The buffer has room for 512 values, but a byte table takes just the first 32. The
        // narrowing to bytes relies on the editor keeping to the range set above.
        std::transform(editor.Values().begin(),
                       editor.Values().begin() + static_cast<std::ptrdiff_t>(kByteTableEntries),
                       m_workParam.byteTables[table].begin(),
                       [](std::uint16_t value) { return static_cast<std::uint8_t>(value); });
    }
    GiveOwnerValues();
    SetModified();
}

void CWorkParamDlg::OnYarnPositions(QWidget* dialogParent) {
    TakeOwnerValues();
    // The dialog gets a view of lastTable itself, so nothing is copied back here after OK.
    CYarnStopDlg dialog(std::span(m_workParam.lastTable).first<kYarnStopEntries>(), dialogParent);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    GiveOwnerValues();
    SetModified();
}

void CWorkParamDlg::OnDefault() {
    SetDefaultWorkParams(m_workParam);
    GiveOwnerValues();
    SetModified();
}

void CWorkParamDlg::OnLoadWorkFile() {
    CVelmarType* owner = Owner();
    // Starts from the owner's flag because a .WOK or .SAV load leaves it alone, and setting it
    // again below then changes nothing.
    int buildHcdFlag = owner != nullptr ? owner->BuildHcdFlag() : 1;
    if (m_files.Load(m_workParam, buildHcdFlag)) {
        if (owner != nullptr) {
            owner->SetBuildHcdFlag(buildHcdFlag);
        }
        GiveOwnerValues();
        SetModified();
    }
    // Runs after a cancelled or failed load too, and then puts the field back to the value in
    // m_workParam.
    ShowValues();
}

void CWorkParamDlg::OnSaveWorkFile() {
    // Takes the text now in the field, so the file gets the start needle that the page shows.
    TakeStartNeedle();
    const CVelmarType* owner = Owner();
    m_files.Save(m_workParam, owner != nullptr ? owner->BuildHcdFlag() : 1);
}

}  // namespace velmar
