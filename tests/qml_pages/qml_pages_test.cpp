// Loads every page with its view model, in a window, against the fake back
// end, and fails on any QML warning. The pages behind the rail come from the
// home page's own list; any other page adds its row to pageCases().
// Through the accessibility interface, as assistive technology meets them,
// every control shown has a name, and its press or toggle action does what
// a click does.
#include <QtQml/qqmlextensionplugin.h>

#include <QAccessible>
#include <QFileInfo>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <map>
#include <memory>

#include "app/application_window.h"
#include "consult/consult_goods_page_view_model.h"
#include "consult/create_or_edit_consult_view_model.h"
#include "core/page_url.h"
#include "envelope.h"
#include "fake_backend.h"
#include "global_config.h"
#include "goods/create_or_edit_agent_service_view_model.h"
#include "goods/goods_manager_fragment_view_model.h"
#include "goods/goods_page_view_model.h"
#include "home/dashboard_view_model.h"
#include "home/home_pages.h"
#include "home/home_view_model.h"
#include "home/static_page_view_model.h"
#include "hospital/create_or_edit_hospital_view_model.h"
#include "hospital/hospital_details_view_model.h"
#include "hospital/hospital_fragment_view_model.h"
#include "inquiry_duration/create_or_edit_inquiry_duration_service_view_model.h"
#include "inquiry_duration/inquiry_duration_service_page_view_model.h"
#include "logcat/logcat_page_view_model.h"
#include "login/login_view_model.h"
#include "navigator.h"
#include "network/http_transport.h"
#include "notice/notice_manager_page_view_model.h"
#include "notice/notice_new_or_edit_page_view_model.h"
#include "order/agent_order_info_view_model.h"
#include "order/consultation_service_view_model.h"
#include "order/inquiry_order_info_view_model.h"
#include "order/inquiry_order_view_model.h"
#include "order/order_manager_view_model.h"
#include "preferences_store.h"
#include "quick_test_helpers.h"
#include "route_config.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_page_url.h"

// Turns a list of page descriptions into rows for three data-driven tests. A row's factory makes
// the view model, showPage() loads the QML around it in a window, and the test then walks the live
// item tree for warnings and field limits, for spoken names, or for working actions. The rows
// share one fake back end and one preferences store, which initTestCase() puts behind the global
// route configuration before a page opens. A row travels as an index into pageCases(), so that
// list must come out in the same order on each call. Helpers fail through QtTest macros, which
// leave only the helper itself, so callers ask currentTestFailed() before they go on.
Q_IMPORT_QML_PLUGIN(AgentConsolePlugin)

using namespace agent;

