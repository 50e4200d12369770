// libagent_security.so through its nine C functions, the way the console
// calls them. Every test points the storage key file at its own folder.
#include "agent_security_api.h"

#include <sys/stat.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <climits>
#include <functional>

#include "test_main.h"

namespace {

// A key the tests can name; real keys come from the key agreement.
const QByteArray kKey = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";

// Takes its own copy of the C string right away, so later library calls cannot affect the value a
// test holds. A null pointer becomes a null QByteArray, which compares equal to an empty one, so
// tests that must tell null from "" look at the raw pointer instead.
QByteArray copied(const char* text) {
    return text != nullptr ? QByteArray(text) : QByteArray();
}

// Qt's default decoding skips characters outside the Base64 alphabet. Aborting on them makes
// malformed text come back empty, so a size check on the result also fails for bad encoding.
QByteArray decodedStrictly(const QByteArray& base64) {
    const auto result =
        QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    return result ? *result : QByteArray();
}

// Changes one byte (negative index: counted from the end) of a Base64 text's
// content and re-encodes it, so the damage reaches the authentication check
// rather than the Base64 decoder.
QByteArray flipByte(const QByteArray& base64, int index) {
    QByteArray bytes = decodedStrictly(base64);
    // With index 12 this hits the thirteenth byte, with -1 the last one (size - 1). XOR with 1 is
    // certain to change the byte while the length stays the same. The decoded content must be long
    // enough to hold the index.
    bytes[index < 0 ? bytes.size() + index : index] ^= 0x01;
    return bytes.toBase64();
}

// Shortens the decoded content rather than the text, so the result is still valid Base64. Needs at
// least one decoded byte.
QByteArray dropLastByte(const QByteArray& base64) {
    return decodedStrictly(base64).chopped(1).toBase64();
}

// Masking with 07777 drops the file type bits and keeps the setuid, setgid and sticky bits, so a
// comparison with 0600 also rules those out. When stat fails the result is mode_t(-1), which no
// masked mode can equal, so a missing file fails the comparison.
mode_t permissions(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777)
                                                                   : mode_t(-1);
}

// Runs a block with the given umask, so created modes cannot come from it.
template <class Block>
void withUmask(mode_t mask, Block block) {
    // The umask belongs to the whole process, so the old value is put back as soon as the block is
    // done.
    const mode_t previous = ::umask(mask);
    block();
    ::umask(previous);
}

// What a refused call must return: a null pointer, or a valid pointer to a string of length zero.
enum class Expect { Null, Empty };
using Call = std::function<const char*()>;

}  // namespace

// QTest keeps table columns in a form that needs registered metatypes, so addColumn and QFETCH
// depend on these two declarations. They specialise a Qt template and therefore stand outside the
// anonymous namespace.
Q_DECLARE_METATYPE(Expect)
Q_DECLARE_METATYPE(Call)

class AgentSecurityApiTest : public QObject {
    Q_OBJECT

    QByteArray savedKeyFile_;
    // A null value here means the variable was not set at all, which restore() treats differently
    // from one set to an empty string.
    QByteArray savedDataHome_;
    QByteArray savedHome_;
    // Replaced by init() before each test row, which also deletes the previous row's folder and
    // the key in it.
    std::unique_ptr<QTemporaryDir> dir_;
    // Holds the key that good_ was written with. It is separate from dir_ because init() replaces
    // dir_ between the data function and the rows that use the key.
    std::unique_ptr<QTemporaryDir> dataDir_;
    // An undamaged stored value, made once in storageRefusesForeignValues_data() and read back by
    // its rows as a control.
    QByteArray good_;
    // One instance kept for the whole run, for tests that need a valid handle. Zero stands for no
    // instance.
    unsigned long liveHandle_ = 0;

    // The agent-security folder does not exist in a fresh dir_, so the first write has to create
    // it along with the key.
    QString keyFile() const { return dir_->filePath("agent-security/storage.key"); }
    // Tests call this between two storage calls as well, and expect the new path to count from the
    // next call on.
    void useKeyFile(const QString& path) {
        qputenv("AGENT_SECURITY_KEY_FILE", QFile::encodeName(path));
    }

