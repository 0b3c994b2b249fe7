#include "engine/resources/RemoteResources.h"

#include <emscripten.h>

#include <fstream>
#include <set>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"

// Fetches a file from beside the page into the game's file system, waiting for it: the clip's
// header is read right after. Returns the HTTP status, or -1 when no answer came. Binary bytes
// arrive through the text of the answer, the only way a waiting request may take them.
EM_JS(int, orvo_fetch_beside_page, (const char* url, const char* path), {
    try {
        var request = new XMLHttpRequest();
        request.open('GET', UTF8ToString(url), false);
        request.overrideMimeType('text/plain; charset=x-user-defined');
        request.send(null);
        if (request.status !== 200) return request.status || -1;
        var text = request.responseText;
        var bytes = new Uint8Array(text.length);
        for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
        var file = UTF8ToString(path);
        FS.mkdirTree(file.substring(0, file.lastIndexOf('/')));
        FS.writeFile(file, bytes);
        return 200;
    } catch (e) {
        console.error('fetching ' + UTF8ToString(url) + ': ' + e);
        return -1;
    }
});

namespace orvo::RemoteResources {
namespace {

constexpr const char* kListName = "beside-page.txt";
constexpr std::size_t kMostNames = 4096;

struct List {
    std::filesystem::path root;
    bool read = false;
    std::set<std::string> names;  // relative to the root, with their extension
};

// The list of the current root, read once per root. Lines are relative file names.
const std::set<std::string>& namesAt(const std::filesystem::path& root) {
    static List list;
    if (list.read && list.root == root) return list.names;
    list = List{root, true, {}};
    std::ifstream in(root / kListName);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty()) continue;
        if (list.names.size() >= kMostNames || line.find("..") != std::string::npos || line.front() == '/') {
            Debug::logError((root / kListName).string() + ":" + std::to_string(number) + ": '" + line +
                            "' is not a file name under the resource folder; the list stops here");
            break;
        }
        list.names.insert(line);
    }
    return list.names;
}

std::string relativeName(const std::filesystem::path& file) {
    return file.lexically_relative(Resources::root()).generic_string();
}

} // namespace

bool listed(const std::filesystem::path& file) { return namesAt(Resources::root()).count(relativeName(file)) > 0; }

bool bring(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec) || !listed(file)) return true;
    const std::string url = "resources/" + relativeName(file);
    const int status = orvo_fetch_beside_page(url.c_str(), file.string().c_str());
    if (status == 200) return true;
    error = file.string() + ": fetching " + url + " beside the page failed (" +
            (status < 0 ? std::string("no answer") : "HTTP " + std::to_string(status)) + ")";
    return false;
}

} // namespace orvo::RemoteResources
