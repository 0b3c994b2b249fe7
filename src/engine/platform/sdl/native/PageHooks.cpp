/*
 * Without a web page these do nothing, and showFatalError goes on to SDL's message box.
 */
#include "engine/platform/sdl/PageHooks.h"

namespace orvo {

bool showOnPage(const std::string&) { return false; }
void listenToPage() {}
void framePresented(bool) {}
void leavePage() {}

} // namespace orvo
