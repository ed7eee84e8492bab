#include "platform/services/ServiceScript.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include "platform/core/JsonText.h"

namespace fw {

namespace {

struct Parsed {
    ServiceOutcome outcome = ServiceOutcome::Success;
    std::int64_t latencyMs = -1;
    nlohmann::json data = nlohmann::json::object();
};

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
            if (!l->is_number_integer() || l->get<std::int64_t>() < 0) {
                throw std::runtime_error(where + ": \"latencyMs\" must be a whole number >= 0");
            }
            parsed.latencyMs = l->get<std::int64_t>();
        }
        if (auto d = value.find("data"); d != value.end()) {
            parsed.data = *d;
        }
    }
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
        if (key == "latencyMs") {
            if (!value.is_number_integer() || value.get<std::int64_t>() < 0) {
                throw std::runtime_error(origin + ": \"latencyMs\" must be a whole number >= 0");
            }
            script.defaultLatencyMs_ = value.get<std::int64_t>();
            continue;
        }
        if (!value.is_object()) {
            throw std::runtime_error(origin + ": \"" + key + "\" must be an object");
        }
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
            std::string where = origin + ": \"" + name + "\"";
            if (answer.is_array()) {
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
    auto json = JsonText::parseOrDiscarded(buffer.str());
    if (json.is_discarded()) {
        throw std::runtime_error(file.string() + ": not valid JSON");
    }
    return fromJson(json, file.string());
}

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
    answer.latencyMs = latencyMs >= 0 ? latencyMs : defaultLatencyMs_;
    answer.data = data.is_null() ? nlohmann::json::object() : std::move(data);
    return answer;
}

bool ServiceScript::isScripted(const std::string& call) const {
    auto q = queued_.find(call);
    return standing_.count(call) > 0 || (q != queued_.end() && !q->second.empty());
}

ScriptedAnswer ServiceScript::next(const std::string& call) {
    auto q = queued_.find(call);
    if (q != queued_.end() && !q->second.empty()) {
        Entry e = std::move(q->second.front());
        q->second.pop_front();
        return make(e.outcome, e.latencyMs, std::move(e.data));
    }
    auto s = standing_.find(call);
    if (s != standing_.end()) {
        return make(s->second.outcome, s->second.latencyMs, s->second.data);
    }
    return make(ServiceOutcome::Success, -1, nlohmann::json::object());
}

const nlohmann::json& ServiceScript::section(const std::string& service) const {
    static const nlohmann::json empty = nlohmann::json::object();
    auto it = sections_.find(service);
    return it == sections_.end() ? empty : it->second;
}

void ServiceScript::setSection(const std::string& service, nlohmann::json config) {
    sections_[service] = std::move(config);
}

}  // namespace fw
