#include "network/network_thread.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QThread>
#include <mutex>

#include "network/http_transport.h"

namespace agent::network_thread {
namespace {

std::mutex mutex;
QThread* running = nullptr;
QObject* inbox = nullptr;  // lives on the thread; tasks are posted to it

// At the application's end: the manager and its replies are deleted on
// their own thread, then the thread ends.
void stop() {
    QThread* ending = nullptr;
    {
        const std::lock_guard lock(mutex);
        ending = running;
        running = nullptr;
    }
    if (ending == nullptr) return;
    QMetaObject::invokeMethod(
        inbox,
        [] {
            delete &HttpTransport::manager();
            delete inbox;
            inbox = nullptr;
        },
        Qt::BlockingQueuedConnection);
    ending->quit();
    ending->wait();
    delete ending;
}

void start() {
    const std::lock_guard lock(mutex);
    if (running == nullptr) {
        running = new QThread;
        running->setObjectName(QStringLiteral("agent-network"));
        inbox = new QObject;
        inbox->moveToThread(running);
        running->start();
        qAddPostRoutine(stop);
    }
}

}  // namespace

void post(std::function<void()> task) {
    start();
    QMetaObject::invokeMethod(inbox, std::move(task), Qt::QueuedConnection);
}

void runAndWaitIfRunning(std::function<void()> task) {
    {
        const std::lock_guard lock(mutex);
        if (running == nullptr) return;
    }
    QMetaObject::invokeMethod(inbox, std::move(task), Qt::BlockingQueuedConnection);
}

}  // namespace agent::network_thread
