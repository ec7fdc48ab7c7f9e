// Not a check: the small controls and the action choice dialogs, in English
// and in Chinese, as PNG files under /tmp/velmar-controls/ to be looked at.
// Run with --gtest_also_run_disabled_tests --gtest_filter='ControlsGallery*'.
#include "flatmachine/controls/ColorStatic.h"
#include "flatmachine/controls/OwnerDrawBtn.h"
#include "flatmachine/controls/RulerStatic.h"
#include "flatmachine/controls/ValueStatic.h"
#include "flatmachine/dialogs/SelActDlg.h"
#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"
#include "settings/tests/StartedStore.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using ControlsGallery = StartedStore;

// Shows each shape in both states: 1 to 4 are square, 5 to 8 round, and the even ones selected.
// The row has no parent yet; the caller's addLayout takes it over, while the buttons belong to the
// page.
QHBoxLayout* Buttons(QWidget& page) {
    auto* row = new QHBoxLayout;
    for (int carrier = 1; carrier <= 8; ++carrier) {
        auto* button = new velmar::COwnerDrawBtn(&page);
        button->setText(QString::number(carrier));
        button->setFixedSize(24, 24);
        button->SetShape(carrier > 4 ? velmar::COwnerDrawBtn::kRound
                                     : velmar::COwnerDrawBtn::kSquare);
        button->SetSelected(carrier % 2 == 0);
        row->addWidget(button);
    }
    row->addStretch();
    return row;
}

// Three fill levels: 20 of 32 is five eighths, 4 of 16 a quarter and 8 of 8 a full bar. Only the
// last has font kind 2, so both number sizes can be seen.
QGridLayout* Values(QWidget& page) {
    auto* grid = new QGridLayout;
    const struct {
        const char16_t* title;
        int maximum;
        int value;
        int fontKind;
    } fields[] = {{u"Stitch", 32, 20, 0}, {u"Roll", 16, 4, 0}, {u"Speed", 8, 8, 2}};
    for (int row = 0; row < 3; ++row) {
        const auto& field = fields[row];
        auto* value =
            new velmar::CValueStatic(QString::fromUtf16(field.title), field.fontKind, &page);
        // The maximum goes first because SetValue clamps to the one in force, which is 32 in a new
        // control.
        value->SetMaximum(field.maximum);
        value->SetValue(field.value);
        value->setMinimumWidth(160);
        grid->addWidget(value, row, 0);
    }
    return grid;
}

// A linked pair and one static of each single-action set, side by side.
QHBoxLayout* Actions(QWidget& page) {
    auto* row = new QHBoxLayout;
    auto* first = new velmar::CColorStatic(0, &page);
    auto* second = new velmar::CColorStatic(0, &page);
    // Linked before the action is set, so that the single SetAction(13) fills both halves, Knit
    // and Tuck.
    first->SetLinkedCombo(second, 1);
    first->SetAction(13);
    auto* setA = new velmar::CColorStatic(velmar::kFirstActionSet, &page);
    setA->SetAction(5);
    auto* setH = new velmar::CColorStatic(velmar::kSecondActionSet, &page);
    setH->SetAction(5);
    for (QWidget* control : {first, second, setA, setH}) {
        control->setFixedSize(120, 26);
        row->addWidget(control);
    }
    return row;
}

// Writes four pictures a language, one of the page with the controls and one for each kind of
// choice dialog, eight in all.
TEST_F(ControlsGallery, DISABLED_EveryControlInBothLanguages) {
    // Comes before any widget is made, so that the Chinese texts find a font when they are laid
    // out and drawn.
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/velmar-controls"_qs);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        // The page and the dialogs are built anew after this in each round, so their texts are
        // made with the round's language already in force.
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        QWidget page;
        auto* layout = new QVBoxLayout(&page);
        layout->addLayout(Buttons(page));
        auto* ruler = new velmar::CRulerStatic(&page);
        ruler->SetRacking(0xC2, 3);
        ruler->SetRedLabel(true);
        layout->addWidget(ruler);
        layout->addLayout(Values(page));
        layout->addLayout(Actions(page));
        page.show();
        // No event loop runs in a test; this delivers the pending show and layout events before
        // the picture is taken.
        QCoreApplication::processEvents();
        page.grab().save(u"/tmp/velmar-controls/%1-controls.png"_qs.arg(language));
        for (const int kind : {0, velmar::kFirstActionSet, velmar::kSecondActionSet}) {
            const auto dialog = velmar::makeActionChoiceDlg(kind);
            // Opens each dialog with a choice made; for the combined kind index 2 is "Knit,Tuck".
            dialog->SetIndex(2);
            dialog->show();
            QCoreApplication::processEvents();
            // The language replaces %1 and then the kind %2, so the kind's number tells the three
            // dialog pictures apart.
            dialog->grab().save(u"/tmp/velmar-controls/%1-choice%2.png"_qs.arg(language).arg(kind));
        }
        CLanguageHelper::StopLanguageManager();
    }
}

}  // namespace
