#include "Shell/ADViewController.h"

#include "Shell/AppDelegate.h"

void ADViewController::hideAd()
{
    if (auto delegate = AppDelegate::shared()) {
        delegate->adsShowing = false;
        delegate->hideAd();
    }
}
