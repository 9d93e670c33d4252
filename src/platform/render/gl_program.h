#pragma once
// GL helpers shared by the passes: shader programs built from sources that
// differ from OpenGL ES 3.0 only in their version line, buffers that grow by
// doubling so that a steady frame only rewrites what it uses, and the one way
// an atlas becomes a texture.

#include <epoxy/gl.h>

#include <cstddef>
#include <string_view>

namespace platform::render {

// Compiles and links; throws std::runtime_error naming the program and
// quoting the driver's log. The sources start after the version line.
GLuint BuildProgram(std::string_view name, std::string_view vertexBody,
                    std::string_view fragmentBody);

// Makes a 2D texture of tightly packed rows of bytes (`internalFormat` and
// `format` as glTexImage2D takes them), with mipmaps for small sizes,
// trilinear filtering, and clamped edges so that a region at the border
// never samples the far side. The caller owns the texture and deletes it.
GLuint UploadTexture(GLint internalFormat, GLenum format, int width, int height,
                     const void* pixels);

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
