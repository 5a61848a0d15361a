#pragma once

#include "platform/ui/Notice.h"
#include "platform/ui/Window.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace testsupport {

// After a successful post ("评论成功"), each failed post `send` makes tells its own reason: the
// transport's failure, an unreadable reply, or the refusal's "msg" (a fixed text without one).
inline void expectPostFailuresTellTheirOwnReason(TestProcess& process, const ui::Window& window, const std::function<void()>& send)
{
    struct Case {
        std::optional<std::string> reply; // none: the transfer fails
        const char* shown; // null: the failure's own text
    };
    const Case cases[] = {
        { std::nullopt, nullptr },
        { std::string("<html>"), nullptr },
        { std::string(R"({"status":"error","msg":"内容含有敏感词"})"), "内容含有敏感词" },
        { std::string(R"({"status":"error"})"), "抱歉，无法与服务端连接" },
    };
    for (const auto& c : cases) {
        process.advance(3.0); // the earlier notice is gone
        send();
        if (c.reply) {
            ASSERT_TRUE(process.transport().respondLatest(200, *c.reply));
        } else {
            ASSERT_TRUE(process.transport().failLatest(-1001));
        }
        process.runUntilIdle();
        auto notice = ui::Notice::noticeOn(window);
        ASSERT_TRUE(notice) << c.reply.value_or("transport failure");
        EXPECT_FALSE(notice->text().empty());
        EXPECT_NE(notice->text(), "评论成功");
        if (c.shown) {
            EXPECT_EQ(notice->text(), c.shown);
        }
    }
}

}
