#include "login/login_view_model.h"

#include <QUuid>

#include "core/first_frame.h"
#include "core/sign_out_reason.h"
#include "entity/login_initial_respond_entity.h"
#include "entity/login_pair_respond_entity.h"
#include "entity/login_respond_entity.h"
#include "logging.h"
#include "navigator.h"
#include "route_config.h"
#include "rules/password_rules.h"
#include "security/aes_gcm_crypt.h"
#include "security/ecdh.h"
#include "ui/snack_bar_service.h"

namespace agent {
namespace {

const QString kFailed = QStringLiteral("操作失败");

// The result as the entity. Only the fields this page uses must be there:
// reading an unset one throws, so nothing is acted on from half an answer.
template <class Entity>
Entity readResult(const Resp& resp) {
    if (!resp.result) throw DecodeError("the answer carries no result");
    return jsonConvert().asT<Entity>(*resp.result).value();
}

// What the login completion uses of a sign-in answer, read before anything
// is stored.
struct LoginAnswer {
    QString token;
    QString accessKey;
    QString diff;
};

LoginAnswer usedFields(const LoginRespondEntity& entity) {
    return {*entity.token, *entity.accessKey, *entity.diff};
}

// Enough of a public key to recognise it in a log, never all of it.
QString maskedKey(const QString& key) {
    return key.left(6) + QString(33, QLatin1Char('*')) + key.right(4);
}

}  // namespace

namespace {

QString noticeFor(SignOutReason reason) {
    switch (reason) {
        case SignOutReason::SignedInElsewhere:
            return QStringLiteral("您的账号已在其他地方登录，本机已退出，请重新登录");
        case SignOutReason::Expired:
        case SignOutReason::KeyLost:
            return QStringLiteral("登录已过期，请重新登录");
        case SignOutReason::None:
            break;
    }
    return {};
}

}  // namespace

LoginViewModel::LoginViewModel(QObject* parent)
    : QObject(parent), signOutNotice_(noticeFor(takeSignOutReason())) {
    // Loading the security library for it would hold the console's first
    // frame back; a sign-in sooner than that makes the pair itself.
    first_frame::runAfter(this, [this] {
        if (!publicKey_) initKeysWitOpenSSL();
    });
}

void LoginViewModel::initKeysWitOpenSSL() {
    qCDebug(lcLogin).noquote() << "keygen-start============================";
    publicKey_.reset();
    try {
        publicKey_ = ECDH::createSecret();
        keyHandle_ = ECDH::instanceHandle();
        keyUsed_ = false;
        qCDebug(lcLogin).noquote() << "pubKeyBytes:" + maskedKey(*publicKey_);
    } catch (const std::exception& error) {
        qCCritical(lcLogin) << "making the key pair failed:" << error.what();
    }
    qCDebug(lcLogin).noquote() << "keygen-end  ============================";
}

QString LoginViewModel::title() const {
    return activationMode_ ? QStringLiteral("激活帐号") : QStringLiteral("登录");
}

LoginViewModel::Action LoginViewModel::action() const {
    switch (activationMode_ ? activation_ : login_) {
        case Request::None:
            return Action::Continue;
        case Request::InFlight:
            return Action::Progress;
        case Request::Finished:
            // A finished activation offers the way to the home page.
            return activationMode_ ? Action::Continue : Action::Nothing;
    }
    return Action::Nothing;
}

void LoginViewModel::setUserName(const QString& text) {
    if (text == userName_) return;
    userName_ = text;
    emit userNameChanged();
}

void LoginViewModel::setPassword(const QString& text) {
    if (text == password_) return;
    password_ = text;
    emit passwordChanged();
}

void LoginViewModel::setNewPassword(const QString& text) {
    if (text == newPassword_) return;
    newPassword_ = text;
    emit newPasswordChanged();
}

void LoginViewModel::setNewPasswordAgain(const QString& text) {
    if (text == newPasswordAgain_) return;
    newPasswordAgain_ = text;
    emit newPasswordAgainChanged();
}

void LoginViewModel::setRequest(Request& request, Request state) {
    request = state;
    emit stateChanged();
}

void LoginViewModel::proceed() {
    if (!activationMode_) {
        if (login_ == Request::None) submitLogin();
        return;
    }
    if (activation_ == Request::None)
        submitActivation();
    else if (activation_ == Request::Finished)
        openHome();
}

// Each attempt agrees its key with a key pair of its own: the pair of an
// earlier attempt was used by the back end already, and a sign-out meanwhile
// released the instance behind it.
bool LoginViewModel::freshKeyPair() {
    if (publicKey_ && !keyUsed_ && ECDH::instanceHandle() == keyHandle_ && keyHandle_ != 0)
        return true;
    try {
        ECDH::releaseInstance();
    } catch (const std::exception& error) {
        qCCritical(lcLogin) << "releasing the earlier key pair failed:" << error.what();
    }
    initKeysWitOpenSSL();
    return publicKey_.has_value();
}

void LoginViewModel::submitLogin() {
    if (userName_.isEmpty()) return showSnackBar(QStringLiteral("请输入用户名"));
    if (password_.isEmpty()) return showSnackBar(QStringLiteral("请输入密码"));
    if (!freshKeyPair()) return showSnackBar(QStringLiteral("正在生成密钥"));
    keyUsed_ = true;
    setRequest(login_, Request::InFlight);
    publicClient_.login(userName_, password_, *publicKey_)
        .handle(
            this, [this](const Resp& resp) { takeLoginAnswer(resp); },
            [this](const QString&) { abandon(login_, kFailed); });
}

void LoginViewModel::takeLoginAnswer(const Resp& resp) {
    setRequest(login_, Request::Finished);
    if (!resp.success) return abandon(login_, resp.message);
    try {
        if (resp.code == 200) {
            loginRespond(readResult<LoginRespondEntity>(resp));
        } else if (resp.code == 201) {
            const auto initial = readResult<LoginInitialRespondEntity>(resp);
            activationId_ = *initial.rayId;
            activationMode_ = true;  // for good: there is no way back
            emit stateChanged();
        }
    } catch (const std::exception&) {
        // Not the reason: it could quote the answer, which holds the token.
        qCCritical(lcLogin) << "the sign-in answer could not be used";
        abandon(login_, kFailed);
    }
}

void LoginViewModel::submitActivation() {
    if (activationId_.isEmpty()) return showSnackBar(kFailed);
    if (newPassword_.isEmpty()) return showSnackBar(QStringLiteral("请输入新密码"));
    if (password_.isEmpty()) return showSnackBar(QStringLiteral("请输入初始密码"));
    const QByteArray typed = newPassword_.toUtf8();
    if (const auto problem =
            agent_rules::newPasswordProblem({typed.constData(), size_t(typed.size())});
        problem != agent_rules::NewPasswordProblem::None) {
        const std::string_view reason = agent_rules::newPasswordProblemText(problem);
        return showSnackBar(QString::fromUtf8(reason.data(), qsizetype(reason.size())));
    }
    if (newPasswordAgain_ != newPassword_)
        return showSnackBar(QStringLiteral("两次输入的新密码不一致"));
    if (!freshKeyPair()) return showSnackBar(QStringLiteral("正在生成密钥"));
    keyUsed_ = true;
    setRequest(activation_, Request::InFlight);
    publicClient_.activateAccount(activationId_, password_, newPassword_, *publicKey_)
        .handle(
            this, [this](const Resp& resp) { takeActivationAnswer(resp); },
            [this](const QString&) { abandon(activation_, kFailed); });
}

void LoginViewModel::takeActivationAnswer(const Resp& resp) {
    setRequest(activation_, Request::Finished);
    if (!resp.success) return abandon(activation_, resp.message);
    if (resp.code != 200) return;
    try {
        loginRespond(readResult<LoginRespondEntity>(resp));
    } catch (const std::exception&) {
        qCCritical(lcLogin) << "the activation answer could not be used";
        abandon(activation_, kFailed);
    }
}

void LoginViewModel::abandon(Request& request, const QString& message) {
    setRequest(request, Request::None);
    showSnackBar(message);
}

void LoginViewModel::loginRespond(const LoginRespondEntity& entity) {
    const LoginAnswer answer = usedFields(entity);
    RouteConfig::storeToken(answer.token);
    QString key;
    QString challenge;
    QString newSecret;
    const QString origin = QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        key = ECDH::sharedKey(answer.accessKey);
        const AesGcmCrypt crypt(key);
        challenge = crypt.decryptString(answer.diff);
        newSecret = crypt.encryptString(origin);
    } catch (const std::exception& error) {
        qCCritical(lcLogin) << "the key agreement failed:" << error.what();
        endFailedSession();
        throw;
    }
    Request& request = activationMode_ ? activation_ : login_;
    managerClient_.pair(challenge, newSecret)
        .handle(
            this, [this, key, origin](const Resp& resp) { takePairAnswer(resp, key, origin); },
            [this, &request](const QString&) {
                qCCritical(lcLogin) << "the pairing answer could not be read";
                endFailedSession();
                abandon(request, kFailed);
            });
}

