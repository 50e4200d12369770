// Reading and writing entities over their field tables, and the registry.
#include "json/entity_json.h"

#include <QTest>
#include <any>

#include "console_line_capture.h"
#include "conversion_seam.h"
#include "entity/agent_order_respond_v2_entity.h"
#include "entity/id_wrapper_entity.h"
#include "entity/inquiry_duration_service_respond_entity.h"
#include "entity/logcat_respond_entity.h"
#include "entity/province_and_city_respond_entity.h"
#include "entity/secret_respond_entity.h"
#include "entity/upload_respond_entity.h"
#include "test_main.h"

using agent::field;
using agent::Json;
using conversion_seam::listAs;
using conversion_seam::readAs;

namespace {

// Known to exist, never registered: nested use must fail softly.
struct UnregisteredPart {
    AGENT_ENTITY(UnregisteredPart);

    QString name;

    // Each entry ties a JSON key to a member; reading and writing both work from this table.
    static constexpr auto fields = std::tuple{
        field("name", &UnregisteredPart::name),
    };
};

// Every field kind, with nested entities that are registered.
struct SampleOrderEntity {
    // The C++ type of a member decides what a missing or null value becomes, so each member below
    // stands for one such rule.
    AGENT_ENTITY(SampleOrderEntity);

    QString id;
    qint64 step = 0;
    // Left none when the key is absent or the value has the wrong shape, and written as null.
    std::optional<agent::UploadRespondEntity> cover;
    // A plain list has no unset state: an absent key or null leaves it empty, and it is written as
    // [].
    QList<agent::IdWrapperEntity> items;
    std::optional<QList<QString>> tags;
    // An absent key leaves this unset without failing the read. Using or writing it then throws,
    // so tests that write the entity must supply counts, even if only as [].
    agent::Required<QList<qint64>> counts;
    // Untyped elements are taken over as they are, so a null element is allowed here though typed
    // lists refuse it.
    QList<Json> resources;
    std::optional<QDateTime> at;
    Json extra;
    // Its type is missing from the registry, so even a well-formed object leaves this none and
    // logs a line.
    std::optional<UnregisteredPart> part;

    // The order of the entries is the order of the keys in the written JSON, which the expected
    // texts below depend on.
    static constexpr auto fields = std::tuple{
        field("id", &SampleOrderEntity::id),
        field("step", &SampleOrderEntity::step),
        field("cover", &SampleOrderEntity::cover),
        field("items", &SampleOrderEntity::items),
        field("tags", &SampleOrderEntity::tags),
        field("counts", &SampleOrderEntity::counts),
        field("resources", &SampleOrderEntity::resources),
        field("at", &SampleOrderEntity::at),
        field("extra", &SampleOrderEntity::extra),
        field("part", &SampleOrderEntity::part),
    };
};

// No fields at all: reading ignores the object, writing gives {}.
struct EmptyEntity {
    AGENT_ENTITY(EmptyEntity);

    static constexpr auto fields = std::tuple{};
};

Json json(const char* text) {
    return agent::parseJson(text);
}

// Comparing the dumped text rather than the Json values makes key order part of the check.
QString dump(const Json& value) {
    return agent::toQString(agent::dumpJson(value));
}

// Gives an empty text when nothing was thrown, so comparing with a non-empty message also fails if
// the action succeeds. Exceptions other than DecodeError pass through.
QString errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const agent::DecodeError& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

}  // namespace

// Reads go through readAs and listAs, while writes call toJson on the entity itself. Only the
// reading side therefore changes with the build, and values, error texts and logged lines must be
// the same on both paths.
class EntityJsonTest : public QObject {
    Q_OBJECT

