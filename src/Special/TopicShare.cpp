/*
 * Builds the share client's content for a topic, with one set of fields per platform, and the
 * fields of the reward request. The picture is chosen once, and the common content and the
 * variants that name an image share it. Variants either carry their own texts or put kFromCommon
 * in a field.
 */
#include "Special/TopicShare.h"

#include "News/Detail/ArticleShare.h"
#include "platform/services/ShareResult.h"

namespace TopicShare {

std::string picture(const Inputs& in, const std::string& server) { return ArticleShare::pictureFor(in.thumb, server); }

services::ShareContent content(const Inputs& in, const std::string& server)
{
    using services::ShareVariant;
    const std::string common = ShareVariant::kFromCommon;
    const std::string image = picture(in, server);
    // The client's signature follows the address with no space between them.
    const std::string text = "新闻专题:" + in.abstract + " " + in.url + "来自: Ferroval iPhone客户端";
    const std::string titleAndUrl = in.title + " " + in.url;

    services::ShareContent content;
    content.text = text;
    content.defaultText = "";
    content.imageUrl = image;
    content.title = in.title;
    content.url = in.url;
    content.description = in.abstract;
    content.mediaType = services::ShareContent::MediaType::News;
    // Both WeChat variants share these fields and differ only in platform and kind. The captures
    // are references to locals, so the lambda must not outlive this call.
    auto wechat = [&](int platform, std::string kind) {
        return ShareVariant { platform,
            { { "kind", std::move(kind) }, { "text", text }, { "title", in.title }, { "url", in.url }, { "image", image } } };
    };
    // Mail, SMS and Tencent Weibo use the short title and address, without the abstract; QQ and
    // Sina Weibo leave their text to kFromCommon.
    content.variants = {
        { services::ShareTypeSinaWeibo, { { "text", common }, { "image", common } } },
        wechat(services::ShareTypeWeixiSession, common),
        wechat(services::ShareTypeWeixiTimeline, "2"),
        { services::ShareTypeQQ,
            { { "kind", common }, { "text", common }, { "title", in.title }, { "url", in.url }, { "image", image } } },
        { services::ShareTypeTencentWeibo, { { "text", titleAndUrl }, { "image", image } } },
        { services::ShareTypeMail,
            { { "subject", in.title }, { "body", titleAndUrl }, { "html", "1" }, { "attachments", common } } },
        { services::ShareTypeSMS, { { "text", titleAndUrl } } },
    };
    return content;
}

std::map<std::string, std::string> rewardFields(const std::string& shareType)
{
    // Only "share_type" varies; the other three fields are the same for every topic share.
    return { { "m", "integral" }, { "act", "share" }, { "share_type", shareType }, { "func", "zt" } };
}

}
