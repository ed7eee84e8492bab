#include "platform/services/ServiceScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/core/JsonText.h"

namespace fw {

namespace {

// Carries one checked answer from parseAnswer to fromJson, because these free functions cannot
// name the private Entry type.
struct Parsed {
    ServiceOutcome outcome = ServiceOutcome::Success;
    // Stays -1 when the answer gives no latency; latencyOf refuses negatives, so no value from a
    // file can be mistaken for this marker.
    std::int64_t latencyMs = -1;
    nlohmann::json data = nlohmann::json::object();
};

// A stand-in answers within an hour at most: a longer latency is refused, never added to the clock.
constexpr std::int64_t kMaxLatencyMs = 3600000;

// Count is a whole number within the latency limit, and it also bounds durations and step totals,
// while Number takes fractions and negatives.
enum class Kind { Bool, Count, Number, Text, TextList, Object, List };

// The text completes "must be ..." in the error messages. The limit is spelled out here by hand,
// so a change to kMaxLatencyMs needs the same change in this text.
const char* describe(Kind kind) {
    switch (kind) {
        case Kind::Bool:
            return "true or false";
        case Kind::Count:
            return "a whole number from 0 to 3600000";
        case Kind::Number:
            return "a number";
        case Kind::Text:
            return "a text";
        case Kind::TextList:
            return "a list of texts";
        case Kind::Object:
            return "an object";
        case Kind::List:
            return "a list";
    }
    return "";
}

bool fits(const nlohmann::json& v, Kind kind) {
    switch (kind) {
        case Kind::Bool:
            return v.is_boolean();
        case Kind::Count:
            // The JSON library keeps a parsed 120 as unsigned but a value built from a C++ int as
            // signed, so both forms are tested. A fraction such as 1.5 matches neither, and an
            // unsigned value too large for the signed type turns negative in the second test and
            // is refused there too.
            return (v.is_number_unsigned() &&
                    v.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMaxLatencyMs)) ||
                   (v.is_number_integer() && v.get<std::int64_t>() >= 0 &&
                    v.get<std::int64_t>() <= kMaxLatencyMs);
        case Kind::Number:
            return v.is_number();
        case Kind::Text:
            return v.is_string();
        case Kind::TextList:
            // An empty list passes, since all_of holds when there is nothing to test.
            return v.is_array() &&
                   std::all_of(v.begin(), v.end(), [](const auto& e) { return e.is_string(); });
        case Kind::Object:
            return v.is_object();
        case Kind::List:
            return v.is_array();
    }
    return false;
}

struct Member {
    const char* key;
    Kind kind;
};

// Checks the listed members of `object` (others are left alone); the message names the file and the
// key path ("social.friends[1].score").
void check(const nlohmann::json& object, const std::vector<Member>& members, const std::string& origin,
           const std::string& path) {
    // List elements reach this point untested: "friends": ["Ann"] stops here with
    // "social.friends[0]" must be an object.
    if (!object.is_object()) {
        throw std::runtime_error(origin + ": \"" + path + "\" must be an object");
    }
    for (const auto& m : members) {
        auto it = object.find(m.key);
        // An absent member passes, so every setting stays optional; only a present one of the
        // wrong type throws.
        if (it != object.end() && !fits(*it, m.kind)) {
            throw std::runtime_error(origin + ": \"" + path + "." + m.key + "\" must be " + describe(m.kind));
        }
    }
}

// Checks each element of an optional list. The caller must first have confirmed with check that
// the member is a list, because indexing any other JSON type by number makes the library throw its
// own error without the file and key.
void checkList(const nlohmann::json& section, const char* key, const std::vector<Member>& members,
               const std::string& origin, const std::string& service) {
    auto it = section.find(key);
    if (it == section.end()) {
        return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        check((*it)[i], members, origin, service + "." + key + "[" + std::to_string(i) + "]");
    }
}

// The settings each stand-in reads from its section, checked when the file is read so that a wrong type
// stops the start with the file and the key instead of failing later inside the game.
void checkSection(const std::string& service, const nlohmann::json& section, const std::string& origin) {
    static const std::vector<Member> person = {{"id", Kind::Text},
                                               {"name", Kind::Text},
                                               {"first_name", Kind::Text},
                                               {"score", Kind::Number},
                                               {"installed", Kind::Bool}};
    // These two members are checked for every section, even one whose service name matches no
    // branch below, so a section with an unfamiliar name is still accepted.
    check(section, {{"supported", Kind::Bool}, {"calls", Kind::Object}}, origin, service);
    if (service == "ads") {
        check(section,
              {{"rewardedVideoMs", Kind::Count}, {"interstitialMs", Kind::Count}, {"audio", Kind::Bool}},
              origin, service);
    } else if (service == "games") {
        // This has to come before checkList, which relies on "achievements" being a list.
        check(section, {{"achievements", Kind::List}, {"signedIn", Kind::Bool}}, origin, service);
        checkList(section, "achievements",
                  {{"id", Kind::Text}, {"incremental", Kind::Bool}, {"totalSteps", Kind::Count}}, origin,
                  service);
    } else if (service == "notifications") {
        check(section, {{"autoSelect", Kind::Bool}}, origin, service);
    } else if (service == "social") {
        check(section,
              {{"sessionOpen", Kind::Bool},
               {"account", Kind::Object},
               {"friends", Kind::List},
               {"requests", Kind::List},
               {"granted", Kind::TextList},
               {"declined", Kind::TextList}},
              origin, service);
        // The account is a single person and the friends are a list of them, so both share the
        // same member table; an error in the account reads "social.account.score".
        if (auto a = section.find("account"); a != section.end()) {
            check(*a, person, origin, service + ".account");
        }
        checkList(section, "friends", person, origin, service);
        checkList(section, "requests", {{"id", Kind::Text}, {"from", Kind::Text}}, origin, service);
    }
}

// What the stand-ins read from an answer's "data".
void checkAnswerData(const nlohmann::json& data, const std::string& where) {
    static const std::vector<Member> members = {
        {"errorCode", Kind::Number},      {"errorMessage", Kind::Text}, {"userErrorMessage", Kind::Text},
        {"shouldNotifyUser", Kind::Bool}, {"signOut", Kind::Bool},      {"button", Kind::Number}};
    for (const auto& m : members) {
        auto it = data.find(m.key);
        if (it != data.end() && !fits(*it, m.kind)) {
            throw std::runtime_error(where + ": \"data." + m.key + "\" must be " + describe(m.kind));
        }
    }
}

// Serves both the script-wide default and the latency of a single answer: 0 and 3600000 are
// accepted, while -5, 3600001 and 2.5 throw.
std::int64_t latencyOf(const nlohmann::json& value, const std::string& where) {
    if (!fits(value, Kind::Count)) {
        throw std::runtime_error(where + ": \"latencyMs\" must be a whole number from 0 to " +
                                 std::to_string(kMaxLatencyMs));
    }
    return value.get<std::int64_t>();
}

// Accepts the short form "cancel" and the long form {"outcome": "failure", "latencyMs": 400}. In
// the short form the value itself is the outcome, with latency -1 and empty data.
Parsed parseAnswer(const nlohmann::json& value, const std::string& where) {
    Parsed parsed;
    const nlohmann::json* outcome = &value;
    if (value.is_object()) {
        auto it = value.find("outcome");
        if (it == value.end()) {
            throw std::runtime_error(where + ": an answer needs \"outcome\"");
        }
        outcome = &*it;
        if (auto l = value.find("latencyMs"); l != value.end()) {
            parsed.latencyMs = latencyOf(*l, where);
        }
        if (auto d = value.find("data"); d != value.end()) {
            if (!d->is_object()) {
                throw std::runtime_error(where + ": \"data\" must be an object");
            }
            checkAnswerData(*d, where);
            parsed.data = *d;
        }
    }
    // Covers both forms, so a bare number or null as an answer ends here, and get<std::string>
    // below only ever sees a text.
    if (!outcome->is_string()) {
        throw std::runtime_error(where + ": an outcome is one of success, cancel, failure, silence");
    }
    auto o = parseServiceOutcome(outcome->get<std::string>());
    if (!o) {
        throw std::runtime_error(where + ": unknown outcome \"" + outcome->get<std::string>() + "\"");
    }
    parsed.outcome = *o;
    return parsed;
}

}  // namespace

