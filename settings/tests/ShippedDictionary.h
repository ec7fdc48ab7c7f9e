#pragma once

#include "language/LanguageHelper.h"

#include <gtest/gtest.h>

// The dictionary built into the program folder, loaded in its default
// language, Chinese, for the life of the object.
class ShippedDictionary {
public:
    ShippedDictionary() {
        CLanguageHelper::StartLanguageManager(1);
        EXPECT_EQ(CLanguageHelper::GetCurLanguage(), u"Chinese"_qs);
    }
    ~ShippedDictionary() { CLanguageHelper::StopLanguageManager(); }
    ShippedDictionary(const ShippedDictionary&) = delete;
    ShippedDictionary& operator=(const ShippedDictionary&) = delete;
};