  private slots:
    void emptyObjectGivesDefaults();
    void requiredFieldsFailWhenUsedUnset();
    void roundTripKeepsDeclarationOrder();
    void unusableValuesKeepDefaults();
    void nestedEntitiesGoThroughTheRegistry();
    void listFields_data();
    void listFields();
    void writingNestedValues();
    void entityWithoutFields();
    void convertList_data();
    void convertList();
    void uploadTextForm();
    void registryNamesInOrder();
    void registryBuildsByName();
    void registryRefuses_data();
    void registryRefuses();
};

void EntityJsonTest::emptyObjectGivesDefaults() {
    // Set up before the first read, so that the last check of this slot covers both reads: absent
    // keys are normal and must log nothing.
    ConsoleLineCapture capture;
    const auto log = readAs<agent::LogcatRespondEntity>(Json::object());
    QCOMPARE(log, agent::LogcatRespondEntity{});
    QCOMPARE(log.status, qint64(0));
    QVERIFY(log.requestUrl.isEmpty());
    QCOMPARE(dump(log.toJson()),
             QString(R"({"status":0,"requestUrl":"","requestMethod":"","requestIp":"",)"
                     R"("requestPort":0,"serverPort":0,"requestHost":"","requestTime":"",)"
                     R"("respondTime":"","requestContent":"","requestHeaders":"",)"
                     R"("requestTokenAuthenticator":"","requestToken":"","userId":"",)"
                     R"("respondContent":"","respondHeaders":""})"));

    const auto order = readAs<SampleOrderEntity>(Json::object());
    QVERIFY(!order.cover.has_value());
    QVERIFY(order.items.isEmpty());
    QVERIFY(!order.tags.has_value());
    // Reading succeeds although counts is required; the failure is put off until the field is
    // used.
    QVERIFY(!order.counts.hasValue());
    QVERIFY(order.extra.is_null());
    QVERIFY(capture.lines().isEmpty());
}

void EntityJsonTest::requiredFieldsFailWhenUsedUnset() {
    const auto secret =
        readAs<agent::SecretRespondEntity>(json(R"({"data": "x", "timestamp": 5})"));
    QCOMPARE(secret.data.value(), QString("x"));
    QCOMPARE(secret.timestamp.value(), qint64(5));
    QVERIFY(!secret.signature.hasValue());
    // An unset field still knows its key after a read and names it in the error. Writing, checked
    // next, puts the entity's name in front as well.
    QCOMPARE(errorOf([&] { (void)secret.signature.value(); }),
             QString(R"(required field "signature" is unset)"));
    QCOMPARE(errorOf([&] { (void)secret.toJson(); }),
             QString("SecretRespondEntity.signature: required field is unset"));

    const auto id = readAs<agent::IdWrapperEntity>(Json::object());
    QCOMPARE(errorOf([&] { (void)*id.id; }), QString(R"(required field "id" is unset)"));

    // A required list left unset by an absent key fails the same way.
    const auto order = readAs<SampleOrderEntity>(Json::object());
    // The arrow operator checks for a value just as value() and the star operator do, so no access
    // yields an empty list by accident.
    QCOMPARE(errorOf([&] { (void)order.counts->size(); }),
             QString(R"(required field "counts" is unset)"));
}

void EntityJsonTest::roundTripKeepsDeclarationOrder() {
    const Json inOrder = json(R"({"eTag":"e1","fileName":"a/b.png","success":true})");
    QCOMPARE(dump(readAs<agent::UploadRespondEntity>(inOrder).toJson()), dump(inOrder));

    // Keys in another order, and values in other forms, are written back in
    // declaration order with their converted types.
    const Json shuffled = json(R"({"success": "1", "fileName": 7, "eTag": "e1"})");
    // Each value is converted to its member's type on reading: the text "1" becomes true and the
    // number 7 becomes "7".
    QCOMPARE(dump(readAs<agent::UploadRespondEntity>(shuffled).toJson()),
             QString(R"({"eTag":"e1","fileName":"7","success":true})"));

    // Holds a number as text and a key that the table does not have; the first is converted and
    // the second ignored.
    const Json log = json(R"({"requestUrl": "/manager/logcat", "status": "404", "x": 1})");
    const auto entity = readAs<agent::LogcatRespondEntity>(log);
    QCOMPARE(entity.status, qint64(404));
    QCOMPARE(entity.requestUrl, QString("/manager/logcat"));
    // Writing and reading again must give an equal entity, including the members that were absent
    // at first and are now written with their defaults.
    QCOMPARE(readAs<agent::LogcatRespondEntity>(entity.toJson()), entity);
}

