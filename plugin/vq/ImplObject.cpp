/*
 * SetLog creates the object's named logger and the destructor drops it, so the borrowed log must
 * outlive the object.
 */
#include "plugin/vq/ImplObject.h"

#include "plugin/vq/Log.h"

namespace vq::core {

template <class LogT>
ImplObject<LogT>::~ImplObject() {
    if (log) log->Drop(name);
}

template <class LogT>
int ImplObject<LogT>::SetLog(LogT** slot) {
    log = *slot;
    if (!log) return -1;
    log->Create(name);
    return 0;
}

template class ImplObject<vq::log::Log>;

}  // namespace vq::core
