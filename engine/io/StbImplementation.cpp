// The one definition of the stb libraries' code (phones have no libstb). Images and fonts are
// read through them by render, ui and the backends, Ogg Vorbis sounds by audio; they link
// engine_io, which holds this.
#include "engine/io/ContentLimits.h"

// PNG is the only picture format content uses; the other decoders are left out rather than
// exposed to outside files.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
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
// Last: its implementation leaves short macro names defined.
#include <stb_vorbis.h>
#pragma GCC diagnostic pop