void EntityJsonTest::unusableValuesKeepDefaults() {
    ConsoleLineCapture capture;
    // One unusable field does not stop the others: serverPort is still read after two bad values.
    // A null is no error either; it leaves the default without a line in the log.
    const auto entity = readAs<agent::LogcatRespondEntity>(
        json(R"({"status": "abc", "requestPort": "NaN", "serverPort": 8443, "userId": null})"));
    QCOMPARE(entity.status, qint64(0));
    QCOMPARE(entity.requestPort, qint64(0));
    QCOMPARE(entity.serverPort, qint64(8443));
    QVERIFY(entity.userId.isEmpty());
    // "abc" simply holds no number; "NaN" is a number that no integer can hold.
    QCOMPARE(capture.lines(), QStringList{"asT<int> cannot truncate a non-finite number to an "
                                          "integer (no stack trace) at "
                                          "LogcatRespondEntity.requestPort"});
}

void EntityJsonTest::nestedEntitiesGoThroughTheRegistry() {
    ConsoleLineCapture capture;
    // Conversion also applies inside nested entities: success is given as 1 and becomes true, and
    // the second id is the number 2 and becomes "2".
    const auto order = readAs<SampleOrderEntity>(json(R"({
        "cover": {"eTag": "e", "fileName": "c.png", "success": 1},
        "items": [{"id": "a"}, {"id": 2}],
        "part": {"name": "p"}
    })"));
    QVERIFY(order.cover.has_value());
    QCOMPARE(order.cover->fileName.value(), QString("c.png"));
    QCOMPARE(order.cover->success.value(), true);
    QCOMPARE(order.items.size(), 2);
    QCOMPARE(order.items[1].id.value(), QString("2"));
    // The missing registration costs only this field; cover and items of the same object are
    // filled.
    QVERIFY(!order.part.has_value());
    QCOMPARE(capture.lines(),
             QStringList{"asT<UnregisteredPart> UnregisteredPart unimplemented,you can try running "
                         "the app again (no stack trace) at SampleOrderEntity.part"});

    // A nested entity of the wrong shape is reported and left none.
    ConsoleLineCapture second;
    // Unlike a list of the wrong shape, which throws, a single nested entity of the wrong shape
    // leaves the rest of the order readable.
    QVERIFY(!readAs<SampleOrderEntity>(json(R"({"cover": "c.png"})")).cover.has_value());
    QCOMPARE(second.lines(),
             QStringList{"asT<UploadRespondEntity> UploadRespondEntity needs a JSON object, got "
                         "string (no stack trace) at SampleOrderEntity.cover"});
}

