// The build's five scene packages, in place as the landing scene leaves them.
#pragma once

namespace orvo::test {

// Installs the default release and puts its five packages (read through the real downloader) into
// the landing's records, bundles and scene sources, so scene changes work as after a landing.
// The packages are read once per test run and shared.
void installBuiltPackages();

} // namespace orvo::test
