// ScopeExit: runs a clean-up on every way out of a scope, an exception
// included, unless Dismiss was called first; the owner that takes the place of
// catch (...) { clean up; throw; }.
//
//     ScopeExit removeTemporary([&] { ::unlink(temporary.c_str()); });
//     Write(temporary);          // may throw
//     removeTemporary.Dismiss(); // done: keep it
#pragma once

#include <utility>

template <class CleanUp>
class ScopeExit {
public:
    explicit ScopeExit(CleanUp cleanUp) : m_cleanUp(std::move(cleanUp)) {}
    ~ScopeExit()
    {
        if (m_armed)
            m_cleanUp();
    }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

    void Dismiss() { m_armed = false; }

private:
    CleanUp m_cleanUp;
    bool m_armed = true;
};
