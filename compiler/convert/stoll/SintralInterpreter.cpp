/*
 * Runs a program by taking lines from the walk and interpreting each one statement by statement.
 * Interpret offers a statement to the control, carrier and row handlers in turn and leaves the
 * rest to ValueStatement; the answer is either a result for the walk or the remaining text of the
 * line. Results travel up to the loop that took the line, WalkUntil or RepeatOnce, which picks the
 * next line from them. The current line in the variables is the shared program counter: the walk
 * sets it, and jumps, calls and repetitions change it.
 */
#include "compiler/convert/stoll/SintralInterpreter.h"

#include "compiler/convert/stoll/KnitRowDecoder.h"
#include "compiler/convert/stoll/SintralText.h"
#include "compiler/convert/stoll/SintralValueStatements.h"
#include "compiler/convert/stoll/StollCarrierNumbers.h"
#include "compiler/convert/stoll/YarnGroups.h"

#include <utility>

namespace compile::stoll {

namespace {

constexpr int FirstLine = 1;

// The words that open and close one kind of repetition. FindBlockEnd counts a single kind at a
// time, so an RBEG* block inside a REP* block does not disturb the search for REPEND.
struct BlockKind {
    QStringView open;
    QStringView close;
};
constexpr BlockKind RepeatKind{u"REP*", u"REPEND"};
constexpr BlockKind RowRepeatKind{u"RBEG*", u"REND"};

// The head of `line` before its first ';' and the tail behind it.
std::pair<QString, QString> splitStatement(const QString& line) {
    QString head;
    QString tail;
    SplitAtFirst(line, u';', &head, &tail);
    return {head, tail};
}

// A number written as digits, else the variable the text names.
int numberOrVariable(const QString& text, const SintralVariables& variables) {
    // ParseDigits answers -1 for anything but plain digits or for a number too large for an int,
    // and the text is then looked up as a variable. Empty text counts as 0.
    const int digits = ParseDigits(text);
    return digits >= 0 ? digits : variables.GetVariable(text);
}

}  // namespace

SintralInterpreter::BlockDepth::BlockDepth(int& depth) : m_depth(depth) {
    // The check comes before the increment because a constructor that throws gets no destructor
    // call; counting first would leave the depth one too high.
    if (m_depth >= MaxBlockDepth) {
        throw StollConversionError(
            StollStatus::UnknownData,
            u"blocks nest deeper than %1 (a block that calls itself?)"_qs.arg(MaxBlockDepth));
    }
    ++m_depth;
}

// Keeps references, so the objects passed in must outlive the interpreter. The walk must have been
// built on the same variables, since the current line it sets there is read back here.
SintralInterpreter::SintralInterpreter(SintralLineWalk& walk, SintralVariables& variables,
                                       StollPages& pages, StollCarrierTable& carriers,
                                       StollRowLists& rows, KnitRowApplication& knitRows)
    : m_walk(walk),
      m_variables(variables),
      m_pages(pages),
      m_carriers(carriers),
      m_rows(rows),
      m_knitRows(knitRows) {}

void SintralInterpreter::RunProgram() {
    m_pages.CurPage().SetWord(StollWord::Racking, RackingRight);
    WalkUntil(FirstLine, SintralResult::End);
}

void SintralInterpreter::WalkUntil(int from, SintralResult until) {
    int next = from;
    for (;;) {
        const SintralResult result = ParseSintralStatement(m_walk.TakeLineAtOrAfter(next));
        // The awaited result is tested before NextLine sees it, so END stops the main walk and
        // FEND a called block, while the same results elsewhere are handled as exceptions to the
        // normal flow.
        if (result == until) {
            return;
        }
        next = NextLine(result, until);
    }
}

int SintralInterpreter::NextLine(SintralResult result, SintralResult until) const {
    const int current = m_variables.CurrentLine();
    switch (result) {
        case SintralResult::Done:
            return SintralLineWalk::NumberAfter(current);
        case SintralResult::Jump:
            // The jump has already stored its target as the current line, so adding 1 here would
            // skip the target.
            return current;
        case SintralResult::FunctionEnd:
            // The main walk may run into the body of a block that lies in its way; its FEND is
            // then passed over like an ordinary line.
            if (until == SintralResult::End) {
                return SintralLineWalk::NumberAfter(current);
            }
            break;
        case SintralResult::End:
            throw StollConversionError(StollStatus::UnknownData,
                                       u"END at line %1 inside a called block"_qs.arg(current));
        case SintralResult::RepeatEnd:
            break;
    }
    throw StollConversionError(StollStatus::UnknownData,
                               u"the end of a block at line %1 closes no block"_qs.arg(current));
}

// Loops over the statements of one line instead of recursing. Each tail is shorter than the text
// it came from, so the loop ends.
SintralResult SintralInterpreter::ParseSintralStatement(QString line) {
    for (;;) {
        Outcome outcome = Interpret(line);
        if (!outcome.next) {
            return outcome.result;
        }
        line = std::move(*outcome.next);
    }
}

SintralInterpreter::Outcome SintralInterpreter::Then(QString tail) {
    if (tail.isEmpty()) {
        return Finish(SintralResult::Done);
    }
    return {.result = SintralResult::Done, .next = std::move(tail)};
}

// Handlers get the trimmed line as well as its first word, because some statements run up to a ';'
// and may contain spaces. Statements that fall through end at the first space: "<< S1" handles
// "<<" first and then returns "S1" as the text to interpret next.
SintralInterpreter::Outcome SintralInterpreter::Interpret(const QString& line) {
    QString first;
    QString rest;
    SplitAtFirst(line, u' ', &first, &rest);
    const QString trimmed = line.trimmed();
    if (std::optional<Outcome> outcome = ControlStatement(trimmed, first)) {
        return *outcome;
    }
    if (std::optional<Outcome> outcome = CarrierStatement(trimmed, first)) {
        return *outcome;
    }
    if (std::optional<Outcome> outcome = RowStatement(trimmed, first)) {
        return *outcome;
    }
    ValueStatement(first);
    return Then(rest);
}

std::optional<SintralInterpreter::Outcome> SintralInterpreter::ControlStatement(
    const QString& line, const QString& first) {
    // A first word starting with C or START finishes the whole line, so whatever follows it is not
    // interpreted.
    if (first.startsWith(u'C') || first.startsWith(u"START")) {
        return Finish(SintralResult::Done);
    }
    if (first.startsWith(u"END")) {
        // The page being built has to be emitted before the walk learns of the end, or the last
        // rows would be missing.
        EmitPage();
        return Finish(SintralResult::End);
    }
    if (first.startsWith(RepeatKind.open) || first.startsWith(RowRepeatKind.open)) {
        return Finish(RepeatBlock(first));
    }
    if (first.startsWith(RepeatKind.close) || first.startsWith(RowRepeatKind.close)) {
        return Finish(SintralResult::RepeatEnd);
    }
    if (first.startsWith(u"F:")) {
        return BlockCall(line);
    }
    if (first.startsWith(u"FEND")) {
        return Finish(SintralResult::FunctionEnd);
    }
    if (first.startsWith(u"GOTO")) {
        return Jump(line);
    }
    if (first.startsWith(u"IF")) {
        return Condition(line);
    }
    return std::nullopt;
}

SintralInterpreter::Outcome SintralInterpreter::Jump(const QString& line) {
    QString target;
    // The split trims its input, so "GOTO 120" and "GOTO120" both give the target "120".
    SplitAtFirst(line.mid(4), u' ', &target, nullptr);
    m_variables.SetCurrentLine(numberOrVariable(target, m_variables));
    return Finish(SintralResult::Jump);
}

SintralInterpreter::Outcome SintralInterpreter::Condition(const QString& line) {
    const bool negated = line.startsWith(u"IFN");
    QString condition;
    QString statement;
    // The condition ends at the first space, so it cannot contain one itself. When it fails, the
    // rest of the line is dropped with it; when it holds, the rest is interpreted as a new
    // statement, which may be another IF.
    SplitAtFirst(line.mid(negated ? 3 : 2), u' ', &condition, &statement);
    if (m_variables.EvaluateCondition(condition, negated) && !statement.isEmpty()) {
        return Then(statement);
    }
    return Finish(SintralResult::Done);
}

SintralInterpreter::Outcome SintralInterpreter::BlockCall(const QString& line) {
    auto [head, tail] = splitStatement(line);
    const QString name = head.mid(2).trimmed();
    // The called lines overwrite the current line. Restoring it afterwards makes the walk go on
    // behind the call rather than behind the FEND.
    const int saved = m_variables.CurrentLine();
    {
        const BlockDepth depth(m_blockDepth);
        // Starts after the label line, so with FBEG: at 500 the first line taken is the one at or
        // after 501.
        WalkUntil(SintralLineWalk::NumberAfter(m_walk.FindFunctionLine(name)),
                  SintralResult::FunctionEnd);
    }
    m_variables.SetCurrentLine(saved);
    return Then(tail);
}

SintralResult SintralInterpreter::RepeatBlock(const QString& first) {
    const BlockKind& kind = first.startsWith(RepeatKind.open) ? RepeatKind : RowRepeatKind;
    const int count = numberOrVariable(first.mid(kind.open.size()), m_variables);
    const int start = m_variables.CurrentLine();
    // Looked up before the first pass, while the current line is still the opening one from which
    // FindBlockEnd counts.
    const int end = m_walk.FindBlockEnd(kind.open, kind.close);
    if (end < 0) {
        throw StollConversionError(
            StollStatus::UnknownData,
            u"%1 at line %2 has no %3"_qs.arg(kind.open).arg(start).arg(kind.close));
    }
    const BlockDepth depth(m_blockDepth);
    // With a count of 0 or less no pass runs and the block is skipped.
    for (int pass = 0; pass < count; ++pass) {
        if (RepeatOnce(start, end) == SintralResult::Jump) {
            return SintralResult::Jump;
        }
    }
    // Stepping to the closing line makes the outer walk resume after it. Taken by the outer walk,
    // that line would answer RepeatEnd and be reported as closing no block.
    m_variables.SetCurrentLine(end);
    return SintralResult::Done;
}

SintralResult SintralInterpreter::RepeatOnce(int start, int end) {
    int next = SintralLineWalk::NumberAfter(start);
    for (;;) {
        const SintralResult result = ParseSintralStatement(m_walk.TakeLineAtOrAfter(next));
        const int current = m_variables.CurrentLine();
        if (result == SintralResult::RepeatEnd) {
            return SintralResult::Done;
        }
        if (result == SintralResult::Jump) {
            // A target up to and including the closing line stays within this pass. A target
            // beyond it abandons the remaining passes, and the Jump result lets the outer loop
            // continue at the line already set.
            if (current > end) {
                return SintralResult::Jump;
            }
            next = current;
            continue;
        }
        next = SintralLineWalk::NumberAfter(current);
    }
}

std::optional<SintralInterpreter::Outcome> SintralInterpreter::CarrierStatement(
    const QString& line, const QString& first) {
    if (first.startsWith(u"YG:") || first.startsWith(u"YGC:")) {
        auto [head, tail] = splitStatement(line);
        QString firstTable;
        QString secondTable;
        SplitAtFirst(head.mid(head.startsWith(u"YGC:") ? 4 : 3), u'/', &firstTable, &secondTable);
        m_carriers.DefineCarrierLetters(firstTable, secondTable);
        return Then(tail);
    }
    if (first.startsWith(u"Y-")) {
        auto [head, tail] = splitStatement(line);
        QString carrier;
        QString options;
        SplitAtFirst(head.mid(2), u':', &carrier, &options);
        m_carriers.SetCarrierOptions(carrier, options);
        return Then(tail);
    }
    return std::nullopt;
}

std::optional<SintralInterpreter::Outcome> SintralInterpreter::RowStatement(const QString& line,
                                                                            const QString& first) {
    tagCntDataPage2& page = m_pages.CurPage();
    if (first == u"<<" || first == u">>") {
        RowDirection(first == u">>");
    } else if (first.startsWith(u"SBEG")) {
        // While this flag is set, RowDirection emits no page, so the rows up to SEND gather in one
        // page.
        m_inRowBlock = true;
        EmitPage();
    } else if (first.startsWith(u"SEND")) {
        m_inRowBlock = false;
        page.SetRowNo(1, static_cast<std::uint16_t>(m_variables.CurrentLine()), false);
    } else if (first.startsWith(u"S:")) {
        auto [head, tail] = splitStatement(line);
        ParseKnitRow(head, m_rows);
        return Then(tail);
    } else if (first.startsWith(u"Y:")) {
        auto [head, tail] = splitStatement(line);
        ParseYarnGroups(head, m_rows.YarnGroups);
        return Then(tail);
    } else if (first == u"VU") {
        page.SetRackingQuarter(4);
    } else if (first == u"V#") {
        page.SetRackingQuarter(1);
    } else if (first == u"V0") {
        page.SetRackingDirection(0);
        page.SetWord(StollWord::RackingPitches, 0);
    }
    // The branches that do not return a tail also end here, so their word still passes through
    // ValueStatement and the text after the space is interpreted next.
    return std::nullopt;
}

void SintralInterpreter::RowDirection(bool rightward) {
    m_rowRightward = rightward;
    if (!m_inRowBlock) {
        // Must come before the line number is written, which belongs to the page of the new row
        // and not to the one being closed.
        EmitPage();
    }
    m_pages.CurPage().SetRowNo(1, static_cast<std::uint16_t>(m_variables.CurrentLine()), false);
    m_rows.ClearRowLists();
}

void SintralInterpreter::ValueStatement(const QString& first) {
    if (first == u"S1" || first == u"S2") {
        SystemStatement(first.back().digitValue());
        return;
    }
    ApplyValueStatement(first, m_pages.CurPage(), m_variables);
}

void SintralInterpreter::SystemStatement(int system) {
    tagCntDataPage2& page = m_pages.CurPage();
    // The system's saved density is put back before the page is changed and saved again at the
    // end, which carries it from one use of the system to the next.
    m_pages.RestoreDensity(system, page);
    bool broughtIn = false;
    for (int slot = 1; slot <= 8; ++slot) {
        // Pairs each slot with its counterpart ten higher, so carriers are visited in the order 1,
        // 11, 2, 12 up to 8, 18.
        for (const int number : {slot, slot + 10}) {
            CarrierDef* carrier = m_carriers.Carrier(number);
            if (carrier != nullptr && carrier->State == CarrierToBringIn) {
                // Clearing the state keeps the next system statement from bringing the same
                // carrier in again.
                carrier->State = CarrierIdle;
                page.AddYarnToSystem(system, number, false);
                broughtIn = true;
            }
        }
    }
    // A system that brings in a carrier does not knit the row in the same statement.
    if (!broughtIn) {
        m_knitRows.ApplyKnitRow(page, system, m_rowRightward);
    }
    m_pages.SaveDensity(system, page);
}

void SintralInterpreter::EmitPage() {
    // Checked before emitting, so this interpreter cannot push the page list past the limit.
    if (m_pages.Pages().size() >= MaxStollPages) {
        throw StollConversionError(StollStatus::CntNum,
                                   u"the program makes more than %1 pages"_qs.arg(MaxStollPages));
    }
    m_pages.EmitPage();
}

}  // namespace compile::stoll
