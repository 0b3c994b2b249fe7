/*
 * Fetches resource files that are missing on disk but named in a list under the resource root, and
 * stores them where they were expected. A request joins or creates one entry per file, a
 * frame-loop system polls the transport while entries remain, and a finished body is written to
 * disk before the entry counts as ended. Requesters are told only from poll, after their entry has
 * left the map. A single Fetcher holds the transport, the list and the entries behind the free
 * functions.
 */
#include "engine/resources/RemoteResources.h"

#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/net/PackageTransport.h"
#include "engine/resources/Resources.h"

namespace orvo::RemoteResources {
namespace {

constexpr const char* kListName = "beside-page.txt";
constexpr std::size_t kMostNames = 4096;
constexpr const char* kSystemName = "remote resources";
constexpr std::chrono::seconds kConnectTimeout{20};

// The list of one root, read once. Lines are file names relative to the root.
struct List {
    std::filesystem::path root;
    bool read = false;
    std::set<std::string> names;
};

// A missing list file leaves the names empty, so nothing is listed. A refused line ends the
// reading, but the names before it stay.
void readList(List& list) {
    const std::filesystem::path file = list.root / kListName;
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty()) continue;
        // Any ".." is refused, even inside a name such as a..b.png, so no entry can climb out of
        // the root.
        if (list.names.size() >= kMostNames || line.find("..") != std::string::npos || line.front() == '/') {
            Debug::logError(file.string() + ":" + std::to_string(number) + ": '" + line +
                            "' is not a file name under the resource folder; the list stops here");
            break;
        }
        list.names.insert(line);
    }
}

// Works on the path text alone: with root res, res/ui/a.png gives ui/a.png. A file outside the
// root gives a name starting with ".." or an empty one, and readList stores neither.
std::string relativeName(const std::filesystem::path& file) {
    return file.lexically_relative(Resources::root()).generic_string();
}

bool isFile(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

// Writes the body beside the file and renames it into place, so a file that is there is whole.
std::string store(const std::filesystem::path& file, const std::string& body) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(body.data(), static_cast<std::streamsize>(body.size()));
        // Flushed before the check, since write may only have filled the stream's buffer.
        if (!out.flush()) return "it could not be written to " + part.string();
    }
    std::filesystem::rename(part, file, ec);
    if (ec) return "it could not be moved to " + file.string() + " (" + ec.message() + ")";
    return {};
}

// One per file, shared by everyone who asked for it; it goes from waiting to started to ended, and
// poll then removes it.
struct Fetch {
    std::filesystem::path file;
    std::string url;
    Urgency urgency = Urgency::Now;
    std::vector<Arrival> arrivals;
    PackageTransport::Id id = 0;  // 0 while it waits its turn
    std::optional<std::string> failure;  // set once it has ended: empty when the file is here
};

class Fetcher : public PackageTransport::Listener {
public:
    // The platform is asked once. Its answer may be null, and chosen_ keeps it from being asked
    // again.
    PackageTransport* transport() {
        if (!chosen_) use(platformTransport());
        return transport_.get();
    }

    // Running fetches are cancelled on the old transport, which knows their ids, before it is
    // replaced. Their arrivals are dropped without being called.
    void use(std::unique_ptr<PackageTransport> transport) {
        for (auto& [key, f] : fetches_)
            if (f.id != 0 && transport_) transport_->cancel(f.id);
        fetches_.clear();
        FrameLoop::removeSystem(kSystemName);
        transport_ = std::move(transport);
        chosen_ = true;
    }

    bool listed(const std::filesystem::path& file) {
        if (!transport()) return false;
        // A changed resource root makes the list be read afresh.
        if (!list_.read || list_.root != Resources::root()) {
            list_ = List{Resources::root(), true, {}};
            readList(list_);
        }
        return list_.names.count(relativeName(file)) > 0;
    }

