#pragma once

#include "compiler/convert/stoll/KnitRowApplication.h"
#include "compiler/convert/stoll/SintralLineWalk.h"
#include "compiler/convert/stoll/SintralVariables.h"
#include "compiler/convert/stoll/StollCarrierTable.h"
#include "compiler/convert/stoll/StollPages.h"
#include "compiler/convert/stoll/StollRowLists.h"
#include "platform/support/Export.h"

#include <QString>
#include <QStringView>

#include <optional>

// The statements of a SINTRAL program. Knitting rows and the statements
// between them fill the page being built; a row outside an SBEG ... SEND
// block, SBEG and END close it. GOTO, IF, REP*, RBEG* and F: move the walk
// or walk a block themselves. A line may hold several statements: what one
// leaves of the line is interpreted next.
namespace compile::stoll {

// What a statement tells the walk.
enum class SintralResult : int {
    Done = 11,         // on to the next line
    End = 13,          // END: the program is over
    FunctionEnd = 14,  // FEND: the called block is over
    Jump = 15,         // on at the current line, which the statement set
    RepeatEnd = 16,    // REPEND or REND: the repetition is over
};

class VEK_EXPORT SintralInterpreter {
public:
    // Blocks (calls and repetitions) nest at most this deep.
    static constexpr int MaxBlockDepth = 64;

    SintralInterpreter(SintralLineWalk& walk, SintralVariables& variables, StollPages& pages,
                       StollCarrierTable& carriers, StollRowLists& rows,
                       KnitRowApplication& knitRows);

    // Walks the program from line 1 to its END. Throws when it does not
    // come there: a line that is missing, a walk that would not go on, a
    // block without its end or nested too deep, or too many pages.
    void RunProgram();

    SintralResult ParseSintralStatement(QString line);

private:
    // A statement's answer, or the text left to interpret after it.
    struct Outcome {
        SintralResult result = SintralResult::Done;
        std::optional<QString> next;
    };
    static Outcome Finish(SintralResult result) { return {.result = result, .next = {}}; }
    static Outcome Then(QString tail);

    Outcome Interpret(const QString& line);
    std::optional<Outcome> ControlStatement(const QString& line, const QString& first);
    std::optional<Outcome> CarrierStatement(const QString& line, const QString& first);
    std::optional<Outcome> RowStatement(const QString& line, const QString& first);
    void ValueStatement(const QString& first);

    Outcome Jump(const QString& line);
    Outcome Condition(const QString& line);
    Outcome BlockCall(const QString& line);
    SintralResult RepeatBlock(const QString& first);
    // One pass through the block after line `start`; Jump when a jump left
    // the block past `end`.
    SintralResult RepeatOnce(int start, int end);
    void RowDirection(bool rightward);
    void SystemStatement(int system);

    // Interprets the lines from `from` on until one answers `until`.
    void WalkUntil(int from, SintralResult until);
    // Where the walk goes on after a line answered `result`.
    int NextLine(SintralResult result, SintralResult until) const;
    void EmitPage();

    // Counts a block in while it runs.
    class BlockDepth {
    public:
        explicit BlockDepth(int& depth);
        ~BlockDepth() { --m_depth; }
        BlockDepth(const BlockDepth&) = delete;
        BlockDepth& operator=(const BlockDepth&) = delete;

    private:
        int& m_depth;
    };

    SintralLineWalk& m_walk;
    SintralVariables& m_variables;
    StollPages& m_pages;
    StollCarrierTable& m_carriers;
    StollRowLists& m_rows;
    KnitRowApplication& m_knitRows;
    bool m_inRowBlock = false;
    bool m_rowRightward = false;
    int m_blockDepth = 0;
};

}  // namespace compile::stoll
