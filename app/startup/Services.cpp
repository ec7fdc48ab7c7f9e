#include "app/startup/Services.h"

#include "language/LanguageHelper.h"
#include "settings/store/SettingsStore.h"

namespace tarvex {
namespace {

// The dictionary of the editor (language.db); 2 would be the chain-store one.
constexpr int kEditorDictionary = 1;

}  // namespace

Services::Services() : m_workspace(m_registry), m_profile(m_registry) {
    CLanguageHelper::StartLanguageManager(kEditorDictionary);
    StartPrefsmith(&m_workspace);
    SetSettingsRegistry(nullptr);
}

Services::~Services() {
    StopPrefsmith();
    StartPrefsmith(nullptr);
    CLanguageHelper::StopLanguageManager();
}

}  // namespace tarvex
