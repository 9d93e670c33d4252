/*
 * Builds the framebuffers for drawing without a window and reads the picture back. Make tries a
 * multisampled draw buffer, falls back to a plain one, and adds a second, colour-only buffer when
 * samples are in use, because multisampled pixels cannot be read directly. Draws go between Bind
 * and Unbind; Read then resolves into the second buffer if there is one and copies the pixels out.
 */
#include "platform/app/offscreen_target.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/render/renderer.h"

namespace platform {

namespace {

// The names are written to the caller's variables even on failure, so the caller has to delete
// them. With samples 0 the storage is single-sampled; a null depth makes a colour-only buffer.
bool MakeBuffer(int width, int height, int samples, unsigned& framebuffer, unsigned& color,
                unsigned* depth) {
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    if (depth != nullptr) {
        glGenRenderbuffers(1, depth);
        glBindRenderbuffer(GL_RENDERBUFFER, *depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width,
                                         height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  *depth);
    }
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete && glGetError() == GL_NO_ERROR;
}

}  // namespace

std::unique_ptr<OffscreenTarget> OffscreenTarget::Make(int width, int height, std::string& error) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        error = "the graphics driver draws pictures of at most " + std::to_string(maxSize) +
                " pixels a side";
        return nullptr;
    }
    // Errors left by earlier GL calls are dropped, or MakeBuffer would take them for its own
    // failure.
    while (glGetError() != GL_NO_ERROR) {}
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    std::unique_ptr<OffscreenTarget> target(new OffscreenTarget());
    target->_width = width;
    target->_height = height;
    // A driver limit of 8 tries 4 samples and then 0.
    for (const int samples : {std::min(4, static_cast<int>(maxSamples)), 0}) {
        target->_samples = samples;
        if (MakeBuffer(width, height, samples, target->_drawBuffer, target->_drawColor,
                       &target->_drawDepth)) {
            break;
        }
        if (samples == 0) {
            error = "the graphics driver cannot make a " + std::to_string(width) + "x" +
                    std::to_string(height) + " framebuffer";
            // The names made so far are deleted by target's destructor.
            return nullptr;
        }
        // The failed attempt is freed before the next one overwrites its names, and its errors are
        // cleared so that the plain attempt is judged on its own.
        glDeleteFramebuffers(1, &target->_drawBuffer);
        glDeleteRenderbuffers(1, &target->_drawColor);
        glDeleteRenderbuffers(1, &target->_drawDepth);
        target->_drawBuffer = target->_drawColor = target->_drawDepth = 0;
        while (glGetError() != GL_NO_ERROR) {}
    }
    if (target->_samples > 0 &&
        !MakeBuffer(width, height, 0, target->_readBuffer, target->_readColor, nullptr)) {
        error = "the graphics driver cannot make a framebuffer to resolve into";
        return nullptr;
    }
    return target;
}

// GL ignores the name 0 in these calls, so buffers that were not made need no test.
OffscreenTarget::~OffscreenTarget() {
    const unsigned buffers[] = {_drawBuffer, _readBuffer};
    const unsigned renderbuffers[] = {_drawColor, _drawDepth, _readColor};
    glDeleteFramebuffers(2, buffers);
    glDeleteRenderbuffers(3, renderbuffers);
}

void OffscreenTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _drawBuffer);
    // The viewport belongs to the context, not the framebuffer, and Unbind does not put the old
    // one back.
    glViewport(0, 0, _width, _height);
}

void OffscreenTarget::Unbind() const { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

std::vector<std::uint8_t> OffscreenTarget::Read() const {
    if (_samples > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _drawBuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _readBuffer);
        // A multisample resolve needs both rectangles to be the same size.
        glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        // The blit left the multisampled buffer bound for reading; ReadPixels needs the resolved
        // one.
        glBindFramebuffer(GL_FRAMEBUFFER, _readBuffer);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, _drawBuffer);
    }
    std::vector<std::uint8_t> pixels = ReadPixels(_width, _height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return pixels;
}

}  // namespace platform
