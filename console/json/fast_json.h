// The fast reading path: JSON text parsed by simdjson into a compact tape,
// read in place by the entity readers (fast_entity_json.h). simdjson stays
// inside fast_json.cpp; JsonView is a small copyable handle onto one value.
//
// The fast parser is an accelerator, never the judge: wherever it refuses a
// text (integers beyond 64 bits, nesting beyond kMaxJsonDepth, anything
// invalid) the caller parses with parseJson, whose verdict and errors stand.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "json/json.h"

namespace agent {

class FastJsonDocument;

class JsonView {
  public:
    enum class Kind { Null, Boolean, Integer, Unsigned, Floating, String, Array, Object };

    JsonView() = default;  // no value: what an absent key reads as

    bool present() const { return present_; }
    Kind kind() const;
    bool isNull() const { return kind() == Kind::Null; }

    // Valid only for the matching kind.
    std::string_view string() const;
    std::int64_t integer() const;
    std::uint64_t unsignedInteger() const;
    double floating() const;
    bool boolean() const;

    // The value as parseJson would have built it from the same text
    // (duplicate keys: the last value, at the first key's place).
    Json toJson() const;

    // The value as compact JSON text (no blanks), which parses back to the
    // same value. The text lives until the next call on this thread.
    std::string_view compactText() const;

    // How many elements an array has.
    std::size_t elementCount() const;

    // Visits the elements of an array or the members of an object, in order.
    template <class Visit>
    void forEachElement(Visit&& visit) const {
        forEachElementImpl(
            [](void* context, JsonView element) { (*static_cast<Visit*>(context))(element); },
            &visit);
    }
    template <class Visit>
    void forEachMember(Visit&& visit) const {
        forEachMemberImpl([](void* context, std::string_view key,
                             JsonView value) { (*static_cast<Visit*>(context))(key, value); },
                          &visit);
    }

  private:
    friend class FastJsonDocument;
    friend struct JsonViewAccess;

    using ElementVisitor = void (*)(void*, JsonView);
    using MemberVisitor = void (*)(void*, std::string_view, JsonView);
    void forEachElementImpl(ElementVisitor visit, void* context) const;
    void forEachMemberImpl(MemberVisitor visit, void* context) const;

    // simdjson's element handle (a document pointer and a tape index), kept
    // as bytes so that its header stays out of every reader.
    alignas(void*) unsigned char element_[2 * sizeof(void*)] = {};
    bool present_ = false;
};

// A parsed text that owns its tape; views into it live as long as it does.
class FastJsonDocument {
  public:
    // The parser reads up to this many bytes past a text's end (and ignores
    // them). A text followed by that much readable memory is parsed where it
    // lies; any other is copied into a padded buffer first, which for an
    // answer of tens of megabytes costs as much as a quarter of its parse.
    static constexpr std::size_t kReadAhead = 64;

    // The parsed text, or null when the fast parser refuses it.
    // `readableAfter`: how many bytes after the text may be read.
    static std::shared_ptr<const FastJsonDocument> parse(std::string_view text,
                                                         std::size_t readableAfter = 0);
    // The bytes, read in place when their buffer has room past their end.
    static std::shared_ptr<const FastJsonDocument> parseBuffer(const QByteArray& bytes);

    ~FastJsonDocument();
    FastJsonDocument(const FastJsonDocument&) = delete;
    FastJsonDocument& operator=(const FastJsonDocument&) = delete;

    JsonView root() const { return root_; }

  private:
    struct Parser;
    explicit FastJsonDocument(std::unique_ptr<Parser> parser);

    std::unique_ptr<Parser> parser_;
    JsonView root_;
};

}  // namespace agent
