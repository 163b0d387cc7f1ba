#pragma once
// The sharing kit: shares to mail and the social services. Until the sharers exist nothing is ever
// queued while offline, so flushing the offline queue only says so in the log.

namespace platform::services {

class SharingKit {
public:
    // Sends the shares that were queued while there was no connection.
    static void flushOfflineQueue();
};

}  // namespace platform::services
