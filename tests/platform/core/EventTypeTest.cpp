/*
 * Checks the typed layer over the string-named dispatcher: an EventType constant ties an event
 * name to a payload type and a bubbling choice, and listen, dispatch, unlisten and isListened take
 * it in place of the bare name. Wrong listener signatures are refused at compile time, as the
 * static_asserts show; a mismatch that comes in through an untyped dispatch shows up at run time
 * as a std::logic_error.
 */
#include "platform/core/EventType.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Sprite.h"

namespace {

struct Base {
    virtual ~Base() = default;
};
struct Derived : Base {};

// No bubbling is given here, and the tests below rely on the default being not to bubble.
constexpr fw::EventType<std::string> NAMED{"named"};
constexpr fw::EventType<void> RANG{"rang", fw::Bubbles::Yes};
constexpr fw::EventType<std::shared_ptr<Base>> BASE_SENT{"baseSent"};

// What a listener may be written as, checked where the compiler decides it.
static_assert(fw::ListenerOf<void (*)(const std::string&), std::string>);
// The Event is an optional second parameter, for a listener that needs more than the payload.
static_assert(fw::ListenerOf<void (*)(const std::string&, fw::Event&), std::string>);
static_assert(!fw::ListenerOf<void (*)(const std::vector<int>&), std::string>);
// A listener cannot leave out a payload that the event declares.
static_assert(!fw::ListenerOf<void (*)(), std::string>);
static_assert(fw::ListenerOf<void (*)(), void>);
// Without a payload, a listener takes nothing or just the Event.
static_assert(fw::ListenerOf<void (*)(fw::Event&), void>);
static_assert(!fw::ListenerOf<void (*)(const std::string&), void>);
// A listener may read a base of the payload, never a derived class of it.
static_assert(fw::ListenerOf<void (*)(const std::shared_ptr<Base>&), std::shared_ptr<Derived>>);
// The Base that is sent may not be a Derived, so this narrowing has to fail at compile time.
static_assert(!fw::ListenerOf<void (*)(const std::shared_ptr<Derived>&), std::shared_ptr<Base>>);

TEST(EventTypeTest, TheListenerHearsThePayloadUnderTheEventsName) {
    fw::EventDispatcher source;
    std::vector<std::string> heard;
    fw::listen(source, NAMED, [&](const std::string& text) { heard.push_back(text); });
    int rawCalls = 0;
    // A plain listener on the name hears the same event. The literal "hello" travels as the
    // declared std::string, not as a char pointer, which is why dataAs<std::string>() finds it.
    source.addEventListener("named", [&](fw::Event& e) {
        ++rawCalls;
        EXPECT_EQ(e.dataAs<std::string>(), "hello");
    });
    fw::dispatch(source, NAMED, "hello");
    EXPECT_EQ(heard, std::vector<std::string>{"hello"});
    EXPECT_EQ(rawCalls, 1);
}

TEST(EventTypeTest, ADerivedPayloadIsSentAsTheDeclaredType) {
    fw::EventDispatcher source;
    auto sent = std::make_shared<Derived>();
    std::shared_ptr<Base> heard;
    fw::listen(source, BASE_SENT, [&](const std::shared_ptr<Base>& b) { heard = b; });
    // The shared_ptr<Derived> is sent as the declared shared_ptr<Base>, so the listener finds the
    // type it expects and shares the same object.
    fw::dispatch(source, BASE_SENT, sent);
    EXPECT_EQ(heard, sent);
}

TEST(EventTypeTest, TheTypeDecidesBubbling) {
    auto parent = std::make_shared<fw::Sprite>();
    auto child = std::make_shared<fw::Sprite>();
    parent->addChild(child);
    int rang = 0;
    int named = 0;
    fw::listen(*parent, RANG, [&] { ++rang; });
    fw::listen(*parent, NAMED, [&](const std::string&) { ++named; });
    fw::dispatch(*child, RANG);
    fw::dispatch(*child, NAMED, "not bubbling");
    EXPECT_EQ(rang, 1);
    EXPECT_EQ(named, 0);
}

TEST(EventTypeTest, AListenerTakingTheEventCanStopItsPropagation) {
    auto parent = std::make_shared<fw::Sprite>();
    auto child = std::make_shared<fw::Sprite>();
    parent->addChild(child);
    int atParent = 0;
    fw::listen(*child, RANG, [](fw::Event& e) { e.stopPropagation(); });
    fw::listen(*parent, RANG, [&] { ++atParent; });
    fw::dispatch(*child, RANG);
    EXPECT_EQ(atParent, 0);
}

TEST(EventTypeTest, AnUntypedDispatchOfTheNameWithOtherDataIsAnErrorNamingTheEvent) {
    struct Case {
        const char* what;
        std::any data;
        const char* expected;
    };
    const Case cases[] = {
        {"another type", std::any(42),
         "event \"named\" does not carry its declared data (it holds another type)"},
        {"no data", std::any(), "event \"named\" does not carry its declared data (it holds none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fw::EventDispatcher source;
        fw::listen(source, NAMED, [](const std::string&) { FAIL() << "heard a payload of another type"; });
        try {
            // The data goes in as it is, not wrapped in a second std::any: the empty one is
            // reported as holding none. The error leaves through dispatchEventWith before the
            // listener's body runs.
            source.dispatchEventWith("named", false, c.data);
            FAIL() << "no error";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), c.expected);
        }
    }
}

TEST(EventTypeTest, KeyedListenersAreOneAndCanBeRemoved) {
    fw::EventDispatcher source;
    int owner = 0;
    const fw::ListenerKey key(&owner, "rang");
    int calls = 0;
    fw::listen(source, RANG, key, [&] { ++calls; });
    // Same event and key: the first callback stays, so one dispatch gives 1, not 100 or 101.
    fw::listen(source, RANG, key, [&] { calls += 100; });
    fw::dispatch(source, RANG);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(fw::isListened(source, RANG));
    fw::unlisten(source, RANG, key);
    EXPECT_FALSE(fw::isListened(source, RANG));
    fw::dispatch(source, RANG);
    EXPECT_EQ(calls, 1);
}

}  // namespace
