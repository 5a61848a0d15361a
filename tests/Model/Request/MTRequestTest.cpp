/*
 * Follows a request from its parameters to the reply. The fixture's tests use a FakeTransport that
 * records what was sent and answers on demand; the reply reaches the delegate or the reply
 * closures after the process's loop has run. Other tests send to a loopback server and wait on
 * that loop, to check the bytes on a real connection. sendSynchRequest is the exception to this
 * path: it returns the body to its caller and bypasses both delegate and loop.
 */
#include "Model/Request/MTRequest.h"

#include "Model/Entity/LoginUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/LoginHttp.h"
#include "Model/Request/RequestParams.h"
#include "Model/Util/SystemUtils.h"
#include "platform/gfx/Image.h"
#include "support/FakeTransport.h"
#include "support/LoopbackServer.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// Records each call with the request and what it carried.
class RecordingRequestDelegate : public MTRequestDelegate {
public:
    // A callback fills either data or error and leaves the other empty or 0. The strong pointer
    // keeps the request alive as long as the call is recorded, which lifetime checks have to allow
    // for.
    struct Call {
        std::shared_ptr<MTRequest> request;
        std::string data; // of finishLoad_withData
        int error = 0; // of errorLoad_withError
    };
    std::vector<Call> calls;

    void finishLoad_withData(const std::shared_ptr<MTRequest>& request, const std::string& data) override
    {
        calls.push_back({ request, data, 0 });
    }
    void errorLoad_withError(const std::shared_ptr<MTRequest>& request, int error) override
    {
        calls.push_back({ request, {}, error });
    }
};

// Implements only the required operation.
class BodyOnlyDelegate : public MTRequestDelegate {
public:
    std::vector<std::string> bodies;
    // Without an override of errorLoad_withError the class can still be instantiated, so the base
    // supplies a body for it; a failure then ends there.
    void finishLoad_withData(const std::shared_ptr<MTRequest>&, const std::string& data) override
    {
        bodies.push_back(data);
    }
};

// In a multipart body a delimiter is two dashes followed by the boundary named in the Content-Type
// header. This line has no line end in front, so an expected body with several parts adds "\r\n"
// after the content that comes before it.
constexpr const char* kBoundaryLine = "--****************zO7hD4wX7nP5zM9\r\n";
// Brings its own leading line end, which belongs to the delimiter and not to the content before
// it. The two dashes at the end mark the last delimiter.
constexpr const char* kClosingLine = "\r\n--****************zO7hD4wX7nP5zM9--\r\n";

class MTRequestTest : public ::testing::Test {
protected:
    MTRequestTest()
    {
        // Created in the constructor's body, when the members are already set up, so the common
        // parameters are gathered while the test process exists.
        request = std::make_shared<MTRequest>();
        request->delegate = delegate;
    }

    // Puts every common parameter at a known value, so that a body can be compared byte for byte.
    void pinCommonParameters()
    {
        request->paramsFromDictionary({ { "sign", "2|ID-1|Phone 6,1|9.1|1.0" }, { "v", "6" }, { "city", "532" },
            { "county", "" }, { "userid", "0" }, { "auth", "0" }, { "session", "5e55" }, { "token", "70c" },
            { "time", "20151213182640" } });
    }

    testsupport::TestProcess process; // wall clock at 1,450,000,000 s since 1970
    // Refers into process, which therefore has to be declared before it, as members are
    // initialised in the order of their declaration.
    testsupport::FakeTransport& fake = process.transport();
    std::shared_ptr<RecordingRequestDelegate> delegate = std::make_shared<RecordingRequestDelegate>();
    std::shared_ptr<MTRequest> request;
};

// Pairs are sorted by name: sign is set first above, yet auth leads here. In the value of sign,
// "|" becomes %7C, the space %20 and the comma %2C, while "-" and "." stay. An empty county still
// sends its name.
const std::string kPinnedForm = "auth=0&city=532&county=&session=5e55&sign=2%7CID-1%7CPhone%206%2C1%7C9.1%7C1.0"
                                "&time=20151213182640&token=70c&userid=0&v=6";

}

TEST_F(MTRequestTest, StartsWithTheCommonParametersWhichTheCallerMayReplace)
{
    SystemUtils::Params common(SystemUtils::deviceInfo());
    common.merge(RequestParams::moreInfo()); // the clock stands still, so these are the same values
    EXPECT_EQ(request->params(), common);
    EXPECT_EQ(request->timeoutInterval, 30.0);

    request->setParam_forKey("7", "userid");
    // A missing value is kept as an empty text, so the name still goes out, as "nickname=" in the
    // form below.
    request->setParam_forKey(std::nullopt, "nickname");
    EXPECT_EQ(request->params().at("userid"), "7");
    EXPECT_EQ(request->params().at("nickname"), "");

    // Removes the name itself, unlike the missing value above, which leaves the name with an empty
    // text.
    request->unLoginParam();
    EXPECT_EQ(request->params().count("auth"), 0u);
}

