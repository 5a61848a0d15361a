/*
 * Looks up the process context's media engine, handing it a factory for the default one.
 */
#include "platform/services/MediaEngine.h"

#include "platform/base/ProcessContext.h"
#include "platform/services/LoadedMediaEngine.h"

namespace services {

MediaEngine& MediaEngine::shared()
{
    return base::ProcessContext::current().service<MediaEngine>([] { return std::make_shared<LoadedMediaEngine>(); });
}

}
