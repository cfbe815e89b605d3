// The one definition of stb_vorbis's code, for the browser build only (elsewhere Ogg Vorbis
// is decoded by libvorbisfile; engine/audio/OggStbVorbis.cpp). In a file of its own: its
// implementation leaves one-letter macros behind that would leak into the other stb
// libraries' code.
#ifdef __EMSCRIPTEN__
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb_vorbis.h>
#pragma GCC diagnostic pop
#endif
