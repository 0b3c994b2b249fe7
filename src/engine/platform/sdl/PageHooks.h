#pragma once
#include <string>

namespace orvo {

// What the browser's page does for the game where a desktop program would do it itself.

// Shows a start-up error on the page's own cover, never in a blocking dialog. False where there
// is no page (the desktop), which then shows it its own way.
bool showOnPage(const std::string& text);

// The game's frames begin: from now on the page may hand the game its back key and its notices
// (saves that will not outlast the tab).
void listenToPage();

// A frame was presented; `whole` when it held back none of its pictures. The page times its start
// by the first whole frame, not by the first frame, which may show the scene before its pictures.
void framePresented(bool whole);

// The game has quit: the page stops its sound, writes the save back and shows its goodbye. The
// desktop's window simply closes.
void leavePage();

} // namespace orvo
