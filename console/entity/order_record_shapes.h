// The record shapes that the agency order and the inquiry order share. The
// back end sends the same layouts under two families of type names, so each
// shape is written once here and stamped out per name; a record's type name
// is its registered name, so the shapes are macros rather than templates.
#pragma once

#include <QString>
#include <optional>

#include "json/entity_json.h"

// The seven fields that open every order part: amount in hundredths of a
// yuan, its display text, the unit price text, ids and the discount percent.
#define AGENT_ORDER_COMMON_MEMBERS \
    qint64 fee = 0;                \
    QString feeText;               \
    QString price;                 \
    QString id;                    \
    QString orderNumber;           \
    QString orderDate;             \
    qint64 discount = 0

#define AGENT_ORDER_COMMON_FIELDS(Type)                                           \
    ::agent::field("fee", &Type::fee), ::agent::field("feeText", &Type::feeText), \
        ::agent::field("price", &Type::price), ::agent::field("id", &Type::id),   \
        ::agent::field("orderNumber", &Type::orderNumber),                        \
        ::agent::field("orderDate", &Type::orderDate), ::agent::field("discount", &Type::discount)

// A payment state: its code (1 awaiting payment, 2 paid) and the back end's name for it.
#define AGENT_PAYMENT_STATE_RECORD(Type)                                                 \
    struct Type {                                                                        \
        AGENT_ENTITY(Type);                                                              \
        qint64 value = 0;                                                                \
        QString name;                                                                    \
        static constexpr auto fields = std::tuple{::agent::field("value", &Type::value), \
                                                  ::agent::field("name", &Type::name)};  \
    }

// A remote-service order: the common fields only.
#define AGENT_REMOTE_SERVICE_ORDER_RECORD(Type)                                     \
    struct Type {                                                                   \
        AGENT_ENTITY(Type);                                                         \
        AGENT_ORDER_COMMON_MEMBERS;                                                 \
        static constexpr auto fields = std::tuple{AGENT_ORDER_COMMON_FIELDS(Type)}; \
    }

// An added-registration order and its doctor.
#define AGENT_APPEND_REGISTERED_ORDER_RECORD(Type)                                               \
    struct Type {                                                                                \
        AGENT_ENTITY(Type);                                                                      \
        AGENT_ORDER_COMMON_MEMBERS;                                                              \
        QString doctor;                                                                          \
        QString doctorId;                                                                        \
        static constexpr auto fields =                                                           \
            std::tuple{AGENT_ORDER_COMMON_FIELDS(Type), ::agent::field("doctor", &Type::doctor), \
                       ::agent::field("doctorId", &Type::doctorId)};                             \
    }

// A registration order: doctor, department and the two stored pictures
// (the registration slip and the medical card's QR code).
#define AGENT_REGISTRATION_ORDER_RECORD(Type)                                                     \
    struct Type {                                                                                 \
        AGENT_ENTITY(Type);                                                                       \
        AGENT_ORDER_COMMON_MEMBERS;                                                               \
        QString doctor;                                                                           \
        QString doctorId;                                                                         \
        QString departmentId;                                                                     \
        QString departmentName;                                                                   \
        QString medicalCardQrCode;                                                                \
        QString registrationInformation;                                                          \
        bool isAppend = false;                                                                    \
        static constexpr auto fields =                                                            \
            std::tuple{AGENT_ORDER_COMMON_FIELDS(Type),                                           \
                       ::agent::field("doctor", &Type::doctor),                                   \
                       ::agent::field("doctorId", &Type::doctorId),                               \
                       ::agent::field("departmentId", &Type::departmentId),                       \
                       ::agent::field("departmentName", &Type::departmentName),                   \
                       ::agent::field("medicalCardQrCode", &Type::medicalCardQrCode),             \
                       ::agent::field("registrationInformation", &Type::registrationInformation), \
                       ::agent::field("isAppend", &Type::isAppend)};                              \
    }

