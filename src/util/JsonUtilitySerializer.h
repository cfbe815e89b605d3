// A list that travels as JSON where only records are accepted at the top level: its JSON form
// is {"target": [ ... ]}. The wrapper shares the caller's list (it is not copied): keep the
// list alive as long as the wrapper. A wrapper made empty (as loading does) owns its own list.
#pragma once

#include <cereal/access.hpp>
#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace Core::Utils {

template <class T>
class JsonUtilitySerializer {
public:
    // Wraps a new empty list of its own; what the JSON and binary readers start from.
    JsonUtilitySerializer() : target(std::make_shared<std::vector<T>>()) {}
    // Wraps the caller's list by reference.
    explicit JsonUtilitySerializer(std::vector<T>& list)
        : target(std::shared_ptr<std::vector<T>>(std::shared_ptr<void>(), &list)) {}

    // The wrapped list itself.
    std::vector<T>& ToList() const { return *target; }

    friend void to_json(nlohmann::json& j, const JsonUtilitySerializer& s) {
        j = nlohmann::json{{"target", *s.target}};
    }
    friend void from_json(const nlohmann::json& j, JsonUtilitySerializer& s) {
        j.at("target").get_to(*s.target);
    }

private:
    friend class cereal::access;
    template <class Archive>
    void serialize(Archive& archive) {
        archive(*target);
    }

    // Shared, so copies of the wrapper keep wrapping the same list; the alias form
    // (empty owner) makes no claim on a caller's list.
    std::shared_ptr<std::vector<T>> target;
};

}  // namespace Core::Utils
