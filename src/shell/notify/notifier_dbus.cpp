#include "shell/notify/system_notifier.h"

#include "shell/core/shown_toasts.h"
#include "shell/core/utf8_prefix.h"
#include "shell/glib/bus_name_watch.h"
#include "shell/glib/bus_signal_subscription.h"
#include "shell/glib/gobject_ptr.h"
#include "shell/glib/guarded.h"
#include "shell/glib/signal_handler.h"
#include "shell/notify/notification_text.h"

#include <gio/gio.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace shell {

namespace {

using glib::GObjectPtr;
using glib::guarded;

constexpr char kServerName[] = "org.freedesktop.Notifications";
constexpr char kServerPath[] = "/org/freedesktop/Notifications";
constexpr char kServerInterface[] = "org.freedesktop.Notifications";
constexpr char kDefaultAction[] = "default";

// A server that does not say what it can show within this time is treated as unable to show
// anything, so a hung daemon never holds a notification (or the program) hostage.
constexpr int kCallTimeoutMs = 5000;
// A daemon may be stalled and still put the notification on screen later; its answer is
// awaited as long as a notification may stay there, so that a click on it still counts.
constexpr int kShowAnswerTimeoutMs = 120'000;

// More than a notification bubble can show; the rest would only weigh on the bus, whose
// message limit ends the connection of whoever exceeds it.
constexpr std::size_t kTitleMaxBytes = 256;
constexpr std::size_t kBodyMaxBytes = 4096;

// Fit for the bus (notification_text.h), and no longer than a notification can show.
std::string bus_text(std::string const& text, std::size_t max_bytes)
{
    return std::string(utf8_prefix(bus_safe_text(text), max_bytes));
}

class DbusNotifier final : public Notifier, public std::enable_shared_from_this<DbusNotifier> {
public:
    explicit DbusNotifier(Application const& app)
        : m_app(app.state()), m_cancellable(g_cancellable_new())
    {
    }
    ~DbusNotifier() override;

    void show(Toast toast, ShownCallback shown) override;

private:
    struct Request {
        Toast toast;
        ShownCallback shown;
    };
    // Carried through GLib callbacks: the notifier may be gone when they run, or the
    // connection they were made on may have been replaced.
    struct CallContext {
        std::weak_ptr<DbusNotifier> owner;
        std::uint64_t connection;
        Request request;
    };

    static void on_connected(GObject*, GAsyncResult* result, gpointer data);
    static void on_closed(GDBusConnection*, gboolean, GError*, gpointer data);
    static void on_capabilities(GObject* source, GAsyncResult* result, gpointer data);
    static void on_notify_reply(GObject* source, GAsyncResult* result, gpointer data);
    static void on_signal(GDBusConnection*, char const* sender, char const*, char const*,
                          char const* signal, GVariant* parameters, gpointer data);
    static void on_name_appeared(GDBusConnection*, char const*, char const* owner, gpointer data);
    static void on_name_vanished(GDBusConnection*, char const*, gpointer data);

    void connect();
    void connected(GObjectPtr<GDBusConnection> bus);
    void connect_failed(std::string const& reason);
    void connection_lost();
    void query_capabilities(Request request);
    void capabilities_answered(Request request, GVariant* reply, GError* error);
    void send_notify(Request request);
    void notify_answered(Request& request, GDBusMessage* reply, GError* error);
    void signal_arrived(char const* sender, char const* signal, GVariant* parameters);
    void server_gone(std::string const& reason);

    // Every answer goes back through the application's one road to the main loop: later,
    // never inline (callers may still be on their way out of show()), and not at all once the
    // notifier has gone.
    void answer(ShownCallback shown, Result<std::shared_ptr<ToastHandle>> result);

    std::weak_ptr<ApplicationState> m_app;
    GObjectPtr<GCancellable> m_cancellable;

