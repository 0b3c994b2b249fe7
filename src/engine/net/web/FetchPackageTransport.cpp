// Package transfers in the browser: http(s) through the browser's fetch, whose callbacks arrive
// between frames and are handed on at the next poll; file:// from the page's own file system.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <vector>

#include "engine/net/FileUrl.h"
#include "engine/net/PackageTransport.h"
#include "engine/net/ScenePackage.h"
#include "engine/resources/FileBytes.h"

// emscripten_fetch_close frees a fetch without stopping its request, whose later events would then
// write into the freed block; the request is aborted first (its events fire within abort()).
EM_JS(void, orvo_abort_fetch, (unsigned id), {
    var xhr = typeof Fetch !== 'undefined' && Fetch.xhrs ? Fetch.xhrs[id - 1] : undefined;
    if (xhr && xhr.readyState !== 4) xhr.abort();
});

namespace orvo {
namespace {

bool startsWithNoCase(const std::string& text, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    return text.size() >= n && std::equal(prefix, prefix + n, text.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

struct Transfer {
    PackageTransport::Id id = 0;
    emscripten_fetch_t* fetch = nullptr;
    std::size_t received = 0;
    std::size_t total = 0;
    bool done = false;
    std::string body;
    std::string failure;
};

class FetchPackageTransport : public PackageTransport {
public:
    // Closing detaches each open fetch before its Transfer is freed, so no later callback can
    // reach freed memory.
    ~FetchPackageTransport() override {
        for (auto& [id, t] : transfers_) close(*t);
    }

    // Returns false only when no fetch could be created, and then nothing is kept under the id. A
    // file that cannot be read still counts as started: its failure arrives through onFinished at
    // the next poll.
    bool start(Id id, const std::string& url, std::chrono::milliseconds, std::string& failure) override {
        auto t = std::make_unique<Transfer>();
        t->id = id;
        if (startsWithNoCase(url, "file://")) {
            readInPlace(*t, url);
        } else if (!startFetch(*t, url)) {
            failure = "the browser could not start a fetch";
            return false;
        }
        // This moves the pointer and not the Transfer, so the address already given to the fetch
        // stays good.
        transfers_[id] = std::move(t);
        return true;
    }

    // Finished ids are gathered first because erasing inside the loop would invalidate its
    // iterator. Each entry leaves the map before onFinished is called, so the listener may start
    // the same id again from there.
    void poll(Listener& listener) override {
        std::vector<Id> finished;
        for (auto& [id, t] : transfers_) {
            listener.onReceived(id, t->received, t->total);
            if (t->done) finished.push_back(id);
        }
        for (const Id id : finished) {
            std::unique_ptr<Transfer> t = std::move(transfers_.at(id));
            transfers_.erase(id);
            listener.onFinished(id, std::move(t->body), std::move(t->failure));
        }
    }

    // An id that is unknown or already delivered is ignored. A cancelled transfer gets no
    // onFinished.
    void cancel(Id id) override {
        const auto it = transfers_.find(id);
        if (it == transfers_.end()) return;
        close(*it->second);
        transfers_.erase(it);
    }

private:
    static void readInPlace(Transfer& t, const std::string& url) {
        t.done = true;
        const std::string path = pathOfFileUrl(url);
        if (path.empty()) {
            t.failure = "'" + url + "' names no file";
            return;
        }
        // A failed read may not leave part of a file as the body, so the counts below are then 0
        // of 0.
        if (!readFileBytes(path, ScenePackage::kMaxPackageBytes, t.body, t.failure)) t.body.clear();
        t.received = t.total = t.body.size();
    }

    static bool startFetch(Transfer& t, const std::string& url) {
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        // Without this flag onSuccess would have no complete body in fetch->data to copy.
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.userData = &t;
        attr.onsuccess = &onSuccess;
        attr.onerror = &onError;
        attr.onprogress = &onProgress;
        t.fetch = emscripten_fetch(&attr, url.c_str());
        return t.fetch != nullptr;
    }

    // The order matters: userData is cleared first, so the events fired inside the abort find no
    // owner and return; only then is the fetch freed. Nulling the pointer makes a second close do
    // nothing.
    static void close(Transfer& t) {
        if (!t.fetch) return;
        t.fetch->userData = nullptr;
        orvo_abort_fetch(t.fetch->id);
        emscripten_fetch_close(t.fetch);
        t.fetch = nullptr;
    }

    static Transfer* owner(emscripten_fetch_t* fetch) { return static_cast<Transfer*>(fetch->userData); }

    static void onProgress(emscripten_fetch_t* fetch) {
        Transfer* t = owner(fetch);
        if (!t) return;
        // Offset plus chunk is the count so far: 4096 + 1024 gives 5120. The total is 0 when the
        // server does not state a length, so the limit below is tested on both numbers.
        t->received = static_cast<std::size_t>(fetch->dataOffset + fetch->numBytes);
        t->total = static_cast<std::size_t>(fetch->totalBytes);
        if (t->received > ScenePackage::kMaxPackageBytes || t->total > ScenePackage::kMaxPackageBytes)
            finish(*t, {}, tooLargeReason(ScenePackage::kMaxPackageBytes));
    }

    static void onSuccess(emscripten_fetch_t* fetch) {
        Transfer* t = owner(fetch);
        if (!t) return;
        if (fetch->numBytes > ScenePackage::kMaxPackageBytes)
            return finish(*t, {}, tooLargeReason(ScenePackage::kMaxPackageBytes));
        if (fetch->status != 200) return finish(*t, {}, httpStatusReason(fetch->status));
        // The bytes are copied into a string before finish() runs, because finish() closes the
        // fetch and frees its buffer.
        finish(*t, std::string(fetch->data, static_cast<std::size_t>(fetch->numBytes)), {});
    }

    static void onError(emscripten_fetch_t* fetch) {
        Transfer* t = owner(fetch);
        if (!t) return;
        // The browser gives a status of 0 for a failed connection and says no more.
        finish(*t, {}, fetch->status == 0 ? std::string("the connection failed") : httpStatusReason(fetch->status));
    }

    // The first outcome stands and later ones are dropped. A body of 1000 bytes lifts a last
    // progress of 900 to 1000, while a failure's empty body leaves 900. The fetch is gone on
    // return, so a callback must not touch it afterwards.
    static void finish(Transfer& t, std::string body, std::string failure) {
        if (t.done) return;
        t.received = std::max(t.received, body.size());
        t.body = std::move(body);
        t.failure = std::move(failure);
        t.done = true;
        close(t);
    }

    std::map<Id, std::unique_ptr<Transfer>> transfers_;
};

} // namespace

std::unique_ptr<PackageTransport> PackageTransport::create() { return std::make_unique<FetchPackageTransport>(); }

} // namespace orvo
