#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class WebRequest;

/// Runs every web request on one libcurl multi handle; the frame loop calls Poll once per frame.
class WebRequestManager {
public:
    /// Receives the method and URL of every request sent (including those refused while offline).
    using RequestObserver = std::function<void(const std::string& method, const std::string& url)>;

    /// Advances all transfers without waiting, then finishes the completed ones and runs their callbacks.
    static void Poll();
    /// Switches the network on or off; while off, every request that needs the network fails at once
    /// as ConnectionError, and switching off aborts the running ones. Only the package (the
    /// "jar:file://" form) and file:// addresses outside the remote folders do without the network.
    static void SetNetworkEnabled(bool enabled);
    /// Sets the folders that stand for remote machines although they are reached through file:// (the
    /// desktop's content server and probe folders): requests into them need the network like http and
    /// https do. Replaces the earlier list; an empty list leaves every file:// address local. A folder
    /// is compared whole, segment by segment, after "." and ".." are resolved.
    static void SetRemoteFolders(const std::vector<std::string>& folders);
    /// The remote folders in use, normalised.
    static std::vector<std::string> RemoteFolders();
    /// True when a request for `url` needs the network (http, https, or a file:// address inside a
    /// remote folder).
    static bool NeedsNetwork(const std::string& url);
    /// Whether the network is switched on (the default).
    static bool IsNetworkEnabled();
    /// Sets (or clears, with an empty function) the observer of sent requests.
    static void SetRequestObserver(RequestObserver observer);
    /// Number of transfers running.
    static std::size_t ActiveCount();
    /// Aborts every running transfer (each ends as a ConnectionError).
    static void AbortAll();
    /// AbortAll, then the switch on, no remote folders, no observer and no failure remembered (the
    /// engine's reset).
    static void Reset();
    /// True while a network transfer runs, and for a second after a network download failed (a retry
    /// is usually due): a simulated clock should keep to real time then, so that it neither gives up
    /// on a server nor presses it faster than a player's device would.
    static bool NetworkBusy();
    /// Waits up to `seconds` of real time for activity on the running transfers (sleeps when none runs).
    static void WaitForActivity(double seconds);

private:
    friend class WebRequest;
    // Checks a request that was just sent and begins its transfer; false if it ended at once.
    static bool Start(const std::shared_ptr<WebRequest>& request);
    // Begins fetching `address` (the request's own or a redirect target, already checked); false if it
    // ended at once (its callback has run).
    static bool BeginTransfer(const std::shared_ptr<WebRequest>& request, const std::string& address);
    // Removes a running request's transfer; true if it was running.
    static bool Cancel(WebRequest& request);
    // libcurl's body callback; request is the WebRequest receiving the bytes.
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* request);
    // libcurl's header callback: notes that the peer is alive and, at the end of the headers, whether
    // the response is a redirect and whether its announced length is over the limit.
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* request);
};

}  // namespace engine
