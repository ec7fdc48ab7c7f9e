/*
 * Sizes the lists of link words and carries the links of a moved stitch along: first the words of
 * its neighbours, then the listed ones, each rewritten through Set so that the lists stay in step.
 */
#include "flatmachine/simulation/LinkIndex.h"

namespace velmar {

void LinkIndex::Reset(std::size_t needleCount) {
    m_heads.assign(needleCount * 2, None);
    m_words.assign(needleCount * 2, {});
    m_listed = 0;
}

void LinkIndex::Relink(const LinkWords& links, int fromBed, int from, int toBed, int to) {
    // True when the word of (wordBed, wordPosition) named the stitch and now names (toBed, to).
    const auto move = [&](int wordBed, int wordPosition) {
        const std::uint16_t link = links[At(wordBed)][At(wordPosition)];
        if (!Names(link, fromBed, from)) {
            return false;
        }
        Set(links, wordBed, wordPosition, LinkWord(toBed, to, (link & LinkDescending) != 0));
        return true;
    };
    for (const int beside : Beside(from)) {
        if (beside >= 0) {
            move(fromBed, beside);
        }
    }
    const SlotNo stitch = Slot(fromBed, from);
    for (SlotNo word = m_heads[At(stitch)]; word != None;) {
        // Read before the move, as Set takes the word off this list and may put it on another.
        const SlotNo next = m_words[At(word)].next;
        if (!move(word % 2, word / 2)) {
            Remove(word);
        }
        word = next;
    }
}

}  // namespace velmar
