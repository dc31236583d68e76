#pragma once
// An empty registry store for one test, in place of the test program's own
// while the object lives: what the test writes there goes with it.

#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace testsupport {

class PrivateRegistry {
private:
    TempDir m_folder;
    ScopedEnv m_store { "KELVANE_REGISTRY", m_folder.File("registry.sqlite").c_str() };
};

} // namespace testsupport
