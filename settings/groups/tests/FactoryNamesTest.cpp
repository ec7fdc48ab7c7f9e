/*
 * Checks GetFactoryEngName, which turns a factory name into its Latin form in place, returns
 * whether the name is known, and leaves an unknown or empty name as it was.
 */
#include "settings/groups/FactoryNames.h"

#include <gtest/gtest.h>

TEST(GetFactoryEngName, GivesTheLatinNameOfKnownFactoriesOnly) {
    const struct {
        QString given;
        QString result;
        bool known;
    } cases[] = {
        {u"MORVALT"_qs, u"MORVALT"_qs, true},  // a Latin name keeps its letter case
        {u"莫尔瓦特"_qs, u"morvalt"_qs, true},
        {u"润针"_qs, u"runzhen"_qs, true},
        {u"hengjin"_qs, u"hengjin"_qs, true},
        {u"No Such Maker"_qs, u"No Such Maker"_qs, false},
        {u""_qs, u""_qs, false},
    };
    for (const auto& test : cases) {
        // The call changes its argument, so it gets a copy.
        QString name = test.given;
        EXPECT_EQ(prefsmith::GetFactoryEngName(name), test.known) << test.given.toStdString();
        EXPECT_EQ(name, test.result) << test.given.toStdString();
    }
}
