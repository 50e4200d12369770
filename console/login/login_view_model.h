// The sign-in page: user name and password, the one-way switch to activation
// (replacing an initial password) when the back end asks for it, and the
// pairing that proves the agreed key before the home page opens.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>

#include "network/authed_http_client.h"
#include "network/no_authed_http_client.h"

namespace agent {

struct LoginRespondEntity;

class LoginViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route table")
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(bool activationMode READ activationMode NOTIFY stateChanged)
    Q_PROPERTY(Action action READ action NOTIFY stateChanged)
    Q_PROPERTY(QString userName READ userName WRITE setUserName NOTIFY userNameChanged)
    // The password, and in activation mode the initial password.
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY newPasswordChanged)
    // The new password typed a second time, so that a slip of the finger
    // does not become the account's password.
    Q_PROPERTY(QString newPasswordAgain READ newPasswordAgain WRITE setNewPasswordAgain NOTIFY
                   newPasswordAgainChanged)
    // Why the last session ended, when it was ended for the user (another
    // sign-in replaced it, or it expired); "" otherwise.
    Q_PROPERTY(QString signOutNotice READ signOutNotice CONSTANT)

  public:
    // What the bottom of the card shows.
    enum class Action {
        Continue,  // the "继续" button: proceed()
        Progress,  // a request is running
        Nothing,
    };
    Q_ENUM(Action)

    // Makes this attempt's key pair (the key agreement's instance).
    explicit LoginViewModel(QObject* parent = nullptr);

    QString title() const;
    bool activationMode() const { return activationMode_; }
    Action action() const;
    QString userName() const { return userName_; }
    QString password() const { return password_; }
    QString newPassword() const { return newPassword_; }
    QString newPasswordAgain() const { return newPasswordAgain_; }
    QString activationId() const { return activationId_; }
    QString signOutNotice() const { return signOutNotice_; }

    void setUserName(const QString& text);
    void setPassword(const QString& text);
    void setNewPassword(const QString& text);
    void setNewPasswordAgain(const QString& text);

    // The "继续" button: signs in, or activates, or (after an activation
    // that did not lead to pairing) opens the home page.
    Q_INVOKABLE void proceed();

  signals:
    void stateChanged();
    void userNameChanged();
    void passwordChanged();
    void newPasswordChanged();
    void newPasswordAgainChanged();

  private:
    enum class Request { None, InFlight, Finished };

    void initKeysWitOpenSSL();
    bool freshKeyPair();
    void endFailedSession();
    void submitLogin();
    void submitActivation();
    void takeLoginAnswer(const Resp& resp);
    void takeActivationAnswer(const Resp& resp);
    // Forgets the request so that "继续" returns.
    void abandon(Request& request, const QString& message);
    // Stores the token, agrees the key and pairs.
    void loginRespond(const LoginRespondEntity& entity);
    void takePairAnswer(const Resp& resp, const QString& key, const QString& origin);
    void openHome();
    void setRequest(Request& request, Request state);

    NoAuthedHttpClient publicClient_;
    AuthedHttpClient managerClient_;
    QString userName_;
    QString password_;
    QString newPassword_;
    QString newPasswordAgain_;
    bool activationMode_ = false;
    QString activationId_;
    QString signOutNotice_;
    Request login_ = Request::None;
    Request activation_ = Request::None;
    std::optional<QString> publicKey_;
    std::uint64_t keyHandle_ = 0;
    bool keyUsed_ = false;
};

}  // namespace agent
