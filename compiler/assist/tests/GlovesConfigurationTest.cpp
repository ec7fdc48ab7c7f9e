/*
 * Checks how CCompileAssist turns glove configuration text into records, and which numbers its
 * yarn lookups give. A bar-separated value becomes an action of three parts, and one section of a
 * CFG file becomes a step whose actions come from its keys. The file tests share a fixture that
 * writes a small file and reads it back by path.
 */
#include "compiler/assist/CompileAssist.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using compile::CCompileAssist;
using compile::tagGlovesConfigurationChainAction;
using compile::tagGlovesConfigurationChainStep;

constexpr std::uint32_t kVersion = 256;

struct ExpectedPart {
    std::uint8_t code = 0;
    std::uint8_t flags = 0;
    QString expression1{};
    QString expression2{};
};

void ExpectPart(const compile::tagGlovesConfigurationChainPart& part, const ExpectedPart& expected,
                const char* which) {
    SCOPED_TRACE(which);
    EXPECT_EQ(part.bytes[0], expected.code);
    EXPECT_EQ(part.bytes[1], expected.flags);
    EXPECT_EQ(part.bytes[2], 0);
    EXPECT_EQ(part.bytes[3], 0);
    EXPECT_EQ(part.GetExpression1(), expected.expression1);
    EXPECT_EQ(part.GetExpression2(), expected.expression2);
}

TEST(GlovesConfigurationAction, FieldsFillThePartsByPosition) {
    struct Case {
        QString value;
        ExpectedPart first, second, third;
    };
    // Fields 0-2 are code, flags and first expression of part one, 3-5 the same for part two, and
    // 6-8 are code and both expressions of part three. A 1 in field 9 or 10 gives part one or two
    // the flags value 2: ten bars put the 1 of the second case in field 10, hence {0, 2} in its
    // second part.
    const Case cases[] = {
        {u"4|1|[LK]+2"_qs, {4, 1, u"[LK]+2"_qs}, {}, {}},
        {u"||||||||||1"_qs, {}, {0, 2}, {}},
        {u"|||5|0|[RK]-3||||1"_qs, {0, 2}, {5, 0, u"[RK]-3"_qs}, {}},
        {u"||||||7|[LM]|[RM]"_qs, {}, {}, {7, 0, u"[LM]"_qs, u"[RM]"_qs}},
        // Numbers read their leading digits; text without any reads 0.
        {u"12abc|x"_qs, {12, 0}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        tagGlovesConfigurationChainAction action;
        EXPECT_TRUE(CCompileAssist::GetGlovesConfigurationChainAction(kVersion, c.value, action));
        ExpectPart(action.parts[0], c.first, "first");
        ExpectPart(action.parts[1], c.second, "second");
        ExpectPart(action.parts[2], c.third, "third");
    }
}

TEST(GlovesConfigurationAction, AnotherVersionLeavesTheActionAlone) {
    tagGlovesConfigurationChainAction action;
    action.parts[0].SetExpression1(u"kept"_qs);
    // The copy holds the marked expression, so a reader that cleared the action before checking
    // the version would fail the comparison.
    const tagGlovesConfigurationChainAction before = action;
    EXPECT_FALSE(CCompileAssist::GetGlovesConfigurationChainAction(257, u"4|1|2"_qs, action));
    EXPECT_EQ(action, before);
}

class GlovesConfigurationFile : public ::testing::Test {
protected:
    void Write(const QByteArray& text) { vektest::writeFile(m_path, text); }

    const QString m_path = vektest::scratchFolder() + u"KG.CFG"_qs;
};

TEST_F(GlovesConfigurationFile, AStepFillsOnlyTheActionsItNames) {
    Write(
        "[Header]\r\nVersion=256\r\n[Step_1]\r\nAction_5=4|1|[LK]+2\r\n"
        "[step_2]\r\naction_0=1\r\n");
    tagGlovesConfigurationChainStep step;
    ASSERT_TRUE(CCompileAssist::GetGlovesConfigurationChainStep(m_path, 1, step));
    for (std::size_t index = 0; index < step.actions.size(); ++index) {
        // The number in the key is the index itself, counted from 0.
        EXPECT_EQ(step.actions[index].IsEmpty(), index != 5) << index;
    }
    EXPECT_EQ(step.actions[5].parts[0].GetExpression1(), u"[LK]+2"_qs);

    // Names are found without regard to case.
    tagGlovesConfigurationChainStep second;
    ASSERT_TRUE(CCompileAssist::GetGlovesConfigurationChainStep(m_path, 2, second));
    EXPECT_EQ(second.CountUsed(), 1u);
}

TEST_F(GlovesConfigurationFile, WhatTheStepCannotBeReadFrom) {
    struct Case {
        const char* text;
        bool found;
        std::size_t actions;
    };
    // The result tells whether header and step section were found, not whether an action was read:
    // version 257 still gives true, with no action filled.
    const Case cases[] = {
        {"[Step_1]\r\nAction_0=4\r\n", false, 0},                             // no header
        {"[Header]\r\nVersion=256\r\n[Step_2]\r\nAction_0=4\r\n", false, 0},  // no step
        {"[Header]\r\nVersion=257\r\n[Step_1]\r\nAction_0=4\r\n", true, 0},   // unknown version
        {"[Header]\r\n[Step_1]\r\nAction_0=4\r\n", true, 1},  // version 256 by default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The rounds share one path, so each write has to replace the text of the round before.
        Write(c.text);
        tagGlovesConfigurationChainStep step;
        EXPECT_EQ(CCompileAssist::GetGlovesConfigurationChainStep(m_path, 1, step), c.found);
        EXPECT_EQ(step.CountUsed(), c.actions);
    }
    tagGlovesConfigurationChainStep step;
    EXPECT_FALSE(CCompileAssist::GetGlovesConfigurationChainStep(m_path + u".none"_qs, 1, step));
}

TEST(GlovesPlaces, YarnPlacesAndColours) {
    // Indexed by yarn: 1-3 and 4-6 have the same places 3, 2, 1 and differ in colour, 8 against 9.
    const std::uint8_t places[] = {0, 3, 2, 1, 3, 2, 1, 0, 0, 0};
    const std::uint8_t colours[] = {0, 8, 8, 8, 9, 9, 9, 8, 9, 0};
    for (std::uint8_t yarn = 0; yarn < 10; ++yarn) {
        // The cast prints the yarn as a number, as a std::uint8_t would stream as a character.
        EXPECT_EQ(CCompileAssist::GetGlovesYarnPlace(yarn), places[yarn]) << int{yarn};
        EXPECT_EQ(CCompileAssist::GetGlovesYarnColor(yarn), colours[yarn]) << int{yarn};
    }
    EXPECT_EQ(CCompileAssist::GetGlovesHookPlace(), 8);
    EXPECT_EQ(CCompileAssist::GetGlovesNipPlace(), 4);
}

}  // namespace
