/*
 * Reads typed values from its own copy of a JSON object and answers with a fallback or an empty
 * container where a member cannot be used. The typed readers look the member up through find() and
 * add a line to problems_ when they replace or adjust a value. A nested reader collects its own
 * notes, so merge() has to run before report(), which joins the notes into one warning.
 */
#include "platform/runtime/StoredFields.h"

#include <algorithm>

#include "platform/log/LogChannel.h"
#include "platform/runtime/SharedObject.h"

namespace fw {

StoredFields::StoredFields(const nlohmann::json& object, std::string fileName)
    : object_(object.is_object() ? object : nlohmann::json::object()), fileName_(std::move(fileName)) {}

StoredFields::StoredFields(SharedObject& object)
    : StoredFields(object.data(), object.path().filename().string()) {
    if (object.recoveryReport()) {
        problems_.push_back(*object.recoveryReport());
    }
}

// An explicit null counts as absent, so the readers give the default without a note. The pointer
// aims into object_ and must not outlive this reader.
const nlohmann::json* StoredFields::find(const std::string& key) const {
    auto it = object_.find(key);
    return it == object_.end() || it->is_null() ? nullptr : &*it;
}

void StoredFields::wrongType(const std::string& key, const char* expected) {
    problems_.push_back("\"" + scope_ + key + "\" is not " + expected + "; the default is used");
}

bool StoredFields::boolean(const std::string& key, bool fallback) {
    const nlohmann::json* v = find(key);
    if (v == nullptr) {
        return fallback;
    }
    if (!v->is_boolean()) {
        wrongType(key, "true or false");
        return fallback;
    }
    return v->get<bool>();
}

std::int64_t StoredFields::integer(const std::string& key, std::int64_t fallback, std::int64_t lo,
                                   std::int64_t hi) {
    const nlohmann::json* v = find(key);
    if (v == nullptr) {
        return fallback;
    }
    std::int64_t value = 0;
    bool clipped = false;
    // The unsigned test comes first because is_number_integer() is true for unsigned values too,
    // and one above INT64_MAX would not survive being read as int64.
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        clipped = u > static_cast<std::uint64_t>(hi);
        value = clipped ? hi : static_cast<std::int64_t>(u);
    } else if (v->is_number_integer()) {
        value = v->get<std::int64_t>();
    } else {
        wrongType(key, "a whole number");
        return fallback;
    }
    const std::int64_t kept = std::clamp(value, lo, hi);
    // clipped covers a value already cut to hi: 500 with hi 100 becomes 100, clamp then changes
    // nothing, and only the flag shows that a note is due.
    if (kept != value || clipped) {
        problems_.push_back("\"" + scope_ + key + "\" is out of range; brought to " + std::to_string(kept));
    }
    return kept;
}

std::string StoredFields::text(const std::string& key, const std::string& fallback) {
    const nlohmann::json* v = find(key);
    if (v == nullptr) {
        return fallback;
    }
    if (!v->is_string()) {
        wrongType(key, "a text");
        return fallback;
    }
    return v->get<std::string>();
}

nlohmann::json StoredFields::array(const std::string& key) {
    const nlohmann::json* v = find(key);
    if (v == nullptr) {
        return nlohmann::json::array();
    }
    if (!v->is_array()) {
        wrongType(key, "a list");
        return nlohmann::json::array();
    }
    return *v;
}

nlohmann::json StoredFields::object(const std::string& key) {
    const nlohmann::json* v = find(key);
    if (v == nullptr) {
        return nlohmann::json::object();
    }
    if (!v->is_object()) {
        wrongType(key, "an object");
        return nlohmann::json::object();
    }
    return *v;
}

// With scope_ "a." and scope "b[2]", a bad key "id" is noted as "a.b[2].id". An entry that is not
// an object gives one note here, and reads from the inner reader then find nothing.
StoredFields StoredFields::nested(const nlohmann::json& entry, const std::string& scope) const {
    StoredFields inner(entry, fileName_);
    inner.scope_ = scope_ + scope + ".";
    if (!entry.is_object()) {
        inner.problems_.push_back("\"" + scope_ + scope + "\" is not an object; left out");
    }
    return inner;
}

void StoredFields::merge(const StoredFields& other) {
    problems_.insert(problems_.end(), other.problems_.begin(), other.problems_.end());
}

bool StoredFields::report(const LogChannel& log) {
    if (problems_.empty() || reported_) {
        return false;
    }
    reported_ = true;
    std::string line = fileName_ + ": ";
    for (std::size_t i = 0; i < problems_.size(); ++i) {
        line += (i > 0 ? "; " : "") + problems_[i];
        // At most ten notes are spelled out: with 12, the loop stops after the tenth and adds "and
        // 2 more".
        if (i == 9 && problems_.size() > 10) {
            line += "; and " + std::to_string(problems_.size() - 10) + " more";
            break;
        }
    }
    log.warning(line);
    return true;
}

}  // namespace fw
