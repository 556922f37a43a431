// The least a window of the game's kind holds in memory: SDL2 and a GL 3.3
// core context at 540x960 as the game opens them, one trivial shader drawing a
// triangle at 60 frames a second. Its peak resident memory (VmHWM) is the floor
// under the game's windowed peak, most of it the software driver and its
// compiler. Run it as bench_goals runs the game:
//   LP_NUM_THREADS=2 taskset -c 0,1 xvfb-run -a -s '-screen 0 540x960x24' window_floor [seconds]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "engine/platform/ProcessMemory.h"
#include "engine/render/internal/GlHeaders.h"

namespace {

GLuint Compile(GLenum stage, const char* body) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &body, nullptr);
    glCompileShader(shader);
    return shader;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "window_floor: no display: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "window_floor: no GL 3.3 window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);

    const GLuint program = glCreateProgram();
    const GLuint vs = Compile(GL_VERTEX_SHADER,
                              "#version 330 core\nlayout(location = 0) in vec2 p;\n"
                              "void main() { gl_Position = vec4(p, 0.0, 1.0); }\n");
    const GLuint fs = Compile(GL_FRAGMENT_SHADER,
                              "#version 330 core\nout vec4 color;\n"
                              "void main() { color = vec4(1.0, 0.5, 0.0, 1.0); }\n");
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    const float triangle[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.0f, 0.5f};
    GLuint vao = 0, buffer = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);

    const Uint64 start = SDL_GetTicks64();
    int frames = 0;
    for (bool open = true; open && SDL_GetTicks64() - start < seconds * 1000.0;) {
        for (SDL_Event event; SDL_PollEvent(&event);) open = open && event.type != SDL_QUIT;
        glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        SDL_GL_SwapWindow(window);
        ++frames;
        // About 60 frames a second, as the game's frame limiter keeps them.
        const Uint64 due = start + static_cast<Uint64>(frames) * 1000 / 60;
        if (const Uint64 now = SDL_GetTicks64(); due > now) SDL_Delay(static_cast<Uint32>(due - now));
    }
    std::printf("frames %d, peak RSS %.1f MB\n", frames, Engine::ProcessMemory::PeakResidentKb() / 1024.0);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
