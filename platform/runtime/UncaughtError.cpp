/*
 * Turns a captured exception into printable parts by rethrowing it and matching its type; a null
 * pointer leaves the parts at "none".
 */
#include "platform/runtime/UncaughtError.h"

#include <system_error>

namespace fw {

UncaughtError UncaughtError::from(std::exception_ptr error) {
    UncaughtError out;
    if (!error) {
        return out;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::system_error& e) {
        out.id = std::to_string(e.code().value());
        out.message = e.what();
    } catch (const std::exception& e) {
        out.message = e.what();
    } catch (const char* text) {
        out.message = text != nullptr ? text : "null";
    } catch (const std::string& text) {
        out.message = text;
    } catch (int value) {
        out.message = std::to_string(value);
    } catch (...) {
        out.message = "unknown thrown value";
    }
    return out;
}

}  // namespace fw
