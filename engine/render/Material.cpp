/*
 * Reads a material from scene JSON by two routes: ReadPlain answers false on anything it can't
 * take, while Read throws a FieldError that tells what is wrong. Both fill a copy and assign it
 * only at the end, so a failed read leaves the target's material unchanged.
 */
#include "engine/render/Material.h"

namespace Engine {

void FieldCodec<Material>::Read(const nlohmann::json& j, Material& out, FieldReader& reader) {
    if (!j.is_object()) ThrowExpected("a material object", j);
    Material m = out;
    for (const auto& [key, value] : j.items()) {
        try {
            if (key == "color")
                FieldCodec<Color>::Read(value, m.color, reader);
            else if (key == "shading")
                FieldCodec<Shading>::Read(value, m.shading, reader);
            else if (key == "lit")
                FieldCodec<bool>::Read(value, m.lit, reader);
            else
                throw FieldError("unknown key (known: color, shading, lit)");
        } catch (const FieldError& e) {
            // Puts the key before the inner message; the unknown-key error thrown above is caught
            // and prefixed here too.
            throw FieldError("material " + key + ": " + e.what());
        }
    }
    out = m;
}

bool FieldCodec<Material>::ReadPlain(const JsonValue& j, Material& out, FieldReader& reader) {
    if (!j.IsObject()) return false;
    Material m = out;
    for (const JsonValue& member : j.Items()) {
        const std::string_view key = member.Key();
        bool read = false;  // unknown keys too: Read names them
        if (key == "color")
            read = FieldCodec<Color>::ReadPlain(member, m.color, reader);
        else if (key == "shading")
            read = FieldCodec<Shading>::ReadPlain(member, m.shading, reader);
        else if (key == "lit")
            read = FieldCodec<bool>::ReadPlain(member, m.lit, reader);
        // Stops at the first member not read; values read before it went only into m, which is
        // dropped.
        if (!read) return false;
    }
    out = m;
    return true;
}

}  // namespace Engine
