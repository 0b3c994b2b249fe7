// Package transfers over libcurl's multi interface, http and https, a poll per frame; file://
// packages are read in place, so a game that only reads its own packages never starts libcurl.
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/net/FileUrl.h"
#include "engine/net/PackageTransport.h"
#include "engine/net/ScenePackage.h"
#include "engine/resources/FileBytes.h"

namespace orvo {
namespace {

// Guarded so that libcurl's global setup runs once, however many transports are created.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl holds this object's address for its callbacks, error buffer and private pointer, so it
// must neither move nor die before its easy handle; unique_ptr keeps it in place as the list
// grows. It does not free `easy` itself: remove and the failure paths of start do.
struct Transfer {
    PackageTransport::Id id = 0;
    CURL* easy = nullptr;
    std::string body;
    bool tooLarge = false;
    std::size_t total = 0;
    char curlError[CURL_ERROR_SIZE] = {};

    static std::size_t onData(char* data, std::size_t size, std::size_t count, void* self) {
        auto& t = *static_cast<Transfer*>(self);
        const std::size_t n = size * count;
        // Tested before appending, so the body never passes the limit; exactly 16777216 bytes are
        // still accepted.
        if (t.body.size() + n > ScenePackage::kMaxPackageBytes) {
            t.tooLarge = true;
            return 0;  // ends the transfer with a write error
        }
        t.body.append(data, n);
        return n;
    }

    static int onProgress(void* self, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
        // libcurl passes 0 while the size is unknown; `total` then keeps its last value.
        if (total > 0) static_cast<Transfer*>(self)->total = static_cast<std::size_t>(total);
        return 0;
    }

    std::string failure(CURLcode result) const {
        // Comes first because stopping in onData makes `result` a plain write error, which would
        // hide the real reason.
        if (tooLarge) return tooLargeReason(ScenePackage::kMaxPackageBytes);
        if (result != CURLE_OK)
            return std::string(curl_easy_strerror(result)) + (curlError[0] ? std::string(" (") + curlError + ")" : "");
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        // An exchange that ends with a 404 is still CURLE_OK, so the status decides; 204 or 206
        // fails too.
        if (status != 200) return httpStatusReason(status);
        return {};
    }
};

class CurlPackageTransport : public PackageTransport {
public:
    ~CurlPackageTransport() override {
        while (!running_.empty()) remove(running_.back().get());
        if (multi_) curl_multi_cleanup(multi_);
    }

    // For a file, true only means the result is queued: a read error arrives through the next
    // poll. For http, no bytes move until poll drives the multi handle.
    bool start(Id id, const std::string& url, std::chrono::milliseconds connectTimeout, std::string& failure) override {
        if (isFileUrl(url)) {
            readInPlace(id, url);
            return true;
        }
        if (!multi_) {
            initCurlOnce();
            multi_ = curl_multi_init();
        }
        auto t = std::make_unique<Transfer>();
        t->id = id;
        t->easy = curl_easy_init();
        if (!t->easy || !multi_) {
            if (t->easy) curl_easy_cleanup(t->easy);
            failure = "the network library could not start a transfer";
            return false;
        }
        CURL* e = t->easy;
        // Without its limits a transfer does not start at all.
        if (curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file") != CURLE_OK ||
            curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, redirectSchemesFor(url).c_str()) != CURLE_OK) {
            curl_easy_cleanup(e);
            failure = "the network library cannot limit where the transfer may go";
            return false;
        }
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout.count()));
        // Helps only when the size is known in advance; onData catches the rest.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(ScenePackage::kMaxPackageBytes));
        curl_easy_setopt(e, CURLOPT_USERAGENT, "orvo");
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->curlError);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
        // Lets poll get from a finished easy handle back to its Transfer.
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
            curl_easy_cleanup(e);
            failure = "the network library refused the transfer";
            return false;
        }
        running_.push_back(std::move(t));
        return true;
    }

    // Swapping the list of file reads for an empty one first lets the listener start or cancel
    // requests without touching the entries being walked.
    void poll(Listener& listener) override {
        // Read at their start, they are handed on at the next poll as a transfer would be.
        for (FileRead& f : std::exchange(fileReads_, {})) {
            listener.onReceived(f.id, f.body.size(), f.body.size());
            listener.onFinished(f.id, std::move(f.body), std::move(f.failure));
        }
        // Transfers are listed only after multi_ took them, so past this line it is not null.
        if (running_.empty()) return;
        int stillRunning = 0;
        if (const CURLMcode rc = curl_multi_perform(multi_, &stillRunning); rc != CURLM_OK)
            Debug::logError(std::string("package downloads: ") + curl_multi_strerror(rc));
        // Sizes are reported before finished transfers are taken out, so one that ends in this
        // poll still reports its last count first.
        for (auto& t : running_) listener.onReceived(t->id, t->body.size(), t->total);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            if (!t) continue;
            // Everything needed is taken out before remove, which frees the Transfer and makes
            // `msg` invalid. When the listener hears of the end, the transfer has already left the
            // list.
            const Id id = t->id;
            std::string failure = t->failure(msg->data.result);
            std::string body = std::move(t->body);
            remove(t);
            // The body of a failed transfer, such as a 404 page, is dropped.
            listener.onFinished(id, failure.empty() ? std::move(body) : std::string(), std::move(failure));
        }
    }

    void cancel(Id id) override {
        std::erase_if(fileReads_, [id](const FileRead& f) { return f.id == id; });
        // Has to return at once, because remove erases from the list being walked. An unknown id
        // does nothing.
        for (auto& t : running_)
            if (t->id == id) return remove(t.get());
    }

private:
    struct FileRead {
        Id id = 0;
        std::string body;
        std::string failure;
    };

    void readInPlace(Id id, const std::string& url) {
        FileRead f;
        f.id = id;
        const std::string path = pathOfFileUrl(url);
        if (path.empty()) f.failure = "'" + url + "' names no file";
        else if (!readFileBytes(path, ScenePackage::kMaxPackageBytes, f.body, f.failure)) f.body.clear();
        fileReads_.push_back(std::move(f));
    }

    // The easy handle leaves the multi handle before it is cleaned up. The erase destroys the
    // Transfer, so `t` must not be used afterwards.
    void remove(Transfer* t) {
        curl_multi_remove_handle(multi_, t->easy);
        curl_easy_cleanup(t->easy);
        std::erase_if(running_, [t](const std::unique_ptr<Transfer>& p) { return p.get() == t; });
    }

    CURLM* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> running_;
    std::vector<FileRead> fileReads_;
};

} // namespace

std::unique_ptr<PackageTransport> PackageTransport::create() { return std::make_unique<CurlPackageTransport>(); }

} // namespace orvo
