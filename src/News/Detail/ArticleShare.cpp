/*
 * Prepares what the share client receives for an article: one common content plus a list of
 * per-platform variants, along with the platform codes to offer and their reward names. pictureFor
 * has to run before build, since build takes both pictures from Inputs as they are and puts in no
 * default. The only state that outlives a call is the caller's description, which build may
 * rewrite and then copies into the content.
 */
#include "News/Detail/ArticleShare.h"

#include "platform/services/ShareResult.h"


namespace ArticleShare {

// Each platform of sheetPlatforms has a case here. A platform added to the sheet needs one too, or
// its reward name comes back empty.
std::string rewardName(int platform)
{
    switch (platform) {
    case services::ShareTypeSinaWeibo:
        return "sinaweibo";
    case services::ShareTypeTencentWeibo:
        return "tencentweibo";
    case services::ShareTypeMail:
        return "mail";
    case services::ShareTypeSMS:
        return "sms";
    case services::ShareTypeWeixiSession:
        return "weixisession";
    case services::ShareTypeWeixiTimeline:
        return "weixitimeline";
    case services::ShareTypeQQ:
        return "qq";
    default:
        return {};
    }
}

std::vector<int> sheetPlatforms()
{
    using namespace services;
    return { ShareTypeSinaWeibo, ShareTypeQQ, ShareTypeWeixiSession, ShareTypeWeixiTimeline, ShareTypeTencentWeibo,
        ShareTypeSMS, ShareTypeMail };
}

std::string pictureFor(const std::optional<std::string>& address, const std::string& server, bool orNothing)
{
    if (address && !address->empty())
        return *address;
    // The path brings its own leading slash, so `server` is joined as it stands and should not end
    // in one.
    return orNothing ? std::string() : server + "/kavu/images/share.png";
}

services::ShareContent build(const Inputs& in, std::string& description)
{
    using services::ShareVariant;
    const std::string common = ShareVariant::kFromCommon;
    // Has to run before content.description is filled below. The variants read `abstract` instead,
    // where null and empty both become the empty text.
    if (in.abstract)
        description = !in.abstract->empty() ? *in.abstract : in.url;
    const std::string abstract = in.abstract.value_or("");
    const std::string titleAndUrl = in.title + " " + in.url;

    services::ShareContent content;
    content.text = in.title + " " + in.url + "来自: Ferroval iPhone客户端";
    content.imageUrl = in.picture;
    content.title = in.title;
    content.url = in.url;
    content.description = description;
    content.mediaType = services::ShareContent::MediaType::News;
    // The two Weixi variants differ only in their kind; the lambda keeps their other fields the
    // same.
    auto wechat = [&](int platform, std::string kind) {
        return ShareVariant { platform, { { "kind", std::move(kind) }, { "text", abstract }, { "title", in.title },
                                            { "url", in.url }, { "image", in.picture } } };
    };
    content.variants = {
        { services::ShareTypeSinaWeibo, { { "text", common }, { "image", common } } },
        wechat(services::ShareTypeWeixiSession, common),
        wechat(services::ShareTypeWeixiTimeline, "2"),
        { services::ShareTypeQQ, { { "kind", common }, { "text", common }, { "title", in.title }, { "url", in.url },
                                     { "image", in.picture } } },
        { services::ShareTypeQQSpace, { { "title", in.title }, { "url", in.url }, { "comment", common },
                                          { "summary", abstract }, { "image", in.qzonePicture }, { "kind", "4" },
                                          { "final", "1" } } },
        { services::ShareTypeTencentWeibo, { { "text", titleAndUrl }, { "image", in.picture } } },
        { services::ShareTypeMail, { { "subject", in.title }, { "body", titleAndUrl }, { "html", "1" },
                                       { "attachments", common } } },
        { services::ShareTypeSMS, { { "text", titleAndUrl } } },
    };
    return content;
}

}
