/*
 * Lists each GL function once and expands that list wherever the set is needed: here into the
 * members of the table, and in the resolver into one driver lookup per member. A function added to
 * the list therefore gets its pointer and its lookup together, and becomes required, since a
 * context is refused when any lookup fails. Calls go through current(), which answers the driver's
 * table unless an Override is alive. The signatures in the list must match the driver's, because
 * the resolver casts untyped addresses to them and nothing checks the cast.
 */
#pragma once
// The GL functions the application uses, as one table of pointers resolved from the driver when the
// first context is made. Code outside the platform calls GL only through this table, so a test can
// swap in its own entries (errors to report, calls to count).

#include <GL/gl.h>
#include <GL/glext.h>

// X(return type, name without the "gl" prefix, parameters, arguments)
#define AC_GL_FUNCTIONS(X)                                                                                     \
    X(void, Enable, (GLenum cap), (cap))                                                                        \
    X(void, Disable, (GLenum cap), (cap))                                                                       \
    X(void, EnableClientState, (GLenum array), (array))                                                         \
    X(void, DisableClientState, (GLenum array), (array))                                                        \
    X(void, BlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor))                                    \
    X(void, CullFace, (GLenum mode), (mode))                                                                    \
    X(void, FrontFace, (GLenum mode), (mode))                                                                   \
    X(void, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))                             \
    X(void, Clear, (GLbitfield mask), (mask))                                                                   \
    X(void, Viewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))                 \
    X(void, Color4f, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))                                \
    X(void, GenTextures, (GLsizei n, GLuint * textures), (n, textures))                                         \
    X(void, DeleteTextures, (GLsizei n, const GLuint* textures), (n, textures))                                 \
    X(void, BindTexture, (GLenum target, GLuint texture), (target, texture))                                    \
    X(void, TexImage2D,                                                                                         \
      (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,           \
       GLenum format, GLenum type, const void* pixels),                                                         \
      (target, level, internalFormat, width, height, border, format, type, pixels))                             \
    X(void, TexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param))                  \
    X(void, TexEnvi, (GLenum target, GLenum pname, GLint param), (target, pname, param))                        \
    X(void, PixelStorei, (GLenum pname, GLint param), (pname, param))                                           \
    X(void, VertexPointer, (GLint size, GLenum type, GLsizei stride, const void* pointer),                      \
      (size, type, stride, pointer))                                                                            \
    X(void, TexCoordPointer, (GLint size, GLenum type, GLsizei stride, const void* pointer),                    \
      (size, type, stride, pointer))                                                                            \
    X(void, ColorPointer, (GLint size, GLenum type, GLsizei stride, const void* pointer),                       \
      (size, type, stride, pointer))                                                                            \
    X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))                        \
    X(void, Finish, (), ())                                                                                     \
    X(void, MatrixMode, (GLenum mode), (mode))                                                                  \
    X(void, PushMatrix, (), ())                                                                                 \
    X(void, PopMatrix, (), ())                                                                                  \
    X(void, LoadIdentity, (), ())                                                                               \
    X(void, MultMatrixf, (const GLfloat* m), (m))                                                               \
    X(void, Translatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))                                           \
    X(void, Ortho, (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar), \
      (left, right, bottom, top, zNear, zFar))                                                                  \
    X(void, GenFramebuffers, (GLsizei n, GLuint * ids), (n, ids))                                               \
    X(void, DeleteFramebuffers, (GLsizei n, const GLuint* ids), (n, ids))                                       \
    X(void, BindFramebuffer, (GLenum target, GLuint framebuffer), (target, framebuffer))                        \
    X(void, FramebufferRenderbuffer, (GLenum target, GLenum attachment, GLenum rbTarget, GLuint renderbuffer),  \
      (target, attachment, rbTarget, renderbuffer))                                                             \
    X(GLenum, CheckFramebufferStatus, (GLenum target), (target))                                                \
    X(void, GenRenderbuffers, (GLsizei n, GLuint * ids), (n, ids))                                              \
    X(void, DeleteRenderbuffers, (GLsizei n, const GLuint* ids), (n, ids))                                      \
    X(void, BindRenderbuffer, (GLenum target, GLuint renderbuffer), (target, renderbuffer))                     \
    X(void, RenderbufferStorage, (GLenum target, GLenum internalFormat, GLsizei width, GLsizei height),         \
      (target, internalFormat, width, height))                                                                  \
    X(void, GetRenderbufferParameteriv, (GLenum target, GLenum pname, GLint * params), (target, pname, params)) \
    X(GLenum, GetError, (), ())                                                                                 \
    X(void, ReadPixels,                                                                                         \
      (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels),              \
      (x, y, width, height, format, type, pixels))                                                              \
    X(const GLubyte*, GetString, (GLenum name), (name))                                                         \
    X(void, GetFloatv, (GLenum pname, GLfloat * data), (pname, data))                                           \
    X(void, GetIntegerv, (GLenum pname, GLint * data), (pname, data))

namespace platform::gl {

// A plain set of pointers, so copying it copies addresses and no GL state. A test can copy
// system(), replace single entries and pass the result to an Override, which leaves the other
// calls going to the driver. A copy taken before the first context was made keeps its null
// entries, because resolving fills only the shared table. The entries are ordinary function
// pointers, so a replacement must be a free or static function or a lambda without captures, and
// anything it counts has to live outside it.
struct Functions {
// Turns one list row into one member that starts as null. The row for Clear becomes
// void(*Clear)(GLbitfield mask) = nullptr, and the row for GetString becomes a pointer to a
// function returning const GLubyte*. The parameter list arrives with its own parentheses, so it
// can stand directly after the name. The null start matters to the resolver, which tells a missing
// function by its empty pointer.
#define AC_GL_MEMBER(ret, name, params, args) ret(*name) params = nullptr;
    AC_GL_FUNCTIONS(AC_GL_MEMBER)
#undef AC_GL_MEMBER

    // The table in use. Its entries are null until the first context was made.
    static const Functions& current();
    // The driver's own functions.
    static const Functions& system();

    // Test seam: while alive, current() answers a copy of a table.
    class Override;
};

// Defined after Functions because it holds one by value, which needs the complete type. Overrides
// nest and must end in the reverse order of their creation, as scoped locals do. With A made first
// and B second, B remembers A's table and puts it back when it ends; if A ended first, B would
// later restore a pointer into an object that is gone. Copying is deleted because the address of
// the object's own table is in use while it lives.
class Functions::Override {
public:
    // Takes effect for calls to current() made from now on. Code that kept a reference from an
    // earlier current() goes on using the old table. Since the argument is copied, it may be a
    // temporary, and changing the original afterwards has no effect on the running Override.
    explicit Override(const Functions& table);
    ~Override();
    Override(const Override&) = delete;
    Override& operator=(const Override&) = delete;

private:
    // The copy that current() refers to while this object is the innermost Override, so it must
    // stay at the same address until the destructor runs.
    Functions table_;
    // The table in use before this one, not owned: either the driver's or that of an enclosing
    // Override, which has to outlive this object.
    const Functions* previous_;
};

}  // namespace platform::gl
