// The system's light or dark setting read from the settings portal: a
// private bus (a dbus-daemon of the test's own, with nothing to activate)
// and a stub portal served from this process answer the reader in each of
// the forms portals use; no bus and a bus that never answers give nothing,
// quickly and silently.
#include "app/platform.hpp"
#include "core/app_start.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <gio/gio.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace color_scheme_test {
namespace {

// A deadline generous enough for a loaded machine: only the cases that must
// not be answered wait for it in full, and those use the program's own.
constexpr int answered_wait_ms = 20000;

// An environment variable set or removed for one scope, then put back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orbista-bus-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempDir() {
        if (!path_.empty()) std::filesystem::remove_all(path_);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A session bus of the test's own: no service can be activated on it, so
// only the stub below can answer as the portal.
class PrivateBus {
public:
    PrivateBus() {
        if (dir_.path().empty()) return;
        const std::string config = dir_.path() + "/bus.conf";
        std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                 " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                 "<busconfig><type>session</type><listen>unix:dir="
                              << dir_.path()
                              << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                                 "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                                 "<allow own=\"*\"/></policy></busconfig>\n";
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const std::string config_option = "--config-file=" + config;
        char* argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>(config_option.c_str()),
                        const_cast<char*>("--nofork"), const_cast<char*>("--print-address=1"), nullptr};
        if (posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        // The daemon writes its address once it listens; end of file when it
        // could not start.
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n') address_ += c;
        close(out[0]);
    }
    ~PrivateBus() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool up() const { return pid_ > 0 && !address_.empty(); }
    const std::string& address() const { return address_; }

private:
    TempDir dir_;
    pid_t pid_ = -1;
    std::string address_;
};

constexpr char portal_xml[] =
    "<node><interface name='org.freedesktop.portal.Settings'>"
    "<method name='Read'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='v' direction='out'/></method>"
    "<method name='ReadOne'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='v' direction='out'/></method>"
    "</interface></node>";

// How the stub portal answers.
struct Answering {
    bool knows_read_one = true;  // older portals have only "Read"
    const char* value = nullptr;  // GVariant text of the setting; none: "not found"
    bool silent = false;          // never answers
};

// The settings portal, served on its own thread from this process.
class StubPortal {
public:
    explicit StubPortal(const std::string& address) : address_(address) {
        std::promise<bool> ready;
        std::future<bool> started = ready.get_future();
        thread_ = std::thread([this, &ready] { serve(ready); });
        up_ = started.get();
    }
    ~StubPortal() {
        if (loop_ != nullptr) {
            GMainContext* context = g_main_loop_get_context(loop_);
            g_main_context_invoke(context, [](gpointer loop) -> gboolean {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            }, loop_);
        }
        if (thread_.joinable()) thread_.join();
    }
    StubPortal(const StubPortal&) = delete;
    StubPortal& operator=(const StubPortal&) = delete;

    bool up() const { return up_; }
    void answer(Answering answering) {
        const std::lock_guard<std::mutex> guard(lock_);
        answering_ = answering;
    }

private:
    static void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                        GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self_pointer) {
        auto* self = static_cast<StubPortal*>(self_pointer);
        Answering answering;
        {
            const std::lock_guard<std::mutex> guard(self->lock_);
            answering = self->answering_;
        }
        const gchar* space = nullptr;
        const gchar* key = nullptr;
        g_variant_get(parameters, "(&s&s)", &space, &key);
        if (answering.silent) {
            self->held_.push_back(invocation);  // answered when the stub stops
            return;
        }
        const bool read_one = std::strcmp(method, "ReadOne") == 0;
        if (read_one && !answering.knows_read_one) {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod",
                                                       "No such method");
            return;
        }
        if (answering.value == nullptr || std::strcmp(space, "org.freedesktop.appearance") != 0 ||
            std::strcmp(key, "color-scheme") != 0) {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.portal.Error.NotFound",
                                                       "Requested setting not found");
            return;
        }
        GVariant* value = g_variant_parse(nullptr, answering.value, nullptr, nullptr, nullptr);
        // "Read" wraps the value in one variant more than "ReadOne".
        GVariant* reply = g_variant_new("(v)", read_one ? value : g_variant_new_variant(value));
        g_variant_unref(value);
        g_dbus_method_invocation_return_value(invocation, reply);
    }

    void serve(std::promise<bool>& ready) {
        GMainContext* context = g_main_context_new();
        g_main_context_push_thread_default(context);
        GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
            address_.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(portal_xml, nullptr);
        bool registered = false;
        if (bus != nullptr && node != nullptr) {
            static const GDBusInterfaceVTable vtable = {&StubPortal::on_call, nullptr, nullptr, {}};
            registered = g_dbus_connection_register_object(bus, "/org/freedesktop/portal/desktop", node->interfaces[0],
                                                           &vtable, this, nullptr, nullptr) != 0;
            GVariant* owned = g_dbus_connection_call_sync(
                bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u), G_VARIANT_TYPE("(u)"),
                G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
            registered = registered && owned != nullptr;
            if (owned != nullptr) g_variant_unref(owned);
        }
        if (registered) loop_ = g_main_loop_new(context, FALSE);
        ready.set_value(registered);
        if (loop_ != nullptr) g_main_loop_run(loop_);
        for (GDBusMethodInvocation* invocation : held_)
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.Failed", "stopped");
        if (bus != nullptr) {
            g_dbus_connection_close_sync(bus, nullptr, nullptr);
            g_object_unref(bus);
        }
        if (node != nullptr) g_dbus_node_info_unref(node);
        if (loop_ != nullptr) g_main_loop_unref(loop_);
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    std::string address_;
    std::thread thread_;
    GMainLoop* loop_ = nullptr;
    bool up_ = false;
    std::mutex lock_;
    Answering answering_;
    std::vector<GDBusMethodInvocation*> held_;  // the stub's thread only
};