TEST_F(MTRequestTest, PostsTheFormTextByteForByte)
{
    pinCommonParameters();
    request->setParam_forKey("a b&c", "keyword");
    request->setParam_forKey(std::nullopt, "nickname");
    // The two Chinese characters go out as three UTF-8 bytes each, %E9%9D%92 and %E5%B2%9B. Of the
    // punctuation after them, only "~" passes unencoded.
    request->setParam_forKey("青岛!*'();:@&=+$,/?%#[]~", "text");
    request->setParam_forKey("x", "key with space"); // keys are encoded like values
    request->method = "POST";
    request->URL = "http://api.test/kavu/user.php?m=profile&act=editnickname";
    request->sendAsynchRequest();

    ASSERT_EQ(fake.requests().size(), 1u);
    const auto& sent = fake.last();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.url, "http://api.test/kavu/user.php?m=profile&act=editnickname");
    EXPECT_EQ(sent.timeout, 30.0);
    using Headers = std::vector<std::pair<std::string, std::string>>;
    // Compares the complete list, so an additional header on an ordinary form would fail here.
    EXPECT_EQ(sent.headers, (Headers { { "Content-Type", "application/x-www-form-urlencoded" } }));
    // Spaces are written as %20 and not as "+", in names and in values. The "&" inside the keyword
    // becomes %26; left as it is, it would split the pair in two.
    EXPECT_EQ(sent.body,
        "auth=0&city=532&county=&key%20with%20space=x&keyword=a%20b%26c&nickname=&session=5e55"
        "&sign=2%7CID-1%7CPhone%206%2C1%7C9.1%7C1.0"
        "&text=%E9%9D%92%E5%B2%9B%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D~"
        "&time=20151213182640&token=70c&userid=0&v=6");

    // The instant-messaging option adds its key and secret.
    auto messaging = std::make_shared<MTRequest>();
    messaging->method = "POST";
    messaging->URL = "http://api.test/kavu/service.php";
    messaging->rongCloud = true;
    messaging->sendAsynchRequest();
    const auto& keyed = fake.last();
    ASSERT_TRUE(keyed.header("appKey").has_value());
    // Only the lengths of the two values are compared, so this passes for another key or secret of
    // the same size.
    EXPECT_EQ(keyed.header("appKey")->size(), 13u);
    ASSERT_TRUE(keyed.header("appSecret").has_value());
    EXPECT_EQ(keyed.header("appSecret")->size(), 11u);
}

TEST_F(MTRequestTest, GetsWithThePairsInTheAddressJoinedToAQueryAlreadyThere)
{
    pinCommonParameters();
    // The pairs follow a "?" when the address has no query yet and an "&" when it has one.
    struct Case {
        const char* url;
        std::string sent;
    } cases[] = {
        { "http://api.test/active.php", "http://api.test/active.php?" + kPinnedForm },
        // A second "?" would hide "m" from the server.
        { "http://api.test/active.php?m=join", "http://api.test/active.php?m=join&" + kPinnedForm },
    };
    for (const auto& c : cases) {
        request->method = "GET";
        request->URL = c.url;
        EXPECT_EQ(request->serializeURL(), c.sent);
        request->sendAsynchRequest();
        const auto& sent = fake.last();
        EXPECT_EQ(sent.method, "GET");
        EXPECT_EQ(sent.url, c.sent);
        EXPECT_EQ(sent.body, "");
        EXPECT_TRUE(sent.headers.empty());
        EXPECT_EQ(sent.timeout, 30.0);
    }

    // A POST carries its pairs in the body, so the address stays as it was set. That it comes back
    // bare also shows that the GET above did not write the joined pairs into URL.
    request->method = "POST";
    EXPECT_EQ(request->serializeURL(), "http://api.test/active.php?m=join");
}

