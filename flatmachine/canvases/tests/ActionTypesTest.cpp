/*
 * Checks the action word of all 256 colours against a compact table written as text. The table is
 * first expanded into a map from colour to word, and each colour is then looked up there, with two
 * fallback words for colours it does not list.
 */
#include "flatmachine/VelmarType.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <map>

using velmar::CVelmarType;

// Each colour or colour range with its action word, as the machine's colour
// codes are documented; every other colour takes the default rule.
TEST(ActionTypes, EveryColourHasItsActionWord) {
    const char* documented =
        "0:0 1:1 2:2 3:3 4:4 5:8 6:9 7:6 8:11 9:12 10:13 11:21 12:22 13:23 14:C 15:40 "
        "16:20000000 17:40 18:1200 19:1800 20:1001 21-27:10001 28:1201 29:1101 30:2001 "
        "31-37:20001 38:2202 39:1100 40:2002 41-47:10002 48:1801 49:1401 50:1002 51-57:22002 "
        "58:2802 59:400 60:9001 61-67:19001 68:1003 69:2003 70:2001 71-77:29001 78:1003 "
        "79:2003 80:6002 81-87:16002 88-89:29001 90:1002 91-97:26002 98-99:29001 100:1000 "
        "101-104:19001 105-108:26002 109:16002 110:2000 111:81 112:82 113-115:16002 "
        "116:20081 117:10081 118:20082 119:10082 184:200001 185:100002 186:200004 187:100008 "
        "188-190:10000000 191-194:13001 195-198:23001 199:0 228-230:19001 231-233:29001 "
        "234-236:16002 237-239:26002 244:24 245:28 246:29 247:26 248:2C 249:40 "
        "250-251:10000040 255:0";
    std::map<int, std::uint32_t> expected;
    for (const QString& entry : QString::fromLatin1(documented).split(u' ')) {
        const QStringList parts = entry.split(u':');
        const QStringList range = parts[0].split(u'-');
        // A single colour has one part, so front and back are the same and the loop runs once.
        for (int colour = range.front().toInt(); colour <= range.back().toInt(); ++colour) {
            // The words are hexadecimal: "15:40" stands for 0x40.
            expected[colour] = parts[1].toUInt(nullptr, 16);
        }
    }
    for (int colour = 0; colour < 256; ++colour) {
        const bool userMicro = colour >= 120 && colour <= 183;
        // Uses find because a listed word may itself be 0, as for 199 and 255, which must not be
        // mistaken for an unlisted colour.
        const auto found = expected.find(colour);
        // The table lists nothing from 120 to 183, so these expect 0x40000000, while an unlisted
        // colour such as 200 expects 0x80000000.
        const std::uint32_t want = found != expected.end() ? found->second
                                   : userMicro             ? 0x40000000u
                                                           : 0x80000000u;
        EXPECT_EQ(CVelmarType::GetActionType(static_cast<std::uint8_t>(colour)), want) << colour;
    }
}
