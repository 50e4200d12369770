// An answer the HTTPS fake back end holds until the test lets it go, so a
// test can look at a page while its request is still on its way. The gate
// opens at the latest when the test's gate goes, so a failed test never
// leaves the server's thread waiting. A responder keeps a waiter, which
// shares the gate's state: a page's late request after the test returned
// still finds it alive (and open).
#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <memory>

class Gate {
  public:
    Gate() : state_(std::make_shared<State>()) {}
    ~Gate() { open(); }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    void open() {
        if (!state_->opened.exchange(true)) state_->promise.set_value();
    }
    // For the server's thread: waits until the test opens the gate.
    std::function<void()> waiter() const {
        return [state = state_] { state->released.wait(); };
    }

  private:
    struct State {
        std::promise<void> promise;
        std::shared_future<void> released = promise.get_future().share();
        std::atomic<bool> opened{false};
    };
    std::shared_ptr<State> state_;
};
