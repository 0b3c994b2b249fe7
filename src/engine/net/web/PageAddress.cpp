#include "engine/net/web/PageAddress.h"

#include <emscripten/emscripten.h>

#include <vector>

// Resolved by the browser against the page's own address into `out`; 0 outside a page (node) or
// when it does not fit.
EM_JS(int, orvo_page_relative_url, (const char* name, char* out, int size), {
    if (typeof document === 'undefined' || !document.baseURI) return 0;
    var url = new URL(UTF8ToString(name), document.baseURI).href;
    if (lengthBytesUTF8(url) + 1 > size) return 0;
    stringToUTF8(url, out, size);
    return 1;
});

namespace orvo {

std::string pageRelativeUrl(const std::string& fileName) {
    std::vector<char> url(Release::kMaxTextBytes + 1);
    if (!orvo_page_relative_url(fileName.c_str(), url.data(), static_cast<int>(url.size()))) return fileName;
    return url.data();
}

void servePackagesBesidePage(Release& release) {
    for (PackageEndpoint& endpoint : release.packages) {
        const std::string& url = endpoint.url;
        if (url.size() < 7 || url.compare(0, 7, "file://") != 0) continue;
        const std::string name = url.substr(url.find_last_of('/') + 1);
        if (!isPlainFileName(name)) continue;
        endpoint.url = pageRelativeUrl(name);
    }
}

} // namespace orvo