// The last column holds only the four list members of the written JSON; listFields adds the fixed
// keys before and after them. A row expects either an error or a written text, never both.
void EntityJsonTest::listFields_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("written");
    const QString defaults = R"("items":[],"tags":null,"counts":[],"resources":[])";
    // counts is given as [] because it is required: without it the write that follows the read
    // would throw. The rows that expect an error can leave it out, since they fail during the
    // read.
    QTest::newRow("null lists keep defaults")
        << QByteArray(R"({"items": null, "tags": null, "counts": [], "resources": null})")
        << QString() << defaults;
    // Texts are trimmed and hexadecimal is understood, so " 0x10 " gives 16, and 3.5 is cut to 3.
    // In tags, 1 and true become the texts "1" and "true".
    QTest::newRow("elements converted")
        << QByteArray(R"({"tags": [1, true, "x"], "counts": ["2", 3.5, " 0x10 "]})") << QString()
        << R"("items":[],"tags":["1","true","x"],"counts":[2,3,16],"resources":[])";
    QTest::newRow("untyped elements kept, null included")
        << QByteArray(R"({"counts": [], "resources": [1, null, {"b": 2, "a": 1}]})") << QString()
        << R"("items":[],"tags":null,"counts":[],"resources":[1,null,{"b":2,"a":1}])";
    // An object is not taken as a list with one element; the error gives the entity, the field and
    // the type that was found.
    QTest::newRow("not a list") << QByteArray(R"({"items": {"id": "a"}})")
                                << "SampleOrderEntity.items: expected a list, got object"
                                << QString();
    // Elements are counted from 0, so element 1 is the second one, the bare 5. One bad element
    // fails the whole read instead of being skipped, which would shift the rest.
    QTest::newRow("element that is not an entity")
        << QByteArray(R"({"items": [{"id": "a"}, 5]})")
        << "SampleOrderEntity.items: element 1 cannot be read as IdWrapperEntity" << QString();
    // A null inside a typed list is an error, although null in place of the whole list is
    // accepted.
    QTest::newRow("null element") << QByteArray(R"({"tags": ["a", null]})")
                                  << "SampleOrderEntity.tags: element 1 cannot be read as String"
                                  << QString();
    // The messages have their own type names: a qint64 element is called int and a QString element
    // String. An element without a number throws here, while a single integer field keeps its
    // default.
    QTest::newRow("element without a number")
        << QByteArray(R"({"counts": [1, "many"]})")
        << "SampleOrderEntity.counts: element 1 cannot be read as int" << QString();
}

void EntityJsonTest::listFields() {
    QFETCH(QByteArray, input);
    QFETCH(QString, error);
    QFETCH(QString, written);
    ConsoleLineCapture capture;
    const Json value = agent::parseJson(input.toStdString());
    if (!error.isEmpty()) {
        // The read alone has to throw; nothing is written in these rows.
        QCOMPARE(errorOf([&] { readAs<SampleOrderEntity>(value); }), error);
        return;
    }
    const Json out = readAs<SampleOrderEntity>(value).toJson();
    QCOMPARE(dump(out), R"({"id":"","step":0,"cover":null,)" + written +
                            R"(,"at":null,"extra":null,"part":null})");
    // Converting elements and keeping defaults for null lists must both stay silent.
    QVERIFY(capture.lines().isEmpty());
}

void EntityJsonTest::writingNestedValues() {
    SampleOrderEntity order;
    order.id = "o1";
    order.cover = agent::UploadRespondEntity{"e", "c.png", false};
    order.items = {agent::IdWrapperEntity{"i1"}};
    // Assigning an empty list sets the required field, which is different from leaving it unset;
    // without this line toJson would throw.
    order.counts = QList<qint64>{};
    // Written in UTC with milliseconds and a closing Z, so the expected text does not depend on
    // the time zone of the machine.
    order.at = QDateTime(QDate(2024, 5, 1), QTime(8, 30), Qt::UTC);
    order.extra = json(R"({"k": [1]})");
    QCOMPARE(dump(order.toJson()),
             QString(R"({"id":"o1","step":0,)"
                     R"("cover":{"eTag":"e","fileName":"c.png","success":false},)"
                     R"("items":[{"id":"i1"}],"tags":null,"counts":[],"resources":[],)"
                     R"("at":"2024-05-01T08:30:00.000Z","extra":{"k":[1]},"part":null})"));
    // The nulls for tags and part must read back as none, and the time as an equal QDateTime.
    QCOMPARE(readAs<SampleOrderEntity>(order.toJson()), order);

    // An unset required field deep inside stops the whole write.
    order.items.append(agent::IdWrapperEntity{});
    // The message names the inner entity and its field, not the order or the place in the list. No
    // partial JSON comes back.
    QCOMPARE(errorOf([&] { (void)order.toJson(); }),
             QString("IdWrapperEntity.id: required field is unset"));
}

