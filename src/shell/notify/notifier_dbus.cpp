#include "shell/notify/system_notifier.h"

#include "shell/notify/notification_text.h"

#include <gio/gio.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <utility>
#include <vector>

namespace shell {

namespace {

constexpr char kServerName[] = "org.freedesktop.Notifications";
constexpr char kServerPath[] = "/org/freedesktop/Notifications";
constexpr char kServerInterface[] = "org.freedesktop.Notifications";
constexpr char kDefaultAction[] = "default";

// A server that does not answer within this time is treated as unable to show anything, so
// a hung daemon never holds a notification (or the program) hostage.
constexpr int kCallTimeoutMs = 5000;

class DbusNotifier final : public Notifier, public std::enable_shared_from_this<DbusNotifier> {
public:
    DbusNotifier() : m_cancellable(g_cancellable_new()) {}
    ~DbusNotifier() override;

    void start();
    void show(Toast toast, ShownCallback shown) override;

private:
    struct Request {
        Toast toast;
        ShownCallback shown;
    };
    // A signal that named a notification whose Notify reply had not been seen yet.
    struct EarlyOutcome {
        std::string sender;
        guint32 id;
        ToastOutcome outcome;
    };
    using Key = std::pair<std::string, guint32>;  // server's unique name, notification id

    // Carried through GLib callbacks: the notifier may be gone when they run.
    struct CallContext {
        std::weak_ptr<DbusNotifier> owner;
        Request request;
    };

    static void on_bus(GObject*, GAsyncResult* result, gpointer data);
    static void on_capabilities(GObject* source, GAsyncResult* result, gpointer data);
    static void on_notify_reply(GObject* source, GAsyncResult* result, gpointer data);
    static void on_signal(GDBusConnection*, char const* sender, char const*, char const*,
                          char const* signal, GVariant* parameters, gpointer data);
    static void on_name_appeared(GDBusConnection*, char const*, char const* owner, gpointer data);
    static void on_name_vanished(GDBusConnection*, char const*, gpointer data);

    void bus_ready(GDBusConnection* bus);
    void bus_failed(std::string const& reason);
    void query_capabilities(Request request);
    void send_notify(Request request);
    void notify_answered(Request& request, GDBusMessage* reply, GError* error);
    void outcome_arrived(std::string const& sender, guint32 id, ToastOutcome outcome);
    void server_gone(std::string const& reason);

    // Answers later, never inline: callers may still be on their way out of show().
    static void answer_later(ShownCallback shown, Result<std::shared_ptr<ToastHandle>> result);

