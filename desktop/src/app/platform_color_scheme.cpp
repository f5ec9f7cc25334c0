#include "app/platform.hpp"

#include <gio/gio.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>

namespace desktop::platform_color_scheme {

constexpr char portal_name[] = "org.freedesktop.portal.Desktop";
constexpr char portal_path[] = "/org/freedesktop/portal/desktop";
constexpr char settings_interface[] = "org.freedesktop.portal.Settings";
constexpr char appearance[] = "org.freedesktop.appearance";
constexpr char color_scheme_key[] = "color-scheme";
// The reader's thread needs little: GIO does its input and output on a
// thread of its own.
constexpr std::size_t reader_stack_bytes = 1024 * 1024;

// One reading, handed from the reader's thread to the one waiting for it.
struct Answer {
    std::mutex lock;
    std::condition_variable ready;
    bool done = false;
    std::optional<std::uint32_t> value;
};

// The unsigned value inside any number of variant wrappers ("Read" wraps
// its value once more than "ReadOne").
std::optional<std::uint32_t> unwrapped_unsigned(GVariant* reply) {
    if (reply == nullptr || !g_variant_is_container(reply) || g_variant_n_children(reply) < 1) return std::nullopt;
    GVariant* value = g_variant_get_child_value(reply, 0);
    while (g_variant_is_of_type(value, G_VARIANT_TYPE_VARIANT)) {
        GVariant* inner = g_variant_get_variant(value);
        g_variant_unref(value);
        value = inner;
    }
    std::optional<std::uint32_t> result;
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32)) result = g_variant_get_uint32(value);
    g_variant_unref(value);
    return result;
}

struct Call {
    std::optional<std::uint32_t> value;
    bool timed_out = false;
};

Call read_setting(GDBusConnection* bus, const char* method, int wait_ms) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus, portal_name, portal_path, settings_interface, method,
                                                  g_variant_new("(ss)", appearance, color_scheme_key), nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, wait_ms, nullptr, &error);
    Call call;
    if (reply == nullptr) {
        call.timed_out = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT);
        g_clear_error(&error);
        return call;
    }
    call.value = unwrapped_unsigned(reply);
    g_variant_unref(reply);
    return call;
}

// Blocks as long as the bus makes it; run on a thread of its own.
std::optional<std::uint32_t> read_from_bus(const std::string& address, int wait_ms) {
    GError* error = nullptr;
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (bus == nullptr) {
        g_clear_error(&error);
        return std::nullopt;
    }
    // Newer portals answer "ReadOne"; older ones know only "Read".
    Call call = read_setting(bus, "ReadOne", wait_ms);
    if (!call.value && !call.timed_out) call = read_setting(bus, "Read", wait_ms);
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    return call.value;
}

}  // namespace desktop::platform_color_scheme

namespace desktop {

std::optional<std::string> session_bus_address() {
    if (const char* set = std::getenv("DBUS_SESSION_BUS_ADDRESS"); set != nullptr && *set != '\0')
        return std::string(set);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return std::nullopt;
    const std::string path = std::string(runtime) + "/bus";
    struct stat found {};
    if (stat(path.c_str(), &found) != 0 || !S_ISSOCK(found.st_mode)) return std::nullopt;
    gchar* escaped = g_dbus_address_escape_value(path.c_str());
    std::string address = std::string("unix:path=") + escaped;
    g_free(escaped);
    return address;
}

std::optional<std::uint32_t> read_system_color_scheme(int wait_ms) {
    using namespace platform_color_scheme;
    const std::optional<std::string> address = session_bus_address();
    if (!address) return std::nullopt;
    // The reading runs on its own thread so that the wait is bounded however
    // the bus behaves; a reader still blocked is left to end on its own.
    auto answer = std::make_shared<Answer>();
    const bool started = spawn_thread(reader_stack_bytes, [answer, address = *address, wait_ms] {
        const std::optional<std::uint32_t> value = read_from_bus(address, wait_ms);
        {
            const std::lock_guard<std::mutex> guard(answer->lock);
            answer->value = value;
            answer->done = true;
        }
        answer->ready.notify_all();
    });
    if (!started) return std::nullopt;
    std::unique_lock<std::mutex> guard(answer->lock);
    if (!answer->ready.wait_for(guard, std::chrono::milliseconds(wait_ms), [&] { return answer->done; }))
        return std::nullopt;
    return answer->value;
}

}  // namespace desktop
