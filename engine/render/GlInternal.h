/*
 * Keeps one table of OpenGL entry points as plain function pointers in this namespace, so callers
 * write Gl::Clear where C code would write glClear. A single macro list drives everything: it is
 * expanded once here to declare the pointers, and again inside Load to fill them, so the two can't
 * drift apart. Every pointer is null until Load has run with a current context, and calling one
 * before that is undefined behaviour. Load has no notion of an optional function: a single name
 * that can't be found makes it return false, though the pointers it did find stay set.
 */
#pragma once
// The OpenGL functions the GL device calls, loaded through SDL_GL_GetProcAddress. The same table serves
// GL 3.3 core and GLES 3.0 contexts. Only the GL device and the window include this.
#include <GL/glcorearb.h>

namespace Engine::Gl {

// Each entry gives the pointer type from glcorearb.h and the function's name without its gl
// prefix, which Load puts back: X(PFNGLCLEARPROC, Clear) looks up "glClear". Nothing checks that
// the two halves match, since Load casts whatever it gets to the stated type, so a wrong pair
// compiles and then calls with the wrong signature. List only functions that both GL 3.3 core and
// GLES 3.0 have, because every entry is required in both. Each line but the last needs its
// trailing backslash, and a // comment inside the list would swallow the entries after it.
#define WHIP_GL_FUNCTIONS(X)                                                                  \
    X(PFNGLGETSTRINGPROC, GetString)                                                          \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                      \
    X(PFNGLGETERRORPROC, GetError)                                                            \
    X(PFNGLVIEWPORTPROC, Viewport)                                                            \
    X(PFNGLENABLEPROC, Enable)                                                                \
    X(PFNGLDISABLEPROC, Disable)                                                              \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                                          \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                          \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                                          \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                          \
    X(PFNGLCULLFACEPROC, CullFace)                                                            \
    X(PFNGLFRONTFACEPROC, FrontFace)                                                          \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                        \
    X(PFNGLCLEARPROC, Clear)                                                                  \
    X(PFNGLCOLORMASKPROC, ColorMask)                                                          \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                                                  \
    X(PFNGLSCISSORPROC, Scissor)                                                              \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                        \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                      \
    X(PFNGLFINISHPROC, Finish)                                                                \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                    \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                    \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                  \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                      \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                            \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                    \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                  \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                    \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                        \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                      \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                    \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                          \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                  \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                        \
    X(PFNGLGETACTIVEUNIFORMPROC, GetActiveUniform)                                            \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                        \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                          \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                          \
    X(PFNGLUNIFORM1FVPROC, Uniform1fv)                                                        \
    X(PFNGLUNIFORM1IVPROC, Uniform1iv)                                                        \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                                          \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                                          \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                                          \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                                        \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                                            \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                            \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                        \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                        \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                        \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                  \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                              \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                              \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                        \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                              \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                      \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                                                \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                                    \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)                                  \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                                      \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)                            \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                        \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                      \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                      \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                        \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                  \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                  \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                              \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                              \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                    \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                        \
    X(PFNGLDRAWBUFFERSPROC, DrawBuffers)                                                      \
    X(PFNGLREADBUFFERPROC, ReadBuffer)

// Turns one entry into one variable: X(PFNGLCLEARPROC, Clear) becomes inline PFNGLCLEARPROC Clear
// = nullptr. The inline matters because this is a header: all source files that include it share a
// single Clear, so the address stored by Load is the one the device later calls. Without inline,
// each including file would define its own symbol and the link would fail; with static, each would
// get a private copy that stays null outside the file that holds Load. The semicolon belongs in
// this macro because the list puts no separators between entries.
#define WHIP_GL_DECLARE(type, name) inline type name = nullptr;
// Declares the whole table at namespace scope. The pointers are global and there is one set per
// process, so a second Load overwrites the first rather than keeping a table per context. To add a
// function, add its entry to the list and nothing else: this line then declares it and Load
// fetches it. The helper macro is undefined straight afterwards, as Load does with its own, so
// that neither leaks into the code that follows.
WHIP_GL_FUNCTIONS(WHIP_GL_DECLARE)
#undef WHIP_GL_DECLARE

// Fills the table from getProc (SDL_GL_GetProcAddress). False, with the first missing name in missing, when
// the context lacks a function.
bool Load(void* (*getProc)(const char*), const char*& missing);

}  // namespace Engine::Gl