void EntityJsonTest::entityWithoutFields() {
    QCOMPARE(dump(readAs<EmptyEntity>(json(R"({"a": 1})")).toJson()), QString("{}"));
    // The shape is checked even when there are no fields to read: unknown keys are ignored, but an
    // array is refused.
    QCOMPARE(errorOf([] { readAs<EmptyEntity>(json("[]")); }),
             QString("EmptyEntity needs a JSON object, got array"));
}

// A list at the top level has no entity or field to name, so its errors begin with "list". As with
// list fields, null counts as empty, while a null element is an error.
void EntityJsonTest::convertList_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("error");
    QTest::newRow("list") << QByteArray(R"([{"id": "1"}, {"id": "2", "more": 0}])")
                          << QStringList{"1", "2"} << QString();
    QTest::newRow("null") << QByteArray("null") << QStringList{} << QString();
    QTest::newRow("empty") << QByteArray("[]") << QStringList{} << QString();
    QTest::newRow("object") << QByteArray(R"({"id": "1"})") << QStringList{}
                            << "list: expected a list, got object";
    QTest::newRow("null element") << QByteArray(R"([{"id": "1"}, null])") << QStringList{}
                                  << "list: element 1 cannot be read as IdWrapperEntity";
}

void EntityJsonTest::convertList() {
    QFETCH(QByteArray, input);
    QFETCH(QStringList, ids);
    QFETCH(QString, error);
    const Json value = agent::parseJson(input.toStdString());
    if (!error.isEmpty()) {
        QCOMPARE(errorOf([&] { listAs<agent::IdWrapperEntity>(value); }), error);
        return;
    }
    QStringList read;
    for (const auto& entity : listAs<agent::IdWrapperEntity>(value)) {
        // The star operator throws if an id is unset, so an element read without its id could not
        // slip through as an empty text.
        read.append(*entity.id);
    }
    QCOMPARE(read, ids);
}

void EntityJsonTest::uploadTextForm() {
    const auto upload = readAs<agent::UploadRespondEntity>(
        json(R"({"success": true, "fileName": "图片/1.png", "eTag": "\"abc\""})"));
    // The text form follows the field table, not the input order. Quotes inside values are
    // escaped, while Chinese characters stay as they are.
    QCOMPARE(upload.toString(),
             QString(R"({"eTag":"\"abc\"","fileName":"图片/1.png","success":true})"));
    // The text form needs every required field as toJson does, so an entity read from {} can be
    // held but not printed.
    QVERIFY_THROWS_EXCEPTION(agent::DecodeError,
                             readAs<agent::UploadRespondEntity>(Json::object()).toString());
}

void EntityJsonTest::registryNamesInOrder() {
    // Names come back in the order given, not sorted and not hashed.
    const agent::JsonConvertClassCollection collection({
        agent::entityType<agent::UploadRespondEntity>(),
        agent::entityType<agent::IdWrapperEntity>(),
        agent::entityType<agent::LogcatRespondEntity>(),
    });
    QCOMPARE(collection.registeredTypeNames(),
             (QStringList{"UploadRespondEntity", "IdWrapperEntity", "LogcatRespondEntity"}));

    // The process-wide registry is the list of registered_entities.cpp, in
    // its order, and every entity of that list builds by its own name.
    const auto& registry = conversion_seam::jsonConvert().classCollection();
    QStringList listed;
    for (const agent::EntityType& type : agent::registeredEntityTypes()) {
        listed.append(agent::toQString(type.name));
        // The pointer is checked before its type is compared, so a missing name fails the test
        // with that name instead of crashing it.
        QVERIFY2(registry.find(type.name) && registry.find(type.name)->type == type.type,
                 type.name.data());
        // An empty object is enough to build every type, because absent required fields fail only
        // on use. The std::any must hold exactly the listed type.
        QVERIFY2(registry.construct(type.name, Json::object()).type() == type.type,
                 type.name.data());
    }
    // Comparing whole lists also catches entries that the registry has beyond the listed ones,
    // which the loop alone would miss.
    QCOMPARE(registry.registeredTypeNames(), listed);
    QVERIFY(registry.containsKey("SecretRespondEntity"));
    QVERIFY(registry.containsKey(QString("UploadRespondEntity")));
    // The sample can still be read directly through readAs; the registry matters for nested
    // entities and for building by name. Lookup is case-sensitive, as the next check shows.
    QVERIFY(!registry.containsKey("SampleOrderEntity"));
    QVERIFY(!registry.containsKey("uploadRespondEntity"));
}

