#include "platform/services/SharingKit.h"

#include "platform/foundation/Log.h"

namespace platform::services {

void SharingKit::flushOfflineQueue() { Log::debug("sharing kit: no shares queued offline"); }

}  // namespace platform::services