    // Unsets a variable that was absent at the start instead of leaving it set to an empty string.
    static void restore(const char* name, const QByteArray& value) {
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, value);
        }
    }

  private slots:
    void initTestCase() {
        savedKeyFile_ = qgetenv("AGENT_SECURITY_KEY_FILE");
        savedDataHome_ = qgetenv("XDG_DATA_HOME");
        savedHome_ = qgetenv("HOME");
        // Created here because initTestCase() runs ahead of the data functions, and
        // nullAndGarbageArguments_data() copies the handle into its rows.
        liveHandle_ = instance();
        QVERIFY(liveHandle_ != 0);
    }
    void cleanupTestCase() { releaseInstance(liveHandle_); }

    // Runs before each row, not just once per test function, so no row finds a key file left by
    // another.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        useKeyFile(keyFile());
    }
    // Runs after failed rows too, so the changes to HOME and XDG_DATA_HOME in
    // keyFileIsPrivateAndFoundInOrder() do not reach later tests.
    void cleanup() {
        restore("AGENT_SECURITY_KEY_FILE", savedKeyFile_);
        restore("XDG_DATA_HOME", savedDataHome_);
        restore("HOME", savedHome_);
    }

    void instancesAgreeOnASharedKey() {
        const unsigned long a = instance();
        const unsigned long b = instance();
        const unsigned long c = instance();
        QVERIFY(a != 0 && b != 0 && a != b);
        const QByteArray publicA = copied(export_public_key(a));
        const QByteArray publicB = copied(export_public_key(b));
        const QByteArray publicC = copied(export_public_key(c));
        // 32 bytes make 44 Base64 characters: ten full groups of three bytes give 40, and the two
        // bytes left over give a last group of four with one padding sign.
        QCOMPARE(publicA.size(), 44);
        QCOMPARE(decodedStrictly(publicA).size(), 32);
        QVERIFY(publicA != publicB);

        // Both sides pass the other's public key, and the two results must match although neither
        // side was given the other's private part.
        const QByteArray keyA = copied(diffie_hellman_encode(a, publicB.constData()));
        const QByteArray keyB = copied(diffie_hellman_encode(b, publicA.constData()));
        QCOMPARE(keyA.size(), 44);
        QCOMPARE(decodedStrictly(keyA).size(), 32);
        QCOMPARE(keyA, keyB);
        // A different peer must lead to a different key. Without this check a function returning
        // one constant key would pass the comparison above.
        QVERIFY(copied(diffie_hellman_encode(a, publicC.constData())) != keyA);

        // The agreed key is what the secure envelope encrypts with.
        const QByteArray cipher = copied(aes_encrypt("payload", keyA.constData()));
        QCOMPARE(copied(aes_decrypt(cipher.constData(), keyB.constData())), QByteArray("payload"));

        for (const unsigned long handle : {a, b, c}) {
            releaseInstance(handle);
        }
    }

    void sharedKeyRefusesBadPeerKeys_data() {
        QTest::addColumn<QByteArray>("peerKey");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("not Base64") << QByteArray("-- not a key --");
        // This row and the next are well-formed Base64 with the wrong decoded length, 16 and 64
        // bytes instead of 32, so decoding alone cannot refuse them.
        QTest::newRow("too short") << QByteArray(16, 'k').toBase64();
        QTest::newRow("too long") << QByteArray(64, 'k').toBase64();
        QTest::newRow("all zero (low order)") << QByteArray(32, '\0').toBase64();
    }
    void sharedKeyRefusesBadPeerKeys() {
        QFETCH(QByteArray, peerKey);
        QCOMPARE(diffie_hellman_encode(liveHandle_, peerKey.constData()), nullptr);
    }

    void releasedAndForgedHandlesAreHarmless() {
        // Taken before the bad releases, so the last check can show that the live instance came
        // through them unchanged.
        const QByteArray livePublic = copied(export_public_key(liveHandle_));
        const unsigned long handle = instance();
        QVERIFY(handle != 0);
        releaseInstance(handle);
        // The second release of the same handle must do nothing, as must the releases of numbers
        // that were not handed out here.
        releaseInstance(handle);
        releaseInstance(0);
        releaseInstance(handle + 1000);
        releaseInstance(ULONG_MAX);
        // A real address in this process: a library that turned handles into pointers would try to
        // free a local variable here.
        releaseInstance(reinterpret_cast<unsigned long>(&livePublic));

        QCOMPARE(export_public_key(handle), nullptr);
        QCOMPARE(diffie_hellman_encode(handle, livePublic.constData()), nullptr);
        // Reusing the number would let a caller with a stale handle reach somebody else's
        // instance.
        QVERIFY(instance() != handle);  // never handed out again
        QCOMPARE(copied(export_public_key(liveHandle_)), livePublic);
    }

    void aesRoundTrip_data() {
        QTest::addColumn<QByteArray>("plaintext");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("ASCII") << QByteArray(R"({"hospitalId":42,"name":"x"})");
        QTest::newRow("Chinese") << QStringLiteral("代办服务管理：北京协和医院（东院）").toUtf8();
        QTest::newRow("1 MB") << QByteArray(1 << 20, 'z');
    }
    void aesRoundTrip() {
        QFETCH(QByteArray, plaintext);
        const QByteArray cipher = copied(aes_encrypt(plaintext.constData(), kKey.constData()));
        // The decoded message is a 12-byte nonce, the ciphertext and a 16-byte tag, and the
        // ciphertext is as long as the plaintext. The empty row therefore gives 28 bytes and the 1
        // MB row 1048576 + 28 = 1048604.
        QCOMPARE(decodedStrictly(cipher).size(), 12 + plaintext.size() + 16);
        QCOMPARE(copied(aes_decrypt(cipher.constData(), kKey.constData())), plaintext);
    }

    void aesDecryptFailsToEmpty_data() {
        QTest::addColumn<QByteArray>("cipher");
        QTest::addColumn<QByteArray>("key");
        // The 14 characters of this text give 12 + 14 + 16 = 42 bytes, or 56 Base64 characters.
        // Index 0 thus falls in the nonce, 12 on the first ciphertext byte and -1 in the tag.
        const QByteArray good = copied(aes_encrypt("secret payload", kKey.constData()));
        // Well formed and 32 bytes long, so the wrong key row gets past the key checks and has to
        // fail in authentication.
        const QByteArray otherKey = QByteArray(32, '\x07').toBase64();
        QTest::newRow("flipped nonce") << flipByte(good, 0) << kKey;
        QTest::newRow("flipped ciphertext") << flipByte(good, 12) << kKey;
        QTest::newRow("flipped tag") << flipByte(good, -1) << kKey;
        QTest::newRow("wrong key") << good << otherKey;
        QTest::newRow("one byte short") << dropLastByte(good) << kKey;
        // Half of 56 is 28 characters, a whole number of Base64 groups. The text still decodes, to
        // 21 bytes, which is less than the 28 that nonce and tag need.
        QTest::newRow("cut text") << good.left(good.size() / 2) << kKey;
        // One byte below the smallest possible message, 12 + 16 = 28.
        QTest::newRow("shorter than nonce and tag") << QByteArray(27, 'x').toBase64() << kKey;
        QTest::newRow("not Base64") << QByteArray("this is not Base64!") << kKey;
        QTest::newRow("empty") << QByteArray("") << kKey;
        // The cipher is intact in this row and the next, so the key must be the reason for the
        // refusal: first its encoding, then its length.
        QTest::newRow("key not Base64") << good << QByteArray("key?");
        QTest::newRow("16-byte key") << good << QByteArray(16, 'k').toBase64();
    }
    void aesDecryptFailsToEmpty() {
        QFETCH(QByteArray, cipher);
        QFETCH(QByteArray, key);
        // The raw pointer is kept because copied() would make null look like the empty string that
        // is required here.
        const char* plaintext = aes_decrypt(cipher.constData(), key.constData());
        QVERIFY(plaintext != nullptr);
        QCOMPARE(QByteArray(plaintext), QByteArray());
    }

    void hashIsLowercaseHexOfUtf8_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("digest");
        QTest::newRow("abc")
            << QByteArray("abc")
            << QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
        QTest::newRow("Chinese")
            << QStringLiteral("代办服务管理").toUtf8()
            << QByteArray("ec79d04fbb8c9176ba84ac4a14d9bff4a4fbad519caca59c52b2101094992607");
    }
    void hashIsLowercaseHexOfUtf8() {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, digest);
        // The comparison is byte for byte, so a digest in upper case would fail.
        QCOMPARE(copied(hash_sha256(input.constData())), digest);
    }

    void storageRoundTrip_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("token") << QByteArray("3f2a9c1e-7b4d-4e0a-9f6b-2c8d5e1a0b7f");
        QTest::newRow("Chinese") << QStringLiteral("令牌：管理员").toUtf8();
    }
    void storageRoundTrip() {
        QFETCH(QByteArray, value);
        const QByteArray stored = copied(localstorage_write(value.constData()));
        QVERIFY(stored.startsWith("v1:"));
        // An empty value is left out because every string contains the empty string, and the check
        // would fail without meaning anything.
        QVERIFY(value.isEmpty() || !stored.contains(value));  // not in clear
        QCOMPARE(copied(localstorage_read(stored.constData())), value);
        // A second value under the same key looks unrelated to the first.
        QVERIFY(copied(localstorage_write(value.constData())) != stored);
    }

    void storageRefusesForeignValues_data() {
        QTest::addColumn<QByteArray>("stored");
        // Data functions run before init(): this one keeps its own key file.
        dataDir_ = std::make_unique<QTemporaryDir>();
        // Outside init() and cleanup() the variable has the value from before the run, so without
        // this line the write below would use the key file of whoever runs the tests.
        useKeyFile(dataDir_->filePath("storage.key"));
        good_ = copied(localstorage_write("token-value"));
        QVERIFY(good_.startsWith("v1:"));
        // Strips the three characters of "v1:", since flipByte() and dropLastByte() need plain
        // Base64. The rows put the tag back in front.
        const QByteArray body = good_.mid(3);
        QTest::newRow("flipped nonce") << "v1:" + flipByte(body, 0);
        QTest::newRow("flipped ciphertext") << "v1:" + flipByte(body, 12);
        QTest::newRow("flipped tag") << "v1:" + flipByte(body, -1);
        QTest::newRow("one byte short") << "v1:" + dropLastByte(body);
        // Four characters are one whole Base64 group, so the rest still decodes and is merely too
        // short, unlike a cut in the middle of a group.
        QTest::newRow("cut text") << good_.left(good_.size() - 4);
        QTest::newRow("without version tag") << body;
        QTest::newRow("unknown version tag") << "v2:" + body;
        QTest::newRow("tag only") << QByteArray("v1:");
        QTest::newRow("clear text") << QByteArray("token-value");
    }
    void storageRefusesForeignValues() {
        QFETCH(QByteArray, stored);
        // init() has just pointed the variable at a fresh folder, so it must be turned back to the
        // key that good_ was written with.
        useKeyFile(dataDir_->filePath("storage.key"));
        // Shows that the key is in place and works. Otherwise a missing key would also read as
        // empty, and the rows would pass without testing the damage.
        QCOMPARE(copied(localstorage_read(good_.constData())), QByteArray("token-value"));
        const char* value = localstorage_read(stored.constData());
        QVERIFY(value != nullptr);
        QCOMPARE(QByteArray(value), QByteArray());
    }

    void valueFromAnotherKeyFileReadsEmpty() {
        const QByteArray stored = copied(localstorage_write("token-value"));
        QVERIFY(!stored.isEmpty());
        useKeyFile(dir_->filePath("other/storage.key"));
        // Creates a second, valid key, so the read below meets a wrong key and not a missing file,
        // which readingWithoutKeyFileCreatesNone() covers.
        QVERIFY(localstorage_write("creates the other key") != nullptr);
        QCOMPARE(copied(localstorage_read(stored.constData())), QByteArray());
        // Going back to the first path must make the value readable again: the failed read and the
        // second key have left the first key alone.
        useKeyFile(keyFile());
        QCOMPARE(copied(localstorage_read(stored.constData())), QByteArray("token-value"));
    }

    // Where the key file goes, and that only its owner can read it whatever
    // the umask.
    void keyFileIsPrivateAndFoundInOrder_data() {
        // In these columns {t} stands for the test folder, which is filled in later because init()
        // has not yet created it when the rows are built. An empty text means the variable is
        // unset.
        QTest::addColumn<QString>("keyFileVariable");
        QTest::addColumn<QString>("dataHome");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("expected");
        QTest::newRow("variable wins") << "{t}/custom/key.bin"
                                       << "{t}/data"
                                       << "{t}/home"
                                       << "{t}/custom/key.bin";
        QTest::newRow("XDG data home") << ""
                                       << "{t}/data"
                                       << "{t}/home"
                                       << "{t}/data/agent-security/storage.key";
        QTest::newRow("relative data home ignored")
            << ""
            << "relative/data"
            << "{t}/home"
            << "{t}/home/.local/share/agent-security/storage.key";
        QTest::newRow("home") << ""
                              << ""
                              << "{t}/home"
                              << "{t}/home/.local/share/agent-security/storage.key";
    }
    void keyFileIsPrivateAndFoundInOrder() {
        QFETCH(QString, keyFileVariable);
        QFETCH(QString, dataHome);
        QFETCH(QString, home);
        QFETCH(QString, expected);
        // Takes the path by value because QString::replace changes the string in place.
        const auto place = [this](QString path) { return path.replace("{t}", dir_->path()); };
        const auto set = [](const char* name, const QString& value) {
            value.isEmpty() ? qunsetenv(name) : qputenv(name, QFile::encodeName(value));
        };
        set("AGENT_SECURITY_KEY_FILE", place(keyFileVariable));
        set("XDG_DATA_HOME", place(dataHome));
        set("HOME", place(home));
        // A relative data home would resolve against the working folder.
        const QString previousFolder = QDir::currentPath();
        // If the relative path were used by mistake, its folder would appear inside dir_, where
        // the check further down looks for it and where it is deleted with the rest.
        QDir::setCurrent(dir_->path());
        // QVERIFY and QCOMPARE return from the function on failure, so a guard is needed to bring
        // the working folder back on those paths too.
        const auto restoreFolder = qScopeGuard([&] { QDir::setCurrent(previousFolder); });

        QByteArray stored;
        // With the mask at 0 the modes asked for are the modes created: a file requested with 0666
        // would show up as 0666 and fail the check for 0600.
        withUmask(0, [&] { stored = copied(localstorage_write("token-value")); });
        QVERIFY(stored.startsWith("v1:"));

        const QString file = place(expected);
        QCOMPARE(permissions(file), mode_t(0600));
        // The key is stored as 32 raw bytes; as Base64 text it would take 44.
        QCOMPARE(QFileInfo(file).size(), 32);
        QCOMPARE(permissions(QFileInfo(file).path()), mode_t(0700));
        // Nothing left beside the key (no temporary files).
        QCOMPARE(QDir(QFileInfo(file).path())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QFileInfo(file).fileName()});
        QVERIFY(!QFileInfo::exists(dir_->filePath("relative")));
        // Reading must look in the same order as writing, or it would not find the key just
        // created.
        QCOMPARE(copied(localstorage_read(stored.constData())), QByteArray("token-value"));
    }

    void readingWithoutKeyFileCreatesNone() {
        // Written with a working key, so the empty result below comes from the missing key file
        // and not from a bad value.
        const QByteArray stored = copied(localstorage_write("token-value"));
        const QString absent = dir_->filePath("absent/agent-security/storage.key");
        useKeyFile(absent);
        QCOMPARE(copied(localstorage_read(stored.constData())), QByteArray());
        // Looks at the topmost missing folder, so even an empty folder left behind by the read
        // would be noticed.
        QVERIFY(!QFileInfo::exists(dir_->filePath("absent")));
    }

    void keyFileOfWrongSizeIsNeverReplaced_data() {
        QTest::addColumn<int>("newSize");
        // The sizes sit on both sides of the valid 32 bytes, plus the empty file that an
        // interrupted creation could leave.
        QTest::newRow("emptied") << 0;
        QTest::newRow("one byte short") << 31;
        QTest::newRow("one byte more") << 33;
    }
    void keyFileOfWrongSizeIsNeverReplaced() {
        QFETCH(int, newSize);
        // This write creates the key file that is damaged next, and gives a value that was
        // readable until then.
        const QByteArray stored = copied(localstorage_write("token-value"));
        QFile file(keyFile());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(newSize));
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Read back from the disk instead of being worked out, so the last comparison does not
        // depend on how resize() fills an added byte.
        const QByteArray damagedKey = file.readAll();
        file.close();

        QCOMPARE(copied(localstorage_read(stored.constData())), QByteArray());
        // Writing must fail rather than create a new key, because a new key would make the values
        // stored under the old one unreadable for good.
        QCOMPARE(localstorage_write("token-value"), nullptr);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), damagedKey);
    }

    void nullAndGarbageArguments_data() {
        QTest::addColumn<Call>("call");
        QTest::addColumn<Expect>("expect");
        // The rows run after this function has returned, so the buffers whose pointers the lambdas
        // use must be static.
        static const QByteArray garbage = QByteArray("\xff\xfe\x80 not text \x01", 15);
        // 4194304 bytes without a zero among them, so a C function that looks for the end has to
        // walk through the whole buffer.
        static const QByteArray huge(4 << 20, '\xff');
        // A local copy lets the lambdas capture the number itself instead of this.
        const unsigned long live = liveHandle_;
        // Serves as peer key and as AES key, since both are 32 bytes in Base64. It points into a
        // namespace constant and so stays valid while the rows run.
        const char* peer = kKey.constData();  // well-formed Base64 of 32 bytes

        QTest::newRow("export_public_key(0)")
            << Call([] { return export_public_key(0); }) << Expect::Null;
        QTest::newRow("export_public_key(forged)")
            << Call([] { return export_public_key(0xdeadbeefUL); }) << Expect::Null;
        QTest::newRow("export_public_key(max)")
            << Call([] { return export_public_key(ULONG_MAX); }) << Expect::Null;
        // The peer key is well formed here and in the next row, which leaves the handle as the
        // reason for the refusal.
        QTest::newRow("diffie_hellman_encode(0, key)")
            << Call([peer] { return diffie_hellman_encode(0, peer); }) << Expect::Null;
        QTest::newRow("diffie_hellman_encode(forged, key)")
            << Call([peer] { return diffie_hellman_encode(0xdeadbeefUL, peer); }) << Expect::Null;
        QTest::newRow("diffie_hellman_encode(live, null)")
            << Call([live] { return diffie_hellman_encode(live, nullptr); }) << Expect::Null;
        QTest::newRow("diffie_hellman_encode(live, garbage)")
            << Call([live] { return diffie_hellman_encode(live, garbage.constData()); })
            << Expect::Null;
        QTest::newRow("diffie_hellman_encode(live, huge)")
            << Call([live] { return diffie_hellman_encode(live, huge.constData()); })
            << Expect::Null;
        // Failed encryption gives null, while failed decryption further down gives an empty
        // string. The same split holds between localstorage_write and localstorage_read.
        QTest::newRow("aes_encrypt(null, key)")
            << Call([peer] { return aes_encrypt(nullptr, peer); }) << Expect::Null;
        QTest::newRow("aes_encrypt(text, null)")
            << Call([] { return aes_encrypt("text", nullptr); }) << Expect::Null;
        QTest::newRow("aes_encrypt(text, empty)")
            << Call([] { return aes_encrypt("text", ""); }) << Expect::Null;
        QTest::newRow("aes_encrypt(garbage, garbage)")
            << Call([] { return aes_encrypt(garbage.constData(), garbage.constData()); })
            << Expect::Null;
        QTest::newRow("aes_decrypt(null, key)")
            << Call([peer] { return aes_decrypt(nullptr, peer); }) << Expect::Empty;
        QTest::newRow("aes_decrypt(text, null)")
            << Call([] { return aes_decrypt("text", nullptr); }) << Expect::Empty;
        QTest::newRow("aes_decrypt(null, null)")
            << Call([] { return aes_decrypt(nullptr, nullptr); }) << Expect::Empty;
        QTest::newRow("aes_decrypt(garbage, key)")
            << Call([peer] { return aes_decrypt(garbage.constData(), peer); }) << Expect::Empty;
        QTest::newRow("aes_decrypt(huge, huge)")
            << Call([] { return aes_decrypt(huge.constData(), huge.constData()); })
            << Expect::Empty;
        QTest::newRow("hash_sha256(null)")
            << Call([] { return hash_sha256(nullptr); }) << Expect::Null;
        QTest::newRow("localstorage_write(null)")
            << Call([] { return localstorage_write(nullptr); }) << Expect::Null;
        QTest::newRow("localstorage_read(null)")
            << Call([] { return localstorage_read(nullptr); }) << Expect::Empty;
        QTest::newRow("localstorage_read(empty)")
            << Call([] { return localstorage_read(""); }) << Expect::Empty;
        QTest::newRow("localstorage_read(garbage)")
            << Call([] { return localstorage_read(garbage.constData()); }) << Expect::Empty;
        // The tag is right, so this value gets past the prefix check and has to be refused for its
        // content.
        QTest::newRow("localstorage_read(v1:garbage)")
            << Call([] { return localstorage_read("v1:!!!!"); }) << Expect::Empty;
    }
    void nullAndGarbageArguments() {
        QFETCH(Call, call);
        QFETCH(Expect, expect);
        const char* result = call();
        if (expect == Expect::Null) {
            QCOMPARE(result, nullptr);
        } else {
            // Must come before the comparison: a QByteArray built from null also equals an empty
            // one, so a null result would otherwise pass as empty.
            QVERIFY(result != nullptr);
            QCOMPARE(QByteArray(result), QByteArray());
        }
    }
};

AGENT_TEST_MAIN(AgentSecurityApiTest, None)
#include "agent_security_api_test.moc"
