#include "engine/store/PersistentFiles.h"

namespace orvo {

// A written file is already on the disk; the save file's own lock keeps a second instance away.
void persistWrittenFiles() {}
bool ownsPersistentFiles() { return true; }

} // namespace orvo