ServiceScript ServiceScript::fromJson(const nlohmann::json& json, const std::string& origin) {
    if (!json.is_object()) {
        throw std::runtime_error(origin + ": the services script must be a JSON object");
    }
    ServiceScript script;
    for (auto& [key, value] : json.items()) {
        // The only top-level member that is not a service section. Its position does not matter,
        // because answers without a latency look up the default when they are used, not here.
        if (key == "latencyMs") {
            script.defaultLatencyMs_ = latencyOf(value, origin);
            continue;
        }
        if (!value.is_object()) {
            throw std::runtime_error(origin + ": \"" + key + "\" must be an object");
        }
        checkSection(key, value, origin);
        // The section is stored whole, including "calls", after its checks have passed.
        script.sections_[key] = value;
        auto calls = value.find("calls");
        if (calls == value.end()) {
            continue;
        }
        if (!calls->is_object()) {
            throw std::runtime_error(origin + ": \"" + key + ".calls\" must be an object");
        }
        for (auto& [call, answer] : calls->items()) {
            std::string name = key + "." + call;
            // Gives messages such as: services: "social.login": unknown outcome "later".
            std::string where = origin + ": \"" + name + "\"";
            if (answer.is_array()) {
                // List order becomes queue order: ["silence", "success"] answers the first call
                // with silence and the second with success. An empty list queues nothing, which
                // leaves the call unscripted.
                for (const auto& item : answer) {
                    Parsed p = parseAnswer(item, where);
                    script.queued_[name].push_back(Entry{p.outcome, p.latencyMs, p.data});
                }
            } else {
                Parsed p = parseAnswer(answer, where);
                script.standing_[name] = Entry{p.outcome, p.latencyMs, p.data};
            }
        }
    }
    return script;
}

