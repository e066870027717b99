/*
 * Runs the updater's HTTPS GETs through libcurl, either collecting a text body in memory or
 * writing a package body to a file descriptor. prepare builds one easy handle with the shared
 * limits: HTTPS only, redirects, timeouts, a stall limit and a progress callback that aborts once
 * updater_ending reports the program is ending. Each write callback feeds the bytes through a
 * BodyBudget. When the budget or a status refuses a piece, the callback returns 0, which makes
 * libcurl abort, and the reason is kept in the sink. The callers then report that reason ahead of
 * curl's own error code.
 */
#include "shell/updater/https_client.h"

#include "shell/updater/body_budget.h"
#include "shell/updater/exit_stop.h"
#include "shell/updater/progress_coalescer.h"

#include <curl/curl.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <strings.h>

namespace shell::updater {

namespace {

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

bool is_https(std::string const& url)
{
    return url.size() > 8 && strncasecmp(url.c_str(), "https://", 8) == 0;
}

Failure not_https(std::string const& url)
{
    return Failure{"refused " + url + ": only HTTPS addresses are fetched"};
}

struct Transfer {
    // The header list lives beside the handle because libcurl keeps the pointer given to
    // CURLOPT_HTTPHEADER, not a copy, until the transfer ends.
    std::unique_ptr<CURL, EasyDeleter> easy;
    std::unique_ptr<curl_slist, ListDeleter> headers;
};

// Called at least once a second during a transfer: the program's end stops it.
int stop_when_ending(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A nonzero return makes libcurl abort the transfer with CURLE_ABORTED_BY_CALLBACK.
    return updater_ending() ? 1 : 0;
}

Result<Transfer> prepare(std::string const& url, std::string const& accept,
                         HttpsOptions const& options)
{
    if (!is_https(url))
        return not_https(url);
    Transfer transfer{std::unique_ptr<CURL, EasyDeleter>(curl_easy_init()), nullptr};
    if (!transfer.easy)
        return Failure{"cannot start a request for " + url};
    CURL* easy = transfer.easy.get();
    transfer.headers.reset(curl_slist_append(nullptr, ("Accept: " + accept).c_str()));
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // Limits both the first request and every redirect target to HTTPS.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers.get());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, options.user_agent.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, options.connect_timeout_seconds);
    // With the defaults, a transfer averaging under 1024 bytes a second for 30 seconds fails.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, options.min_bytes_per_second);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, options.stall_seconds);
    // Keeps libcurl from using signals for its timeouts, which they would otherwise need; the
    // requests run on worker threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Progress reporting must be switched on, or libcurl never calls stop_when_ending.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, stop_when_ending);
    if (options.ca_file)
        curl_easy_setopt(easy, CURLOPT_CAINFO, options.ca_file->c_str());
    return transfer;
}

Failure transfer_failure(std::string const& url, CURLcode code, char const* detail)
{
    std::string text = "the request for " + url + " failed: ";
    // libcurl may leave the error buffer empty; the generic text for the code is used then.
    text += *detail ? detail : curl_easy_strerror(code);
    return Failure{text};
}

struct TextSink {
    std::string body;
    BodyBudget budget;
    std::optional<std::string> refused;
};

// Called with decoded bytes: a small compressed body that unpacks to a huge one stops here.
size_t append_text(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<TextSink*>(user);
    // Returning less than the piece's size makes libcurl abort; `refused` keeps the budget's
    // reason for get_text to report instead of curl's write error.
    if (auto taken = sink->budget.take(size * count); !taken) {
        sink->refused = taken.error();
        return 0;
    }
    sink->body.append(data, size * count);
    return size * count;
}

struct FileSink {
    CURL* easy;
    int fd;
    DownloadProgress const* progress;
    BodyBudget budget;
    ProgressCoalescer reports{ProgressCoalescer::Clock::now()};
    bool started = false;
    long status = 0;
    int write_error = 0;
    std::optional<std::string> refused{};

