// The console signed in to a real agent-backend with its demo data, as the
// end-to-end tests of the console's pages start: one activated account, the
// console's settings pointed at the back end (its CA trusted), preferences in
// a temporary folder, a sign-in through the console's own sign-in logic, and
// a navigator with a first page under the pages the tests open.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "backend_process.h"
#include "navigator.h"
#include "preferences_store.h"

class SignedInConsole {
  public:
    // For initTestCase. False, with the reason in lastError(), when the back
    // end did not start, the account was not added or the sign-in did not
    // finish.
    bool start();
    // For cleanupTestCase, after the view models the test made: drops the
    // idle connections before the back end goes, then the session.
    void stop();

    QString lastError() const { return lastError_; }
    BackendProcess& backend() { return *backend_; }
    agent::Navigator& navigator() { return *navigator_; }

    template <class ViewModel>
    ViewModel* top() {
        return qobject_cast<ViewModel*>(navigator_->topViewModel());
    }

  private:
    QTemporaryDir directory_;
    std::unique_ptr<BackendProcess> backend_;
    std::unique_ptr<agent::PreferencesStore> store_;
    std::unique_ptr<agent::Navigator> navigator_;
    QString lastError_;
};