namespace {

// A console page by its path in the console; a test page by its address.
QUrl sourceUrl(const QString& source) {
    // The prefix decides: "login/LoginPage.qml" goes through pageUrl(), while a string that
    // already starts with "qrc:" is a full address and is used as it stands.
    return source.startsWith(u"qrc:") ? QUrl(source) : pageUrl(source);
}

// One row of the tests. With a null makeViewModel the page is created without a viewModel
// property; a factory that is set must not return null, or showPage() fails the row. A null
// exercise means that the page is only loaded and inspected. Only everyPageLoadsWithoutWarnings()
// runs the exercise.
struct PageCase {
    QString name;
    QString source;
    // The page's view model (null for pages without one), owned by `owner`.
    std::function<QObject*(QObject* owner)> makeViewModel;
    // What a user would do on the page; may fail the test.
    std::function<void(QQuickItem* page, QObject* viewModel)> exercise;
};

// The text fields of `root` that take texts of any length. The back end
// refuses texts over its limits, so every field holds one.
QStringList fieldsWithoutMaximumLength(QObject* root) {
    QStringList found;
    // An object can be reached both as a QObject child and as a visual child. The set keeps a
    // field from being listed twice and ends the walk where the two trees meet again.
    QSet<QObject*> seen;
    const std::function<void(QObject*)> visit = [&](QObject* object) {
        if (seen.contains(object)) return;
        seen.insert(object);
        const QByteArray type = object->metaObject()->className();
        // The class name of a type written in QML carries a generated suffix, so only its
        // beginning is compared. A field without the property reads as 0 and is reported like one
        // whose limit is 0 or less.
        if (type.startsWith("OutlinedField") && object->property("maximumLength").toInt() <= 0)
            found << object->property("label").toString();
        // Both trees are needed: a popup is a QObject child but no child item of its parent, while
        // an item made by a repeater or view may hang in the visual tree only.
        for (QObject* child : object->children()) visit(child);
        if (auto* item = qobject_cast<QQuickItem*>(object))
            for (QQuickItem* child : item->childItems()) visit(child);
    };
    visit(root);
    return found;
}

// A missing item gives a marker such as "<missing loginTitle>" instead of a null access, so the
// comparison in the caller fails with the name that was not found.
QString textOf(QQuickItem* page, const char* name) {
    QObject* item = findNamed(page, QLatin1String(name));
    return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
}

// The counterpart of showsActivation(): the same QML file with a view model on which proceed() was
// not called, so the ordinary password field shows and the initial one stays hidden.
void showsLogin(QQuickItem* page, QObject*) {
    QCOMPARE(textOf(page, "loginTitle"), QStringLiteral("登录"));
    QVERIFY(shownOnScreen(findItem(page, "passwordField")));
    QVERIFY(!shownOnScreen(findItem(page, "initialPasswordField")));
    QVERIFY(shownOnScreen(findItem(page, "continueButton")));
}

// Brings the view model into activation mode before the page exists. The login answer set in
// initTestCase() asks for a password change, and the wait runs the event loop until the view model
// has taken it in. On a timeout the result is null, which showPage() reports as a failure.
QObject* activationViewModel(QObject* owner) {
    auto* viewModel = new LoginViewModel(owner);
    viewModel->setUserName(QStringLiteral("alice"));
    viewModel->setPassword(QStringLiteral("initial-pw"));
    viewModel->proceed();
    if (!QTest::qWaitFor([viewModel] { return viewModel->activationMode(); })) return nullptr;
    return viewModel;
}

void showsActivation(QQuickItem* page, QObject*) {
    QCOMPARE(textOf(page, "loginTitle"), QStringLiteral("激活帐号"));
    QVERIFY(!shownOnScreen(findItem(page, "passwordField")));
    QQuickItem* initial = findItem(page, "initialPasswordField");
    QVERIFY(shownOnScreen(initial));
    // The password given to setPassword() in activationViewModel() must be carried over into this
    // field, though masked.
    QCOMPARE(initial->property("text").toString(), QStringLiteral("initial-pw"));
    QVERIFY(initial->property("textHidden").toBool());
    QQuickItem* fresh = findItem(page, "newPasswordField");
    QVERIFY(shownOnScreen(fresh));
    QVERIFY(fresh->property("textHidden").toBool());
    QVERIFY(!shownOnScreen(findItem(fresh, "maskToggle")));
    QQuickItem* again = findItem(page, "newPasswordAgainField");
    QVERIFY(shownOnScreen(again));
    QVERIFY(again->property("textHidden").toBool());
    QCOMPARE(again->property("label").toString(), QStringLiteral("确认新密码*"));
}

void walksTheRail(QQuickItem* page, QObject* viewModel) {
    auto* home = qobject_cast<HomeViewModel*>(viewModel);
    QQuickItem* stack = findItem(page, "homePages");
    QVERIFY(stack);
    for (int index = 0; index < kHomePageCount; ++index) {
        home->choose(index);
        QCOMPARE(stack->property("currentIndex").toInt(), index);
        QQuickItem* loader = findItem(page, QStringLiteral("homePage%1").arg(index));
        QVERIFY(loader);
        // Read right after choose() without a wait, so the chosen page has to be loaded by the
        // time choose() returns. Only its appearance on screen is waited for, and then it must
        // fill the stack exactly.
        auto* shown = qvariant_cast<QQuickItem*>(loader->property("item"));
        QVERIFY2(shown, qPrintable(QStringLiteral("page %1 did not load").arg(index)));
        QTRY_VERIFY(shownOnScreen(shown));
        QCOMPARE(shown->size(), stack->size());
    }
    // Logging out opens a dialog instead of switching pages. "opened" turns true only once the
    // opening transition is over and "visible" turns false only after the closing one, hence the
    // retries. Cancelling leaves the page signed in for the checks that follow.
    home->choose(kLogoutDestination);
    QObject* dialog = findNamed(page, "logoutDialog");
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(dialog->property("title").toString(), QStringLiteral("您确认要注销登录吗？"));
    home->cancelLogout();
    QTRY_VERIFY(!dialog->property("visible").toBool());
}

HospitalResponseEntity sampleHospital() {
    HospitalResponseEntity hospital;
    hospital.id = QStringLiteral("h-1");
    hospital.name = QStringLiteral("仁和医院");
    hospital.areaName = QStringLiteral("主院区");
    hospital.address = QStringLiteral("中山大道1号");
    hospital.introduction = QStringLiteral("简介");
    hospital.cover = QString();  // no picture to fetch
    return hospital;
}

// An empty optional makes the create row, a hospital the edit row. The callback returns a result
// that has already failed, so a form submitted by the action test gets its outcome without the
// back end.
QObject* hospitalForm(std::optional<HospitalResponseEntity> hospital, QObject* owner) {
    return new CreateOrEditHospitalViewModel(
        std::move(hospital), [](const HospitalFormValues&) { return Pending<Resp>::failed("-"); },
        {}, owner);
}

QObject* titled(QObject* owner, const char* title) {
    return new StaticPageViewModel(QString::fromUtf8(title), owner);
}

// Nothing loaded yet: every tile says so rather than showing zero.
void showsTheDashboard(QQuickItem* page, QObject*) {
    for (const char* tile :
         {"hospitals", "goods", "notices", "agentOrders", "inquiryOrders", "consultOrders"}) {
        // Object names are built from the tile's key, "dashboardTile_hospitals" for the first. The
        // value is then looked up inside that tile, because "tileValue" occurs in each of the six.
        QQuickItem* shown = findItem(page, QStringLiteral("dashboardTile_") + tile);
        QVERIFY2(shownOnScreen(shown), tile);
        QCOMPARE(textOf(shown, "tileValue"), QStringLiteral("—"));
    }
    QVERIFY(shownOnScreen(findItem(page, "dashboardWaiting")));
}

void showsBothTabs(QQuickItem* page, QObject*) {
    QObject* tabs = findNamed(page, "expressTabs");
    QVERIFY(tabs);
    QCOMPARE(textOf(page, "expressTab"), QStringLiteral("快递管理"));
    QCOMPARE(textOf(page, "addressTab"), QStringLiteral("收件地址管理"));
    QVERIFY(!shownOnScreen(findItem(page, "addAddressButton")));
    // Setting the index stands in for a click on the second tab. The add button belongs to that
    // tab alone: hidden before the change, shown after it, with a retry because the switch may
    // take a few frames.
    tabs->setProperty("currentIndex", 1);
    QQuickItem* add = findItem(page, "addAddressButton");
    QTRY_VERIFY(shownOnScreen(add));
    QCOMPARE(add->property("tooltip").toString(), QStringLiteral("添加收件地址"));
}

QObject* goodsForm(int type, QObject* owner) {
    return new CreateOrEditAgentServiceViewModel(std::nullopt, type, nullptr, nullptr, owner);
}

QObject* consultForm(QObject* owner) {
    return new CreateOrEditConsultViewModel(std::nullopt, nullptr, nullptr, owner);
}

QObject* inquiryDurationForm(QObject* owner) {
    return new CreateOrEditInquiryDurationServiceViewModel(std::nullopt, nullptr, nullptr, owner);
}

QObject* noticeForm(std::optional<NoticeInfoRespondEntity> notice, QObject* owner) {
    return new NoticeNewOrEditPageViewModel(std::move(notice), nullptr, nullptr, owner);
}

NoticeInfoRespondEntity sampleNotice() {
    NoticeInfoRespondEntity notice;
    notice.id = QStringLiteral("n-1");
    notice.title = QStringLiteral("停诊通知");
    notice.content = QStringLiteral("正文");
    return notice;  // no picture to fetch
}

// A completed order without pictures: every page of the details, none to fetch.
QObject* agentOrderDetails(QObject* owner) {
    const Json order =
        Json::parse(R"({"id":"o-1","step":7,"state":1,"basicOrderInfo":{"patientName":"张三"},
        "registrationOrderInfo":{},"resources":{"sendByPost":true,"expressNumber":"SF1"},
        "duration":{"type":{"value":1,"name":"按时"}},"trackBack":{"trackBack":1,"expressNumber":"SF2"}})");
    return new AgentOrderInfoViewModel(AgentOrderRespondV2Entity::fromJson(order), true, owner);
}

