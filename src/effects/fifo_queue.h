/*
 * Keeps the live entries in _count consecutive slots from _head, wrapping past the end of the
 * storage. Adding writes just behind the newest entry, and taking moves _head forward without
 * shifting anything. When the slots run out, Grow doubles them and lays the entries out from slot
 * 0. Reading the front, indexing and popping do not check for an empty queue, so callers test
 * empty() first.
 */
#pragma once
// FifoQueue<T>: a first-in-first-out queue on a ring buffer. Unlike
// std::deque it keeps its storage once grown, so taking from and giving back
// to a pool of fixed size never touches the heap.

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

template <class T>
class FifoQueue {
public:
    bool empty() const { return _count == 0; }
    std::size_t size() const { return _count; }

    T& front() { return _slots[_head]; }
    // The i-th oldest entry (0 is the front).
    const T& operator[](std::size_t i) const { return _slots[(_head + i) % _slots.size()]; }
    const T& front() const { return _slots[_head]; }

    void pop_front() {
        // Overwriting the slot lets go of what the entry held now, not when the slot is next
        // reused. T therefore needs a default constructor.
        _slots[_head] = T{};
        _head = (_head + 1) % _slots.size();
        --_count;
    }

    template <class... Args>
    void emplace_back(Args&&... args) {
        if (_count == _slots.size()) Grow();
        // With 8 slots, _head 6 and 3 entries, the new one goes to (6 + 3) % 8 = slot 1.
        _slots[(_head + _count) % _slots.size()] = T(std::forward<Args>(args)...);
        ++_count;
    }
    void push_back(T value) { emplace_back(std::move(value)); }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator(const FifoQueue* queue, std::size_t index) : _queue(queue), _index(index) {}
        reference operator*() const {
            return _queue->_slots[(_queue->_head + _index) % _queue->_slots.size()];
        }
        pointer operator->() const { return &**this; }
        const_iterator& operator++() {
            ++_index;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++_index;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            // Compares positions only, so both iterators must come from the same queue.
            return a._index == b._index;
        }

    private:
        const FifoQueue* _queue;
        std::size_t _index;
    };

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, _count); }

private:
    void Grow() {
        // The first growth gives 8 slots, later ones 16, 32 and so on.
        std::vector<T> grown(_slots.empty() ? 8 : _slots.size() * 2);
        for (std::size_t i = 0; i < _count; ++i)
            grown[i] = std::move(_slots[(_head + i) % _slots.size()]);
        _slots = std::move(grown);
        _head = 0;
    }

    std::vector<T> _slots;
    std::size_t _head = 0;
    std::size_t _count = 0;
};
