/*
 * Turns the id of a look command into a newly built style object that the caller owns. The ids run
 * without a gap from kFirstLook to kLastLook, and an id outside that range gives a null pointer,
 * so a caller must test the result before using it.
 */
#include "app/looks/LookTable.h"

#include "app/looks/FunnyStyle.h"
#include "app/looks/ImageStyle.h"
#include "app/looks/MacStyle.h"
#include "app/looks/Office2007Look.h"
#include "app/looks/WindowsXpLook.h"

namespace tarvex {

std::unique_ptr<QStyle> MakeLookStyle(std::uint32_t lookId) {
    using Style = Office2007Look::Style;
    switch (lookId) {
        case 32826:
            return std::make_unique<ClassicLook>();
        case 32827:
            return std::make_unique<OfficeXpLook>();
        case 32828:
            return std::make_unique<Office2003Look>(Office2003Look::kOffice2003);
        case 32829:
            return std::make_unique<WindowsXpLook>();
        case 32830:
            return std::make_unique<Office2003Look>(Office2003Look::kVisualStudio2005);
        case 32831:
            return std::make_unique<Office2007Look>(Style::Blue);
        case 32832:
            return std::make_unique<Office2007Look>(Style::Black);
        case 32833:
            return std::make_unique<Office2007Look>(Style::Aqua);
        case 32834:
            return std::make_unique<Office2007Look>(Style::Silver);
        // The named constants stand at their place in the sequence: 32835 here, then 32837 and
        // 32838 below. Raising kLastLook to make room for another look would move CFunnyStyle to
        // the new id and leave 32838 to the default branch.
        case kDefaultLook:
            return std::make_unique<Office2003Look>(Office2003Look::kVisualStudio2008);
        case 32836:
            return std::make_unique<CMacStyle>();
        case kImageLook:
            return std::make_unique<CImageStyle>();
        case kLastLook:
            return std::make_unique<CFunnyStyle>();
        default:
            return nullptr;
    }
}

}  // namespace tarvex
