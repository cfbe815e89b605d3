// Field values from scene files: the error type, and the resolver that turns the references
// of a scene file into scene objects. Codecs for each field type live in FieldCodec.h.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

class SceneObject;
class Component;

// A field value that cannot be used; the scene loader adds file, object and field.
class FieldError : public std::runtime_error {
public:
    explicit FieldError(const std::string& what) : std::runtime_error(what) {}
};

class FieldReader {
public:
    virtual ~FieldReader() = default;
    // The object a reference path names; throws FieldError when there is none.
    virtual SceneObject& ResolveObject(std::string_view path) = 0;
};

}  // namespace Engine
