// The detail dialog of one inquiry order (InquiryOrderInfoPage): its pages,
// the question and result dialogs and the inquiry period sheet. When it
// opens it asks for the doctors the order could be recommended to and keeps
// them; no page shows them.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QPointer>

#include "entity/inquiry_all_doctors_respond_entity.h"
#include "entity/inquiry_order_respond_entity.h"
#include "network/authed_http_client.h"
#include "order/consult_text_view_model.h"
#include "order/inquiry_duration_addon_view_model.h"
#include "order/order_details_view_model.h"

namespace agent {

class InquiryOrderInfoViewModel : public agent::OrderDetailsViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the inquiry order list")
    Q_PROPERTY(int recommendableDoctorCount READ recommendableDoctorCount NOTIFY
                   recommendableDoctorsChanged)

  public:
    InquiryOrderInfoViewModel(InquiryOrderRespondEntity order, bool remoteSupported,
                              QObject* parent = nullptr);

    const InquiryOrderRespondEntity& order() const { return order_; }
    const QList<InquiryAllDoctorsRespondEntity>& recommendableDoctors() const { return doctors_; }
    int recommendableDoctorCount() const { return static_cast<int>(doctors_.size()); }

    // "question": a new question, starting empty; "consultQuestion": the
    // question again, starting with the current one; "result": the
    // consultation result; "duration": the inquiry period sheet (inquiry
    // variant). Each accepted change closes this dialog with true.
    void runAction(const QString& action) override;
    ConsultTextViewModel* openTextDialog() const { return text_; }

  signals:
    void recommendableDoctorsChanged();

  private:
    void openText(ConsultTextViewModel::Kind kind, const QString& startingText);
    void fetchRecommendableDoctors();

    AuthedHttpClient client_;
    InquiryOrderRespondEntity order_;
    QList<InquiryAllDoctorsRespondEntity> doctors_;
    QPointer<ConsultTextViewModel> text_;
    QPointer<InquiryDurationAddonViewModel> sheet_;
};

}  // namespace agent