// A completed inquiry order: every page of its details.
QObject* inquiryOrderDetails(QObject* owner) {
    // The two questions differ in state, -1 and 1, so one load covers both.
    const Json order = Json::parse(R"({"id":"i-1","step":6,"state":1,"consultationState":1,
        "basicOrderInfo":{"patientName":"张三"},"registrationOrderInfo":{},
        "content":[{"id":"q-1","state":-1,"content":"问题"},{"id":"q-2","state":1,"content":"问题"}],
        "duration":{"type":{"value":2,"name":"问诊"}},"result":{"state":1,"content":"结果"}})");
    return new InquiryOrderInfoViewModel(InquiryOrderRespondEntity::fromJson(order), true, owner);
}

// The items a user acts on or types into: buttons of every kind (tabs,
// switches, delegates), editors and combo boxes, but not the parts of a
// combo box.
bool isControl(QQuickItem* item) {
    // The classes behind these controls are private to Qt Quick, so they are matched by name at
    // run time. inherits() also accepts derived classes, which takes in the console's own buttons
    // and fields built on them.
    return item->inherits("QQuickAbstractButton") || item->inherits("QQuickTextInput") ||
           item->inherits("QQuickTextEdit") || item->inherits("QQuickComboBox");
}

// Shown in the window: visible, and at least partly inside it.
bool shownInWindow(QQuickItem* item, QQuickWindow& window) {
    // isVisible() already takes hidden parents into account, but opacity() is the item's own
    // value. A transparent parent is noticed only because shownControls() stops there on its way
    // down.
    if (!item->isVisible() || item->opacity() <= 0) return false;
    const QRectF area = item->mapRectToScene(item->boundingRect());
    // Touching the edge is not enough: in a window 1280 wide, an item starting at x = 1279 counts
    // as shown and one starting at 1280 does not. An item without width or height is never shown.
    return !area.isEmpty() && area.intersects(QRectF(QPointF(0, 0), QSizeF(window.size())));
}