TEST_F(MTRequestTest, UploadsOneFilePartAndNoOtherField)
{
    // The explicit length of 17 keeps the zero byte and what follows it; without it the string
    // would end after the "x". The line end followed by two dashes looks like the start of a
    // delimiter and has to pass unchanged.
    const std::string jpeg = std::string("\xFF\xD8\xFF\xE0JFIF\r\n--x\0y\xFF\xD9", 17);
    // The number in the file name is the test process's wall clock, 1450000000. The ending follows
    // mediaType: 0 gives .jpg and 1 gives .mov.
    struct Case {
        const char* name;
        int32_t mediaType;
        const char* fileName;
    } cases[] = {
        { "file", 0, "ombrelix1450000000.jpg" },
        { "file[]", 0, "ombrelix1450000000.jpg" },
        { "upvideo", 1, "ombrelix1450000000.mov" }, // still typed as a JPEG picture
    };
    for (const auto& c : cases) {
        auto upload = std::make_shared<MTRequest>();
        upload->method = "POST";
        upload->URL = "http://api.test/kavu/upload.php?type=image&userid=7&auth=abc";
        upload->uploadImage = true;
        upload->mediaType = c.mediaType;
        upload->uploadName = c.name;
        upload->imageData = jpeg;
        upload->sendAsynchRequest();

        const auto& sent = fake.last();
        EXPECT_EQ(sent.url, "http://api.test/kavu/upload.php?type=image&userid=7&auth=abc");
        EXPECT_EQ(sent.header("Content-Type"), "multipart/form-data; boundary=****************zO7hD4wX7nP5zM9");
        // The exact comparison shows that the common parameters a form would carry are absent. The
        // server learns the user from the address, which was sent unchanged above.
        EXPECT_EQ(sent.body,
            std::string(kBoundaryLine) + "Content-Disposition: form-data; name=\"" + c.name + "\"; filename=\""
                + c.fileName + "\"\r\nContent-Type: image/jpeg\r\n\r\n" + jpeg + kClosingLine);
    }
}

TEST_F(MTRequestTest, APostBarUploadAddsTheActiveUsersHashAndId)
{
    auto user = std::make_shared<LoginUnit>();
    user->uid = 77;
    user->uploadhash = "h4sh";
    // The hash and the id come from the active stored user, not from the request, so a user has to
    // be stored before the upload is sent.
    ASSERT_TRUE(LoginHttp::resetActiveUser({ user }));

    request->method = "POST";
    request->URL = "http://api.test/kavu/upload.php";
    request->uploadImage = true;
    request->postBar = true;
    request->uploadName = "file";
    request->imageData = "JPEG";
    request->sendAsynchRequest();

    // The two fields follow the file as parts of their own, without a file name or a content type.
    // The user's uploadhash travels under the name "chash".
    EXPECT_EQ(fake.last().body,
        std::string(kBoundaryLine)
            + "Content-Disposition: form-data; name=\"file\"; filename=\"ombrelix1450000000.jpg\"\r\n"
              "Content-Type: image/jpeg\r\n\r\nJPEG\r\n"
            + kBoundaryLine + "Content-Disposition: form-data; name=\"chash\"\r\n\r\nh4sh\r\n" + kBoundaryLine
            + "Content-Disposition: form-data; name=\"uid\"\r\n\r\n77" + kClosingLine);
}

