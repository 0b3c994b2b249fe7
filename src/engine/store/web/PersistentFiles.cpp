// The page's storage (web/storage.js): the game's folder is an IndexedDB copy that is loaded before
// the game starts and written back after each write; the page holds a Web Lock for its life.
#include "engine/store/PersistentFiles.h"

#include <emscripten/emscripten.h>

// Without the page's storage (the tests under node) the files live only as long as the run.
EM_JS(void, orvo_persist_files, (), {
    if (Module.orvoStorage) Module.orvoStorage.flush();
});

EM_JS(int, orvo_owns_files, (), {
    return !Module.orvoStorage || Module.orvoStorage.owned ? 1 : 0;
});

namespace orvo {

void persistWrittenFiles() { orvo_persist_files(); }
bool ownsPersistentFiles() { return orvo_owns_files() != 0; }

} // namespace orvo
