#pragma once

// Event: a small multicast delegate with subscribe/unsubscribe by token.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Tolvane::Engine {

// Multicast delegate. Subscribing the same handler twice makes it run twice;
// raising with no subscriber does nothing; unsubscribing removes one
// occurrence (the most recent); raising iterates over a snapshot, so handlers
// may subscribe or unsubscribe while it runs.
//
// A handler is identified either by the token Subscribe returns or by a key
// (usually the subscriber's `this`), which plays the role of delegate equality.
template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Subscribe(Handler handler) { return Add(nullptr, std::move(handler)); }
    Token Subscribe(const void* key, Handler handler) { return Add(key, std::move(handler)); }

    // Removes the subscription with this token; does nothing when it is gone.
    bool Unsubscribe(Token token) {
        for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
            if ((*it)->token == token) {
                (*it)->removed = true;
                m_entries.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }

    // Removes the most recent subscription made with this key.
    bool Unsubscribe(const void* key) {
        for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
            if ((*it)->key == key) {
                (*it)->removed = true;
                m_entries.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }

    void Clear() {
        for (auto& e : m_entries) {
            e->removed = true;
        }
        m_entries.clear();
    }

    void Invoke(Args... args) const {
        if (m_entries.empty()) {
            return;
        }
        const auto snapshot = m_entries;
        for (const auto& entry : snapshot) {
            entry->handler(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    size_t Count() const { return m_entries.size(); }
    size_t CountOf(const void* key) const {
        size_t n = 0;
        for (const auto& e : m_entries) {
            n += e->key == key ? 1 : 0;
        }
        return n;
    }
    bool Empty() const { return m_entries.empty(); }

private:
    struct Entry {
        Token token;
        const void* key;
        Handler handler;
        bool removed = false;
    };

    Token Add(const void* key, Handler handler) {
        const Token token = ++m_nextToken;
        m_entries.push_back(std::make_shared<Entry>(Entry{token, key, std::move(handler)}));
        return token;
    }

    std::vector<std::shared_ptr<Entry>> m_entries;
    Token m_nextToken = 0;
};

} // namespace Tolvane::Engine