// A movie is sent from its file rather than from a copy in memory, and an upload ends on a stall
// rather than after a fixed time, so that a large file on a slow line gets through; its whole
// exchange is limited too, by the time its bytes take on a slow line.
TEST_F(MTRequestTest, UploadsAFileFromDiskAndTimesUploadsOutOnAStallOrAfterTheTimeItsSizeNeeds)
{
    const auto movie = process.home() / "clip.mov";
    // Six bytes with a zero in the middle, so reading the file as a C string would lose its end.
    std::ofstream(movie, std::ios::binary) << std::string("mov\0ie", 6);
    request->method = "POST";
    request->URL = "http://api.test/kavu/upload.php";
    request->uploadImage = true;
    request->uploadName = "upvideo";
    request->mediaType = 1;
    request->uploadFile = movie;
    request->sendAsynchRequest();

    const auto& sent = fake.last();
    EXPECT_EQ(sent.bodyFile, movie);
    // The body counts the file's bytes together with the part's head and the closing line, so the
    // limit checked below is based on the whole upload and not on the file alone.
    EXPECT_EQ(sent.body,
        std::string(kBoundaryLine) + "Content-Disposition: form-data; name=\"upvideo\"; filename=\"ombrelix1450000000.mov\"\r\n"
            + "Content-Type: image/jpeg\r\n\r\n" + std::string("mov\0ie", 6) + kClosingLine);
    // The 30 seconds now measure time without progress and not the whole transfer; wholeLimit
    // bounds the total separately.
    EXPECT_EQ(sent.timeoutKind, net::TimeoutKind::NoProgress);
    EXPECT_EQ(sent.timeout, 30.0);
    EXPECT_EQ(sent.wholeLimit, MTRequest::uploadLimit(sent.body.size()));

    // The limit grows with the bytes sent: a minute besides, and 16 KB a second.
    EXPECT_EQ(MTRequest::uploadLimit(0), 60.0);
    // 16 * 1024 * 30 bytes at 16 KB a second take 30 seconds, and with the fixed minute that makes
    // 90.
    EXPECT_EQ(MTRequest::uploadLimit(16 * 1024 * 30), 90.0);
    const std::string picture(64 * 1024, 'j');
    auto upload = std::make_shared<MTRequest>();
    upload->method = "POST";
    upload->URL = "http://api.test/kavu/upload.php";
    upload->uploadImage = true;
    upload->uploadName = "file[]";
    upload->imageData = picture;
    upload->sendAsynchRequest();
    EXPECT_EQ(fake.last().wholeLimit, MTRequest::uploadLimit(fake.last().body.size()));
    // The picture's 64 KB alone take 4 seconds at 16 KB a second. The head and the closing line
    // add some bytes, so the limit is strictly above 64.
    EXPECT_GT(fake.last().wholeLimit, 60.0 + 4.0);

    auto form = std::make_shared<MTRequest>();
    form->method = "POST";
    form->URL = "http://api.test/kavu/news.php?m=like";
    form->sendAsynchRequest();
    // An ordinary form is timed over its whole exchange, so it needs no second limit and
    // wholeLimit stays 0.
    EXPECT_EQ(fake.last().timeoutKind, net::TimeoutKind::WholeExchange);
    EXPECT_EQ(fake.last().wholeLimit, 0.0);
}

TEST_F(MTRequestTest, HandsEveryBodyToTheDelegateWhateverTheStatus)
{
    request->method = "POST";
    request->URL = "http://api.test/kavu/news.php?m=like";
    request->sendAsynchRequest();
    fake.respond(500, "<html>Internal Server Error</html>");
    EXPECT_TRUE(delegate->calls.empty()); // never inside the answer
    process.runUntilIdle();

    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_EQ(delegate->calls[0].request, request);
    EXPECT_EQ(delegate->calls[0].data, "<html>Internal Server Error</html>");
    // A status of 500 is not a transfer failure. The page arrives as ordinary data, so a delegate
    // that expects JSON has to cope with HTML.
    EXPECT_EQ(delegate->calls[0].error, 0);
}

TEST_F(MTRequestTest, ReportsATransferFailureOnlyToADelegateThatListens)
{
    request->method = "POST";
    request->URL = "http://api.test/kavu/news.php?m=like";
    request->sendAsynchRequest();
    fake.fail(net::UrlError::TimedOut);
    process.runUntilIdle();
    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_EQ(delegate->calls[0].request, request);
    // The transport's error code is passed on unchanged, so a delegate can compare it with the
    // net::UrlError values.
    EXPECT_EQ(delegate->calls[0].error, net::UrlError::TimedOut);

    auto bodyOnly = std::make_shared<BodyOnlyDelegate>();
    auto quiet = std::make_shared<MTRequest>();
    quiet->delegate = bodyOnly;
    quiet->URL = "http://api.test/kavu/news.php";
    quiet->sendAsynchRequest();
    fake.failLatest(net::UrlError::NotConnectedToInternet);
    process.runUntilIdle();
    // The failure ends in the base class and must not reach finishLoad_withData as an empty body.
    EXPECT_TRUE(bodyOnly->bodies.empty());
}

TEST_F(MTRequestTest, LivesUntilItsAnswerIsDeliveredWhenTheCallerDropsIt)
{
    std::weak_ptr<MTRequest> watched = request;
    request->URL = "http://api.test/kavu/news.php";
    request->sendAsynchRequest();
    // Drops the fixture's own reference. From here on the transfer in progress is what keeps the
    // request alive.
    request.reset();
    ASSERT_FALSE(watched.expired());

    fake.respond(200, "{}");
    process.runUntilIdle();
    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_EQ(delegate->calls[0].data, "{}");
    delegate->calls.clear(); // the recorded call held the request too
    // After delivery nothing may hold the request any longer; a reference left behind by the
    // transfer would show up here as a leak.
    EXPECT_TRUE(watched.expired());
}

