/*
 * Moves option values between the settings, the page's values and its controls. Reload fills the
 * values and remembers them in m_stored, which OnApply later compares against to choose what to
 * write. The m_edited flag, set by a control change and cleared by Reload or a successful apply,
 * keeps OnSetActive from overwriting edits.
 */
#include "flatmachine/compile/CompileOptionPage.h"

#include "flatmachine/compile/RedText.h"

#include <QFormLayout>

namespace velmar {

CompileOptionPage::CompileOptionPage(const QString& title, std::span<const OptionKey> keys,
                                     QWidget* parent)
    : BoundPage(title, parent),
      m_keys(keys),
      m_controls(m_bindings, [this] { OnOptionChange(); }) {}

QWidget* CompileOptionPage::AddRow(const OptionRow& row, QFormLayout& form) {
    QWidget* control = m_controls.add({.kind = row.kind,
                                       .key = row.option.Id(),
                                       .label = row.label,
                                       .frame = row.frame,
                                       .items = row.items},
                                      form);
    if (row.red) {
        ShowInRed(*control);
    }
    return control;
}

int CompileOptionPage::ShownValue(OptionKey option) {
    m_bindings.read();
    return Value(option);
}

void CompileOptionPage::Reload() {
    for (const OptionKey option : m_keys) {
        const int stored = ReadOption(option);
        // Keeps the raw value even if LoadData then adjusts the shown one: a stored 0 adjusted to
        // 1 differs on apply and is written.
        m_stored[option.Id()] = stored;
        Value(option) = stored;
    }
    LoadData();
    ShowData();
    m_edited = false;
}

void CompileOptionPage::OnOptionChange() {
    m_edited = true;
    OnChange();
}

void CompileOptionPage::ShowData() {
    m_bindings.show();
}

void CompileOptionPage::OnInitDialog() {
    prefsmith::translateCaptions(*this);
    m_controls.fillCombos();
    ShowData();
}

void CompileOptionPage::OnSetActive() {
    if (!m_edited) {
        Reload();
    }
}

// Unlike OnSetActive, this reloads even over unapplied edits, which the stored values then
// replace.
void CompileOptionPage::OnModified(const platform::WindowMessage&) {
    Reload();
}

bool CompileOptionPage::OnApply() {
    m_bindings.read();
    // A failed check returns before the write loop and leaves the page marked as edited.
    if (!CheckData()) {
        return false;
    }
    // The check may have brought values into their bounds.
    ShowData();
    for (const OptionKey option : m_keys) {
        int& stored = m_stored[option.Id()];
        if (Value(option) != stored) {
            WriteOption(option, Value(option));
            stored = Value(option);
        }
    }
    AfterApply();
    m_edited = false;
    return true;
}

}  // namespace velmar
