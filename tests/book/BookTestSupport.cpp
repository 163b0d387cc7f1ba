/*
 * Routes GL calls through counters while a CountingGL lives: each notes its name in static state,
 * then forwards to the system table, unless an injected error or a zero renderbuffer answers
 * instead. The constructor resets that state, so set the switches after it.
 */
#include "BookTestSupport.h"

namespace booktest {

int CountingGL::calls = 0;
std::vector<std::string> CountingGL::names;
std::deque<GLenum> CountingGL::injectedErrors;
bool CountingGL::endlessError = false;
bool CountingGL::noRenderbuffers = false;

namespace {
void note(const char* name) {
    ++CountingGL::calls;
    CountingGL::names.emplace_back(name);
}

#define AC_GL_COUNTING(ret, name, params, args) \
    ret counting##name params {                 \
        note(#name);                            \
        return platform::gl::Functions::system().name args;  \
    }
AC_GL_FUNCTIONS(AC_GL_COUNTING)
#undef AC_GL_COUNTING

GLenum injectingGetError() {
    note("GetError");
    // The endless error wins over the queue and leaves it untouched; otherwise queued codes come
    // out in order, then the real GetError answers.
    if (CountingGL::endlessError) return GL_INVALID_OPERATION;
    if (!CountingGL::injectedErrors.empty()) {
        const GLenum e = CountingGL::injectedErrors.front();
        CountingGL::injectedErrors.pop_front();
        return e;
    }
    return platform::gl::Functions::system().GetError();
}

void namingGenRenderbuffers(GLsizei n, GLuint* ids) {
    note("GenRenderbuffers");
    if (!CountingGL::noRenderbuffers) return platform::gl::Functions::system().GenRenderbuffers(n, ids);
    for (GLsizei i = 0; i < n; ++i) ids[i] = 0;
}
}  // namespace

CountingGL::CountingGL() {
    calls = 0;
    names.clear();
    injectedErrors.clear();
    endlessError = false;
    noRenderbuffers = false;
#define AC_GL_SET(ret, name, params, args) table_.name = counting##name;
    // The plain counters go in first, since the two assignments after them replace entries.
    AC_GL_FUNCTIONS(AC_GL_SET)
#undef AC_GL_SET
    table_.GetError = injectingGetError;
    table_.GenRenderbuffers = namingGenRenderbuffers;
    override_ = std::make_unique<platform::gl::Functions::Override>(table_);
}

}  // namespace booktest