    GCancellable* m_cancellable;
    GDBusConnection* m_bus = nullptr;
    std::optional<std::string> m_bus_error;
    std::vector<Request> m_waiting_for_bus;
    guint m_signal_subscription = 0;
    guint m_name_watch = 0;
    std::string m_owner;
    std::optional<bool> m_body_markup;  // what the current server said, once asked
    std::map<Key, std::shared_ptr<ToastHandle>> m_shown;
    int m_notify_in_flight = 0;
    std::vector<EarlyOutcome> m_early;
};

DbusNotifier::~DbusNotifier()
{
    g_cancellable_cancel(m_cancellable);
    if (m_bus) {
        if (m_signal_subscription)
            g_dbus_connection_signal_unsubscribe(m_bus, m_signal_subscription);
        g_object_unref(m_bus);
    }
    if (m_name_watch)
        g_bus_unwatch_name(m_name_watch);
    for (auto& [key, handle] : m_shown)
        handle->fail("the notifier was shut down");
    g_object_unref(m_cancellable);
}

void DbusNotifier::start()
{
    auto* context = new CallContext{weak_from_this(), {}};
    g_bus_get(G_BUS_TYPE_SESSION, m_cancellable, &DbusNotifier::on_bus, context);
}

void DbusNotifier::on_bus(GObject*, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<CallContext> context(static_cast<CallContext*>(data));
    g_autoptr(GError) error = nullptr;
    GDBusConnection* bus = g_bus_get_finish(result, &error);
    auto self = context->owner.lock();
    if (!self) {
        if (bus)
            g_object_unref(bus);
        return;
    }
    if (!bus)
        self->bus_failed(error ? error->message : "no session bus");
    else
        self->bus_ready(bus);
}

void DbusNotifier::bus_ready(GDBusConnection* bus)
{
    m_bus = bus;
    // Subscribed before the first Notify call, so an outcome that follows the call's reply
    // closely (or even overtakes it) is not lost. Signals are matched to the server that
    // answered the call, by its unique name.
    m_signal_subscription = g_dbus_connection_signal_subscribe(
        m_bus, nullptr, kServerInterface, nullptr, kServerPath, nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, &DbusNotifier::on_signal, this, nullptr);
    m_name_watch = g_bus_watch_name_on_connection(m_bus, kServerName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                                  &DbusNotifier::on_name_appeared,
                                                  &DbusNotifier::on_name_vanished, this, nullptr);
    auto waiting = std::exchange(m_waiting_for_bus, {});
    for (auto& request : waiting)
        query_capabilities(std::move(request));
}

void DbusNotifier::bus_failed(std::string const& reason)
{
    m_bus_error = reason;
    auto waiting = std::exchange(m_waiting_for_bus, {});
    for (auto& request : waiting)
        answer_later(std::move(request.shown), Failure{"no session bus: " + reason});
}

void DbusNotifier::show(Toast toast, ShownCallback shown)
{
    Request request{std::move(toast), std::move(shown)};
    if (m_bus_error) {
        answer_later(std::move(request.shown), Failure{"no session bus: " + *m_bus_error});
        return;
    }
    if (!m_bus) {
        m_waiting_for_bus.push_back(std::move(request));
        return;
    }
    query_capabilities(std::move(request));
}

void DbusNotifier::query_capabilities(Request request)
{
    if (m_body_markup) {
        send_notify(std::move(request));
        return;
    }
    auto* context = new CallContext{weak_from_this(), std::move(request)};
    g_dbus_connection_call(m_bus, kServerName, kServerPath, kServerInterface, "GetCapabilities",
                           nullptr, G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE,
                           kCallTimeoutMs, m_cancellable, &DbusNotifier::on_capabilities,
                           context);
}

void DbusNotifier::on_capabilities(GObject* source, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<CallContext> context(static_cast<CallContext*>(data));
    g_autoptr(GError) error = nullptr;
    g_autoptr(GVariant) reply =
        g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    auto self = context->owner.lock();
    if (!self)
        return;
    if (!reply) {
        // No server, or one that does not answer: nothing can be shown.
        answer_later(std::move(context->request.shown),
                     Failure{std::string("notification server: ") + error->message});
        return;
    }
    bool markup = false;
    g_autoptr(GVariantIter) iter = nullptr;
    g_variant_get(reply, "(as)", &iter);
    char const* capability = nullptr;
    while (g_variant_iter_loop(iter, "&s", &capability))
        markup = markup || g_strcmp0(capability, "body-markup") == 0;
    self->m_body_markup = markup;
    self->send_notify(std::move(context->request));
}

void DbusNotifier::send_notify(Request request)
{
    Toast const& toast = request.toast;
    std::string body = bus_safe_text(toast.body);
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
                              g_variant_new_string(bus_safe_text(*toast.app_id).c_str()));

    GVariant* parameters = g_variant_new(
        "(susssasa{sv}i)", bus_safe_text(toast.app_name).c_str(), guint32(0), "",
        bus_safe_text(toast.title).c_str(), body.c_str(), &actions, &hints, gint32(-1));

    g_autoptr(GDBusMessage) message =
        g_dbus_message_new_method_call(kServerName, kServerPath, kServerInterface, "Notify");
    g_dbus_message_set_body(message, parameters);

