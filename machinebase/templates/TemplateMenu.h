#pragma once

#include <cstdint>
#include <optional>

namespace stitchbed {

// The template menu gives each template of the library one command number,
// the first command plus the template's ID, within a fixed range.
inline constexpr std::uint32_t kFirstTemplateCommand = 49153;
inline constexpr std::uint32_t kLastTemplateCommand = 57343;

// The command of template `id`; none for an ID the range cannot hold, whose
// template the menu leaves out.
constexpr std::optional<std::uint32_t> templateCommand(std::int64_t id) {
    if (id < 0 || id > std::int64_t{kLastTemplateCommand - kFirstTemplateCommand}) {
        return std::nullopt;
    }
    return kFirstTemplateCommand + static_cast<std::uint32_t>(id);
}

// The template ID of a template-menu command; none for any other command.
constexpr std::optional<std::uint32_t> templateOfCommand(std::uint32_t command) {
    if (command < kFirstTemplateCommand || command > kLastTemplateCommand) {
        return std::nullopt;
    }
    return command - kFirstTemplateCommand;
}

}  // namespace stitchbed
