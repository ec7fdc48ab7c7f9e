// Not a check: the gloves "Craft Bill" dialog and its advanced settings
// pages, in English and in Chinese, as PNG files under /tmp/velmar-gloves/
// to be looked at: the dialog as it opens, with a glove, with flat fingers
// and a cell editor open, its Load menu and each page of the sheet.
// Run with --gtest_also_run_disabled_tests --gtest_filter='CraftGlovesGallery*'.
#include "flatmachine/craft/gloves/CraftGlovesDlg.h"
#include "flatmachine/tests/CraftGalleryShots.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "settings/controls/ListCellEditing.h"
#include "settings/sheet/PropertySetting.h"
#include "tests/support/ModalWindow.h"

#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

class CraftGlovesGallery : public velmartest::ShapedMachine {
protected:
    CraftGlovesGallery() : ShapedMachine({200, 400}, u"MV-20 2S Gloves"_qs) {}
};

const QString kGlovesGalleryFolder = u"/tmp/velmar-gloves"_qs;

void GlovesGallerySave(QWidget& window, const QString& name) {
    velmartest::SaveCraftShot(window, kGlovesGalleryFolder, name);
}

velmar::CraftGlovesParts AGlove() {
    velmar::CraftGlovesParts parts{};
    for (int finger = 0; finger < 4; ++finger) {
        parts[static_cast<std::size_t>(finger)] = {
            .Width = 10, .Height = 20 + finger, .Yarn = 1, .Overlap = finger == 0 ? 0 : 1};
    }
    parts[4] = {.Width = 37, .Height = 10, .Yarn = 2, .Overlap = 0};
    parts[5] = {.Width = 12, .Height = 15, .Yarn = 3, .Overlap = 2};
    parts[6] = {.Width = 47, .Height = 10, .Yarn = 2, .Overlap = 0};
    parts[7] = {.Width = 40, .Height = 8, .Yarn = 4, .Overlap = 0};
    return parts;
}

TEST_F(CraftGlovesGallery, DISABLED_TheDialogAndItsPagesInBothLanguages) {
    velmartest::TakeCraftShotsInBothLanguages(
        kGlovesGalleryFolder, [this](const QString& language) {
            velmar::CCraftGlovesDlg dialog(*m_machine);
            GlovesGallerySave(dialog, language + u"-dialog"_qs);
            dialog.ShowParts(AGlove());
            GlovesGallerySave(dialog, language + u"-glove"_qs);
            dialog.ComboOf(velmar::CCraftGlovesDlg::TypeCombo).setCurrentIndex(velmar::FlatFinger);
            dialog.CellEditor(velmar::GlovesYarn)->showAt(5, velmar::GlovesYarn);
            GlovesGallerySave(dialog, language + u"-flat-editing"_qs);
            QMenu& menu = *dialog.Button(u"Load"_qs).menu();
            velmartest::SaveCraftMenuShot(menu, dialog.mapToGlobal(QPoint(40, 40)),
                                          kGlovesGalleryFolder, language + u"-menu"_qs);
            vektest::whenModal<prefsmith::CPropertySetting>(
                [&language](prefsmith::CPropertySetting& sheet) {
                    velmartest::SaveCraftSheetPages(sheet, kGlovesGalleryFolder, language);
                });
            dialog.Button(u"Advanced"_qs).click();
        });
}

}  // namespace
