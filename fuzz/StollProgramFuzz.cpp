// A Stoll program over any bytes: its lines go into the line table, and the
// statements of every line, walked by number as the interpreter walks them,
// go through the carrier, yarn-group and knit-row decoders. Each reader
// either refuses what it is given or stays inside its tables, queues at
// most one record per item and never reads past a text. Then the whole
// conversion runs the program over a small jacquard file: it ends, with one
// of its codes, and a CNT part of an even number of whole pages when it
// succeeds.

#include "compiler/cnt/CntFileHeader.h"
#include "compiler/convert/stoll/KnitRowDecoder.h"
#include "compiler/convert/stoll/SintralLineTable.h"
#include "compiler/convert/stoll/SintralText.h"
#include "compiler/convert/stoll/StollCarrierTable.h"
#include "compiler/convert/stoll/StollConverter.h"
#include "compiler/convert/stoll/YarnGroups.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"

#include <limits>

namespace {

using namespace compile::stoll;
using vekfuzz::require;

void decodeStatement(const QString& statement, StollCarrierTable& carriers, StollRowLists& lists) {
    QString head;
    QString rest;
    SplitAtFirst(statement, u'/', &head, &rest);
    carriers.DefineCarrierLetters(head, rest);
    SplitAtFirst(statement, u':', &head, &rest);
    carriers.SetCarrierOptions(head, rest);

    const std::size_t items = static_cast<std::size_t>(statement.count(u'/')) + 1;
    const std::size_t actsBefore = lists.KnitActs.size();
    const std::size_t textsBefore = lists.BracketTexts.size();
    ParseKnitRow(statement, lists);
    require(lists.KnitActs.size() - actsBefore <= items);
    require(lists.BracketTexts.size() - textsBefore <= lists.KnitActs.size() - actsBefore);

    const std::size_t groupsBefore = lists.YarnGroups.size();
    ParseYarnGroups(statement, lists.YarnGroups);
    require(lists.YarnGroups.size() - groupsBefore <= items);
    for (std::size_t g = groupsBefore; g < lists.YarnGroups.size(); ++g) {
        require(lists.YarnGroups[g].Letters.size() == lists.YarnGroups[g].Options.size());
    }
}

// Runs of every symbol on lines 1 to 4, on 24 needles.
constexpr char Jacquard[] =
    "1 4.8A4Y8.-4.8A4Y8.\n"
    "2 6B6H6O6Z-6B6H6O6Z\n"
    "3 3(4+4T)-3(4+4T)\n"
    "4 12I6*3e3k-12I6*3e3k\n";

void convert(const QByteArray& program) {
    using compile::CntPageBytes;
    for (const int systems : {1, 2}) {
        compile::StollControlParmTag params;
        params.YarnMask = systems == 2 ? 0x0101 : 0;
        StollParts parts;
        const StollStatus status = StollConverter(systems, params, StollDiagnostics{})
                                       .ConvertTexts(Jacquard, program, parts);
        if (status != StollStatus::Converted) {
            require(status == StollStatus::UnknownData || status == StollStatus::CntNum ||
                    status == StollStatus::OpenFileError);
            require(parts.cnt.empty() && parts.pat.empty());
            continue;
        }
        require(parts.cnt.size() % CntPageBytes == 0 && parts.cnt.size() >= CntPageBytes);
        const std::size_t pages = parts.cnt.size() / CntPageBytes - 1;
        require(pages % 2 == 0 && pages <= MaxStollPages);
        require(compile::tagCntFileHeader::Read(parts.cnt)[3] == pages);
        require(!parts.pat.empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SintralLineTable table;
    if (!table.AppendProgramText(vekfuzz::inputBytes(data, size))) {
        require(table.LineCount() == 0);
        return 0;
    }
    StollCarrierTable carriers;
    StollRowLists lists;
    std::size_t visited = 0;
    QString statement;
    for (int number = table.FindLineAtOrAfter(0, &statement); number >= 0;
         number = number == std::numeric_limits<int>::max()
                      ? -1
                      : table.FindLineAtOrAfter(number + 1, &statement)) {
        require(++visited <= table.LineCount());
        decodeStatement(statement, carriers, lists);
        table.FindFunctionLine(statement);
        lists.ClearRowLists();
    }
    for (const QChar letter : statement) {
        const int number = carriers.FindCarrierByLetter(letter);
        require(number == -1 || carriers.Carrier(number) != nullptr);
    }
    convert(vekfuzz::inputBytes(data, size));
    return 0;
}
