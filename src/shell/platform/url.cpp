/*
 * Parses a URL with libcurl's URL API and copies its parts into a Url. Each part curl returns is
 * freed with curl_free through CurlText, and the handle is freed with curl_url_cleanup.
 */
#include "shell/platform/url.h"

#include <curl/curl.h>

#include <memory>

namespace shell {

namespace {
struct UrlDeleter { void operator()(CURLU* url) const noexcept { curl_url_cleanup(url); } };
struct CurlTextDeleter { void operator()(char* text) const noexcept { curl_free(text); } };
using CurlText = std::unique_ptr<char, CurlTextDeleter>;

std::optional<std::string> part(CURLU* url, CURLUPart which)
{
    char* raw = nullptr;
    // Any error, including a part the URL does not contain, answers nothing.
    if (curl_url_get(url, which, &raw, 0) != CURLUE_OK)
        return std::nullopt;
    CurlText owned(raw);
    return std::string(owned.get());
}
} // namespace

Result<Url> parse_url(std::string_view text)
{
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url)
        return Failure{"cannot allocate a URL parser"};
    // The copy supplies the NUL-terminated text curl_url_set needs.
    std::string input(text);
    if (auto code = curl_url_set(url.get(), CURLUPART_URL, input.c_str(), 0); code != CURLUE_OK)
        return Failure{"invalid URL '" + input + "': " + curl_url_strerror(code)};
    Url result;
    result.text = part(url.get(), CURLUPART_URL).value_or(input);
    result.scheme = part(url.get(), CURLUPART_SCHEME).value_or("");
    result.host = part(url.get(), CURLUPART_HOST).value_or("");
    // The path defaults to "/". The port is set only when the URL writes one, because no
    // default-port flag is passed.
    result.path = part(url.get(), CURLUPART_PATH).value_or("/");
    if (auto port = part(url.get(), CURLUPART_PORT))
        result.port = unsigned(std::stoul(*port));
    // A URL curl accepts but that has no host is still refused.
    if (result.host.empty())
        return Failure{"invalid URL '" + input + "': no host"};
    return result;
}

} // namespace shell
