#include "shell/save_dialog.h"

#include "shell/gtk/window_gtk.h"

#include <gtk/gtk.h>

#include <exception>
#include <memory>

namespace shell {

namespace {

struct PendingDialog {
    GtkFileChooserNative* chooser;
    SavePathChosen done;
};

void on_response(GtkNativeDialog* dialog, gint response, gpointer data)
{
    std::unique_ptr<PendingDialog> pending(static_cast<PendingDialog*>(data));
    std::optional<std::string> chosen;
    if (response == GTK_RESPONSE_ACCEPT) {
        g_autofree char* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
        if (path)
            chosen = path;
    }
    try {
        pending->done(std::move(chosen));
    } catch (std::exception const& e) {
        g_warning("save dialog answer failed: %s", e.what());
    } catch (...) {
        g_warning("save dialog answer failed");
    }
    g_object_unref(pending->chooser);
}

} // namespace

void show_save_dialog(Window const& parent, std::string const& default_name, SavePathChosen done)
{
    GtkWindow* owner = gtk::native_window(parent);
    GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
        nullptr, owner, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
    auto* file_chooser = GTK_FILE_CHOOSER(chooser);
    gtk_file_chooser_set_do_overwrite_confirmation(file_chooser, TRUE);
    gtk_file_chooser_set_local_only(file_chooser, TRUE);
    if (!default_name.empty())
        gtk_file_chooser_set_current_name(file_chooser, default_name.c_str());
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);

    auto* pending = new PendingDialog{chooser, std::move(done)};
    g_signal_connect(chooser, "response", G_CALLBACK(on_response), pending);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

} // namespace shell
