// The crypto core as the reference back end uses it. Expected values come
// from RFC 4648, FIPS 180-2, RFC 7748 and an independent AES-GCM and HKDF
// implementation, so both sides of the wire are pinned to the same formats.
#include "crypto_core.h"

#include <QByteArray>
#include <QTest>

#include "test_main.h"

using namespace agent_crypto;

namespace {

// The view borrows the array's storage and copies nothing, so it must not outlive the array; a
// temporary passed inside a call lasts until that call's full expression ends. The length goes
// along explicitly, so NUL bytes inside the data still count.
std::string_view view(const QByteArray& bytes) {
    return {bytes.constData(), std::size_t(bytes.size())};
}

// Copies the bytes by length, so zeros inside them survive, and gives QCOMPARE the same type on
// both sides.
QByteArray fromBytes(const Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// The copy is bounded by the decoded text, not by the key: the hex must decode to no more than
// kKeySize bytes. Fewer bytes would leave zeros at the end. The constants below have 64 digits,
// which give 32 bytes.
std::array<std::uint8_t, kKeySize> keyFromHex(const char* hex) {
    const QByteArray bytes = QByteArray::fromHex(hex);
    std::array<std::uint8_t, kKeySize> key{};
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return key;
}

// RFC 7748, section 6.1.
const char* const kAlicePrivate =
    "77076d0a7318a57d3c16c17251b26645df4c2f87ebc0992ab177fba51db92c2a";
// A key pair is assembled from both halves, so the public key is stated here and not computed from
// the private one. A change to one half needs the matching change to the other.
const char* const kAlicePublic = "8520f0098930a754748b7ddcb43ef75a0dbf3a0d26381af4eba4a98eaa9b4e6a";
const char* const kBobPrivate = "5dab087e624a8a4b79e17f8b83800ee66f3bb1292618b6fd1c2f8b27ff88e0eb";
const char* const kBobPublic = "de9edb7d7b7dc1b4d35b61c2ece435373f8343c85b78674dadfc7e146f882b4f";

std::string base64OfHex(const char* hex) {
    return base64Encode(view(QByteArray::fromHex(hex)));
}

}  // namespace

// For a slot with a partner ending in _data, QtTest calls the partner first to fill a table, then
// runs the slot once for each row. QFETCH finds a column by the variable's name and type, so both
// must match addColumn. The cases share only the constants above and keep no state, so they can
// run alone or in another order.
class CryptoCoreTest : public QObject {
    Q_OBJECT

