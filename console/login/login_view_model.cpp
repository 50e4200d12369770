#include "login/login_view_model.h"

#include <QUuid>

#include "entity/login_initial_respond_entity.h"
#include "entity/login_pair_respond_entity.h"
#include "entity/login_respond_entity.h"
#include "logging.h"
#include "navigator.h"
#include "route_config.h"
#include "security/aes_gcm_crypt.h"
#include "security/ecdh.h"
#include "ui/snack_bar_service.h"

namespace agent {
namespace {

const QString kFailed = QStringLiteral("操作失败");

// The result as the entity; throws when it is missing or lacks a field, so
// nothing is acted on from half an answer.
template <class Entity>
Entity readResult(const Resp& resp) {
    if (!resp.result) throw DecodeError("the answer carries no result");
    Entity entity = jsonConvert().asT<Entity>(*resp.result).value();
    (void)entity.toJson();  // throws while a required field is unset
    return entity;
}

// Enough of a public key to recognise it in a log, never all of it.
QString maskedKey(const QString& key) {
    return key.left(6) + QString(33, QLatin1Char('*')) + key.right(4);
}

}  // namespace

LoginViewModel::LoginViewModel(QObject* parent) : QObject(parent) {
    initKeysWitOpenSSL();
}

void LoginViewModel::initKeysWitOpenSSL() {
    qCDebug(lcLogin).noquote() << "keygen-start============================";
    try {
        publicKey_ = ECDH::createSecret();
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

void LoginViewModel::submitLogin() {
    if (userName_.isEmpty()) return showSnackBar(QStringLiteral("请输入用户名"));
    if (password_.isEmpty()) return showSnackBar(QStringLiteral("请输入密码"));
    if (!publicKey_) return showSnackBar(QStringLiteral("正在生成密钥"));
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
    if (!publicKey_) return showSnackBar(QStringLiteral("正在生成密钥"));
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
    RouteConfig::storeToken(*entity.token);
    QString key;
    try {
        key = ECDH::sharedKey(*entity.accessKey);
    } catch (const std::exception& error) {
        qCCritical(lcLogin) << "the key agreement failed:" << error.what();
        throw;
    }
    const AesGcmCrypt crypt(key);
    const QString challenge = crypt.decryptString(*entity.diff);
    const QString origin = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString newSecret = crypt.encryptString(origin);
    managerClient_.pair(challenge, newSecret)
        .handle(
            this, [this, key, origin](const Resp& resp) { takePairAnswer(resp, key, origin); },
            [](const QString&) { qCCritical(lcLogin) << "the pairing answer could not be read"; });
}

void LoginViewModel::takePairAnswer(const Resp& resp, const QString& key, const QString& origin) {
    if (!resp.success) return;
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
