/*
 * Lends plain functions to function objects. One Forward function exists per slot, and each looks
 * up its sink in the shared table when called. A trampoline takes the first empty slot and empties
 * it again at its end, so with 16 slots a seventeenth living one gets none.
 */
#include "flatmachine/controls/ProgressTrampoline.h"

#include <array>
#include <cstddef>
#include <utility>

namespace velmar {
namespace {

constexpr int kNoSlot = -1;

// Everything runs on the user-interface thread, so the slots need no lock.
std::array<std::function<void(int)>, ProgressTrampoline::kSlots>& Sinks() {
    static std::array<std::function<void(int)>, ProgressTrampoline::kSlots> sinks;
    return sinks;
}

template <std::size_t Slot>
void Forward(int percent) {
    // An empty sink means that nobody holds the slot, so a late call does nothing; once the slot
    // is taken again, the same address reaches the new holder.
    if (const std::function<void(int)>& sink = Sinks()[Slot]) {
        sink(percent);
    }
}

template <std::size_t... Slots>
constexpr std::array<ProgressCallback, sizeof...(Slots)> ForwardersOf(
    std::index_sequence<Slots...>) {
    return {&Forward<Slots>...};
}

constexpr auto kForwarders = ForwardersOf(std::make_index_sequence<ProgressTrampoline::kSlots>());

int TakeSlot(std::function<void(int)> sink) {
    for (std::size_t slot = 0; slot < Sinks().size(); ++slot) {
        if (!Sinks()[slot]) {
            Sinks()[slot] = std::move(sink);
            return static_cast<int>(slot);
        }
    }
    return kNoSlot;
}

}  // namespace

// An empty sink takes no slot, since TakeSlot would still see that slot as free.
ProgressTrampoline::ProgressTrampoline(std::function<void(int)> sink)
    : m_slot(sink ? TakeSlot(std::move(sink)) : kNoSlot) {}

ProgressTrampoline::~ProgressTrampoline() {
    if (m_slot != kNoSlot) {
        Sinks()[static_cast<std::size_t>(m_slot)] = nullptr;
    }
}

ProgressCallback ProgressTrampoline::Callback() const {
    return m_slot == kNoSlot ? nullptr : kForwarders[static_cast<std::size_t>(m_slot)];
}

}  // namespace velmar
