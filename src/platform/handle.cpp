/*
 * Gives each tracked object a slot, a generation and a serial in tables shared by the whole
 * program. Slots are reused after destruction, while serials just keep counting up, so they order
 * objects by creation even when slots repeat. The tables have no lock, so calls must not overlap
 * across threads.
 */
#include "platform/handle.h"

#include "platform/creation_order.h"

namespace platform {
namespace {
std::vector<uint32_t>& freeSlots() {
    static std::vector<uint32_t> slots;
    return slots;
}
size_t& live() {
    static size_t n = 0;
    return n;
}
// By slot: the serial of what holds the slot now.
std::vector<uint64_t>& serials() {
    static std::vector<uint64_t> table;
    return table;
}
uint64_t& lastSerial() {
    static uint64_t n = 0;
    return n;
}
}  // namespace

uint64_t creationSerial(const Trackable& t) {
    const auto& table = serials();
    return t.handleSlot() < table.size() ? table[t.handleSlot()] : 0;
}

std::vector<uint32_t>& Trackable::generations() {
    static std::vector<uint32_t> table;
    return table;
}

Trackable::Trackable() {
    auto& gens = generations();
    auto& free = freeSlots();
    if (!free.empty()) {
        m_slot = free.back();
        free.pop_back();
    } else {
        m_slot = static_cast<uint32_t>(gens.size());
        gens.push_back(0);
    }
    // Generation 0 never names a live thing, so a zeroed reference is absent.
    if (++gens[m_slot] == 0) ++gens[m_slot];
    m_generation = gens[m_slot];
    auto& order = serials();
    if (order.size() < gens.size()) order.resize(gens.size(), 0);
    order[m_slot] = ++lastSerial();
    ++live();
}

// Raising the generation here means a reference with the old number stops matching at once, not
// just on reuse: a slot's first holder has 1, its death leaves 2, the next holder gets 3.
Trackable::~Trackable() {
    auto& gens = generations();
    if (++gens[m_slot] == 0) ++gens[m_slot];
    freeSlots().push_back(m_slot);
    --live();
}

size_t Trackable::liveCount() { return live(); }

}  // namespace platform
