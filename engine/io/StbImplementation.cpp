// The one definition of the stb libraries' code (phones have no libstb). Images and fonts are
// read through them by render, ui and the backends; they link engine_io, which holds this
// (and StbVorbisImplementation.cpp, for the audio module's Ogg Vorbis files).
#include "engine/io/ContentLimits.h"

// PNG is the only picture format content uses; the other decoders are left out rather than
// exposed to outside files, and so are the float pictures (HDR) and their conversions. Of the
// writer's encoders only PNG is called (screenshots); the game's link drops the others.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_LINEAR
#define STBI_MAX_DIMENSIONS (Engine::Limits::ImageSide)
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_truetype.h>
#pragma GCC diagnostic pop
