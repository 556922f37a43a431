#pragma once

#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/render/internal/GlHeaders.h"

namespace Engine {

// A linked GL program built from shader bodies written once for desktop GL
// 3.3 and OpenGL ES 3.0: the version line (and ES precision) is prepended.
class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // Compiles and links; false with `error` holding the GL log and `name`.
    bool Build(const std::string& name, const char* vertexBody, const char* fragmentBody, std::string& error);
    void Use() const { glUseProgram(_program); }
    GLint Location(const char* uniform);

    void Set(const char* uniform, int value) { glUniform1i(Location(uniform), value); }
    void Set(const char* uniform, float value) { glUniform1f(Location(uniform), value); }
    void Set(const char* uniform, const glm::vec2& v) { glUniform2f(Location(uniform), v.x, v.y); }
    void Set(const char* uniform, const glm::vec3& v) { glUniform3f(Location(uniform), v.x, v.y, v.z); }
    void Set(const char* uniform, const glm::vec4& v) { glUniform4f(Location(uniform), v.x, v.y, v.z, v.w); }
    void Set(const char* uniform, const glm::mat4& m) {
        glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, &m[0][0]);
    }

private:
    GLuint _program = 0;
    std::unordered_map<std::string, GLint> _locations;
};

}  // namespace Engine
