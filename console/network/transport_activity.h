// The UI thread's requests in flight, for whoever waits for answers to
// arrive (the start probe waits for the first answers to be drawn).
#pragma once

#include <QObject>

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

  signals:
    // A request's answer (or its failure) was handed on to its caller.
    void settled();

  private:
    int inFlight_ = 0;
    int settledCount_ = 0;
};

}  // namespace agent
