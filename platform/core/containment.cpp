/*
 * Sorts a caught exception by rethrowing it, then logs one line for its type. `e` must not be
 * null.
 */
#include "platform/core/containment.hpp"

#include "platform/core/log.hpp"
#include "platform/core/ref.hpp"

namespace engine {

void Containment::Report(std::string_view where, std::exception_ptr e) noexcept {
    try {
        std::rethrow_exception(e);
    } catch (const MissingReference& m) {
        // The function is noexcept, so an exception escaping from the logging would end the
        // program; the message is dropped instead.
        try {
            log_.Error("MissingReference in {}: {}", where, m.what());
        } catch (...) {
        }
    } catch (const std::exception& x) {
        try {
            log_.Error("exception in {}: {}", where, x.what());
        } catch (...) {
        }
    } catch (...) {
        try {
            log_.Error("unknown exception in {}", where);
        } catch (...) {
        }
    }
}

}  // namespace engine
