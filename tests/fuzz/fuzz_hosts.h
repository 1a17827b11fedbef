// Windows a fuzz target makes once and keeps for the whole run. They are made and set up
// on first use, and an exit handler registered right after them destroys them: handlers
// run in reverse order, so they go before the window table and the rest of the
// toolkit's own clean-up at exit, while all they use is still there, and the leak
// check finds nothing of the target's.
#pragma once

#include <cstdlib>

// The target's hosts, made and set up by `setUp` on the first call; each call site has
// hosts of its own (they live in a static of this function, one per lambda type).
template <class Hosts, class SetUp>
Hosts& HostsKeptUntilExit(SetUp setUp)
{
    static Hosts* s_pHosts = nullptr;
    if (s_pHosts == nullptr) {
        s_pHosts = new Hosts;
        setUp(*s_pHosts);
        std::atexit([] {
            delete s_pHosts;
            s_pHosts = nullptr;
        });
    }
    return *s_pHosts;
}
