// A linked GLES 3 shader program, owned; compiled from two sources at construction. Needs a
// current GL context for its whole life.
#pragma once

#include <GLES3/gl3.h>

#include <string_view>

namespace Engine {

class GlProgram {
public:
    // Throws std::runtime_error with the compiler's or linker's log on failure.
    GlProgram(std::string_view name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint Id() const { return _program; }
    void Use() const { glUseProgram(_program); }
    // -1 when the program has no such (active) uniform; setting -1 is ignored by GL.
    GLint Uniform(const char* name) const { return glGetUniformLocation(_program, name); }

private:
    GLuint _program = 0;
};

}  // namespace Engine
