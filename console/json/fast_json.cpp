#include "json/fast_json.h"

#include <simdjson.h>

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "core/huge_pages.h"

namespace agent {

namespace dom = simdjson::dom;

static_assert(sizeof(dom::element) <= 2 * sizeof(void*));
static_assert(std::is_trivially_copyable_v<dom::element>);
static_assert(FastJsonDocument::kReadAhead >= simdjson::SIMDJSON_PADDING);

struct JsonViewAccess {
    static dom::element element(const JsonView& view) {
        dom::element element;
        std::memcpy(static_cast<void*>(&element), view.element_, sizeof element);
        return element;
    }
    static JsonView view(const dom::element& element) {
        JsonView view;
        std::memcpy(view.element_, static_cast<const void*>(&element), sizeof element);
        view.present_ = true;
        return view;
    }
};

namespace {

dom::element elementOf(const JsonView& view) {
    return JsonViewAccess::element(view);
}

Json toJsonOf(dom::element element) {
    switch (element.type()) {
        case dom::element_type::ARRAY: {
            Json array = Json::array();
            auto& elements = array.get_ref<Json::array_t&>();
            elements.reserve(dom::array(element).size());
            for (dom::element child : dom::array(element)) elements.push_back(toJsonOf(child));
            return array;
        }
        case dom::element_type::OBJECT: {
            Json object = Json::object();
            // Room for every member first: the ordered object is a vector whose
            // pairs (with their constant keys) are copied, not moved, when it
            // grows, and a secured envelope's text is megabytes long.
            const dom::object members(element);
            object.get_ref<Json::object_t&>().reserve(members.size());
            // operator[] keeps the first place of a repeated key and takes the
            // later value, as nlohmann's own parser does.
            for (dom::key_value_pair member : members)
                object[std::string(member.key)] = toJsonOf(member.value);
            return object;
        }
        case dom::element_type::INT64: {
            // nlohmann reads a number without a minus sign as unsigned.
            const std::int64_t value = std::int64_t(element);
            if (value >= 0) return Json(static_cast<Json::number_unsigned_t>(value));
            return Json(static_cast<Json::number_integer_t>(value));
        }
        case dom::element_type::UINT64:
            return Json(static_cast<Json::number_unsigned_t>(std::uint64_t(element)));
        case dom::element_type::DOUBLE:
            return Json(double(element));
        case dom::element_type::STRING:
            return Json(std::string(std::string_view(element)));
        case dom::element_type::BOOL:
            return Json(bool(element));
        case dom::element_type::NULL_VALUE:
            break;
    }
    return Json();
}

// The parser's buffers are sized for the text (its tape alone holds eight
// bytes per byte of text) and untouched until the parse writes them. The
// document's buffers are made here rather than at the parse's start, so
// that the advice comes before their first touch.
bool preferHugePagesFor(dom::parser& parser, std::size_t textSize) {
    if (textSize < kHugePageWorthy) return true;
    if (parser.doc.allocate(textSize) != simdjson::SUCCESS) return false;
    preferHugePages(parser.doc.tape.get(), (textSize + 3) * sizeof(std::uint64_t));
    preferHugePages(parser.doc.string_buf.get(), 5 * textSize / 3);
    if (parser.implementation)
        preferHugePages(parser.implementation->structural_indexes.get(),
                        textSize * sizeof(std::uint32_t));
    return true;
}

}  // namespace

JsonView::Kind JsonView::kind() const {
    switch (elementOf(*this).type()) {
        case dom::element_type::ARRAY:
            return Kind::Array;
        case dom::element_type::OBJECT:
            return Kind::Object;
        case dom::element_type::INT64:
            return Kind::Integer;
        case dom::element_type::UINT64:
            return Kind::Unsigned;
        case dom::element_type::DOUBLE:
            return Kind::Floating;
        case dom::element_type::STRING:
            return Kind::String;
        case dom::element_type::BOOL:
            return Kind::Boolean;
        case dom::element_type::NULL_VALUE:
            break;
    }
    return Kind::Null;
}

std::string_view JsonView::string() const {
    return std::string_view(elementOf(*this));
}

std::int64_t JsonView::integer() const {
    return std::int64_t(elementOf(*this));
}

std::uint64_t JsonView::unsignedInteger() const {
    return std::uint64_t(elementOf(*this));
}

double JsonView::floating() const {
    // get_double converts the integer kinds too, as nlohmann's get<double> does.
    return double(elementOf(*this));
}

bool JsonView::boolean() const {
    return bool(elementOf(*this));
}

Json JsonView::toJson() const {
    return present_ ? toJsonOf(elementOf(*this)) : Json();
}

std::string_view JsonView::compactText() const {
    if (!present_) return "null";
    thread_local simdjson::internal::string_builder<> builder;
    builder.clear();
    builder.append(elementOf(*this));
    return builder.str();
}

std::size_t JsonView::elementCount() const {
    return dom::array(elementOf(*this)).size();
}

void JsonView::forEachElementImpl(ElementVisitor visit, void* context) const {
    for (dom::element child : dom::array(elementOf(*this)))
        visit(context, JsonViewAccess::view(child));
}

void JsonView::forEachMemberImpl(MemberVisitor visit, void* context) const {
    for (dom::key_value_pair member : dom::object(elementOf(*this)))
        visit(context, member.key, JsonViewAccess::view(member.value));
}

struct FastJsonDocument::Parser {
    dom::parser parser;
};

FastJsonDocument::FastJsonDocument(std::unique_ptr<Parser> parser) : parser_(std::move(parser)) {}

FastJsonDocument::~FastJsonDocument() = default;

std::shared_ptr<const FastJsonDocument> FastJsonDocument::parse(std::string_view text,
                                                                std::size_t readableAfter) {
    auto parser = std::make_unique<Parser>();
    // The same depth limit as parseJson: a deeper text is refused here and
    // then by parseJson with its own message.
    if (parser->parser.allocate(text.size(), kMaxJsonDepth) != simdjson::SUCCESS) return nullptr;
    if (!preferHugePagesFor(parser->parser, text.size())) return nullptr;
    const bool copyFirst = readableAfter < simdjson::SIMDJSON_PADDING;
    dom::element root;
    if (parser->parser.parse(text.data(), text.size(), copyFirst).get(root) != simdjson::SUCCESS)
        return nullptr;
    std::shared_ptr<FastJsonDocument> document(new FastJsonDocument(std::move(parser)));
    document->root_ = JsonViewAccess::view(root);
    return document;
}

std::shared_ptr<const FastJsonDocument> FastJsonDocument::parseBuffer(const QByteArray& bytes) {
    // The room an owned buffer keeps past its end is readable (raw data
    // borrowed from elsewhere has none). data_ptr() only hands out the
    // pointer; it neither detaches nor changes the array.
    const qsizetype spare = const_cast<QByteArray&>(bytes).data_ptr().freeSpaceAtEnd();
    return parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                 static_cast<std::size_t>(std::max<qsizetype>(spare, 0)));
}

}  // namespace agent
