/*
 * Checks that a download stays with the transport it began on after the process context is given
 * another one. Two downloads start on the first fake transport; one is cancelled and the other
 * answered, and a weak pointer tells when that transport is let go.
 */
#include "platform/ui/ImageDownloader.h"

#include "support/FakeTransport.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <optional>

using namespace ui;

TEST(ImageDownloader, PendingDownloadsKeepTheTransportThatStartedThemWhenItIsReplaced)
{
    testsupport::TestProcess process;
    auto installed = std::make_shared<testsupport::FakeTransport>();
    process.context().install<net::HttpTransport>(installed);
    std::weak_ptr<testsupport::FakeTransport> first = installed;
    // The test gives up its own reference, so the weak pointer expires as soon as the last other
    // holder lets go.
    installed.reset();

    auto& downloader = ImageDownloader::shared();
    // An empty optional means the callback never ran; one that holds a null image means it ran
    // without a picture.
    std::optional<std::shared_ptr<Image>> cancelled;
    std::optional<std::shared_ptr<Image>> answered;
    auto cancelledToken = downloader.download("http://127.0.0.1/a.png", [&](auto image, const auto&) { cancelled = image; });
    downloader.download("http://127.0.0.1/b.png", [&](auto image, const auto&) { answered = image; });
    auto second = std::make_shared<testsupport::FakeTransport>();
    process.context().install<net::HttpTransport>(second);

    // The cancel and the answer of each download reach the transport that started it.
    ASSERT_FALSE(first.expired());
    downloader.cancel(cancelledToken);
    ASSERT_FALSE(first.expired());
    EXPECT_TRUE(first.lock()->requests().at(0).cancelled);
    first.lock()->respond(200, Image::filled(Color::redColor(), { 4, 4 })->pngData());
    process.runUntilIdle();
    EXPECT_FALSE(cancelled);
    ASSERT_TRUE(answered && *answered);
    EXPECT_EQ((*answered)->size(), (Size { 4, 4 }));
    // With no download left on it, the replaced transport ends; new downloads use the new one.
    EXPECT_TRUE(first.expired());
    downloader.download("http://127.0.0.1/c.png", {});
    EXPECT_EQ(second->requests().size(), 1u);
}
