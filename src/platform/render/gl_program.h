#pragma once
// GL helpers shared by the passes: shader programs built from sources that
// differ from OpenGL ES 3.0 only in their version line, and buffers that
// grow by doubling so that a steady frame only rewrites what it uses.

#include <epoxy/gl.h>

#include <cstddef>
#include <string_view>

namespace platform::render {

// Compiles and links; throws std::runtime_error naming the program and
// quoting the driver's log. The sources start after the version line.
GLuint BuildProgram(std::string_view name, std::string_view vertexBody,
                    std::string_view fragmentBody);

// A buffer object whose storage only grows (to twice what is asked for).
class GrowingBuffer {
public:
    GrowingBuffer() = default;
    ~GrowingBuffer();
    GrowingBuffer(const GrowingBuffer&) = delete;
    GrowingBuffer& operator=(const GrowingBuffer&) = delete;

    void Create(GLenum target);
    // Binds the buffer and writes `bytes` at its start.
    void Upload(const void* data, std::size_t bytes);
    GLuint id() const { return _id; }

private:
    GLuint _id = 0;
    GLenum _target = GL_ARRAY_BUFFER;
    std::size_t _capacity = 0;
};

}  // namespace platform::render