void LoginViewModel::endFailedSession() {
    // The back end opened a session for this attempt: it is ended there too,
    // on a best-effort basis, and nothing of it stays stored here.
    managerClient_.logout();
    RouteConfig::clearAll();
}

void LoginViewModel::takePairAnswer(const Resp& resp, const QString& key, const QString& origin) {
    if (!resp.success) {
        // Without pairing the attempt has failed: "继续" returns so that the
        // user can sign in again, with a new key pair.
        endFailedSession();
        return abandon(activationMode_ ? activation_ : login_, resp.message);
    }
    std::optional<LoginPairRespondEntity> pair;
    try {
        pair = readResult<LoginPairRespondEntity>(resp);
        if (!*pair->validate || *pair->origin != origin) pair.reset();
    } catch (const std::exception&) {
        pair.reset();
    }
    if (pair) {
        showSnackBar(QStringLiteral("加密通信已建立"));
        RouteConfig::storeShareKey(key);
    } else {
        qCInfo(lcLogin) << "pairing refused: the session has no shared key";
    }
    openHome();
}

void LoginViewModel::openHome() {
    Navigator* navigator = Navigator::mounted();
    if (navigator != nullptr && navigator->topViewModel() == this)
        navigator->replaceNamed(kHomeRoute);
}

}  // namespace agent
