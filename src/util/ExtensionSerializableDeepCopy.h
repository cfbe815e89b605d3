// Deep copy through the JSON form: the value is written as JSON text and parsed back into a
// new record. Only what the record's JSON mapping writes survives; everything else comes back
// at its default (links to engine objects have no JSON form and come back none). Errors of the
// JSON library (nlohmann::json::exception) are passed on.
#pragma once

#include <nlohmann/json.hpp>

namespace Core::Utils {

class ExtensionSerializableDeepCopy {
public:
    ExtensionSerializableDeepCopy() = delete;

    template <class T>
    static T SerializableDeepCopy(const T& src) {
        // Through the text, not the JSON value: that is what a save would store, so values
        // without a JSON form (not-a-number becomes null) fail here as they would on load.
        return nlohmann::json::parse(nlohmann::json(src).dump()).template get<T>();
    }
};

}  // namespace Core::Utils
