/*
 * Draws a frame with OpenGL ES 3: camera passes as instanced meshes, then UI quads, then a copy to
 * the window where one is needed. BeginFrame chooses size, samples and targets; DrawCamera calls
 * follow; DrawUi or EndFrame closes the scene through FinishScene, which resolves the samples.
 * Scenes may be drawn into `_multisample`, and `_picture` is the off-screen image; an empty
 * `_picture` has framebuffer 0, which is the window, so binding it works in both cases. GPU copies
 * of meshes and textures are made at first use, renewed when their version changes and dropped on
 * release. Everything here needs the GL context to be current.
 */
#include "engine/backends/gles3/Gles3RenderBackend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "engine/backends/ForeignAllocations.h"
#include "engine/backends/gles3/GlProgram.h"
#include "engine/backends/gles3/Gles3Shaders.h"
#include "engine/backends/gles3/Gles3WarmUp.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/UiBatch.h"

namespace Engine {
namespace {

namespace S = Gles3Shaders;

// The two triangles of a UI quad, from its corners in UiBatch's order.
constexpr std::uint32_t QuadCorners[6] = {0, 1, 2, 0, 2, 3};

// GL takes a byte offset into the bound buffer through a pointer parameter; the result is not an
// address to read from.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// glGetString returns null on an error, and a std::string must not be built from null.
std::string GlText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

}  // namespace

Gles3RenderBackend::Gles3RenderBackend(std::function<void()> swapBuffers)
    : _swap(std::move(swapBuffers)) {
    const ForeignAllocations driver;  // the driver keeps compiled shaders until it unloads
    GLint major = 0;
    // An older context does not know this query: it sets an error and leaves `major` at 0, so both
    // are tested below.
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    if (glGetError() != GL_NO_ERROR || major < 3)
        throw std::runtime_error("the GL context is not OpenGL ES 3 (" + GlText(GL_VERSION) + ")");
    _deviceName = GlText(GL_RENDERER);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &_maxTargetSize);
    // Sets the colour format that EnsureTarget gives its buffers, so it must run before the first
    // target is made.
    QueryMultisampling();

    _vertexLit.Load("scene", S::SceneVertex, S::SceneFragment);
    _flat.Load("flat", S::FlatVertex, S::FlatFragment);
    _ui = std::make_unique<GlProgram>("ui", S::UiVertex, S::UiFragment);
    _uiUniforms = {_ui->Uniform("u_screenSize"), _ui->Uniform("u_texture"),
                   _ui->Uniform("u_alphaOnly")};

    glGenBuffers(1, &_instanceBuffer);
    _gpuTimer = std::make_unique<GpuTimer>();

    glGenVertexArrays(1, &_uiVao);
    glGenBuffers(1, &_uiVertices);
    glGenBuffers(1, &_uiIndices);
    // The vertex array records the attribute pointers, with the buffer bound at the time, and the
    // index buffer binding. DrawUi therefore restores all of it by binding `_uiVao`.
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _uiIndices);
    glEnableVertexAttribArray(S::UiPosition);
    glEnableVertexAttribArray(S::UiUv);
    glEnableVertexAttribArray(S::UiColor);
    glVertexAttribPointer(S::UiPosition, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          Offset(offsetof(UiVertex, position)));
    glVertexAttribPointer(S::UiUv, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          Offset(offsetof(UiVertex, uv)));
    glVertexAttribPointer(S::UiColor, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          Offset(offsetof(UiVertex, color)));
    // Unbound so that a later index buffer binding does not change this vertex array.
    glBindVertexArray(0);

    // Drawn through Upload like any texture, so its sampler state is one the warm-up covers.
    _white = std::make_unique<Texture>(1, 1, TextureFormat::Rgba8);
    _white->SetFilter(TextureFilter::Nearest);  // one texel read, not four
    // Opaque white; DrawUi binds it for runs that have no texture, so these go through the same
    // program as the others.
    std::fill(_white->Pixels().begin(), _white->Pixels().end(), std::uint8_t{255});
    _white->MarkChanged();

    // Registered last: if anything above throws, no pointer to a half-made backend stays behind.
    GpuResources::SetListener(this);
}