// Every control shown in the window (dialogs and sheets included).
QList<QQuickItem*> shownControls(QQuickWindow& window) {
    QList<QQuickItem*> found;
    const std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
        // An item that fails the test ends its whole branch, so nothing below a hidden or fully
        // transparent parent is collected.
        if (!shownInWindow(item, window)) return;
        if (isControl(item)) found << item;
        // The combo box itself is already in the list; its inner editor is part of it and would
        // otherwise be asked for a name of its own.
        if (item->inherits("QQuickComboBox")) return;
        for (QQuickItem* child : item->childItems()) visit(child);
    };
    // Open popups are found from here too, because Qt Quick Controls puts them in an overlay below
    // the window's content item.
    visit(window.contentItem());
    return found;
}

// The text for failure messages: the object name, or the class name where there is none, then the
// spoken name in quotes. A button called "maskToggle" without a name reads: maskToggle "".
QString describeControl(QQuickItem* item) {
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(item);
    return QStringLiteral("%1 \"%2\"")
        .arg(item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className())
                                          : item->objectName(),
             control ? control->text(QAccessible::Name)
                     : QStringLiteral("<not in the accessibility tree>"));
}

// What assistive technology reads as the control's name. The toolkit gives a
// masked editor no name but its description.
QString spokenName(QQuickItem* item) {
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(item);
    // A control that assistive technology cannot reach at all counts as one without a name.
    if (!control) return {};
    QString name = control->text(QAccessible::Name);
    // Only a password editor may fall back on its description; any other control that has just a
    // description is still reported.
    if (name.isEmpty() && control->state().passwordEdit)
        return control->text(QAccessible::Description);
    return name;
}

