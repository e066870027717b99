#include "shell/sets/image_set.h"

#include "shell/core/arg_readers.h"
#include "shell/core/command_args.h"
#include "shell/core/picked_file.h"
#include "shell/core/rgba_conversion.h"
#include "shell/image_decode.h"
#include "shell/platform/bridge_message.h"
#include "shell/sets/decode_pool.h"
#include "shell/sets/file_scope_state.h"
#include "shell/sets/page_resources.h"
#include "shell/sets/set_commands.h"

#include <memory>
#include <optional>
#include <string>

namespace shell {

namespace {

// An image file larger than this is not read.
constexpr std::uint64_t kMaxImageFileBytes = 64u * 1024 * 1024;
// What a decode may need for each pixel of the size its file declares while it runs: the
// decoder's own buffers (a progressive JPEG's coefficients and its picture, 9 bytes a pixel)
// and then the RGBA copy of its result beside the picture. A decoded image keeps 4.
constexpr std::uint64_t kDecodingBytesPerPixel = 10;
// The largest image whose pixels one answer carries: 512 x 512, 1 MiB of RGBA, 1.4 MB of
// base64 text. The web view takes about a tenth of a second per megabyte of answer on the
// main thread, so a longer text would hold the main loop.
constexpr std::uint64_t kMaxAnsweredPixels = 256u * 1024;

// An image held for the page, with its claim on the page's bytes: both go when the last
// holder lets go.
struct HeldImage {
    RgbaImage image;
    ByteReservation bytes;
};

struct Decoded {
    RgbaImage image;
    ByteReservation bytes;
};

void answer_with_image(CommandMessage const& message, Result<Decoded> decoded,
                       std::optional<std::uint64_t> generation = std::nullopt)
{
    if (!decoded)
        return message.reply_error(decoded.error());
    if (generation && *generation != page_generation(message.app(), message.caller().window_label))
        return message.reply_error("the page that asked for the image has gone");
    auto held = std::make_shared<HeldImage>(
        HeldImage{std::move(decoded.value().image), std::move(decoded.value().bytes)});
    auto added = hold_for_page(message, ResourceKind::Image,
                               std::shared_ptr<RgbaImage>(held, &held->image));
    if (added)
        message.reply(*added);
    else
        message.reply_error(added.error());
}

// Decodes with the page's budget: the size the file declares is claimed before any pixel is
// decoded, and what the decoded image does not keep is given back at once.
Result<Decoded> decode_within(std::span<std::uint8_t const> file, ByteBudget const& budget)
{
    ByteReservation claim;
    auto image = decode_image_file(file, [&](std::uint32_t width, std::uint32_t height) -> Result<void> {
        auto reserved = budget.reserve(std::uint64_t(width) * height * kDecodingBytesPerPixel);
        if (!reserved)
            return reserved.failure();
        claim = std::move(reserved).value();
        return {};
    });
    if (!image)
        return image.failure();
    claim.shrink_to(image->pixels.size());
    return Decoded{std::move(image).value(), std::move(claim)};
}

// One decode on its way. The message travels with the work and comes back inside the job
// posted to the main loop, so that its last copy (and with it the page's reply and the
// bridge's objects) always goes there, never on the decoding thread.
struct DecodeJob {
    CommandMessage message;
    std::uint64_t generation;
    std::shared_ptr<ByteBudget const> budget;
    ByteReservation input;  // the file's bytes, while they are held
    std::optional<Result<Decoded>> decoded;
};

using DecodeWork = Result<Decoded> (*)(DecodeJob& job);

void decode_off_main(CommandMessage const& message, ByteReservation input, DecodeWork work)
{
    auto const& label = message.caller().window_label;
    auto job = std::make_shared<DecodeJob>(DecodeJob{message, page_generation(message.app(), label),
                                                     image_bytes_of(message.app(), label),
                                                     std::move(input), std::nullopt});
    auto queued = run_decode([job, work]() mutable {
        job->decoded = work(*job);
        auto const& app = job->message.app();
        app.post_to_main([job = std::move(job)] {
            answer_with_image(job->message, std::move(*job->decoded), job->generation);
        });
    });
    if (!queued)
        message.reply_error(queued.error());
}

Result<Decoded> decode_sent_bytes(DecodeJob& job)
{
    return decode_within(job.message.bytes(), *job.budget);
}

Result<Decoded> decode_picked_file(DecodeJob& job)
{
    auto const& path = job.message.args().value().at("path").get_ref<std::string const&>();
    auto file = read_picked_file(path, kMaxImageFileBytes, MissingFile::Fails,
                                 [&](std::uint64_t size) -> Result<void> {
        auto reserved = job.budget->reserve(size);
        if (!reserved)
            return reserved.failure();
        job.input = std::move(reserved).value();
        return {};
    });
    if (!file)
        return file.failure();
    auto const* bytes = reinterpret_cast<std::uint8_t const*>(file->data());
    return decode_within({bytes, file->size()}, *job.budget);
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
    if (auto fits = check_image_size(*width, *height); !fits)
        return message.reply_error(invalid_args_text(name, "bytes", fits.error()));
    auto claim = image_bytes_of(message.app(), message.caller().window_label)
                     ->reserve(*width * *height * 4);
    if (!claim)
        return message.reply_error(claim.error());
    auto image = image_from_rgba(message.bytes(), *width, *height);
    if (!image)
        return message.reply_error(invalid_args_text(name, "bytes", image.error()));
    answer_with_image(message, Decoded{std::move(image).value(), std::move(claim).value()});
}

void decode_path(CommandMessage& message, nlohmann::json const& args)
{
    auto path = read_string_arg(args, message.command(), "path");
    if (!path)
        return message.reply_error(path.error());
    // Reading the user's disk is bounded as writing is: only files the user picked.
    if (auto allowed = file_scope_of(message.app()).check(*path); !allowed)
        return message.reply_error(allowed.error());
    decode_off_main(message, {}, decode_picked_file);
}

void decode_bytes(CommandMessage& message)
{
    if (message.bytes().empty())
        return message.reply_error(invalid_args_text(message.command(), "bytes", "the image file is empty"));
    // The file's bytes count while they wait, so that a flood of files is refused too.
    auto input = image_bytes_of(message.app(), message.caller().window_label)
                     ->reserve(message.bytes().size());
    if (!input)
        return message.reply_error(input.error());
    decode_off_main(message, std::move(input).value(), decode_sent_bytes);
}

// The answer's JSON text: the RGBA bytes as one base64 string.
std::string pixels_as_json_text(std::vector<std::uint8_t> const& pixels)
{
    std::string text(base64_room(pixels.size()) + 2, '\0');
    text[0] = '"';
    std::size_t const length = write_base64(pixels, text.data() + 1);
    text[1 + length] = '"';
    text.resize(length + 2);
    return text;
}

struct PixelAnswer {
    CommandMessage message;
    std::shared_ptr<RgbaImage const> image;
    ByteReservation bytes;
    std::string text;
};

// Written on a decoding thread: a large text takes its time. Both the image and the message
// come back to the main thread (the image may be the page's last hold on it by then).
void pixel_data(CommandMessage& message, std::shared_ptr<RgbaImage const> image)
{
    auto const pixels = std::uint64_t(image->width) * image->height;
    if (pixels > kMaxAnsweredPixels)
        return message.reply_error("the image has " + std::to_string(pixels)
                                   + " pixels; an answer carries those of at most "
                                   + std::to_string(kMaxAnsweredPixels));
    // The text, and the web view's copy of it as the answer is handed over.
    auto claim = image_bytes_of(message.app(), message.caller().window_label)
                     ->reserve(2 * (image->pixels.size() / 3 + 1) * 4);
    if (!claim)
        return message.reply_error(claim.error());
    auto answer = std::make_shared<PixelAnswer>(
        PixelAnswer{message, std::move(image), std::move(claim).value(), {}});
    auto queued = run_decode([answer]() mutable {
        answer->text = pixels_as_json_text(answer->image->pixels);
        auto const& app = answer->message.app();
        app.post_to_main([answer = std::move(answer)] {
            answer->message.reply_json_text(std::move(answer->text));
        });
    });
    if (!queued)
        message.reply_error(queued.error());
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
    case Command::ImageFromFileBytes: decode_bytes(message); return true;
    case Command::ImageFromFilePath: decode_path(message, *args); return true;
    case Command::ImagePixels:
    case Command::ImageSize: {
        auto image = page_resource<RgbaImage>(message, *args, "id", ResourceKind::Image);
        if (!image)
            message.reply_error(image.error());
        else if (*command == Command::ImageSize)
            message.reply({{"width", (*image)->width}, {"height", (*image)->height}});
        else
            pixel_data(message, std::move(image).value());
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