Gles3RenderBackend::~Gles3RenderBackend() {
    const ForeignAllocations driver;
    _gpuTimer.reset();
    // Only when it is still this object; a backend made later may have taken the place.
    if (GpuResources::Listener() == this) GpuResources::SetListener(nullptr);
    for (auto& [id, m] : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
    }
    for (auto& [id, t] : _textures) glDeleteTextures(1, &t.id);
    ReleaseTarget(_multisample);
    ReleaseTarget(_picture);
    glDeleteBuffers(1, &_instanceBuffer);
    glDeleteVertexArrays(1, &_uiVao);
    glDeleteBuffers(1, &_uiVertices);
    glDeleteBuffers(1, &_uiIndices);
}

// Finds the window's colour format and the sample counts usable with it, leaving `_sampleCounts`
// empty when there are none.
void Gles3RenderBackend::QueryMultisampling() {
    // Off-screen colour in the window's format: a multisampled resolve needs the same on both.
    GLint alpha = 8;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK,
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
    // glGetError also clears the error, so a failed query does not spoil the check further down.
    // The size is then taken as 8, which selects GL_RGBA8.
    if (glGetError() != GL_NO_ERROR) alpha = 8;
    _colorFormat = alpha > 0 ? GL_RGBA8 : GL_RGB8;
    // Without asking for their number first: WebGL knows only this query.
    GLint counts[16] = {};
    // Entries the driver does not fill stay 0 and are dropped by the n > 1 test below.
    glGetInternalformativ(GL_RENDERBUFFER, _colorFormat, GL_SAMPLES, 16, counts);
    _sampleCounts.clear();
    if (glGetError() == GL_NO_ERROR)
        for (const GLint n : counts)
            if (n > 1 && n <= SamplesCap()) _sampleCounts.push_back(n);
    // Most first: SamplesFor takes the first count that fits, and AntiAliasingInUse reads the
    // front as the maximum.
    std::sort(_sampleCounts.begin(), _sampleCounts.end(), std::greater<>());
}

// TR_MAX_SAMPLES caps the samples the GPU is taken to offer, for drivers that cannot be
// trusted with multisampling: llvmpipe under qemu-user crashes on it (tools/test-arm64).
int Gles3RenderBackend::SamplesCap() {
    const char* text = std::getenv("TR_MAX_SAMPLES");
    // Text that is not a number gives 0, which like a negative value means no cap. A cap of 1
    // leaves no count at all, as only counts above 1 are kept.
    const int cap = text ? std::atoi(text) : 0;
    return cap >= 1 ? cap : std::numeric_limits<int>::max();
}

// Looks the uniform locations up once, so that drawing needs no lookups by name. A uniform the
// program lacks gets -1, and GL ignores values set there.
void Gles3RenderBackend::SceneProgram::Load(const char* name, const char* vertex,
                                            const char* fragment) {
    program = std::make_unique<GlProgram>(name, vertex, fragment);
    viewProjection = program->Uniform("u_viewProjection");
    cameraPosition = program->Uniform("u_cameraPosition");
    lightDirection = program->Uniform("u_lightDirection");
    lightColor = program->Uniform("u_lightColor");
    ambient = program->Uniform("u_ambient");
    lit = program->Uniform("u_lit");
}

// Flat shading matters for lit items alone: an unlit one goes to `_vertexLit`, where DrawItems
// sets u_lit to 0.
const Gles3RenderBackend::SceneProgram& Gles3RenderBackend::ProgramFor(const DrawItem& item) const {
    return item.lit && item.shading == Shading::Flat ? _flat : _vertexLit;
}

// --- resources ------------------------------------------------------------------------------

void Gles3RenderBackend::OnMeshReleased(std::uint64_t id) {
    const GpuMesh* m = _meshes.Find(id);
    // A mesh that was never drawn has no GPU copy.
    if (!m) return;
    glDeleteVertexArrays(1, &m->vao);
    glDeleteBuffers(1, &m->vertices);
    glDeleteBuffers(1, &m->indices);
    _meshes.Erase(id);
}

void Gles3RenderBackend::OnTextureReleased(std::uint64_t id) {
    const GpuTexture* t = _textures.Find(id);
    if (!t) return;
    glDeleteTextures(1, &t->id);
    _textures.Erase(id);
}

