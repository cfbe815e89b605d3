// Quiets the sound libraries' own error output. With no sound card, OpenAL Soft and ALSA each
// write several lines to standard error while the default device is probed; the game says it
// once in its own words instead. Call before the first device is opened.
#pragma once

namespace Engine {

// Keeps settings the player made (ALSOFT_LOGLEVEL) and does nothing while logging is on (the
// --log flag), so the libraries' reasons stay available to whoever asks for them.
void QuietSoundLibraries();

}  // namespace Engine
