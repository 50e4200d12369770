// News notices for the notice pages. Every body arrives sealed in the secure
// envelope (ids travel only inside it, never in a path) and every answer is
// sealed. Pictures are stored by picture name and answered as addresses at
// the server's current address, as hospital covers are.
#include <httplib.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "features/notice/notice_store.h"
#include "http/api_error.h"
#include "http/backend_services.h"
#include "http/request_fields.h"
#include "http/router.h"
#include "http/routes.h"
#include "support/picture_address.h"
#include "support/settings.h"

namespace agent_backend {
namespace {

using Method = Router::Method;

// Refusal texts for the client. This one goes out with status 404, the two about a switched-on
// notice with 400.
constexpr std::string_view kNoticeNotFound = "新闻不存在";
constexpr std::string_view kSwitchedOnNotEdited = "新闻已上架，请先下架再编辑";
constexpr std::string_view kSwitchedOnNotDeleted = "新闻已上架，请先下架再删除";
constexpr std::string_view kEmptyTitle = "请输入新闻标题";
constexpr std::string_view kEmptyContent = "请输入新闻正文";
constexpr std::string_view kNoImages = "请添加图片";
constexpr std::string_view kBadImage = "图片地址不能为空";

// A refusal naming a limit: before, the number, after.
std::string limitText(std::string_view before, std::size_t limit, std::string_view after) {
    // With a limit of 9, "每条新闻最多 " and " 张图片" give "每条新闻最多 9 张图片", so the text follows the
    // configured limit.
    return std::string(before) + std::to_string(limit) + std::string(after);
}

bool hasControlOrSpace(std::string_view text) {
    // The cast matters where char is signed: bytes of UTF-8 text such as 0xE5 would be negative
    // there and pass for control characters.
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
}

// What a notice may hold. One account must not be able to make the list too
// large for every console to load, so a notice holds few pictures, and each
// is one of our uploads or a bounded https address.
struct NoticeLimits {
    // Text limits count characters as characterCount does, not bytes; `images` limits the length
    // of the list.
    std::size_t titleCharacters;
    std::size_t contentCharacters;
    std::size_t images;
    std::size_t addressCharacters;

    // The values are copied once, when NoticeRoutes is built, so later changes to the settings
    // object don't reach them.
    explicit NoticeLimits(const Settings& settings)
        : titleCharacters(static_cast<std::size_t>(settings.noticeTitleMaxChars)),
          contentCharacters(static_cast<std::size_t>(settings.noticeContentMaxChars)),
          images(static_cast<std::size_t>(settings.noticeMaxImages)),
          addressCharacters(static_cast<std::size_t>(settings.pictureAddressMaxChars)) {}
};

// Turns a stored notice into its answer form. Pictures go through toAnswer because the stored
// value may be a picture name rather than an address a client can load.
Json toJson(const Notice& notice, const PictureAddresses& pictures) {
    Json json = Json::object();
    json["id"] = notice.id;
    json["title"] = notice.fields.title;
    json["content"] = notice.fields.content;
    json["enable"] = notice.enabled;
    Json images = Json::array();
    for (const std::string& image : notice.fields.images)
        images.push_back(pictures.toAnswer(image));
    json["images"] = std::move(images);
    return json;
}

// Checks one picture as the client sent it and returns the form to store. It throws a 400 for
// anything that is neither one of our uploads nor an acceptable https address.
std::string storedPicture(const std::string& sent, const PictureAddresses& pictures,
                          const NoticeLimits& limits) {
    if (isBlank(sent)) throw ApiError(400, kBadImage);
    std::string stored = pictures.toStored(sent);
    // Our own pictures return before the address rules, so a bare name or an address at this
    // server need not start with https.
    if (pictures.isOurs(stored)) return stored;
    if (!sent.starts_with("https://") || sent.size() == std::string_view("https://").size() ||
        characterCount(sent) > limits.addressCharacters || hasControlOrSpace(sent)) {
        throw ApiError(400, limitText("图片须为本站上传的图片，或不超过 ", limits.addressCharacters,
                                      " 个字符的 https 地址"));
    }
    return stored;
}

// Reads and checks the whole content of a notice for both create and edit. The first broken rule
// throws, in the order title, content, images, so callers reach the store only with complete
// fields.
NoticeFields noticeFields(const Json& body, const PictureAddresses& pictures,
                          const NoticeLimits& limits) {
    NoticeFields fields;
    fields.title = requireFilledText(body, "title", kEmptyTitle);
    if (characterCount(fields.title) > limits.titleCharacters) {
        throw ApiError(400, limitText("新闻标题不能超过 ", limits.titleCharacters, " 个字"));
    }
    fields.content = requireFilledText(body, "content", kEmptyContent);
    if (characterCount(fields.content) > limits.contentCharacters) {
        throw ApiError(400, limitText("新闻正文不能超过 ", limits.contentCharacters, " 个字"));
    }
    const auto images = body.find("images");
    // A missing list and a value of another type get the same refusal. The end check must come
    // first, as the iterator can't be dereferenced there.
    if (images == body.end() || !images->is_array()) {
        throw ApiError(400, std::string(messages::kBadParameter) + "：images");
    }
    if (images->empty()) throw ApiError(400, kNoImages);
    // The count is checked before any picture is looked at, so an overlong list costs no work per
    // picture.
    if (images->size() > limits.images) {
        throw ApiError(400, limitText("每条新闻最多 ", limits.images, " 张图片"));
    }
    for (const Json& image : *images) {
        // get_ref throws the JSON library's own type error on a non-string, so the type is checked
        // first to answer with a 400. Pictures keep the order sent, and repeats are kept.
        if (!image.is_string())
            throw ApiError(400, std::string(messages::kBadParameter) + "：images");
        fields.images.push_back(
            storedPicture(image.get_ref<const std::string&>(), pictures, limits));
    }
    return fields;
}

// The handlers behind the notice routes. One object serves all requests, so whatever depends on a
// request, such as its PictureAddresses, is made inside the handler and not kept as a member. The
// services must outlive it, as it holds a reference to them.
class NoticeRoutes {
  public:
    explicit NoticeRoutes(BackendServices& services)
        : services_(services), store_(services.database), limits_(services.settings) {}

