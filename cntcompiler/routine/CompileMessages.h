/*
 * Holds the texts a compile can show, each as a constant pair with Chinese first and English
 * second. Callers such as the closing stages hand a pair to ProgramMessages together with a list
 * of values for its %d and %s marks. Both texts of a pair must therefore keep the same marks in
 * the same order, or one language would show wrong values. The texts range from files that cannot
 * be opened and rows that cannot be knitted to warnings after which the compile goes on.
 */
#pragma once

#include "cntcompiler/ProgramMessages.h"

// The compile routine's own messages.
namespace pellok::message {

// The texts for opening and creating files carry no mark, so they tell the kind of file but not
// its path.
inline constexpr MessagePair OpenBmp{"打开BMP文件失败!", "error open BMP file!"};
// A run without windows whose command line names no pattern.
inline constexpr MessagePair NoFileWord{
    "缺少FILE: 请用FILE=pattern.BMP指定花样图形",
    "FILE missing: name the pattern bitmap with FILE=pattern.BMP"};
inline constexpr MessagePair OpenYsy{"打开YSY纱嘴文件失败!", "error open YSY file!"};
inline constexpr MessagePair OpenOpt{"打开OPT参数文件失败!", "error open OPT file!"};
inline constexpr MessagePair OpenIna{"打开INA背景文件失败!", "error open INA file!"};
inline constexpr MessagePair OpenUwd{"打开UWD用户小程序文件失败!", "error open UWD file!"};
// One text for each machine file that is created, so the user sees which of the five failed.
inline constexpr MessagePair CreatePat{"创建PAT文件失败!", "error create PAT file!"};
inline constexpr MessagePair CreateSet{"创建SET文件失败!", "error create SET file!"};
inline constexpr MessagePair CreatePrm{"创建PRM文件失败!", "error create PRM file!"};
inline constexpr MessagePair CreateCnt{"创建CNT文件失败!", "error create CNT file!"};
inline constexpr MessagePair CreateYtx{"创建YTX文件失败!", "error create YTX file!"};
// Total rows first, then the rows processed before the failure.
inline constexpr MessagePair FailureSummary{"共有%d行,已处理%d行,非正常处理完毕!!!",
                                            "%d row total, %d row normal. error"};
inline constexpr MessagePair BmpColour{"该图形文件不是256色的...", "BMP color error..."};

// The limit 123 is part of both texts and not a value, so a changed limit must be changed here
// twice.
inline constexpr MessagePair PathTooLong{"图形文件路径超过123个字符!",
                                         "pattern path longer than 123 characters!"};
inline constexpr MessagePair NoExtension{"图形文件名没有三个字符的扩展名!",
                                         "pattern file name has no three-letter extension!"};
// Takes the pattern that is in use.
inline constexpr MessagePair PatternBusy{"另一个编译正在使用该图形: %s",
                                         "another compile is using this pattern: %s"};
// Takes the place or files concerned. It is about what an earlier, interrupted run left behind,
// not about the present compile.
inline constexpr MessagePair RepairFailed{
    "无法恢复上次中断的编译或保存留下的文件: %s",
    "cannot restore the files an interrupted compile or save left in %s"};
inline constexpr MessagePair Invalid1x1{"1X1文件不是8位图形!", "1X1 file is not an 8-bit bitmap!"};
inline constexpr MessagePair InvalidJqd{"JQD文件不是8位图形!", "JQD file is not an 8-bit bitmap!"};
// Three values: the name looked for, then the two files that both match it.
inline constexpr MessagePair NameClash{"有两个文件与%s相符: %s和%s",
                                       "two files match %s: %s and %s"};

// Why an input file was refused: the line beside its message.
inline constexpr MessagePair FileMissing{"文件不存在", "missing"};
inline constexpr MessagePair NotRegularFile{"不是普通文件", "not a regular file"};
inline constexpr MessagePair FileUnreadable{"无法读取", "unreadable"};
inline constexpr MessagePair FileTooLarge{"文件太大", "too large"};
inline constexpr MessagePair NotEightBitBitmap{"不是8位图形", "not an 8-bit bitmap"};
inline constexpr MessagePair NoBitmapRows{"图形宽度或高度不是正数", "width or height not positive"};
inline constexpr MessagePair PaletteNot256{"调色板不是256色", "palette not of 256 colours"};
inline constexpr MessagePair RowsInHeaders{"图形行从文件头内开始", "rows start inside the headers"};
inline constexpr MessagePair RowsOutsideFile{"图形行超出文件", "rows outside the file"};
inline constexpr MessagePair NarrowerThanPattern{"比图形窄", "narrower than the pattern"};
inline constexpr MessagePair LowerThanPattern{"比图形矮", "lower than the pattern"};
// The 7 is fixed in both texts. ConvertPatFile counts on this minimum, since its header line must
// hold two 16-bit size words.
inline constexpr MessagePair NarrowPattern{"图形宽度不足7针!", "pattern narrower than 7 needles!"};
// This text and the next two name the file that is too small, but not whether its width or its
// height falls short.
inline constexpr MessagePair OptSize{"OPT参数文件比图形小!", "OPT file smaller than the pattern!"};
inline constexpr MessagePair InaSize{"INA背景文件比图形小!", "INA file smaller than the pattern!"};
inline constexpr MessagePair JqdSize{"JQD文件比图形小!", "JQD file smaller than the pattern!"};
// The counterpart of ReadFailed; its value says what could not be written.
inline constexpr MessagePair WriteFailed{"写入%s失败!", "error write %s!"};
// Row first, then column. Only the English text mentions colour 18.
inline constexpr MessagePair CableCrossing{"第%d行第%d列索股错!",
                                           "(%d row,%d col) color 18 error!"};
// Several pairs below share this Chinese text, but their English lacks the exclamation mark.
// Replacing them by this one would change what an English user sees.
inline constexpr MessagePair YarnError{"第%d行纱嘴错!", "%d row yarn error!"};
// The same for a row that knits with yarn but names no carrier, with the
// line that tells where to name one.
inline constexpr MessagePair RowWithoutCarrier{
    "第%d行纱嘴错!\n第%d行: 功能线“纱嘴”(纱嘴A至纱嘴C)中没有纱嘴",
    "%d row yarn error!\nrow %d: no carrier in the function line Yarn Carriers (Carrier A to C)"};
// The same after the second backing pass of back mode 7.
inline constexpr MessagePair YarnErrorInSecondBacking{"第%d行纱嘴错!", "%d row yarn error"};
// No carrier could be brought to a knit line's system, even on a fresh page.
inline constexpr MessagePair KnitLineCarriers{"纱嘴排放错2...", "yarn array error 2..."};
// The same for the two lines of a jacquard colour pass.
inline constexpr MessagePair PairCarriers{"纱嘴排放错1...", "yarn array error 1..."};
// The same for the line of an intarsia area.
inline constexpr MessagePair AreaCarriers{"纱嘴排放错3...", "yarn array error 3..."};
// The yarn errors of the rows knitted by one list of carriers.
inline constexpr MessagePair CarrierListYarnError{"第%d行纱嘴错!", "%d row yarn error"};
// Its English equals that of CarrierListYarnError, so only the Chinese text tells the two apart.
inline constexpr MessagePair CarrierListSides{"第%d行纱??嘴错!", "%d row yarn error"};
// Row, carrier found, highest carrier allowed. Here the limit is a value, so the text needs no
// change when the limit does.
inline constexpr MessagePair IntarsiaCarrierTooHigh{"(%d行)嵌花纱嘴%d超过%d!",
                                                    "(%d row) intarsia carrier %d is above %d!"};
// Row, then the largest number of positions.
inline constexpr MessagePair IntarsiaPositionsFull{
    "(%d行)嵌花纱嘴位置超过%d个!", "(%d row) more than %d intarsia carrier positions!"};
// Row, then the needle number from which a position can no longer be reached.
inline constexpr MessagePair IntarsiaNeedleTooFar{
    "(%d行)嵌花纱嘴位置需要第%d针以上的针!",
    "(%d row) an intarsia carrier position needs a needle from %d on!"};
// Takes the row alone, without the numbers of runs and carriers.
inline constexpr MessagePair IntarsiaRunsWithoutCarrier{
    "(%d行)嵌花编织段多于纱嘴!", "(%d row) an intarsia pass has more runs than carriers!"};
// Row, then the largest number of blocks.
inline constexpr MessagePair IntarsiaTooManyBlocks{"(%d行)嵌花色块超过%d个!",
                                                   "(%d row) more than %d intarsia blocks!"};
inline constexpr MessagePair DoubledCarrierSides{"第%d行双纱嘴错!", "%d row wild yarn error!"};
// Row, record number, largest number of carriers in one record.
inline constexpr MessagePair CarrierRecordTooLong{
    "(%d行)提花纱嘴记录%d的纱嘴超过%d个!",
    "(%d row) jacquard carrier record %d holds more than %d carriers!"};
// Row, then record number. A record needs at least one carrier that is not for backing.
inline constexpr MessagePair CarrierRecordOnlyBacking{
    "(%d行)提花纱嘴记录%d只有背面纱嘴!",
    "(%d row) jacquard carrier record %d holds only backing carriers!"};
inline constexpr MessagePair NotStandardVNeck{"第%d行非标准V领!",
                                              "%d row yarn is not standard v neck!"};
// A side of a V-neck row whose knit line found no carrier.
inline constexpr MessagePair VNeckSideYarnError{"第%d行纱嘴错!", "%d row yarn error"};

// Why an economy loop cannot repeat; one English text per loop kind.
inline constexpr MessagePair Economy1EvenStart{"第%d行节约1错(循环起始页不是奇数)!",
                                               "%d row economy 1 error!"};
// A loop has to start on an odd page and end on an even one: pages 5 to 8 fit, pages 5 to 7 give
// this message. The constant names the state found, the Chinese text the state required.
inline constexpr MessagePair Economy1OddEnd{"第%d行节约1错(循环结束页不是偶数)!",
                                            "%d row economy 1 error!"};
inline constexpr MessagePair Economy1Carriers{"第%d行节约1错(纱嘴没形成循环)!",
                                              "%d row economy 1 error!"};
inline constexpr MessagePair Economy2EvenStart{"第%d行节约2错(循环起始页不是奇数)!",
                                               "%d row economy 2 error!"};
// Has no counterpart for economy 1: the large loop must enclose the small one.
inline constexpr MessagePair Economy2Enclosure{"第%d行节约2错(大循环没包住小循环)!",
                                               "%d row economy 2 error!"};
inline constexpr MessagePair Economy2OddEnd{"第%d行节约2错(循环结束页不是偶数)!",
                                            "%d row economy 2 error!"};
inline constexpr MessagePair Economy2Carriers{"第%d行节约2错(纱嘴没形成循环)!",
                                              "%d row economy 2 error!"};
// A loop still open after the last row whose carriers did not come back.
inline constexpr MessagePair Economy1CarriersAtEnd{"第%d行节约1错(纱嘴没形成循环)!",
                                                   "%d row economy 1 error"};
// Differs from Economy2Carriers only in the missing exclamation mark of the English text.
inline constexpr MessagePair Economy2CarriersAtEnd{"第%d行节约2错(纱嘴没形成循环)!",
                                                   "%d row economy 2 error"};

// CheckPages passes the row, then the column, and ends the run as failed.
inline constexpr MessagePair NeedleCollision{"第%d行第%d列错!(有撞针)",
                                             "(%d row, %d col) error!(*)"};
// Takes the row alone and also ends the run as failed.
inline constexpr MessagePair PatLineJump{"第%d行花版行号错，请联系我们",
                                         "%d row pat row err, please contact us."};

// The value is a list joined with commas, in the carrier names the user knows: carriers 1 and 9
// appear as 1,11. The compile goes on.
inline constexpr MessagePair YarnPosition{"严重警告!纱嘴没回到初始位置:%s",
                                          "waring! yarn position error:%s"};
// Shown after the extra page was written; it does not make the compile fail.
inline constexpr MessagePair EmptyLastPage{"严重警告:请检查结束行!(空页)",
                                           "warning! please check last page!(empty page)"};
// Has no value: the same text serves the limit of 80 and that of 120.
inline constexpr MessagePair NipHeight{"警告:夹线高度不够.", "warning! nip height is too lower."};
// An intarsia row knitted area by area or block by block leaves the
// stitches of needles without a carrier unknitted.
inline constexpr MessagePair StitchesWithoutCarrier{
    "警告:第%d行有编织针没有嵌花纱嘴,不编织!",
    "warning! %d row: stitches without an intarsia carrier are not knitted!"};
// The list covers carriers 1 to 8, whose names equal their numbers, so plain numbers are enough.
inline constexpr MessagePair YarnOut{"严重警告!纱嘴没有完全纱出:%s", "Warning! yarn out error:%s"};
// ReadAll fills in the path with the separators of the platform.
inline constexpr MessagePair ReadFailed{"读取%s失败!", "error read %s!"};
// Ends the run as failed even when the files themselves were written without an error.
inline constexpr MessagePair NoCntPage{"没有写出任何CNT页!", "no CNT page was written!"};
// Pages written, count of the engine's lines, then the efficiency as a whole number. The doubled
// percent sign stands for one literal sign and takes no value.
inline constexpr MessagePair Summary{"机头总行数:%d\n\n花样总行数:%d\n\n编织效率:%d%%",
                                     "CNT rows:%d\n\nPAR rows:%d\n\nKnit efficiency:%d%%"};
// The value names the limit that was reached.
inline constexpr MessagePair FormatLimitReached{"超出机器文件格式限制: %s",
                                                "machine file limit reached: %s"};

}  // namespace pellok::message
