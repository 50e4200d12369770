/*
 * Converts picture values between the short name a record keeps and the full address a client
 * gets. The origin comes from the request: its Host header if that passes a strict syntax check,
 * otherwise the local end of the connection. PictureAddresses fixes that origin when it is built
 * and asks the image store which names are ours, so toStored() drops the host and toAnswer() puts
 * the current one in front.
 */
#include "support/picture_address.h"

#include <httplib.h>

#include <charconv>

#include "storage/image_store.h"

namespace agent_backend {
namespace {

constexpr std::size_t kMaxHostBytes = 253;
// Six groups of four digits, six colons and a dotted IPv4 address of 15 characters make 45; eight
// plain groups need only 39.
constexpr std::size_t kMaxIpv6Bytes = 45;
constexpr std::string_view kHostNameCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.";
constexpr std::string_view kIpv6Characters = "0123456789abcdefABCDEF:.";

// The whole text must be digits that were consumed: "80x" stops early, an empty text or a number
// too big for int gives an error, and 0 and 65536 fall outside the range.
bool isPort(std::string_view text) {
    int port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    return error == std::errc() && end == text.data() + text.size() && port >= 1 && port <= 65535;
}

bool consistsOf(std::string_view text, std::string_view characters, std::size_t maxBytes) {
    return !text.empty() && text.size() <= maxBytes &&
           text.find_first_not_of(characters) == std::string_view::npos;
}

bool isHostName(std::string_view host) {
    return consistsOf(host, kHostNameCharacters, kMaxHostBytes);
}

bool isIpv6Literal(std::string_view inner) {
    return consistsOf(inner, kIpv6Characters, kMaxIpv6Bytes);
}

// host, [IPv6] or either followed by ":port"; nothing else is echoed back.
bool isHostAndPort(std::string_view value) {
    // For "[::1]:8080" the bracket closes at index 4, the inner part is "::1" and the rest
    // ":8080". Anything else after the bracket is refused.
    if (value.starts_with('[')) {
        const auto close = value.find(']');
        if (close == std::string_view::npos || !isIpv6Literal(value.substr(1, close - 1))) {
            return false;
        }
        const std::string_view rest = value.substr(close + 1);
        return rest.empty() || (rest.starts_with(':') && isPort(rest.substr(1)));
    }
    // Splits at the first colon, so an IPv6 address without brackets fails: "::1" leaves an empty
    // host.
    const auto colon = value.find(':');
    if (colon == std::string_view::npos) return isHostName(value);
    return isHostName(value.substr(0, colon)) && isPort(value.substr(colon + 1));
}

}  // namespace

std::string serverOrigin(const httplib::Request& request) {
    const std::string host = request.get_header_value("Host");
    if (isHostAndPort(host)) return "https://" + host;
    std::string address = request.local_addr.empty() ? "localhost" : request.local_addr;
    // An IPv6 address needs brackets, or its colons would run into the port.
    if (address.find(':') != std::string::npos) address = "[" + address + "]";
    if (request.local_port > 0) address += ":" + std::to_string(request.local_port);
    return "https://" + address;
}

PictureAddresses::PictureAddresses(const ImageStore& images, std::string origin)
    : images_(images), origin_(std::move(origin)) {}

PictureAddresses::PictureAddresses(const ImageStore& images, const httplib::Request& request)
    : PictureAddresses(images, serverOrigin(request)) {}

// Shortens the value only if the store has the picture; a well-formed name it lacks leaves the
// value unchanged.
std::string PictureAddresses::toStored(std::string_view sent) const {
    const auto name = pictureNameIn(sent);
    return name && images_.contains(*name) ? std::string(*name) : std::string(sent);
}

bool PictureAddresses::isOurs(std::string_view stored) const {
    const auto name = pictureNameIn(stored);
    // Equal sizes mean the value is the bare name, so a full address of our own picture does not
    // count.
    return name && name->size() == stored.size() && images_.contains(*name);
}

std::string PictureAddresses::toAnswer(std::string_view stored) const {
    const auto name = pictureNameIn(stored);
    if (!name) return std::string(stored);
    // Records from before names were stored hold whole addresses; those of
    // our own pictures are answered at today's address too.
    if (name->size() != stored.size() && !images_.contains(*name)) return std::string(stored);
    std::string address;
    address.reserve(origin_.size() + 1 + name->size());
    address += origin_;
    address += '/';
    address += *name;
    return address;
}

}  // namespace agent_backend
