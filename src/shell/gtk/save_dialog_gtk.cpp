#include "shell/save_dialog.h"

#include "shell/glib/gobject_ptr.h"
#include "shell/glib/guarded.h"
#include "shell/gtk/window_gtk.h"

#include <gtk/gtk.h>

#include <memory>

namespace shell {

namespace {

// Lives from show to response; it holds the dialog, which GTK does not keep for us.
struct PendingDialog {
    glib::GObjectPtr<GtkFileChooserNative> chooser;
    SavePathChosen done;
};

void on_response(GtkNativeDialog* dialog, gint response, gpointer data)
{
    // Answered once: no later response may reach the pending state that goes here.
    g_signal_handlers_disconnect_by_data(dialog, data);
    std::unique_ptr<PendingDialog> pending(static_cast<PendingDialog*>(data));
    glib::guarded("the save dialog's answer", [&] {
        std::optional<std::string> chosen;
        if (response == GTK_RESPONSE_ACCEPT) {
            g_autofree char* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
            if (path)
                chosen = path;
        }
        pending->done(std::move(chosen));
    });
}

} // namespace

void show_save_dialog(Window const& parent, std::string const& default_name, SavePathChosen done)
{
    GtkWindow* owner = gtk::native_window(parent);
    glib::GObjectPtr<GtkFileChooserNative> chooser(gtk_file_chooser_native_new(
        nullptr, owner, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr));
    auto* file_chooser = GTK_FILE_CHOOSER(chooser.get());
    gtk_file_chooser_set_do_overwrite_confirmation(file_chooser, TRUE);
    gtk_file_chooser_set_local_only(file_chooser, TRUE);
    // Downloads go where the user keeps downloads; without that folder GTK's own choice stands.
    if (char const* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD))
        gtk_file_chooser_set_current_folder(file_chooser, downloads);
    if (!default_name.empty())
        gtk_file_chooser_set_current_name(file_chooser, default_name.c_str());
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser.get()), TRUE);

    auto* dialog = GTK_NATIVE_DIALOG(chooser.get());
    auto* pending = new PendingDialog{std::move(chooser), std::move(done)};
    g_signal_connect(dialog, "response", G_CALLBACK(on_response), pending);
    gtk_native_dialog_show(dialog);
}

} // namespace shell