ServiceScript ServiceScript::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error(file.string() + ": cannot be read");
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    // A syntax error comes back as a discarded value instead of an exception, so it can be
    // reported with the file name.
    auto json = JsonText::parseOrDiscarded(buffer.str());
    if (json.is_discarded()) {
        throw std::runtime_error(file.string() + ": not valid JSON");
    }
    return fromJson(json, file.string());
}

// Replaces any earlier standing answer for the call but leaves queued ones in place, and those are
// still given first.
void ServiceScript::always(const std::string& call, ServiceOutcome outcome, std::int64_t latencyMs,
                           nlohmann::json data) {
    standing_[call] = Entry{outcome, latencyMs, std::move(data)};
}

void ServiceScript::once(const std::string& call, ServiceOutcome outcome, std::int64_t latencyMs,
                         nlohmann::json data) {
    queued_[call].push_back(Entry{outcome, latencyMs, std::move(data)});
}

ScriptedAnswer ServiceScript::make(ServiceOutcome outcome, std::int64_t latencyMs,
                                   nlohmann::json data) const {
    ScriptedAnswer answer;
    answer.outcome = outcome;
    // The default is read at the moment of answering, so changing it also affects answers scripted
    // earlier: with a default of 120, an entry holding -1 arrives after 120 ms and one holding 0
    // at once.
    answer.latencyMs = latencyMs >= 0 ? latencyMs : defaultLatencyMs_;
    answer.data = data.is_null() ? nlohmann::json::object() : std::move(data);
    return answer;
}

bool ServiceScript::isScripted(const std::string& call) const {
    auto q = queued_.find(call);
    // A queue that has been used up stays in the map empty, so finding the name is not enough.
    return standing_.count(call) > 0 || (q != queued_.end() && !q->second.empty());
}

ScriptedAnswer ServiceScript::next(const std::string& call) {
    auto q = queued_.find(call);
    if (q != queued_.end() && !q->second.empty()) {
        // A queued entry is given only once, so its data can be moved out before the entry is
        // removed.
        Entry e = std::move(q->second.front());
        q->second.pop_front();
        return make(e.outcome, e.latencyMs, std::move(e.data));
    }
    auto s = standing_.find(call);
    if (s != standing_.end()) {
        // The standing data is copied, since the same entry must answer later calls too.
        return make(s->second.outcome, s->second.latencyMs, s->second.data);
    }
    return make(ServiceOutcome::Success, -1, nlohmann::json::object());
}

const nlohmann::json& ServiceScript::section(const std::string& service) const {
    // Static, so the reference returned for an absent service stays valid after the call.
    static const nlohmann::json empty = nlohmann::json::object();
    auto it = sections_.find(service);
    return it == sections_.end() ? empty : it->second;
}

void ServiceScript::setSection(const std::string& service, nlohmann::json config) {
    sections_[service] = std::move(config);
}

}  // namespace fw
