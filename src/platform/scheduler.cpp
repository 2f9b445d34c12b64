/*
 * Runs timed sequences, which are coroutines owned by a behaviour, together with delayed calls
 * made by operation name. A sequence runs at once when started, and then whenever a phase finds
 * its wait over: runFramePhase handles most waits and the delayed calls, runEndOfFramePhase the
 * end-of-frame waits. Stopping or finishing just marks an entry; sweep later erases it and
 * destroys the coroutine, and does so while no sequence is running.
 */
#include "platform/scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/component.h"
#include "platform/log.h"
#include "platform/object.h"

namespace platform {

namespace {
// Frames of 1/60 s summed in doubles drift by a few ulps; a wait that ends
// "now" must not slip to the next frame because of that.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

// Rethrows to learn the exception's type, then logs and swallows it. The exception does not reach
// resume, and the coroutine goes on to its final suspend point as if it had ended normally.
void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("a timed sequence stopped on an exception: ") + e.what());
    } catch (...) {
        Log::error("a timed sequence stopped on an unknown exception");
    }
}

namespace detail {
// Without a scheduler, times and frame numbers read as zero.
double schedulerGameTime(Scheduler* s) { return s ? s->gameTime() : 0.0; }
double schedulerRealTime(Scheduler* s) { return s ? s->realTime() : 0.0; }
uint64_t schedulerFrame(Scheduler* s) { return s ? s->frame() : 0; }
}  // namespace detail

Scheduler::~Scheduler() { clear(); }

// Takes over the coroutine; an empty sequence gives a default handle. The body runs before this
// returns, so a sequence that ends without waiting is already finished when the caller gets its
// handle.
SequenceHandle Scheduler::start(Behaviour& owner, Sequence sequence) {
    Sequence::Handle h = sequence.release();
    if (!h) return {};
    h.promise().scheduler = this;
    const uint64_t id = m_nextId++;
    m_entries.push_back({id, Ref<Behaviour>(&owner), &owner, h, false});
    resume(m_entries.size() - 1);
    return {id};
}

void Scheduler::resume(size_t index) {
    const uint64_t id = m_entries[index].id;
    Sequence::Handle h = m_entries[index].handle;
    // Sequences can start others, so the running id is saved and restored. While it is nonzero,
    // sweep does nothing.
    const uint64_t previous = m_current;
    m_current = id;
    h.resume();
    m_current = previous;
    if (!h.done()) return;
    // The vector may have grown while the sequence ran, which moves entries
    // but never reorders them (nothing is swept while a sequence runs), so
    // the entry is still at `index`; searching for it on every resume would
    // make a frame of N sequences cost N².
    Entry* e = index < m_entries.size() && m_entries[index].id == id ? &m_entries[index] : nullptr;
    if (!e) {
        auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& x) { return x.id == id; });
        if (it == m_entries.end()) return;
        e = &*it;
    }
    e->stopped = true;
    m_dirty = true;
}

// Marks only, so a sequence may stop itself: it runs on to its next suspension and is not resumed
// after that.
void Scheduler::stop(SequenceHandle handle) {
    for (auto& e : m_entries) {
        if (e.id == handle.id && !e.stopped) {
            e.stopped = true;
            m_dirty = true;
        }
    }
}

// Compares the stored address without dereferencing it, so no live handle to the owner is needed.
void Scheduler::stopAll(const Behaviour& owner) {
    for (auto& e : m_entries) {
        if (e.ownerKey == &owner && !e.stopped) {
            e.stopped = true;
            m_dirty = true;
        }
    }
}

// An unknown id counts as not running, which is how a wait on a sequence that was already swept
// comes to an end.
bool Scheduler::running(SequenceHandle handle) const {
    for (const auto& e : m_entries) {
        if (e.id == handle.id) return !e.stopped && e.owner.alive();
    }
    return false;
}

size_t Scheduler::runningCount() const {
    return static_cast<size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                             [](const Entry& e) { return !e.stopped; }));
}

bool Scheduler::due(const Entry& e, bool endOfFrame) const {
    const WaitState& w = e.handle.promise().wait;
    using K = WaitState::Kind;
    // End-of-frame waits and all others exclude each other, so a sequence is resumed just in the
    // phase its wait belongs to.
    if (w.kind == K::EndOfFrame) return endOfFrame;
    if (endOfFrame) return false;
    switch (w.kind) {
        // The frame test makes even a zero-second wait last until a later frame.
        case K::GameTime: return m_frame > w.frame && m_gameTime + kTimeEpsilon >= w.until;
        case K::RealTime: return m_frame > w.frame && m_realTime + kTimeEpsilon >= w.until;
        case K::NextFrame: return m_frame > w.frame;
        // Has no frame test, so entry order decides. A parent at index 0 waiting on a child at
        // index 1 has been passed when the child ends, and resumes in the next frame.
        case K::Sequence: return !running(SequenceHandle{w.sequence});
        case K::Until: return m_frame > w.frame && (!w.predicate || w.predicate());
        default: return false;
    }
}