// Returns the GPU copy, making or refreshing it when the version differs. An up-to-date mesh
// returns early without touching any binding, so the caller must bind the vertex array itself.
const Gles3RenderBackend::GpuMesh& Gles3RenderBackend::Upload(const Mesh& mesh) {
    // Adds an entry for a new id; a `vao` of 0 marks one whose GL objects are not made yet.
    GpuMesh& m = _meshes[mesh.Id()];
    if (m.vao != 0 && m.version == mesh.Version()) return m;
    if (m.vao == 0) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vertices);
        glGenBuffers(1, &m.indices);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glEnableVertexAttribArray(S::Position);
        glEnableVertexAttribArray(S::Normal);
        glVertexAttribPointer(S::Position, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              Offset(offsetof(Vertex, position)));
        glVertexAttribPointer(S::Normal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              Offset(offsetof(Vertex, normal)));
        // These attributes advance once per instance instead of once per vertex. Their pointers
        // are set by DrawItems, because the start in the instance buffer changes with each draw.
        for (unsigned a = S::Model; a <= S::InstanceColor; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    } else {
        glBindVertexArray(m.vao);
    }
    // Bound again on both paths: a vertex array does not record the GL_ARRAY_BUFFER binding, while
    // the index buffer below comes with it.
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(Vertex)),
                 mesh.Vertices().data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(mesh.Indices().size());
    m.version = mesh.Version();
    return m;
}

// Returns the texture's GL name, uploading it first when new or changed. It is bound here only
// when uploaded, so callers bind the result.
GLuint Gles3RenderBackend::Upload(const Texture& texture) {
    GpuTexture& t = _textures[texture.Id()];
    if (t.id != 0 && t.version == texture.Version()) return t.id;
    if (t.id == 0) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Rows are packed without gaps. With GL's default alignment of 4, a one-channel texture 3
    // pixels wide would be read as if each row took 4 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A one-channel texture is stored in red; DrawUi tells the shader so through u_alphaOnly.
    const bool rgba = texture.Format() == TextureFormat::Rgba8;
    glTexImage2D(GL_TEXTURE_2D, 0, rgba ? GL_RGBA8 : GL_R8, texture.Width(), texture.Height(), 0,
                 rgba ? GL_RGBA : GL_RED, GL_UNSIGNED_BYTE, texture.Pixels().data());
    // There is one level and no mipmaps, so the minifying filter must be set: GL's default one
    // needs mipmaps and would leave the texture incomplete.
    const GLint filter = texture.Filter() == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.version = texture.Version();
    return t.id;
}

// --- targets --------------------------------------------------------------------------------

bool Gles3RenderBackend::EnsureTarget(Target& target, glm::ivec2 size, int samples, bool depth) {
    // Reused while size, samples and depth all match, so a steady frame allocates nothing. After a
    // rebuild the new framebuffer stays bound, and BeginFrame binds the one it wants afterwards.
    if (target.framebuffer != 0 && target.size == size && target.samples == samples &&
        target.hasDepth == depth)
        return true;
    ReleaseTarget(target);
    const auto storage = [&](GLuint buffer, GLenum format) {
        glBindRenderbuffer(GL_RENDERBUFFER, buffer);
        if (samples > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, size.x, size.y);
    };
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glGenRenderbuffers(1, &target.color);
    storage(target.color, _colorFormat);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.color);
    if (depth) {
        glGenRenderbuffers(1, &target.depth);
        // Float depth: Mesa's software driver clears 24-bit depth (alone or beside stencil)
        // at a third of the speed, and more than half the frame went to that with 4x samples.
        storage(target.depth, GL_DEPTH_COMPONENT32F);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  target.depth);
    }
    // The driver may refuse the combination. The target is then empty again and the window bound,
    // and the caller decides whether to go on without it.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        ReleaseTarget(target);
        return false;
    }
    // Recorded only on success, so a target that failed is not taken for a match next time.
    target.size = size;
    target.samples = samples;
    target.hasDepth = depth;
    return true;
}

// Does nothing on an empty target. Otherwise it leaves the window bound and resets the fields, so
// that framebuffer 0 again means the window.
void Gles3RenderBackend::ReleaseTarget(Target& target) {
    if (target.framebuffer == 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &target.framebuffer);
    glDeleteRenderbuffers(1, &target.color);
    if (target.depth != 0) glDeleteRenderbuffers(1, &target.depth);
    target = {};
}

