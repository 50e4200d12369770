// Addresses of this server's pictures. A record keeps only a picture's name
// ("images/<sha256>.<ext>"); an answer gives the full address at the server's
// address as the client reached it. The port changes between runs (the demo
// picks a free one), so an address stored whole would go stale, and the
// console takes any value not starting with "http" for a local file still to
// be uploaded.
#pragma once

#include <string>
#include <string_view>

namespace httplib {
struct Request;
}

namespace agent_backend {

class ImageStore;

// "https://" and the host and port the client reached: the Host header when
// it is a valid host[:port], else the address the connection came in on.
std::string serverOrigin(const httplib::Request& request);

class PictureAddresses {
  public:
    PictureAddresses(const ImageStore& images, std::string origin);
    PictureAddresses(const ImageStore& images, const httplib::Request& request);

    // What to store for a picture value a client sent: the name of one of our
    // pictures, whatever host and port its address carries; any other value
    // (another server's address) as it is.
    std::string toStored(std::string_view sent) const;
    // Whether a stored value names one of our pictures.
    bool isOurs(std::string_view stored) const;
    // What to answer for a stored value: our pictures at this origin, any
    // other value as it is.
    std::string toAnswer(std::string_view stored) const;

  private:
    const ImageStore& images_;
    std::string origin_;
};

}  // namespace agent_backend
