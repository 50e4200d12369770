// An answer the HTTPS fake back end holds until the test lets it go, so a
// test can look at a page while its request is still on its way. The gate
// opens at the latest when it goes, so a failed test never leaves the
// server's thread waiting.
#pragma once

#include <atomic>
#include <future>

class Gate {
  public:
    Gate() : released_(promise_.get_future().share()) {}
    ~Gate() { open(); }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    void open() {
        if (!opened_.exchange(true)) promise_.set_value();
    }
    // On the server's thread: waits until the test opens the gate.
    void wait() const { released_.wait(); }

  private:
    std::promise<void> promise_;
    std::shared_future<void> released_;
    std::atomic<bool> opened_{false};
};
