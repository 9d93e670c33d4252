/*
 * Turns shader text into linked programs, pixels into textures and changing data into buffer
 * contents, all on the current GL context. BuildProgram compiles both stages through Compile and
 * links them; a failure deletes what was made and throws with the log that InfoLog reads.
 * UploadTexture and GrowingBuffer::Upload leave their object bound, and code that sets vertex
 * attributes right after an Upload depends on that.
 */
#include "platform/render/gl_program.h"

#include <stdexcept>
#include <string>

namespace platform::render {
namespace {

// Desktop GL 3.3 core; an ES 3.0 build would say "#version 300 es" and set
// a default float precision, nothing else.
constexpr std::string_view kVersionLine = "#version 330 core\n";

// Shaders and programs have separate query calls, so the flag must match the kind of object.
std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // GL's length counts the terminating NUL; at least one character is kept so there is always a
    // buffer to write to.
    std::string log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    // Inner line breaks become spaces, which keeps the exception message on one line.
    for (char& c : log) {
        if (c == '\n') c = ' ';
    }
    return log;
}

GLuint Compile(std::string_view name, GLenum stage, std::string_view body) {
    // The copy also adds the NUL that glShaderSource relies on when given no lengths; a
    // string_view need not end in one.
    const std::string source = std::string(kVersionLine) + std::string(body);
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log has to be read before the shader is deleted.
        const std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error("shader \"" + std::string(name) + "\" (" +
                                 (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 ") does not compile: " + log);
    }
    return shader;
}

}  // namespace

GLuint BuildProgram(std::string_view name, std::string_view vertexBody,
                    std::string_view fragmentBody) {
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexBody);
    GLuint fragment = 0;
    try {
        fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentBody);
    } catch (...) {
        // No program owns the vertex shader yet, so it must be freed here before the error moves
        // on.
        glDeleteShader(vertex);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked for deletion and goes away with the program, so this
    // serves both a good and a failed link.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = InfoLog(program, true);
        glDeleteProgram(program);
        throw std::runtime_error("shader \"" + std::string(name) + "\" does not link: " + log);
    }
    return program;
}

GLuint UploadTexture(GLint internalFormat, GLenum format, int width, int height,
                     const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // GL expects rows to start on 4-byte boundaries by default, which would skew one-byte pixels
    // at widths that are not multiples of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

GrowingBuffer::~GrowingBuffer() {
    // An id of 0 means Create was never called.
    if (_id != 0) glDeleteBuffers(1, &_id);
}

void GrowingBuffer::Create(GLenum target) {
    _target = target;
    glGenBuffers(1, &_id);
}

void GrowingBuffer::Upload(const void* data, std::size_t bytes) {
    // Binding comes before the empty check, so the buffer is bound even when nothing is written.
    glBindBuffer(_target, _id);
    if (bytes == 0) return;
    if (bytes > _capacity) {
        // From empty, 100 bytes allocate 200; a later 150 fits, and 201 allocates 402. The old
        // contents are dropped, so each upload must carry all the data to be drawn.
        _capacity = bytes * 2;
        glBufferData(_target, static_cast<GLsizeiptr>(_capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(_target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace platform::render
