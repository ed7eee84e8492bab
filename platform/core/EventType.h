#pragma once

#include <any>
#include <concepts>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/core/Event.h"
#include "platform/core/EventDispatcher.h"

namespace fw {

// An event's name together with the one type of data it carries (`void`: none) and whether it bubbles.
// Each event is declared once, as a constant of the class that dispatches it:
//
//     static constexpr fw::EventType<std::shared_ptr<Coin>> COIN_COLLECTED{"coinCollected"};
//     static constexpr fw::EventType<void> STATUS_WIN{"statusWin"};
//     static constexpr fw::EventType<void> ASK_REVIVE{"askRevive", fw::Bubbles::Yes};
//
// and is sent and heard through fw::dispatch and fw::listen, which take the payload type from the
// constant: a listener written for another type does not compile. On the wire the event is still its name
// with its data in the event, so bubbling through display parents, stopPropagation and the untyped
// addEventListener keep working; a raw dispatch of the name with other data is caught where a typed
// listener reads it, by an error naming the event.
enum class Bubbles { No, Yes };

template <typename Payload>
class EventType {
public:
    using Data = Payload;

    constexpr explicit EventType(const char* name, Bubbles bubbles = Bubbles::No)
        : name_(name), bubbles_(bubbles == Bubbles::Yes) {}

    constexpr const char* name() const { return name_; }
    constexpr bool bubbles() const { return bubbles_; }

    // The data of an event of this type; throws std::logic_error naming the event when it holds
    // anything else (an untyped dispatch of the same name).
    std::add_lvalue_reference_t<const Payload> payloadOf(const Event& event) const
        requires(!std::is_void_v<Payload>) {
        if (const auto* payload = std::any_cast<Payload>(&event.data())) {
            return *payload;
        }
        throw std::logic_error(std::string("event \"") + name_ + "\" does not carry its declared data (" +
                               (event.data().has_value() ? "it holds another type" : "it holds none") + ")");
    }

private:
    const char* name_;
    bool bubbles_;
};

// A callable that can hear events carrying `Payload`: it takes the payload, or the payload and the event
// (to stop its propagation or read its target). For `void`, it takes nothing or the event.
template <typename F, typename Payload>
concept ListenerOf = (std::is_void_v<Payload> && (std::invocable<F&> || std::invocable<F&, Event&>)) ||
                     (!std::is_void_v<Payload> &&
                      (std::invocable<F&, std::add_lvalue_reference_t<const Payload>> ||
                       std::invocable<F&, std::add_lvalue_reference_t<const Payload>, Event&>));

namespace detail {

template <typename Payload, typename F>
EventDispatcher::Listener typedListener(const EventType<Payload>& type, F fn) {
    return [type, fn = std::move(fn)](Event& event) mutable {
        if constexpr (std::is_void_v<Payload>) {
            if constexpr (std::invocable<F&, Event&>) {
                fn(event);
            } else {
                fn();
            }
        } else {
            const Payload& payload = type.payloadOf(event);
            if constexpr (std::invocable<F&, const Payload&, Event&>) {
                fn(payload, event);
            } else {
                fn(payload);
            }
        }
    };
}

}  // namespace detail

// Sends an event of `type` from `source` (bubbling when the type says so).
template <typename Payload>
requires(!std::is_void_v<Payload>) void dispatch(EventDispatcher& source, const EventType<Payload>& type,
                                                 std::type_identity_t<Payload> payload) {
    source.dispatchEventWith(type.name(), type.bubbles(), std::any(std::move(payload)));
}

inline void dispatch(EventDispatcher& source, const EventType<void>& type) {
    source.dispatchEventWith(type.name(), type.bubbles());
}

// Listens to `type` on `target` under `key` (a second listener with an equal key is ignored).
template <typename Payload, ListenerOf<Payload> F>
void listen(EventDispatcher& target, const EventType<Payload>& type, const ListenerKey& key, F fn) {
    target.addEventListener(type.name(), key, detail::typedListener(type, std::move(fn)));
}

// Listens anonymously; keep the key to stop listening.
template <typename Payload, ListenerOf<Payload> F>
ListenerKey listen(EventDispatcher& target, const EventType<Payload>& type, F fn) {
    return target.addEventListener(type.name(), detail::typedListener(type, std::move(fn)));
}

template <typename Payload>
void unlisten(EventDispatcher& target, const EventType<Payload>& type, const ListenerKey& key) {
    target.removeEventListener(type.name(), key);
}

template <typename Payload>
bool isListened(const EventDispatcher& target, const EventType<Payload>& type) {
    return target.hasEventListener(type.name());
}

}  // namespace fw
