#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fw {

class LogChannel;
class SharedObject;

// Reads the members of a stored object tolerantly: a member of the wrong type gives the default, a whole
// number outside its range is brought to the nearest bound, and each such repair is noted with the file
// and the key. report() writes the notes (and a file the storage object set aside) to the log, once.
//     StoredFields f(*state_);  launches_ = f.integer("launches", 0, 0, INT32_MAX);  f.report(log);
class StoredFields {
public:
    StoredFields(const nlohmann::json& object, std::string fileName);
    // Over a storage object's data, named after its file; its recovery report joins the notes.
    explicit StoredFields(SharedObject& object);

    bool boolean(const std::string& key, bool fallback);
    std::int64_t integer(const std::string& key, std::int64_t fallback, std::int64_t lo, std::int64_t hi);
    std::string text(const std::string& key, const std::string& fallback);
    // The member when it is an array (an object), else an empty one (noted when present).
    nlohmann::json array(const std::string& key);
    nlohmann::json object(const std::string& key);

    // Reads nested entries: `scope` names them in the notes ("pending[3]").
    StoredFields nested(const nlohmann::json& entry, const std::string& scope) const;
    // Adopts the notes of a nested reader.
    void merge(const StoredFields& other);
    void note(const std::string& problem) { problems_.push_back(problem); }

    const std::vector<std::string>& problems() const { return problems_; }
    // Logs the notes as one warning; false when there were none. A second call logs nothing.
    bool report(const LogChannel& log);

private:
    const nlohmann::json* find(const std::string& key) const;
    void wrongType(const std::string& key, const char* expected);

    nlohmann::json object_;
    std::string fileName_;
    std::string scope_;
    std::vector<std::string> problems_;
    bool reported_ = false;
};

}  // namespace fw