TEST_F(MTRequestTest, ACallerThatWentAwayHearsNothingWhileTheTransferRunsToItsEnd)
{
    std::weak_ptr<RecordingRequestDelegate> gone = delegate;
    std::weak_ptr<MTRequest> watched = request;
    request->URL = "http://api.test/kavu/news.php";
    request->sendAsynchRequest();
    // The recorder goes while its request is still waiting. If the request held its delegate
    // strongly, the check on gone below would fail.
    delegate.reset();
    request.reset();
    ASSERT_TRUE(gone.expired()); // the request never kept its caller alive

    // Losing the caller does not cancel the transfer: the server may already be acting on the
    // request, and the reply is simply dropped when it comes.
    EXPECT_FALSE(fake.last().cancelled);
    EXPECT_TRUE(fake.respond(200, "{}"));
    process.runUntilIdle();
    // The request is released even though nobody was there to hear the reply.
    EXPECT_TRUE(watched.expired());
}

// A screen that sends its requests with reply closures.
struct Screen {
    std::vector<std::string> heard;
};

TEST_F(MTRequestTest, ReplyClosuresRunWithTheirOwnerInsteadOfTheDelegateAndOnlyWhileItLives)
{
    auto screen = std::make_shared<Screen>();
    auto send = [&](const std::shared_ptr<MTRequest>& r) {
        r->URL = "http://api.test/kavu/news.php";
        // The closures get their owner as an argument instead of capturing it. A captured shared
        // pointer would keep the screen alive, and the owner could not go away while a reply is
        // pending.
        r->setReplyHandlers(screen, [](Screen& self, const std::string& data) { self.heard.push_back("body " + data); },
            [](Screen& self, int error) { self.heard.push_back("error " + std::to_string(error)); });
        r->sendAsynchRequest();
    };
    send(request);
    fake.respondLatest(404, "gone");
    auto failing = std::make_shared<MTRequest>();
    send(failing);
    fake.failLatest(net::UrlError::TimedOut);
    EXPECT_TRUE(screen->heard.empty()) << "never inside the answer";
    process.runUntilIdle();
    // A 404 arrives through the body closure, as it would through the delegate. The error closure
    // is for transfers that failed, here with the code -1001 of a time-out.
    EXPECT_EQ(screen->heard, (std::vector<std::string> { "body gone", "error -1001" }));
    EXPECT_TRUE(delegate->calls.empty()) << "the closures take the delegate's place";

    // A replaced request's late reply is ignored; a screen that is gone hears nothing and is not
    // kept alive by its request.
    auto replaced = std::make_shared<MTRequest>();
    send(replaced);
    // Called after sending: the transfer still runs and is answered below, but its closures stay
    // silent.
    replaced->ignoreReply();
    auto orphan = std::make_shared<MTRequest>();
    send(orphan);
    std::weak_ptr<Screen> watched = screen;
    auto kept = screen->heard;
    // Answers the replaced request. The orphan's transfer stays open until the screen is gone.
    fake.respond(200, "late");
    process.runUntilIdle();
    EXPECT_EQ(screen->heard, kept);
    screen.reset();
    // Checked while the orphan's request is still pending, which shows that the request does not
    // own its screen.
    EXPECT_TRUE(watched.expired());
    fake.respondLatest(200, "after");
    // There is no result left to compare. The late reply has to find its owner gone and must not
    // run a closure on a destroyed Screen.
    process.runUntilIdle();
}

