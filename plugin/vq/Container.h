#pragma once
// Locked containers: every operation holds the container's own mutex for its
// whole run, and callers reach the elements only inside a callback that runs
// under it. A callback must not call the same container again (the mutex is
// not recursive).
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace vq::container {

class container_impl {
public:
    container_impl()
        : mutex_(std::make_shared<std::mutex>()), condition_(std::make_shared<std::condition_variable>()) {}
    // NOTE: a copy shares the source's lock objects, so a table stored by
    // value into another container keeps the locks it was built with.
    container_impl(const container_impl&) = default;
    container_impl& operator=(const container_impl&) = default;
    virtual ~container_impl() = default;

    std::mutex& Mutex() const { return *mutex_; }
    std::condition_variable& Condition() const { return *condition_; }

private:
    std::shared_ptr<std::mutex> mutex_;
    std::shared_ptr<std::condition_variable> condition_;
};

// An ordered map; with Multi an ordered table that keeps equal keys.
template <class K, class V, bool Multi = false>
class map : public container_impl {
    using Store = std::conditional_t<Multi, std::multimap<K, V>, std::map<K, V>>;

public:
    map() = default;
    map(const map& other) : container_impl(other) {
        std::lock_guard lock(other.Mutex());
        items_ = other.items_;
    }
    map& operator=(const map& other) {
        if (this == &other) return *this;
        Store copy;
        {
            std::lock_guard lock(other.Mutex());
            copy = other.items_;
        }
        container_impl::operator=(other);
        std::lock_guard lock(Mutex());
        items_ = std::move(copy);
        return *this;
    }
    ~map() override { clear(); }

    // Calls back with the stored value of key; false when the key is absent.
    bool visit(const K& key, const std::function<void(const K&, V&)>& callback) {
        std::lock_guard lock(Mutex());
        auto it = items_.find(key);
        if (it == items_.end()) return false;
        callback(it->first, it->second);
        return true;
    }

    // Removes the key's element(s) and inserts a copy; true when the key was new.
    bool set(const K& key, const V& value) {
        std::lock_guard lock(Mutex());
        bool fresh = items_.erase(key) == 0;
        items_.emplace(key, value);
        return fresh;
    }

    // Adds an element beside those of equal key (tables that keep equal keys).
    void insert(const K& key, const V& value) {
        std::lock_guard lock(Mutex());
        items_.emplace(key, value);
    }

    // Moves the key's value out and removes it; empty when the key is absent.
    std::shared_ptr<V> take(const K& key) {
        std::lock_guard lock(Mutex());
        auto it = items_.find(key);
        if (it == items_.end()) return {};
        auto value = std::make_shared<V>(std::move(it->second));
        items_.erase(it);
        return value;
    }

    // One visit, then removal of the key's element, under one holding of the lock.
    bool visit_and_erase(const K& key, const std::function<void(const K&, V&)>& callback) {
        std::lock_guard lock(Mutex());
        auto it = items_.find(key);
        if (it == items_.end()) return false;
        callback(it->first, it->second);
        items_.erase(it);
        return true;
    }

    void for_each(const std::function<void(const K&, V&)>& callback) {
        std::lock_guard lock(Mutex());
        for (auto& [key, value] : items_) callback(key, value);
    }

    // The walk in key order with an index counting from 1 and a stop flag.
    void for_each(const std::function<void(const K&, V&, const int&, bool&)>& callback) {
        std::lock_guard lock(Mutex());
        int index = 0;
        bool stop = false;
        for (auto it = items_.begin(); it != items_.end() && !stop; ++it) {
            ++index;
            callback(it->first, it->second, index, stop);
        }
    }

    // The same walk from the greatest key down.
    void for_each_reverse(const std::function<void(const K&, V&, const int&, bool&)>& callback) {
        std::lock_guard lock(Mutex());
        int index = 0;
        bool stop = false;
        for (auto it = items_.rbegin(); it != items_.rend() && !stop; ++it) {
            ++index;
            callback(it->first, it->second, index, stop);
        }
    }

    void clear() {
        std::lock_guard lock(Mutex());
        items_.clear();
    }

    size_t size() const {
        std::lock_guard lock(Mutex());
        return items_.size();
    }

    bool contains(const K& key) const {
        std::lock_guard lock(Mutex());
        return items_.find(key) != items_.end();
    }

private:
    Store items_;
};

// A first-in first-out queue.
template <class T>
class queue : public container_impl {
public:
    queue() = default;
    queue(const queue&) = delete;
    queue& operator=(const queue&) = delete;
    ~queue() override {
        std::lock_guard lock(Mutex());
        items_.clear();
    }

    void push(const T& value) {
        {
            std::lock_guard lock(Mutex());
            items_.push_back(value);
        }
        Condition().notify_one();
    }

    // NOTE: a producer that may outrun its consumer replaces a queued element
    // that `same` matches (the latest wins, in the old one's place), and past
    // `limit` elements drops the oldest, so the queue stays bounded.
    template <class Same>
    void push_coalesced(const T& value, size_t limit, Same same) {
        {
            std::lock_guard lock(Mutex());
            bool replaced = false;
            for (T& queued : items_) {
                if (same(queued)) {
                    queued = value;
                    replaced = true;
                    break;
                }
            }
            if (!replaced) {
                while (limit > 0 && items_.size() >= limit) items_.pop_front();
                items_.push_back(value);
            }
        }
        Condition().notify_one();
    }

    // The front element moved out and removed; empty at once when there is none.
    std::shared_ptr<T> try_pop() {
        std::lock_guard lock(Mutex());
        if (items_.empty()) return {};
        auto value = std::make_shared<T>(std::move(items_.front()));
        items_.pop_front();
        return value;
    }

    size_t size() const {
        std::lock_guard lock(Mutex());
        return items_.size();
    }

private:
    std::deque<T> items_;
};

}  // namespace vq::container