void Scheduler::runFramePhase() {
    // The count is fixed first: sequences started during the pass have already run up to their
    // first wait and are looked at again next frame.
    const size_t n = m_entries.size();
    for (size_t i = 0; i < n && i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (e.stopped) continue;
        if (!e.owner.alive()) {
            e.stopped = true;
            m_dirty = true;
            continue;
        }
        if (due(e, false)) resume(i);
    }

    // Counted after the sequences have run, so a zero-delay call they request fires in this same
    // phase, while one requested by a delayed call waits for the next frame.
    const size_t d = m_delayed.size();
    for (size_t i = 0; i < d && i < m_delayed.size(); ++i) {
        if (m_delayed[i].cancelled) continue;
        Behaviour* owner = m_delayed[i].owner.get();
        if (!owner) {
            m_delayed[i].cancelled = true;
            m_dirty = true;
            continue;
        }
        if (m_gameTime + kTimeEpsilon < m_delayed[i].due) continue;
        // A repeating call whose period is shorter than a frame fires once per
        // frame rather than in a burst; it keeps its phase.
        if (m_delayed[i].period > 0.0) {
            while (m_delayed[i].due <= m_gameTime + kTimeEpsilon) m_delayed[i].due += m_delayed[i].period;
        } else {
            m_delayed[i].cancelled = true;
            m_dirty = true;
        }
        // Copied because the call may add delayed calls and reallocate the vector. The entry is
        // updated before the call, so a one-shot no longer counts as invoking while it runs.
        const std::string op = m_delayed[i].op;
        owner->call(op);
    }
    sweep();
}

void Scheduler::runEndOfFramePhase() {
    const size_t n = m_entries.size();
    for (size_t i = 0; i < n && i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        // Entries with a dead owner are merely skipped; the next frame phase marks them for
        // removal.
        if (e.stopped || !e.owner.alive()) continue;
        if (due(e, true)) resume(i);
    }
    sweep();
}

void Scheduler::sweep() {
    // Destroying a coroutine that is still executing is undefined behaviour. If one is running,
    // m_dirty stays set and a later sweep does the work.
    if (!m_dirty || m_current != 0) return;
    m_dirty = false;
    std::vector<Sequence::Handle> dead;
    std::erase_if(m_entries, [&](const Entry& e) {
        if (e.stopped) dead.push_back(e.handle);
        return e.stopped;
    });
    std::erase_if(m_delayed, [](const Delayed& d) { return d.cancelled; });
    // Frames are destroyed after the erase, because destructors of their locals may call back into
    // the scheduler.
    for (auto h : dead) h.destroy();
}

// Drops everything at once, without marking. Ids are not reset, so old handles do not match
// sequences started afterwards.
void Scheduler::clear() {
    for (auto& e : m_entries) e.handle.destroy();
    m_entries.clear();
    m_delayed.clear();
    m_dirty = false;
}

// A negative delay counts as zero, and a period of zero or less makes the call fire once.
void Scheduler::invoke(Behaviour& owner, std::string_view op, double delay, double period) {
    if (delay < 0) delay = 0;
    m_delayed.push_back({Ref<Behaviour>(&owner), &owner, std::string(op), m_gameTime + delay, period, false});
}

// Cancels every pending call of that name for the owner, not just the first.
void Scheduler::cancelInvoke(const Behaviour& owner, std::string_view op) {
    for (auto& d : m_delayed) {
        if (d.ownerKey == &owner && d.op == op && !d.cancelled) {
            d.cancelled = true;
            m_dirty = true;
        }
    }
}

void Scheduler::cancelAllInvokes(const Behaviour& owner) {
    for (auto& d : m_delayed) {
        if (d.ownerKey == &owner && !d.cancelled) {
            d.cancelled = true;
            m_dirty = true;
        }
    }
}

bool Scheduler::isInvoking(const Behaviour& owner, std::string_view op) const {
    return std::any_of(m_delayed.begin(), m_delayed.end(), [&](const Delayed& d) {
        return d.ownerKey == &owner && d.op == op && !d.cancelled && d.owner.alive();
    });
}

bool Scheduler::isInvoking(const Behaviour& owner) const {
    return std::any_of(m_delayed.begin(), m_delayed.end(), [&](const Delayed& d) {
        return d.ownerKey == &owner && !d.cancelled && d.owner.alive();
    });
}

}  // namespace platform
