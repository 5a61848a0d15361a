#include "Shell/MainStoryboard.h"

#include "Shell/ADViewController.h"
#include "Shell/GuideViewController.h"
#include "platform/ui/ScreenRegistry.h"

#include <memory>
#include <string>

void MainStoryboard::registerScenes()
{
    auto& registry = ui::ScreenRegistry::shared();
    registry.registerScene(std::string(name), "advc", [] { return std::make_shared<ADViewController>(); });
    registry.registerScene(std::string(name), "guidevc", [] { return std::make_shared<GuideViewController>(); });
}