TEST(MTRequest, UploadsAPictureIntactToARealServer)
{
    testsupport::TestProcess process;

    // A photo as the callers send it: noise encoded as JPEG at quality 0.7, a few hundred KB.
    std::mt19937 random(1450);
    // Four bytes per pixel, the fourth of which is set to 0xFF while the others are random. Noise
    // compresses badly, which gives the JPEG its size, and the fixed seed yields the same pixels
    // on every run.
    std::vector<uint8_t> pixels(800 * 600 * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = i % 4 == 3 ? 0xFF : static_cast<uint8_t>(random());
    const std::string photo = ui::Image(800, 600, std::move(pixels)).jpegData(0.7);
    ASSERT_GT(photo.size(), 200u * 1024);
    ASSERT_LT(photo.size(), 1024u * 1024);

    // Bytes that include line ends, dashes and the start of the boundary, which a careless
    // parser would cut at.
    std::string trap("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11);
    // Bytes are added one at a time, so the size meets each multiple of 4096, and there a line is
    // inserted that starts like the delimiter but breaks off after "zO7hD4w". It is not the real
    // delimiter, so the content has to come through whole.
    while (trap.size() < 300 * 1024) {
        trap += static_cast<char>(random() & 0xFF);
        if (trap.size() % 4096 == 0)
            trap += "\r\n--****************zO7hD4w\r\n\r\n";
    }
    trap += "\xFF\xD9";

    struct Seen {
        // The server's handler fills this struct on its own thread while the test reads it on
        // another, so both sides take the lock.
        std::mutex mutex;
        std::string userid, contentType;
        size_t fileCount = 0;
        httplib::MultipartFormData file;
    } seen;
    testsupport::LoopbackServer server;
    server.server().Post("/kavu/upload.php", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(seen.mutex);
        seen.userid = req.get_param_value("userid");
        seen.contentType = req.get_header_value("Content-Type");
        seen.fileCount = req.files.size();
        // With no files, begin() would point at nothing, so an empty entry is stored and the test
        // fails on fileCount instead of crashing in the server.
        seen.file = req.files.empty() ? httplib::MultipartFormData {} : req.files.begin()->second;
        res.set_content(R"({"status":"success","url":"/up/1.jpg"})", "application/json");
    });
    server.start();

    struct Case {
        const char* what;
        // A reference, so that the pictures are not copied and the address comparison at the end
        // of the loop can tell which case is the photo.
        const std::string& bytes;
        const char* uploadName;
        int32_t mediaType;
        const char* fileName;
    } cases[] = {
        { "photo", photo, "file[]", 0, "ombrelix1450000000.jpg" },
        { "bytes like the boundary", trap, "upvideo", 1, "ombrelix1450000000.mov" },
    };
    std::string arrivedPhoto;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto delegate = std::make_shared<RecordingRequestDelegate>();
        auto request = std::make_shared<MTRequest>();
        request->delegate = delegate;
        request->method = "POST";
        request->URL = server.url("/kavu/upload.php?type=image&userid=7&auth=abc");
        request->uploadImage = true;
        request->mediaType = c.mediaType;
        request->uploadName = c.uploadName;
        request->imageData = c.bytes;
        request->sendAsynchRequest();

        // The delegate is called from the loop, so the loop has to run here. On a time-out after
        // 10 seconds the ASSERT leaves the test before calls[0] is read.
        ASSERT_TRUE(process.loop().runUntil([&] { return !delegate->calls.empty(); }, 10.0));
        EXPECT_EQ(delegate->calls[0].data, R"({"status":"success","url":"/up/1.jpg"})");
        // Taken after the reply has arrived and released at the end of each round, so the handler
        // can lock again for the next upload.
        std::lock_guard lock(seen.mutex);
        EXPECT_EQ(seen.userid, "7");
        EXPECT_EQ(seen.contentType, "multipart/form-data; boundary=****************zO7hD4wX7nP5zM9");
        EXPECT_EQ(seen.fileCount, 1u);
        EXPECT_EQ(seen.file.name, c.uploadName);
        EXPECT_EQ(seen.file.filename, c.fileName);
        EXPECT_EQ(seen.file.content_type, "image/jpeg");
        EXPECT_EQ(seen.file.content.size(), c.bytes.size());
        EXPECT_TRUE(seen.file.content == c.bytes); // compared without printing 300 KB
        if (&c.bytes == &photo)
            arrivedPhoto = seen.file.content;
    }
    // What arrived is still a picture of the same size.
    auto arrived = ui::Image::decode(arrivedPhoto);
    ASSERT_NE(arrived, nullptr);
    EXPECT_EQ(arrived->pixelWidth(), 800);
    EXPECT_EQ(arrived->pixelHeight(), 600);
}

TEST(MTRequest, SendsAndWaitsForTheBodyWithoutTellingTheDelegate)
{
    testsupport::TestProcess process;

    std::mutex mutex;
    std::string seenKeyword;
    testsupport::LoopbackServer server;
    server.server().Post("/kavu/news.php", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        seenKeyword = req.get_param_value("keyword");
        res.status = 500;
        res.set_content("<html>Internal Server Error</html>", "text/html");
    });
    server.start();

    // An absent body means that no reply was received, because the connection was refused or there
    // was no address. A 500 is a reply, so its page is returned.
    struct Case {
        const char* what;
        std::string url;
        std::optional<std::string> body;
    } cases[] = {
        { "a 500 with its page", server.url("/kavu/news.php?m=like"), "<html>Internal Server Error</html>" },
        { "a port where nobody listens", "http://127.0.0.1:1/kavu/news.php", std::nullopt },
        { "no address", "", std::nullopt },
    };
    for (const auto& c : cases) {
        auto delegate = std::make_shared<RecordingRequestDelegate>();
        auto request = std::make_shared<MTRequest>();
        request->delegate = delegate;
        request->method = "POST";
        request->URL = c.url;
        request->setParam_forKey("a b", "keyword");
        EXPECT_EQ(request->sendSynchRequest(), c.body) << c.what;
        // The delegate's calls come through the loop, so one queued by mistake would show up only
        // after the loop has run.
        process.runUntilIdle();
        EXPECT_TRUE(delegate->calls.empty()) << c.what;
    }
    std::lock_guard lock(mutex);
    // The other two cases do not reach this server, so the value comes from the first one. The
    // space travelled as %20 and was decoded again.
    EXPECT_EQ(seenKeyword, "a b");
}