    // False means nothing was queued and the arrival will not be called: the file is already here,
    // is not listed, or there is no transport.
    bool fetch(const std::filesystem::path& file, Urgency urgency, Arrival arrival) {
        if (isFile(file) || !listed(file)) return false;
        Fetch& f = fetches_[file.generic_string()];
        // An empty url marks an entry the map has just created. Later requests for the same file
        // join it and can only raise its urgency.
        if (f.url.empty()) {
            f.file = file;
            f.url = "resources/" + relativeName(file);
            f.urgency = urgency;
        } else if (urgency == Urgency::Now) {
            f.urgency = Urgency::Now;
        }
        if (arrival) f.arrivals.push_back(std::move(arrival));
        startWaiting();
        // Asked for on each fetch, because poll removes the system once no entries are left.
        FrameLoop::addSystemBeforeScene(kSystemName, [this] { poll(); });
        return true;
    }

    std::size_t inFlight() const { return fetches_.size(); }

    void onReceived(PackageTransport::Id, std::size_t, std::size_t) override {}

    // Only records the outcome, leaving removal and arrivals to poll. An id that matches no entry
    // is ignored, and an entry that has already ended is not changed.
    void onFinished(PackageTransport::Id id, std::string body, std::string failure) override {
        for (auto& [key, f] : fetches_) {
            if (f.id != id || f.failure) continue;
            if (failure.empty()) failure = store(f.file, body);
            f.failure = failure.empty() ? std::string() : f.file.string() + ": fetching " + f.url +
                                                              " beside the page failed (" + failure + ")";
            return;
        }
    }

private:
    // Every wanted fetch starts at once; one fetch ahead of need runs when nothing else does.
    void startWaiting() {
        // With A wanted now and B and C ahead of need, A starts alone; B starts once A has ended,
        // and C after B.
        bool busy = false;
        for (auto& [key, f] : fetches_) {
            if (f.id == 0 && f.urgency == Urgency::Now) start(f);
            busy |= f.id != 0 && !f.failure;
        }
        if (busy) return;
        for (auto& [key, f] : fetches_)
            if (f.id == 0) return start(f);
    }

    void start(Fetch& f) {
        // Incremented first, so ids begin at 1 and 0 keeps meaning "waiting". use() does not reset
        // the counter, so a new transport gets fresh ids.
        f.id = ++lastId_;
        std::string failure;
        // A failed start keeps its id, so it is not tried again; the next poll reports it like any
        // other ending.
        if (!transport_->start(f.id, f.url, kConnectTimeout, failure))
            f.failure = f.file.string() + ": fetching " + f.url + " beside the page could not start (" + failure + ")";
    }

    void poll() {
        if (transport_) transport_->poll(*this);
        // Taken out before anyone is told: an arrival may ask for the same file again.
        std::vector<Fetch> ended;
        for (auto it = fetches_.begin(); it != fetches_.end();) {
            if (it->second.failure) {
                ended.push_back(std::move(it->second));
                it = fetches_.erase(it);
            } else {
                ++it;
            }
        }
        startWaiting();
        // The ended fetches are held locally, so an arrival that calls fetch or useTransport can
        // change the map without disturbing this loop.
        for (Fetch& f : ended)
            for (Arrival& arrival : f.arrivals) arrival(*f.failure);
        // Checked after the arrivals, since one of them may have queued a new fetch that still
        // needs polling.
        if (fetches_.empty()) FrameLoop::removeSystem(kSystemName);
    }

    std::unique_ptr<PackageTransport> transport_;
    bool chosen_ = false;
    List list_;
    std::map<std::string, Fetch> fetches_;
    PackageTransport::Id lastId_ = 0;
};

Fetcher& fetcher() {
    static Fetcher f;
    return f;
}

} // namespace

bool listed(const std::filesystem::path& file) { return fetcher().listed(file); }

// The disk is checked first, so a file already here does not cause the list to be read.
bool needsFetch(const std::filesystem::path& file) { return !isFile(file) && fetcher().listed(file); }

bool fetch(const std::filesystem::path& file, Urgency urgency, Arrival arrival) {
    return fetcher().fetch(file, urgency, std::move(arrival));
}

std::size_t inFlight() { return fetcher().inFlight(); }

// Passing null turns fetching off: nothing counts as listed from then on.
void useTransport(std::unique_ptr<PackageTransport> transport) { fetcher().use(std::move(transport)); }

} // namespace orvo::RemoteResources