    ++m_notify_in_flight;
    auto* context = new CallContext{weak_from_this(), std::move(request)};
    // The reply message (not just its body) is needed: its sender is the server whose
    // signals belong to this notification.
    g_dbus_connection_send_message_with_reply(m_bus, message, G_DBUS_SEND_MESSAGE_FLAGS_NONE,
                                              kCallTimeoutMs, nullptr, m_cancellable,
                                              &DbusNotifier::on_notify_reply, context);
}

void DbusNotifier::on_notify_reply(GObject* source, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<CallContext> context(static_cast<CallContext*>(data));
    g_autoptr(GError) error = nullptr;
    g_autoptr(GDBusMessage) reply = g_dbus_connection_send_message_with_reply_finish(
        G_DBUS_CONNECTION(source), result, &error);
    auto self = context->owner.lock();
    if (!self)
        return;
    self->notify_answered(context->request, reply, error);
}

void DbusNotifier::notify_answered(Request& request, GDBusMessage* reply, GError* error)
{
    --m_notify_in_flight;
    g_autoptr(GError) reply_error = nullptr;
    if (reply && !g_dbus_message_to_gerror(reply, &reply_error)) {
        GVariant* body = g_dbus_message_get_body(reply);
        char const* sender = g_dbus_message_get_sender(reply);
        if (body && sender && g_variant_is_of_type(body, G_VARIANT_TYPE("(u)"))) {
            guint32 id = 0;
            g_variant_get(body, "(u)", &id);
            auto handle = std::make_shared<ToastHandle>();
            auto early = std::find_if(m_early.begin(), m_early.end(), [&](auto const& e) {
                return e.id == id && e.sender == sender;
            });
            if (early != m_early.end())
                handle->report(early->outcome);
            else
                m_shown.emplace(Key{sender, id}, handle);
            if (m_notify_in_flight == 0)
                m_early.clear();
            answer_later(std::move(request.shown), handle);
            return;
        }
        reply_error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_INVALID_DATA,
                                          "unexpected answer to Notify");
    }
    if (m_notify_in_flight == 0)
        m_early.clear();
    GError const* cause = error ? error : reply_error;
    answer_later(std::move(request.shown),
                 Failure{std::string("cannot show notification: ")
                         + (cause ? cause->message : "no answer")});
}

void DbusNotifier::on_signal(GDBusConnection*, char const* sender, char const*, char const*,
                             char const* signal, GVariant* parameters, gpointer data)
{
    auto* self = static_cast<DbusNotifier*>(data);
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
        self->outcome_arrived(sender, id, {kind, action});
    } else if (g_strcmp0(signal, "NotificationClosed") == 0
               && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) {
        guint32 id = 0;
        guint32 reason = 0;
        g_variant_get(parameters, "(uu)", &id, &reason);
        self->outcome_arrived(sender, id, {ToastOutcome::Kind::Dismissed, std::to_string(reason)});
    }
}

void DbusNotifier::outcome_arrived(std::string const& sender, guint32 id, ToastOutcome outcome)
{
    auto found = m_shown.find(Key{sender, id});
    if (found != m_shown.end()) {
        // One outcome per notification: whatever the server says afterwards is not ours.
        auto handle = std::move(found->second);
        m_shown.erase(found);
        handle->report(std::move(outcome));
        return;
    }
    if (m_notify_in_flight > 0)
        m_early.push_back({sender, id, std::move(outcome)});
}

void DbusNotifier::on_name_appeared(GDBusConnection*, char const*, char const* owner,
                                    gpointer data)
{
    auto* self = static_cast<DbusNotifier*>(data);
    if (self->m_owner != owner) {
        self->server_gone("the notification server was replaced");
        self->m_owner = owner;
    }
}

void DbusNotifier::on_name_vanished(GDBusConnection*, char const*, gpointer data)
{
    auto* self = static_cast<DbusNotifier*>(data);
    self->server_gone("the notification server went away");
    self->m_owner.clear();
}

void DbusNotifier::server_gone(std::string const& reason)
{
    // A new server knows nothing of the old one's notifications and may differ in what it
    // can show.
    m_body_markup.reset();
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (it->first.first == m_owner) {
            it->second->fail(reason);
            it = m_shown.erase(it);
        } else {
            ++it;
        }
    }
}

void DbusNotifier::answer_later(ShownCallback shown, Result<std::shared_ptr<ToastHandle>> result)
{
    using Job = std::pair<ShownCallback, Result<std::shared_ptr<ToastHandle>>>;
    auto* job = new Job(std::move(shown), std::move(result));
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            auto* job = static_cast<Job*>(data);
            try {
                if (job->first)
                    job->first(std::move(job->second));
            } catch (...) {
                g_warning("notification callback failed");
            }
            return G_SOURCE_REMOVE;
        },
        job, [](gpointer data) { delete static_cast<Job*>(data); });
}

} // namespace

std::shared_ptr<Notifier> make_system_notifier()
{
    auto notifier = std::make_shared<DbusNotifier>();
    notifier->start();
    return notifier;
}

} // namespace shell