TEST(MTRequest, FailsAReplyOverTheLimitAndARedirectToAnotherServerBeforeAnyHandlerReadsIt)
{
    testsupport::TestProcess process;
    testsupport::LoopbackServer other;
    // Atomic because the other server's handler counts on its own thread while the test reads the
    // count at the end.
    std::atomic<int> otherHits { 0 };
    // The pattern matches every path, so a redirect that was followed would be counted wherever it
    // led.
    other.server().Post(".*", [&](const httplib::Request&, httplib::Response& res) {
        ++otherHits;
        res.set_content("{}", "application/json");
    });
    other.start();
    testsupport::LoopbackServer server;
    server.server().Post("/kavu/over.php", [](const httplib::Request&, httplib::Response& res) {
        // One byte over the limit, the smallest reply that has to fail.
        res.set_content(std::string(ApiConfig::maxReplyBytes + 1, ' '), "application/json");
    });
    server.server().Post("/kavu/away.php", [&](const httplib::Request&, httplib::Response& res) {
        // A 307 asks the client to repeat the same method and body, so following it would hand the
        // user's parameters to the other server. This is why that server listens for a POST.
        res.set_redirect(other.url("/kavu/user.php"), 307);
    });
    server.start();

    const std::pair<const char*, int> cases[] = {
        { "/kavu/over.php", net::UrlError::DataLengthExceedsMaximum },
        { "/kavu/away.php", net::UrlError::BadServerResponse },
    };
    for (const auto& [path, code] : cases) {
        auto delegate = std::make_shared<RecordingRequestDelegate>();
        auto request = std::make_shared<MTRequest>();
        request->delegate = delegate;
        request->method = "POST";
        request->URL = server.url(path);
        request->sendAsynchRequest();
        ASSERT_TRUE(process.loop().runUntil([&] { return !delegate->calls.empty(); }, 20.0)) << path;
        EXPECT_EQ(delegate->calls.at(0).error, code) << path;
        // Nothing of the reply is passed on, not even the part that was within the limit.
        EXPECT_TRUE(delegate->calls.at(0).data.empty()) << path;
        // The blocking form keeps both rules.
        EXPECT_EQ(request->sendSynchRequest(), std::nullopt) << path;
    }
    // Covers both ways of sending, since the redirect was answered once to the asynchronous
    // request and once to the blocking one.
    EXPECT_EQ(otherHits.load(), 0);
}

// A request takes the transport's limit unless its caller names the limit of its reply's kind;
// a reply over it fails as unreadable before any handler sees it.
TEST_F(MTRequestTest, TakesRepliesUpToTheLimitItsCallerNames)
{
    request->method = "POST";
    request->URL = "http://127.0.0.1/kavu/user.php";
    request->sendAsynchRequest();
    EXPECT_EQ(fake.last().maxBodyBytes, ApiConfig::maxReplyBytes);

    // A reply of exactly the limit passes with its full size, and one byte more turns it into an
    // error with no data.
    for (const size_t extra : { size_t(0), size_t(1) }) {
        auto limited = std::make_shared<MTRequest>();
        limited->delegate = delegate;
        limited->method = "POST";
        limited->URL = "http://127.0.0.1/kavu/user.php";
        limited->replyLimit = ApiConfig::maxActionReplyBytes;
        limited->sendAsynchRequest();
        EXPECT_EQ(fake.last().maxBodyBytes, ApiConfig::maxActionReplyBytes);
        // The first request of this test is never answered and is still pending, so the reply has
        // to be aimed at the latest one.
        fake.respondLatest(200, std::string(ApiConfig::maxActionReplyBytes + extra, ' '));
        process.runUntilIdle();
        ASSERT_EQ(delegate->calls.size(), 1u) << extra;
        EXPECT_EQ(delegate->calls[0].error, extra ? net::UrlError::DataLengthExceedsMaximum : 0) << extra;
        EXPECT_EQ(delegate->calls[0].data.size(), extra ? 0 : ApiConfig::maxActionReplyBytes) << extra;
        // The recorder is shared by both rounds, so it is emptied to let the next round expect
        // exactly one call.
        delegate->calls.clear();
    }
}

