/*
 * Compiles a vertex and a fragment body behind a shared version line and links them into one
 * program, which the object owns and deletes. Build comes first; Use must precede Set, since
 * glUniform writes to the current program, and Set finds its uniforms through Location's cache.
 */
#include "engine/render/internal/GlShader.h"

#include <vector>

namespace Engine {

namespace {

#ifdef FORMDASH_GLES
constexpr const char* kPrelude = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
constexpr const char* kPrelude = "#version 330 core\n";
#endif

// Returns 0 on failure, with the stage's name and GL's log in `log`; on success the caller owns
// the shader.
GLuint Compile(GLenum stage, const char* body, std::string& log) {
    const GLuint shader = glCreateShader(stage);
    const char* sources[] = {kPrelude, body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The extra zeroed byte keeps the text terminated even when GL reports a log length of 0.
        std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
        glGetShaderInfoLog(shader, length, nullptr, text.data());
        log = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " stage: " + text.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlShader::~GlShader() {
    if (_program) glDeleteProgram(_program);
}

bool GlShader::Build(const std::string& name, const char* vertexBody, const char* fragmentBody,
                     std::string& error) {
    std::string log;
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, log);
    // The fragment stage is not tried after a failed vertex stage, so `log` keeps the first error.
    const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentBody, log) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        error = "shader '" + name + "', " + log;
        return false;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    // Detached, the compiled stages go at once (attached, a deleted shader
    // lives as long as its program).
    glDetachShader(_program, vs);
    glDetachShader(_program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[1024] = {};
        glGetProgramInfoLog(_program, sizeof text - 1, nullptr, text);
        error = "shader '" + name + "', link: " + text;
        glDeleteProgram(_program);
        _program = 0;
        return false;
    }
    return true;
}

// Names the program does not use give -1, which is cached like the rest and which glUniform
// ignores, so callers may set uniforms that a build has compiled out.
GLint GlShader::Location(const char* uniform) {
    auto it = _locations.find(uniform);
    if (it != _locations.end()) return it->second;
    const GLint location = glGetUniformLocation(_program, uniform);
    _locations.emplace(uniform, location);
    return location;
}

}  // namespace Engine