  private slots:
    // Lengths zero to six go twice through the three possible endings: a remainder of one byte
    // gives two padding signs, of two bytes one, and of none no padding.
    void base64MatchesRfcVectors_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("f") << QByteArray("f") << QByteArray("Zg==");
        QTest::newRow("fo") << QByteArray("fo") << QByteArray("Zm8=");
        QTest::newRow("foo") << QByteArray("foo") << QByteArray("Zm9v");
        QTest::newRow("foob") << QByteArray("foob") << QByteArray("Zm9vYg==");
        QTest::newRow("fooba") << QByteArray("fooba") << QByteArray("Zm9vYmE=");
        QTest::newRow("foobar") << QByteArray("foobar") << QByteArray("Zm9vYmFy");
        // Reaches the last two letters of the alphabet, which the ASCII rows do not use: fb ff
        // splits into 111110, 111111 and 1111 filled up with 00, so 62, 63 and 60, written as + /
        // 8.
        QTest::newRow("high bits") << QByteArray::fromHex("fbff") << QByteArray("+/8=");
    }
    void base64MatchesRfcVectors() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, text);
        QCOMPARE(QByteArray::fromStdString(base64Encode(view(bytes))), text);
        const std::optional<Bytes> decoded = base64Decode(view(text));
        // QVERIFY leaves the slot when it fails, so the optional is not dereferenced without a
        // value. For the empty row this also demands a success holding no bytes, not a refusal.
        QVERIFY(decoded.has_value());
        QCOMPARE(fromBytes(*decoded), bytes);
    }

    void base64RoundTripsEveryByteAndLength() {
        QByteArray all;
        for (int i = 0; i < 256; ++i) {
            all.append(char(i));
        }
        // The upper bound is included: lengths run from 0 to 256, and the last pass holds all 256
        // byte values.
        for (int length = 0; length <= all.size(); ++length) {
            const QByteArray bytes = all.left(length);
            const std::string text = base64Encode(view(bytes));
            // Qt's encoder serves as a second opinion here, so an error that encoder and decoder
            // share would still show.
            QCOMPARE(QByteArray::fromStdString(text), bytes.toBase64());
            const std::optional<Bytes> decoded = base64Decode(text);
            QVERIFY(decoded.has_value());
            QCOMPARE(fromBytes(*decoded), bytes);
        }
    }

    // The decoder has to accept exactly one spelling for each byte sequence. These rows hold texts
    // that a lenient decoder might repair, skip over or read as the same bytes.
    void base64RejectsNonStandardText_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("missing padding") << QByteArray("Zg");
        QTest::newRow("short padding") << QByteArray("Zg=");
        QTest::newRow("too much padding") << QByteArray("Z===");
        QTest::newRow("only padding") << QByteArray("====");
        // Two groups, each valid alone. Padding may end the whole text, not a group in its middle.
        QTest::newRow("padding inside") << QByteArray("Zg==Zg==");
        QTest::newRow("padding first") << QByteArray("=Zm9");
        QTest::newRow("url-safe alphabet") << QByteArray("-_8=");
        QTest::newRow("line break") << QByteArray("Zm9v\nYmFy");
        QTest::newRow("space") << QByteArray("Zm9v YmFy");
        // Z is 25 and h is 33, so the bits are 011001 100001: eight make the letter f and 0001 is
        // left over. The proper spelling Zg== leaves 0000, and ignoring the rest would give both
        // texts the same meaning.
        QTest::newRow("stray bits before ==") << QByteArray("Zh==");
        // The same rule with two bits left: 9 is 61, or 111101, and ends in 01, where the proper
        // Zm8= ends in 00.
        QTest::newRow("stray bits before =") << QByteArray("Zm9=");
        QTest::newRow("non-ASCII") << QByteArray("Zm9\xc3\xa9");
        // The explicit length keeps the NUL as a fourth character. Without it the text would be
        // three characters long and test missing padding instead.
        QTest::newRow("NUL") << QByteArray("Zm9\0", 4);
    }
    void base64RejectsNonStandardText() {
        QFETCH(QByteArray, text);
        QVERIFY(!base64Decode(view(text)).has_value());
    }

    void sha256MatchesPublishedVectors_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("digest");
        QTest::newRow("empty")
            << QByteArray()
            << QByteArray("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
        QTest::newRow("abc")
            << QByteArray("abc")
            << QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
        // These 56 bytes fit one 64-byte block, but the end mark and the eight-byte length do not
        // fit after them (56 + 1 + 8 = 65), so the padding spills into a second block.
        QTest::newRow("448 bits")
            << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
            << QByteArray("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
        QTest::newRow("896 bits")
            << QByteArray(
                   "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnop"
                   "qkl"
                   "mnopqrlmnopqrsmnopqrstnopqrstu")
            << QByteArray("cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1");
        // One million is 15625 times 64, so the input ends exactly on a block boundary and the
        // padding takes a block of its own.
        QTest::newRow("one million a")
            << QByteArray(1000000, 'a')
            << QByteArray("cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    }
    void sha256MatchesPublishedVectors() {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, digest);
        QCOMPARE(QByteArray::fromStdString(sha256Hex(view(input))), digest);
    }

    // The rows pin down the result alone; no time is measured.
    void constantTimeEquals_data() {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same") << QByteArray("token-1") << QByteArray("token-1") << true;
        QTest::newRow("both empty") << QByteArray() << QByteArray() << true;
        QTest::newRow("last byte differs")
            << QByteArray("token-1") << QByteArray("token-2") << false;
        QTest::newRow("prefix") << QByteArray("token") << QByteArray("token-1") << false;
        QTest::newRow("one empty") << QByteArray() << QByteArray("x") << false;
        // The arrays differ only after the NUL, so a comparison that stops there as for C strings
        // would call them equal.
        QTest::newRow("embedded NUL") << QByteArray("a\0b", 3) << QByteArray("a\0c", 3) << false;
    }
    void constantTimeEquals() {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, equal);
        // The namespace is required: inside the class the plain name finds this slot, which hides
        // the function.
        QCOMPARE(agent_crypto::constantTimeEquals(view(a), view(b)), equal);
        // Swapping the arguments matters for unequal lengths: a loop over the first argument alone
        // would find "token" equal to "token-1" in one order and not in the other.
        QCOMPARE(agent_crypto::constantTimeEquals(view(b), view(a)), equal);
    }

    // RFC 7748 keys, then HKDF-SHA256 with the shared info label: the value
    // both the console and the back end must arrive at.
    void sharedKeyMatchesKnownAnswer() {
        const X25519KeyPair alice{keyFromHex(kAlicePrivate), keyFromHex(kAlicePublic)};
        const X25519KeyPair bob{keyFromHex(kBobPrivate), keyFromHex(kBobPublic)};
        const std::string expected = "WcWsddKbqS8UWbubWhm0fC8CtFUPlhWC8klvhO8o+fo=";
        QCOMPARE(deriveSharedKeyBase64(alice, base64OfHex(kBobPublic)), expected);
        QCOMPARE(deriveSharedKeyBase64(bob, base64OfHex(kAlicePublic)), expected);
        // Pins the public key's text form to the raw bytes in their given order: the first three,
        // 85 20 f0, become hSDw.
        QCOMPARE(publicKeyBase64(alice), "hSDwCYkwp1R0i33ctD73Wg2/Og0mOBr066SpjqqbTmo=");
    }

    void freshKeyPairsAgree() {
        const std::optional<X25519KeyPair> a = generateX25519();
        const std::optional<X25519KeyPair> b = generateX25519();
        QVERIFY(a && b);
        QVERIFY(a->publicKey != b->publicKey);
        const auto fromA = deriveSharedKeyBase64(*a, publicKeyBase64(*b));
        const auto fromB = deriveSharedKeyBase64(*b, publicKeyBase64(*a));
        // Must come before the comparison, since two empty optionals are equal and two failures
        // would pass as agreement.
        QVERIFY(fromA.has_value());
        QCOMPARE(fromA, fromB);
        // 32 bytes make eleven groups of three, the last one padded, and 11 times 4 is 44
        // characters.
        QCOMPARE(fromA->size(), 44u);
    }

    // The first four rows fail on form or length. The others are well-formed 32-byte keys, which
    // can be refused only by looking at the point or at the resulting secret.
    void sharedKeyRejectsBadPeerKeys_data() {
        QTest::addColumn<QByteArray>("peerKey");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not Base64") << QByteArray("not a key!");
        QTest::newRow("31 bytes") << QByteArray(31, '\x09').toBase64();
        QTest::newRow("33 bytes") << QByteArray(33, '\x09').toBase64();
        // Points of small order force an all-zero secret.
        QTest::newRow("zero point") << QByteArray(32, '\0').toBase64();
        // X25519 reads coordinates with the lowest byte first, so the 1 stands in front and the
        // zeros are added on the right.
        QTest::newRow("point 1") << QByteArray::fromHex("01").leftJustified(32, '\0').toBase64();
        QTest::newRow("order 8") << QByteArray::fromHex(
                                        "e0eb7a7c3b41b8ae1656e3faf19fc46ada098deb9c32b1fd866205165f"
                                        "49b800")
                                        .toBase64();
        QTest::newRow("p - 1") << QByteArray::fromHex(
                                      "ecffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
                                      "ff7f")
                                      .toBase64();
    }
    void sharedKeyRejectsBadPeerKeys() {
        QFETCH(QByteArray, peerKey);
        const X25519KeyPair alice{keyFromHex(kAlicePrivate), keyFromHex(kAlicePublic)};
        QVERIFY(!deriveSharedKeyBase64(alice, view(peerKey)).has_value());
    }

    // nonce | ciphertext | tag made by another AES-GCM implementation.
    void aesGcmReadsTheWireLayout() {
        const std::string key = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";
        // 64 characters with two padding signs hold 46 bytes: 12 of nonce, 18 of ciphertext and 16
        // of tag. The 18 match the UTF-8 plaintext, four characters of three bytes and six ASCII
        // ones.
        const std::string text = "yv66vvrO263eyviIbwwmzzjfqpbJ7shbW3zuWmNU2zrO1r+cf9btpMllytEIrg==";
        QCOMPARE(QString::fromStdString(aesGcmDecrypt(text, key)),
                 QStringLiteral("密钥协商 agent"));
    }

    void aesGcmUsesAFreshNonceEachTime() {
        const std::string key = base64Encode(view(QByteArray(32, '\x42')));
        const std::string first = aesGcmEncrypt("same text", key);
        const std::string second = aesGcmEncrypt("same text", key);
        QVERIFY(!first.empty());
        // GCM loses its protection when a nonce repeats under one key. With the same text and key,
        // only the nonce can make the two results differ.
        QVERIFY(first != second);
        QCOMPARE(aesGcmDecrypt(first, key), "same text");
        QCOMPARE(aesGcmDecrypt(second, key), "same text");
    }

    void aesGcmRoundTripsTenMegabytesWithRawKey() {
        std::string payload(10 * 1024 * 1024, '\0');
        for (std::size_t i = 0; i < payload.size(); ++i) {
            // The product alone repeats every 256 bytes. The shifted term adds one for each 8192
            // bytes, so byte 0 is 0 and byte 8192 is 1, and a chunk that lands in a neighbour's
            // place shows up.
            payload[i] = char(i * 131 + (i >> 13));
        }
        const std::optional<Bytes> key = randomBytes(kKeySize);
        QVERIFY(key.has_value());
        const std::string cipher = aesGcmEncryptRaw(payload, key->data());
        // The whole-number division rounds up to full groups of three. With 12 bytes of nonce and
        // 16 of tag the input is 10485788 bytes, which gives 3495263 groups and 13981052
        // characters.
        QCOMPARE(cipher.size(), (kNonceSize + payload.size() + kTagSize + 2) / 3 * 4);
        QVERIFY(aesGcmDecryptRaw(cipher, key->data()) == payload);
    }

    // The nonce is decoded apart from the rest: every way of cutting the
    // text wrongly is refused, as from one decoder.
    void aesGcmDecryptRefusesMalformedTexts_data() {
        const std::string key = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";
        const std::string good = "yv66vvrO263eyviIbwwmzzjfqpbJ7shbW3zuWmNU2zrO1r+cf9btpMllytEIrg==";
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("key");
        const auto row = [&](const char* name, const std::string& text) {
            QTest::newRow(name) << QByteArray::fromStdString(text)
                                << QByteArray::fromStdString(key);
        };
        row("empty", "");
        // Twelve characters are valid Base64 but hold nine bytes, fewer than the nonce needs.
        row("shorter than the nonce", good.substr(0, 12));
        row("the nonce alone", good.substr(0, 16));
        // Both cuts fall on groups of four, so the text still decodes: a full nonce and then nine
        // bytes, too few for a tag.
        row("nonce and a short tag", good.substr(0, 16) + good.substr(good.size() - 16, 12));
        // Padding is legal at the end of a text, and a decoder handed just the first sixteen
        // characters would take this for the end.
        row("padding inside the nonce", good.substr(0, 14) + "==" + good.substr(16));
        row("stray character in the nonce", "*" + good.substr(1));
        row("stray character after the nonce", good.substr(0, 20) + "*" + good.substr(21));
        // Still valid Base64, so the refusal has to come from the tag check. The choice of letter
        // ensures that the character really changes.
        row("nonce altered", (good[0] == 'A' ? "B" : "A") + good.substr(1));
        // The first character of the last group is changed because it carries six bits of the
        // tag's last byte. The second also carries spare bits, and changing those could fail in
        // the Base64 decoder before the tag is compared.
        const std::string lastGroup = good.substr(good.size() - 4);
        row("tag altered", good.substr(0, good.size() - 4) + (lastGroup[0] == 'A' ? "B" : "A") +
                               lastGroup.substr(1));
        row("length not a multiple of four", good.substr(0, good.size() - 1));
        QTest::newRow("another key")
            << QByteArray::fromStdString(good) << QByteArray(32, 'k').toBase64();
    }
    void aesGcmDecryptRefusesMalformedTexts() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, key);
        // Decryption reports each of these failures as an empty string, where the key functions
        // use an empty optional, so a caller cannot tell the causes apart.
        QCOMPARE(aesGcmDecrypt(view(text), view(key)), std::string());
    }

    void aesGcmEncryptRefusesBadKeys_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not Base64") << QByteArray("key!");
        // A valid AES-128 key length, refused all the same: the format is fixed to 32-byte keys.
        QTest::newRow("16 bytes") << QByteArray(16, 'k').toBase64();
        QTest::newRow("33 bytes") << QByteArray(33, 'k').toBase64();
    }
    void aesGcmEncryptRefusesBadKeys() {
        QFETCH(QByteArray, key);
        QCOMPARE(aesGcmEncrypt("text", view(key)), std::string());
    }

    void randomBytesAreFreshAndSized() {
        const std::optional<Bytes> a = randomBytes(32);
        const std::optional<Bytes> b = randomBytes(32);
        QVERIFY(a && b);
        QCOMPARE(a->size(), 32u);
        QVERIFY(*a != *b);
        // Asking for no bytes is expected to succeed with an empty value, not to fail.
        QCOMPARE(randomBytes(0)->size(), 0u);
    }
};

// The include after this line brings in the meta-object code that Q_OBJECT needs in a class
// defined in a source file.
AGENT_TEST_MAIN(CryptoCoreTest, None)
#include "crypto_core_test.moc"