    // A connection of the notifier's own: the bus ends a connection that sends more than it
    // accepts, and a lost connection is replaced at the next notification. What refers to the
    // connection is declared after it, so that it goes first.
    GObjectPtr<GDBusConnection> m_bus;
    std::uint64_t m_connection = 0;  // counts connections, to tell a stale callback
    glib::SignalHandler m_closed;
    glib::BusSignalSubscription m_signals;
    glib::BusNameWatch m_name_watch;
    bool m_connecting = false;
    std::vector<Request> m_waiting_for_bus;

    std::string m_owner;
    std::optional<bool> m_body_markup;  // what the current server said, once asked
    ShownToasts m_toasts;
};

DbusNotifier::~DbusNotifier()
{
    g_cancellable_cancel(m_cancellable.get());
    m_toasts.all_gone("the notifier was shut down");
}

void DbusNotifier::show(Toast toast, ShownCallback shown)
{
    Request request{std::move(toast), std::move(shown)};
    if (m_bus) {
        query_capabilities(std::move(request));
        return;
    }
    m_waiting_for_bus.push_back(std::move(request));
    if (!m_connecting)
        connect();
}

void DbusNotifier::connect()
{
    m_connecting = true;
    g_autoptr(GError) error = nullptr;
    g_autofree char* address =
        g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, m_cancellable.get(), &error);
    if (!address) {
        connect_failed(error ? error->message : "no address");
        return;
    }
    auto flags = GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT
                                      | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    g_dbus_connection_new_for_address(address, flags, nullptr, m_cancellable.get(),
                                      &DbusNotifier::on_connected,
                                      new std::weak_ptr<DbusNotifier>(weak_from_this()));
}

void DbusNotifier::on_connected(GObject*, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<std::weak_ptr<DbusNotifier>> owner(static_cast<std::weak_ptr<DbusNotifier>*>(data));
    g_autoptr(GError) error = nullptr;
    GObjectPtr<GDBusConnection> bus(g_dbus_connection_new_for_address_finish(result, &error));
    guarded("the notifier's connection", [&] {
        auto self = owner->lock();
        if (!self)
            return;
        if (!bus)
            self->connect_failed(error ? error->message : "no session bus");
        else
            self->connected(std::move(bus));
    });
}

void DbusNotifier::connected(GObjectPtr<GDBusConnection> bus)
{
    m_connecting = false;
    m_bus = std::move(bus);
    ++m_connection;
    // The program goes on without notifications when the bus goes; it must not end with it.
    g_dbus_connection_set_exit_on_close(m_bus.get(), FALSE);
    m_closed = glib::connect_signal(m_bus.get(), "closed", G_CALLBACK(&DbusNotifier::on_closed),
                                    this);
    // Subscribed before the first Notify call, so an outcome that follows the call's reply
    // closely (or even overtakes it) is not lost. Signals are matched to the server that
    // answered the call, by its unique name.
    m_signals = glib::subscribe_bus_signal(m_bus.get(), kServerInterface, kServerPath,
                                           &DbusNotifier::on_signal, this);
    m_name_watch = glib::BusNameWatch(g_bus_watch_name_on_connection(
        m_bus.get(), kServerName, G_BUS_NAME_WATCHER_FLAGS_NONE, &DbusNotifier::on_name_appeared,
        &DbusNotifier::on_name_vanished, this, nullptr));
    auto waiting = std::exchange(m_waiting_for_bus, {});
    for (auto& request : waiting)
        query_capabilities(std::move(request));
}

void DbusNotifier::connect_failed(std::string const& reason)
{
    // The next notification tries again: a session bus may come later.
    m_connecting = false;
    auto waiting = std::exchange(m_waiting_for_bus, {});
    for (auto& request : waiting)
        answer(std::move(request.shown), Failure{"no session bus: " + reason});
}

void DbusNotifier::on_closed(GDBusConnection*, gboolean, GError*, gpointer data)
{
    guarded("the notifier's lost connection",
            [&] { static_cast<DbusNotifier*>(data)->connection_lost(); });
}

void DbusNotifier::connection_lost()
{
    // GDBus holds the connection while it reports the close, so it may be released here.
    m_name_watch.reset();
    m_signals.reset();
    m_closed.reset();
    m_bus.reset();
    ++m_connection;
    m_owner.clear();
    m_body_markup.reset();
    m_toasts.all_gone("the session bus connection was lost");
    m_toasts = ShownToasts();
}