// The pages behind the rail, as the home page makes them, named by their
// QML file; a page on the rail needs no row of its own.
std::vector<PageCase> homePageCases() {
    // Keyed by the QML file name without its ending, the same string that becomes the row's name
    // below. Rail pages not listed here get no exercise.
    const std::map<QString, std::function<void(QQuickItem*, QObject*)>> exercises{
        {"HomeFragment", showsTheDashboard}, {"ExpressManagerPage", showsBothTabs}};
    std::vector<PageCase> cases;
    for (int index = 0; index < kHomePageCount; ++index) {
        // This page is made only to read its source. Its view model goes with the local owner at
        // the end of the round; the row's factory makes a fresh one for each test.
        QObject owner;
        const QString source = createHomePage(index, &owner).source.toString();
        // 13 is the length of "AgentConsole/", so an address ending in
        // "AgentConsole/order/InquiryOrder.qml" leaves "order/InquiryOrder.qml", the form
        // sourceUrl() expects, and the row is named "InquiryOrder".
        const QString path = source.mid(source.indexOf(QLatin1String("AgentConsole/")) + 13);
        const QString name = QFileInfo(path).completeBaseName();
        cases.push_back({name, path,
                         [index](QObject* owner) { return createHomePage(index, owner).viewModel; },
                         exercises.count(name) ? exercises.at(name) : nullptr});
    }
    return cases;
}

// Called once to name the rows and again in each test to fetch one by index, so the order must not
// depend on anything that changes between calls. One QML file may have several rows, each with
// another view model.
std::vector<PageCase> pageCases() {
    std::vector<PageCase> cases = homePageCases();
    std::vector<PageCase> others{
        {"LoginPage", "login/LoginPage.qml",
         [](QObject* owner) { return new LoginViewModel(owner); }, showsLogin},
        {"LoginPage activation", "login/LoginPage.qml", activationViewModel, showsActivation},
        {"HomePage", "home/HomePage.qml", [](QObject* owner) { return new HomeViewModel(owner); },
         walksTheRail},
        {"PlaceholderPage", agent_test::testPageUrl(u"PlaceholderPage.qml").toString(),
         [](QObject* owner) { return titled(owner, "服务管理"); }, nullptr},
        {"UnknownRoutePage", "ui/UnknownRoutePage.qml", nullptr, nullptr},
        {"CreateOrEditHospital create", "hospital/CreateOrEditHospital.qml",
         [](QObject* owner) { return hospitalForm(std::nullopt, owner); }, nullptr},
        {"CreateOrEditHospital edit", "hospital/CreateOrEditHospital.qml",
         [](QObject* owner) { return hospitalForm(sampleHospital(), owner); }, nullptr},
        {"HospitalDetails", "hospital/HospitalDetails.qml",
         [](QObject* owner) { return new HospitalDetailsViewModel(sampleHospital(), owner); },
         nullptr},
        {"GoodsPage", "goods/GoodsPage.qml",
         [](QObject* owner) { return new GoodsPageViewModel(2, owner); }, nullptr},
        {"CreateOrEditAgentService", "goods/CreateOrEditAgentService.qml",
         [](QObject* owner) { return goodsForm(1, owner); }, nullptr},
        {"CreateOrEditConsult", "consult/CreateOrEditConsult.qml", consultForm, nullptr},
        {"CreateOrEditInquiryDurationService",
         "inquiry_duration/CreateOrEditInquiryDurationService.qml", inquiryDurationForm, nullptr},
        {"NoticeNewOrEditPage create", "notice/NoticeNewOrEditPage.qml",
         [](QObject* owner) { return noticeForm(std::nullopt, owner); }, nullptr},
        {"NoticeNewOrEditPage edit", "notice/NoticeNewOrEditPage.qml",
         [](QObject* owner) { return noticeForm(sampleNotice(), owner); }, nullptr},
        {"AgentOrderInfoPage", "order/AgentOrderInfoPage.qml", agentOrderDetails, nullptr},
        {"InquiryOrder", "order/InquiryOrder.qml",
         [](QObject* owner) { return new InquiryOrderViewModel(owner, [] { return true; }); },
         nullptr},
        {"InquiryOrderInfoPage", "order/AgentOrderInfoPage.qml", inquiryOrderDetails, nullptr},
        {"ConsultationService", "order/ConsultationService.qml",
         [](QObject* owner) { return new ConsultationServiceViewModel(owner); }, nullptr},
    };
    cases.insert(cases.end(), others.begin(), others.end());
    return cases;
}