void EntityJsonTest::registryBuildsByName() {
    const auto& registry = conversion_seam::jsonConvert().classCollection();
    const std::any built = registry.construct("IdWrapperEntity", json(R"({"id": "7"})"));
    // any_cast throws if the built object is of another type, so this checks the type as well as
    // the id.
    QCOMPARE(std::any_cast<const agent::IdWrapperEntity&>(built).id.value(), QString("7"));
    // The registry entry writes from the std::any itself, so a caller that knows only the name
    // needs no C++ type.
    QCOMPARE(dump(registry.find("IdWrapperEntity")->toJson(built)), QString(R"({"id":"7"})"));
    // An unknown name throws here, while an unregistered type met inside another entity is only
    // logged and left none.
    QCOMPARE(errorOf([&] { registry.construct("NoSuchEntity", Json::object()); }),
             QString("NoSuchEntity is not a registered entity type"));
    QCOMPARE(errorOf([&] { registry.construct("IdWrapperEntity", json("[]")); }),
             QString("IdWrapperEntity needs a JSON object, got array"));
}

void EntityJsonTest::registryRefuses_data() {
    QTest::addColumn<std::vector<agent::EntityType>>("types");
    QTest::addColumn<QString>("error");
    QTest::newRow("a name twice") << std::vector{agent::entityType<agent::IdWrapperEntity>(),
                                                 agent::entityType<agent::IdWrapperEntity>()}
                                  << "entity type registered twice: IdWrapperEntity";
    // The entity holds both a type and a plan. Only the type is given, so the error must name the
    // plan, the one that is missing.
    QTest::newRow("a nested entity missing")
        << std::vector{agent::entityType<agent::InquiryDurationServiceRespondEntity>(),
                       agent::entityType<agent::InquiryDurationServiceRespondType>()}
        << "entity type InquiryDurationServiceRespondEntity holds "
           "InquiryDurationServiceRespondPlan, which is not registered";
    // The check looks through the list to its element type; the row after this one does the same
    // for an optional member. Such gaps show when the registry is built rather than when a field
    // is first read.
    QTest::newRow("a list's entity missing")
        << std::vector{agent::entityType<agent::ProvinceAndCityRespondEntity>()}
        << "entity type ProvinceAndCityRespondEntity holds ProvinceAndCityRespondCities, which "
           "is not registered";
    QTest::newRow("a possibly absent entity missing")
        << std::vector{agent::entityType<agent::AgentOrderRespondV2Entity>()}
        << "entity type AgentOrderRespondV2Entity holds AgentOrderRespondV2BasicPaymentState, "
           "which is not registered";
}

void EntityJsonTest::registryRefuses() {
    QFETCH(std::vector<agent::EntityType>, types);
    QFETCH(QString, error);
    try {
        // The constructor does the checking, so a refused list leaves no registry behind.
        const agent::JsonConvertClassCollection registry(types);
        // Reached only if the constructor accepts the list; without it such a row would pass
        // unnoticed.
        QFAIL("the registry took the list");
    } catch (const std::logic_error& refused) {
        QCOMPARE(QString::fromUtf8(refused.what()), error);
    }
}

AGENT_TEST_MAIN(EntityJsonTest, Core)
#include "entity_json_test.moc"
