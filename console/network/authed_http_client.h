// The client of the back end's manager API. Every request carries the
// options of createOptions (the session's token). Operations are grouped by
// feature below; each group's definitions live in
// network/operations/<feature>_operations.cpp.
#pragma once

#include <QString>
#include <QStringList>

#include "core/session_store.h"
#include "network/http_client.h"

namespace agent {

class AuthedHttpClient final : public HttpClient {
  public:
    AuthedHttpClient();

    // "Authorization" = "MgrAgent " + token and "Access-Control-Allow-Origin"
    // = "*". Without a token: a forced sign-out and no headers (the request
    // is still sent).
    RequestOptions createOptions() const;

    // --- Session (session_operations.cpp) ---
    Pending<Resp> logout() const;

    // --- Login (login_operations.cpp) ---
    // Proves the agreed key: the decrypted challenge and a random text
    // encrypted with the key.
    Pending<Resp> pair(const QString& origin, const QString& newSecret) const;

    // --- Home page flags (home_operations.cpp) ---
    // Whether remote service exists for agency / inquiry orders (boolean).
    Pending<Resp> supportAgentRemote() const;
    Pending<Resp> supportInquiryRemote() const;

    // --- Pictures (upload_operations.cpp) ---
    // POST "../api/upload" (the public API's upload) as multipart form-data,
    // one "images" part per path, without the Authorization header. The
    // result is a list of upload results. `progress` hears the bytes sent.
    Pending<Resp> uploadImages(const QStringList& paths, UploadProgress progress = {}) const;

    // --- Hospitals, departments, doctors (hospital_operations.cpp) ---
    // Identifiers go into the paths as they are. Every answer except
    // loadDepartment's arrives as a secured result.
    Pending<Resp> loadHospital() const;  // a list of hospitals
    Pending<Resp> loadHospitalById(const QString& id) const;
    Pending<Resp> addNewHospital(const QString& name, const QString& areaName,
                                 const QString& address, const QString& introduction,
                                 const QString& cover, const QString& geoArea) const;
    Pending<Resp> editNewHospital(const QString& name, const QString& areaName,
                                  const QString& address, const QString& introduction,
                                  const QString& cover, const QString& geoArea,
                                  const QString& id) const;
    Pending<Resp> deleteHospital(const QString& id) const;
    // A plain list of departments, each with its doctors.
    Pending<Resp> loadDepartment(const QString& hospitalId) const;
    Pending<Resp> addDepartment(const QString& hospitalId, const QString& name) const;
    // Sends an empty JSON object as its body.
    Pending<Resp> deleteDepartment(const QString& hospitalId, const QString& departmentId) const;
    // fee in hundredths of a yuan.
    Pending<Resp> addDoctor(const QString& hospitalId, const QString& departmentId,
                            const QString& name, qint64 fee) const;
    Pending<Resp> editDoctor(const QString& hospitalId, const QString& departmentId,
                             const QString& name, qint64 fee, const QString& doctorId) const;
    Pending<Resp> deleteDoctor(const QString& hospitalId, const QString& departmentId,
                               const QString& doctorId) const;

    // --- Service catalogue (goods_operations.cpp) ---
    // Goods of four kinds (type 1-4; 0 lists all). goods and createGoods seal
    // their bodies; every goods answer arrives as a secured result. Fees in
    // hundredths of a yuan, discounts whole percentages.
    Pending<Resp> goods(int type) const;
    Pending<Resp> goodsDisable(const QString& id, bool enable) const;
    Pending<Resp> deleteGoods(const QString& id) const;
    Pending<Resp> createGoods(const QString& goodsName, qint64 fee, int type, int discount,
                              int secondaryDiscount) const;
    Pending<Resp> editGoods(const QString& goodsName, qint64 fee, int discount,
                            int secondaryDiscount, const QString& id) const;
    // Consultation packages: plain bodies and plain answers; the name goes
    // out as "name", and deletion carries the id in its body.
    Pending<Resp> consultGoodsList() const;
    Pending<Resp> consultCreateGoods(const QString& name, qint64 fee, int discount,
                                     int secondaryDiscount, int durationOfDay) const;
    Pending<Resp> consultEditGoods(const QString& name, qint64 fee, int discount,
                                   int secondaryDiscount, const QString& id,
                                   int durationOfDay) const;
    Pending<Resp> consultChangeState(const QString& id, bool enabled) const;
    Pending<Resp> consultDeleteGoods(const QString& id) const;
    // Inquiry-duration services and the charging plans (a secured list).
    Pending<Resp> allPlan() const;
    Pending<Resp> inquiryDurationGoods() const;
    Pending<Resp> createInquiryDurationService(qint64 hourFee, int hourStart, qint64 step1AppendFee,
                                               qint64 step2AppendFee, qint64 step3AppendFee,
                                               const QString& name, int plan, int type) const;
    Pending<Resp> editInquiryDurationService(qint64 hourFee, int hourStart, qint64 step1AppendFee,
                                             qint64 step2AppendFee, qint64 step3AppendFee,
                                             const QString& name, int plan, int type,
                                             const QString& id) const;
    Pending<Resp> enableOrDisableInquiryDurationService(const QString& id, bool enable) const;
    Pending<Resp> deleteInquiryDurationService(const QString& id) const;

    // --- Orders (order_operations.cpp) ---
    // Plain requests and plain answers; every body is a JSON object of texts.
    // The three lists are lists of order records.
    Pending<Resp> agentOrder() const;
    Pending<Resp> inquiryOrder() const;
    Pending<Resp> consultOrder() const;
    // The inquiry period of an agency / inquiry order, "yyyy-MM-dd HH:mm" texts.
    Pending<Resp> commitAgentDuration(const QString& id, const QString& startDate,
                                      const QString& endDate) const;
    Pending<Resp> commitInquiryDuration(const QString& id, const QString& startDate,
                                        const QString& endDate) const;
    // The consultation question and result of an inquiry order (its flow id).
    Pending<Resp> commitQuestion(const QString& flowId, const QString& content) const;
    Pending<Resp> consultationResult(const QString& flowId, const QString& content) const;
    // The doctors that can be recommended for an inquiry order (a list).
    Pending<Resp> allDoctorForRecommend(const QString& flowId) const;
    // The express number of the documents returned for an agency order.
    Pending<Resp> commitTrackBack(const QString& id, const QString& expressNumber) const;

    // --- News notices (notice_operations.cpp) ---
    // Every body travels sealed and every answer as a secured result; ids go
    // only inside the envelope, never into a path.
    Pending<Resp> notices() const;  // a list of notices
    Pending<Resp> changeNoticeState(const QString& id, bool state) const;
    Pending<Resp> deleteNotice(const QString& id) const;
    Pending<Resp> createNewNotice(const QString& title, const QString& content,
                                  const QStringList& images) const;
    Pending<Resp> editNotice(const QString& id, const QString& title, const QString& content,
                             const QStringList& images) const;

    // --- Request log (logcat_operations.cpp) ---
    // The back end's request log between two "yyyy-MM-dd HH:mm:ss" texts; a
    // secured list of log entries.
    Pending<Resp> logcat(const QString& start, const QString& end) const;

  protected:
    RequestOptions requestOptions() const override { return createOptions(); }

  private:
    friend void forceLogout(SessionStore::Generation sentIn);
    // The logout of a forced sign-out: a 441 answer to it ends the chain.
    Pending<Resp> logoutEndingChain() const;
};

AuthedHttpClient createAuthedClient();

}  // namespace agent
