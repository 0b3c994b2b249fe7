#pragma once

namespace orvo {

// The files the game writes (its save, its package cache) outlast the run: on the desktop they
// are on disk when written; in the browser they live in the page's memory and are copied into the
// browser's own storage in the background.

// Called after each write that must last, once it is complete on the file system.
void persistWrittenFiles();

// False while another running instance of the game holds the storage (a second tab of the game,
// which must neither read stale progress nor write over the first one's).
bool ownsPersistentFiles();

} // namespace orvo
