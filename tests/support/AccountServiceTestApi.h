#pragma once

#include "Shell/Base/AccountService.h"

#include <memory>
#include <string>

namespace testsupport {

// The account service's state that only tests reach: the reader its avatar upload acts for, and
// the WeChat token and openid the profile request sends.
//
//     testsupport::AccountServiceTestApi inside(AccountService::shared());
//     inside.setWeixinToken("T");
class AccountServiceTestApi {
public:
    explicit AccountServiceTestApi(AccountService& service)
        : m_service(service)
    {
    }

    const std::shared_ptr<LoginUnit>& heldUser() const { return m_service.m_loginunit; }
    void setHeldUser(std::shared_ptr<LoginUnit> user) { m_service.m_loginunit = std::move(user); }
    void setWeixinToken(std::string token) { m_service.m_weixinToken = std::move(token); }
    void setWeixinOpenid(std::string openid) { m_service.m_weixinOpenid = std::move(openid); }

private:
    AccountService& m_service;
};

}
