// The limits that content files must keep. Anything past one is refused with a message that
// names the file and the limit; nothing of a refused file is used. They sit far above what
// the game's content needs and keep a broken or hostile file from exhausting the stack,
// memory or time. Content authors: content/README.md lists the same values.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Engine::Limits {

inline constexpr std::uintmax_t MiB = 1024 * 1024;

// --- scenes, templates, animations, text resources (JSON and text files) ------------------
inline constexpr std::uintmax_t ContentFileBytes = 16 * MiB;  // each file
// Objects nested in one another ("children", template roots included): the scene's roots are
// level 1.
inline constexpr int ObjectDepth = 64;
// Objects and components of one scene file, counted after template instances are expanded.
inline constexpr std::size_t SceneObjects = 50'000;
inline constexpr std::size_t SceneComponents = 200'000;
// Templates instancing templates: an instance inside a template inside the scene is level 2.
inline constexpr int TemplateDepth = 16;

// --- counts in component fields ------------------------------------------------------------
// A number in a scene that makes scene objects, sound sources or work every frame is kept to
// these, so that one field cannot make millions of objects (the types register each such
// field with its limit; content/README.md names them).
inline constexpr int ObjectsMadeByACount = 256;  // scene objects made from one count field
inline constexpr int PooledAudioSources = 64;    // sound sources one component may add
// Entries of a list field (links, clips, effects): each is walked, loaded or run.
inline constexpr int ListFieldEntries = 1'024;
// A text label's text in a scene: each character is laid out and drawn.
inline constexpr int LabelTextBytes = 65'536;

// --- recorded pointer input (--input): a file within ContentFileBytes ---------------------
inline constexpr std::size_t PointerInputLineBytes = 1024;  // each line

// --- pictures --------------------------------------------------------------------------------
// PNG is the only image format read; the size is checked from the header before decoding.
inline constexpr std::uintmax_t ImageFileBytes = 16 * MiB;
inline constexpr int ImageSide = 4096;  // pixels, width and height

// --- fonts -----------------------------------------------------------------------------------
// TrueType outlines only (.ttf, no collections, no CFF outlines).
inline constexpr std::uintmax_t FontFileBytes = 32 * MiB;

// --- sounds ----------------------------------------------------------------------------------
inline constexpr std::uintmax_t SoundFileBytes = 128 * MiB;
inline constexpr int MinSampleRate = 8'000;  // Hz
inline constexpr int MaxSampleRate = 192'000;
// Ogg Vorbis, checked before the decoder sees the file (engine/audio/OggPages.h): one logical
// stream, each packet and the three headers together within a size, a capped number of
// comments, and the setup header's codebooks within what their tables may take in memory.
inline constexpr std::uintmax_t OggPacketBytes = 1 * MiB;
inline constexpr std::uintmax_t OggHeaderBytes = 1 * MiB;
inline constexpr std::uint32_t OggComments = 1'024;
inline constexpr std::uintmax_t OggCodebookBytes = 32 * MiB;

// --- the window (--size) -----------------------------------------------------------------------
inline constexpr int WindowSide = 16'384;  // points, width and height

}  // namespace Engine::Limits
