#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handle.h"
#include "platform/sequence.h"

namespace platform {

class Behaviour;

// Runs a scene's timed sequences and delayed calls. Owned by the scene; the
// scene tells it the clocks before each phase.
class Scheduler {
public:
    ~Scheduler();

    void setClock(double gameTime, double realTime, uint64_t frame) {
        m_gameTime = gameTime;
        m_realTime = realTime;
        m_frame = frame;
    }
    double gameTime() const { return m_gameTime; }
    double realTime() const { return m_realTime; }
    uint64_t frame() const { return m_frame; }

    SequenceHandle start(Behaviour& owner, Sequence sequence);
    void stop(SequenceHandle handle);
    void stopAll(const Behaviour& owner);
    bool running(SequenceHandle handle) const;
    size_t runningCount() const;

    void invoke(Behaviour& owner, std::string_view op, double delay, double period);
    void cancelInvoke(const Behaviour& owner, std::string_view op);
    void cancelAllInvokes(const Behaviour& owner);
    bool isInvoking(const Behaviour& owner, std::string_view op) const;
    bool isInvoking(const Behaviour& owner) const;

    // The frame phase: resumes every sequence whose wait is over (but not
    // end-of-frame waits) and runs due delayed calls.
    void runFramePhase();
    void runEndOfFramePhase();
    // Drops everything (a scene going away).
    void clear();

private:
    struct Entry {
        uint64_t id;
        Ref<Behaviour> owner;
        const Behaviour* ownerKey;
        Sequence::Handle handle;
        bool stopped = false;
    };
    struct Delayed {
        Ref<Behaviour> owner;
        const Behaviour* ownerKey;
        std::string op;
        double due;
        double period;
        bool cancelled = false;
    };
    bool due(const Entry& e, bool endOfFrame) const;
    void resume(size_t index);
    void sweep();

    std::vector<Entry> m_entries;
    std::vector<Delayed> m_delayed;
    uint64_t m_nextId = 1;
    uint64_t m_current = 0;  // the sequence being resumed
    double m_gameTime = 0.0;
    double m_realTime = 0.0;
    uint64_t m_frame = 0;
    bool m_dirty = false;
};

}  // namespace platform
