/*
 * Hands out slots in a shared table of generation counters: construction takes a freed slot or
 * appends one, and destruction bumps the counter before giving the slot back.
 */
#include "platform/handle.h"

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
}  // namespace

std::vector<uint32_t>& Trackable::generations() {
    static std::vector<uint32_t> table;
    return table;
}

Trackable::Trackable() {
    auto& gens = generations();
    auto& free = freeSlots();
    // The last slot freed is reused first: after slots 3 and 5 are freed in that order, the next
    // object gets 5.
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
    ++live();
}

Trackable::~Trackable() {
    auto& gens = generations();
    if (++gens[m_slot] == 0) ++gens[m_slot];
    freeSlots().push_back(m_slot);
    --live();
}

size_t Trackable::liveCount() { return live(); }

}  // namespace platform