TEST_F(MTRequestTest, WaitsForTheReplyOnTheCallingThreadWithoutRunningTheLoop)
{
    pinCommonParameters();
    request->method = "POST";
    request->URL = "http://api.test/kavu/news.php?m=like";
    request->timeoutInterval = 12.0;
    int loopWork = 0;
    process.loop().post([&] { ++loopWork; });
    // Like the posted task above, a timer without delay is due at once. Either of them would raise
    // loopWork as soon as the loop turned during a blocking send.
    process.loop().after(0, [&] { ++loopWork; });

    // The last value of a reply is its transfer error. If it is not 0, the result is std::nullopt;
    // otherwise the body is returned, even with a 500. The 204 shows that an empty body is still a
    // result and differs from having none.
    struct Case {
        const char* what;
        net::HttpResult reply;
        std::optional<std::string> body;
    } cases[] = {
        { "an answer", { 200, R"({"ok":1})", {}, 0 }, R"({"ok":1})" },
        { "a server error with its page", { 500, "<html>Internal Server Error</html>", {}, 0 }, "<html>Internal Server Error</html>" },
        { "an empty answer", { 204, "", {}, 0 }, "" },
        { "a time-out", { 0, {}, {}, net::UrlError::TimedOut }, std::nullopt },
        { "a refused connection", { 0, {}, {}, net::UrlError::CannotConnectToHost }, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew in each round because it returns the reply of the current case. It runs while
        // sendSynchRequest is waiting, which makes it the place to see whether the loop has done
        // any work yet.
        fake.setBlockingHandler([&](const testsupport::FakeTransport::Request& sent) {
            EXPECT_EQ(loopWork, 0); // nothing ran before the transfer
            EXPECT_EQ(sent.method, "POST");
            EXPECT_EQ(sent.url, "http://api.test/kavu/news.php?m=like");
            EXPECT_EQ(sent.timeout, 12.0);
            EXPECT_EQ(sent.body, kPinnedForm);
            return c.reply;
        });
        EXPECT_EQ(request->sendSynchRequest(), c.body);
        EXPECT_TRUE(fake.last().blocking);
        EXPECT_EQ(loopWork, 0); // nor while it waited
    }
    // As many transfers as cases, five of each, so the time-out and the refused connection were
    // not followed by another attempt.
    EXPECT_EQ(fake.requests().size(), std::size(cases));
    EXPECT_EQ(fake.pendingCount(), 0u); // nothing started on the side

    process.runUntilIdle();
    // Both tasks were held back until now and run once the loop does, and the delegate still hears
    // nothing of the five replies.
    EXPECT_EQ(loopWork, 2);
    EXPECT_TRUE(delegate->calls.empty());
}

TEST(MTRequest, MovesToTheFallbackAddressOnlyWhenTheApiServerCannotBeReached)
{
    testsupport::TestProcess process; // the server and the network's answer end with it
    testsupport::LoopbackServer listening;
    listening.start();
    const std::string up = listening.url("");
    const std::string down = "http://127.0.0.1:1"; // refuses every connection

    // An address moves when it belongs to the configured server and that server refuses
    // connections, or when the network is reported as unreachable although the server is up.
    // Another party's address stays even while the configured server is down.
    struct Case {
        const char* what;
        std::string server;
        std::optional<bool> reachability;
        std::string url;
        std::string checked;
    } cases[] = {
        { "server up", up, std::nullopt, up + "/kavu/news.php?m=class", up + "/kavu/news.php?m=class" },
        { "server down", down, std::nullopt, down + "/kavu/news.php?m=class",
            "http://localhost:8080/kavu/news.php?m=class" },
        { "no network", up, false, up + "/ads.php", "http://localhost:8080/ads.php" },
        { "another party's address", down, std::nullopt, "http://127.0.0.1:2/sns/userinfo",
            "http://127.0.0.1:2/sns/userinfo" },
        { "a longer port", down, std::nullopt, down + "0/kavu/news.php", down + "0/kavu/news.php" },
    };
    for (const auto& c : cases) {
        // The server and the reachability are set outside the request and apply to it when it is
        // checked, so both are set anew for each case before checkDomainAction runs.
        ApiConfig::setServer(c.server);
        process.context().setReachable(c.reachability);
        auto request = std::make_shared<MTRequest>();
        request->URL = c.url;
        request->checkDomainAction();
        // Only the scheme, host and port are exchanged; the path and the query, such as
        // "/kavu/news.php?m=class", come through unchanged.
        EXPECT_EQ(request->URL, c.checked) << c.what;
    }
}
