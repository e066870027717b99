#include "shell/sets/image_set.h"

#include "shell/core/arg_readers.h"
#include "shell/core/command_args.h"
#include "shell/core/rgba_conversion.h"
#include "shell/image_decode.h"
#include "shell/sets/file_scope_state.h"
#include "shell/sets/page_resources.h"
#include "shell/sets/set_commands.h"

#include <glib.h>

#include <exception>
#include <functional>
#include <thread>

namespace shell {

namespace {

// An image file larger than this is not read.
constexpr gsize kMaxImageFileBytes = 64u * 1024 * 1024;

void answer_with_image(CommandMessage const& message, Result<RgbaImage> image,
                       std::optional<std::uint64_t> generation = std::nullopt)
{
    if (!image)
        return message.reply_error(image.error());
    if (generation && *generation != page_generation(message.app(), message.caller().window_label))
        return message.reply_error("the page that asked for the image has gone");
    auto held = hold_for_page(message, ResourceKind::Image,
                              std::make_shared<RgbaImage>(std::move(image).value()));
    if (held)
        message.reply(*held);
    else
        message.reply_error(held.error());
}

// Makes the image on a worker; holds it and answers on the main thread.
void make_off_main(CommandMessage const& message, std::function<Result<RgbaImage>()> make)
{
    auto app = message.app();
    auto const generation = page_generation(app, message.caller().window_label);
    try {
        std::thread([app, message, generation, make = std::move(make)] {
            auto image = make();
            app.post_to_main([message, generation, image = std::move(image)]() mutable {
                answer_with_image(message, std::move(image), generation);
            });
        }).detach();
    } catch (std::exception const& e) {
        message.reply_error(std::string("cannot start decoding: ") + e.what());
    }
}

Result<RgbaImage> read_image_file(std::string const& path)
{
    gsize length = 0;
    g_autoptr(GError) error = nullptr;
    g_autoptr(GMappedFile) mapped = g_mapped_file_new(path.c_str(), FALSE, &error);
    if (!mapped)
        return Failure{"cannot read " + path + ": " + error->message};
    length = g_mapped_file_get_length(mapped);
    if (length > kMaxImageFileBytes)
        return Failure{path + " is too large for an image file"};
    auto const* bytes = reinterpret_cast<std::uint8_t const*>(g_mapped_file_get_contents(mapped));
    return decode_image_file({bytes, length});
}

void from_pixels(CommandMessage& message, nlohmann::json const& headers)
{
    auto const& name = message.command();
    auto width = read_count_arg(headers, name, "width", kMaxImagePixels);
    if (!width)
        return message.reply_error(width.error());
    auto height = read_count_arg(headers, name, "height", kMaxImagePixels);
    if (!height)
        return message.reply_error(height.error());
    auto image = image_from_rgba(message.bytes(), *width, *height);
    if (!image)
        return message.reply_error(invalid_args_text(name, "bytes", image.error()));
    answer_with_image(message, std::move(image));
}

void decode_path(CommandMessage& message, nlohmann::json const& args)
{
    auto path = read_string_arg(args, message.command(), "path");
    if (!path)
        return message.reply_error(path.error());
    // Reading the user's disk is bounded as writing is: only files the user picked.
    if (auto allowed = file_scope_of(message.app()).check(*path); !allowed)
        return message.reply_error(allowed.error());
    make_off_main(message, [path = *path] { return read_image_file(path); });
}

bool handle(CommandMessage& message)
{
    auto command = command_of(message, CommandSetId::Image);
    if (!command)
        return false;
    auto const& name = message.command();
    bool const takes_bytes =
        *command == Command::ImageFromPixels || *command == Command::ImageFromFileBytes;
    if (takes_bytes != message.has_bytes()) {
        message.reply_error(invalid_args_text(
            name, "bytes", takes_bytes ? "the image must be sent as raw bytes"
                                       : "this command takes named arguments, not raw bytes"));
        return true;
    }
    auto const* args = args_or_reply(message);
    if (!args)
        return true;
    switch (*command) {
    case Command::ImageFromPixels: from_pixels(message, *args); return true;
    case Command::ImageFromFileBytes:
        if (message.bytes().empty())
            message.reply_error(invalid_args_text(name, "bytes", "the image file is empty"));
        else
            make_off_main(message, [message] { return decode_image_file(message.bytes()); });
        return true;
    case Command::ImageFromFilePath: decode_path(message, *args); return true;
    case Command::ImagePixels:
    case Command::ImageSize: {
        auto image = page_resource<RgbaImage>(message, *args, "id", ResourceKind::Image);
        if (!image) {
            message.reply_error(image.error());
        } else if (*command == Command::ImageSize) {
            message.reply({{"width", (*image)->width}, {"height", (*image)->height}});
        } else {
            g_autofree char* encoded =
                g_base64_encode((*image)->pixels.data(), (*image)->pixels.size());
            message.reply(std::string(encoded));
        }
        return true;
    }
    default: return reply_not_supported(message);
    }
}

} // namespace

CommandSet image_command_set()
{
    return CommandSet{std::string(command_set_info(CommandSetId::Image).name), handle};
}

} // namespace shell
