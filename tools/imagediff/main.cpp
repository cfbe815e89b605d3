// Compares two screenshots of the same scene taken on different machines: software GL
// rasterises a few edge pixels differently from processor to processor, so the pictures
// agree when few pixels differ and none by much.
//
//   imagediff A.png B.png [--max-share PERCENT] [--max-delta LEVELS]
//
// Prints one line ("0.41% of 921600 pixels differ, by at most 2 levels") and exits 0 when
// both limits hold, 1 when they do not or the sizes differ, 2 when a file cannot be read.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "engine/backends/ImageFile.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: imagediff A.png B.png [--max-share PERCENT] [--max-delta LEVELS]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    double maxShare = 1.0;  // percent of the pixels
    int maxDelta = 16;      // levels of 255, on any channel
    for (int i = 3; i < argc; i += 2) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) return Usage();
        char* end = nullptr;
        if (flag == "--max-share")
            maxShare = std::strtod(argv[i + 1], &end);
        else if (flag == "--max-delta")
            maxDelta = static_cast<int>(std::strtol(argv[i + 1], &end, 10));
        else
            return Usage();
        if (end == argv[i + 1] || *end != '\0') return Usage();
    }

    Engine::Image a, b;
    try {
        a = Engine::LoadPng(argv[1]);
        b = Engine::LoadPng(argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "imagediff: %s\n", e.what());
        return 2;
    }
    if (a.width != b.width || a.height != b.height) {
        std::printf("sizes differ: %dx%d and %dx%d\n", a.width, a.height, b.width, b.height);
        return 1;
    }

    long differing = 0;
    int largest = 0;
    for (std::size_t p = 0; p < a.pixels.size(); p += 4) {
        int delta = 0;
        for (std::size_t c = 0; c < 4; ++c)
            delta = std::max(delta, std::abs(int(a.pixels[p + c]) - int(b.pixels[p + c])));
        if (delta > 0) ++differing;
        largest = std::max(largest, delta);
    }
    const long total = long(a.width) * a.height;
    const double share = total ? 100.0 * double(differing) / double(total) : 0.0;
    std::printf("%.2f%% of %ld pixels differ, by at most %d levels\n", share, total, largest);
    return share <= maxShare && largest <= maxDelta ? 0 : 1;
}
