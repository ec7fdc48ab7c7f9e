/*
 * Drives a compile from choosing the pattern to committing the machine files. Run locks the
 * pattern, repairs file sets that a stopped run left, reads the inputs, creates the outputs, and
 * only then decodes and checks the bitmaps. The optional members fill along the way, and later
 * steps dereference them, so the order of the steps must hold. Once all outputs are created, a
 * failing step ends through Fail, which abandons them.
 */
#pragma once

#include "cntcompiler/CompileSettings.h"
#include "cntcompiler/ProgramMessages.h"
#include "cntcompiler/ProgressSink.h"
#include "cntcompiler/engine/CntEngine.h"
#include "cntcompiler/engine/CompileState.h"
#include "cntcompiler/routine/InputFaults.h"
#include "cntcompiler/routine/InputReader.h"
#include "cntcompiler/routine/OutputFiles.h"
#include "cntcompiler/routine/PackedBitmap.h"
#include "cntcompiler/routine/PatternFileNames.h"
#include "platform/support/PatternLock.h"

#include <QFile>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// One compile: the pattern bitmap and its side files in, the CNT machine
// file set beside the pattern out.
namespace pellok {

enum class CompileOutcome { Succeeded, Failed, Cancelled };

// Asks the user for the pattern bitmap; nothing when the user cancels.
using PatternChooser = std::function<std::optional<QString>()>;

struct CompileEnvironment {
    // The routine keeps this struct by value, but the references still point at the caller's
    // objects, which must outlive it.
    const CompileSettings& settings;
    bool brandMode;
    ProgressSink& progress;
    const ProgramMessages& messages;
    PatternChooser choosePattern;  // empty when no dialog may open
};

class CompileRoutine {
public:
    explicit CompileRoutine(CompileEnvironment environment);
    CompileRoutine(const CompileRoutine&) = delete;
    CompileRoutine& operator=(const CompileRoutine&) = delete;

    CompileOutcome Run();

private:
    std::optional<PatternFileNames> ChoosePattern();
    void RefusePattern(const QString& path, platform::RegularFileFault fault) const;
    bool HoldsPattern(const platform::PatternLock& lock, const QString& pattern) const;
    bool RepairFileSets(const PatternFileNames& names);
    void CreateRowDirectionFile();
    bool OpenInputs(const PatternFileNames& names);
    bool ReadCarrierSides(const platform::InputName& name);
    bool CreateOutputs(const PatternFileNames& names);
    bool LoadBitmaps();
    bool LoadSideBitmap(const std::optional<InputFile>& file, const MessagePair& failure,
                        std::optional<PackedBitmap>& bitmap) const;
    bool CheckInputs();
    bool CheckPatternPalette() const;
    bool CheckSideBitmapSizes() const;
    bool WriteHeaders();
    // An end mark in row 9 gives 10: rows count from 0 and the marked row is included.
    int CountRows() const;
    CompileOutcome Fail(std::optional<int> rowCount = std::nullopt, int rowsDone = 0);

    const CompileEnvironment m_env;
    // Takes its messages from m_env and is handed to m_inputs, so these three must stay declared
    // in this order.
    const InputFaults m_inputFaults;
    InputReader m_inputs;

    QFile m_rowDirectionFile;
    std::optional<InputFile> m_patternFile;
    std::optional<InputFile> m_oneByOneFile;
    std::optional<InputFile> m_carrierFile;
    // Raw file bytes: LoadBitmaps turns 1 into 'L' and 2 into 'R' and passes other values on;
    // carriers past a short file's end keep 0.
    std::array<std::uint8_t, CarrierCount> m_carrierStartSides{};
    std::optional<InputFile> m_optionFile;
    std::optional<InputFile> m_intarsiaFile;
    std::unique_ptr<QFile> m_userMicros;
    std::optional<InputFile> m_jacquardFile;
    OutputFiles m_outputs;

    std::optional<PackedBitmap> m_pattern;
    std::optional<PackedBitmap> m_oneByOne;
    std::optional<PackedBitmap> m_option;
    std::optional<PackedBitmap> m_intarsia;
    std::optional<PackedBitmap> m_jacquard;
    // Points at files in m_outputs and at the bitmaps above, and the engine is built on it, so it
    // is declared between them.
    std::unique_ptr<CompileState> m_state;
    std::unique_ptr<CCntEngine> m_engine;
};

}  // namespace pellok
