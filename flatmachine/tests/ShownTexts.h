#pragma once

#include "settings/sheet/PropertySetting.h"
#include "tests/support/ModalWindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QStringList>
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>

#include <gtest/gtest.h>

namespace velmartest {

// The visible texts of a dialog or sheet: its title, labels (less rich-text
// links, which show the machine's own names), buttons, group boxes, tabs,
// list entries, and the headers and cells of its lists.
inline QStringList ShownTexts(const QWidget& window) {
    QStringList texts{window.windowTitle()};
    for (const auto* label : window.findChildren<QLabel*>()) {
        if (label->textFormat() != Qt::RichText) {
            texts << label->text();
        }
    }
    for (const auto* button : window.findChildren<QAbstractButton*>()) {
        texts << button->text();
    }
    for (const auto* group : window.findChildren<QGroupBox*>()) {
        texts << group->title();
    }
    for (const auto* tabs : window.findChildren<QTabWidget*>()) {
        for (int tab = 0; tab < tabs->count(); ++tab) {
            texts << tabs->tabText(tab);
        }
    }
    for (const auto* combo : window.findChildren<QComboBox*>()) {
        for (int item = 0; item < combo->count(); ++item) {
            texts << combo->itemText(item);
        }
    }
    for (const auto* list : window.findChildren<QTableWidget*>()) {
        for (int column = 0; column < list->columnCount(); ++column) {
            if (const QTableWidgetItem* header = list->horizontalHeaderItem(column)) {
                texts << header->text();
            }
            for (int row = 0; row < list->rowCount(); ++row) {
                if (const QTableWidgetItem* cell = list->item(row, column)) {
                    texts << cell->text();
                }
            }
        }
    }
    return texts;
}

// Only ASCII with a word of letters in it: English left untranslated.
inline bool IsEnglish(const QString& text) {
    static const QRegularExpression english(u"^[\\x{0}-\\x{7f}]*[A-Za-z]{2}[\\x{0}-\\x{7f}]*$"_qs);
    return english.match(text).hasMatch();
}

// Fails for every shown text that is English.
inline void ExpectNoEnglishWord(const QWidget& window) {
    for (const QString& text : ShownTexts(window)) {
        EXPECT_FALSE(IsEnglish(text)) << text.toStdString();
    }
}

// Clicks `advanced` and fails for every English text on each page of the
// settings sheet it opens.
inline void ExpectSheetTranslated(QAbstractButton& advanced) {
    vektest::whenModal<prefsmith::CPropertySetting>([](prefsmith::CPropertySetting& sheet) {
        for (int page = 0; page < sheet.GetPageCount(); ++page) {
            sheet.SetActivePage(page);
        }
        ExpectNoEnglishWord(sheet);
        sheet.reject();
    });
    advanced.click();
}

}  // namespace velmartest