// The picture has one sample per pixel and the frame's drawing size. Unlike the multisampled
// target it has nothing to fall back on, so a refusal throws.
void Gles3RenderBackend::EnsurePicture(bool depth) {
    if (!EnsureTarget(_picture, _drawSize, 1, depth))
        throw std::runtime_error("the off-screen target of " + std::to_string(_drawSize.x) + " x " +
                                 std::to_string(_drawSize.y) + " is not usable");
}

// The largest offered count not above `wanted`: with 8, 4 and 2 on offer, 6 gives 4 and 1 gives 1.
// After a refused target the answer stays 1.
int Gles3RenderBackend::SamplesFor(int wanted) const {
    if (_multisampleRefused) return 1;
    for (const GLint n : _sampleCounts)  // most first
        if (n <= wanted) return std::max(n, 1);
    return 1;
}

// Describes the latest frame: the samples in use, the most on offer (1 when there are none) and
// the reason BeginFrame found for giving fewer than asked.
AntiAliasing Gles3RenderBackend::AntiAliasingInUse() const {
    AntiAliasing a;
    a.samples = _samples;
    a.maxSamples = _sampleCounts.empty() ? 1 : std::max(_sampleCounts.front(), 1);
    a.limit = _samplesLimit;
    return a;
}

// Clears at the first draw rather than in BeginFrame, so that cameras before it can still change
// the background. With one sample the right framebuffer is already bound.
void Gles3RenderBackend::StartScene() {
    if (_sceneStarted) return;
    _sceneStarted = true;
    if (_samples > 1) glBindFramebuffer(GL_FRAMEBUFFER, _multisample.framebuffer);
    // glClear obeys the depth mask; with it off, old depth values would stay.
    glDepthMask(GL_TRUE);
    glClearColor(_background.r, _background.g, _background.b, _background.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Ends the scene once per frame, from DrawUi or, when no UI was drawn, from EndFrame. Afterwards
// the picture or the window is bound, with the samples resolved into it.
void Gles3RenderBackend::FinishScene() {
    if (_sceneFinished) return;
    _sceneFinished = true;
    if (!_sceneStarted) {
        // Nothing was drawn: the picture is the background alone, without samples to resolve.
        glClearColor(_background.r, _background.g, _background.b, _background.a);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    // No camera draws after this: nothing reads the scene's depth again, so a tiled GPU need
    // not write it back (before the resolve, which reads colour alone and ends the pass).
    const GLenum depth =
        _samples == 1 && _picture.framebuffer == 0 ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
    // The window calls its depth GL_DEPTH and a framebuffer object GL_DEPTH_ATTACHMENT; the first
    // applies only when the scene was drawn straight into the window.
    glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &depth);
    // A scene with one sample is already in the picture or the window.
    if (_samples == 1) return;
    const auto blit = [this] {
        // A resolve must not scale or filter, so both rectangles are the same.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _multisample.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _picture.framebuffer);
        glBlitFramebuffer(0, 0, _drawSize.x, _drawSize.y, 0, 0, _drawSize.x, _drawSize.y,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    };
    if (_picture.framebuffer == 0 && !_resolveChecked) {
        // A window of another format refuses the resolve; it then goes through the picture.
        _resolveChecked = true;
        // Takes out any earlier error, so that the check after the blit sees the blit's own
        // result.
        ReportGlError(glGetError());
        blit();
        if (glGetError() == GL_INVALID_OPERATION) {
            const ForeignAllocations driver;
            // Kept for later frames: BeginFrame then makes the picture from the start.
            _resolveIntoWindow = false;
            // Without depth, since the scene's depth belongs to the multisampled target.
            EnsurePicture(false);
            blit();
        }
    } else {
        blit();
    }
    // Nor are the samples, once resolved.
    const GLenum color = GL_COLOR_ATTACHMENT0;
    // The multisampled framebuffer is still bound for reading after the blit, so this discards its
    // colour and not the picture's.
    glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 1, &color);
    glBindFramebuffer(GL_FRAMEBUFFER, _picture.framebuffer);
}

// --- frame ----------------------------------------------------------------------------------

void Gles3RenderBackend::BeginFrame(const FrameSetup& setup) {
    const ForeignAllocations driver;  // a resized window gets new buffers on first use
    _setup = setup;
    // Reserved ahead, so that DrawCamera can fill the instances without growing the array
    // mid-frame.
    _instances.reserve(setup.itemRoom);
    _counting = {};
    if (_gpuTiming) _gpuTimer->Begin();
    // Sizes beyond what the GPU can hold are drawn at the largest it can, then scaled.
    glm::ivec2 size = setup.screenSize;
    if (size.x > _maxTargetSize || size.y > _maxTargetSize) {
        // With a limit of 4096, a screen of 8192 x 2048 gets k = 0.5 and is drawn at 4096 x 1024.
        // The lower bound of 1 keeps a very thin side from becoming 0.
        const float k =
            static_cast<float>(_maxTargetSize) / static_cast<float>(std::max(size.x, size.y));
        size = glm::max(glm::ivec2(glm::vec2(size) * k), glm::ivec2(1));
    }
    _drawSize = size;
    // Also true when the screen's size differs from the window's without any GPU limit; EndFrame
    // then fits the picture into its rectangle.
    _scaled = size != setup.windowSize;

    _samples = SamplesFor(setup.samples);
    if (_samples > 1 && !EnsureTarget(_multisample, size, _samples, true)) {
        // Once: the driver would refuse it again every frame.
        _multisampleRefused = true;
        _samplesLimit = "the GPU refused a multisampled target";
        Log::Warning("the GPU refuses a {}x multisampled target of {} x {}: no anti-aliasing",
                     _samples, size.x, size.y);
        // This frame goes on with one sample, and later ones get 1 from SamplesFor. The reason set
        // above stays, because the block below is skipped after a refusal.
        _samples = 1;
    }
    if (_samples == 1) ReleaseTarget(_multisample);
    if (!_multisampleRefused && setup.samples != _limitWanted) {  // not made every frame
        _limitWanted = setup.samples;
        _samplesLimit.clear();
        // Builds the reason shown for fewer samples than wanted: 8 asked with 4 and 2 on offer
        // gives "the GPU offers 4x, 2x".
        if (_samples < setup.samples) {
            _samplesLimit = !_sampleCounts.empty() ? "the GPU offers"
                            : SamplesCap() < std::numeric_limits<int>::max()
                                ? "TR_MAX_SAMPLES allows none"
                                : "the GPU offers no multisampling";
            for (std::size_t i = 0; i < _sampleCounts.size(); ++i)
                _samplesLimit += (i ? ", " : " ") + std::to_string(_sampleCounts[i]) + "x";
        }
    }

    // The picture is needed when the image must be scaled, or when the window cannot take the
    // resolve. It has depth only if the scene is drawn into it directly, that is with one sample.
    if (_scaled || (_samples > 1 && !_resolveIntoWindow)) {
        EnsurePicture(_samples == 1);
    } else {
        ReleaseTarget(_picture);
    }
    // Framebuffer 0, the window, when the picture was released above.
    glBindFramebuffer(GL_FRAMEBUFFER, _picture.framebuffer);
    glViewport(0, 0, size.x, size.y);
    // Clears obey the scissor test, so one left on would limit them to its rectangle.
    glDisable(GL_SCISSOR_TEST);
    _background = Color(0.0f, 0.0f, 0.0f, 1.0f);
    _sceneStarted = _sceneFinished = false;
    // Warms up in the first frame and again when the kind of targets changes, not on a mere
    // resize.
    if (TargetsInUse() != _warmedFor) WarmUpDriver();
}

Gles3RenderBackend::Targets Gles3RenderBackend::TargetsInUse() const {
    return {_samples, _picture.framebuffer != 0, _picture.hasDepth};
}

// Into the frame's own targets: the driver's variants are for their formats. The frame clears
// them before it draws, and nothing of the warm-up sets a pixel anyway.
void Gles3RenderBackend::WarmUpDriver() {
    {
        const Gles3WarmUp warmUp(_setup.screenSize);
        // Goes through the same methods as a real frame, so the driver meets the same programs,
        // states and formats.
        DrawCamera(warmUp.Pass());
        DrawUi(warmUp.Batch());
    }                             // its mesh and textures go, and their GPU copies with them
    _warmedFor = TargetsInUse();  // the first resolve may have moved the picture
    glBindFramebuffer(GL_FRAMEBUFFER, _picture.framebuffer);
    // The trial draws went through StartScene and FinishScene. Without this reset the real frame
    // would skip its clear and its resolve.
    _sceneStarted = _sceneFinished = false;
    _counting = {};
}

void Gles3RenderBackend::DrawCamera(const CameraPass& pass) {
    // Until something is drawn, a clear only changes the background StartScene clears to.
    if (!_sceneStarted) {
        // Other clear flags need nothing here, since StartScene clears depth in any case.
        if (pass.clearFlags == ClearFlags::SolidColor) _background = pass.clearColor;
    } else if (pass.clearFlags != ClearFlags::Nothing) {
        const bool color = pass.clearFlags == ClearFlags::SolidColor;
        // A later camera draws over the earlier ones: it gets fresh depth, and fresh colour only
        // for a solid background. The mask must be on for the depth clear to work.
        glDepthMask(GL_TRUE);
        glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, pass.clearColor.a);
        glClear(GL_DEPTH_BUFFER_BIT | (color ? GL_COLOR_BUFFER_BIT : 0));
    }
    // A camera with nothing to draw does not start the scene, but its background colour has been
    // kept.
    if (pass.opaque.empty() && pass.transparent.empty()) return;
    StartScene();

    // Both lists share one upload: with 5 opaque items the transparent ones start at instance 5,
    // the offset passed to DrawItems below.
    _instances.resize(pass.opaque.size() + pass.transparent.size());
    std::size_t n = 0;
    for (auto items : {pass.opaque, pass.transparent})
        for (const DrawItem& item : items) {
            Instance& in = _instances[n++];
            std::memcpy(in.model, glm::value_ptr(item.model), sizeof in.model);
            std::memcpy(in.normal, glm::value_ptr(item.normalMatrix), sizeof in.normal);
            std::memcpy(in.color, glm::value_ptr(item.color), sizeof in.color);
        }
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // Replaces the whole storage for each pass, so the driver need not wait for earlier draws that
    // still read the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instances.size() * sizeof(Instance)),
                 _instances.data(), GL_STREAM_DRAW);

    const glm::mat4 viewProjection = pass.projection * pass.view;
    const Lighting& l = pass.lighting;
    const glm::vec3 lightColor = l.hasLight ? l.color : glm::vec3(0.0f);
    // Uniforms belong to a program, so both get the pass's values, whichever the items use.
    // `_vertexLit` comes last and so is the program in use afterwards, as `_usedProgram` records;
    // keep the two in step.
    for (const SceneProgram* p : {&_flat, &_vertexLit}) {
        p->program->Use();
        glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(p->cameraPosition, 1, glm::value_ptr(pass.position));
        glUniform3fv(p->lightDirection, 1, glm::value_ptr(l.direction));
        glUniform3fv(p->lightColor, 1, glm::value_ptr(lightColor));
        glUniform3fv(p->ambient, 1, glm::value_ptr(l.ambient));
    }
    _usedProgram = &_vertexLit;
    // Matches neither 0 nor 1, so the first item drawn with `_vertexLit` sets u_lit.
    _usedLit = -1;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // see Mesh.h: with our left-handed world, fronts wind clockwise on screen

    glDisable(GL_BLEND);
    // Opaque items come first and write depth, so that the transparent ones behind them are
    // hidden.
    DrawItems(pass.opaque, 0);
    if (!pass.transparent.empty()) {
        glEnable(GL_BLEND);
        // Alpha is added up separately: 0.5 over an opaque pixel gives 0.5 + 1 * 0.5 = 1, where
        // the colour factors would give 0.75 and leave the picture partly see-through.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent items are tested against depth but do not write it, so one does not hide
        // another drawn after it.
        glDepthMask(GL_FALSE);
        DrawItems(pass.transparent, pass.opaque.size());
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

// Neighbours with the same mesh and program go in one instanced draw. Its instances are
// drawn in order, so transparent neighbours (far to near) still blend as one by one.
void Gles3RenderBackend::DrawItems(std::span<const DrawItem> items, std::size_t firstInstance) {
    for (std::size_t i = 0; i < items.size();) {
        const DrawItem& head = items[i];
        std::size_t end = i + 1;
        const SceneProgram& program = ProgramFor(head);
        // `lit` must match too, as u_lit is one value for the whole draw.
        while (end < items.size() && items[end].mesh == head.mesh && items[end].lit == head.lit &&
               &ProgramFor(items[end]) == &program)
            ++end;
        if (&program != _usedProgram) {
            program.program->Use();
            _usedProgram = &program;
        }
        // Only `_vertexLit` needs the switch: ProgramFor picks `_flat` for lit items alone.
        if (&program == &_vertexLit && _usedLit != int(head.lit)) {
            glUniform1i(program.lit, head.lit ? 1 : 0);
            _usedLit = int(head.lit);
        }
        // Comes before the bindings below, because an upload binds buffers of its own.
        const GpuMesh& mesh = Upload(*head.mesh);
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        // The draw call has no parameter for a first instance, so the attribute pointers are moved
        // instead. Item 2 of a transparent list behind 5 opaque items starts at 7 *
        // sizeof(Instance).
        const std::size_t base = (firstInstance + i) * sizeof(Instance);
        // A 4 x 4 matrix takes four attribute slots, one for each column, 16 bytes apart; the
        // normal matrix below takes three, 12 bytes apart.
        for (unsigned c = 0; c < 4; ++c)
            glVertexAttribPointer(S::Model + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  Offset(base + offsetof(Instance, model) + c * 4 * sizeof(float)));
        for (unsigned c = 0; c < 3; ++c)
            glVertexAttribPointer(
                S::NormalMatrix + c, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                Offset(base + offsetof(Instance, normal) + c * 3 * sizeof(float)));
        glVertexAttribPointer(S::InstanceColor, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              Offset(base + offsetof(Instance, color)));
        {
            const ForeignAllocations
                driver;  // a first draw builds shader variants the driver keeps
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(end - i));
        }
        ++_counting.drawCalls;
        // A mesh of 36 indices drawn 10 times counts as 12 * 10 = 120 triangles.
        _counting.triangles +=
            static_cast<std::int64_t>(mesh.indexCount / 3) * static_cast<std::int64_t>(end - i);
        i = end;
    }
}

void Gles3RenderBackend::DrawUi(const UiBatch& batch) {
    // Before the test for an empty batch, so the scene is closed either way. The UI is drawn after
    // the resolve, onto single samples.
    FinishScene();
    if (batch.IsEmpty()) return;
    const std::size_t quads = batch.QuadCount();
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVertices);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(batch.Vertices().size() * sizeof(UiVertex)),
                 batch.Vertices().data(), GL_STREAM_DRAW);
    // The indices depend on a quad's number alone, so the buffer is rewritten only when it must
    // grow. It at least doubles: with room for 100 quads, 120 make it 200.
    if (quads > _uiIndexQuads) {
        _uiIndexQuads = std::max<std::size_t>(quads, _uiIndexQuads * 2);
        // Only reserves the storage; the slices below fill it. The buffer is the one recorded in
        // `_uiVao`, bound above.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(_uiIndexQuads * 6 * sizeof(std::uint32_t)), nullptr,
                     GL_STATIC_DRAW);
        // In slices from the stack: more quads than ever before then cost no heap allocation.
        constexpr std::size_t SliceQuads = 256;
        std::array<std::uint32_t, SliceQuads * 6> slice;
        for (std::size_t first = 0; first < _uiIndexQuads; first += SliceQuads) {
            const std::size_t n = std::min(SliceQuads, _uiIndexQuads - first);
            // Each quad has four vertices of its own: quad 3 gets 12, 13, 14 and 12, 14, 15.
            for (std::size_t q = 0; q < n; ++q)
                for (std::size_t k = 0; k < 6; ++k)
                    slice[q * 6 + k] = static_cast<std::uint32_t>((first + q) * 4 + QuadCorners[k]);
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER,
                            static_cast<GLintptr>(first * 6 * sizeof(std::uint32_t)),
                            static_cast<GLsizeiptr>(n * 6 * sizeof(std::uint32_t)), slice.data());
        }
    }

    _ui->Use();
    // The full screen size, even when the target was shrunk: the batch is in screen pixels, and
    // the viewport does the scaling.
    glUniform2f(_uiUniforms.screenSize, static_cast<float>(_setup.screenSize.x),
                static_cast<float>(_setup.screenSize.y));
    glUniform1i(_uiUniforms.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    for (const UiBatch::Run& run : batch.Runs()) {
        if (run.clipped) {
            // The clip is in screen pixels; the target may have been shrunk to fit the GPU.
            const glm::vec2 scale = glm::vec2(_drawSize) / glm::vec2(_setup.screenSize);
            // Rounded outwards, so that shrinking does not cut off partly covered pixels: at scale
            // 0.5 a clip from 3 to 9 becomes 1 to 5.
            const int x0 = static_cast<int>(std::floor(run.clip.x * scale.x));
            const int y0 = static_cast<int>(std::floor(run.clip.y * scale.y));
            const int x1 = static_cast<int>(std::ceil(run.clip.XMax() * scale.x));
            const int y1 = static_cast<int>(std::ceil(run.clip.YMax() * scale.y));
            glEnable(GL_SCISSOR_TEST);
            // GL refuses a negative width or height, so an inside-out clip becomes an empty one.
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        const Texture& texture = run.texture ? *run.texture : *_white;
        const bool alphaOnly = texture.Format() == TextureFormat::Alpha8;
        glBindTexture(GL_TEXTURE_2D, Upload(texture));
        glUniform1i(_uiUniforms.alphaOnly, alphaOnly ? 1 : 0);
        const ForeignAllocations driver;
        // Six 4-byte indices for each quad: a run from quad 10 starts at byte 240.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
                       Offset(static_cast<std::size_t>(run.firstQuad) * 6 * sizeof(std::uint32_t)));
        ++_counting.drawCalls;
        _counting.triangles += static_cast<std::int64_t>(run.quadCount) * 2;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void Gles3RenderBackend::EndFrame() {
    // Needed when no UI was drawn; otherwise it returns at once.
    FinishScene();
    _gpuTimer->End();
    // Without a picture the frame is in the window already.
    if (_picture.framebuffer != 0) {
        const ForeignAllocations driver;  // the window's buffers, new after a resize
        const PixelRect& r = _setup.pictureRect;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _picture.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glViewport(0, 0, _setup.windowSize.x, _setup.windowSize.y);
        glDisable(GL_SCISSOR_TEST);
        if (_scaled) {
            // Black for the parts of the window that the picture's rectangle leaves uncovered.
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        // Filtered only when scaled; at equal size the pixels are copied as they are.
        glBlitFramebuffer(0, 0, _picture.size.x, _picture.size.y, r.x, r.y, r.x + r.width,
                          r.y + r.height, GL_COLOR_BUFFER_BIT, _scaled ? GL_LINEAR : GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Published at the end, so that readers see the figures of a whole frame and not a running
    // count. A time of -1 means that GPU timing is off.
    _figures = _counting;
    _figures.gpuMs = _gpuTiming ? _gpuTimer->LastMs() : -1.0;
    ReportGlError(glGetError());
}

void Gles3RenderBackend::ReportGlError(GLenum error) {
    if (error == GL_NO_ERROR || _reportedGlError) return;
    _reportedGlError = true;  // once: a broken frame repeats every frame
    Log::Error("GL error 0x{:04X} while drawing a frame", error);
}

// Reads the window's back buffer, so call it after EndFrame and before Present: a swap may leave
// that buffer's contents undefined. On failure `out` is unchanged.
bool Gles3RenderBackend::CaptureWindow(Image& out) {
    const glm::ivec2 size = _setup.windowSize;
    Image bottomUp(size.x, size.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.pixels.data());
    if (glGetError() != GL_NO_ERROR) return false;
    out = Image(size.x, size.y);
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    // GL delivers the bottom row first and Image wants the top one, so row 0 comes from row size.y
    // - 1.
    for (int y = 0; y < size.y; ++y)
        std::memcpy(out.pixels.data() + row * y, bottomUp.pixels.data() + row * (size.y - 1 - y),
                    row);
    return true;
}

// Blocks until the GPU has carried out all commands given so far.
void Gles3RenderBackend::WaitForGpu() {
    glFinish();
}

void Gles3RenderBackend::Present() {
    if (_swap) _swap();
}

}  // namespace Engine
