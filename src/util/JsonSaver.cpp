/*
 * Moves whole files between disk and memory for the Save and Load templates. WriteText fills a
 * temporary file, closes it and only then renames it over the target; ReadText gathers the content
 * in blocks. Failures of the C calls go through ThrowFileError, which needs errno cleared
 * beforehand and captured promptly.
 */
#include "src/util/JsonSaver.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

namespace Core::Utils {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The C library reports the reason in errno, which the stream classes hide.
[[noreturn]] void ThrowFileError(const char* what, const std::filesystem::path& path, int error) {
    // A zero code would mean success inside an exception, so an unknown reason becomes EIO.
    throw std::filesystem::filesystem_error(
        what, path, std::error_code(error ? error : EIO, std::generic_category()));
}

}  // namespace

bool JsonSaver::Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::string JsonSaver::ReadText(const std::filesystem::path& path) {
    errno = 0;
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) ThrowFileError("JsonSaver: cannot open the file", path, errno);

    std::string text;
    char buffer[16 * 1024];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        text.append(buffer, n);
        // A short block means end of file or an error, which ferror tells apart below. A file of
        // exactly 16384 bytes takes a second read that returns 0.
        if (n < sizeof buffer) break;
    }
    // A folder opens on Linux; reading it then fails with EISDIR.
    if (std::ferror(file.get())) ThrowFileError("JsonSaver: cannot read the file", path, errno);
    return text;
}

void JsonSaver::WriteText(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::path temporary = path;
    // Appends to the file name itself, so "a.json" becomes "a.json.tmp" in the same folder, where
    // a rename can replace the target.
    temporary += ".tmp";

    errno = 0;
    File file(std::fopen(temporary.c_str(), "wb"));
    if (!file) ThrowFileError("JsonSaver: cannot create the file", path, errno);

    const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size() &&
                         std::fflush(file.get()) == 0;
    // Saved now because fclose may overwrite errno.
    const int writeError = errno;
    // Closed by hand to see the result, which FileCloser drops; release prevents a second close.
    const bool closed = std::fclose(file.release()) == 0;
    if (!written || !closed) {
        const int error = written ? errno : writeError;
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        ThrowFileError("JsonSaver: cannot write the file", path, error);
    }

    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw std::filesystem::filesystem_error("JsonSaver: cannot replace the file", path, ec);
    }
}

}  // namespace Core::Utils
