#pragma once

#include "drawing/dialogs/MirrorOptions.h"
#include "drawing/dialogs/ToolDialog.h"
#include "platform/support/Export.h"

#include <array>
#include <memory>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace sketchkit {

class CNetworkView;

// The option dialogs of the mirror tools. Each reads its options when built
// and writes them on OK; the tool reads them when it mirrors.

// "Mirror Vertically": whether the mirrored copy is pasted.
class VEK_EXPORT CVertMirrorDlg : public UncheckedDialog<VertMirrorOptions> {
    Q_OBJECT

public:
    explicit CVertMirrorDlg(QWidget* parent = nullptr);
};

// "Paste" and the corner that anchors the pasted copy, which is open only
// while pasting. OK stores no corner when none is chosen.
class VEK_EXPORT PastePointControls {
public:
    PastePointControls(MirrorPasteOptions& options, prefsmith::PageBindings& bindings);

    QCheckBox* paste() const { return m_paste; }
    QComboBox* point() const { return m_point; }
    // Fills the corner list and shows the stored corner.
    void OnInitDialog();

private:
    void OnPaste();

    MirrorPasteOptions& m_options;
    prefsmith::PageBindings& m_bindings;
    QCheckBox* m_paste;
    QComboBox* m_point;
};

// "Mirror Horizontally" on a flat-machine document: whether colour pairs swap
// places, the table of the first 42 pairs, and the paste options.
class VEK_EXPORT CHoriMirrorDlg : public ToolDialog {
    Q_OBJECT

public:
    explicit CHoriMirrorDlg(QWidget* parent = nullptr);

protected:
    void OnInitDialog() override;
    bool Apply() override;

private:
    QLineEdit* editOf(int key) const;

    HoriMirrorOptions m_options;
    PastePointControls m_paste;
    std::array<QLineEdit*, HoriMirrorOptions::kShownPairs> m_left{};
    std::array<QLineEdit*, HoriMirrorOptions::kShownPairs> m_right{};
};

// "Mirror Horizontally" on any other document: the paste options; OK turns
// the colour swap off.
class VEK_EXPORT CHoriMirror2Dlg : public UncheckedDialog<HoriMirror2Options> {
    Q_OBJECT

public:
    explicit CHoriMirror2Dlg(QWidget* parent = nullptr);

protected:
    void OnInitDialog() override;

private:
    PastePointControls m_paste;
};

// The horizontal mirror's dialog for the document `owner` shows.
VEK_EXPORT std::unique_ptr<ToolDialog> NewHoriMirrorDlg(CNetworkView& owner);

// "Mirror Copy": where the copy goes and how far from the original; on a
// flat-machine document "option settings" opens the colour pairs.
class VEK_EXPORT CMirrorCopyDlg : public ToolDialog {
    Q_OBJECT

public:
    explicit CMirrorCopyDlg(CNetworkView& owner);

protected:
    void OnInitDialog() override;
    bool Apply() override;

private:
    void OnOptionSettings();

    CNetworkView& m_owner;
    MirrorCopyOptions m_options;
    QLineEdit* m_interval;
    QAbstractButton* m_optionSettings;
};

}  // namespace sketchkit