    // Answers with everything the store lists, without paging; an empty store gives an empty
    // array.
    Reply list(const ManagerRequest& request) {
        const PictureAddresses pictures = picturesFor(request);
        Json result = Json::array();
        for (const Notice& notice : store_.list()) result.push_back(toJson(notice, pictures));
        return Reply::ok(std::move(result));
    }

    Reply create(const ManagerRequest& request) {
        const PictureAddresses pictures = picturesFor(request);
        // The fields are checked before add is called, so a refused body creates nothing. The
        // answer is built from the notice that add returns.
        return Reply::ok(
            toJson(store_.add(noticeFields(request.jsonBody(), pictures, limits_)), pictures));
    }

    Reply edit(const ManagerRequest& request) {
        const Json& body = request.jsonBody();
        const std::string id = requireId(body, "id");
        const PictureAddresses pictures = picturesFor(request);
        // An edit replaces title, content and pictures together, so the client must send all three
        // even to change one. A bad body is refused before the store is asked whether the id
        // exists.
        const NoticeFields fields = noticeFields(body, pictures, limits_);
        refuseUnless(store_.update(id, fields), kSwitchedOnNotEdited);
        // Read back after the update so the answer shows the stored state; if the notice has been
        // deleted in between, this gives a 404.
        return Reply::ok(toJson(existingNotice(id), pictures));
    }

    Reply changeState(const ManagerRequest& request) {
        const Json& body = request.jsonBody();
        const std::string id = requireId(body, "id");
        // The client sends the state it wants rather than asking for a toggle, so repeating a
        // request doesn't flip the notice back.
        const bool state = requireFlag(body, "state");
        if (!store_.setEnabled(id, state)) throw ApiError(404, kNoticeNotFound);
        return Reply::ok(toJson(existingNotice(id), picturesFor(request)));
    }

    Reply remove(const ManagerRequest& request) {
        // The id comes under "deleteId" here, not "id". A notice that is switched on must first be
        // switched off through changeState.
        refuseUnless(store_.remove(requireId(request.jsonBody(), "deleteId")),
                     kSwitchedOnNotDeleted);
        return Reply::deleted();
    }

  private:
    PictureAddresses picturesFor(const ManagerRequest& request) const {
        // Built for each request because the addresses in the answer depend on the HTTP request as
        // well as on the image store.
        return PictureAddresses(services_.images, request.http);
    }

    Notice existingNotice(const std::string& id) {
        auto notice = store_.find(id);
        if (!notice) throw ApiError(404, kNoticeNotFound);
        // The move is needed to avoid a copy: what is returned is the optional's content, not the
        // local variable itself.
        return std::move(*notice);
    }

    // Maps the store's result to an answer: Done returns, SwitchedOn throws a 400 with the
    // caller's text, since edit and delete word it differently, and NotFound falls out of the
    // switch to the 404.
    static void refuseUnless(NoticeStore::Change change, std::string_view switchedOn) {
        switch (change) {
            case NoticeStore::Change::Done:
                return;
            case NoticeStore::Change::SwitchedOn:
                throw ApiError(400, switchedOn);
            case NoticeStore::Change::NotFound:
                break;
        }
        throw ApiError(404, kNoticeNotFound);
    }

    BackendServices& services_;
    NoticeStore store_;
    const NoticeLimits limits_;
};

}  // namespace

void addNoticeRoutes(Router& router, BackendServices& services) {
    // All five routes are bound to this one shared NoticeRoutes object.
    auto routes = router.bind(std::make_shared<NoticeRoutes>(services));
    using Sealed = Router::Sealed;
    // Four routes share the path and differ by method: PUT creates, POST edits. Only the list has
    // no body to unseal, so only its answer is sealed.
    routes.secured(Method::Get, "notice/", Sealed::Answer, &NoticeRoutes::list);
    routes.secured(Method::Put, "notice/", Sealed::RequestAndAnswer, &NoticeRoutes::create);
    routes.secured(Method::Post, "notice/", Sealed::RequestAndAnswer, &NoticeRoutes::edit);
    routes.secured(Method::Delete, "notice/", Sealed::RequestAndAnswer, &NoticeRoutes::remove);
    // Needs a path of its own, as POST on "notice/" is already the edit.
    routes.secured(Method::Post, "notice/stateChange", Sealed::RequestAndAnswer,
                   &NoticeRoutes::changeState);
}

}  // namespace agent_backend
