#pragma once

#include <QString>

namespace sketchkit {

// An entry a tool option dialog refuses: the base text of the message and the
// field the focus goes back to.
template <typename Field>
struct Refusal {
    Field field;
    QString text;
};

}  // namespace sketchkit
