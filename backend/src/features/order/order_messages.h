// The Chinese refusals of the order routes.
#pragma once

#include <string_view>

namespace agent_backend::order_messages {

// The routes send this with status 404 when the store has no row for the id. Each kind of order
// has its own table, so an inquiry order's id sent to an agency route ends here too.
inline constexpr std::string_view kOrderNotFound = "订单不存在";
inline constexpr std::string_view kOrderNotRunning = "订单已结束，不能再修改";
inline constexpr std::string_view kOrderComplete = "订单已完成";
inline constexpr std::string_view kNotAwaitingPeriod = "订单当前不在填写问诊时长的阶段";
inline constexpr std::string_view kDocumentsNotArrived =
    "患者资料尚未寄出，请等待快递单号后再添加问诊时长";
inline constexpr std::string_view kBadPeriodTime = "问诊时间格式错误，应为yyyy-MM-dd HH:mm";
inline constexpr std::string_view kPeriodEndsBeforeStart = "问诊结束时间须晚于开始时间";
inline constexpr std::string_view kPeriodInFuture = "问诊结束时间不能晚于当前时间";
// The limit of 24 hours is written into the text itself, so whoever changes the limit must change
// this wording with it. The same goes for the 1000 characters named in kQuestionTooLong and
// kResultTooLong.
inline constexpr std::string_view kPeriodTooLong = "问诊时长不能超过24小时";
inline constexpr std::string_view kNotAwaitingReturn = "订单当前不在寄回资料的阶段";
inline constexpr std::string_view kNoReturnNeeded = "该订单无需寄回资料";
inline constexpr std::string_view kAlreadyReturned = "该订单已填写快递单号";
inline constexpr std::string_view kBadExpressNumber =
    "快递单号格式错误，只能包含字母、数字和短横线";
// Passed to requireFilledText, which runs before the order is looked up, so it does not depend on
// the order's state.
inline constexpr std::string_view kEmptyExpressNumber = "请输入需寄回的快递单号";
// Not a refusal but the message of a successful answer, shared by the agency and the inquiry
// period routes.
inline constexpr std::string_view kPeriodAdded = "问诊时长已添加";
inline constexpr std::string_view kExpressNumberAdded = "快递单号已添加";
inline constexpr std::string_view kNotAwaitingQuestion = "订单当前不在填写问诊问题的阶段";
inline constexpr std::string_view kQuestionAwaitingPatient = "问诊问题正在等待用户确认";
inline constexpr std::string_view kQuestionConfirmed = "用户已确认问诊问题，不能再修改";
inline constexpr std::string_view kEmptyQuestion = "请输入问诊问题";
inline constexpr std::string_view kQuestionTooLong = "问诊问题不能超过1000个字";
inline constexpr std::string_view kNoQuestionAwaiting = "没有等待用户确认的问诊问题";
inline constexpr std::string_view kQuestionNotConfirmed = "用户尚未确认问诊问题，不能添加问诊时长";
inline constexpr std::string_view kNotAwaitingResult = "订单当前不在填写问诊结果的阶段";
inline constexpr std::string_view kInquiryFeeUnpaid = "问诊时长费用尚未支付，不能填写问诊结果";
inline constexpr std::string_view kEmptyResult = "请输入问诊结果";
inline constexpr std::string_view kResultTooLong = "问诊结果不能超过1000个字";
// Success messages like this one are sent only after the store's change has returned true.
inline constexpr std::string_view kQuestionAdded = "问诊问题已提交，等待用户确认";
inline constexpr std::string_view kResultAdded = "问诊结果已提交";

}  // namespace agent_backend::order_messages
