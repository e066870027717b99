#include "shell/updater/https_client.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

using namespace shell::updater;

TEST(HttpsClientTest, RefusesEveryOtherScheme)
{
    init_https_client();
    HttpsOptions options;
    options.user_agent = "test/1";
    for (char const* url : {"http://127.0.0.1:9/x", "ftp://127.0.0.1/x", "file:///etc/passwd",
                            "HTTP://127.0.0.1/x", "127.0.0.1/x", ""}) {
        auto text = get_text(url, "application/json", options, 1024);
        ASSERT_FALSE(text.ok()) << url;
        EXPECT_NE(text.error().find("only HTTPS"), std::string::npos) << text.error();
        auto downloaded = download_to(url, "application/octet-stream", -1, options, 1024, {});
        ASSERT_FALSE(downloaded.ok()) << url;
        EXPECT_NE(downloaded.error().find("only HTTPS"), std::string::npos) << downloaded.error();
    }
}

// A server that takes the connection into its backlog and never says a word: the request
// must fail by the connect time-out (which covers the TLS handshake) instead of waiting.
TEST(HttpsClientTest, ASilentServerFailsTheRequest)
{
    init_https_client();
    int const listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    std::string const url = "https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x";

    HttpsOptions options;
    options.user_agent = "test/1";
    options.connect_timeout_seconds = 1;
    auto const start = std::chrono::steady_clock::now();
    auto text = get_text(url, "application/json", options, 1024);
    auto const waited = std::chrono::steady_clock::now() - start;
    ::close(listener);
    ASSERT_FALSE(text.ok());
    EXPECT_NE(text.error().find("the request for " + url + " failed"), std::string::npos)
        << text.error();
    EXPECT_LT(waited, std::chrono::seconds(20));
}

} // namespace
