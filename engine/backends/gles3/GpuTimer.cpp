#include "engine/backends/gles3/GpuTimer.h"

#include <GLES2/gl2ext.h>

#include <cstring>

namespace Engine {

GpuTimer::GpuTimer() {
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensions || !std::strstr(extensions, "GL_EXT_disjoint_timer_query")) return;
    glGetError();
    glGenQueries(static_cast<GLsizei>(Depth), _queries.data());
    _available = glGetError() == GL_NO_ERROR;
}

GpuTimer::~GpuTimer() {
    if (_queries[0] != 0) glDeleteQueries(static_cast<GLsizei>(Depth), _queries.data());
}

void GpuTimer::Collect() {
    GLint disjoint = 0;
    glGetIntegerv(GL_GPU_DISJOINT_EXT, &disjoint);  // also clears the flag
    for (std::size_t k = 1; k <= Depth; ++k) {
        const std::size_t slot = (_next + k) % Depth;  // oldest first
        if (!_pending[slot]) continue;
        GLuint ready = 0;
        glGetQueryObjectuiv(_queries[slot], GL_QUERY_RESULT_AVAILABLE, &ready);
        if (!ready) break;  // the later ones are not ready either
        GLuint nanoseconds = 0;
        glGetQueryObjectuiv(_queries[slot], GL_QUERY_RESULT, &nanoseconds);
        _pending[slot] = false;
        // A disjoint interval or the largest value (a time the driver could not take) says
        // nothing about the frame.
        if (!disjoint && nanoseconds != 0xFFFFFFFFu) _lastMs = nanoseconds * 1e-6;
    }
}

void GpuTimer::Begin() {
    if (!_available) return;
    Collect();
    if (_pending[_next]) return;  // the GPU is more than Depth frames behind: skip this one
    glGetError();
    glBeginQuery(GL_TIME_ELAPSED_EXT, _queries[_next]);
    if (glGetError() != GL_NO_ERROR) {
        _available = false;  // the driver names the extension but refuses the query
        return;
    }
    _running = true;
}

void GpuTimer::End() {
    if (!_running) return;
    glEndQuery(GL_TIME_ELAPSED_EXT);
    _running = false;
    _pending[_next] = true;
    _next = (_next + 1) % Depth;
}

}  // namespace Engine
