/*
 * Maps each reason for ignoring a word to a bilingual text and shows it as a warning, in the order
 * of the list.
 */
#include "cntcompiler/IgnoredWords.h"

namespace pellok {
namespace {

// Arguments are filled in by position, so both languages of a pair must keep their specifiers in
// the same order.
constexpr MessagePair NoKey{"不是KEY=value形式, 已忽略: %s", "not a KEY=value word, ignored: %s"};
constexpr MessagePair UnknownKey{"未知的键名, 已忽略: %s", "unknown key, word ignored: %s"};
constexpr MessagePair NotANumber{"不是数字, 按%d处理: %s", "not a number, read as %d: %s"};
constexpr MessagePair FlagValue{"开关只取0或1, 已忽略: %s",
                                "a switch takes 0 or 1, word ignored: %s"};

}  // namespace

void ShowIgnoredWords(const std::vector<IgnoredWord>& words, const ProgramMessages& messages) {
    for (const IgnoredWord& ignored : words) {
        switch (ignored.reason) {
            case IgnoredWord::Reason::NoKey:
                messages.Show(NoKey, {ignored.word});
                break;
            case IgnoredWord::Reason::UnknownKey:
                messages.Show(UnknownKey, {ignored.word});
                break;
            case IgnoredWord::Reason::NotANumber:
                // The number goes first, as in the text: TUCKNUMBER=5x gives "not a number, read
                // as 5: TUCKNUMBER=5x".
                messages.Show(NotANumber, {ignored.readAs, ignored.word});
                break;
            case IgnoredWord::Reason::FlagValue:
                messages.Show(FlagValue, {ignored.word});
                break;
        }
    }
}

}  // namespace pellok
