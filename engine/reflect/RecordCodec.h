// Plain records in scene files: small value classes (not components) kept in a component's
// fields, alone or in lists. A record type describes its fields once, by specialising
// RecordFields; from then on FieldCodec reads it wherever it appears:
//
//     struct Lap { int runner = 0; float seconds = 0; };
//     template <>
//     struct Engine::RecordFields<Lap> {
//         static void Describe(RecordLayout<Lap>& layout) {
//             layout.Field("runner", &Lap::runner).Field("seconds", &Lap::seconds);
//         }
//     };
//
// A record type with private fields befriends its RecordFields specialisation.
//
// JSON: an object whose keys name fields, {"runner": 2, "seconds": 41.5}. Fields left out
// keep the value the record had (a record in a list starts default-made). An unknown key or
// a bad value is a FieldError naming the field; the record is then left as it was.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect/FieldCodec.h"

namespace Engine {

template <class R>
class RecordLayout {
public:
    // A field: a data member of R (or of a base of R), read with its own FieldCodec.
    template <class M, class C>
    RecordLayout& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, R>, "the field must belong to the record");
        _fields.push_back({std::move(name), [member](R& r, const nlohmann::json* j,
                                                     const JsonValue* plain, FieldReader& reader) {
                               if (j) {
                                   FieldCodec<M>::Read(*j, r.*member, reader);
                                   return true;
                               }
                               if constexpr (PlainReadable<M>)
                                   return FieldCodec<M>::ReadPlain(*plain, r.*member, reader);
                               else
                                   return false;
                           }});
        return *this;
    }

    // Reads a JSON object into `out`; all or nothing.
    void Read(const nlohmann::json& j, R& out, FieldReader& reader) const {
        if (!j.is_object()) ThrowExpected("an object of fields", j);
        R record = out;
        for (const auto& [key, value] : j.items()) {
            const Entry* field = Find(key);
            if (!field) throw FieldError("unknown field \"" + key + "\" (known: " + Known() + ")");
            try {
                field->read(record, &value, nullptr, reader);
            } catch (const FieldError& e) {
                throw FieldError("field \"" + key + "\": " + e.what());
            }
        }
        out = std::move(record);
    }
    // The same for a value of a scene file, as FieldCodec's ReadPlain.
    bool ReadPlain(const JsonValue& j, R& out, FieldReader& reader) const {
        if (!j.IsObject()) return false;
        R record = out;
        for (const JsonValue& member : j.Items()) {
            const Entry* field = Find(member.Key());
            if (!field || !field->read(record, nullptr, &member, reader)) return false;
        }
        out = std::move(record);
        return true;
    }

private:
    struct Entry {
        std::string name;
        // With one of the two values (see FieldInfo::access).
        std::function<bool(R&, const nlohmann::json*, const JsonValue*, FieldReader&)> read;
    };
    const Entry* Find(std::string_view name) const {
        for (const Entry& e : _fields)
            if (e.name == name) return &e;
        return nullptr;
    }
    std::string Known() const {
        std::string known;
        for (const Entry& e : _fields) known += (known.empty() ? "" : ", ") + e.name;
        return known;
    }
    std::vector<Entry> _fields;
};

// Specialise with `static void Describe(RecordLayout<R>&)`.
template <class R>
struct RecordFields;

template <class R>
concept DescribedRecord = requires(RecordLayout<R>& layout) {
    RecordFields<R>::Describe(layout);
};

// The layout of a described record, made on first use and kept for the process.
template <DescribedRecord R>
const RecordLayout<R>& LayoutOf() {
    static const RecordLayout<R> layout = [] {
        RecordLayout<R> l;
        RecordFields<R>::Describe(l);
        return l;
    }();
    return layout;
}

template <class R>
requires DescribedRecord<R>
struct FieldCodec<R, void> {
    static void Read(const nlohmann::json& j, R& out, FieldReader& reader) {
        LayoutOf<R>().Read(j, out, reader);
    }
    static bool ReadPlain(const JsonValue& j, R& out, FieldReader& reader) {
        return LayoutOf<R>().ReadPlain(j, out, reader);
    }
};

}  // namespace Engine
