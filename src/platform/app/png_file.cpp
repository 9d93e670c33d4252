/*
 * Encodes RGBA pixels as PNG in memory and hands the finished bytes to AtomicFile, so a failed
 * encoding does not reach the disk.
 */
#include <string>
#include <vector>

#include "platform/app/offscreen_target.h"
#include "platform/io/atomic_file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace platform {

bool WritePng(const std::string& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
    std::string png;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    // The size is tested first because the encoder would read past the end of a short vector; a
    // 2x3 picture needs 24 bytes.
    if (rgba.size() != static_cast<std::size_t>(width) * height * 4 ||
        stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4) == 0) {
        error = "'" + file + "': cannot encode the picture as PNG";
        return false;
    }
    return AtomicFile::Write(file, png, &error);
}

}  // namespace platform
