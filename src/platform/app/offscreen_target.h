#pragma once
// OffscreenTarget: a framebuffer of its own size in the current GL context,
// so a picture can be drawn at any size without showing a window (4x
// multisampled where the driver allows, resolved before reading). Needs the
// context current while it lives.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class OffscreenTarget {
public:
    // nullptr with a one-line reason when the driver cannot make it (a size
    // past its limit).
    static std::unique_ptr<OffscreenTarget> Make(int width, int height, std::string& error);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // Draws go here until Unbind.
    void Bind() const;
    void Unbind() const;
    // What was drawn, RGBA, the top row first.
    std::vector<std::uint8_t> Read() const;

    int width() const { return _width; }
    int height() const { return _height; }

private:
    OffscreenTarget() = default;

    int _width = 0;
    int _height = 0;
    int _samples = 0;
    // Drawn into (multisampled when _samples > 0) and, then, read from.
    unsigned _drawBuffer = 0;
    unsigned _drawColor = 0;
    unsigned _drawDepth = 0;
    unsigned _readBuffer = 0;
    unsigned _readColor = 0;
};

// Writes RGBA pixels (top row first) as a PNG file, replacing it whole or
// not at all. False with a line naming the file when it cannot.
bool WritePng(const std::string& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);

}  // namespace platform
