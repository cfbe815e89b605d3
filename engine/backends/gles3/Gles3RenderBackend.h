// The GLES 3.0 renderer backend: draws camera passes with instanced, lit meshes and the UI
// batch into the window or, when the rendering resolution differs from the window, into an
// off-screen target that EndFrame scales into the window. With anti-aliasing the camera
// passes go into a multisampled target first, resolved (glBlitFramebuffer) into the window or
// the off-screen target before the UI, which needs no multisampling, is drawn over them. Keeps GPU
// copies of meshes and textures (released when they are). Its first frame, and the first after
// its targets change, also draws Gles3WarmUp's pass, so that the driver compiles its shader
// variants there and not mid-race. Needs the GL context current on this thread for its whole
// life; the window system swaps buffers through the function it is given.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/backends/gles3/GpuTimer.h"
#include "engine/core/Color.h"
#include "engine/core/SortedTable.h"
#include "engine/render/GpuResources.h"
#include "engine/render/RenderBackend.h"

namespace Engine {

class GlProgram;
class Texture;

class Gles3RenderBackend : public RenderBackend, private GpuResourceListener {
public:
    // Throws std::runtime_error when the context is not GLES 3 or a shader does not build.
    explicit Gles3RenderBackend(std::function<void()> swapBuffers);
    ~Gles3RenderBackend() override;

    std::string_view Name() const override { return "gles3"; }
    std::string DeviceName() const override { return _deviceName; }
    bool DrawsFrames() const override { return true; }

    void BeginFrame(const FrameSetup& setup) override;
    void DrawCamera(const CameraPass& pass) override;
    void DrawUi(const UiBatch& batch) override;
    void EndFrame() override;
    bool CaptureWindow(Image& out) override;
    void Present() override;
    BackendFigures LastFigures() const override { return _figures; }
    bool MeasuresGpuTime() const override { return _gpuTimer && _gpuTimer->Available(); }
    void SetGpuTiming(bool on) override { _gpuTiming = on; }
    AntiAliasing AntiAliasingInUse() const override;

    // Blocks until the GPU has done everything asked of it (benchmarks time whole frames).
    void WaitForGpu();

    // GPU copies held (tests, leak checks).
    std::size_t MeshCount() const { return _meshes.Size(); }
    std::size_t TextureCount() const { return _textures.Size(); }
    // Whether the last frame went through the off-screen target that is scaled into the
    // window, and its size.
    bool UsedOffscreenTarget() const { return _scaled; }
    glm::ivec2 OffscreenSize() const { return _picture.size; }

private:
    struct GpuMesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
        std::uint32_t version = 0;
    };
    struct GpuTexture {
        GLuint id = 0;
        std::uint32_t version = 0;
    };
    struct Instance {
        float model[16];
        float normal[9];
        float color[4];
    };

    void OnMeshReleased(std::uint64_t id) override;
    void OnTextureReleased(std::uint64_t id) override;

    const GpuMesh& Upload(const Mesh& mesh);
    GLuint Upload(const Texture& texture);
    // An off-screen framebuffer: colour, and depth where the scene is drawn into it.
    struct Target {
        GLuint framebuffer = 0, color = 0, depth = 0;
        glm::ivec2 size{0};
        int samples = 0;
        bool hasDepth = false;
    };
    // False when the GPU refuses the target (only multisampled ones may be refused).
    bool EnsureTarget(Target& target, glm::ivec2 size, int samples, bool depth);
    static void ReleaseTarget(Target& target);
    // _picture at _drawSize; throws std::runtime_error when the GPU refuses it.
    void EnsurePicture(bool depth);
    // The window's colour format and the sample counts the GPU offers for it.
    void QueryMultisampling();
    static int SamplesCap();
    // Samples per pixel for `wanted`: the most the GPU offers up to it, 1 for none.
    int SamplesFor(int wanted) const;
    // The scene's target bound and cleared to the background, before its first draw.
    void StartScene();
    // The scene into the picture the UI is drawn over (resolved from its samples, or the
    // background alone); once a frame.
    void FinishScene();
    void DrawItems(std::span<const DrawItem> items, std::size_t firstInstance);
    // What the driver's variants depend on beyond the programs and their state.
    struct Targets {
        int samples = 0;
        bool picture = false, pictureDepth = false;
        bool operator==(const Targets&) const = default;
    };
    Targets TargetsInUse() const;
    // Draws Gles3WarmUp's pass and batch into the frame begun, leaving it as it was.
    void WarmUpDriver();
    // Logs the first error of the run: a broken frame repeats every frame.
    void ReportGlError(GLenum error);

    std::function<void()> _swap;
    std::string _deviceName;
    // The scene's two programs: lit per vertex (or unlit), and flat lit per fragment.
    struct SceneProgram {
        std::unique_ptr<GlProgram> program;
        GLint viewProjection = -1, cameraPosition = -1, lightDirection = -1, lightColor = -1,
              ambient = -1, lit = -1;
        void Load(const char* name, const char* vertex, const char* fragment);
    };
    SceneProgram _vertexLit, _flat;
    // The program an item is drawn with.
    const SceneProgram& ProgramFor(const DrawItem& item) const;
    const SceneProgram* _usedProgram = nullptr;  // in the camera pass being drawn
    int _usedLit = -1;
    std::unique_ptr<GlProgram> _ui;
    struct {
        GLint screenSize, texture, alphaOnly;
    } _uiUniforms{};

    SortedTable<std::uint64_t, GpuMesh> _meshes{256};
    SortedTable<std::uint64_t, GpuTexture> _textures{64};
    GLuint _instanceBuffer = 0;
    std::vector<Instance> _instances;
    GLuint _uiVao = 0, _uiVertices = 0, _uiIndices = 0;
    std::size_t _uiIndexQuads = 0;    // quads the index buffer covers
    std::unique_ptr<Texture> _white;  // for untextured quads

    FrameSetup _setup;
    glm::ivec2 _drawSize{1};  // the screen size, or less where the GPU cannot hold it
    bool _scaled = false;     // the picture goes through _picture to be scaled
    Target _picture;          // single-sampled, drawn at _drawSize
    Target _multisample;      // the scene with anti-aliasing
    int _samples = 1;         // of the frame being drawn
    // What the scene starts from: black, or the colour the last camera before the first
    // draw cleared to.
    Color _background;
    bool _sceneStarted = false, _sceneFinished = false;
    // The multisampled scene resolves straight into the window where their formats allow.
    bool _resolveIntoWindow = true;
    bool _resolveChecked = false;
    bool _multisampleRefused = false;
    GLenum _colorFormat = GL_RGBA8;    // the window's, so that a resolve into it is allowed
    std::vector<GLint> _sampleCounts;  // what the GPU offers for _colorFormat, most first
    std::string _samplesLimit;         // why fewer samples are drawn than wanted
    int _limitWanted = 0;              // the samples wanted that _samplesLimit is for
    GLint _maxTargetSize = 4096;
    bool _reportedGlError = false;
    Targets _warmedFor;  // none at first (no frame has 0 samples)
    std::unique_ptr<GpuTimer> _gpuTimer;
    bool _gpuTiming = false;
    BackendFigures _figures;   // of the last frame ended
    BackendFigures _counting;  // of the frame being drawn
};

}  // namespace Engine
