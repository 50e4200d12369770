// Picture upload (public, as the console sends it without a token) and the
// pictures served from the root.
#include <httplib.h>

#include <vector>

#include "http/api_error.h"
#include "http/backend_services.h"
#include "http/router.h"
#include "http/routes.h"

namespace agent_backend {
namespace {

constexpr std::string_view kField = "images";

// Works in three passes: check every part, ask the quota for the whole request, then store. The
// result lists the pictures in the order they were sent, since all parts must share one field
// name.
Reply upload(BackendServices& services, const httplib::Request& request) {
    if (!request.is_multipart_form_data() || request.files.empty()) {
        throw ApiError(400, messages::kNoImages);
    }
    // Every part is checked before any is stored, so a refused request
    // leaves nothing behind. The multimap keeps parts of one name in order.
    std::vector<std::pair<const httplib::MultipartFormData*, ImageType>> accepted;
    for (const auto& [name, part] : request.files) {
        if (name != kField) throw ApiError(400, messages::kWrongUploadField);
        const auto imageMb = static_cast<std::size_t>(services.settings.uploadMaxImageMb);
        // The shift turns megabytes into bytes: a limit of 5 allows 5242880 bytes, and a picture
        // of exactly that size passes.
        if (part.content.size() > (imageMb << 20)) {
            throw ApiError(413, std::string(messages::kImageTooLargeBefore) +
                                    std::to_string(imageMb) +
                                    std::string(messages::kImageTooLargeAfter));
        }
        // The type is judged from the content, not from the file name or content type the sender
        // declares.
        const auto type = sniffImageType(part.content);
        if (!type) throw ApiError(415, messages::kUnsupportedImage);
        // Points into request.files instead of copying the picture; the request outlives this
        // call.
        accepted.emplace_back(&part, *type);
    }
    std::vector<std::size_t> sizes;
    sizes.reserve(accepted.size());
    for (const auto& [part, type] : accepted) sizes.push_back(part->content.size());
    // All sizes go in together, so the request is admitted or refused as a whole. The refusal is
    // returned rather than thrown so that it can carry a Retry-After header.
    if (auto refusal = services.uploadQuota.admit(request.remote_addr, sizes)) {
        Reply reply = Reply::failure(refusal->httpStatus, refusal->message);
        if (refusal->retryAfter.count() > 0) {
            reply.headers.emplace_back("Retry-After", std::to_string(refusal->retryAfter.count()));
        }
        return reply;
    }
    Json result = Json::array();
    for (const auto& [part, type] : accepted) {
        const StoredImage stored = services.images.store(part->content, type);
        // Comes after storing because the file name is known only then.
        services.uploadQuota.stored(stored.fileName, part->content.size());
        Json item = Json::object();
        item["eTag"] = stored.eTag;
        item["fileName"] = stored.fileName;
        item["success"] = true;
        result.push_back(std::move(item));
    }
    return Reply::ok(std::move(result));
}

void servePicture(BackendServices& services, const httplib::Request& request,
                  httplib::Response& response) {
    // The first capture of the route's pattern, the full file name with its extension.
    const auto image = services.images.load(request.matches[1].str());
    if (!image) throw ApiError(404, messages::kNotFound);
    // HTTP writes an entity tag in double quotes, so the same quoted text serves for the header
    // and for the comparison.
    const std::string eTag = "\"" + image->eTag + "\"";
    // The name is the content's hash: a stored picture never changes.
    response.set_header("Cache-Control", "public, max-age=31536000, immutable");
    response.set_header("ETag", eTag);
    // The caching headers are set before this point, so a 304 carries them too. Any value other
    // than this exact tag gets the full picture.
    if (request.get_header_value("If-None-Match") == eTag) {
        response.status = 304;
        return;
    }
    response.set_content(image->content, std::string(image->contentType));
}

}  // namespace

// Both handlers hold services by reference, so it must live as long as the router does.
void addUploadRoutes(Router& router, BackendServices& services) {
    router.publicRoute(
        Router::Method::Post, "upload",
        [&services](const httplib::Request& r) { return upload(services, r); },
        uploadBodyLimit(services.settings));
    // The pattern admits only 64 lowercase hex digits and four extensions, so no name with a path
    // in it reaches the image store. A raw route lets the handler write the response itself, as a
    // picture is not a JSON reply.
    router.rawRoute(Router::Method::Get, "/images/([0-9a-f]{64}\\.(png|jpg|gif|webp))",
                    [&services](const httplib::Request& request, httplib::Response& response) {
                        servePicture(services, request, response);
                    });
}

}  // namespace agent_backend