void DbusNotifier::query_capabilities(Request request)
{
    if (m_body_markup) {
        send_notify(std::move(request));
        return;
    }
    auto* context = new CallContext{weak_from_this(), m_connection, std::move(request)};
    g_dbus_connection_call(m_bus.get(), kServerName, kServerPath, kServerInterface,
                           "GetCapabilities", nullptr, G_VARIANT_TYPE("(as)"),
                           G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, m_cancellable.get(),
                           &DbusNotifier::on_capabilities, context);
}

void DbusNotifier::on_capabilities(GObject* source, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<CallContext> context(static_cast<CallContext*>(data));
    g_autoptr(GError) error = nullptr;
    g_autoptr(GVariant) reply =
        g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    guarded("the notification server's capabilities", [&] {
        auto self = context->owner.lock();
        if (self)
            self->capabilities_answered(std::move(context->request), reply, error);
    });
}

void DbusNotifier::capabilities_answered(Request request, GVariant* reply, GError* error)
{
    if (!reply) {
        // No server, or one that does not answer: nothing can be shown.
        answer(std::move(request.shown),
               Failure{std::string("notification server: ") + (error ? error->message : "no answer")});
        return;
    }
    if (!m_bus) {
        answer(std::move(request.shown), Failure{"notification server: the bus connection was lost"});
        return;
    }
    bool markup = false;
    g_autoptr(GVariantIter) iter = nullptr;
    g_variant_get(reply, "(as)", &iter);
    char const* capability = nullptr;
    while (g_variant_iter_loop(iter, "&s", &capability))
        markup = markup || g_strcmp0(capability, "body-markup") == 0;
    m_body_markup = markup;
    send_notify(std::move(request));
}

void DbusNotifier::send_notify(Request request)
{
    Toast const& toast = request.toast;
    std::string body = bus_text(toast.body, kBodyMaxBytes);
    if (*m_body_markup)
        body = escaped_markup(body);

    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    // The default action is what a click on the notification itself reports; it shows no
    // button.
    g_variant_builder_add(&actions, "s", kDefaultAction);
    g_variant_builder_add(&actions, "s", "");

    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&hints, "{sv}", "suppress-sound", g_variant_new_boolean(TRUE));
    if (toast.app_id)
        g_variant_builder_add(&hints, "{sv}", "desktop-entry",
                              g_variant_new_string(bus_text(*toast.app_id, kTitleMaxBytes).c_str()));

    GVariant* parameters = g_variant_new(
        "(susssasa{sv}i)", bus_text(toast.app_name, kTitleMaxBytes).c_str(), guint32(0), "",
        bus_text(toast.title, kTitleMaxBytes).c_str(), body.c_str(), &actions, &hints,
        gint32(-1));

    g_autoptr(GDBusMessage) message =
        g_dbus_message_new_method_call(kServerName, kServerPath, kServerInterface, "Notify");
    g_dbus_message_set_body(message, parameters);

    m_toasts.call_sent();
    auto* context = new CallContext{weak_from_this(), m_connection, std::move(request)};
    // The reply message (not just its body) is needed: its sender is the server whose
    // signals belong to this notification.
    g_dbus_connection_send_message_with_reply(m_bus.get(), message, G_DBUS_SEND_MESSAGE_FLAGS_NONE,
                                              kShowAnswerTimeoutMs, nullptr, m_cancellable.get(),
                                              &DbusNotifier::on_notify_reply, context);
}

void DbusNotifier::on_notify_reply(GObject* source, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<CallContext> context(static_cast<CallContext*>(data));
    g_autoptr(GError) error = nullptr;
    g_autoptr(GDBusMessage) reply = g_dbus_connection_send_message_with_reply_finish(
        G_DBUS_CONNECTION(source), result, &error);
    guarded("the answer to a notification", [&] {
        auto self = context->owner.lock();
        if (!self)
            return;
        if (context->connection != self->m_connection) {
            // Sent on a connection that has been lost since: its notification is gone too.
            self->answer(std::move(context->request.shown),
                         Failure{"cannot show notification: the bus connection was lost"});
            return;
        }
        self->notify_answered(context->request, reply, error);
    });
}

