// User-visible texts of the back end. The console shows them as they are, so
// they are Chinese and kept in one place to stay consistent across routes.
#pragma once

#include <string_view>

namespace agent_backend::messages {

// Views of string literals stay valid for the whole run, so messageForStatus can return them by
// value without copying. dumpJson writes their multi-byte characters unescaped, as long as the
// bytes are valid UTF-8.
inline constexpr std::string_view kOk = "操作成功";
// messageForStatus picks this for every 400 sent without a text of its own, so a 400 with another
// cause has to pass its message explicitly.
inline constexpr std::string_view kBadJson = "请求格式错误";
inline constexpr std::string_view kBadParameter = "参数错误";
inline constexpr std::string_view kNotFound = "请求的资源不存在";
inline constexpr std::string_view kMethodNotAllowed = "不支持的请求方法";
inline constexpr std::string_view kTooLarge = "请求内容过大";
inline constexpr std::string_view kUriTooLong = "请求地址过长";
// messageForStatus has no case for 411 or 415: without an explicit message those statuses fall
// through to kRequestFailed.
inline constexpr std::string_view kCompressedBody = "不支持压缩的请求内容";
inline constexpr std::string_view kLengthRequired = "请求须注明内容长度";
// The fallback for statuses from 500 up, so a 503 without a message reads as busy; other unlisted
// statuses, such as 409, get kRequestFailed.
inline constexpr std::string_view kBusy = "系统繁忙";
inline constexpr std::string_view kRequestFailed = "请求失败";

// The default for a 401. The more specific sign-in texts below reach the user only when passed
// explicitly.
inline constexpr std::string_view kNotSignedIn = "请先登录";
inline constexpr std::string_view kSessionExpired = "登录已失效，请重新登录";
inline constexpr std::string_view kSessionReplaced = "您的帐号已在其他地方登录，请重新登录";
// One text covers both causes, so the answer does not tell whether the user name exists.
inline constexpr std::string_view kWrongCredentials = "用户名或密码错误";
inline constexpr std::string_view kWrongInitialPassword = "初始密码错误";
inline constexpr std::string_view kTooManyAttempts = "登录失败次数过多，请稍后再试";
inline constexpr std::string_view kSignInBusy = "登录人数较多，请稍后再试";
inline constexpr std::string_view kBadAccessKey = "密钥格式错误";
inline constexpr std::string_view kActivationExpired = "激活请求已失效，请重新登录";
inline constexpr std::string_view kAlreadyActivated = "帐号已激活，请直接登录";
inline constexpr std::string_view kEmptyNewPassword = "请输入新密码";
inline constexpr std::string_view kNotPaired = "加密通信未建立，请重新登录";
inline constexpr std::string_view kBadSecureRequest = "请求签名校验失败";
inline constexpr std::string_view kStaleSecureRequest = "请求已过期，请检查系统时间";
inline constexpr std::string_view kRepeatedSecureRequest = "请求已处理，请勿重复提交";
inline constexpr std::string_view kSealedRequestsUsedUp = "本次登录的加密请求已达上限，请重新登录";

inline constexpr std::string_view kNoImages = "请选择要上传的图片";
// Spells out the form field's name, so it has to change together with the name the upload accepts.
inline constexpr std::string_view kWrongUploadField = "上传字段名必须为 images";
inline constexpr std::string_view kUnsupportedImage = "仅支持 PNG、JPEG、GIF 或 WebP 图片";
// "单张图片不能超过 N MB", around the setting's number.
inline constexpr std::string_view kImageTooLargeBefore = "单张图片不能超过 ";
// The spaces around the number belong to the two halves: 5 gives "单张图片不能超过 5 MB".
inline constexpr std::string_view kImageTooLargeAfter = " MB";
// "单次最多上传 N 张图片", around the setting's number.
inline constexpr std::string_view kTooManyImagesBefore = "单次最多上传 ";
inline constexpr std::string_view kTooManyImagesAfter = " 张图片";
inline constexpr std::string_view kUploadsTooFrequent = "上传过于频繁，请稍后再试";
inline constexpr std::string_view kUploadStorageFull = "图片存储空间已满，请联系管理员";

// Request log summary rows: "另有 N 个健康检查或未登录即被拒绝的请求只计数，未逐条记录"
// and "日志写入繁忙，N 个请求未记录", around the number.
inline constexpr std::string_view kAnonymousCountedBefore = "另有 ";
inline constexpr std::string_view kAnonymousCountedAfter =
    " 个健康检查或未登录即被拒绝的请求只计数，未逐条记录";
// Ends in a full-width comma and so needs no space before the number: 3 gives "日志写入繁忙，3 个请求未记录".
inline constexpr std::string_view kLogDroppedBefore = "日志写入繁忙，";
inline constexpr std::string_view kLogDroppedAfter = " 个请求未记录";

// In this pattern MM is the month and mm the minutes; hours run from 00 to 23.
inline constexpr std::string_view kBadTimeRange = "时间格式应为 yyyy-MM-dd HH:mm:ss";

inline constexpr std::string_view kDeleted = "删除成功";
inline constexpr std::string_view kHospitalNotFound = "医院不存在";
inline constexpr std::string_view kDepartmentNotFound = "科室不存在";
inline constexpr std::string_view kDoctorNotFound = "医生不存在";
inline constexpr std::string_view kDepartmentHasDoctors = "科室下还有医生，无法删除";
inline constexpr std::string_view kEmptyHospitalName = "请输入医院名称";
inline constexpr std::string_view kEmptyHospitalAddress = "请输入医院地址";
inline constexpr std::string_view kEmptyHospitalIntroduction = "请输入医院简介";
inline constexpr std::string_view kEmptyHospitalCover = "请上传医院封面";
inline constexpr std::string_view kNoHospitalCity = "请选择医院所在城市";
inline constexpr std::string_view kUnknownHospitalCity = "所选城市不存在";
inline constexpr std::string_view kEmptyDepartmentName = "请输入科室名称";
inline constexpr std::string_view kEmptyDoctorName = "请输入医生姓名";
// The bounds are fixed in the wording, unlike the image limits, which are put in around a number.
// Changing the accepted range means editing this text too.
inline constexpr std::string_view kBadDoctorFee = "挂号费应在 0.01 至 999999.99 元之间";

}  // namespace agent_backend::messages
