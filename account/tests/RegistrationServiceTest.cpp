/*
 * Tests what lies below the dialogs: the checks on typed input, the reading of reply numbers and
 * their texts, and the requests to the account service. The plain tests are tables of input and
 * expected result and need no server. The RegistrationService fixture starts a local peer and
 * writes its addresses into server.ini, where the request functions find it. One of its tests
 * walks an account from code to registration to reset, with later steps relying on earlier ones;
 * the other breaks the service in several ways and checks what the functions then return.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "account/AccountInputChecks.h"
#include "account/AccountService.h"
#include "account/tests/LoginTestWorld.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "testing/AccountServicePeer.h"
#include "RegistrationTestSupport.h"

namespace {

class RegistrationService : public LoginTestWorld {
protected:
    void SetUp() override {
        LoginTestWorld::SetUp();
        ASSERT_TRUE(service.Start());
        Server("Userserver", service.UserServerAddress());
        Server("MsgCount", service.MsgCountAddress());
    }
    static void Server(const char* key, const std::string& value) {
        platform::ProfileWriteString("server.ini", "PASSWD SERVER", key, value);
    }
    // Later requests overwrite earlier ones, so the last match is returned. With no match the map
    // is empty, and at() on it throws and fails the test.
    std::map<std::string, std::string> LastFields(const std::string& path) const {
        std::map<std::string, std::string> fields;
        for (const HttpPeerRequest& request : service.Requests())
            if (request.path == path) fields = DecodeFormFields(request.body);
        return fields;
    }

    CAccountServicePeer service{{Registered()}};
};

}  // namespace

TEST(RegistrationChecks, APhoneNumberIsElevenDigitsBeginningWithOne) {
    struct Case {
        std::string phone;
        std::string registerRefusal;
        std::string findPwdRefusal;
    };
    // Ten digits, twelve, a leading 2 and a letter get the format text. A space, a full-width
    // digit and a Chinese character have texts of their own, though they break the digit rule as
    // well. The two sets of texts differ in the empty and the format refusal.
    const std::vector<Case> cases{
        {"13800001111", "", ""},
        {"", "请输入手机号码。", "请输入手机号码!"},
        {"1380000111", "手机号码格式不正确。", "手机号码格式不正确!"},
        {"23800001111", "手机号码格式不正确。", "手机号码格式不正确!"},
        {"138000011112", "手机号码格式不正确。", "手机号码格式不正确!"},
        {"1380000111a", "手机号码格式不正确。", "手机号码格式不正确!"},
        {"138 0000111", "手机号不能有空格！", "手机号不能有空格！"},
        {"1380000111１", "手机号不能有全角符号！", "手机号不能有全角符号！"},
        {"1380000111中", "手机号不能有中文！", "手机号不能有中文！"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PhoneNumberRefusal(c.phone, kRegisterPhoneTexts), c.registerRefusal) << c.phone;
        EXPECT_EQ(PhoneNumberRefusal(c.phone, kFindPwdPhoneTexts), c.findPwdRefusal) << c.phone;
    }
}

TEST(RegistrationChecks, RegisterAndResetInputAreRefusedAtTheFirstFault) {
    // Six and twenty characters are the bounds that still pass; five and twenty-one are refused
    // below. The local address is plain http too but passes, since it names the loopback.
    const std::string six = "abcdef", twenty(20, 'p'), server = "https://h/svc", local = "http://127.0.0.1:8801/svc";
    const std::string plainRefusal = "账户服务地址须使用https：http://h:80/svc（server.ini [PASSWD SERVER] Userserver）";
    struct Case {
        RegisterInput input;
        std::string refusal;
    };
    // The refused rows depart from a valid input in one respect. The password abc def has seven
    // characters, so the space is its sole fault, and abcdeg differs from the password in its last
    // letter.
    const std::vector<Case> registerCases{
        {{"13800001111", six, six, "1234", server}, ""},
        {{"13800001111", twenty, twenty, "1234", server}, ""},
        {{"", six, six, "1234", server}, "请输入手机号码。"},
        {{"13800001111", "", "", "1234", server}, "请设置您的密码"},
        {{"13800001111", "abcde", "abcde", "1234", server}, "请输入六位数以上的密码"},
        {{"13800001111", twenty + "p", twenty + "p", "1234", server}, "密码太长了"},
        {{"13800001111", "abc def", "abc def", "1234", server}, "密码不能有空格！"},
        {{"13800001111", six, "abcdeg", "1234", server}, "输入确认密码和密码不同!"},
        {{"13800001111", six, six, "", server}, "请输入手机获取的验证码!"},
        {{"13800001111", six, six, "1234", ""}, "webservice接口地址为空！"},
        {{"13800001111", six, six, "1234", "http://h/svc"}, plainRefusal},
        {{"13800001111", six, six, "1234", local}, ""},
    };
    for (const Case& c : registerCases)
        EXPECT_EQ(RegisterInputRefusal(c.input), c.refusal) << c.input.password << "/" << c.input.verifyCode;

    struct ResetCase {
        ResetInput input;
        std::string refusal;
    };
    const std::vector<ResetCase> resetCases{
        {{"13800001111", six, "1234", server}, ""},
        {{"13800001111", twenty, "1234", server}, ""},
        {{"", six, "1234", server}, "请填写手机号码"},
        {{"13800001111", "", "1234", server}, "请设置您的密码"},
        {{"13800001111", "abcde", "1234", server}, "请输入六位数以上的密码"},
        {{"13800001111", twenty + "p", "1234", server}, "密码太长了"},
        {{"13800001111", "abc def", "1234", server}, "密码中不能有空格"},
        {{"13800001111", six, "", server}, "请输入手机获取的验证码"},
        {{"13800001111", six, "1234", ""}, "webservice接口地址为空！"},
        {{"13800001111", six, "1234", "http://h/svc"}, plainRefusal},
        {{"13800001111", six, "1234", local}, ""},
    };
    for (const ResetCase& c : resetCases) EXPECT_EQ(ResetInputRefusal(c.input), c.refusal) << c.input.newPassword;
}

TEST(RegistrationReplies, OnlyAWholeNumberIsAReplyValue) {
    // White space around the number is ignored, but 3x is refused whole, not read as 3, and
    // 99999999999 does not fit a 32-bit int. Unreadable text gives -1, the same value as a real -1
    // reply.
    const std::vector<std::pair<std::string, int>> cases{
        {"4", 4}, {" 2\r\n", 2}, {"-1", -1}, {"0", 0}, {"", -1}, {"ok", -1}, {"3x", -1}, {"-", -1},
        {"99999999999", -1}};
    for (const auto& [text, value] : cases) EXPECT_EQ(ReplyNumber(text), value) << "'" << text << "'";
}

TEST(RegistrationReplies, EveryResultHasItsText) {
    // 4 is the success here and 0 a wrong code. A value without a text gives an empty string,
    // while the reset texts below fall back to a general one.
    const std::vector<std::pair<int, std::string>> registerTexts{
        {0, "失败, 验证码错误"}, {1, "失败, Email已被注册"}, {2, "失败,手机号已被注册"}, {3, "失败,用户名已存在"},
        {4, "注册成功"},        {5, "失败, 未知错误"},      {6, "失败, 验证码超时"},   {-1, ""},
        {7, ""}};
    for (const auto& [value, text] : registerTexts) EXPECT_EQ(GetRegisterResultText(value), text) << value;
    const std::vector<std::pair<int, std::string>> resetTexts{
        {1, "失败,Email未验证"}, {2, "失败,手机未验证"}, {3, "失败,验证码错误"}, {4, "失败,验证码超时"},
        {5, "失败,更新数据失败"}, {-1, "未知错误"},       {9, "未知错误"}};
    for (const auto& [value, text] : resetTexts) EXPECT_EQ(ResetResultText(value), text) << value;
}

TEST_F(RegistrationService, ARegistrationSendsItsFieldsInOrderAndTheNewAccountCanReset) {
    // -7 is no count, so the 0 checked next must have been written by the call.
    int count = -7;
    ASSERT_TRUE(GetMsgCountByPhoneToday(kNewPhone, count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(LastFields("/services/GetMsgCountByPhoneToday.ashx").at("PhontNumber"), kNewPhone);
    EXPECT_EQ(SendCaptcha("", kNewPhone), 2);
    ASSERT_TRUE(GetMsgCountByPhoneToday(kNewPhone, count));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(VerifyPhoneExist(kNewPhone), 0);
    EXPECT_EQ(VerifyPhoneExist(kTakenPhone), 1);

    EXPECT_EQ(RegisterHCNAccountNew(kNewPhone, "p&w=1 x", "", kNewPhone, "000000", "10.0.0.1", "小明"), 0)
        << "a code that was not sent";
    ASSERT_EQ(SendCaptcha("", kNewPhone), 2);
    EXPECT_EQ(RegisterHCNAccountNew(kNewPhone, "p&w=1 x", "", kNewPhone, CAccountServicePeer::kDemoVerificationCode,
                                    "10.0.0.1", "小明"),
              4);
    // Copied now, while the registration is still the last request; the calls further down add
    // more.
    const HttpPeerRequest posted = service.Requests().back();
    EXPECT_EQ(posted.path, "/svc/RegisterHCNAccountNew");
    std::vector<std::string> names;
    // Splits the raw body at & and keeps what stands before the = of each pair. If the password
    // p&w=1 x went out unencoded, w would show up as a ninth name between password and email.
    for (size_t at = 0; at < posted.body.size();) {
        const size_t end = posted.body.find('&', at);
        const std::string pair = posted.body.substr(at, end == std::string::npos ? std::string::npos : end - at);
        names.push_back(pair.substr(0, pair.find('=')));
        at = end == std::string::npos ? posted.body.size() : end + 1;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"username", "password", "email", "phone", "code", "ip", "source",
                                               "nickname"}))
        << "the password's '&' and '=' stay inside its value";
    const auto fields = DecodeFormFields(posted.body);
    EXPECT_EQ(fields.at("password"), "p&w=1 x");
    EXPECT_EQ(fields.at("source"), "0");
    EXPECT_EQ(fields.at("nickname"), platform::GbkToUtf8("小明")) << "the nickname goes out as UTF-8";
    EXPECT_EQ(service.Accounts().back().nickname, "小明");

    EXPECT_EQ(VerifyPhoneExist(kNewPhone), 1);
    EXPECT_EQ(ResetPasswordByEmailOrPhone(kNewPhone, "new-pass", CAccountServicePeer::kDemoVerificationCode), 3)
        << "the code was used up by the registration";
    ASSERT_EQ(SendCaptcha("", kNewPhone), 2);
    // For a reset 0 is success, whereas 0 from the registration above meant a wrong code.
    EXPECT_EQ(ResetPasswordByEmailOrPhone(kNewPhone, "new-pass", CAccountServicePeer::kDemoVerificationCode), 0);
    EXPECT_EQ(service.Accounts().back().password, "new-pass");
    EXPECT_EQ(ResetPasswordByEmailOrPhone("13700000000", "new-pass", "1"), 2) << "an unknown phone";
}

TEST_F(RegistrationService, FailedRequestsEndWithTheirDefinedValues) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int captcha, exists, registered, reset;
        bool countAnswered;
        int count;  // after a call that found the count at 9
    };
    // VerifyPhoneExist gives 0 when the request fails, the same as for a free phone, but -1 for
    // the page. The count stays at 9 when no answer comes, is set to 0 with status 500 although
    // the call reports failure, and passes as an answered 0 for the page.
    const std::vector<Case> cases{
        {"no server", [&] { Server("Userserver", "http://" + ClosedAddress() + "/svc");
                            Server("MsgCount", "http://" + ClosedAddress() + "/services/"); },
         -1, 0, -1, -1, false, 9},
        {"silent server", [&] { service.SetMode(CAccountServicePeer::Mode::Silent); }, -1, 0, -1, -1, false, 9},
        {"status 500", [&] { service.SetMode(CAccountServicePeer::Mode::ServerError); }, -1, 0, -1, -1, false, 0},
        {"error page", [&] { service.SetMode(CAccountServicePeer::Mode::HtmlPage); }, -1, -1, -1, -1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case moves both addresses, so they are written again before arrange runs; the
        // mode is put back at the end of the pass.
        Server("Userserver", service.UserServerAddress());
        Server("MsgCount", service.MsgCountAddress());
        c.arrange();
        EXPECT_EQ(SendCaptcha("", kNewPhone), c.captcha);
        EXPECT_EQ(VerifyPhoneExist(kNewPhone), c.exists);
        EXPECT_EQ(RegisterHCNAccountNew(kNewPhone, "secret1", "", kNewPhone, "1", "", "n"), c.registered);
        EXPECT_EQ(ResetPasswordByEmailOrPhone(kTakenPhone, "secret1", "1"), c.reset) << "never read as a reset";
        int count = 9;
        EXPECT_EQ(GetMsgCountByPhoneToday(kNewPhone, count), c.countAnswered);
        EXPECT_EQ(count, c.count);
        service.SetMode(CAccountServicePeer::Mode::Normal);
    }
    char day[16];
    const platform::LocalTime now = platform::NowLocal();
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", now.year, now.month, now.day);
    const std::string log = Read("Log/" + std::string(day) + ".txt");
    // Shows that the file was found and holds entries; without this the next check would also pass
    // on an empty text.
    EXPECT_NE(log.find("SendCaptcha开始"), std::string::npos);
    EXPECT_EQ(log.find("secret1"), std::string::npos)
        << "no password is logged";
}
