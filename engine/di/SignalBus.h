/*
 * Delivers typed signals through direct calls made inside Fire. Subscribing to or firing an
 * undeclared type throws, while unsubscribing and counting accept one. Handlers are stored
 * type-erased in a channel per signal type. Fire walks a snapshot, so handlers may subscribe and
 * unsubscribe during delivery, and each subscriber's active flag carries removals into a walk
 * already under way.
 */
#pragma once

// Signal bus: typed signals fired synchronously to their subscribers.

#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Tolvane::Engine {

// Typed signals: declared once, then fired synchronously to every subscriber
// in subscription order. Each firing hands the subscribers a fresh signal
// value. Subscriptions are identified by a token or by a key (usually the
// subscriber's `this`); TryUnsubscribe does nothing when the subscription no
// longer exists.
class SignalBus : public Object {
public:
    using Token = std::uint64_t;

    template <class S> void DeclareSignal() {
        auto& channel = m_channels[std::type_index(typeid(S))];
        if (channel.declared) {
            throw std::logic_error("SignalBus: signal " + TypeNameOf<S>() + " declared twice");
        }
        channel.declared = true;
    }
    template <class S> bool IsDeclared() const {
        auto it = m_channels.find(std::type_index(typeid(S)));
        return it != m_channels.end() && it->second.declared;
    }

    template <class S> Token Subscribe(std::function<void(const S&)> handler, const void* key = nullptr) {
        Channel& channel = DeclaredChannel<S>();
        // One counter serves all signal types and the first token is 1, so 0 never names a
        // subscription.
        const Token token = ++m_nextToken;
        // The cast back to S holds because the channel is found by S, and Fire passes it only S
        // values.
        channel.subscribers.push_back(
            std::make_shared<Subscriber>(Subscriber{token, key, [h = std::move(handler)](const void* signal) {
                                                        h(*static_cast<const S*>(signal));
                                                    }}));
        return token;
    }
    template <class S> bool TryUnsubscribe(Token token) {
        return Remove<S>([token](const Subscriber& s) { return s.token == token; });
    }
    // Removes one subscription per call, the oldest with this key. A null key matches nothing, so
    // subscriptions made without a key need their token.
    template <class S> bool TryUnsubscribe(const void* key) {
        return Remove<S>([key](const Subscriber& s) { return key != nullptr && s.key == key; });
    }

    template <class S> void Fire(const S& signal) {
        Channel& channel = DeclaredChannel<S>();
        // Copies shared pointers, which keeps a handler alive even if it unsubscribes itself while
        // running. Subscribers added during this firing are first reached by the next one.
        const auto snapshot = channel.subscribers;
        for (const auto& subscriber : snapshot) {
            // Skips a subscriber that an earlier handler removed during this same firing.
            if (subscriber->active) {
                // Every subscriber gets its own copy, as a fresh signal object.
                const S copy = signal;
                subscriber->deliver(&copy);
            }
        }
    }

    template <class S> size_t SubscriberCount() const {
        auto it = m_channels.find(std::type_index(typeid(S)));
        return it == m_channels.end() ? 0 : it->second.subscribers.size();
    }

private:
    struct Subscriber {
        Token token;
        // Only compared, never dereferenced.
        const void* key;
        std::function<void(const void*)> deliver;
        bool active = true;
    };
    struct Channel {
        bool declared = false;
        std::vector<std::shared_ptr<Subscriber>> subscribers;
    };

    // The returned reference stays valid if a handler declares more signals, since unordered_map
    // does not move its elements when it grows.
    template <class S> Channel& DeclaredChannel() {
        auto it = m_channels.find(std::type_index(typeid(S)));
        if (it == m_channels.end() || !it->second.declared) {
            throw std::logic_error("SignalBus: signal " + TypeNameOf<S>() + " is not declared");
        }
        return it->second;
    }
    template <class S, class Pred> bool Remove(Pred pred) {
        auto it = m_channels.find(std::type_index(typeid(S)));
        if (it == m_channels.end()) {
            return false;
        }
        auto& subs = it->second.subscribers;
        for (auto s = subs.begin(); s != subs.end(); ++s) {
            if (pred(**s)) {
                (*s)->active = false;
                // Erasing invalidates the iterator, so the loop must end here.
                subs.erase(s);
                return true;
            }
        }
        return false;
    }

    std::unordered_map<std::type_index, Channel> m_channels;
    Token m_nextToken = 0;
};

} // namespace Tolvane::Engine
