// Files a run writes beside the game's own (the trace, a pointer recording, a screenshot).
// Only a new file or an existing regular file is opened, without blocking: a FIFO, a device
// or a folder is refused before a byte is written, so an output path can never make the game
// wait for ever or write into something that is not a file. Every write is checked, so a full
// disk is an error, never a silently short file. Standard library and POSIX only.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/FileDescriptor.h"

namespace Engine {

// --- before the run -------------------------------------------------------------------------
// Why `file` cannot be an output ("is a pipe, not a regular file", "is in a folder that does
// not exist (FOLDER)"), or none when it can.
std::optional<std::string> OutputPathProblem(const std::filesystem::path& file);
// Whether two paths name one file: the same device and inode where both exist, else the same
// absolute path once "." and ".." parts and symbolic links on the way are resolved.
bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// --- writing --------------------------------------------------------------------------------
// Opens `file` for writing, created or emptied. `kind` names it in messages ("trace").
// Throws std::runtime_error "cannot write the KIND file FILE: REASON".
FileDescriptor OpenOutputFile(const std::filesystem::path& file, std::string_view kind);
// Writes all `bytes`, resuming after short writes and interruptions. Returns 0 or the errno
// of the write that failed (ENOSPC on a full disk).
int WriteAll(int fd, std::string_view bytes);
// Opens, writes the whole of `bytes` and closes `file`, checking each step; a file that
// could not be written whole is removed. Throws std::runtime_error as OpenOutputFile.
void WriteOutputFile(const std::filesystem::path& file, std::string_view kind,
                     std::string_view bytes);

}  // namespace Engine
