#pragma once

// OpenGL declarations: desktop GL 3.3 core, or OpenGL ES 3.0 on phone and web
// builds. Shader bodies are shared; only the version line differs.
#ifdef FORMDASH_GLES
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#endif
#include <GL/glcorearb.h>
#endif