TEST(SystemColorScheme, ReadFromTheSettingsPortalInEveryForm) {
    PrivateBus bus;
    if (!bus.up()) GTEST_SKIP() << "no dbus-daemon to start a private session bus";
    const ScopedEnv session("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str());

    // A bus without a portal.
    EXPECT_EQ(desktop::read_system_color_scheme(answered_wait_ms), std::nullopt);

    StubPortal portal(bus.address());
    ASSERT_TRUE(portal.up());
    struct Case {
        Answering answering;
        std::optional<std::uint32_t> read;
        bool dark;  // the start theme without a valid option
    };
    const Case cases[] = {
        {{true, "uint32 1"}, 1u, true},
        {{true, "uint32 2"}, 2u, false},
        {{true, "uint32 0"}, 0u, true},
        // An older portal: "Read" only, the value wrapped twice.
        {{false, "uint32 2"}, 2u, false},
        {{false, "uint32 1"}, 1u, true},
        // Wrapped once more still reads.
        {{true, "<uint32 2>"}, 2u, false},
        // Not an unsigned number, or no such setting: no reading.
        {{true, "'prefer-light'"}, std::nullopt, true},
        {{true, "int32 2"}, std::nullopt, true},
        {{true, nullptr}, std::nullopt, true},
        {{false, nullptr}, std::nullopt, true},
    };
    for (const Case& c : cases) {
        portal.answer(c.answering);
        const char* shown = c.answering.value != nullptr ? c.answering.value : "(not found)";
        EXPECT_EQ(desktop::read_system_color_scheme(answered_wait_ms), c.read)
            << shown << (c.answering.knows_read_one ? " by ReadOne" : " by Read");
        EXPECT_EQ(desktop::start_theme(std::nullopt, [] { return desktop::read_system_color_scheme(answered_wait_ms); }),
                  c.dark)
            << shown;
    }
    // A portal that never answers: nothing, after the program's own wait.
    portal.answer({true, "uint32 2", true});
    EXPECT_EQ(desktop::read_system_color_scheme(), std::nullopt);
}

TEST(SystemColorScheme, NoBusOrAHungOneGivesNothingSilently) {
    const TempDir runtime;
    ASSERT_FALSE(runtime.path().empty());
    const ScopedEnv no_session("DBUS_SESSION_BUS_ADDRESS", nullptr);
    const ScopedEnv runtime_dir("XDG_RUNTIME_DIR", runtime.path().c_str());
    testing::internal::CaptureStderr();
    EXPECT_EQ(desktop::session_bus_address(), std::nullopt);
    EXPECT_EQ(desktop::read_system_color_scheme(), std::nullopt);
    {
        const ScopedEnv no_runtime("XDG_RUNTIME_DIR", nullptr);
        EXPECT_EQ(desktop::session_bus_address(), std::nullopt);
        EXPECT_EQ(desktop::read_system_color_scheme(), std::nullopt);
    }
    {
        // Not a bus at all.
        const ScopedEnv nonsense("DBUS_SESSION_BUS_ADDRESS", "nonsense:what=ever");
        EXPECT_EQ(desktop::read_system_color_scheme(), std::nullopt);
    }

    // A socket "bus" in the runtime directory that takes connections and
    // never says a word.
    const std::string path = runtime.path() + "/bus";
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    std::strncpy(where.sun_path, path.c_str(), sizeof where.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&where), sizeof where), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    EXPECT_EQ(desktop::session_bus_address(), "unix:path=" + path);
    EXPECT_EQ(desktop::read_system_color_scheme(), std::nullopt);
    EXPECT_TRUE(desktop::start_theme("", [] { return desktop::read_system_color_scheme(); }));
    // Closing the socket lets the abandoned reader end.
    close(listener);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace color_scheme_test