void DbusNotifier::notify_answered(Request& request, GDBusMessage* reply, GError* error)
{
    g_autoptr(GError) reply_error = nullptr;
    if (reply && !g_dbus_message_to_gerror(reply, &reply_error)) {
        GVariant* body = g_dbus_message_get_body(reply);
        char const* sender = g_dbus_message_get_sender(reply);
        if (body && sender && g_variant_is_of_type(body, G_VARIANT_TYPE("(u)"))) {
            guint32 id = 0;
            g_variant_get(body, "(u)", &id);
            answer(std::move(request.shown), m_toasts.call_answered(sender, id));
            return;
        }
        reply_error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_INVALID_DATA,
                                          "unexpected answer to Notify");
    }
    m_toasts.call_failed();
    GError const* cause = error ? error : reply_error;
    answer(std::move(request.shown),
           Failure{std::string("cannot show notification: ")
                   + (cause ? cause->message : "no answer")});
}

void DbusNotifier::on_signal(GDBusConnection*, char const* sender, char const*, char const*,
                             char const* signal, GVariant* parameters, gpointer data)
{
    guarded("a notification signal", [&] {
        static_cast<DbusNotifier*>(data)->signal_arrived(sender, signal, parameters);
    });
}

void DbusNotifier::signal_arrived(char const* sender, char const* signal, GVariant* parameters)
{
    if (!sender)
        return;
    if (g_strcmp0(signal, "ActionInvoked") == 0
        && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
        guint32 id = 0;
        char const* action = nullptr;
        g_variant_get(parameters, "(u&s)", &id, &action);
        auto kind = g_strcmp0(action, kDefaultAction) == 0
                        ? ToastOutcome::Kind::Activated
                        : ToastOutcome::Kind::ActivatedWithArgument;
        m_toasts.outcome_arrived(sender, id, {kind, action, {}});
    } else if (g_strcmp0(signal, "ActivationToken") == 0
               && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
        guint32 id = 0;
        char const* token = nullptr;
        g_variant_get(parameters, "(u&s)", &id, &token);
        m_toasts.token_arrived(sender, id, token);
    } else if (g_strcmp0(signal, "NotificationClosed") == 0
               && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) {
        guint32 id = 0;
        guint32 reason = 0;
        g_variant_get(parameters, "(uu)", &id, &reason);
        m_toasts.outcome_arrived(sender, id,
                                 {ToastOutcome::Kind::Dismissed, std::to_string(reason), {}});
    }
}

void DbusNotifier::on_name_appeared(GDBusConnection*, char const*, char const* owner,
                                    gpointer data)
{
    guarded("the notification server's arrival", [&] {
        auto* self = static_cast<DbusNotifier*>(data);
        if (self->m_owner != owner) {
            self->server_gone("the notification server was replaced");
            self->m_owner = owner;
        }
    });
}

void DbusNotifier::on_name_vanished(GDBusConnection*, char const*, gpointer data)
{
    guarded("the notification server's departure", [&] {
        auto* self = static_cast<DbusNotifier*>(data);
        self->server_gone("the notification server went away");
        self->m_owner.clear();
    });
}

void DbusNotifier::server_gone(std::string const& reason)
{
    // A new server knows nothing of the old one's notifications and may differ in what it
    // can show.
    m_body_markup.reset();
    if (!m_owner.empty())
        m_toasts.server_gone(m_owner, reason);
}

void DbusNotifier::answer(ShownCallback shown, Result<std::shared_ptr<ToastHandle>> result)
{
    auto state = m_app.lock();
    if (!state || !shown)
        return;
    Application(std::move(state))
        .post_to_main(weak_from_this(),
                      [shown = std::move(shown), result = std::move(result)]() mutable {
                          shown(std::move(result));
                      });
}

} // namespace

std::shared_ptr<Notifier> make_system_notifier(Application const& app)
{
    return std::make_shared<DbusNotifier>(app);
}

} // namespace shell
