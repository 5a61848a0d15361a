/*
 * Builds the request common to the recovery steps anew on each call, so fields that a caller adds
 * for one step do not reach the next.
 */
#include "Account/RecoveryRoad.h"

#include "Model/Request/ApiConfig.h"
#include "Model/Request/MTRequest.h"

std::shared_ptr<MTRequest> RecoveryRoad::request(const char* act, const std::string& phone)
{
    auto made = std::make_shared<MTRequest>();
    made->method = "POST";
    made->replyLimit = ApiConfig::maxActionReplyBytes;
    made->URL = ApiConfig::apiUrl("user.php");
    // The value comes first and the key second: this sends m=getpass.
    made->setParam_forKey("getpass", "m");
    made->setParam_forKey(act, "act");
    made->setParam_forKey(phone, "telnum");
    return made;
}