// The basic order's own members, after the common ones; the inquiry order's
// basic record continues with more.
#define AGENT_BASIC_ORDER_MEMBERS \
    AGENT_ORDER_COMMON_MEMBERS;   \
    QString disease;              \
    bool adult = false;           \
    QString hospitalName;         \
    QString hospitalArea;         \
    QString processDate;          \
    QString description;          \
    QString patientId;            \
    QString patientName;          \
    qint64 age = 0;               \
    qint64 sex = 0

#define AGENT_BASIC_ORDER_FIELDS(Type)                                                        \
    AGENT_ORDER_COMMON_FIELDS(Type), ::agent::field("disease", &Type::disease),               \
        ::agent::field("adult", &Type::adult),                                                \
        ::agent::field("hospitalName", &Type::hospitalName),                                  \
        ::agent::field("hospitalArea", &Type::hospitalArea),                                  \
        ::agent::field("processDate", &Type::processDate),                                    \
        ::agent::field("description", &Type::description),                                    \
        ::agent::field("patientId", &Type::patientId),                                        \
        ::agent::field("patientName", &Type::patientName), ::agent::field("age", &Type::age), \
        ::agent::field("sex", &Type::sex)

// How the hourly inquiry fee was charged: the plan's index and wording.
#define AGENT_DURATION_PLAN_RECORD(Type)                                           \
    struct Type {                                                                  \
        AGENT_ENTITY(Type);                                                        \
        qint64 index = 0;                                                          \
        QString planDescription;                                                   \
        static constexpr auto fields =                                             \
            std::tuple{::agent::field("index", &Type::index),                      \
                       ::agent::field("planDescription", &Type::planDescription)}; \
    }

#define AGENT_DURATION_TYPE_RECORD(Type)                                                 \
    struct Type {                                                                        \
        AGENT_ENTITY(Type);                                                              \
        qint64 value = 0;                                                                \
        QString name;                                                                    \
        static constexpr auto fields = std::tuple{::agent::field("value", &Type::value), \
                                                  ::agent::field("name", &Type::name)};  \
    }

// The inquiry period entered for an order and the fee derived from it. The
// fees per hour and per stage are display texts here.
#define AGENT_DURATION_RECORD(Type, PlanType, TypeType)                         \
    struct Type {                                                               \
        AGENT_ENTITY(Type);                                                     \
        QString id;                                                             \
        QString start;                                                          \
        QString end;                                                            \
        QString duration;                                                       \
        QString name;                                                           \
        std::optional<PlanType> plan;                                           \
        QString hourFee;                                                        \
        qint64 hourStart = 0;                                                   \
        QString step1AppendFee;                                                 \
        QString step2AppendFee;                                                 \
        QString step3AppendFee;                                                 \
        std::optional<TypeType> type;                                           \
        QString orderNumber;                                                    \
        QString orderDate;                                                      \
        qint64 fee = 0;                                                         \
        QString feeText;                                                        \
        static constexpr auto fields =                                          \
            std::tuple{::agent::field("id", &Type::id),                         \
                       ::agent::field("start", &Type::start),                   \
                       ::agent::field("end", &Type::end),                       \
                       ::agent::field("duration", &Type::duration),             \
                       ::agent::field("name", &Type::name),                     \
                       ::agent::field("plan", &Type::plan),                     \
                       ::agent::field("hourFee", &Type::hourFee),               \
                       ::agent::field("hourStart", &Type::hourStart),           \
                       ::agent::field("step1AppendFee", &Type::step1AppendFee), \
                       ::agent::field("step2AppendFee", &Type::step2AppendFee), \
                       ::agent::field("step3AppendFee", &Type::step3AppendFee), \
                       ::agent::field("type", &Type::type),                     \
                       ::agent::field("orderNumber", &Type::orderNumber),       \
                       ::agent::field("orderDate", &Type::orderDate),           \
                       ::agent::field("fee", &Type::fee),                       \
                       ::agent::field("feeText", &Type::feeText)};              \
    }