    // Runs once per download, on the first body piece or after a transfer with no body, when the
    // response headers and their declared length are known.
    bool start()
    {
        if (started)
            return true;
        started = true;
        curl_off_t length = -1;
        // libcurl gives -1 when the server named no length.
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        auto const total = length >= 0 ? std::optional<std::uint64_t>(length) : std::nullopt;
        if (auto declared = budget.declare(total); !declared) {
            refused = declared.error();
            return false;
        }
        if (progress->started)
            progress->started(total);
        return true;
    }

    void report(std::optional<std::uint64_t> due) const
    {
        if (due && progress->chunk)
            progress->chunk(*due);
    }
};

size_t write_file(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<FileSink*>(user);
    // The status is read on every piece; the check below holds back the body of a refusal, and the
    // first body piece that reaches the file is that of a 2xx answer.
    curl_easy_getinfo(sink->easy, CURLINFO_RESPONSE_CODE, &sink->status);
    // The body of a refusal is not the package: stop before it reaches the file.
    if (sink->status < 200 || sink->status > 299)
        return 0;
    if (!sink->start())
        return 0;
    size_t const total = size * count;
    if (auto taken = sink->budget.take(total); !taken) {
        sink->refused = taken.error();
        return 0;
    }
    size_t done = 0;
    while (done < total) {
        // write may write only part of the buffer, or be interrupted before writing anything; the
        // loop continues until every byte is written.
        ssize_t n = ::write(sink->fd, data + done, total - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            sink->write_error = errno;
            return 0;
        }
        done += static_cast<size_t>(n);
    }
    // The coalescer returns an amount only when a report is due, so most pieces report nothing.
    sink->report(sink->reports.add(total, ProgressCoalescer::Clock::now()));
    return total;
}

} // namespace

void init_https_client()
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

Result<TextAnswer> get_text(std::string const& url, std::string const& accept,
                            HttpsOptions const& options, std::uint64_t ceiling)
{
    auto transfer = prepare(url, accept, options);
    if (!transfer)
        return transfer.failure();
    CURL* easy = transfer->easy.get();
    TextSink sink{{}, BodyBudget(ceiling), std::nullopt};
    char detail[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, detail);
    // An empty string asks for every content coding libcurl can decode.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // A declared length counts the coded bytes; the decoded ones are counted as they come.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(ceiling));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, append_text);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    CURLcode const code = curl_easy_perform(easy);
    // Checked before `code`, which would only say the write callback stopped the transfer.
    if (sink.refused)
        return Failure{"the request for " + url + " failed: " + *sink.refused};
    if (code != CURLE_OK)
        return transfer_failure(url, code, detail);
    TextAnswer answer{0, std::move(sink.body)};
    // Read after the transfer, so this is the status of the last answer after any redirects.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &answer.status);
    return answer;
}

Result<void> download_to(std::string const& url, std::string const& accept, int fd,
                         HttpsOptions const& options, std::uint64_t ceiling,
                         DownloadProgress const& progress)
{
    auto transfer = prepare(url, accept, options);
    if (!transfer)
        return transfer.failure();
    CURL* easy = transfer->easy.get();
    FileSink sink{easy, fd, &progress, BodyBudget(ceiling)};
    char detail[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, write_file);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    CURLcode const code = curl_easy_perform(easy);
    // Read again here because write_file never runs for an answer without a body.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &sink.status);
    // A status of 0 means no answer arrived; the transfer code below reports that case.
    if (sink.status != 0 && (sink.status < 200 || sink.status > 299))
        return Failure{"the server answered " + url + " with status " + std::to_string(sink.status)};
    if (sink.write_error != 0)
        return Failure{std::string("cannot write the downloaded package: ")
                       + std::strerror(sink.write_error)};
    if (sink.refused)
        return Failure{"the download of " + url + " was refused: " + *sink.refused};
    if (code != CURLE_OK)
        return transfer_failure(url, code, detail);
    // Reached when no body piece arrived, so the declared length is checked and `started` reported
    // here.
    if (!sink.start())  // an empty body still starts (and ends) the download
        return Failure{"the download of " + url + " was refused: " + *sink.refused};
    // Sends any received bytes the coalescer is still holding.
    sink.report(sink.reports.flush());
    return {};
}

} // namespace shell::updater
