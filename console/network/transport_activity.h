// The UI thread's requests in flight, for whoever waits for answers to
// arrive (the start probe waits for the first answers to be drawn).
#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>

namespace agent {

class TransportActivity : public QObject {
    Q_OBJECT

  public:
    static TransportActivity& instance();

    int inFlight() const { return inFlight_; }
    int settledCount() const { return settledCount_; }

    void sent() { ++inFlight_; }
    void settle() {
        --inFlight_;
        ++settledCount_;
        emit settled();
    }

    // When the last byte of the latest answer came (steady clock, ns) and
    // how large its body was: the scale benchmark times from there. Set on
    // the thread that reads answers, which must not make the instance.
    static void answerRead(std::int64_t atNs, std::int64_t bytes) {
        lastAnswerBytes_.store(bytes);
        lastAnswerAtNs_.store(atNs);
    }
    static std::int64_t lastAnswerAtNs() { return lastAnswerAtNs_.load(); }
    static std::int64_t lastAnswerBytes() { return lastAnswerBytes_.load(); }

  signals:
    // A request's answer (or its failure) was handed on to its caller.
    void settled();

  private:
    int inFlight_ = 0;
    int settledCount_ = 0;
    static inline std::atomic<std::int64_t> lastAnswerAtNs_{0};
    static inline std::atomic<std::int64_t> lastAnswerBytes_{0};
};

}  // namespace agent
