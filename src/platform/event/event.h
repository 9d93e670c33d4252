#pragma once
// Event<Args...>: a multicast event. Listeners are called synchronously in the
// order they were added. A call sees the listener list as it was when the
// call began: listeners added during it wait for the next call, listeners
// removed during it are still called this once. Remove a listener with the
// id that Add returned, or hold a Subscription that removes it when it goes
// (a Subscription may safely outlive its event).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace platform {

using ListenerId = std::uint64_t;

namespace detail {

struct EventCoreBase {
    virtual ~EventCoreBase() = default;
    virtual bool Remove(ListenerId id) = 0;
};

}  // namespace detail

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() : _core(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    ListenerId Add(Listener listener) {
        const ListenerId id = _core->nextId++;
        _core->entries.push_back({id, std::move(listener), 0});
        return id;
    }
    // Returns false when no listener has that id.
    bool Remove(ListenerId id) { return _core->Remove(id); }
    void RemoveAll() { _core->RemoveAll(); }
    bool HasListeners() const { return _core->HasListeners(); }

    void Invoke(Args... args) {
        // Hold the core: a listener may destroy the object that owns this event.
        std::shared_ptr<Core> core = _core;
        core->Invoke(args...);
    }

    std::weak_ptr<detail::EventCoreBase> Token() const { return _core; }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
        std::uint64_t removedAt;  // change serial of the removal; 0 while listening
    };

    struct Core final : detail::EventCoreBase {
        // A deque keeps references stable while listeners add listeners.
        std::deque<Entry> entries;
        ListenerId nextId = 1;
        std::uint64_t changeSerial = 0;
        int depth = 0;
        bool needsSweep = false;

        bool Remove(ListenerId id) override {
            for (Entry& e : entries) {
                if (e.id == id && e.removedAt == 0) {
                    e.removedAt = ++changeSerial;
                    needsSweep = true;
                    SweepIfIdle();
                    return true;
                }
            }
            return false;
        }

        void RemoveAll() {
            for (Entry& e : entries) {
                if (e.removedAt == 0) e.removedAt = ++changeSerial;
            }
            needsSweep = true;
            SweepIfIdle();
        }

        bool HasListeners() const {
            for (const Entry& e : entries) {
                if (e.removedAt == 0) return true;
            }
            return false;
        }

        void Invoke(Args... args) {
            const std::size_t count = entries.size();
            const std::uint64_t serialAtStart = changeSerial;
            ++depth;
            for (std::size_t i = 0; i < count; ++i) {
                const Entry& e = entries[i];
                // Removed before this call began: skipped. Removed during it:
                // still called this once.
                if (e.removedAt != 0 && e.removedAt <= serialAtStart) continue;
                e.listener(args...);
            }
            --depth;
            SweepIfIdle();
        }

        void SweepIfIdle() {
            if (depth > 0 || !needsSweep) return;
            std::erase_if(entries, [](const Entry& e) { return e.removedAt != 0; });
            needsSweep = false;
        }
    };

    std::shared_ptr<Core> _core;
};

// Removes its listener when destroyed or reset; move-only. Does nothing if the
// event is already gone.
class Subscription {
public:
    Subscription() = default;
    template <class... Args>
    Subscription(Event<Args...>& event, ListenerId id) : _event(event.Token()), _id(id) {}
    Subscription(Subscription&& other) noexcept
        : _event(std::move(other._event)), _id(std::exchange(other._id, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _event = std::move(other._event);
            _id = std::exchange(other._id, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto event = _event.lock()) event->Remove(_id);
        _event.reset();
        _id = 0;
    }

private:
    std::weak_ptr<detail::EventCoreBase> _event;
    ListenerId _id = 0;
};

template <class... Args, class F>
[[nodiscard]] Subscription Subscribe(Event<Args...>& event, F&& listener) {
    return Subscription(event, event.Add(std::forward<F>(listener)));
}

}  // namespace platform
