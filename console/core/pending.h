// A pending result: the value of an operation that completes later on the UI
// thread, or fails with a message.
//
// Rules every caller relies on:
//  * continuations always run from the event loop, never inside the call that
//    attached them or the call that completed the operation;
//  * a continuation tied to a receiver never runs once the receiver is gone;
//  * a failure (or an exception thrown by a continuation) travels down the
//    failure path as a message and never reaches the event loop;
//  * `then` composes: its continuation may return a plain value or another
//    Pending, and the result is a new Pending of that value.
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace agent {

// Thrown by code running inside a continuation to fail the chain on purpose.
class OperationError : public std::exception {
  public:
    explicit OperationError(QString message)
        : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

  private:
    QString message_;
    QByteArray utf8_;
};

namespace detail {

// Turns whatever a continuation threw into the failure message.
QString describeException(const std::exception_ptr& error);

// Runs `task` from the event loop of the application's thread.
void postToUiThread(std::function<void()> task);

// Reports a failure that reached a terminal continuation without a handler.
void reportUnhandledFailure(const QString& message);

template <typename T>
struct PendingState {
    std::optional<T> value;
    std::optional<QString> error;
    std::vector<std::function<void()>> waiting;

    bool finished() const { return value.has_value() || error.has_value(); }

    void settle() {
        auto callbacks = std::move(waiting);
        waiting.clear();
        for (auto& callback : callbacks) postToUiThread(std::move(callback));
    }

    void whenFinished(std::function<void()> callback) {
        if (finished())
            postToUiThread(std::move(callback));
        else
            waiting.push_back(std::move(callback));
    }
};

}  // namespace detail

template <typename T>
class Pending;

template <typename T>
struct IsPending : std::false_type {};
template <typename T>
struct IsPending<Pending<T>> : std::true_type {};

// The producing side of a Pending. Completing twice keeps the first outcome.
template <typename T>
class Promise {
  public:
    Promise() : state_(std::make_shared<detail::PendingState<T>>()) {}

    void resolve(T value) const {
        if (state_->finished()) return;
        state_->value = std::move(value);
        state_->settle();
    }
    // NOLINTNEXTLINE(performance-unnecessary-value-param): moved below
    void fail(QString message) const {
        if (state_->finished()) return;
        state_->error = std::move(message);
        state_->settle();
    }
    Pending<T> pending() const { return Pending<T>(state_); }

  private:
    std::shared_ptr<detail::PendingState<T>> state_;
};

template <typename T>
class Pending {
  public:
    using ValueType = T;

    Pending() : state_(std::make_shared<detail::PendingState<T>>()) {}

    static Pending resolved(T value) {
        Promise<T> promise;
        promise.resolve(std::move(value));
        return promise.pending();
    }
    static Pending failed(QString message) {
        Promise<T> promise;
        promise.fail(std::move(message));
        return promise.pending();
    }

    bool isFinished() const { return state_->finished(); }
    bool hasValue() const { return state_->value.has_value(); }
    bool hasError() const { return state_->error.has_value(); }
    // Only meaningful once finished.
    const T& value() const { return *state_->value; }
    QString error() const { return state_->error.value_or(QString()); }

    // Runs `onValue` with the value, or `onError` with the failure message.
    // Neither runs once `receiver` is destroyed. Exceptions thrown by the
    // handlers are reported, never propagated.
    template <typename OnValue, typename OnError>
    void handle(QObject* receiver, OnValue onValue, OnError onError) const {
        QPointer<QObject> guard(receiver);
        const bool guarded = receiver != nullptr;
        auto state = state_;
        state_->whenFinished([state, guard, guarded, onValue = std::move(onValue),
                              onError = std::move(onError)]() mutable {
            if (guarded && guard.isNull()) return;
            try {
                if (state->value)
                    onValue(*state->value);
                else
                    onError(*state->error);
            } catch (...) {
                detail::reportUnhandledFailure(detail::describeException(std::current_exception()));
            }
        });
    }

    // Terminal continuation without a failure handler: failures are reported
    // on the log only.
    template <typename OnValue>
    void onValue(QObject* receiver, OnValue onValue) const {
        handle(receiver, std::move(onValue),
               [](const QString& message) { detail::reportUnhandledFailure(message); });
    }

    // Maps the value to a new value or a new Pending. A failure skips `next`
    // and passes through; an exception thrown by `next` becomes the failure.
    // With a receiver that is gone by then, the chain stops (nothing further
    // runs, and the new Pending never completes).
    template <typename Next>
    auto then(QObject* receiver, Next next) const {
        using Returned = std::invoke_result_t<Next, const T&>;
        if constexpr (IsPending<Returned>::value) {
            using U = typename Returned::ValueType;
            Promise<U> promise;
            QPointer<QObject> guard(receiver);
            const bool guarded = receiver != nullptr;
            auto state = state_;
            state_->whenFinished(
                [state, guard, guarded, promise, next = std::move(next)]() mutable {
                    if (guarded && guard.isNull()) return;
                    if (state->error) return promise.fail(*state->error);
                    try {
                        Returned inner = next(*state->value);
                        inner.forwardTo(promise);
                    } catch (...) {
                        promise.fail(detail::describeException(std::current_exception()));
                    }
                });
            return promise.pending();
        } else {
            using U = std::conditional_t<std::is_void_v<Returned>, bool, Returned>;
            Promise<U> promise;
            QPointer<QObject> guard(receiver);
            const bool guarded = receiver != nullptr;
            auto state = state_;
            state_->whenFinished(
                [state, guard, guarded, promise, next = std::move(next)]() mutable {
                    if (guarded && guard.isNull()) return;
                    if (state->error) return promise.fail(*state->error);
                    try {
                        if constexpr (std::is_void_v<Returned>) {
                            next(*state->value);
                            promise.resolve(true);
                        } else {
                            promise.resolve(next(*state->value));
                        }
                    } catch (...) {
                        promise.fail(detail::describeException(std::current_exception()));
                    }
                });
            return promise.pending();
        }
    }

    // Completes `promise` with this outcome once it is known.
    void forwardTo(Promise<T> promise) const {
        auto state = state_;
        if (state->finished()) {
            if (state->value)
                promise.resolve(*state->value);
            else
                promise.fail(*state->error);
            return;
        }
        state_->waiting.push_back([state, promise]() {
            if (state->value)
                promise.resolve(*state->value);
            else
                promise.fail(*state->error);
        });
    }

  private:
    friend class Promise<T>;
    explicit Pending(std::shared_ptr<detail::PendingState<T>> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::PendingState<T>> state_;
};

}  // namespace agent