// The page of the row in a window of its own, drawn once.
struct ShownPage {
    Navigator navigator{nullptr};  // what pages reach as AppNavigator
    // Members are destroyed from the last to the first, and the order matters: the page in
    // `created` goes before the window that shows it, the engine that runs it, the view model held
    // by `owner` and the navigator it may call.
    QObject owner;
    QObject* viewModel = nullptr;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QObject> created;
    QQuickItem* item = nullptr;
};
// Fills a structure given by reference because the QtTest macros need a function that returns
// void. After a failure `shown` may be half filled, with `item` null, so check currentTestFailed()
// before using it.
void showPage(const PageCase& page, ShownPage& shown) {
    shown.viewModel = page.makeViewModel ? page.makeViewModel(&shown.owner) : nullptr;
    if (page.makeViewModel) QVERIFY(shown.viewModel);
    shown.engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    shown.window.resize(1280, 800);
    QQmlComponent component(&shown.engine, sourceUrl(page.source));
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    // The view model is handed over during creation, not set afterwards, so the first evaluation
    // of the page's bindings already sees it and does not warn about a null object.
    shown.created.reset(
        shown.viewModel ? component.createWithInitialProperties(
                              {{QStringLiteral("viewModel"), QVariant::fromValue(shown.viewModel)}})
                        : component.create());
    // The cast gives null both when creation failed and when the root object is no visual item, so
    // one check covers the two.
    shown.item = qobject_cast<QQuickItem*>(shown.created.get());
    QVERIFY2(shown.item, qPrintable(component.errorString()));
    // Sets the visual parent only; `created` still owns the page.
    shown.item->setParentItem(shown.window.contentItem());
    shown.item->setSize(shown.window.size());
    // The spy has to exist before show(), or the first frame could pass uncounted.
    QSignalSpy frames(&shown.window, &QQuickWindow::frameSwapped);
    shown.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    QTRY_VERIFY(frames.count() > 0);
}

}  // namespace

class QmlPagesTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir directory_;
    // RouteConfig gets this object as a bare pointer, so it must be detached in cleanupTestCase()
    // before the store is destroyed. The store is declared after the directory that holds its file
    // and so goes first.
    std::unique_ptr<PreferencesStore> store_;
    std::unique_ptr<FakeBackend> backend_;

  private slots:
    void initTestCase() {
        setUpLookAndLanguage(*QCoreApplication::instance());
        store_ = std::make_unique<PreferencesStore>(directory_.filePath("preferences.ini"));
        // Comes before the token and the key are stored, as these calls work on the preferences
        // set here.
        RouteConfig::setPreferences(store_.get());
        RouteConfig::storeToken("token-1");
        RouteConfig::storeShareKey("MDEyMzQ1Njc4OWFiY2RlZjAxMjM0NTY3ODlhYmNkZWY=");
        backend_ = std::make_unique<FakeBackend>();
        pointConsoleAt(*backend_);
        GlobalConfig::reload();
        // What the pages ask for when they open.
        backend_->answer("GET", "/manager/agent/support_remote_service", 200, okEnvelope(true));
        backend_->answer("GET", "/manager/inquiry/support_remote_service", 200, okEnvelope(true));
        // The HTTP status is 200 while the envelope carries its own code, 201. The
        // changePasswordNeeded flag is what the activation row depends on.
        backend_->answer(
            "POST", "/api/login/mgr", 200,
            envelope(201, "操作成功", true, {{"rayId", "ray-1"}, {"changePasswordNeeded", true}}));
    }
    void cleanupTestCase() {
        // Connections are dropped while the back end still exists; only then is it destroyed.
        HttpTransport::clearConnections();
        backend_.reset();
        RouteConfig::setPreferences(nullptr);
    }

    void everyPageLoadsWithoutWarnings_data() {
        QTest::addColumn<int>("row");
        const auto cases = pageCases();
        // Only the index is passed as test data; the row itself holds functions and is fetched
        // again in the test.
        for (int row = 0; row < int(cases.size()); ++row)
            QTest::newRow(qPrintable(cases[row].name)) << row;
    }
    void everyPageLoadsWithoutWarnings() {
        QFETCH(int, row);
        const PageCase page = pageCases()[row];
        // Starts before the page is made, so that warnings from loading and creation are caught as
        // well.
        WarningCapture warnings;
        ShownPage shown;
        showPage(page, shown);
        // A failed check in showPage() returns only from showPage(). Without this line the test
        // would go on with a null item.
        if (QTest::currentTestFailed()) return;
        QQuickWindow& window = shown.window;
        QObject* viewModel = shown.viewModel;
        QQuickItem* item = shown.item;
        QSignalSpy frames(&window, &QQuickWindow::frameSwapped);

        if (page.exercise) page.exercise(item, viewModel);
        if (QTest::currentTestFailed()) return;
        // Runs after the exercise, so that fields on pages loaded by it, such as those behind the
        // rail, are looked at too.
        const QStringList unlimited = fieldsWithoutMaximumLength(item);
        QVERIFY2(unlimited.isEmpty(), qPrintable("no maximum length: " + unlimited.join(", ")));
        // One more frame, so that warnings of the last state show too.
        const qsizetype drawn = frames.count();
        // A window in which nothing changes draws no new frame, so one is requested. The count is
        // taken first: with 3 frames seen, the wait ends at the fourth.
        window.update();
        QTRY_VERIFY(frames.count() > drawn);
        QVERIFY2(warnings.messages().isEmpty(), qPrintable(warnings.messages().join('\n')));
    }

    void everyControlShownHasAName_data() { everyPageLoadsWithoutWarnings_data(); }
    void everyControlShownHasAName() {
        QFETCH(int, row);
        ShownPage shown;
        showPage(pageCases()[row], shown);
        if (QTest::currentTestFailed()) return;
        // The exercise is not run here, so the controls are those of the page as it opens. A name
        // made only of spaces counts as none.
        const auto controls = shownControls(shown.window);
        QStringList unnamed;
        for (QQuickItem* control : controls)
            if (spokenName(control).trimmed().isEmpty()) unnamed << describeControl(control);
        QVERIFY2(unnamed.isEmpty(), qPrintable("without a name: " + unnamed.join(", ")));
    }

    // A press (or, on a switch, a toggle) through the accessibility interface
    // emits what a click emits. Each control is pressed while it still shows:
    // a press may open a dialog or change the page.
    void everyActionDoesWhatAClickDoes_data() { everyPageLoadsWithoutWarnings_data(); }
    void everyActionDoesWhatAClickDoes() {
        QFETCH(int, row);
        ShownPage shown;
        showPage(pageCases()[row], shown);
        if (QTest::currentTestFailed()) return;
        // The list is fixed before the first press, so buttons of a dialog that opens later are
        // not pressed. Guarded pointers turn null when a press destroys a control that is still
        // waiting its turn.
        QList<QPointer<QQuickItem>> controls;
        for (QQuickItem* control : shownControls(shown.window))
            if (control->inherits("QQuickAbstractButton")) controls << control;
        QStringList idle;
        for (const QPointer<QQuickItem>& item : controls) {
            // Checked again just before each press, because an earlier one may have removed,
            // covered by hiding, or disabled this control; such a control is skipped, not
            // reported.
            if (!item || !shownInWindow(item, shown.window) || !item->isEnabled()) continue;
            QAccessibleInterface* control = QAccessible::queryAccessibleInterface(item);
            QAccessibleActionInterface* actions = control ? control->actionInterface() : nullptr;
            const QStringList names = actions ? actions->actionNames() : QStringList();
            // A switch flips by its toggle; every other button is pressed.
            const bool toggles = item->property("checkable").toBool() &&
                                 names.contains(QAccessibleActionInterface::toggleAction());
            // The signal is named as text because the item is known here only as a QQuickItem,
            // which declares neither signal.
            QSignalSpy clicked(item.data(), toggles ? SIGNAL(toggled()) : SIGNAL(clicked()));
            if (actions)
                actions->doAction(toggles ? QAccessibleActionInterface::toggleAction()
                                          : QAccessibleActionInterface::pressAction());
            // Exactly one signal is expected: none means the action is not wired up, two that it
            // acts twice. A control without an action interface stays at 0 and is listed as well.
            if (clicked.count() != 1) idle << describeControl(item);
        }
        QVERIFY2(idle.isEmpty(), qPrintable("an action that does nothing: " + idle.join(", ")));
    }
};

AGENT_TEST_MAIN(QmlPagesTest, Gui)
#include "qml_pages_test.moc"
