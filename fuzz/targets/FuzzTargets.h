#pragma once
#include <span>
#include <string>
#include <string_view>

namespace orvo::fuzz {

// One reader of outside or stored data driven with arbitrary bytes. Returns what the reader did
// wrong with them (a refusal without a message, a result it would refuse itself, a change it
// promised not to make); empty when it behaved. A crash or a sanitizer report is a fault as well.
using Target = std::string (*)(std::string_view bytes);

struct NamedTarget {
    const char* name;  // also the name of its corpus and regression folders
    Target run;
};

// Every target, in the order the fuzz runs list them.
std::span<const NamedTarget> allTargets();
const NamedTarget* findTarget(std::string_view name);

std::string sceneLoader(std::string_view bytes);
std::string wav(std::string_view bytes);
std::string videoDescription(std::string_view bytes);
std::string inputScript(std::string_view bytes);
std::string inventoryText(std::string_view bytes);
std::string scenePackage(std::string_view bytes);
std::string release(std::string_view bytes);
std::string richText(std::string_view bytes);
std::string saveImport(std::string_view bytes);
std::string oggVorbis(std::string_view bytes);
std::string replay(std::string_view bytes);

// True when `text` starts with `prefix`: messages must name where the bytes came from.
bool startsWith(std::string_view text, std::string_view prefix);

} // namespace orvo::fuzz
